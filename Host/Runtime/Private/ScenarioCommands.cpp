// The scenario commands: [SECTION] widgets, [SECTION] the clock, [SECTION] the user's hand,
// [SECTION] objects, [SECTION] expectations, [SECTION] the table.
#include "ScenarioCommands.h"

#include "MediaAudioSink.h"

#include "Blueprint/UserWidget.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/Widget.h"
#include "Engine/Blueprint.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "HostTrace.h"
#include "Rendering/ViewportRenderer.h"
#include "ScenarioRunner.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>
#include <filesystem>

namespace
{
	// The longest tick one line may ask for: a typo such as 100:00:00 must not hang a test run.
	const double GMaxTickSeconds = 3600.0;
	/** Pointer coordinates a scenario may give: far beyond any screen, far inside what a float holds exactly. */
	const double GMaxPointerCoordinate = 1000000.0;

	const FScenarioArg& Arg(const FScenarioLine& Line, int32 Index)
	{
		return Line.Args[Index];
	}

	// [SECTION] Widgets

	UClass* LoadWidgetClass(FScenarioRunner& Runner, const FString& Path)
	{
		UObject* Loaded = StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
		UClass* Class = nullptr;
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Loaded))
		{
			Class = *Blueprint->GeneratedClass;
		}
		else
		{
			Class = Cast<UClass>(Loaded);
		}
		if (!Class)
		{
			Runner.Error =
			    Loaded
			        ? FString::Printf(TEXT("%s is a %s, not a widget blueprint"), *Path, *Loaded->GetClass()->GetName())
			        : FString::Printf(TEXT("cannot load a widget blueprint from %s (the log above says why)"), *Path);
			return nullptr;
		}
		if (!Class->IsChildOf(UUserWidget::StaticClass()))
		{
			Runner.Error = FString::Printf(TEXT("%s is a %s, not a user widget class"), *Path, *Class->GetName());
			return nullptr;
		}
		return Class;
	}

	UUserWidget* CreateNamedWidget(
	    FScenarioRunner& Runner, const FScenarioLine& Line, const FString& Path, const FScenarioArg& NameArg)
	{
		UClass* Class = LoadWidgetClass(Runner, Path);
		if (!Class)
		{
			return nullptr;
		}
		UUserWidget* Widget = CreateWidget<UUserWidget>(Runner.GetWorld(), Class);
		if (!Widget)
		{
			Runner.Error = FString::Printf(TEXT("cannot create a widget of %s"), *Class->GetName());
			return nullptr;
		}
		FString Name = NameArg.bPresent ? NameArg.Text : Path;
		if (!NameArg.bPresent)
		{
			int32 Slash = INDEX_NONE;
			Name.FindLastChar(TEXT('/'), Slash);
			Name = Name.RightChop(Slash + 1);
			int32 Dot = INDEX_NONE;
			if (Name.FindChar(TEXT('.'), Dot))
			{
				Name = Name.Left(Dot);
			}
		}
		Runner.Resolver.SetName(Name, Widget, true);
		return Widget;
	}

	bool RunWidget(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UUserWidget* Widget = CreateNamedWidget(Runner, Line, Arg(Line, 0).Text, Arg(Line, 1));
		if (!Widget)
		{
			return false;
		}
		Widget->AddToViewport(Arg(Line, 2).bPresent ? (int32)Arg(Line, 2).Number : 0);
		return true;
	}

	bool RunCreate(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		return CreateNamedWidget(Runner, Line, Arg(Line, 0).Text, Arg(Line, 1)) != nullptr;
	}

	bool RunShow(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UUserWidget* Widget = Cast<UUserWidget>(Runner.Resolver.FindName(Arg(Line, 0).Text));
		if (!Widget)
		{
			Runner.Error = FString::Printf(TEXT("%s is not a user widget that still exists"), *Arg(Line, 0).Text);
			return false;
		}
		Widget->AddToViewport(Arg(Line, 1).bPresent ? (int32)Arg(Line, 1).Number : 0);
		return true;
	}

	bool RunHide(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UWidget* Widget = nullptr;
		if (!Runner.ResolveWidget(Arg(Line, 0), Widget))
		{
			return false;
		}
		Widget->RemoveFromParent();
		return true;
	}

	// [SECTION] The clock

	bool RunFps(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		Runner.FramesPerSecond = Arg(Line, 0).Number;
		return true;
	}

	bool CheckFps(const FScenarioLine& Line, FString& OutError)
	{
		if (Line.Args[0].Number < 1.0 || Line.Args[0].Number > 1000.0)
		{
			OutError = TEXT("fps takes a frame rate from 1 to 1000");
			return false;
		}
		return true;
	}

	bool RunTick(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const FScenarioTime& Time = Arg(Line, 0).Time;
		// Whole frames until the time has passed; a hair below a whole frame count is that count.
		const int64 Frames =
		    Time.bInFrames ? Time.Frames : (int64)std::ceil(Time.Seconds * Runner.FramesPerSecond - 1e-6);
		if ((double)Frames / Runner.FramesPerSecond > GMaxTickSeconds)
		{
			Runner.Error =
			    FString::Printf(TEXT("%s is more than an hour of frames; tick in steps"), *Arg(Line, 0).Source);
			return false;
		}
		Runner.TickFrames(Frames);
		return true;
	}

	bool CheckTick(const FScenarioLine& Line, FString& OutError)
	{
		const FScenarioTime& Time = Line.Args[0].Time;
		if (!Time.bInFrames && Time.Seconds > GMaxTickSeconds)
		{
			OutError = TEXT("tick at most 01:00:00 at a time");
			return false;
		}
		return true;
	}

	// [SECTION] The user's hand

	/** The pointer moves as a hand moves it, raising enter, leave and move; the trace says what it is over. */
	void MovePointer(FScenarioRunner& Runner, const FVector2D& Position)
	{
		FSlateApplication::Get().ProcessMouseMove(Position);
		Runner.TracePointer(Position);
	}

	/** Moves onto the centre of the shown widget REF reaches; false with Runner.Error when there is none. */
	bool MovePointerOnto(FScenarioRunner& Runner, const FScenarioArg& Ref, FVector2D& OutCentre)
	{
		UWidget* Widget = nullptr;
		if (!Runner.ResolveWidget(Ref, Widget) || !Runner.FindCentre(Widget, Ref.Source, OutCentre))
		{
			return false;
		}
		MovePointer(Runner, OutCentre);
		return true;
	}

	bool RunMoveTo(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		MovePointer(Runner, FVector2D((float)Arg(Line, 0).Number, (float)Arg(Line, 1).Number));
		return true;
	}

	bool CheckMoveTo(const FScenarioLine& Line, FString& OutError)
	{
		for (const FScenarioArg& Coordinate : Line.Args)
		{
			if (!(FMath::Abs(Coordinate.Number) <= GMaxPointerCoordinate))
			{
				OutError =
				    FString::Printf(TEXT("move: %s is not a coordinate from -1000000 to 1000000"), *Coordinate.Source);
				return false;
			}
		}
		return true;
	}

	bool RunMoveOnto(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FVector2D Centre;
		return MovePointerOnto(Runner, Arg(Line, 0), Centre);
	}

	bool RunLeave(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// Off the viewport's top-left corner: nothing is under it.
		MovePointer(Runner, FVector2D(-10.0f, -10.0f));
		return true;
	}

	/** The widget REF reaches when it is a WidgetT; null with Runner.Error saying what it is instead. */
	template<typename WidgetT>
	WidgetT* ResolveWidgetOf(FScenarioRunner& Runner, const FScenarioArg& Ref, const TCHAR* WhatTheCommandTakes)
	{
		UWidget* Widget = nullptr;
		if (!Runner.ResolveWidget(Ref, Widget))
		{
			return nullptr;
		}
		WidgetT* Typed = Cast<WidgetT>(Widget);
		if (!Typed)
		{
			Runner.Error = FString::Printf(
			    TEXT("%s is a %s; %s"), *Ref.Source, *Widget->GetClass()->GetName(), WhatTheCommandTakes);
		}
		return Typed;
	}

	bool RunClick(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// A hand moves onto the control, then presses and releases; whatever is on top there gets the click.
		FVector2D Centre;
		if (!MovePointerOnto(Runner, Arg(Line, 0), Centre))
		{
			return false;
		}
		FSlateApplication::Get().ProcessClick(Centre);
		return true;
	}

	bool RunDrag(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		USlider* Slider = ResolveWidgetOf<USlider>(Runner, Arg(Line, 0), TEXT("drag takes a slider"));
		if (!Slider)
		{
			return false;
		}
		FGeometry Geometry;
		if (!FSlateApplication::Get().FindWidgetGeometry(Slider, Geometry))
		{
			Runner.Error = FString::Printf(TEXT("%s is not on screen"), *Arg(Line, 0).Source);
			return false;
		}
		const FVector2D Position = Geometry.GetAbsolutePosition();
		const FVector2D Size = Geometry.GetAbsoluteSize();
		const float Y = Position.Y + Size.Y * 0.5f;
		// From the thumb where it is now to the asked fraction of the track.
		// Just inside the right edge at the top of the range: the edge itself is outside the slider.
		const FVector2D From(
		    FMath::Min(Position.X + Size.X * Slider->GetNormalizedValue(), Position.X + Size.X - 0.01f), Y);
		const FVector2D To(Position.X + Size.X * (float)Arg(Line, 1).Number, Y);
		Runner.TracePointer(From);
		FSlateApplication::Get().ProcessDrag(From, To, 8);
		Runner.Trace.Detail(FString::Printf(TEXT("dragged to (%g, %g)"), To.X, To.Y));
		return true;
	}

	bool CheckDrag(const FScenarioLine& Line, FString& OutError)
	{
		if (Line.Args[1].Number < 0.0 || Line.Args[1].Number > 1.0)
		{
			OutError = FString::Printf(TEXT("FRACTION is a number from 0 to 1, not %s"), *Line.Args[1].Source);
			return false;
		}
		return true;
	}

	bool RunSelect(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UComboBoxString* Combo =
		    ResolveWidgetOf<UComboBoxString>(Runner, Arg(Line, 0), TEXT("select takes a combo box"));
		if (!Combo)
		{
			return false;
		}
		const FString& Item = Arg(Line, 1).Text;
		const int32 Index = Combo->FindOptionIndex(Item);
		if (Index == INDEX_NONE)
		{
			FString Options;
			for (int32 Option = 0; Option < Combo->GetOptionCount(); ++Option)
			{
				Options += (Option ? TEXT(", ") : TEXT("")) + QuoteScenarioString(Combo->GetOptionAtIndex(Option));
			}
			Runner.Error = FString::Printf(TEXT("%s has no option %s (it has %s)"), *Arg(Line, 0).Source,
			    *QuoteScenarioString(Item), Options.IsEmpty() ? TEXT("none") : *Options);
			return false;
		}
		FVector2D Centre;
		if (!Runner.FindCentre(Combo, Arg(Line, 0).Source, Centre))
		{
			return false;
		}
		FSlateApplication::Get().ProcessMouseMove(Centre);
		Runner.TracePointer(Centre);
		if (!Combo->IsOpen())
		{
			FSlateApplication::Get().ProcessClick(Centre);
		}
		if (!Combo->IsOpen())
		{
			Runner.Error =
			    FString::Printf(TEXT("%s did not open: the click went to what is on top of it"), *Arg(Line, 0).Source);
			return false;
		}
		const FGeometry Row = Combo->GetOptionRowGeometry(Index);
		const FVector2D RowCentre = Row.GetAbsolutePosition() + Row.GetAbsoluteSize() * 0.5f;
		FSlateApplication::Get().ProcessMouseMove(RowCentre);
		FSlateApplication::Get().ProcessClick(RowCentre);
		Runner.Trace.Detail(
		    FString::Printf(TEXT("picked %s at (%g, %g)"), *QuoteScenarioString(Item), RowCentre.X, RowCentre.Y));
		return true;
	}

	// [SECTION] Objects

	bool RunSet(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FString Before;
		FString After;
		if (!Runner.Resolver.SetProperty(
		        Arg(Line, 0).Ref, Arg(Line, 1).Literal, Runner.FramesPerSecond, Before, After, Runner.Error))
		{
			return false;
		}
		Runner.Trace.Detail(FString::Printf(TEXT("changed: %s: %s -> %s"), *Arg(Line, 0).Source, *Before, *After));
		return true;
	}

	bool RunCall(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FScenarioValue Result;
		const FScenarioArg& Call = Arg(Line, 0);
		if (!Runner.Resolver.CallFunction(
		        Call.Ref, Call.FunctionName, Call.CallArgs, Runner.FramesPerSecond, Result, Runner.Error))
		{
			return false;
		}
		Runner.Trace.Detail(Result.IsProperty() ? FString::Printf(TEXT("returned %s"), *FormatScenarioValue(Result))
		                                        : FString(TEXT("returned nothing")));
		return true;
	}

	bool RunGc(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		TArray<TPair<FString, UObject*>> Before = Runner.Resolver.GetLivingNames();
		CollectGarbage();
		for (const TPair<FString, UObject*>& Named : Before)
		{
			if (!Runner.Resolver.FindName(Named.Key))
			{
				Runner.Trace.Detail(FString::Printf(TEXT("collected: %s"), *Named.Key));
			}
		}
		return true;
	}

	bool RunLet(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UObject* Object = nullptr;
		FString Error;
		if (Runner.Resolver.ResolveObject(Arg(Line, 1).Ref, Object, Error) != EScenarioResolve::Found)
		{
			Runner.Error = FString::Printf(TEXT("%s reaches nothing to name: %s"), *Arg(Line, 1).Source, *Error);
			return false;
		}
		Runner.Resolver.SetName(Arg(Line, 0).Text, Object, false);
		Runner.Trace.Detail(FString::Printf(
		    TEXT("%s is %s (%s)"), *Arg(Line, 0).Text, *Runner.Observer.Label(Object), *Object->GetClass()->GetName()));
		return true;
	}

	// [SECTION] Pictures

	/** FILE as given when absolute, else under the runner's output folder (the current one when unset). */
	std::filesystem::path SnapshotPath(const FScenarioRunner& Runner, const FString& File)
	{
		const std::filesystem::path Given(File.ToUtf8());
		if (Given.is_absolute())
		{
			return Given.lexically_normal();
		}
		std::error_code Ignored;
		const std::filesystem::path Base = Runner.OutputDir.IsEmpty()
		                                       ? std::filesystem::current_path(Ignored)
		                                       : std::filesystem::path(Runner.OutputDir.ToUtf8());
		return std::filesystem::absolute(Base / Given, Ignored).lexically_normal();
	}

	bool RunSnapshot(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		if (!GEngine || !GEngine->GameViewport)
		{
			Runner.Error = TEXT("there is no game viewport to take a snapshot of");
			return false;
		}
		const std::filesystem::path Path = SnapshotPath(Runner, Arg(Line, 0).Text);
		const FString PathText = FString::FromUtf8(Path.string());
		std::error_code DirError;
		if (Path.has_parent_path())
		{
			std::filesystem::create_directories(Path.parent_path(), DirError);
		}
		if (DirError)
		{
			Runner.Error = FString::Printf(TEXT("cannot write the snapshot %s: cannot make its folder: %s"), *PathText,
			    *FString::FromUtf8(DirError.message()));
			return false;
		}
		FString SaveError;
		if (!FViewportRenderer::SaveViewportPng(*GEngine->GameViewport, PathText, SaveError))
		{
			Runner.Error = FString::Printf(TEXT("cannot write the snapshot: %s"), *SaveError);
			return false;
		}
		FVector2D Size;
		GEngine->GameViewport->GetViewportSize(Size);
		Runner.Trace.Detail(
		    FString::Printf(TEXT("snapshot %dx%d written to %s"), (int32)Size.X, (int32)Size.Y, *PathText));
		return true;
	}

	bool RunNote(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// The command's own line in the trace is the note.
		return true;
	}

	// [SECTION] Expectations

	/** "REF OP VALUE" of a comparison, then the actual value and whether it held. */
	void Compare(FScenarioRunner& Runner, const FScenarioLine& Line, const FString& Expectation,
	    EScenarioResolve Resolved, const FScenarioValue& Value, const FString& ResolveError)
	{
		const EScenarioOp Op = Arg(Line, 1).Op;
		const FScenarioLiteral& Expected = Arg(Line, 2).Literal;
		if (Resolved != EScenarioResolve::Found)
		{
			Runner.Trace.Failed(Line, Expectation, FString::Printf(TEXT("nothing (%s)"), *ResolveError));
			return;
		}
		bool bHolds = false;
		FString Error;
		const FString Actual = FormatScenarioValue(Value);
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
			Runner.Trace.Failed(Line, Expectation, Actual);
		}
	}

	FString Expectation(const FScenarioLine& Line)
	{
		return FString::Printf(
		    TEXT("%s %s %s"), *Arg(Line, 0).Source, ScenarioOpText(Arg(Line, 1).Op), *Arg(Line, 2).Source);
	}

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
		if (bCalled && !Value.IsProperty())
		{
			Runner.Trace.Failed(
			    Line, Expectation(Line), FString::Printf(TEXT("nothing (%s returns nothing)"), *Call.FunctionName));
			return true;
		}
		Compare(
		    Runner, Line, Expectation(Line), bCalled ? EScenarioResolve::Found : EScenarioResolve::Error, Value, Error);
		return true;
	}

	bool RunExpectAlive(FScenarioRunner& Runner, const FScenarioLine& Line, bool bWantAlive)
	{
		UObject* Object = nullptr;
		FString Error;
		const EScenarioResolve Resolved = Runner.Resolver.ResolveObject(Arg(Line, 0).Ref, Object, Error);
		const FString Expectation = Arg(Line, 0).Source + (bWantAlive ? TEXT(" exists") : TEXT(" gone"));
		if (Resolved == EScenarioResolve::Error)
		{
			Runner.Trace.Failed(Line, Expectation, FString::Printf(TEXT("a wrong reference (%s)"), *Error));
		}
		else if ((Resolved == EScenarioResolve::Found) == bWantAlive)
		{
			Runner.Trace.Passed(Line, Resolved == EScenarioResolve::Found ? Runner.Observer.Label(Object) : Error);
		}
		else
		{
			Runner.Trace.Failed(Line, Expectation,
			    Resolved == EScenarioResolve::Found
			        ? FString::Printf(TEXT("%s (%s)"), *Runner.Observer.Label(Object), *Object->GetClass()->GetName())
			        : FString::Printf(TEXT("gone (%s)"), *Error));
		}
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

	FString ScreenLines()
	{
		FString Text;
		if (GEngine)
		{
			for (const FScreenMessageString& Message : GEngine->GetOnScreenDebugMessages())
			{
				Text += (Text.IsEmpty() ? TEXT("") : TEXT(", ")) + QuoteScenarioString(Message.ScreenMessage);
			}
		}
		return FString::Printf(TEXT("[%s]"), *Text);
	}

	bool RunExpectScreenContains(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const FString& Wanted = Arg(Line, 0).Text;
		bool bFound = false;
		if (GEngine)
		{
			for (const FScreenMessageString& Message : GEngine->GetOnScreenDebugMessages())
			{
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
		if (!(Level >= 0.0 && Level <= 1.0))
		{
			OutError = FString::Printf(TEXT("LEVEL is a loudness from 0 to 1, not %s"), *Line.Args[1].Source);
			return false;
		}
		return true;
	}

	bool RunExpectSound(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		if (!FMediaAudioSink::IsAttached())
		{
			Runner.Error = TEXT("expect sound: no sound is mixed here (only run, and play once its window is open, "
			                    "mix the sound components' output)");
			return false;
		}
		const double Loudness = FMediaAudioSink::GetLoudness();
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

// [SECTION] The table

const TArray<FScenarioCommandDescriptor>& GetScenarioCommands()
{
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
	    {TEXT("move X Y"), TEXT("Moves the pointer to viewport coordinates X, Y (each -1000000 to 1000000)."),
	        &RunMoveTo, &CheckMoveTo, true},
	    {TEXT("move REF"),
	        TEXT("Moves the pointer onto the centre of REF, raising the enter, leave and move events a hand would."),
	        &RunMoveOnto, nullptr, true},
	    {TEXT("leave"), TEXT("Moves the pointer off the viewport."), &RunLeave, nullptr, true},
	    {TEXT("click REF"),
	        TEXT("Moves onto REF and clicks there (a button, a check box); what is on top at that point gets the "
	             "click."),
	        &RunClick, nullptr, true},
	    {TEXT("drag REF FRACTION"),
	        TEXT("Presses slider REF at its thumb, drags it to FRACTION (0 to 1) of its track and releases."), &RunDrag,
	        &CheckDrag, true},
	    {TEXT("select REF \"ITEM\""), TEXT("Opens combo box REF and clicks its option ITEM."), &RunSelect, nullptr,
	        true},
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
	return Commands;
}

TArray<FScenarioSyntax> GetScenarioSyntaxes()
{
	TArray<FScenarioSyntax> Syntaxes;
	for (const FScenarioCommandDescriptor& Command : GetScenarioCommands())
	{
		Syntaxes.Add({Command.Syntax, Command.Check});
	}
	return Syntaxes;
}

FString GetScenarioLanguageHelp()
{
	FString Text = TEXT("Scenario commands (one a line; # starts a comment):\n");
	for (const FScenarioCommandDescriptor& Command : GetScenarioCommands())
	{
		Text += FString::Printf(TEXT("  %s\n      %s\n"), Command.Syntax, Command.Help);
	}
	Text += TEXT("\n"
	             "Values: \"strings\" (with \\\" and \\\\), numbers, true, false, null, enumerator names (Checked,\n"
	             "  Collapsed, ...) and times. Text and names compare as their strings. {Project} in a string is\n"
	             "  the project folder: \"{Project}/Media/02-Controls.mp4\".\n"
	             "Times: 2s, 1.5s, 250ms, 10f (frames at the current rate) or 00:01:23.\n"
	             "OP: == != < > ~= (~= within one frame for times, 0.001 for numbers).\n"
	             "REF: a NAME from widget, create or let, or viewport[N] (the Nth widget added to the viewport),\n"
	             "  then .CHILD steps through widget trees (nested user widgets too) and reflected object\n"
	             "  properties, and [N] steps to a panel's Nth child: Hud.PlayList.ScrollMediaList[1].PlayButton.\n");
	return Text;
}
