/*
 * Turns mouse events into button events, with bPressed linking a press to its release.
 */
#include "Components/Button.h"

FVector2D UButton::GetDesiredSize() const
{
	const FVector2D ContentSize = Super::GetDesiredSize();
	// Sets a minimum size of 32 by 16: content of 100 by 10 gives 100 by 16.
	return FVector2D(FMath::Max(ContentSize.X, 32.0f), FMath::Max(ContentSize.Y, 16.0f));
}

FReply UButton::SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SetCachedGeometry(MyGeometry);
	bPressed = true;
	OnPressed.Broadcast();
	return FReply::Handled();
}

FReply UButton::SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	// Cleared before the broadcasts, so handlers see the button as released. OnReleased comes
	// before OnClicked.
	bPressed = false;
	OnReleased.Broadcast();
	// A click is a press and a release on the button; releasing elsewhere cancels it.
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		OnClicked.Broadcast();
	}
	return FReply::Handled();
}

void UButton::SlateOnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	OnHovered.Broadcast();
}

void UButton::SlateOnMouseLeave(const FPointerEvent& MouseEvent)
{
	OnUnhovered.Broadcast();
}

void UButton::SlateOnMouseCaptureLost()
{
	// The press is dropped without OnReleased or OnClicked, and a later button-up is unhandled.
	bPressed = false;
}
