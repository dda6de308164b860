// The host's trace.
#include "HostTrace.h"

#include "Scenario/ScenarioParser.h"

// Writes a scenario run as text, one flushed line per event, and counts passes, failures and
// errors. In quiet mode it drops the running commentary but still holds back non-error log lines.
// A failure or error prints those held lines ahead of its own message, while the next command
// discards them. The stream is kept by reference, so it must outlive the trace.
FHostTrace::FHostTrace(std::ostream& InOut, bool bInQuiet) : Out(InOut), bQuiet(bInQuiet) {}

void FHostTrace::Write(std::ostream& Stream, const FString& Text)
{
	// Line by line and flushed: a reader (or ctest) sees everything up to a crash.
	Stream << Text.ToUtf8() << std::endl;
}

void FHostTrace::WriteHeldWarnings()
{
	for (const FString& Warning : HeldWarnings)
	{
		Write(Out, Warning);
	}
	// Emptied once shown, so a second failure in the same command doesn't repeat them.
	HeldWarnings.Empty();
}

void FHostTrace::Scenario(const FString& Path)
{
	if (!bQuiet)
	{
		Write(Out, FString::Printf(TEXT("scenario: %s"), *Path));
	}
}

void FHostTrace::Command(const FScenarioLine& Line)
{
	HeldWarnings.Empty();
	if (!bQuiet)
	{
		Write(Out, FString::Printf(TEXT("%s: %s"), *Line.Where(), *Line.Text));
	}
}

void FHostTrace::Detail(const FString& Text)
{
	if (!bQuiet)
	{
		Write(Out, FString::Printf(TEXT("    %s%s%s"), *Clock, Clock.IsEmpty() ? TEXT("") : TEXT(" "), *Text));
	}
}

void FHostTrace::Log(const FString& Text, bool bError)
{
	// Built before the choice below, so a held line keeps the clock of the moment it was logged.
	// An empty Clock gives "    log: text", without a stray space.
	const FString Line =
	    FString::Printf(TEXT("    %s%slog: %s"), *Clock, Clock.IsEmpty() ? TEXT("") : TEXT(" "), *Text);
	if (!bQuiet || bError)
	{
		Write(Out, Line);
	}
	else
	{
		HeldWarnings.Add(Line);
	}
}

void FHostTrace::Passed(const FScenarioLine& Line, const FString& Actual)
{
	++NumPassed;
	if (!bQuiet)
	{
		Write(Out, FString::Printf(TEXT("    ok: %s"), *Actual));
	}
}

void FHostTrace::Failed(const FScenarioLine& Line, const FString& Expectation, const FString& Actual)
{
	++NumFailed;
	WriteHeldWarnings();
	Write(Out, FString::Printf(TEXT("%s: expected %s, got %s"), *Line.Where(), *Expectation, *Actual));
}

void FHostTrace::Error(const FString& Where, const FString& Message)
{
	++NumErrors;
	WriteHeldWarnings();
	// Messages without a place of their own already start with the file (and line) they are about.
	const FString Text = Where.IsEmpty() ? Message : FString::Printf(TEXT("%s: error: %s"), *Where, *Message);
	Write(Out, Text);
}

void FHostTrace::Summary()
{
	// Errors are left out of this line; NumErrors counts them separately.
	Write(Out, FString::Printf(TEXT("%d passed, %d failed"), NumPassed, NumFailed));
}
