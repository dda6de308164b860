// The scenario commands that make, show and hide widgets, and those of the clock.
#include "ScenarioCommandList.h"

#include "Blueprint/UserWidget.h"
#include "Components/Widget.h"
#include "Engine/Blueprint.h"
#include "ScenarioRunner.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

using ScenarioCommand::Arg;

namespace
{
	// The longest tick one line may ask for: a typo such as 100:00:00 must not hang a test run.
	const double GMaxTickSeconds = 3600.0;

	// Finds the class behind an asset path, or returns null with Runner.Error saying which step
	// failed, so callers only pass the failure on.
	UClass* LoadWidgetClass(FScenarioRunner& Runner, const FString& Path)
	{
		// Loaded as a plain UObject because the path may name either a blueprint asset, whose
		// generated class is then taken, or a class itself.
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

	// Shared by RunWidget and RunCreate: makes the widget and registers it with the resolver, but
	// leaves it off the screen. Null means Runner.Error is set.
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
			// Without a name argument the asset's own name serves: /Game/UI/WBP_Hud.WBP_Hud loses
			// everything up to the last slash, then everything from the first dot, leaving
			// WBP_Hud. With no slash, Slash stays -1 and the chop at 0 keeps the whole text.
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
}

namespace ScenarioCommand
{
	// [SECTION] Widgets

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

	// The widget stays off screen until a later line shows it by its name.
	bool RunCreate(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		return CreateNamedWidget(Runner, Line, Arg(Line, 0).Text, Arg(Line, 1)) != nullptr;
	}

	// Looks the widget up by name only; the cast turns both an unknown name and an object of
	// another class into the one error below.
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

	// Takes a reference to any widget, not just a user widget, and ResolveWidget fills in the
	// Error on failure.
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

	// Keeps the rate above zero, which RunTick relies on when it divides by it.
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
		// At 60 frames a second, 1.01s gives 60.6 and so 61 frames. The small subtraction keeps
		// rounding noise such as 7.000000000000001 from costing an eighth frame.
		const FScenarioTime& Time = Arg(Line, 0).Time;
		// Whole frames until the time has passed; a hair below a whole frame count is that count.
		const int64 Frames =
		    Time.bInFrames ? Time.Frames : (int64)std::ceil(Time.Seconds * Runner.FramesPerSecond - 1e-6);
		// Catches ticks given in frames, which CheckTick lets through: at 60 frames a second
		// 216000 frames pass and 216001 do not.
		if ((double)Frames / Runner.FramesPerSecond > GMaxTickSeconds)
		{
			Runner.Error =
			    FString::Printf(TEXT("%s is more than an hour of frames; tick in steps"), *Arg(Line, 0).Source);
			return false;
		}
		Runner.TickFrames(Frames);
		return true;
	}

	// Only times in seconds can be judged while parsing; the length of a frame count depends on
	// the rate in force when the line runs.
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
}
