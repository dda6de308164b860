// Plays parsed scenarios in the running engine.
#include "ScenarioRunner.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/Widget.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HostApplication.h"
#include "HostTrace.h"
#include "ScenarioCommands.h"

namespace
{
	// Searches depth first below Widget; Widget itself is never compared with Name. A nested user
	// widget can be found as a child, but its own contents are not entered. A null or non-panel
	// Widget ends the search at the cast, so callers and the recursion need no null check of their
	// own.
	UWidget* FindDescendant(UWidget* Widget, const FName& Name)
	{
		UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
		if (!Panel || Cast<UUserWidget>(Widget))
		{
			return nullptr;
		}
		for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
		{
			UWidget* Child = Panel->GetChildAt(Index);
			if (Child && Child->GetFName() == Name)
			{
				return Child;
			}
			if (UWidget* Found = FindDescendant(Child, Name))
			{
				return Found;
			}
		}
		return nullptr;
	}

	/**
	 * Widget trees: ".Name" is a widget of a user widget's tree (or below a panel), "[N]" a panel's
	 * Nth child. Anything else is left to the object-property rule.
	 */
	int32 StepThroughWidgets(
	    UObject* Parent, const TArray<FScenarioRefStep>& Steps, int32 StepIndex, UObject*& OutChild, FString& OutError)
	{
		// The return value is the number of steps consumed: 0 passes the step on to the other
		// rules, 1 claims it.
		const FScenarioRefStep& Step = Steps[StepIndex];
		if (Step.IsIndex())
		{
			UPanelWidget* Panel = Cast<UPanelWidget>(Parent);
			if (!Panel || Cast<UUserWidget>(Parent))
			{
				return 0;
			}
			// An index past the end still claims the step, with a null child: on a panel with 3
			// children, [3] gives null and returns 1, so no other rule tries it.
			OutChild = Step.Index < Panel->GetChildrenCount() ? Panel->GetChildAt(Step.Index) : nullptr;
			return 1;
		}
		const FName Name(*Step.Name);
		if (UUserWidget* UserWidget = Cast<UUserWidget>(Parent))
		{
			if (UserWidget->WidgetTree)
			{
				if (UWidget* Found = UserWidget->WidgetTree->FindWidget(Name))
				{
					OutChild = Found;
					return 1;
				}
			}
			// A name missing from the tree falls through to the other rules, so .Name can still
			// mean a property of the user widget.
			return 0;
		}
		if (UWidget* Found = FindDescendant(Cast<UWidget>(Parent), Name))
		{
			OutChild = Found;
			return 1;
		}
		return 0;
	}
}

FScenarioRunner::FScenarioRunner(FHostTrace& InTrace, double InFramesPerSecond)
    : Trace(InTrace), Observer(InTrace, Resolver), FramesPerSecond(InFramesPerSecond)
{
	Resolver.AddRuleFirst(&StepThroughWidgets);
	// The viewport is looked up at each call rather than captured, so the source gives an empty
	// list whenever the engine or its viewport does not exist.
	Resolver.SetViewportSource(
	    []()
	    {
		    return GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetViewportWidgetsInAddedOrder()
		                                            : TArray<UObject*>();
	    });
	if (GEngine)
	{
		// The lambda holds this, so the handle is kept for the destructor to unbind it before the
		// runner goes away.
		ScreenMessageHandle = GEngine->OnScreenMessageAdded.AddLambda(
		    [this](const FScreenMessageString& Message)
		    {
			    const FColor& Color = Message.DisplayColor;
			    // Pure red is named; other colours are written as hex without alpha, so (255, 128,
			    // 0) becomes #FF8000.
			    const FString ColorName = Color == FColor::Red
			                                  ? FString(TEXT("red"))
			                                  : FString::Printf(TEXT("#%02X%02X%02X"), Color.R, Color.G, Color.B);
			    Trace.Detail(FString::Printf(TEXT("screen (%s, %gs): %s"), *ColorName, Message.TimeToDisplay,
			        *QuoteScenarioString(Message.ScreenMessage)));
		    });
	}
}

FScenarioRunner::~FScenarioRunner()
{
	if (GEngine)
	{
		GEngine->OnScreenMessageAdded.Remove(ScreenMessageHandle);
	}
}

UWorld* FScenarioRunner::GetWorld() const
{
	return GEngine ? GEngine->GetGameWorld() : nullptr;
}

// Plays the lines in order and stops at the first that fails or when the engine is asked to exit.
// Each line is traced before it runs, so what it causes appears beneath it.
bool FScenarioRunner::Run(const FScenarioScript& Script)
{
	const TArray<FScenarioCommandDescriptor>& Commands = GetScenarioCommands();
	for (const FScenarioLine& Line : Script.Lines)
	{
		if (IsEngineExitRequested())
		{
			Trace.Error(Line.Where(),
			    FString::Printf(TEXT("stopped by %s before this line"), *FHostStopSignals::DescribeStop()));
			return false;
		}
		if (!Commands.IsValidIndex(Line.Command))
		{
			Trace.Error(Line.Where(), TEXT("the line was parsed for another command table"));
			return false;
		}
		const FScenarioCommandDescriptor& Command = Commands[Line.Command];
		Trace.Command(Line);
		// The baseline has to be read before the command runs, since ReportChanges compares
		// against it. Both calls test the same flag and must stay paired.
		if (Command.bTracesChanges)
		{
			Observer.BeginChanges();
		}
		else
		{
			Observer.Refresh();
		}
		// Cleared so that a failing line cannot report the message of an earlier one.
		Error.Empty();
		const bool bOk = RunCommandCatchingExceptions(Command, Line);
		if (Command.bTracesChanges)
		{
			// Runs even when the command failed, so the trace shows what the line changed before
			// its error.
			Observer.ReportChanges();
		}
		else
		{
			Observer.Refresh();
		}
		Observer.ReportAnimations();
		// Tested before bOk: a command cut short by a stop is reported as stopped, not by whatever
		// error the interruption left.
		if (IsEngineExitRequested())
		{
			Trace.Error(Line.Where(),
			    FString::Printf(TEXT("stopped by %s while this line ran"), *FHostStopSignals::DescribeStop()));
			return false;
		}
		if (!bOk)
		{
			Trace.Error(Line.Where(), Error);
			return false;
		}
	}
	return true;
}

// Turns a standard exception into a false result with Error set, so Run still reports changes and
// names the line. std::bad_alloc derives from std::exception, so its handler has to come first.
bool FScenarioRunner::RunCommandCatchingExceptions(const FScenarioCommandDescriptor& Command, const FScenarioLine& Line)
{
	// Memory that runs out while a line reads or makes something ends the run with an error at that line.
	try
	{
		return Command.Run(*this, Line);
	}
	catch (const std::bad_alloc&)
	{
		Error = TEXT("out of memory while this line ran");
	}
	catch (const std::exception& Exception)
	{
		Error = FString::Printf(TEXT("this line ended on an exception: %s"), *FString::FromUtf8(Exception.what()));
	}
	return false;
}

// Advances the engine by a fixed step, whatever real time passes. Zero or negative Frames tick
// nothing. An exit request ends the loop before the next frame.
void FScenarioRunner::TickFrames(int64 Frames)
{
	if (!GEngine)
	{
		return;
	}
	const float DeltaSeconds = (float)(1.0 / FramesPerSecond);
	for (int64 Frame = 1; Frame <= Frames && !IsEngineExitRequested(); ++Frame)
	{
		// What a frame brings about is stamped with the time at the frame's end.
		Trace.SetClock(FString::Printf(TEXT("+%.3fs"), (double)Frame / FramesPerSecond));
		GEngine->Tick(DeltaSeconds);
		Observer.ReportAnimations();
	}
	// Also reached after an early stop, so later trace lines do not carry the last frame's time.
	Trace.SetClock(FString());
}

// On failure Error holds the reason for Run to trace. The class name in the second message relies
// on Found coming with a non-null object.
bool FScenarioRunner::ResolveWidget(const FScenarioArg& Arg, UWidget*& OutWidget)
{
	UObject* Object = nullptr;
	FString ResolveError;
	if (Resolver.ResolveObject(Arg.Ref, Object, ResolveError) != EScenarioResolve::Found)
	{
		Error = ResolveError;
		return false;
	}
	OutWidget = Cast<UWidget>(Object);
	if (!OutWidget)
	{
		Error = FString::Printf(TEXT("%s is a %s, not a widget"), *Arg.Ref.Source, *Object->GetClass()->GetName());
		return false;
	}
	return true;
}

bool FScenarioRunner::FindCentre(UWidget* Widget, const FString& What, FVector2D& OutCentre)
{
	FGeometry Geometry;
	if (!FSlateApplication::Get().FindWidgetGeometry(Widget, Geometry))
	{
		Error = FString::Printf(TEXT("%s is not on screen (it is hidden, collapsed or not on the viewport)"), *What);
		return false;
	}
	return FindCentreInViewport(Geometry, What, OutCentre);
}

// Gives the centre of the visible part, not of the whole widget. In a 1280 x 720 viewport, a
// widget from (-50, 10) to (100, 50) is clipped to (0, 10) to (100, 50), so the result is (50, 30)
// instead of (25, 30).
bool FScenarioRunner::FindCentreInViewport(const FGeometry& Geometry, const FString& What, FVector2D& OutCentre)
{
	const FVector2D Viewport = GetViewportSize();
	const FVector2D Start = Geometry.GetAbsolutePosition();
	const FVector2D End = Start + Geometry.GetAbsoluteSize();
	const FVector2D Min(FMath::Max(Start.X, 0.0f), FMath::Max(Start.Y, 0.0f));
	const FVector2D Max(FMath::Min(End.X, Viewport.X), FMath::Min(End.Y, Viewport.Y));
	// Strict comparisons also reject a widget of zero size or one that only touches the viewport's
	// edge.
	if (!(Max.X > Min.X && Max.Y > Min.Y))
	{
		Error =
		    FString::Printf(TEXT("%s is not on screen: it lies at (%g, %g) to (%g, %g), outside the %g x %g viewport"),
		        *What, Start.X, Start.Y, End.X, End.Y, Viewport.X, Viewport.Y);
		return false;
	}
	OutCentre = (Min + Max) * 0.5f;
	return true;
}

bool FScenarioRunner::IsInViewport(const FVector2D& Position) const
{
	const FVector2D Viewport = GetViewportSize();
	// The right and bottom edges are outside: with a width of 1280, X = 1279 is in and X = 1280 is
	// not.
	return Position.X >= 0.0f && Position.Y >= 0.0f && Position.X < Viewport.X && Position.Y < Viewport.Y;
}

FVector2D FScenarioRunner::GetViewportSize() const
{
	// Stays zero without a viewport, so IsInViewport is then false for every position and
	// FindCentreInViewport fails.
	FVector2D Size(0.0f, 0.0f);
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->GetViewportSize(Size);
	}
	return Size;
}

void FScenarioRunner::TracePointer(const FVector2D& Position)
{
	UWidget* Over = FSlateApplication::Get().LocateWidgetAt(Position);
	Trace.Detail(FString::Printf(
	    TEXT("pointer at (%g, %g), over %s"), Position.X, Position.Y, Over ? *Observer.Label(Over) : TEXT("nothing")));
}
