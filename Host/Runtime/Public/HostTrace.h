// The host's trace: each command with its file and line, what happened under it, every failed
// expectation as "FILE:LINE: expected REF OP VALUE, got ACTUAL", and the closing count.
#pragma once

#include "CoreMinimal.h"

#include <ostream>

struct FScenarioLine;

class COURSEREELHOST_API FHostTrace
{
public:
	/** Quiet: only failures, errors and the closing line. */
	FHostTrace(std::ostream& InOut, bool bInQuiet);

	/** "scenario: FULL PATH", before the scenario's lines. */
	void Scenario(const FString& Path);
	/** "FILE:LINE: the command as written". */
	void Command(const FScenarioLine& Line);
	/** An indented line under the current command: what the command (or the frames it ran) brought about. */
	void Detail(const FString& Text);
	/**
	 * An engine log line: errors are shown in quiet traces too, since they say why a command failed;
	 * a quiet trace holds the current command's warnings back and shows them only if it fails.
	 */
	void Log(const FString& Text, bool bError);
	/** Prefixes the details that follow with the time into a tick ("+1.250s"); empty between ticks. */
	void SetClock(const FString& InClock) { Clock = InClock; }

	void Passed(const FScenarioLine& Line, const FString& Actual);
	/** "FILE:LINE: expected REF OP VALUE, got ACTUAL". */
	void Failed(const FScenarioLine& Line, const FString& Expectation, const FString& Actual);
	/** A scenario or project that cannot go on: "WHERE: error: reason". */
	void Error(const FString& Where, const FString& Message);

	/** "N passed, M failed", the last line. */
	void Summary();

	int32 GetNumPassed() const { return NumPassed; }
	int32 GetNumFailed() const { return NumFailed; }
	int32 GetNumErrors() const { return NumErrors; }
	bool IsQuiet() const { return bQuiet; }

private:
	void Write(std::ostream& Stream, const FString& Text);
	/** Writes the warnings a quiet trace held back, before the failure they may explain. */
	void WriteHeldWarnings();

	std::ostream& Out;
	bool bQuiet;
	FString Clock;
	TArray<FString> HeldWarnings;
	int32 NumPassed = 0;
	int32 NumFailed = 0;
	int32 NumErrors = 0;
};
