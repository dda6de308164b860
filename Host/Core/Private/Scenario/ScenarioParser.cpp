// Reads scenario text line by line: each line matched against the commands' syntaxes, then its names
// checked against those that earlier lines gave.
#include "Scenario/ScenarioParser.h"

#include <algorithm>

#include "ScenarioSyntax.h"
#include "HAL/FileManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace ScenarioSyntax;

// [SECTION] The grammar

FScenarioGrammar::FScenarioGrammar(const TArray<FScenarioSyntax>& InSyntaxes) : Syntaxes(InSyntaxes)
{
	TUniquePtr<FScenarioCompiledSyntaxes> NewCompiled = MakeUnique<FScenarioCompiledSyntaxes>();
	// Sized once: each syntax's placeholders point into its own elements.
	NewCompiled->Syntaxes.SetNum(Syntaxes.Num());
	for (int32 Index = 0; Index < Syntaxes.Num(); ++Index)
	{
		FScenarioCompiledSyntaxes::FSyntax& Syntax = NewCompiled->Syntaxes[Index];
		if (!CompilePattern(Syntaxes[Index].Pattern, Syntax.Elements, Error))
		{
			return;
		}
		Syntax.Command = Syntax.Elements[0].Text;
		CollectPlaceholders(Syntax.Elements, Syntax.Placeholders);
		for (const FPatternElement* Placeholder : Syntax.Placeholders)
		{
			Syntax.bDefinesName = Syntax.bDefinesName || Placeholder->bDefinesName;
		}
		NewCompiled->Commands.AddUnique(Syntax.Command);
	}
	Compiled = MoveTemp(NewCompiled);
}

FScenarioGrammar::~FScenarioGrammar() = default;

namespace
{
	const TCHAR* const GReservedNames[] = {TEXT("viewport"), TEXT("screen"), TEXT("sound")};

	// [SECTION] Reading lines

	/** Calls Read(LineNumber, Line) for each line of Text, from 1, without its "\n" or "\r\n". */
	template<typename FunctionT>
	void ForEachLine(const FString& Text, FunctionT&& Read)
	{
		const std::u16string_view Whole = Text.GetView();
		size_t LineStart = 0;
		int32 LineNumber = 0;
		while (LineStart < Whole.size())
		{
			size_t LineEnd = Whole.find(TEXT('\n'), LineStart);
			if (LineEnd == std::u16string_view::npos)
			{
				LineEnd = Whole.size();
			}
			std::u16string_view RawLine = Whole.substr(LineStart, LineEnd - LineStart);
			LineStart = LineEnd + 1;
			++LineNumber;
			if (!RawLine.empty() && RawLine.back() == TEXT('\r'))
			{
				RawLine.remove_suffix(1);
			}
			Read(LineNumber, RawLine);
		}
	}

	/** The line as its tokens, without its comment: words spaced, calls' brackets and commas tight. */
	FString JoinTokens(const TArray<FScenarioToken>& Tokens)
	{
		FString Joined;
		for (int32 Index = 0; Index < Tokens.Num(); ++Index)
		{
			const bool bTight = Tokens[Index].Kind == EScenarioTokenKind::Open ||
			                    Tokens[Index].Kind == EScenarioTokenKind::Close ||
			                    Tokens[Index].Kind == EScenarioTokenKind::Comma ||
			                    (Index > 0 && (Tokens[Index - 1].Kind == EScenarioTokenKind::Open ||
			                                      Tokens[Index - 1].Kind == EScenarioTokenKind::Comma));
			if (Index > 0 && !bTight)
			{
				Joined += TEXT(" ");
			}
			Joined += DescribeScenarioToken(Tokens[Index]);
			if (Tokens[Index].Kind == EScenarioTokenKind::Comma)
			{
				Joined += TEXT(" ");
			}
		}
		return Joined;
	}

	// [SECTION] Matching

	/** "; did you mean 'tick'?" when a command is less than three edits from Word, else empty. */
	FString SuggestCommand(const FScenarioCompiledSyntaxes& Compiled, const FString& Word)
	{
		const FString Lower = Word.ToLower();
		const FString* Suggestion = nullptr;
		int32 Best = 3;
		for (const FString& Command : Compiled.Commands)
		{
			// The distance is at least the difference in length.
			if (FMath::Abs(Lower.Len() - Command.Len()) >= Best)
			{
				continue;
			}
			const int32 Distance = EditDistance(Lower.GetView(), Command.GetView());
			if (Distance < Best)
			{
				Best = Distance;
				Suggestion = &Command;
			}
		}
		return Suggestion ? FString::Printf(TEXT("; did you mean '%s'?"), **Suggestion) : FString();
	}

	/**
	 * The line against the syntaxes of its first word, in order: the first that takes every token wins.
	 * False with OutError saying what the one that got furthest wanted there.
	 */
	bool MatchLine(const FScenarioGrammar& Grammar, const TArray<FScenarioToken>& Tokens, FScenarioLine& OutLine,
	    FString& OutError)
	{
		const FScenarioCompiledSyntaxes& Compiled = *Grammar.GetCompiled();
		TArray<int32> Candidates;
		if (Tokens[0].Kind == EScenarioTokenKind::Word)
		{
			for (int32 Index = 0; Index < Compiled.Syntaxes.Num(); ++Index)
			{
				if (Compiled.Syntaxes[Index].Command.Equals(Tokens[0].Text, ESearchCase::CaseSensitive))
				{
					Candidates.Add(Index);
				}
			}
		}
		if (Candidates.Num() == 0)
		{
			OutError = FString::Printf(TEXT("unknown command '%s'%s (coursereel-host --help lists the commands)"),
			    *DescribeScenarioToken(Tokens[0]), *SuggestCommand(Compiled, Tokens[0].Text));
			return false;
		}

		FFurthest Furthest;
		for (int32 Candidate : Candidates)
		{
			int32 Index = 0;
			TArray<FScenarioArg> Args;
			if (MatchSequence(Tokens, Compiled.Syntaxes[Candidate].Elements, Index, Furthest, Args))
			{
				if (Index == Tokens.Num())
				{
					OutLine.Command = Candidate;
					OutLine.Args = MoveTemp(Args);
					return true;
				}
				Furthest.Note(Index, TEXT("the end of the line"));
			}
		}
		FString Syntax;
		for (int32 Candidate : Candidates)
		{
			Syntax += FString(Syntax.IsEmpty() ? TEXT("") : TEXT(" | ")) + Grammar.GetSyntaxes()[Candidate].Pattern;
		}
		const FString Got = Furthest.Token < Tokens.Num()
		                        ? FString::Printf(TEXT("'%s'"), *DescribeScenarioToken(Tokens[Furthest.Token]))
		                        : FString(TEXT("the end of the line"));
		OutError = !Furthest.Reason.IsEmpty()
		               ? FString::Printf(TEXT("%s (syntax: %s)"), *Furthest.Reason, *Syntax)
		               : FString::Printf(TEXT("expected %s, got %s (syntax: %s)"), *Furthest.Expected, *Got, *Syntax);
		return false;
	}

	// [SECTION] Names

	/** "widget ASSET" without "as NAME": the widget takes the asset's name, when that is a name. */
	void AddAssetNames(const TArray<FScenarioArg>& Args, TArray<FString>& OutDefined)
	{
		for (const FScenarioArg& Arg : Args)
		{
			if (Arg.Kind == EScenarioArgKind::Asset && Arg.bPresent)
			{
				FString AssetName = Arg.Text;
				int32 Slash = INDEX_NONE;
				if (AssetName.FindLastChar(TEXT('/'), Slash))
				{
					AssetName = AssetName.RightChop(Slash + 1);
				}
				int32 Dot = INDEX_NONE;
				if (AssetName.FindChar(TEXT('.'), Dot))
				{
					AssetName = AssetName.Left(Dot);
				}
				if (IsScenarioIdentifier(AssetName))
				{
					OutDefined.Add(AssetName);
				}
			}
		}
	}

	/** One text's lines against a grammar, with the names its lines have given so far. */
	class FScriptReader
	{
	public:
		FScriptReader(const FString& InFile, const FScenarioGrammar& InGrammar, TArray<FString>& InErrors)
		    : File(InFile), SharedFile(std::make_shared<const FString>(InFile)), Grammar(InGrammar), Errors(InErrors)
		{
		}

		/** Adds the line to Script when it is right, else one error per fault to the errors. */
		/** False once Take has stopped the reading. */
		bool ReadLine(int32 InLineNumber, std::u16string_view RawLine, const FScenarioLineTaker& Take)
		{
			LineNumber = InLineNumber;
			TArray<FScenarioToken> Tokens;
			FString Error;
			if (!TokenizeScenarioLine(FString(RawLine), Tokens, Error))
			{
				Fail(Error);
				return true;
			}
			if (Tokens.Num() == 0)
			{
				return true;
			}
			FScenarioLine Line;
			if (!MatchLine(Grammar, Tokens, Line, Error))
			{
				Fail(Error);
				return true;
			}
			Line.File = SharedFile;
			Line.Line = LineNumber;
			Line.Text = JoinTokens(Tokens);
			TArray<FString> Defined;
			if (!CheckNames(Line, Defined))
			{
				return true;
			}
			const FScenarioSyntax& Syntax = Grammar.GetSyntaxes()[Line.Command];
			if (Syntax.Check && !Syntax.Check(Line, Error))
			{
				Fail(Error);
				return true;
			}
			for (const FString& Name : Defined)
			{
				Names.emplace(Name.GetView());
			}
			return Take(MoveTemp(Line));
		}

	private:
		void Fail(const FString& Message)
		{
			Errors.Add(FString::Printf(TEXT("%s:%d: %s"), *File, LineNumber, *Message));
		}

		/**
		 * Names: defined by "as NAME" and "let NAME", or by a widget's asset; every use needs one given by an
		 * earlier line. False, with an error for each wrong one, when a name is used unknown or defined reserved.
		 */
		bool CheckNames(const FScenarioLine& Line, TArray<FString>& OutDefined)
		{
			bool bNamesOk = true;
			const FScenarioCompiledSyntaxes::FSyntax& Syntax = Grammar.GetCompiled()->Syntaxes[Line.Command];
			for (int32 Index = 0; Index < Line.Args.Num() && Index < Syntax.Placeholders.Num(); ++Index)
			{
				const FScenarioArg& Arg = Line.Args[Index];
				if (!Arg.bPresent)
				{
					continue;
				}
				if (Arg.Kind == EScenarioArgKind::Name && Syntax.Placeholders[Index]->bDefinesName)
				{
					for (const TCHAR* Reserved : GReservedNames)
					{
						if (Arg.Text.Equals(Reserved, ESearchCase::CaseSensitive))
						{
							Fail(FString::Printf(
							    TEXT("'%s' is a word of the language and cannot name an object"), Reserved));
							bNamesOk = false;
						}
					}
					OutDefined.Add(Arg.Text);
					continue;
				}
				FString Used;
				if (Arg.Kind == EScenarioArgKind::Name)
				{
					Used = Arg.Text;
				}
				else if ((Arg.Kind == EScenarioArgKind::Ref || Arg.Kind == EScenarioArgKind::Property ||
				             Arg.Kind == EScenarioArgKind::Call) &&
				         !Arg.Ref.IsViewportRoot())
				{
					Used = Arg.Ref.RootName;
				}
				if (!Used.IsEmpty() && Names.count(Used.GetView()) == 0)
				{
					Fail(FString::Printf(
					    TEXT("unknown name '%s': name an object first with widget, create or let"), *Used));
					bNamesOk = false;
				}
			}
			if (bNamesOk && Syntax.bDefinesName && OutDefined.Num() == 0)
			{
				AddAssetNames(Line.Args, OutDefined);
			}
			return bNamesOk;
		}

		const FString& File;
		const TSharedPtr<const FString> SharedFile;
		const FScenarioGrammar& Grammar;
		TArray<FString>& Errors;
		int32 LineNumber = 0;
		std::set<std::u16string, std::less<>> Names;
	};
}

bool IsValidScenarioSyntax(const TCHAR* Pattern, FString& OutError)
{
	TArray<FPatternElement> Elements;
	return CompilePattern(Pattern, Elements, OutError);
}

namespace
{
	/** Every line of Text to Take; false when a line was wrong or Take stopped. */
	bool ReadScenarioText(const FString& Text, const FString& File, const FScenarioGrammar& Grammar,
	    TArray<FString>& OutErrors, const FScenarioLineTaker& Take)
	{
		if (!Grammar.GetCompiled())
		{
			OutErrors.Add(FString::Printf(TEXT("%s: the command table is wrong: %s"), *File, *Grammar.GetError()));
			return false;
		}
		const int32 ErrorsBefore = OutErrors.Num();
		FScriptReader Reader(File, Grammar, OutErrors);
		bool bTaking = true;
		ForEachLine(Text, [&](int32 LineNumber, std::u16string_view RawLine)
		    { bTaking = bTaking && Reader.ReadLine(LineNumber, RawLine, Take); });
		return bTaking && OutErrors.Num() == ErrorsBefore;
	}
}

bool ParseScenarioText(const FString& Text, const FString& File, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	OutScript = FScenarioScript();
	OutScript.File = File;
	const int32 ErrorsBefore = OutErrors.Num();
	// As many lines as the text has, made once: a long scenario's list is not grown twice its size.
	OutScript.Lines.Reserve((int32)std::count(Text.GetView().begin(), Text.GetView().end(), TEXT('\n')) + 1);
	return ReadScenarioText(Text, File, Grammar, OutErrors,
	           [&OutScript](FScenarioLine&& Line)
	           {
		           OutScript.Lines.Add(MoveTemp(Line));
		           return true;
	           }) &&
	       OutErrors.Num() == ErrorsBefore;
}

bool ParseScenarioText(const FString& Text, const FString& File, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	return ParseScenarioText(Text, File, FScenarioGrammar(Syntaxes), OutScript, OutErrors);
}

namespace
{
	/** The scenario file's text; false with one error naming the file when it cannot be read as text. */
	bool ReadScenarioFileText(
	    const FString& Path, const FString& DisplayName, FString& OutText, TArray<FString>& OutErrors)
	{
		std::error_code Error;
		if (!std::filesystem::is_regular_file(Path.ToUtf8(), Error))
		{
			OutErrors.Add(FString::Printf(TEXT("%s: no scenario file there (or not a regular file)"), *DisplayName));
			return false;
		}
		std::ifstream Stream(Path.ToUtf8(), std::ios::binary);
		if (!Stream)
		{
			OutErrors.Add(FString::Printf(TEXT("%s: cannot read the scenario file"), *DisplayName));
			return false;
		}
		const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		if (Bytes.find('\0') != std::string::npos)
		{
			OutErrors.Add(FString::Printf(TEXT("%s: not a text file (it holds NUL bytes)"), *DisplayName));
			return false;
		}
		FString BadLine;
		if (const int32 BadLineNumber = FFileHelper::FindLineNotUtf8(Bytes, BadLine))
		{
			// Read as text, its bytes would become U+FFFD, and a name or path in them another one.
			OutErrors.Add(
			    FString::Printf(TEXT("%s:%d: the line is not valid UTF-8: %s"), *DisplayName, BadLineNumber, *BadLine));
			return false;
		}
		// Editors on some systems start UTF-8 files with a byte order mark; it is not part of the first line.
		const size_t TextStart = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
		OutText = FString::FromUtf8(Bytes.data() + TextStart, Bytes.size() - TextStart);
		return true;
	}
}

bool ParseScenarioFile(const FString& Path, const FString& DisplayName, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	FString Text;
	return ReadScenarioFileText(Path, DisplayName, Text, OutErrors) &&
	       ParseScenarioText(Text, DisplayName, Grammar, OutScript, OutErrors);
}

bool ReadScenarioFile(const FString& Path, const FString& DisplayName, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors, const FScenarioLineTaker& Take)
{
	OutScript = FScenarioScript();
	OutScript.File = DisplayName;
	FString Text;
	return ReadScenarioFileText(Path, DisplayName, Text, OutErrors) &&
	       ReadScenarioText(Text, DisplayName, Grammar, OutErrors, Take);
}

bool ParseScenarioFile(const FString& Path, const FString& DisplayName, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	return ParseScenarioFile(Path, DisplayName, FScenarioGrammar(Syntaxes), OutScript, OutErrors);
}
