#include "Components/Slider.h"

#include "Components/SliderTrack.h"
#include "UObject/ObjectChangeNotes.h"

#include <cfloat>

namespace
{
	/**
	 * A number the slider can hold: NaN keeps the old one, an infinity becomes the largest float of its sign.
	 * Handlers turn the value into integers, and no float-to-integer conversion is defined for those.
	 */
	float FiniteSliderNumber(float InValue, float OldValue)
	{
		return FMath::IsNaN(InValue) ? OldValue : FMath::Clamp(InValue, -FLT_MAX, FLT_MAX);
	}
}

void USlider::SetValue(float InValue)
{
	FObjectChangeNotes::NoteChanged(this);
	// Stored as given, as the engine does (the drawn handle is clamped), but always finite.
	Value = FiniteSliderNumber(InValue, Value);
}

float USlider::GetNormalizedValue() const
{
	if (MaxValue == MinValue)
	{
		return 1.0f;
	}
	const double Fraction = ((double)Value - MinValue) / ((double)MaxValue - MinValue);
	return (float)FMath::Clamp(Fraction, 0.0, 1.0);
}

void USlider::SetMinValue(float InValue)
{
	FObjectChangeNotes::NoteChanged(this);
	MinValue = FiniteSliderNumber(InValue, MinValue);
}

void USlider::SetMaxValue(float InValue)
{
	FObjectChangeNotes::NoteChanged(this);
	MaxValue = FiniteSliderNumber(InValue, MaxValue);
}

float USlider::ValueFromPosition(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
	const float Fraction =
	    UMGPrivate::SliderFractionAt(MyGeometry.AbsoluteToLocal(ScreenPosition).X, MyGeometry.GetLocalSize().X);
	// In double: the span of two finite floats can exceed a float, a point between them cannot.
	return (float)((double)MinValue + Fraction * ((double)MaxValue - (double)MinValue));
}

FVector2D USlider::GetTrackPoint(const FGeometry& Geometry, float Fraction)
{
	const FVector2D Size = Geometry.GetLocalSize();
	return Geometry.LocalToAbsolute(FVector2D(UMGPrivate::SliderThumbCentreAt(Fraction, Size.X), Size.Y * 0.5f));
}

void USlider::CommitValue(float NewValue)
{
	// Slate raises every committed value, also one equal to the last: a handler sees each step of a drag.
	Value = NewValue;
	OnValueChanged.Broadcast(NewValue);
}

void USlider::EndDrag()
{
	if (bDragging)
	{
		// Cleared before the broadcast, so a second end of the same drag, even from a handler,
		// broadcasts nothing.
		bDragging = false;
		OnMouseCaptureEnd.Broadcast();
	}
}

FReply USlider::SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (bLocked)
	{
		return FReply::Unhandled();
	}
	SetCachedGeometry(MyGeometry);
	bDragging = true;
	// Capture begins before the press moves the value, so a handler can tell a drag from a write.
	OnMouseCaptureBegin.Broadcast();
	CommitValue(ValueFromPosition(MyGeometry, MouseEvent.GetScreenSpacePosition()));
	return FReply::Handled();
}

FReply USlider::SlateOnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	// A move without travel is handled but leaves the value alone.
	if (!MouseEvent.GetCursorDelta().IsZero())
	{
		CommitValue(ValueFromPosition(MyGeometry, MouseEvent.GetScreenSpacePosition()));
	}
	return FReply::Handled();
}

FReply USlider::SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	EndDrag();
	return FReply::Handled();
}

void USlider::SlateOnMouseCaptureLost()
{
	EndDrag();
}
