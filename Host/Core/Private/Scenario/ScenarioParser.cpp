// Matches scenario lines against the commands' syntax strings.
#include "Scenario/ScenarioParser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{
	// [SECTION] Syntax patterns

	struct FPatternElement
	{
		enum class EType : uint8
		{
			Keyword,
			Placeholder,
			Optional
		};
		EType Type = EType::Keyword;
		FString Text;
		EScenarioArgKind Kind = EScenarioArgKind::Value;
		/** A NAME that names a new object. */
		bool bDefinesName = false;
		TArray<FPatternElement> Children;
	};

	struct FPlaceholderName
	{
		const TCHAR* Text;
		EScenarioArgKind Kind;
		const TCHAR* Description; // what the parser says it expected
	};

	const FPlaceholderName GPlaceholders[] = {
	    {TEXT("ASSET"), EScenarioArgKind::Asset, TEXT("an asset path such as /Game/Tutoria/UI/WBP_TutoriaHud")},
	    {TEXT("NAME"), EScenarioArgKind::Name, TEXT("a name")},
	    {TEXT("N"), EScenarioArgKind::Integer, TEXT("a whole number")},
	    {TEXT("ZORDER"), EScenarioArgKind::Integer, TEXT("a z-order (a whole number)")},
	    {TEXT("X"), EScenarioArgKind::Number, TEXT("a number")},
	    {TEXT("Y"), EScenarioArgKind::Number, TEXT("a number")},
	    {TEXT("FRACTION"), EScenarioArgKind::Number, TEXT("a number from 0 to 1")},
	    {TEXT("LEVEL"), EScenarioArgKind::Number, TEXT("a loudness from 0 to 1")},
	    {TEXT("REF"), EScenarioArgKind::Ref, TEXT("a reference such as Hud.Player or viewport[0]")},
	    {TEXT("REF.PROPERTY"), EScenarioArgKind::Property,
	        TEXT("a reference ending in a property, such as Hud.Player.MediaPlayerPaths")},
	    {TEXT("REF.FUNCTION(ARGS)"), EScenarioArgKind::Call,
	        TEXT("a function call such as Hud.AddLesson(\"Media/x.mp4\")")},
	    {TEXT("REF.FUNCTION()"), EScenarioArgKind::Call,
	        TEXT("a function call such as Hud.Player.MediaPlayer.GetTime()")},
	    {TEXT("VALUE"), EScenarioArgKind::Value,
	        TEXT("a value (a string, number, true, false, null, a time or an enumerator)")},
	    {TEXT("TIME"), EScenarioArgKind::Time, TEXT("a time such as 2s, 1.5s, 250ms, 10f or 00:01:23")},
	    {TEXT("OP"), EScenarioArgKind::Op, TEXT("one of == != < > ~=")},
	    {TEXT("\"ITEM\""), EScenarioArgKind::String, TEXT("a quoted string")},
	    {TEXT("\"TEXT\""), EScenarioArgKind::String, TEXT("a quoted string")},
	    {TEXT("FILE.png"), EScenarioArgKind::File, TEXT("a .png file name such as tour-playing.png")},
	};

	const FPlaceholderName* FindPlaceholder(const FString& Text)
	{
		for (const FPlaceholderName& Placeholder : GPlaceholders)
		{
			if (Text.Equals(Placeholder.Text, ESearchCase::CaseSensitive))
			{
				return &Placeholder;
			}
		}
		return nullptr;
	}

	const TCHAR* DescribeKind(EScenarioArgKind Kind, const FString& Label)
	{
		if (const FPlaceholderName* Placeholder = FindPlaceholder(Label))
		{
			return Placeholder->Description;
		}
		return TEXT("a value");
	}

	bool IsKeyword(const FString& Word)
	{
		const std::u16string_view S = Word.GetView();
		return !S.empty() && std::all_of(S.begin(), S.end(), [](TCHAR C) { return C >= TEXT('a') && C <= TEXT('z'); });
	}

	/** Splits "widget ASSET [as NAME]" into words and brackets. */
	bool CompilePattern(const TCHAR* Pattern, TArray<FPatternElement>& OutElements, FString& OutError)
	{
		std::u16string Text = Pattern ? Pattern : TEXT("");
		std::vector<std::u16string> Words;
		std::u16string Current;
		for (TCHAR C : Text)
		{
			if (C == TEXT(' ') || C == TEXT('[') || C == TEXT(']'))
			{
				if (!Current.empty())
				{
					Words.push_back(Current);
					Current.clear();
				}
				if (C != TEXT(' '))
				{
					Words.push_back(std::u16string(1, C));
				}
			}
			else
			{
				Current += C;
			}
		}
		if (!Current.empty())
		{
			Words.push_back(Current);
		}
		TArray<TArray<FPatternElement>*> Stack;
		Stack.Add(&OutElements);
		FString Previous;
		for (const std::u16string& Word : Words)
		{
			if (Word == TEXT("["))
			{
				FPatternElement Group;
				Group.Type = FPatternElement::EType::Optional;
				Stack.Last()->Add(Group);
				Stack.Add(&Stack.Last()->Last().Children);
				continue;
			}
			if (Word == TEXT("]"))
			{
				if (Stack.Num() == 1)
				{
					OutError = FString::Printf(TEXT("'%s': ']' without '['"), Pattern);
					return false;
				}
				Stack.Pop();
				continue;
			}
			FPatternElement Element;
			Element.Text = FString(Word);
			if (IsKeyword(Element.Text))
			{
				Element.Type = FPatternElement::EType::Keyword;
			}
			else if (const FPlaceholderName* Placeholder = FindPlaceholder(Element.Text))
			{
				Element.Type = FPatternElement::EType::Placeholder;
				Element.Kind = Placeholder->Kind;
				Element.bDefinesName = Placeholder->Kind == EScenarioArgKind::Name &&
				                       (Previous.Equals(TEXT("as"), ESearchCase::CaseSensitive) ||
				                           Previous.Equals(TEXT("let"), ESearchCase::CaseSensitive));
			}
			else
			{
				OutError =
				    FString::Printf(TEXT("'%s': '%s' is neither a keyword nor a placeholder"), Pattern, *Element.Text);
				return false;
			}
			Previous = Element.Text;
			Stack.Last()->Add(Element);
		}
		if (Stack.Num() != 1)
		{
			OutError = FString::Printf(TEXT("'%s': '[' without ']'"), Pattern);
			return false;
		}
		if (OutElements.Num() == 0 || OutElements[0].Type != FPatternElement::EType::Keyword)
		{
			OutError = FString::Printf(TEXT("'%s' does not start with the command's word"), Pattern);
			return false;
		}
		return true;
	}

	// [SECTION] Matching

	/** The furthest a line got into any syntax, and what that syntax wanted there. */
	struct FFurthest
	{
		int32 Token = -1;
		FString Expected;
		FString Reason;
		void Note(int32 InToken, const FString& InExpected, const FString& InReason = FString())
		{
			if (InToken > Token)
			{
				Token = InToken;
				Expected = InExpected;
				Reason = InReason;
			}
			else if (InToken == Token)
			{
				// Alternatives at the same place: say them all, and keep the first specific reason.
				if (!Expected.Contains(InExpected, ESearchCase::CaseSensitive))
				{
					Expected += TEXT(" or ") + InExpected;
				}
				if (Reason.IsEmpty())
				{
					Reason = InReason;
				}
			}
		}
	};

	struct FMatcher
	{
		const TArray<FScenarioToken>& Tokens;
		FFurthest& Furthest;

		bool MatchPlaceholder(const FPatternElement& Element, int32& Index, FScenarioArg& Arg)
		{
			const FString Expected = DescribeKind(Element.Kind, Element.Text);
			if (Index >= Tokens.Num())
			{
				Furthest.Note(Index, Expected);
				return false;
			}
			const FScenarioToken& Token = Tokens[Index];
			Arg.Kind = Element.Kind;
			Arg.Source = DescribeScenarioToken(Token);
			FString Error;
			switch (Element.Kind)
			{
				case EScenarioArgKind::Asset:
					if (Token.Kind != EScenarioTokenKind::Word || !Token.Text.StartsWith(TEXT("/")))
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					Arg.Text = Token.Text;
					break;
				case EScenarioArgKind::Name:
					if (Token.Kind != EScenarioTokenKind::Word || !IsScenarioIdentifier(Token.Text))
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					Arg.Text = Token.Text;
					break;
				case EScenarioArgKind::Integer:
				case EScenarioArgKind::Number:
				{
					bool bInteger = false;
					if (Token.Kind != EScenarioTokenKind::Word ||
					    !ParseScenarioNumber(Token.Text, Arg.Number, bInteger) ||
					    (Element.Kind == EScenarioArgKind::Integer &&
					        (!bInteger || Arg.Number > 2147483647.0 || Arg.Number < -2147483648.0)))
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					break;
				}
				case EScenarioArgKind::Ref:
				case EScenarioArgKind::Property:
				case EScenarioArgKind::Call:
				{
					if (Token.Kind != EScenarioTokenKind::Word)
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					if (!ParseScenarioRef(Token.Text, Arg.Ref, Error))
					{
						// A word that looks like no reference at all is a mismatch; a damaged one is its own error.
						Furthest.Note(Index, Expected, IsScenarioIdentifier(Token.Text.Left(1)) ? Error : FString());
						return false;
					}
					if (Element.Kind != EScenarioArgKind::Ref && !Arg.Ref.EndsInName())
					{
						Furthest.Note(Index, Expected,
						    FString::Printf(TEXT("'%s' must end in a .%s"), *Token.Text,
						        Element.Kind == EScenarioArgKind::Call ? TEXT("FUNCTION()") : TEXT("PROPERTY")));
						return false;
					}
					if (Element.Kind == EScenarioArgKind::Call)
					{
						return MatchCall(Index, Arg);
					}
					break;
				}
				case EScenarioArgKind::Value:
					if (!ParseScenarioLiteral(Token, Arg.Literal))
					{
						Furthest.Note(Index, Expected,
						    FString::Printf(TEXT("'%s' is not a value"), *DescribeScenarioToken(Token)));
						return false;
					}
					break;
				case EScenarioArgKind::Time:
					if (Token.Kind != EScenarioTokenKind::Word || !ParseScenarioTime(Token.Text, Arg.Time))
					{
						Furthest.Note(Index, Expected,
						    FString::Printf(TEXT("'%s' is not a time"), *DescribeScenarioToken(Token)));
						return false;
					}
					break;
				case EScenarioArgKind::Op:
					if (Token.Kind != EScenarioTokenKind::Word || !ParseScenarioOp(Token.Text, Arg.Op))
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					break;
				case EScenarioArgKind::String:
					if (Token.Kind != EScenarioTokenKind::String)
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					Arg.Text = Token.Text;
					break;
				case EScenarioArgKind::File:
					// Quotes let a name hold spaces; what is written is always a PNG, so the name says so.
					if (Token.Kind != EScenarioTokenKind::Word && Token.Kind != EScenarioTokenKind::String)
					{
						Furthest.Note(Index, Expected);
						return false;
					}
					if (Token.Text.Len() <= 4 || !Token.Text.EndsWith(TEXT(".png"), ESearchCase::IgnoreCase) ||
					    Token.Text.EndsWith(TEXT("/.png")))
					{
						Furthest.Note(Index, Expected,
						    FString::Printf(TEXT("'%s' is not a .png file name"), *DescribeScenarioToken(Token)));
						return false;
					}
					Arg.Text = Token.Text;
					break;
			}
			Arg.bPresent = true;
			++Index;
			return true;
		}

		/** At the REF.FUNCTION word: then "(", literals separated by commas, ")". */
		bool MatchCall(int32& Index, FScenarioArg& Arg)
		{
			Arg.FunctionName = Arg.Ref.Steps.Last().Name;
			Arg.Ref = Arg.Ref.WithoutLastStep();
			int32 At = Index + 1;
			if (At >= Tokens.Num() || Tokens[At].Kind != EScenarioTokenKind::Open)
			{
				Furthest.Note(At, TEXT("'(' after the function's name"));
				return false;
			}
			++At;
			FString Source = Tokens[Index].Text + TEXT("(");
			bool bFirst = true;
			while (true)
			{
				if (At < Tokens.Num() && Tokens[At].Kind == EScenarioTokenKind::Close && bFirst)
				{
					break;
				}
				FScenarioLiteral Literal;
				if (At >= Tokens.Num() || !ParseScenarioLiteral(Tokens[At], Literal))
				{
					Furthest.Note(At, bFirst ? TEXT("an argument or ')'") : TEXT("an argument"),
					    At < Tokens.Num() && Tokens[At].Kind == EScenarioTokenKind::Word
					        ? FString::Printf(TEXT("'%s' is not a value"), *Tokens[At].Text)
					        : FString());
					return false;
				}
				Source += (bFirst ? TEXT("") : TEXT(", ")) + Literal.Source;
				Arg.CallArgs.Add(Literal);
				bFirst = false;
				++At;
				if (At < Tokens.Num() && Tokens[At].Kind == EScenarioTokenKind::Comma)
				{
					++At;
					continue;
				}
				if (At < Tokens.Num() && Tokens[At].Kind == EScenarioTokenKind::Close)
				{
					break;
				}
				Furthest.Note(At, TEXT("',' or ')'"));
				return false;
			}
			Arg.Source = Source + TEXT(")");
			Arg.bPresent = true;
			Index = At + 1;
			return true;
		}

		/** Elements from the start; fills one arg per placeholder (absent ones too) and moves Index. */
		bool MatchSequence(const TArray<FPatternElement>& Elements, int32& Index, TArray<FScenarioArg>& OutArgs)
		{
			for (const FPatternElement& Element : Elements)
			{
				if (Element.Type == FPatternElement::EType::Keyword)
				{
					if (Index >= Tokens.Num() || Tokens[Index].Kind != EScenarioTokenKind::Word ||
					    !Tokens[Index].Text.Equals(Element.Text, ESearchCase::CaseSensitive))
					{
						Furthest.Note(Index, FString::Printf(TEXT("'%s'"), *Element.Text));
						return false;
					}
					++Index;
				}
				else if (Element.Type == FPatternElement::EType::Placeholder)
				{
					FScenarioArg Arg;
					if (!MatchPlaceholder(Element, Index, Arg))
					{
						return false;
					}
					OutArgs.Add(Arg);
				}
				else
				{
					int32 At = Index;
					TArray<FScenarioArg> GroupArgs;
					if (MatchSequence(Element.Children, At, GroupArgs))
					{
						Index = At;
						OutArgs.Append(GroupArgs);
					}
					else
					{
						AddAbsent(Element.Children, OutArgs);
					}
				}
			}
			return true;
		}

		static void AddAbsent(const TArray<FPatternElement>& Elements, TArray<FScenarioArg>& OutArgs)
		{
			for (const FPatternElement& Element : Elements)
			{
				if (Element.Type == FPatternElement::EType::Placeholder)
				{
					FScenarioArg Arg;
					Arg.Kind = Element.Kind;
					OutArgs.Add(Arg);
				}
				else if (Element.Type == FPatternElement::EType::Optional)
				{
					AddAbsent(Element.Children, OutArgs);
				}
			}
		}
	};

	/** The placeholders of a pattern in order, flattened. */
	void CollectPlaceholders(const TArray<FPatternElement>& Elements, TArray<const FPatternElement*>& Out)
	{
		for (const FPatternElement& Element : Elements)
		{
			if (Element.Type == FPatternElement::EType::Placeholder)
			{
				Out.Add(&Element);
			}
			else if (Element.Type == FPatternElement::EType::Optional)
			{
				CollectPlaceholders(Element.Children, Out);
			}
		}
	}

	int32 EditDistance(std::u16string_view A, std::u16string_view B)
	{
		std::vector<int32> Row(B.size() + 1);
		for (size_t J = 0; J <= B.size(); ++J)
		{
			Row[J] = (int32)J;
		}
		for (size_t I = 1; I <= A.size(); ++I)
		{
			int32 Diagonal = Row[0];
			Row[0] = (int32)I;
			for (size_t J = 1; J <= B.size(); ++J)
			{
				const int32 Above = Row[J];
				Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] == B[J - 1] ? 0 : 1)});
				Diagonal = Above;
			}
		}
		return Row[B.size()];
	}

	const TCHAR* const GReservedNames[] = {TEXT("viewport"), TEXT("screen"), TEXT("sound")};
}

bool IsValidScenarioSyntax(const TCHAR* Pattern, FString& OutError)
{
	TArray<FPatternElement> Elements;
	return CompilePattern(Pattern, Elements, OutError);
}

bool ParseScenarioText(const FString& Text, const FString& File, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	struct FCompiled
	{
		FString Command;
		TArray<FPatternElement> Elements;
		TArray<const FPatternElement*> Placeholders;
	};
	TArray<FCompiled> Compiled;
	Compiled.SetNum(Syntaxes.Num());
	for (int32 Index = 0; Index < Syntaxes.Num(); ++Index)
	{
		FString Error;
		if (!CompilePattern(Syntaxes[Index].Pattern, Compiled[Index].Elements, Error))
		{
			OutErrors.Add(FString::Printf(TEXT("%s: the command table is wrong: %s"), *File, *Error));
			return false;
		}
		Compiled[Index].Command = Compiled[Index].Elements[0].Text;
		CollectPlaceholders(Compiled[Index].Elements, Compiled[Index].Placeholders);
	}

	OutScript = FScenarioScript();
	OutScript.File = File;
	const int32 ErrorsBefore = OutErrors.Num();
	std::set<std::u16string, std::less<>> Names;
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
		auto Fail = [&](const FString& Message)
		{
			OutErrors.Add(FString::Printf(TEXT("%s:%d: %s"), *File, LineNumber, *Message));
		};

		TArray<FScenarioToken> Tokens;
		FString Error;
		if (!TokenizeScenarioLine(FString(RawLine), Tokens, Error))
		{
			Fail(Error);
			continue;
		}
		if (Tokens.Num() == 0)
		{
			continue;
		}
		const FString& Word = Tokens[0].Text;
		TArray<int32> Candidates;
		for (int32 Index = 0; Index < Compiled.Num(); ++Index)
		{
			if (Tokens[0].Kind == EScenarioTokenKind::Word &&
			    Compiled[Index].Command.Equals(Word, ESearchCase::CaseSensitive))
			{
				Candidates.Add(Index);
			}
		}
		if (Candidates.Num() == 0)
		{
			FString Suggestion;
			int32 Best = 3;
			for (const FCompiled& Command : Compiled)
			{
				const int32 Distance = EditDistance(Word.ToLower().GetView(), Command.Command.GetView());
				if (Distance < Best)
				{
					Best = Distance;
					Suggestion = Command.Command;
				}
			}
			Fail(FString::Printf(TEXT("unknown command '%s'%s (coursereel-host --help lists the commands)"),
			    *DescribeScenarioToken(Tokens[0]),
			    Suggestion.IsEmpty() ? TEXT("") : *FString::Printf(TEXT("; did you mean '%s'?"), *Suggestion)));
			continue;
		}

		FFurthest Furthest;
		int32 Matched = INDEX_NONE;
		TArray<FScenarioArg> Args;
		for (int32 Candidate : Candidates)
		{
			FMatcher Matcher{Tokens, Furthest};
			int32 Index = 0;
			TArray<FScenarioArg> CandidateArgs;
			if (Matcher.MatchSequence(Compiled[Candidate].Elements, Index, CandidateArgs))
			{
				if (Index == Tokens.Num())
				{
					Matched = Candidate;
					Args = CandidateArgs;
					break;
				}
				Furthest.Note(Index, TEXT("the end of the line"));
			}
		}
		if (Matched == INDEX_NONE)
		{
			FString Syntax;
			for (int32 Candidate : Candidates)
			{
				Syntax += FString(Syntax.IsEmpty() ? TEXT("") : TEXT(" | ")) + Syntaxes[Candidate].Pattern;
			}
			const FString Got = Furthest.Token < Tokens.Num()
			                        ? FString::Printf(TEXT("'%s'"), *DescribeScenarioToken(Tokens[Furthest.Token]))
			                        : FString(TEXT("the end of the line"));
			if (!Furthest.Reason.IsEmpty())
			{
				Fail(FString::Printf(TEXT("%s (syntax: %s)"), *Furthest.Reason, *Syntax));
			}
			else
			{
				Fail(FString::Printf(TEXT("expected %s, got %s (syntax: %s)"), *Furthest.Expected, *Got, *Syntax));
			}
			continue;
		}

		FScenarioLine Line;
		Line.File = File;
		Line.Line = LineNumber;
		{
			// The text without its comment.
			TArray<FString> Pieces;
			for (const FScenarioToken& Token : Tokens)
			{
				Pieces.Add(DescribeScenarioToken(Token));
			}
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
				Joined += Pieces[Index];
				if (Tokens[Index].Kind == EScenarioTokenKind::Comma)
				{
					Joined += TEXT(" ");
				}
			}
			Line.Text = Joined;
		}
		Line.Command = Matched;
		Line.Args = Args;

		// Names: defined by "as NAME" and "let NAME", or by a widget's asset; every use needs one.
		bool bNamesOk = true;
		const TArray<const FPatternElement*>& Placeholders = Compiled[Matched].Placeholders;
		TArray<FString> Defined;
		for (int32 Index = 0; Index < Args.Num() && Index < Placeholders.Num(); ++Index)
		{
			const FScenarioArg& Arg = Args[Index];
			if (!Arg.bPresent)
			{
				continue;
			}
			FString Used;
			if (Arg.Kind == EScenarioArgKind::Name && Placeholders[Index]->bDefinesName)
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
				Defined.Add(Arg.Text);
				continue;
			}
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
				Fail(
				    FString::Printf(TEXT("unknown name '%s': name an object first with widget, create or let"), *Used));
				bNamesOk = false;
			}
		}
		if (!bNamesOk)
		{
			continue;
		}
		bool bHasDefinition = false;
		for (int32 Index = 0; Index < Placeholders.Num(); ++Index)
		{
			bHasDefinition = bHasDefinition || Placeholders[Index]->bDefinesName;
		}
		if (bHasDefinition && Defined.Num() == 0)
		{
			// "widget ASSET" without "as NAME": the widget takes the asset's name.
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
						Defined.Add(AssetName);
					}
				}
			}
		}
		if (Syntaxes[Matched].Check && !Syntaxes[Matched].Check(Line, Error))
		{
			Fail(Error);
			continue;
		}
		for (const FString& Name : Defined)
		{
			Names.emplace(Name.GetView());
		}
		OutScript.Lines.Add(Line);
	}
	return OutErrors.Num() == ErrorsBefore;
}

bool ParseScenarioFile(const FString& Path, const FString& DisplayName, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors)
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
	// Editors on some systems start UTF-8 files with a byte order mark; it is not part of the first line.
	const size_t TextStart = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
	return ParseScenarioText(FString::FromUtf8(Bytes.data() + TextStart, Bytes.size() - TextStart), DisplayName,
	    Syntaxes, OutScript, OutErrors);
}
