// Syntax strings compiled into patterns, and a line's tokens matched against them.
#include "ScenarioSyntax.h"

#include <algorithm>
#include <vector>

namespace ScenarioSyntax
{
	// [SECTION] Syntax patterns

	namespace
	{
		// Turns a command's written syntax into a tree of keywords, placeholders and optional
		// groups, then walks that tree over a line's tokens to collect typed arguments.
		// CompilePattern builds the tree and must succeed before the tree is matched.
		// MatchSequence hands the work to FMatcher, which reads tokens from left to right and
		// calls itself for each optional group. Failed attempts are noted in a shared FFurthest,
		// which keeps the deepest position reached and what was wanted there, so one error can
		// speak for several syntaxes. EditDistance stands apart and measures how alike two words
		// are.
		struct FPlaceholderName
		{
			const TCHAR* Text;
			EScenarioArgKind Kind;
			const TCHAR* Description; // what the parser says it expected
		};

		// Text is compared whole with a word from a pattern, so an entry can't contain a space or
		// a square bracket, where CompilePattern splits. Several entries may share a Kind and
		// differ only in Description, as N and ZORDER do. Both REF.FUNCTION forms give Call and
		// are then read by the same code.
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

		// The result points into the static table, so it stays valid for the whole run; null means
		// that the word is no placeholder.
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

		// Only the letters a to z count, so one capital, digit or dot makes a word a placeholder
		// candidate instead: "widget" is a keyword, "FILE.png" is not. The emptiness test is
		// needed because all_of is true for an empty range.
		bool IsKeyword(const FString& Word)
		{
			const std::u16string_view S = Word.GetView();
			return !S.empty() &&
			       std::all_of(S.begin(), S.end(), [](TCHAR C) { return C >= TEXT('a') && C <= TEXT('z'); });
		}
	}

	// Works in two passes: split the text into words, then nest them. "widget ASSET [as NAME]"
	// splits into widget, ASSET, [, as, NAME, ] and becomes a keyword, a placeholder and an
	// Optional whose children are "as" and NAME. OutElements is appended to, not cleared, so pass
	// an empty array; after a failure it may hold part of the pattern.
	bool CompilePattern(const TCHAR* Pattern, TArray<FPatternElement>& OutElements, FString& OutError)
	{
		std::u16string Text = Pattern ? Pattern : TEXT("");
		std::vector<std::u16string> Words;
		std::u16string Current;
		for (TCHAR C : Text)
		{
			// Brackets end a word just as a space does, but are also kept as words of their own,
			// so "[as" needs no space between its parts.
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
		// The last word has no separator after it to push it.
		if (!Current.empty())
		{
			Words.push_back(Current);
		}
		// The top of the stack is the array that receives the next element; the bottom is the
		// pattern itself. The pointers stay valid because only the top array grows: a parent gets
		// no new element until the group inside it has been popped.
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
				// The pointer must be to the Children of the copy stored in the array, not of the
				// local Group, which is gone after this step.
				Stack.Add(&Stack.Last()->Last().Children);
				continue;
			}
			if (Word == TEXT("]"))
			{
				// With only the pattern's own array left, no group is open for this bracket to
				// close.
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
				Element.Description = Placeholder->Description;
				// A NAME defines a new object only straight after "as" or "let"; elsewhere it is a
				// plain name. Previous skips brackets, since they continue the loop before it is
				// updated.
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
		// Each '[' pushed one array and each ']' popped one, so anything above the bottom is a
		// group still open.
		if (Stack.Num() != 1)
		{
			OutError = FString::Printf(TEXT("'%s': '[' without ']'"), Pattern);
			return false;
		}
		// An empty pattern fails here, as does one that opens with a placeholder or a group such
		// as "[as NAME]".
		if (OutElements.Num() == 0 || OutElements[0].Type != FPatternElement::EType::Keyword)
		{
			OutError = FString::Printf(TEXT("'%s' does not start with the command's word"), Pattern);
			return false;
		}
		return true;
	}

	// Goes depth first, in written order, which is the order in which MatchSequence emits its
	// args, so entry i here describes arg i there. The pointers refer into Elements and dangle if
	// those arrays are moved, grown or destroyed.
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

	// [SECTION] Matching

	void FFurthest::Note(int32 InToken, const FString& InExpected, const FString& InReason)
	{
		// Token starts at -1, so the first note is taken even at token 0. A deeper one replaces
		// everything gathered so far, and a shallower one is ignored.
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

	namespace
	{
		// Holds references only, so the tokens and the FFurthest must outlive it.
		struct FMatcher
		{
			const TArray<FScenarioToken>& Tokens;
			FFurthest& Furthest;

			// Index moves only on success. A line that ends too early is noted at Tokens.Num(),
			// one past the last token, which makes it count as deeper than a mismatch on the last
			// token.
			bool MatchPlaceholder(const FPatternElement& Element, int32& Index, FScenarioArg& Arg)
			{
				if (Index >= Tokens.Num())
				{
					Furthest.Note(Index, Element.Description);
					return false;
				}
				const FScenarioToken& Token = Tokens[Index];
				Arg.Kind = Element.Kind;
				// This is the source for placeholders of one token; MatchCall replaces it with the
				// text of the whole call.
				Arg.Source = DescribeScenarioToken(Token);
				if (Element.Kind == EScenarioArgKind::Ref || Element.Kind == EScenarioArgKind::Property ||
				    Element.Kind == EScenarioArgKind::Call)
				{
					return MatchRef(Element, Index, Arg);
				}
				FString Reason;
				if (!ReadToken(Element.Kind, Token, Arg, Reason))
				{
					Furthest.Note(Index, Element.Description, Reason);
					return false;
				}
				Arg.bPresent = true;
				++Index;
				return true;
			}

			/** A placeholder of one token other than a reference; false, perhaps with OutReason, when it is none. */
			static bool ReadToken(
			    EScenarioArgKind Kind, const FScenarioToken& Token, FScenarioArg& Arg, FString& OutReason)
			{
				const bool bWord = Token.Kind == EScenarioTokenKind::Word;
				switch (Kind)
				{
					case EScenarioArgKind::Asset:
						// Arg is filled before the check, so it may hold rejected text when this
						// returns false; MatchSequence then drops the arg.
						Arg.Text = Token.Text;
						return bWord && Token.Text.StartsWith(TEXT("/"));
					case EScenarioArgKind::Name:
						Arg.Text = Token.Text;
						return bWord && IsScenarioIdentifier(Token.Text);
					case EScenarioArgKind::Integer:
					case EScenarioArgKind::Number:
					{
						bool bInteger = false;
						// An Integer must also fit an int32: 2147483648 is refused for N but
						// accepted for X. The range is tested on the double, before anything
						// narrows it.
						return bWord && ParseScenarioNumber(Token.Text, Arg.Number, bInteger) &&
						       !(Kind == EScenarioArgKind::Integer &&
						           (!bInteger || Arg.Number > 2147483647.0 || Arg.Number < -2147483648.0));
					}
					case EScenarioArgKind::Value:
						if (!ParseScenarioLiteral(Token, Arg.Literal))
						{
							OutReason = FString::Printf(TEXT("'%s' is not a value"), *DescribeScenarioToken(Token));
							return false;
						}
						return true;
					case EScenarioArgKind::Time:
						if (!bWord || !ParseScenarioTime(Token.Text, Arg.Time))
						{
							OutReason = FString::Printf(TEXT("'%s' is not a time"), *DescribeScenarioToken(Token));
							return false;
						}
						return true;
					case EScenarioArgKind::Op:
						return bWord && ParseScenarioOp(Token.Text, Arg.Op);
					case EScenarioArgKind::String:
						Arg.Text = Token.Text;
						return Token.Kind == EScenarioTokenKind::String;
					case EScenarioArgKind::File:
						// Quotes let a name hold spaces; what is written is always a PNG, so the name says so.
						if (!bWord && Token.Kind != EScenarioTokenKind::String)
						{
							return false;
						}
						// ".png" alone has length 4 and names nothing, so at least five characters
						// are needed, as in "a.png". "shots/.png" is long enough but has only a
						// folder before the extension, hence the last test.
						if (Token.Text.Len() <= 4 || !Token.Text.EndsWith(TEXT(".png"), ESearchCase::IgnoreCase) ||
						    Token.Text.EndsWith(TEXT("/.png")))
						{
							OutReason =
							    FString::Printf(TEXT("'%s' is not a .png file name"), *DescribeScenarioToken(Token));
							return false;
						}
						Arg.Text = Token.Text;
						return true;
					// MatchPlaceholder sends these three to MatchRef, so here they simply fall to
					// the false below.
					case EScenarioArgKind::Ref:
					case EScenarioArgKind::Property:
					case EScenarioArgKind::Call:
						break;
				}
				return false;
			}

			/** REF, REF.PROPERTY and REF.FUNCTION(ARGS): a reference word, then a call's arguments. */
			bool MatchRef(const FPatternElement& Element, int32& Index, FScenarioArg& Arg)
			{
				const FScenarioToken& Token = Tokens[Index];
				if (Token.Kind != EScenarioTokenKind::Word)
				{
					Furthest.Note(Index, Element.Description);
					return false;
				}
				FString Error;
				if (!ParseScenarioRef(Token.Text, Arg.Ref, Error))
				{
					// A word that looks like no reference at all is a mismatch; a damaged one is its own error.
					Furthest.Note(
					    Index, Element.Description, IsScenarioIdentifier(Token.Text.Left(1)) ? Error : FString());
					return false;
				}
				// PROPERTY and FUNCTION are the reference's last step, so that step has to be a
				// name; MatchCall relies on this when it takes the step's Name.
				if (Element.Kind != EScenarioArgKind::Ref && !Arg.Ref.EndsInName())
				{
					Furthest.Note(Index, Element.Description,
					    FString::Printf(TEXT("'%s' must end in a .%s"), *Token.Text,
					        Element.Kind == EScenarioArgKind::Call ? TEXT("FUNCTION()") : TEXT("PROPERTY")));
					return false;
				}
				if (Element.Kind == EScenarioArgKind::Call)
				{
					return MatchCall(Index, Arg);
				}
				Arg.bPresent = true;
				++Index;
				return true;
			}

			/** At the REF.FUNCTION word: then "(", literals separated by commas, ")". */
			bool MatchCall(int32& Index, FScenarioArg& Arg)
			{
				// The name has to be read before the step is cut off: Hud.AddLesson becomes the
				// function AddLesson on the reference Hud.
				Arg.FunctionName = Arg.Ref.Steps.Last().Name;
				Arg.Ref = Arg.Ref.WithoutLastStep();
				// The scan runs on a local position, so Index still stands at the function's word
				// if the call turns out to be malformed.
				int32 At = Index + 1;
				if (At >= Tokens.Num() || Tokens[At].Kind != EScenarioTokenKind::Open)
				{
					Furthest.Note(At, TEXT("'(' after the function's name"));
					return false;
				}
				++At;
				// Source is rebuilt from the parts, so a call reads the same however the line was
				// spaced, with ", " between arguments.
				FString Source = Tokens[Index].Text + TEXT("(");
				bool bFirst = true;
				while (true)
				{
					// A ')' is taken here only before the first argument, which allows "()". After
					// a comma the loop insists on another literal.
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
				// Steps past the ')' in one move, now that the whole call has matched.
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
						OutArgs.Add(MoveTemp(Arg));
					}
					else
					{
						// The group is tried on copies, so a failed try leaves only its note in
						// Furthest. With "widget ASSET [as NAME]" and the tokens widget, /Game/A,
						// as, the group fails at token 3 wanting a name; the match still succeeds
						// with Index 2, and the note explains the leftover "as". A group that
						// matches is kept: it is not undone if a later element fails.
						int32 At = Index;
						TArray<FScenarioArg> GroupArgs;
						if (MatchSequence(Element.Children, At, GroupArgs))
						{
							Index = At;
							for (FScenarioArg& GroupArg : GroupArgs)
							{
								OutArgs.Add(MoveTemp(GroupArg));
							}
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
	}

	bool MatchSequence(const TArray<FScenarioToken>& Tokens, const TArray<FPatternElement>& Elements, int32& Index,
	    FFurthest& Furthest, TArray<FScenarioArg>& OutArgs)
	{
		FMatcher Matcher{Tokens, Furthest};
		return Matcher.MatchSequence(Elements, Index, OutArgs);
	}

	// Levenshtein distance: the fewest insertions, deletions and substitutions that turn A into B.
	// Two swapped letters cost 2, as in "wiat" and "wait". It compares UTF-16 units exactly, so
	// case counts.
	int32 EditDistance(std::u16string_view A, std::u16string_view B)
	{
		// One row is enough: Row[J] is the distance from the part of A read so far to the first J
		// units of B. Before any of A is read, that is J insertions.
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
				// Row[J] still holds the previous row's value here. It is saved before being
				// overwritten because the next column needs it as its Diagonal.
				const int32 Above = Row[J];
				Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] == B[J - 1] ? 0 : 1)});
				Diagonal = Above;
			}
		}
		return Row[B.size()];
	}
}
