// The scenario commands as one table, and the language's --help.
#include "ScenarioCommandList.h"

using namespace ScenarioCommand;

// [SECTION] The table

const TArray<FScenarioCommandDescriptor>& GetScenarioCommands()
{
	// Each row pairs a syntax and its help with the function that runs it and, where one is given,
	// a check. A check gets only the parsed line, no runner, so it can judge just what is written
	// there: CheckMoveTo refuses X = 2000000, while RunMoveTo has to ask the runner whether a
	// point lies in the viewport. The functions read arguments by position: in "drag REF
	// FRACTION", RunDrag takes argument 0 as the slider and argument 1 as the fraction, so
	// reordering the placeholders means changing both RunDrag and CheckDrag.
	static const TArray<FScenarioCommandDescriptor> Commands = {
	    {TEXT("fps N"), TEXT("Sets the frame rate, 1 to 1000, of the ticks that follow (60 at the start)."), &RunFps,
	        &CheckFps, false},
	    {TEXT("widget ASSET [as NAME] [ZORDER]"),
	        TEXT("Creates a widget from the widget blueprint ASSET (/Game/...) and adds it to the viewport at ZORDER "
	             "(0); NAME (the asset's name when left out) reaches it and keeps it alive."),
	        &RunWidget, nullptr, true},
	    {TEXT("create ASSET as NAME"), TEXT("Creates a widget without adding it, so that set can change it first."),
	        &RunCreate, nullptr, true},
	    {TEXT("show NAME [ZORDER]"), TEXT("Adds the widget NAME to the viewport; its construction runs."), &RunShow,
	        nullptr, true},
	    {TEXT("hide REF"), TEXT("Removes the widget REF from its parent (the viewport or a panel)."), &RunHide, nullptr,
	        true},
	    {TEXT("set REF.PROPERTY VALUE"),
	        TEXT("Writes a reflected property, as the editor's details panel does (MediaPlayerPaths before show)."),
	        &RunSet, nullptr, false},
	    {TEXT("tick TIME"),
	        TEXT("Runs engine frames at the fixed frame time until TIME has passed; what happens in them is traced "
	             "with its time."),
	        &RunTick, &CheckTick, false},
	    {TEXT("move X Y"),
	        TEXT("Moves the pointer to viewport coordinates X, Y, a point inside the viewport (leave moves it off)."),
	        &RunMoveTo, &CheckMoveTo, true},
	    {TEXT("move REF"),
	        TEXT("Moves the pointer onto the centre of REF's part inside the viewport, raising the enter, leave and "
	             "move events a hand would."),
	        &RunMoveOnto, nullptr, true},
	    {TEXT("leave"), TEXT("Moves the pointer off the viewport."), &RunLeave, nullptr, true},
	    {TEXT("click REF"),
	        TEXT("Moves onto the centre of REF's part inside the viewport and clicks there (a button, a check box); "
	             "what is on top at that point gets the click."),
	        &RunClick, nullptr, true},
	    {TEXT("drag REF FRACTION"),
	        TEXT("Presses slider REF at its thumb, drags it to FRACTION (0 to 1) of its track and releases; both "
	             "points must be inside the viewport."),
	        &RunDrag, &CheckDrag, true},
	    {TEXT("select REF \"ITEM\""),
	        TEXT("Opens combo box REF and clicks its option ITEM where the open list draws it; an option not on "
	             "screen is an error."),
	        &RunSelect, nullptr, true},
	    {TEXT("call REF.FUNCTION(ARGS)"),
	        TEXT("Calls a reflected function by name, whatever its access, with literal arguments, and shows its "
	             "result."),
	        &RunCall, nullptr, true},
	    {TEXT("gc"),
	        TEXT("Collects garbage now (a running game also does every 61.1 s of game time, see --gc-interval)."),
	        &RunGc, nullptr, false},
	    {TEXT("let NAME REF"),
	        TEXT("Names the object REF reaches now, without keeping it alive, so that expect NAME gone can follow it."),
	        &RunLet, nullptr, false},
	    {TEXT("note \"TEXT\""), TEXT("Writes TEXT into the trace."), &RunNote, nullptr, false},
	    {TEXT("snapshot FILE.png"),
	        TEXT("Draws the viewport and writes it as a PNG picture of the viewport's size; a relative FILE goes under "
	             "run's --out folder (the current folder when it is not given), its folders made as needed."),
	        &RunSnapshot, nullptr, false},
	    {TEXT("expect screen contains \"TEXT\""), TEXT("An on-screen message shown now contains TEXT."),
	        &RunExpectScreenContains, nullptr, false},
	    {TEXT("expect screen lines N"), TEXT("N on-screen messages are shown now."), &RunExpectScreenLines,
	        &CheckScreenLines, false},
	    {TEXT("expect sound OP LEVEL"),
	        TEXT("Compares the loudness heard now, 0 to 1 (the root mean square of every sound component's output "
	             "over the last engine frame, mixed), with LEVEL: expect sound > 0.1, expect sound == 0."),
	        &RunExpectSound, &CheckSoundLevel, false},
	    {TEXT("expect REF exists"), TEXT("REF reaches a living object."), &RunExpectExists, nullptr, false},
	    {TEXT("expect REF gone"),
	        TEXT("REF reaches nothing: an object on the way was destroyed, is null or is past the end of its list."),
	        &RunExpectGone, nullptr, false},
	    {TEXT("expect REF.FUNCTION() OP VALUE"),
	        TEXT("Calls a reflected function (arguments may be given) and compares its result."), &RunExpectCall,
	        nullptr, false},
	    {TEXT("expect REF.PROPERTY OP VALUE"),
	        TEXT("Compares a reflected property (or a child, with null or its name) with VALUE."), &RunExpectProperty,
	        nullptr, false},
	};
	// The table is a function static, so the reference stays good after the call and later calls
	// return the same rows.
	return Commands;
}

// Takes from the table only what the grammar is built from, in table order: the syntax and its
// check, which may be null. The functions that run the commands and the help texts stay behind.
// Because the rows are read from the table, a new command reaches the grammar without an edit
// here.
TArray<FScenarioSyntax> GetScenarioSyntaxes()
{
	TArray<FScenarioSyntax> Syntaxes;
	for (const FScenarioCommandDescriptor& Command : GetScenarioCommands())
	{
		Syntaxes.Add({Command.Syntax, Command.Check});
	}
	return Syntaxes;
}

// Builds the grammar from the table on the first call and hands out that same object afterwards,
// so callers share it and need not keep a copy.
const FScenarioGrammar& GetScenarioGrammar()
{
	// A function's static is made once even when threads race to it.
	static const FScenarioGrammar Grammar(GetScenarioSyntaxes());
	return Grammar;
}

// Puts the help together in two parts: the commands, generated from the table in its order, then
// the rules for values, times, operators and references. The second part is written by hand, so a
// change to how those are read or compared has to be repeated here.
FString GetScenarioLanguageHelp()
{
	FString Text = TEXT("Scenario commands (one a line; # starts a comment):\n");
	for (const FScenarioCommandDescriptor& Command : GetScenarioCommands())
	{
		// Two lines a command, the syntax indented by two spaces and its help by six: "  gc", then
		// "      Collects garbage now ...". The texts go in as arguments, not as the format, so a
		// percent sign in a help text would print as it stands.
		Text += FString::Printf(TEXT("  %s\n      %s\n"), Command.Syntax, Command.Help);
	}
	Text += TEXT("\n"
	             "Values: \"strings\" (with \\\" and \\\\), numbers, true, false, null, enumerator names (Checked,\n"
	             "  Collapsed, ...) and times. Text and names compare as their strings. {Project} in a string is\n"
	             "  the project folder: \"{Project}/Media/02-Controls.webm\".\n"
	             "Times: 2s, 1.5s, 250ms, 10f (frames at the current rate) or 00:01:23.\n"
	             "OP: == != < > ~= (~= within one frame for times, 0.001 for numbers).\n"
	             "REF: a NAME from widget, create or let, or viewport[N] (the Nth widget added to the viewport),\n"
	             "  then .CHILD steps through widget trees (nested user widgets too) and reflected object\n"
	             "  properties, and [N] steps to a panel's Nth child: Hud.PlayList.ScrollMediaList[1].PlayButton.\n");
	return Text;
}
