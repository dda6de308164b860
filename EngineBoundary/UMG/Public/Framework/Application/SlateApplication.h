// The boundary's Slate application: owns the one pointer, hit-tests the viewport's widgets and raises
// the events a user's hand would (hover, press, release, drag), as the engine's input routing does.
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Layout/Geometry.h"

class UComboBoxString;
class UGameViewportClient;
class UWidget;

/** One widget on the way from a viewport widget down to the widget under a point. */
struct FWidgetPathEntry
{
	TWeakObjectPtr<UWidget> Widget;
	FGeometry Geometry;
};

class UMG_API FSlateApplication
{
public:
	static FSlateApplication& Get();
	static bool IsInitialized() { return true; }

	/**
	 * Moves the pointer to ScreenPosition: widgets it left get their leave events (innermost first),
	 * widgets it entered their enter events (outermost first), then the move goes to the captor, or up
	 * the path under the pointer until a widget handles it. The event's cursor delta is the distance
	 * from the previous pointer position.
	 */
	void ProcessMouseMove(const FVector2D& ScreenPosition);
	/** Presses the button at the pointer's position (moving it there first when ScreenPosition differs). */
	void ProcessMouseButtonDown(const FVector2D& ScreenPosition);
	void ProcessMouseButtonUp(const FVector2D& ScreenPosition);
	/** Press and release at one point. */
	void ProcessClick(const FVector2D& ScreenPosition);
	/** Press at From, move in Steps equal steps to To, release there. */
	void ProcessDrag(const FVector2D& From, const FVector2D& To, int32 Steps = 4);

	FVector2D GetCursorPos() const { return CursorPosition; }
	bool IsMouseButtonDown() const { return bButtonDown; }
	/** The widget holding the pointer capture (a pressed button, a dragged slider), or null. */
	UWidget* GetMouseCaptor() const;
	/** The path under ScreenPosition, outermost first; empty over nothing that takes hits. */
	TArray<FWidgetPathEntry> LocateWidgetsAt(const FVector2D& ScreenPosition) const;
	/** The innermost widget under ScreenPosition that takes hits, or null. */
	UWidget* LocateWidgetAt(const FVector2D& ScreenPosition) const;
	/** The geometry Widget has on screen now, found by walking the viewport; false when it is not shown. */
	bool FindWidgetGeometry(const UWidget* Widget, FGeometry& OutGeometry) const;

	/** Forgets hover, capture, open menus and the button state, with the pointer back at (0, 0). */
	void Reset();

private:
	FSlateApplication() = default;
	UGameViewportClient* GetViewport() const;
	void RouteHover(const TArray<FWidgetPathEntry>& NewPath, const FPointerEvent& Event);
	void ReleaseCapture();

	FVector2D CursorPosition = FVector2D(0.0f, 0.0f);
	bool bButtonDown = false;
	/** A press that an open combo box list took: its release goes nowhere. */
	bool bSwallowRelease = false;
	TArray<FWidgetPathEntry> HoverPath;
	TWeakObjectPtr<UWidget> Captor;
	TWeakObjectPtr<UComboBoxString> OpenComboBox;
};
