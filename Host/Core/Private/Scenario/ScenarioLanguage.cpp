// The scenario language's tokens, literals, times and references.
#include "Scenario/ScenarioLanguage.h"

#include <cmath>

namespace
{
	// Splits a scenario line into tokens and reads single words as numbers, times, literals,
	// references and operators. TokenizeScenarioLine comes first; each Parse function then takes
	// one whole text and accepts it only if every character fits. Their results are built in
	// locals and copied to the out parameter on success, so a failed try leaves the caller's value
	// as it was. ParseScenarioLiteral relies on that: it tries one form after another on the same
	// literal. The Format, Quote and Describe functions go the other way, from values back to text
	// for messages.
	bool IsWordChar(TCHAR C)
	{
		return !FChar::IsWhitespace(C) && C != TEXT('"') && C != TEXT('(') && C != TEXT(')') && C != TEXT(',') &&
		       C != TEXT('#');
	}

	// Tests the half-open range [Begin, End). An empty range is false, so a missing part, such as
	// the hours in ":05:00", is refused. End must not exceed Text.size(), as nothing here checks
	// it.
	bool IsDigits(std::u16string_view Text, size_t Begin, size_t End)
	{
		if (Begin >= End)
		{
			return false;
		}
		for (size_t Index = Begin; Index < End; ++Index)
		{
			if (!FChar::IsDigit(Text[Index]))
			{
				return false;
			}
		}
		return true;
	}
}

// [SECTION] Tokens

bool TokenizeScenarioLine(const FString& Line, TArray<FScenarioToken>& OutTokens, FString& OutError)
{
	// Cleared before reading, so after a failure it holds the tokens that came before the fault.
	OutTokens.Empty();
	const std::u16string_view Text = Line.GetView();
	size_t Index = 0;
	while (Index < Text.size())
	{
		const TCHAR C = Text[Index];
		if (FChar::IsWhitespace(C))
		{
			++Index;
			continue;
		}
		if (C == TEXT('#'))
		{
			// A '#' between quotes never gets here, because the string branch consumes it.
			// Elsewhere it needs no space before it: "tick#x" leaves the word "tick".
			break;
		}
		FScenarioToken Token;
		// Columns count from 1 in UTF-16 units, and a tab counts as one.
		Token.Column = (int32)Index + 1;
		if (C == TEXT('(') || C == TEXT(')') || C == TEXT(','))
		{
			Token.Kind = C == TEXT('(')   ? EScenarioTokenKind::Open
			             : C == TEXT(')') ? EScenarioTokenKind::Close
			                              : EScenarioTokenKind::Comma;
			Token.Text = FString::Chr(C);
			++Index;
		}
		else if (C == TEXT('"'))
		{
			// The kind is what keeps "true" in quotes a string when ParseScenarioLiteral sees it.
			// An empty pair of quotes still makes a token, with empty text.
			Token.Kind = EScenarioTokenKind::String;
			std::u16string Content;
			bool bClosed = false;
			for (++Index; Index < Text.size(); ++Index)
			{
				const TCHAR S = Text[Index];
				if (S == TEXT('"'))
				{
					bClosed = true;
					// The break skips the loop's own increment, so the closing quote is stepped
					// over here.
					++Index;
					break;
				}
				if (S == TEXT('\\'))
				{
					// The size test comes first so that a backslash at the end of the line is an
					// error and not a read past the text.
					if (Index + 1 >= Text.size() || (Text[Index + 1] != TEXT('"') && Text[Index + 1] != TEXT('\\')))
					{
						OutError = FString::Printf(
						    TEXT("column %d: unknown escape in a string (write \\\" or \\\\)"), (int32)Index + 1);
						return false;
					}
					// Steps onto the escaped character and takes it as it is; the loop then moves
					// past it, so an escaped quote cannot close the string.
					Content += Text[++Index];
					continue;
				}
				Content += S;
			}
			if (!bClosed)
			{
				OutError = FString::Printf(TEXT("column %d: the string is not closed with \""), Token.Column);
				return false;
			}
			Token.Text = FString(Content);
		}
		else
		{
			const size_t Begin = Index;
			// Takes at least one character, since everything that is not a word character was
			// handled above; without that the outer loop would not advance. A quote also ends a
			// word, so a"b" is two tokens.
			while (Index < Text.size() && IsWordChar(Text[Index]))
			{
				++Index;
			}
			Token.Text = FString(Text.substr(Begin, Index - Begin));
		}
		OutTokens.Add(Token);
	}
	return true;
}

FString QuoteScenarioString(const FString& Text)
{
	// The reverse of the tokenizer's string branch: a\b becomes "a\\b", which reads back as a\b.
	// An escape added there must be added here too.
	std::u16string Quoted = TEXT("\"");
	for (TCHAR C : Text.GetView())
	{
		if (C == TEXT('"') || C == TEXT('\\'))
		{
			Quoted += TEXT('\\');
		}
		Quoted += C;
	}
	Quoted += TEXT('"');
	return FString(Quoted);
}

FString DescribeScenarioToken(const FScenarioToken& Token)
{
	return Token.Kind == EScenarioTokenKind::String ? QuoteScenarioString(Token.Text) : Token.Text;
}

// [SECTION] Times

FTimespan FScenarioTime::ToTimespan(double FramesPerSecond) const
{
	// Rounds to the nearest tick. A plain cast would drop the fraction and lose a tick whenever
	// the product falls just below a whole number.
	return FTimespan((int64)std::llround(ToSeconds(FramesPerSecond) * (double)ETimespan::TicksPerSecond));
}

bool ParseScenarioTime(const FString& Text, FScenarioTime& OutTime)
{
	const std::u16string_view S = Text.GetView();
	FScenarioTime Time;
	// ParseScenarioNumber takes a leading sign, which a time may not have, so it is refused first.
	// A sign in the exponent still passes, as in "1e-3s".
	auto Unsigned = [](std::u16string_view Part, double& Out)
	{
		double Number = 0.0;
		bool bInteger = false;
		if (Part.empty() || Part[0] == TEXT('+') || Part[0] == TEXT('-') ||
		    !ParseScenarioNumber(FString(Part), Number, bInteger))
		{
			return false;
		}
		Out = Number;
		return true;
	};
	if (S.find(TEXT(':')) != std::u16string_view::npos)
	{
		// h:mm:ss[.fraction]: minutes and seconds below 60, two digits each.
		const size_t First = S.find(TEXT(':'));
		const size_t Second = S.find(TEXT(':'), First + 1);
		// Exactly two colons: "1:02" and "1:02:03:04" both fail.
		if (Second == std::u16string_view::npos || S.find(TEXT(':'), Second + 1) != std::u16string_view::npos)
		{
			return false;
		}
		const std::u16string_view Seconds = S.substr(Second + 1);
		const size_t Dot = Seconds.find(TEXT('.'));
		// For "1:02:03.5" the colons are at 1 and 4, and 4 - 1 = 3 means two minute digits; the
		// dot is at 2 in "03.5", so there are two second digits. A dot with nothing after it
		// fails, because IsDigits refuses an empty range.
		if (!IsDigits(S, 0, First) || Second - First != 3 || !IsDigits(S, First + 1, Second) ||
		    !IsDigits(Seconds, 0, Dot == std::u16string_view::npos ? Seconds.size() : Dot) ||
		    (Dot == std::u16string_view::npos ? Seconds.size() : Dot) != 2 ||
		    (Dot != std::u16string_view::npos && !IsDigits(Seconds, Dot + 1, Seconds.size())))
		{
			return false;
		}
		// Hours may have any number of digits and have no upper bound. "1:02:03.5" gives 3600 +
		// 120 + 3.5 = 3723.5 seconds.
		const double Hours = FCString::Atod(*FString(S.substr(0, First)));
		const double Minutes = FCString::Atod(*FString(S.substr(First + 1, 2)));
		const double Secs = FCString::Atod(*FString(Seconds));
		if (Minutes >= 60.0 || Secs >= 60.0)
		{
			return false;
		}
		Time.Seconds = Hours * 3600.0 + Minutes * 60.0 + Secs;
		OutTime = Time;
		return true;
	}
	// Must come before the test for 's': "250ms" ends in 's' as well, and there its number part
	// would be "250m", which is refused.
	if (S.size() > 2 && S.compare(S.size() - 2, 2, TEXT("ms")) == 0)
	{
		double Milliseconds = 0.0;
		if (!Unsigned(S.substr(0, S.size() - 2), Milliseconds))
		{
			return false;
		}
		Time.Seconds = Milliseconds / 1000.0;
		OutTime = Time;
		return true;
	}
	if (S.size() > 1 && S.back() == TEXT('s'))
	{
		if (!Unsigned(S.substr(0, S.size() - 1), Time.Seconds))
		{
			return false;
		}
		OutTime = Time;
		return true;
	}
	if (S.size() > 1 && S.back() == TEXT('f'))
	{
		// Frames are whole: "1.5f" means nothing.
		if (!IsDigits(S, 0, S.size() - 1) || S.size() > 16)
		{
			return false;
		}
		// The limit of 16 characters leaves at most 15 digits before the 'f', which fits an int64
		// with room to spare.
		Time.bInFrames = true;
		Time.Frames = FCString::Atoi64(*FString(S.substr(0, S.size() - 1)));
		OutTime = Time;
		return true;
	}
	return false;
}

FString FormatScenarioTime(const FTimespan& Time)
{
	const int64 Ticks = Time.GetTicks();
	// The sign is taken before rounding, so -0.4 ms reads -00:00:00.000.
	const bool bNegative = Ticks < 0;
	// Whole milliseconds, rounded, so that 2.0166 s reads 00:00:02.017.
	const uint64 Absolute = bNegative ? (uint64)0 - (uint64)Ticks : (uint64)Ticks;
	// Adding half a millisecond before the division rounds the magnitude, so halves go away from
	// zero on both sides. The unsigned subtraction above also holds for the lowest int64, whose
	// negation would overflow.
	const uint64 Milliseconds =
	    (Absolute + (uint64)ETimespan::TicksPerMillisecond / 2) / (uint64)ETimespan::TicksPerMillisecond;
	const uint64 Hours = Milliseconds / 3600000;
	const uint64 Minutes = Milliseconds / 60000 % 60;
	const uint64 Seconds = Milliseconds / 1000 % 60;
	// 3723500 ms prints as 01:02:03.500. Two digits are the least width for hours, so 100 hours
	// prints three.
	return FString::Printf(TEXT("%s%02d:%02d:%02d.%03d"), bNegative ? TEXT("-") : TEXT(""), (int32)Hours,
	    (int32)Minutes, (int32)Seconds, (int32)(Milliseconds % 1000));
}

// [SECTION] Literals

bool ParseScenarioNumber(const FString& Text, double& OutNumber, bool& bOutInteger)
{
	// The whole text is scanned before Atod sees it, because Atod stops at the first character it
	// cannot use and would read "5px" as 5.
	const std::u16string_view S = Text.GetView();
	size_t Index = 0;
	if (Index < S.size() && (S[Index] == TEXT('+') || S[Index] == TEXT('-')))
	{
		++Index;
	}
	const size_t IntegerBegin = Index;
	while (Index < S.size() && FChar::IsDigit(S[Index]))
	{
		++Index;
	}
	// Digits on one side of the dot are enough: "5." and ".5" pass, while "." and "+" fail.
	bool bDigits = Index > IntegerBegin;
	bool bInteger = true;
	if (Index < S.size() && S[Index] == TEXT('.'))
	{
		bInteger = false;
		const size_t FractionBegin = ++Index;
		while (Index < S.size() && FChar::IsDigit(S[Index]))
		{
			++Index;
		}
		bDigits = bDigits || Index > FractionBegin;
	}
	if (!bDigits)
	{
		return false;
	}
	if (Index < S.size() && (S[Index] == TEXT('e') || S[Index] == TEXT('E')))
	{
		bInteger = false;
		++Index;
		if (Index < S.size() && (S[Index] == TEXT('+') || S[Index] == TEXT('-')))
		{
			++Index;
		}
		const size_t ExponentBegin = Index;
		while (Index < S.size() && FChar::IsDigit(S[Index]))
		{
			++Index;
		}
		// An 'e' needs digits after it, so "1e" and "1e+" are not numbers.
		if (Index == ExponentBegin)
		{
			return false;
		}
	}
	if (Index != S.size())
	{
		return false;
	}
	const double Number = FCString::Atod(*Text);
	// A well-formed number can still overflow: "1e999" becomes infinity and is refused.
	if (!std::isfinite(Number))
	{
		return false;
	}
	OutNumber = Number;
	// The way it is written decides: "3.0" and "3e0" are not integers. The bound lies below 2^53,
	// about 9.007e15, up to which a double holds each whole number exactly; larger ones still
	// parse, but not as integers.
	bOutInteger = bInteger && std::fabs(Number) < 9.0e15;
	return true;
}

bool ParseScenarioLiteral(const FScenarioToken& Token, FScenarioLiteral& OutLiteral)
{
	FScenarioLiteral Literal;
	Literal.Source = DescribeScenarioToken(Token);
	if (Token.Kind == EScenarioTokenKind::String)
	{
		Literal.Kind = EScenarioLiteralKind::String;
		Literal.Text = Token.Text;
		OutLiteral = Literal;
		return true;
	}
	// Brackets and commas are never literals.
	if (Token.Kind != EScenarioTokenKind::Word)
	{
		return false;
	}
	const FString& Text = Token.Text;
	// Case matters: "True" fails here and ends up as an enumerator.
	if (Text.Equals(TEXT("true"), ESearchCase::CaseSensitive) || Text.Equals(TEXT("false"), ESearchCase::CaseSensitive))
	{
		Literal.Kind = EScenarioLiteralKind::Bool;
		Literal.bBool = Text.Equals(TEXT("true"), ESearchCase::CaseSensitive);
	}
	else if (Text.Equals(TEXT("null"), ESearchCase::CaseSensitive))
	{
		Literal.Kind = EScenarioLiteralKind::Null;
	}
	else if (ParseScenarioNumber(Text, Literal.Number, Literal.bInteger))
	{
		// The number scan demands digits, so "nan" and "inf" are not numbers and fall through to
		// the enumerators.
		Literal.Kind = EScenarioLiteralKind::Number;
	}
	else if (ParseScenarioTime(Text, Literal.Time))
	{
		Literal.Kind = EScenarioLiteralKind::Time;
	}
	else if (IsScenarioIdentifier(Text) ||
	         (Text.Contains(TEXT("::")) && IsScenarioIdentifier(Text.Left(Text.Find(TEXT("::")))) &&
	             IsScenarioIdentifier(Text.RightChop(Text.Find(TEXT("::")) + 2))))
	{
		// Checked, or with its type: ECheckBoxState::Checked.
		Literal.Kind = EScenarioLiteralKind::Enumerator;
		// Kept whole, with its type if given. The split is at the first "::", so A::B::C fails:
		// its right half, B::C, is no identifier.
		Literal.Text = Text;
	}
	else
	{
		return false;
	}
	OutLiteral = Literal;
	return true;
}

// [SECTION] References

bool IsScenarioIdentifier(const FString& Text)
{
	const std::u16string_view S = Text.GetView();
	if (S.empty() || !(FChar::IsAlpha(S[0]) || S[0] == TEXT('_')))
	{
		return false;
	}
	for (TCHAR C : S)
	{
		if (!(FChar::IsAlnum(C) || C == TEXT('_')))
		{
			return false;
		}
	}
	return true;
}

FScenarioRef FScenarioRef::WithoutLastStep() const
{
	FScenarioRef Result = *this;
	if (Result.Steps.Num() > 0)
	{
		// Taken off the copy, while Source below is still the full text of this reference. Without
		// steps the copy is returned unchanged.
		const FScenarioRefStep Last = Result.Steps.Pop();
		// An index takes its digits and two brackets, a name takes itself and its dot:
		// "Hud.Slots[12]" loses 2 + 2 characters and becomes "Hud.Slots", which then loses 5 + 1
		// and becomes "Hud".
		const int32 Cut =
		    Last.IsIndex() ? Source.Len() - FString::FromInt(Last.Index).Len() - 2 : Source.Len() - Last.Name.Len() - 1;
		Result.Source = Source.Left(Cut);
	}
	return Result;
}

bool ParseScenarioRef(const FString& Text, FScenarioRef& OutRef, FString& OutError)
{
	const std::u16string_view S = Text.GetView();
	FScenarioRef Ref;
	Ref.Source = Text;
	size_t Index = 0;
	// May return an empty name, or one that starts with a digit; both callers pass it to
	// IsScenarioIdentifier, which refuses either. Both readers move the shared Index.
	auto ReadName = [&S, &Index]()
	{
		const size_t Begin = Index;
		while (Index < S.size() && (FChar::IsAlnum(S[Index]) || S[Index] == TEXT('_')))
		{
			++Index;
		}
		return FString(S.substr(Begin, Index - Begin));
	};
	auto ReadIndex = [&S, &Index, &Text, &OutError](int32& OutIndex)
	{
		// At '['.
		const size_t Begin = ++Index;
		while (Index < S.size() && FChar::IsDigit(S[Index]))
		{
			++Index;
		}
		// Nine digits at most, so the largest index, 999999999, fits an int32. A sign is no digit,
		// so negative indexes fail too.
		if (Index == Begin || Index >= S.size() || S[Index] != TEXT(']') || Index - Begin > 9)
		{
			OutError = FString::Printf(TEXT("'%s': write an index as [N] with N a whole number from 0"), *Text);
			return false;
		}
		OutIndex = FCString::Atoi(*FString(S.substr(Begin, Index - Begin)));
		++Index;
		return true;
	};

	const FString Root = ReadName();
	if (!IsScenarioIdentifier(Root))
	{
		OutError = FString::Printf(TEXT("'%s' is not a reference: it starts with a name or viewport[N]"), *Text);
		return false;
	}
	// Case matters here as well: "Viewport" is an ordinary root name.
	if (Root.Equals(TEXT("viewport"), ESearchCase::CaseSensitive))
	{
		if (Index >= S.size() || S[Index] != TEXT('['))
		{
			OutError = FString::Printf(TEXT("'%s': viewport needs an index, as in viewport[0]"), *Text);
			return false;
		}
		if (!ReadIndex(Ref.ViewportIndex))
		{
			return false;
		}
	}
	else
	{
		Ref.RootName = Root;
	}
	// Each pass consumes at least one character or returns. "Hud.Slots[2]" gives the root Hud and
	// two steps, the name Slots and the index 2.
	while (Index < S.size())
	{
		FScenarioRefStep Step;
		if (S[Index] == TEXT('.'))
		{
			++Index;
			Step.Name = ReadName();
			if (!IsScenarioIdentifier(Step.Name))
			{
				OutError = FString::Printf(TEXT("'%s': a '.' must be followed by a name"), *Text);
				return false;
			}
		}
		else if (S[Index] == TEXT('['))
		{
			if (!ReadIndex(Step.Index))
			{
				return false;
			}
		}
		else
		{
			OutError = FString::Printf(TEXT("'%s': unexpected '%c' in a reference"), *Text, (TCHAR)S[Index]);
			return false;
		}
		Ref.Steps.Add(Step);
	}
	OutRef = Ref;
	return true;
}

// [SECTION] Operators

namespace
{
	struct FOpName
	{
		const TCHAR* Text;
		EScenarioOp Op;
	};
	// The one table for both directions, so an operator added here can be both read and printed.
	const FOpName GOpNames[] = {
	    {TEXT("=="), EScenarioOp::Equal},
	    {TEXT("!="), EScenarioOp::NotEqual},
	    {TEXT("<"), EScenarioOp::Less},
	    {TEXT(">"), EScenarioOp::Greater},
	    {TEXT("~="), EScenarioOp::NearlyEqual},
	};
}

bool ParseScenarioOp(const FString& Text, EScenarioOp& OutOp)
{
	for (const FOpName& Name : GOpNames)
	{
		// The whole text must match, so "<=" is refused and not read as "<".
		if (Text.Equals(Name.Text, ESearchCase::CaseSensitive))
		{
			OutOp = Name.Op;
			return true;
		}
	}
	return false;
}

const TCHAR* ScenarioOpText(EScenarioOp Op)
{
	for (const FOpName& Name : GOpNames)
	{
		if (Name.Op == Op)
		{
			return Name.Text;
		}
	}
	// For a value that has no row in the table.
	return TEXT("?");
}
