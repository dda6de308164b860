// Pointer input: hit testing of the viewport's widgets and routing of hover, press, move and release.
#include "Framework/Application/SlateApplication.h"

#include "Components/ComboBoxString.h"
#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Layout/AnchoredLayout.h"
#include "Rendering/WidgetPainters.h"
#include "UObject/ObjectChangeNotes.h"

namespace
{
	/** The viewport's pixels, where the frame's paint pass starts its clip. */
	FSlatePixelRect ViewportClipOf(const UGameViewportClient& Viewport)
	{
		FVector2D ViewportSize;
		Viewport.GetViewportSize(ViewportSize);
		return FSlatePixelRect(
		    0, 0, FMath::Max(0, FMath::RoundToInt(ViewportSize.X)), FMath::Max(0, FMath::RoundToInt(ViewportSize.Y)));
	}

	/**
	 * Widget's children as the paint pass reaches them: Slate hit-tests what it painted, so a child culled
	 * there (a scroll box's rows far out of view) cannot be hit or found, and thousands of rows cost only
	 * those shown. Clip is the widget's own clip; OutChildClip the one its children get.
	 */
	void ArrangePaintedChildren(const UWidget& Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip,
	    FSlatePixelRect& OutChildClip, TArray<FArrangedUWidget>& OutChildren)
	{
		OutChildClip = UMGRendering::ClipForChildren(Widget, UMGRendering::PixelRectOf(Geometry), Clip);
		UMGRendering::ArrangeUnculledChildren(Widget, Geometry, OutChildClip, OutChildren);
	}

	/** Finds the path to the topmost widget under Position that takes hits, below Widget. */
	bool HitTest(UWidget* Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, const FVector2D& Position,
	    TArray<FWidgetPathEntry>& OutPath)
	{
		if (!IsValid(Widget))
		{
			return false;
		}
		const ESlateVisibility Visibility = Widget->GetVisibility();
		if (Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden ||
		    Visibility == ESlateVisibility::HitTestInvisible)
		{
			return false;
		}
		const bool bInside = Geometry.IsUnderLocation(Position);
		if (bInside || !Widget->ClipsChildrenToBounds())
		{
			FSlatePixelRect ChildClip;
			TArray<FArrangedUWidget> Children;
			ArrangePaintedChildren(*Widget, Geometry, Clip, ChildClip, Children);
			// The last painted child is on top.
			for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
			{
				TArray<FWidgetPathEntry> ChildPath;
				if (HitTest(Children[Index].Widget, Children[Index].Geometry, ChildClip, Position, ChildPath))
				{
					OutPath.Add({Widget, Geometry});
					OutPath.Append(ChildPath);
					return true;
				}
			}
		}
		if (Visibility == ESlateVisibility::Visible && bInside)
		{
			OutPath.Add({Widget, Geometry});
			return true;
		}
		return false;
	}

	bool FindGeometry(UWidget* Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, const UWidget* Wanted,
	    FGeometry& OutGeometry)
	{
		if (!IsValid(Widget) || !Widget->IsVisible())
		{
			return false;
		}
		if (Widget == Wanted)
		{
			OutGeometry = Geometry;
			return true;
		}
		FSlatePixelRect ChildClip;
		TArray<FArrangedUWidget> Children;
		ArrangePaintedChildren(*Widget, Geometry, Clip, ChildClip, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			if (FindGeometry(Child.Widget, Child.Geometry, ChildClip, Wanted, OutGeometry))
			{
				return true;
			}
		}
		return false;
	}

	bool PathContains(const TArray<FWidgetPathEntry>& Path, const UWidget* Widget)
	{
		return Path.ContainsByPredicate(
		    [Widget](const FWidgetPathEntry& Entry) { return Entry.Widget.Get(true) == Widget; });
	}

	/** The widget an event goes to: what it does with it may change its state (a box checks, a slider moves). */
	UWidget* Touched(UWidget* Widget)
	{
		FObjectChangeNotes::NoteChanged(Widget);
		return Widget;
	}

	/** Disabled widgets, and everything inside a disabled widget, ignore the pointer. */
	bool IsEnabledInPath(const TArray<FWidgetPathEntry>& Path, int32 Index)
	{
		for (int32 Ancestor = 0; Ancestor <= Index; ++Ancestor)
		{
			const UWidget* Widget = Path[Ancestor].Widget.Get();
			if (!Widget || !Widget->GetIsEnabled())
			{
				return false;
			}
		}
		return true;
	}
}

FSlateApplication& FSlateApplication::Get()
{
	static FSlateApplication* Application = new FSlateApplication();
	return *Application;
}

UGameViewportClient* FSlateApplication::GetViewport() const
{
	return GEngine ? GEngine->GameViewport : nullptr;
}

TArray<FWidgetPathEntry> FSlateApplication::LocateWidgetsAt(const FVector2D& ScreenPosition) const
{
	TArray<FWidgetPathEntry> Path;
	UGameViewportClient* Viewport = GetViewport();
	if (!Viewport)
	{
		return Path;
	}
	const TArray<UObject*>& Shown = Viewport->GetViewportWidgets();
	for (int32 Index = Shown.Num() - 1; Index >= 0; --Index)
	{
		UWidget* Widget = Cast<UWidget>(Shown[Index]);
		if (Widget && HitTest(Widget, UMGPrivate::GetViewportWidgetGeometry(*Viewport, *Widget),
		                  ViewportClipOf(*Viewport), ScreenPosition, Path))
		{
			break;
		}
	}
	return Path;
}

UWidget* FSlateApplication::LocateWidgetAt(const FVector2D& ScreenPosition) const
{
	const TArray<FWidgetPathEntry> Path = LocateWidgetsAt(ScreenPosition);
	return Path.Num() > 0 ? Path.Last().Widget.Get() : nullptr;
}

bool FSlateApplication::FindWidgetGeometry(const UWidget* Widget, FGeometry& OutGeometry) const
{
	UGameViewportClient* Viewport = GetViewport();
	if (!Viewport || !Widget)
	{
		return false;
	}
	for (UObject* Shown : Viewport->GetViewportWidgets())
	{
		UWidget* ShownWidget = Cast<UWidget>(Shown);
		if (ShownWidget && FindGeometry(ShownWidget, UMGPrivate::GetViewportWidgetGeometry(*Viewport, *ShownWidget),
		                       ViewportClipOf(*Viewport), Widget, OutGeometry))
		{
			return true;
		}
	}
	return false;
}

UWidget* FSlateApplication::GetMouseCaptor() const
{
	return Captor.Get();
}

void FSlateApplication::RouteHover(const TArray<FWidgetPathEntry>& NewPath, const FPointerEvent& Event)
{
	const TArray<FWidgetPathEntry> OldPath = HoverPath;
	HoverPath = NewPath;
	for (int32 Index = OldPath.Num() - 1; Index >= 0; --Index)
	{
		UWidget* Widget = OldPath[Index].Widget.Get();
		if (Widget && !PathContains(NewPath, Widget))
		{
			Widget->bHoveredBySlate = false;
			Touched(Widget)->SlateOnMouseLeave(Event);
		}
	}
	for (const FWidgetPathEntry& Entry : NewPath)
	{
		UWidget* Widget = Entry.Widget.Get();
		if (Widget && !PathContains(OldPath, Widget))
		{
			Widget->bHoveredBySlate = true;
			Touched(Widget)->SlateOnMouseEnter(Entry.Geometry, Event);
		}
	}
}

void FSlateApplication::ReleaseCapture()
{
	UWidget* Previous = Captor.Get();
	Captor.Reset();
	if (Previous)
	{
		Touched(Previous)->SlateOnMouseCaptureLost();
	}
}

void FSlateApplication::ProcessMouseMove(const FVector2D& ScreenPosition)
{
	const FPointerEvent Event(ScreenPosition, CursorPosition, bButtonDown);
	CursorPosition = ScreenPosition;

	if (Captor.IsValid())
	{
		// While a widget holds the capture, it alone hears the pointer, wherever the pointer is.
		UWidget* Captured = Captor.Get();
		FGeometry Geometry;
		if (!FindWidgetGeometry(Captured, Geometry))
		{
			ReleaseCapture();
			return;
		}
		Touched(Captured)->SlateOnMouseMove(Geometry, Event);
		return;
	}
	if (Captor.IsStale())
	{
		Captor.Reset();
	}

	const TArray<FWidgetPathEntry> Path = LocateWidgetsAt(ScreenPosition);
	RouteHover(Path, Event);
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		UWidget* Widget = Path[Index].Widget.Get();
		if (Widget && IsEnabledInPath(Path, Index) &&
		    Touched(Widget)->SlateOnMouseMove(Path[Index].Geometry, Event).IsEventHandled())
		{
			break;
		}
	}
}

void FSlateApplication::ProcessMouseButtonDown(const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition)
	{
		ProcessMouseMove(ScreenPosition);
	}
	if (bButtonDown)
	{
		// A press without a release: the earlier one is over.
		ReleaseCapture();
	}
	bButtonDown = true;
	const FPointerEvent Event(ScreenPosition, ScreenPosition, true);

	// An open combo box list takes the press: a row selects, anything else closes the list.
	if (UComboBoxString* Combo = OpenComboBox.Get())
	{
		OpenComboBox.Reset();
		if (Combo->IsOpen())
		{
			const int32 Row = Combo->GetOptionRowAt(ScreenPosition);
			Combo->SetIsOpen(false);
			FGeometry ComboGeometry;
			const bool bOnCombo =
			    FindWidgetGeometry(Combo, ComboGeometry) && ComboGeometry.IsUnderLocation(ScreenPosition);
			if (Row != INDEX_NONE)
			{
				Combo->HandleSelectionChanged(Row, ESelectInfo::OnMouseClick);
				bSwallowRelease = true;
				return;
			}
			if (bOnCombo)
			{
				bSwallowRelease = true;
				return;
			}
		}
	}

	const TArray<FWidgetPathEntry> Path = LocateWidgetsAt(ScreenPosition);
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		UWidget* Widget = Path[Index].Widget.Get();
		if (!Widget || !IsEnabledInPath(Path, Index))
		{
			continue;
		}
		if (Touched(Widget)->SlateOnMouseButtonDown(Path[Index].Geometry, Event).IsEventHandled())
		{
			if (IsValid(Widget) && Widget->SlateWantsCaptureAfterPress())
			{
				Captor = Widget;
			}
			break;
		}
	}
}

void FSlateApplication::ProcessMouseButtonUp(const FVector2D& ScreenPosition)
{
	if (ScreenPosition != CursorPosition)
	{
		ProcessMouseMove(ScreenPosition);
	}
	bButtonDown = false;
	const FPointerEvent Event(ScreenPosition, ScreenPosition, false);
	if (bSwallowRelease)
	{
		bSwallowRelease = false;
		return;
	}

	if (UWidget* Captured = Captor.Get())
	{
		Captor.Reset();
		FGeometry Geometry;
		if (FindWidgetGeometry(Captured, Geometry))
		{
			Touched(Captured)->SlateOnMouseButtonUp(Geometry, Event);
			UComboBoxString* Combo = Cast<UComboBoxString>(Captured);
			if (IsValid(Combo) && Combo->IsOpen())
			{
				OpenComboBox = Combo;
			}
		}
		else
		{
			// It left the screen while held: no click, only the end of the capture.
			Touched(Captured)->SlateOnMouseCaptureLost();
		}
	}
	else
	{
		Captor.Reset();
		const TArray<FWidgetPathEntry> Path = LocateWidgetsAt(ScreenPosition);
		for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
		{
			UWidget* Widget = Path[Index].Widget.Get();
			if (Widget && IsEnabledInPath(Path, Index) &&
			    Touched(Widget)->SlateOnMouseButtonUp(Path[Index].Geometry, Event).IsEventHandled())
			{
				break;
			}
		}
	}
	// The capture held the hover still; the pointer may be over something else now.
	RouteHover(LocateWidgetsAt(ScreenPosition), Event);
}

void FSlateApplication::ProcessClick(const FVector2D& ScreenPosition)
{
	ProcessMouseButtonDown(ScreenPosition);
	ProcessMouseButtonUp(ScreenPosition);
}

void FSlateApplication::ProcessDrag(const FVector2D& From, const FVector2D& To, int32 Steps)
{
	ProcessMouseButtonDown(From);
	const int32 StepCount = FMath::Max(Steps, 1);
	for (int32 Step = 1; Step <= StepCount; ++Step)
	{
		const float Alpha = (float)Step / (float)StepCount;
		ProcessMouseMove(From + (To - From) * Alpha);
	}
	ProcessMouseButtonUp(To);
}

void FSlateApplication::Reset()
{
	ReleaseCapture();
	for (const FWidgetPathEntry& Entry : HoverPath)
	{
		if (UWidget* Widget = Entry.Widget.Get())
		{
			Widget->bHoveredBySlate = false;
		}
	}
	HoverPath.Empty();
	if (UComboBoxString* Combo = OpenComboBox.Get())
	{
		Combo->SetIsOpen(false);
	}
	OpenComboBox.Reset();
	CursorPosition = FVector2D(0.0f, 0.0f);
	bButtonDown = false;
	bSwallowRelease = false;
}
