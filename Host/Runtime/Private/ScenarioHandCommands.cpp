// The scenario commands of the user's hand: the pointer moved, clicks, drags and choices in combo boxes.
#include "ScenarioCommandList.h"

#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/Widget.h"
#include "Framework/Application/SlateApplication.h"
#include "HostTrace.h"
#include "ScenarioRunner.h"

using ScenarioCommand::Arg;

namespace
{
	/** Pointer coordinates a scenario may give: far beyond any screen, far inside what a float holds exactly. */
	const double GMaxPointerCoordinate = 1000000.0;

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
}

namespace ScenarioCommand
{
	// [SECTION] The user's hand

	bool RunMoveTo(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		const FVector2D Position((float)Arg(Line, 0).Number, (float)Arg(Line, 1).Number);
		if (!Runner.IsInViewport(Position))
		{
			const FVector2D Viewport = Runner.GetViewportSize();
			Runner.Error = FString::Printf(TEXT("(%g, %g) is outside the %g x %g viewport, where the window gets no "
			                                    "pointer (leave moves the pointer off it)"),
			    Position.X, Position.Y, Viewport.X, Viewport.Y);
			return false;
		}
		MovePointer(Runner, Position);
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
		// From the thumb where it is now to the asked fraction of the track, both where the window shows them.
		const FVector2D From = USlider::GetTrackPoint(Geometry, Slider->GetNormalizedValue());
		const FVector2D To = USlider::GetTrackPoint(Geometry, (float)Arg(Line, 1).Number);
		for (const FVector2D& Point : {From, To})
		{
			if (!Runner.IsInViewport(Point))
			{
				Runner.Error = FString::Printf(
				    TEXT("%s's track at (%g, %g) is outside the viewport"), *Arg(Line, 0).Source, Point.X, Point.Y);
				return false;
			}
		}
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
		// Only a row the open list draws inside the window can be clicked.
		FGeometry Row;
		FVector2D RowCentre;
		const FString What = FString::Printf(TEXT("%s's option %s"), *Arg(Line, 0).Source, *QuoteScenarioString(Item));
		if (!Combo->GetShownOptionRow(Index, Row))
		{
			Runner.Error = FString::Printf(TEXT("%s is not on screen: the open list does not show it"), *What);
			return false;
		}
		if (!Runner.FindCentreInViewport(Row, What, RowCentre))
		{
			return false;
		}
		FSlateApplication::Get().ProcessMouseMove(RowCentre);
		FSlateApplication::Get().ProcessClick(RowCentre);
		Runner.Trace.Detail(
		    FString::Printf(TEXT("picked %s at (%g, %g)"), *QuoteScenarioString(Item), RowCentre.X, RowCentre.Y));
		return true;
	}
}
