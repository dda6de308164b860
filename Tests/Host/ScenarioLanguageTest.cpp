// Tokens, times, literals and references of the scenario language.
#include "Scenario/ScenarioLanguage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Flattens a token list into one string, so that a whole line is checked by a single
	// comparison: the words tick and 2s become w[tick]w[2s]. An empty list gives an empty string,
	// which is what blank lines and comment lines expect.
	FString Kinds(const TArray<FScenarioToken>& Tokens)
	{
		FString Text;
		for (const FScenarioToken& Token : Tokens)
		{
			// Whatever is neither Word nor String is shown as p, so a new token kind would pass
			// for punctuation here until it gets a letter of its own.
			const TCHAR* Kind = Token.Kind == EScenarioTokenKind::Word     ? TEXT("w")
			                    : Token.Kind == EScenarioTokenKind::String ? TEXT("s")
			                                                               : TEXT("p");
			Text += FString::Printf(TEXT("%s[%s]"), Kind, *Token.Text);
		}
		return Text;
	}
}

TEST(ScenarioTokens, SplitLinesAsTheLanguageReadsThem)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Tokens; // kind[text] per token; "!" + part of the error when the line is refused
	};
	// Brackets and commas are tokens of their own even without spaces around them, but an operator
	// is not: in A.GetTime()~=2s the text after the bracket stays one word, ~=2s. A condition
	// therefore needs a space between operator and value.
	const FCase Cases[] = {
	    {TEXT("tick 2s"), TEXT("w[tick]w[2s]")},
	    {TEXT("   \t "), TEXT("")},
	    {TEXT("# a whole comment"), TEXT("")},
	    {TEXT("click Hud.Player.PauseButton # the pause"), TEXT("w[click]w[Hud.Player.PauseButton]")},
	    {TEXT("select Hud.Player.ComboPlaySpeed \"1.5x\""), TEXT("w[select]w[Hud.Player.ComboPlaySpeed]s[1.5x]")},
	    // '#' inside a string is text, and escapes give back the quote and the backslash.
	    {TEXT("expect screen contains \"a # \\\"b\\\" \\\\ c\""),
	        TEXT("w[expect]w[screen]w[contains]s[a # \"b\" \\ c]")},
	    {TEXT("call Hud.AddLesson(\"x, y\", 2)"), TEXT("w[call]w[Hud.AddLesson]p[(]s[x, y]p[,]w[2]p[)]")},
	    {TEXT("expect A.GetTime()~=2s"), TEXT("w[expect]w[A.GetTime]p[(]p[)]w[~=2s]")},
	    {TEXT("say \"\""), TEXT("w[say]s[]")},
	    {TEXT("say \"open"), TEXT("!not closed")},
	    {TEXT("say \"bad \\n escape\""), TEXT("!unknown escape")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FScenarioToken> Tokens;
		FString Error;
		const bool bOk = TokenizeScenarioLine(Case.Line, Tokens, Error);
		const FString Expected = Case.Tokens;
		// The mark cannot be confused with a token list, because the text made by Kinds is empty
		// or starts with w, s or p.
		if (Expected.StartsWith(TEXT("!")))
		{
			EXPECT_FALSE(bOk) << FString(Case.Line).ToUtf8();
			EXPECT_TRUE(Error.Contains(Expected.RightChop(1))) << Error.ToUtf8();
		}
		else
		{
			EXPECT_TRUE(bOk) << Error.ToUtf8();
			// Both sides are compared as UTF-8 so that a failure prints them as readable text.
			EXPECT_EQ(Expected.ToUtf8(), Kinds(Tokens).ToUtf8()) << FString(Case.Line).ToUtf8();
		}
	}
}

TEST(ScenarioTokens, QuotingGivesBackWhatTheTokenizerReads)
{
	// The text holds both characters that need an escape. Left as they are, the first inner quote
	// would end the string early and the rest would become further tokens.
	const FString Text = TEXT("say \"it\" \\ ends");
	TArray<FScenarioToken> Tokens;
	FString Error;
	ASSERT_TRUE(TokenizeScenarioLine(QuoteScenarioString(Text), Tokens, Error));
	// This has to stop the test on failure, since the next line reads the first token.
	ASSERT_EQ(1, Tokens.Num());
	EXPECT_EQ(Text.ToUtf8(), Tokens[0].Text.ToUtf8());
}

TEST(ScenarioTimes, ReadEveryFormAndRefuseLookAlikes)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bValid;
		// Compared only in rows whose Frames is 0; the frame row leaves it at 0.0.
		double Seconds;
		int64 Frames; // > 0: a frame count
	};
	// Hours may have one digit and are not limited to a day: 25:00:30 is 25 * 3600 + 30 = 90030
	// seconds. Minutes need two digits and stay below 60, so 00:1:23 and 00:60:00 are refused.
	// Exponents are read, which makes 1e3ms 1000 ms or 1 second, while a part of a frame such as
	// 1.5f is refused.
	const FCase Cases[] = {
	    {TEXT("2s"), true, 2.0, 0},
	    {TEXT("1.5s"), true, 1.5, 0},
	    {TEXT("0.25s"), true, 0.25, 0},
	    {TEXT("250ms"), true, 0.25, 0},
	    {TEXT("10f"), true, 0.0, 10},
	    {TEXT("00:01:23"), true, 83.0, 0},
	    {TEXT("1:00:00"), true, 3600.0, 0},
	    {TEXT("00:00:01.5"), true, 1.5, 0},
	    {TEXT("25:00:30"), true, 90030.0, 0},
	    {TEXT("s"), false, 0, 0},
	    {TEXT("-2s"), false, 0, 0},
	    {TEXT("1.5f"), false, 0, 0},
	    {TEXT("2"), false, 0, 0},
	    {TEXT("2 s"), false, 0, 0},
	    {TEXT("00:60:00"), false, 0, 0},
	    {TEXT("00:1:23"), false, 0, 0},
	    {TEXT("01:23"), false, 0, 0},
	    {TEXT("00:00:00:01"), false, 0, 0},
	    {TEXT("1e3ms"), true, 1.0, 0},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioTime Time;
		const bool bOk = ParseScenarioTime(Case.Text, Time);
		EXPECT_EQ(Case.bValid, bOk) << FString(Case.Text).ToUtf8();
		// The values are looked at only when the text was rightly accepted. A refused text has no
		// time to compare, and a wrongly accepted one has already failed above and has no expected
		// value.
		if (bOk && Case.bValid)
		{
			// Checked for the other forms too: a time in seconds must not claim to be a frame
			// count.
			EXPECT_EQ(Case.Frames > 0, Time.bInFrames) << FString(Case.Text).ToUtf8();
			if (Case.Frames > 0)
			{
				EXPECT_EQ(Case.Frames, Time.Frames);
			}
			else
			{
				EXPECT_DOUBLE_EQ(Case.Seconds, Time.Seconds) << FString(Case.Text).ToUtf8();
			}
		}
	}
}

TEST(ScenarioTimes, FramesFollowTheFrameRate)
{
	FScenarioTime Time;
	// A frame count has no length of its own until a rate is given, so the same 30 frames last 30
	// / 60 = 0.5 seconds or 30 / 30 = 1 second.
	ASSERT_TRUE(ParseScenarioTime(TEXT("30f"), Time));
	EXPECT_DOUBLE_EQ(0.5, Time.ToSeconds(60.0));
	EXPECT_DOUBLE_EQ(1.0, Time.ToSeconds(30.0));
	// A tick is 100 ns, so half a second is 0.5 * 10,000,000 ticks.
	EXPECT_EQ(5000000, Time.ToTimespan(60.0).GetTicks());
}

TEST(ScenarioTimes, FormatRoundsToMilliseconds)
{
	EXPECT_EQ("00:00:00.000", FormatScenarioTime(FTimespan(0)).ToUtf8());
	// 835,000,000 ticks are 83.5 seconds, which is 1 minute and 23.5 seconds.
	EXPECT_EQ("00:01:23.500", FormatScenarioTime(FTimespan(835000000)).ToUtf8());
	// 2.0166 s, a frame count at 60 fps: rounded, not cut.
	EXPECT_EQ("00:00:02.017", FormatScenarioTime(FTimespan(20166666)).ToUtf8());
	// 90,030 seconds: the hours run on past 24 instead of turning into a day, which matches the
	// form that ParseScenarioTime reads.
	EXPECT_EQ("25:00:30.000", FormatScenarioTime(FTimespan(900300000000)).ToUtf8());
	// The sign stands once in front of the whole time, and the fields behind it are those of the
	// positive span.
	EXPECT_EQ("-00:00:01.000", FormatScenarioTime(FTimespan(-10000000)).ToUtf8());
}

TEST(ScenarioLiterals, TellEachKindApart)
{
	struct FCase
	{
		const TCHAR* Line;
		bool bValid;
		// Read only in valid rows; the refused ones carry Null just to fill the field.
		EScenarioLiteralKind Kind;
	};
	// The refused rows show that a word gets no second chance as an enumerator once it starts like
	// a number (12abc) or holds a dot (a.b). 1e999 has the form of a number but is too large for a
	// double, and is refused rather than read as infinity.
	const FCase Cases[] = {
	    {TEXT("\"1.5x\""), true, EScenarioLiteralKind::String},
	    {TEXT("3"), true, EScenarioLiteralKind::Number},
	    {TEXT("-0.5"), true, EScenarioLiteralKind::Number},
	    {TEXT(".5"), true, EScenarioLiteralKind::Number},
	    {TEXT("1e-3"), true, EScenarioLiteralKind::Number},
	    {TEXT("true"), true, EScenarioLiteralKind::Bool},
	    {TEXT("false"), true, EScenarioLiteralKind::Bool},
	    {TEXT("null"), true, EScenarioLiteralKind::Null},
	    {TEXT("2s"), true, EScenarioLiteralKind::Time},
	    {TEXT("00:00:05"), true, EScenarioLiteralKind::Time},
	    {TEXT("Checked"), true, EScenarioLiteralKind::Enumerator},
	    // Upper-case True is an enumerator name, not a bool: the language's words are lower case.
	    {TEXT("True"), true, EScenarioLiteralKind::Enumerator},
	    {TEXT("12abc"), false, EScenarioLiteralKind::Null},
	    {TEXT("a.b"), false, EScenarioLiteralKind::Null},
	    {TEXT("1.2.3"), false, EScenarioLiteralKind::Null},
	    {TEXT("-"), false, EScenarioLiteralKind::Null},
	    {TEXT("1e"), false, EScenarioLiteralKind::Null},
	    {TEXT("1e999"), false, EScenarioLiteralKind::Null},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FScenarioToken> Tokens;
		FString Error;
		ASSERT_TRUE(TokenizeScenarioLine(Case.Line, Tokens, Error));
		// Each row must be exactly one token, because ParseScenarioLiteral takes a single one. A
		// row that splits ends the whole test, not just its own case.
		ASSERT_EQ(1, Tokens.Num()) << FString(Case.Line).ToUtf8();
		FScenarioLiteral Literal;
		const bool bOk = ParseScenarioLiteral(Tokens[0], Literal);
		EXPECT_EQ(Case.bValid, bOk) << FString(Case.Line).ToUtf8();
		if (bOk)
		{
			EXPECT_EQ((int32)Case.Kind, (int32)Literal.Kind) << FString(Case.Line).ToUtf8();
			// Source is the literal as written. For a string that includes the quotes, which the
			// token's text no longer has.
			EXPECT_EQ(FString(Case.Line).ToUtf8(), Literal.Source.ToUtf8());
		}
	}
}

TEST(ScenarioLiterals, NumbersKnowWhetherTheyAreWhole)
{
	double Number = 0.0;
	bool bInteger = false;
	ASSERT_TRUE(ParseScenarioNumber(TEXT("42"), Number, bInteger));
	EXPECT_TRUE(bInteger);
	// Wholeness follows the way the number is written, not its value: 42.0 equals 42 but has a
	// decimal point, so it does not count as an integer. The flag was true from the call before,
	// so this also shows that each call writes it.
	ASSERT_TRUE(ParseScenarioNumber(TEXT("42.0"), Number, bInteger));
	EXPECT_FALSE(bInteger);
	ASSERT_TRUE(ParseScenarioNumber(TEXT("-7"), Number, bInteger));
	EXPECT_TRUE(bInteger);
	EXPECT_EQ(-7.0, Number);
}

TEST(ScenarioRefs, ReadRootsAndSteps)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected; // root|steps, or "!" + part of the error
	};
	// The index of viewport belongs to the root, so viewport[0] has no steps, while List[0][2] is
	// the root List with two index steps. An index must be a whole number that is not negative and
	// fits, which is why 99999999999 gets the same message as a letter.
	const FCase Cases[] = {
	    {TEXT("Hud"), TEXT("Hud|")},
	    {TEXT("Hud.Player.MediaPlayer"), TEXT("Hud|.Player.MediaPlayer")},
	    {TEXT("Hud.PlayList.ScrollMediaList[1].PlayButton"), TEXT("Hud|.PlayList.ScrollMediaList[1].PlayButton")},
	    {TEXT("viewport[0]"), TEXT("viewport[0]|")},
	    {TEXT("viewport[12].ScreenButton"), TEXT("viewport[12]|.ScreenButton")},
	    {TEXT("List[0][2]"), TEXT("List|[0][2]")},
	    {TEXT("viewport"), TEXT("!needs an index")},
	    {TEXT("viewport[-1]"), TEXT("![N]")},
	    {TEXT("Hud."), TEXT("!followed by a name")},
	    {TEXT("Hud..Player"), TEXT("!followed by a name")},
	    {TEXT("Hud[x]"), TEXT("![N]")},
	    {TEXT("Hud[1"), TEXT("![N]")},
	    {TEXT("1Hud"), TEXT("!starts with a name")},
	    {TEXT("Hud.Player-1"), TEXT("!unexpected '-'")},
	    {TEXT("List[99999999999]"), TEXT("![N]")},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioRef Ref;
		FString Error;
		const bool bOk = ParseScenarioRef(Case.Text, Ref, Error);
		const FString Expected = Case.Expected;
		if (Expected.StartsWith(TEXT("!")))
		{
			EXPECT_FALSE(bOk) << FString(Case.Text).ToUtf8();
			EXPECT_TRUE(Error.Contains(Expected.RightChop(1))) << Error.ToUtf8();
			continue;
		}
		ASSERT_TRUE(bOk) << Error.ToUtf8();
		// The text is put together again from the parsed fields instead of taken from Source, so a
		// root or step that was read wrongly shows up in the comparison.
		FString Got = Ref.IsViewportRoot() ? FString::Printf(TEXT("viewport[%d]"), Ref.ViewportIndex) : Ref.RootName;
		Got += TEXT("|");
		for (const FScenarioRefStep& Step : Ref.Steps)
		{
			// A step is either an index or a name, and the dot belongs to the name alone. That
			// keeps List[0] and List.0 from looking the same.
			Got += Step.IsIndex() ? FString::Printf(TEXT("[%d]"), Step.Index) : TEXT(".") + Step.Name;
		}
		EXPECT_EQ(Expected.ToUtf8(), Got.ToUtf8());
	}
}

TEST(ScenarioRefs, WithoutLastStepKeepsTheWrittenPrefix)
{
	FScenarioRef Ref;
	FString Error;
	ASSERT_TRUE(ParseScenarioRef(TEXT("Hud.PlayList.ScrollMediaList[10].PlayButton"), Ref, Error));
	// One call takes off one step, whatever its length: first .PlayButton, then [10] with both its
	// digits. Source is shortened along with the steps, so messages can name the owner as the
	// scenario wrote it.
	FScenarioRef Owner = Ref.WithoutLastStep();
	EXPECT_EQ("Hud.PlayList.ScrollMediaList[10]", Owner.Source.ToUtf8());
	EXPECT_EQ("Hud.PlayList.ScrollMediaList", Owner.WithoutLastStep().Source.ToUtf8());
	EXPECT_TRUE(Ref.EndsInName());
	EXPECT_FALSE(Owner.EndsInName());
}

TEST(ScenarioOps, ReadEveryOperatorAndNothingElse)
{
	const TCHAR* Texts[] = {TEXT("=="), TEXT("!="), TEXT("<"), TEXT(">"), TEXT("~=")};
	for (const TCHAR* Text : Texts)
	{
		// Left without a value on purpose of the check below: it is read only after the parse has
		// succeeded.
		EScenarioOp Op;
		ASSERT_TRUE(ParseScenarioOp(Text, Op));
		// Compared as strings, because comparing the two pointers would compare addresses. The
		// string type relies on TCHAR being char16_t.
		EXPECT_EQ(std::u16string(Text), std::u16string(ScenarioOpText(Op)));
	}
	EScenarioOp Op;
	EXPECT_FALSE(ParseScenarioOp(TEXT("="), Op));
	// The start of this text is a valid operator, so the whole text has to match and not just its
	// beginning.
	EXPECT_FALSE(ParseScenarioOp(TEXT("<="), Op));
}
