// Scenario lines matched against syntax strings: placeholders, optional groups, alternatives, names
// and the messages of wrong lines.
#include "Scenario/ScenarioParser.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace
{
	// Extra check for a line that already fits its syntax, run for the drag row of the table. It
	// finds FRACTION at index 1 because REF comes first in that row, so changing the order of the
	// placeholders means changing the index here. Both ends are allowed: 0 and 1 pass, 1.5 is
	// refused.
	bool CheckFraction(const FScenarioLine& Line, FString& OutError)
	{
		if (Line.Args[1].Number < 0.0 || Line.Args[1].Number > 1.0)
		{
			OutError = TEXT("FRACTION must be from 0 to 1");
			return false;
		}
		return true;
	}

	// The shapes of the host's own commands, in a table of their own so that these tests do not
	// change with the host's.
	const TArray<FScenarioSyntax>& Syntaxes()
	{
		// The position of a row is the command number that the parser reports and the tests
		// expect. A new row belongs at the end; put in the middle, it would shift the numbers of
		// all rows after it.
		static const TArray<FScenarioSyntax> Table = {
		    {TEXT("widget ASSET [as NAME] [ZORDER]"), nullptr}, // 0
		    {TEXT("create ASSET as NAME"), nullptr},            // 1
		    {TEXT("show NAME [ZORDER]"), nullptr},              // 2
		    {TEXT("let NAME REF"), nullptr},                    // 3
		    {TEXT("tick TIME"), nullptr},                       // 4
		    {TEXT("move X Y"), nullptr},                        // 5
		    {TEXT("move REF"), nullptr},                        // 6
		    {TEXT("drag REF FRACTION"), &CheckFraction},        // 7
		    {TEXT("select REF \"ITEM\""), nullptr},             // 8
		    {TEXT("call REF.FUNCTION(ARGS)"), nullptr},         // 9
		    {TEXT("set REF.PROPERTY VALUE"), nullptr},          // 10
		    {TEXT("expect screen lines N"), nullptr},           // 11
		    {TEXT("expect REF exists"), nullptr},               // 12
		    {TEXT("expect REF.FUNCTION() OP VALUE"), nullptr},  // 13
		    {TEXT("expect REF.PROPERTY OP VALUE"), nullptr},    // 14
		    {TEXT("leave"), nullptr},                           // 15
		    {TEXT("snapshot FILE.png"), nullptr},               // 16
		};
		return Table;
	}

	// Gives the tested line a known name to refer to. It takes up one line of the text, so the
	// tested line is always number 2 in messages and index 1 in the script.
	const TCHAR* const Prelude = TEXT("widget /Game/UI/WBP_Hud as Hud\n");
}

TEST(ScenarioParser, MatchesEachLineToItsSyntax)
{
	struct FCase
	{
		const TCHAR* Line;
		int32 Command;
		const TCHAR* Args; // Source of each arg, "-" for an absent one, separated by '|'
	};
	// An optional placeholder that is left out still keeps its place among the args: in "widget
	// /Game/UI/WBP_Other 3" the name is absent and 3 is the third arg, not the second. Fixed words
	// such as as, lines or exists give no arg. The args of a call are written back with ", "
	// between them, so (3,1.5) comes out as (3, 1.5).
	const FCase Cases[] = {
	    {TEXT("widget /Game/UI/WBP_Other"), 0, TEXT("/Game/UI/WBP_Other|-|-")},
	    {TEXT("widget /Game/UI/WBP_Other 3"), 0, TEXT("/Game/UI/WBP_Other|-|3")},
	    {TEXT("widget /Game/UI/WBP_Other as Second 5"), 0, TEXT("/Game/UI/WBP_Other|Second|5")},
	    {TEXT("show Hud 2"), 2, TEXT("Hud|2")},
	    {TEXT("let Copy viewport[1]"), 3, TEXT("Copy|viewport[1]")},
	    {TEXT("tick 10f"), 4, TEXT("10f")},
	    {TEXT("move 10 20.5"), 5, TEXT("10|20.5")},
	    {TEXT("move Hud.Player"), 6, TEXT("Hud.Player")},
	    {TEXT("drag Hud.Player.MovieProgress 0.5"), 7, TEXT("Hud.Player.MovieProgress|0.5")},
	    {TEXT("select Hud.Player.ComboPlaySpeed \"2x\""), 8, TEXT("Hud.Player.ComboPlaySpeed|\"2x\"")},
	    {TEXT("call Hud.AddLesson(\"a.mp4\")"), 9, TEXT("Hud.AddLesson(\"a.mp4\")")},
	    {TEXT("call Hud.Describe(3,1.5)"), 9, TEXT("Hud.Describe(3, 1.5)")},
	    {TEXT("call Hud.Reset()"), 9, TEXT("Hud.Reset()")},
	    {TEXT("set Hud.Player.MediaPlayerPaths \"/Game/None\""), 10,
	        TEXT("Hud.Player.MediaPlayerPaths|\"/Game/None\"")},
	    {TEXT("expect screen lines 2"), 11, TEXT("2")},
	    {TEXT("expect viewport[0] exists"), 12, TEXT("viewport[0]")},
	    {TEXT("expect Hud.Player.MediaPlayer.GetTime() ~= 2s"), 13, TEXT("Hud.Player.MediaPlayer.GetTime()|~=|2s")},
	    {TEXT("expect Hud.Player.ScreenButton.CheckedState == Checked"), 14,
	        TEXT("Hud.Player.ScreenButton.CheckedState|==|Checked")},
	    {TEXT("expect Hud.Player.PlayTimeText.Text == \"00:00:00/00:00:05\" # clock"), 14,
	        TEXT("Hud.Player.PlayTimeText.Text|==|\"00:00:00/00:00:05\"")},
	    {TEXT("leave"), 15, TEXT("")},
	    {TEXT("snapshot tour-playing.png"), 16, TEXT("tour-playing.png")},
	    {TEXT("snapshot shots/Paused.PNG"), 16, TEXT("shots/Paused.PNG")},
	    {TEXT("snapshot \"my shots/a b.png\""), 16, TEXT("\"my shots/a b.png\"")},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioScript Script;
		TArray<FString> Errors;
		const FString Text = FString(Prelude) + Case.Line + TEXT("\n");
		ASSERT_TRUE(ParseScenarioText(Text, TEXT("t.scn"), Syntaxes(), Script, Errors))
		    << FString(Case.Line).ToUtf8() << ": " << (Errors.Num() ? Errors[0].ToUtf8() : std::string());
		// One for the prelude and one for the case; the lines below index into both.
		ASSERT_EQ(2, Script.Lines.Num());
		const FScenarioLine& Line = Script.Lines[1];
		EXPECT_EQ(Case.Command, Line.Command) << FString(Case.Line).ToUtf8();
		// Line numbers start at 1, unlike the index into Lines.
		EXPECT_EQ(2, Line.Line);
		FString Args;
		for (int32 Index = 0; Index < Line.Args.Num(); ++Index)
		{
			// The separator goes before each arg but the first, so a command without placeholders,
			// such as leave, gives an empty string.
			Args += (Index ? TEXT("|") : TEXT("")) +
			        (Line.Args[Index].bPresent ? Line.Args[Index].Source : FString(TEXT("-")));
		}
		EXPECT_EQ(FString(Case.Args).ToUtf8(), Args.ToUtf8()) << FString(Case.Line).ToUtf8();
	}
}

TEST(ScenarioParser, ReadsTheValuesOfPlaceholders)
{
	FScenarioScript Script;
	TArray<FString> Errors;
	ASSERT_TRUE(
	    ParseScenarioText(FString(Prelude) + TEXT("call Hud.Player.PlayMediaByLocal(\"Media/02.mp4\", 00:01:23, 10f)\n"
	                                              "expect Hud.Count() > -3\n"),
	        TEXT("t.scn"), Syntaxes(), Script, Errors));
	// REF.FUNCTION(ARGS) is a single arg that carries the reference, the function's name and the
	// call's literals together.
	const FScenarioArg& Call = Script.Lines[1].Args[0];
	// The last name is taken off the reference and becomes the function, which leaves the object
	// to call it on.
	EXPECT_EQ("Hud.Player", Call.Ref.Source.ToUtf8());
	EXPECT_EQ("PlayMediaByLocal", Call.FunctionName.ToUtf8());
	ASSERT_EQ(3, Call.CallArgs.Num());
	EXPECT_EQ(EScenarioLiteralKind::String, Call.CallArgs[0].Kind);
	EXPECT_EQ("Media/02.mp4", Call.CallArgs[0].Text.ToUtf8());
	// 1 * 60 + 23 seconds.
	EXPECT_DOUBLE_EQ(83.0, Call.CallArgs[1].Time.Seconds);
	EXPECT_TRUE(Call.CallArgs[2].Time.bInFrames);
	const FScenarioLine& Expect = Script.Lines[2];
	// Empty brackets give no literals, not one empty literal.
	EXPECT_EQ(0, Expect.Args[0].CallArgs.Num());
	EXPECT_EQ(EScenarioOp::Greater, Expect.Args[1].Op);
	// A VALUE is kept in Literal, since it may be of any kind; a placeholder that is a plain
	// number, such as FRACTION, is read from the arg's own Number instead.
	EXPECT_DOUBLE_EQ(-3.0, Expect.Args[2].Literal.Number);
}

TEST(ScenarioParser, SaysWhatIsWrongWithEachLine)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Error; // a part of the message
	};
	// Where several syntaxes share a first word, the message comes from the one that fits
	// furthest. "move Hud.Player 3" fits "move REF" up to the 3, so it complains about the 3 and
	// not about a missing X. Where more than one thing could follow, all are listed, as after the
	// asset of widget. A suggestion is given only for a near miss: tickk gets one, frobnicate does
	// not.
	const FCase Cases[] = {
	    {TEXT("tickk 2s"), TEXT("unknown command 'tickk'; did you mean 'tick'?")},
	    {TEXT("frobnicate"), TEXT("unknown command 'frobnicate' (coursereel-host --help")},
	    {TEXT("\"tick\" 2s"), TEXT("unknown command '\"tick\"'")},
	    {TEXT("tick"), TEXT("expected a time such as 2s")},
	    {TEXT("tick 2"), TEXT("'2' is not a time")},
	    {TEXT("tick 2s 3s"), TEXT("expected the end of the line, got '3s'")},
	    {TEXT("widget Hud"), TEXT("expected an asset path")},
	    {TEXT("widget /Game/UI/WBP_Hud as"), TEXT("expected a name, got the end of the line")},
	    {TEXT("widget /Game/UI/WBP_Hud 1.5"),
	        TEXT("expected 'as' or a z-order (a whole number) or the end of the line, got '1.5'")},
	    {TEXT("widget /Game/UI/WBP_Hud as viewport"), TEXT("'viewport' is a word of the language")},
	    {TEXT("move Hud.Player 3"), TEXT("expected the end of the line, got '3'")},
	    {TEXT("move Nobody"), TEXT("unknown name 'Nobody'")},
	    {TEXT("show Nobody"), TEXT("unknown name 'Nobody'")},
	    {TEXT("drag Hud.Player.MovieProgress 1.5"), TEXT("FRACTION must be from 0 to 1")},
	    {TEXT("select Hud.Player.ComboPlaySpeed 2x"), TEXT("expected a quoted string, got '2x'")},
	    {TEXT("call Hud.AddLesson"), TEXT("'(' after the function's name")},
	    {TEXT("call Hud.AddLesson(\"a\""), TEXT("',' or ')'")},
	    {TEXT("call Hud.AddLesson(\"a\",)"), TEXT("expected an argument")},
	    {TEXT("call Hud.AddLesson(a.b)"), TEXT("'a.b' is not a value")},
	    {TEXT("call Hud[0]()"), TEXT("must end in a .FUNCTION()")},
	    {TEXT("expect Hud.Count = 3"), TEXT("one of == != < > ~=, got '='")},
	    {TEXT("expect Hud.Count == 12abc"), TEXT("'12abc' is not a value")},
	    {TEXT("expect Hud.Count =="), TEXT("expected a value")},
	    {TEXT("expect screen lines two"), TEXT("expected a whole number, got 'two'")},
	    {TEXT("expect Hud..Count == 1"), TEXT("a '.' must be followed by a name")},
	    {TEXT("set Hud \"x\""), TEXT("must end in a .PROPERTY")},
	    {TEXT("say \"unclosed"), TEXT("not closed")},
	    {TEXT("snapshot"), TEXT("expected a .png file name such as tour-playing.png, got the end of the line")},
	    {TEXT("snapshot tour.jpg"), TEXT("'tour.jpg' is not a .png file name")},
	    {TEXT("snapshot \"shots/.png\""), TEXT("'\"shots/.png\"' is not a .png file name")},
	    {TEXT("snapshot png"), TEXT("'png' is not a .png file name")},
	    {TEXT("snapshot a.png b.png"), TEXT("expected the end of the line, got 'b.png'")},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioScript Script;
		TArray<FString> Errors;
		const FString Text = FString(Prelude) + Case.Line + TEXT("\n");
		EXPECT_FALSE(ParseScenarioText(Text, TEXT("dir/t.scn"), Syntaxes(), Script, Errors))
		    << FString(Case.Line).ToUtf8();
		// One wrong line gives one error, however many syntaxes were tried on it.
		ASSERT_EQ(1, Errors.Num()) << FString(Case.Line).ToUtf8();
		// The prefix uses the name handed to the parser as it stands, folder included.
		EXPECT_TRUE(Errors[0].StartsWith(TEXT("dir/t.scn:2: "))) << Errors[0].ToUtf8();
		// Case matters here because the messages tell placeholders such as FRACTION from ordinary
		// words by it.
		EXPECT_TRUE(Errors[0].Contains(Case.Error, ESearchCase::CaseSensitive))
		    << FString(Case.Line).ToUtf8() << " gave: " << Errors[0].ToUtf8();
	}
}

TEST(ScenarioParser, ReportsEveryWrongLineAndKeepsTheirNumbers)
{
	FScenarioScript Script;
	TArray<FString> Errors;
	EXPECT_FALSE(ParseScenarioText(
	    TEXT("tick 1s\n\n# comment\ntock 1s\r\ntick 2s\nleave now\n"), TEXT("t.scn"), Syntaxes(), Script, Errors));
	ASSERT_EQ(2, Errors.Num());
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("t.scn:4: ")));
	EXPECT_TRUE(Errors[1].StartsWith(TEXT("t.scn:6: ")));
}

TEST(ScenarioParser, NamesComeFromEarlierLinesOnly)
{
	FScenarioScript Script;
	TArray<FString> Errors;
	// Used before it is named.
	EXPECT_FALSE(ParseScenarioText(
	    TEXT("move Copy\nlet Copy viewport[1]\nmove Copy\n"), TEXT("t.scn"), Syntaxes(), Script, Errors));
	// Only the first line is wrong: by the third, let has given the name.
	ASSERT_EQ(1, Errors.Num());
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("t.scn:1: unknown name 'Copy'")));

	// A widget without "as" takes its asset's name; "create ... as" names too.
	Errors.Empty();
	EXPECT_TRUE(ParseScenarioText(TEXT("widget /Game/UI/WBP_TutoriaHud\nmove WBP_TutoriaHud.Player\n"
	                                   "create /Game/UI/WBP_Other as Other\nshow Other\n"),
	    TEXT("t.scn"), Syntaxes(), Script, Errors))
	    << (Errors.Num() ? Errors[0].ToUtf8() : std::string());
	// Names are case-sensitive.
	Errors.Empty();
	// The error list is emptied before each new parse in this test, so that a message of an
	// earlier text cannot be taken for one of this text.
	EXPECT_FALSE(ParseScenarioText(
	    TEXT("widget /Game/UI/WBP_Hud as Hud\nmove hud\n"), TEXT("t.scn"), Syntaxes(), Script, Errors));
}

TEST(ScenarioParser, RefusesMalformedSyntaxStrings)
{
	FString Error;
	EXPECT_TRUE(IsValidScenarioSyntax(TEXT("widget ASSET [as NAME] [ZORDER]"), Error));
	// The refused strings are, in order, a group that is not closed, a closing bracket without a
	// group, a syntax that starts with a placeholder instead of a command word, and a word in
	// capitals that is no known placeholder.
	EXPECT_FALSE(IsValidScenarioSyntax(TEXT("widget ASSET [as NAME"), Error));
	EXPECT_FALSE(IsValidScenarioSyntax(TEXT("widget ASSET ]"), Error));
	EXPECT_FALSE(IsValidScenarioSyntax(TEXT("REF click"), Error));
	EXPECT_FALSE(IsValidScenarioSyntax(TEXT("click THING"), Error));
}

TEST(ScenarioParser, ReadsFilesAndNamesTheOnesItCannot)
{
	FScenarioScript Script;
	TArray<FString> Errors;
	EXPECT_FALSE(ParseScenarioFile(TEXT("/nonexistent/dir/x.scn"), TEXT("x.scn"), Syntaxes(), Script, Errors));
	ASSERT_EQ(1, Errors.Num());
	// No line was read, so the message has no line number. It starts with the display name, the
	// second argument, and not with the path.
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("x.scn: ")));
	Errors.Empty();
	const FTempFolder Folder("coursereel-scenarios");
	// On POSIX systems a folder can be opened for reading and fails only when it is read, so
	// checking that the open worked is not enough to refuse it.
	EXPECT_FALSE(ParseScenarioFile(FString::FromUtf8(Folder.String()), TEXT("folder"), Syntaxes(), Script, Errors))
	    << "a folder is no scenario file";
	ASSERT_EQ(1, Errors.Num());
}

TEST(ScenarioParser, AByteOrderMarkIsNotPartOfTheFirstLine)
{
	const FTempFolder Folder("coursereel-bom");
	const std::string Path = (Folder / "bom.scn").string();
	// The stream is a temporary, so the file is written out and closed at the end of this
	// statement, before the parser opens it. The third hex escape ends at the t because that is no
	// hex digit; a text starting with a digit or a letter from a to f would be swallowed by it.
	std::ofstream(Path, std::ios::binary) << "\xEF\xBB\xBFtick 1s\n";
	FScenarioScript Script;
	TArray<FString> Errors;
	EXPECT_TRUE(ParseScenarioFile(FString::FromUtf8(Path), TEXT("bom.scn"), Syntaxes(), Script, Errors))
	    << (Errors.Num() ? Errors[0].ToUtf8() : std::string());
	ASSERT_EQ(1, Script.Lines.Num());
	// The line's stored text must be free of the mark as well, not just its command.
	EXPECT_EQ(FString(TEXT("tick 1s")), Script.Lines[0].Text);
}

TEST(ScenarioParser, AGrammarServesManyTextsEachWithItsOwnNames)
{
	// The table is read once here; the overloads below take the grammar in place of the table.
	const FScenarioGrammar Grammar(Syntaxes());
	FScenarioScript Script;
	TArray<FString> Errors;
	ASSERT_TRUE(ParseScenarioText(FString(Prelude) + TEXT("move Hud\n"), TEXT("a.scn"), Grammar, Script, Errors))
	    << (Errors.Num() ? Errors[0].ToUtf8() : std::string());
	EXPECT_EQ(2, Script.Lines.Num());
	// A name given by one text is unknown to the next one parsed with the same grammar.
	EXPECT_FALSE(ParseScenarioText(TEXT("move Hud\n"), TEXT("b.scn"), Grammar, Script, Errors));
	ASSERT_EQ(1, Errors.Num());
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("b.scn:1: unknown name 'Hud'"))) << Errors[0].ToUtf8();
	// The script is reused and held two lines before. A failed parse must not leave them behind,
	// or a caller could run the earlier text.
	EXPECT_EQ(0, Script.Lines.Num());

	// A wrong table is one error, naming the text it was to read.
	const FScenarioGrammar Wrong(TArray<FScenarioSyntax>{{TEXT("widget ASSET [as NAME"), nullptr}});
	// A wrong syntax string is found when the grammar is built, and GetError tells of it before
	// any text is parsed.
	EXPECT_FALSE(Wrong.GetError().IsEmpty());
	Errors.Empty();
	EXPECT_FALSE(ParseScenarioText(TEXT("tick 1s\n"), TEXT("c.scn"), Wrong, Script, Errors));
	// The text is not matched at all, so there is one error for the table rather than one for each
	// line, and it has no line number.
	ASSERT_EQ(1, Errors.Num());
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("c.scn: the command table is wrong: "))) << Errors[0].ToUtf8();
}
