// The scenario's expectations: each counts itself in the trace as passed or failed, and the scenario goes on.
#include "ScenarioCommandList.h"

#include "MediaAudioSink.h"

#include "Engine/Engine.h"
#include "HostTrace.h"
#include "ScenarioRunner.h"

using ScenarioCommand::Arg;

namespace
{
	/** "REF OP VALUE" of a comparison, then the actual value and whether it held. */
	void Compare(FScenarioRunner& Runner, const FScenarioLine& Line, const FString& Expectation,
	    EScenarioResolve Resolved, const FScenarioValue& Value, const FString& ResolveError)
	{
		// Both callers have the same shape of line: what is compared is argument 0, the operator 1
		// and the value 2. Every path from here counts exactly one pass or failure, so callers
		// must not report the line again.
		const EScenarioOp Op = Arg(Line, 1).Op;
		const FScenarioLiteral& Expected = Arg(Line, 2).Literal;
		// Without a value no operator can hold, not even !=: "expect Hud.Gone != 3" fails when
		// nothing is reached, rather than passing by accident.
		if (Resolved != EScenarioResolve::Found)
		{
			Runner.Trace.Failed(Line, Expectation, FString::Printf(TEXT("nothing (%s)"), *ResolveError));
			return;
		}
		bool bHolds = false;
		FString Error;
		const FString Actual = FormatScenarioValue(Value);
		// False here means that the two kinds cannot be compared, which is different from a
		// comparison that does not hold; bHolds counts only after true. The frame rate is needed
		// because ~= on times allows one frame, about 16.7 ms at 60 frames per second.
		if (!CompareScenarioValue(Value, Op, Expected, Runner.FramesPerSecond, bHolds, Error))
		{
			Runner.Trace.Failed(
			    Line, Expectation, FString::Printf(TEXT("%s, which cannot be compared: %s"), *Actual, *Error));
			return;
		}
		if (bHolds)
		{
			Runner.Trace.Passed(Line, Actual);
		}
		else if (Value.IsProperty() && IsTimespanProperty(Value.Property) &&
		         ((const FTimespan*)Value.Data)->GetTicks() % ETimespan::TicksPerMillisecond != 0)
		{
			// The trace rounds times to milliseconds; a failure must not show two equal-looking times.
			Runner.Trace.Failed(Line, Expectation,
			    FString::Printf(
			        TEXT("%s (%lld ticks of 100 ns)"), *Actual, (long long)((const FTimespan*)Value.Data)->GetTicks()));
		}
		else
		{
			// Times in whole milliseconds come here too: 15000000 ticks leave no remainder by
			// 10000 and read exactly as 1.5 s, while 15005000 leave 5000 and get their ticks shown
			// above.
			Runner.Trace.Failed(Line, Expectation, Actual);
		}
	}

	FString Expectation(const FScenarioLine& Line)
	{
		// Source is the text as the scenario has it, so a failure quotes the line's own words.
		return FString::Printf(
		    TEXT("%s %s %s"), *Arg(Line, 0).Source, ScenarioOpText(Arg(Line, 1).Op), *Arg(Line, 2).Source);
	}

	// Serves both exists and gone. The resolver has three kinds of answer: found, nothing there,
	// and a reference that is wrong in itself; bWantAlive chooses between the first two.
	bool RunExpectAlive(FScenarioRunner& Runner, const FScenarioLine& Line, bool bWantAlive)
	{
		UObject* Object = nullptr;
		FString Error;
		const EScenarioResolve Resolved = Runner.Resolver.ResolveObject(Arg(Line, 0).Ref, Object, Error);
		const FString Expectation = Arg(Line, 0).Source + (bWantAlive ? TEXT(" exists") : TEXT(" gone"));
		// Tested first, because a wrong reference is not found either and would otherwise let
		// "gone" pass.
		if (Resolved == EScenarioResolve::Error)
		{
			Runner.Trace.Failed(Line, Expectation, FString::Printf(TEXT("a wrong reference (%s)"), *Error));
		}
		else if ((Resolved == EScenarioResolve::Found) == bWantAlive)
		{
			// When gone was wanted there is no object to label, so the resolver's reason for
			// reaching nothing is shown as the actual result.
			Runner.Trace.Passed(Line, Resolved == EScenarioResolve::Found ? Runner.Observer.Label(Object) : Error);
		}
		else
		{
			// Object is used only in the Found branch; in the other there is just the reason.
			Runner.Trace.Failed(Line, Expectation,
			    Resolved == EScenarioResolve::Found
			        ? FString::Printf(TEXT("%s (%s)"), *Runner.Observer.Label(Object), *Object->GetClass()->GetName())
			        : FString::Printf(TEXT("gone (%s)"), *Error));
		}
		return true;
	}

	FString ScreenLines()
	{
		FString Text;
		if (GEngine)
		{
			// Gathers the messages into one bracketed list, parted by commas; with no engine or no
			// messages the result is "[]".
			for (const FScreenMessageString& Message : GEngine->GetOnScreenDebugMessages())
			{
				Text += (Text.IsEmpty() ? TEXT("") : TEXT(", ")) + QuoteScenarioString(Message.ScreenMessage);
			}
		}
		return FString::Printf(TEXT("[%s]"), *Text);
	}
}

namespace ScenarioCommand
{
	// [SECTION] Expectations

	bool RunExpectProperty(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FScenarioValue Value;
		FString Error;
		const EScenarioResolve Resolved = Runner.Resolver.ResolveValue(Arg(Line, 0).Ref, Value, Error);
		Compare(Runner, Line, Expectation(Line), Resolved, Value, Error);
		return true;
	}

	bool RunExpectCall(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const FScenarioArg& Call = Arg(Line, 0);
		FScenarioValue Value;
		FString Error;
		const bool bCalled = Runner.Resolver.CallFunction(
		    Call.Ref, Call.FunctionName, Call.CallArgs, Runner.FramesPerSecond, Value, Error);
		// A function without a result succeeds but leaves Value without a property. It is caught
		// here because Compare would have nothing to format or compare.
		if (bCalled && !Value.IsProperty())
		{
			Runner.Trace.Failed(
			    Line, Expectation(Line), FString::Printf(TEXT("nothing (%s returns nothing)"), *Call.FunctionName));
			return true;
		}
		// A failed call goes in as Error, which makes Compare report "nothing" with the reason
		// from CallFunction.
		Compare(
		    Runner, Line, Expectation(Line), bCalled ? EScenarioResolve::Found : EScenarioResolve::Error, Value, Error);
		return true;
	}

	bool RunExpectExists(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		return RunExpectAlive(Runner, Line, true);
	}

	bool RunExpectGone(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		return RunExpectAlive(Runner, Line, false);
	}

	bool RunExpectScreenContains(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const FString& Wanted = Arg(Line, 0).Text;
		bool bFound = false;
		if (GEngine)
		{
			for (const FScreenMessageString& Message : GEngine->GetOnScreenDebugMessages())
			{
				// One message has to hold the whole text, in the same case; a text spread over two
				// messages is not found.
				bFound = bFound || Message.ScreenMessage.Contains(Wanted, ESearchCase::CaseSensitive);
			}
		}
		if (bFound)
		{
			Runner.Trace.Passed(Line, ScreenLines());
		}
		else
		{
			Runner.Trace.Failed(Line, FString::Printf(TEXT("screen contains %s"), *Arg(Line, 0).Source), ScreenLines());
		}
		return true;
	}

	bool CheckScreenLines(const FScenarioLine& Line, FString& OutError)
	{
		if (Line.Args[0].Number < 0.0)
		{
			OutError = FString::Printf(TEXT("N counts messages: 0 or more, not %s"), *Line.Args[0].Source);
			return false;
		}
		return true;
	}

	bool RunExpectScreenLines(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const int32 Count = GEngine ? GEngine->GetOnScreenDebugMessages().Num() : 0;
		if (Count == (int32)Arg(Line, 0).Number)
		{
			Runner.Trace.Passed(Line, FString::FromInt(Count));
		}
		else
		{
			Runner.Trace.Failed(Line, FString::Printf(TEXT("screen lines %s"), *Arg(Line, 0).Source),
			    FString::Printf(TEXT("%d: %s"), Count, *ScreenLines()));
		}
		return true;
	}

	bool CheckSoundLevel(const FScenarioLine& Line, FString& OutError)
	{
		const double Level = Line.Args[1].Number;
		// Written as a negated range so that a NaN, for which every comparison is false, is
		// refused too. Both 0 and 1 are accepted.
		if (!(Level >= 0.0 && Level <= 1.0))
		{
			OutError = FString::Printf(TEXT("LEVEL is a loudness from 0 to 1, not %s"), *Line.Args[1].Source);
			return false;
		}
		return true;
	}

	bool RunExpectSound(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// With no sink attached the loudness would say nothing about the game, so this is an error
		// of the command, not a failed expectation. In RunHost, Sound.Start attaches the sink
		// before the first scenario runs.
		if (!FMediaAudioSink::IsAttached())
		{
			Runner.Error = TEXT("expect sound: no sound is mixed here (only run, and play once its window is open, "
			                    "mix the sound components' output)");
			return false;
		}
		const double Loudness = FMediaAudioSink::GetLoudness();
		// Rounded for the trace only; the comparison takes the full value. A loudness of 0.0004 is
		// shown as 0.000 but compared as 0.0004.
		const FString Actual = FString::Printf(TEXT("%.3f"), Loudness);
		if (CompareScenarioNumbers(Loudness, Arg(Line, 0).Op, Arg(Line, 1).Number))
		{
			Runner.Trace.Passed(Line, Actual);
		}
		else
		{
			Runner.Trace.Failed(Line,
			    FString::Printf(TEXT("sound %s %s"), ScenarioOpText(Arg(Line, 0).Op), *Arg(Line, 1).Source), Actual);
		}
		return true;
	}
}
