// The functions of the scenario commands, one file per kind (widgets and the clock, the user's hand,
// objects and pictures, expectations); ScenarioCommands.cpp gathers them into the table.
#pragma once

#include "ScenarioCommands.h"

namespace ScenarioCommand
{
	// Index counts the upper-case places of the command's syntax from 0 and skips its fixed words:
	// in "expect sound OP LEVEL" the operator is argument 0 and the level argument 1. The
	// reference points into Line, so it must not outlive it.
	inline const FScenarioArg& Arg(const FScenarioLine& Line, int32 Index)
	{
		return Line.Args[Index];
	}

	// Widgets
	bool RunWidget(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunCreate(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunShow(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunHide(FScenarioRunner& Runner, const FScenarioLine& Line);

	// The clock
	bool RunFps(FScenarioRunner& Runner, const FScenarioLine& Line);
	// The Check functions get no runner, so they can judge a line by its own arguments and nothing
	// of the running game. False comes with the reason in OutError.
	bool CheckFps(const FScenarioLine& Line, FString& OutError);
	bool RunTick(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool CheckTick(const FScenarioLine& Line, FString& OutError);

	// The user's hand
	bool RunMoveTo(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool CheckMoveTo(const FScenarioLine& Line, FString& OutError);
	// Shares the word move with RunMoveTo; each has its own entry in the table.
	bool RunMoveOnto(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunLeave(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunClick(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunDrag(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool CheckDrag(const FScenarioLine& Line, FString& OutError);
	// Returns false with Runner.Error listing the options when the item is unknown, before the
	// pointer has moved.
	bool RunSelect(FScenarioRunner& Runner, const FScenarioLine& Line);

	// Objects
	bool RunSet(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunCall(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunGc(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunLet(FScenarioRunner& Runner, const FScenarioLine& Line);

	// Pictures
	bool RunSnapshot(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunNote(FScenarioRunner& Runner, const FScenarioLine& Line);

	// Expectations
	bool RunExpectProperty(FScenarioRunner& Runner, const FScenarioLine& Line);
	// The expectations return true when they fail too, since the trace counts the failure; false
	// is for a command that could not be carried out.
	bool RunExpectCall(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunExpectExists(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunExpectGone(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool RunExpectScreenContains(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool CheckScreenLines(const FScenarioLine& Line, FString& OutError);
	bool RunExpectScreenLines(FScenarioRunner& Runner, const FScenarioLine& Line);
	bool CheckSoundLevel(const FScenarioLine& Line, FString& OutError);
	bool RunExpectSound(FScenarioRunner& Runner, const FScenarioLine& Line);
}
