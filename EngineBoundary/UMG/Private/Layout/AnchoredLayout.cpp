/*
 * Turns anchors, offsets and alignment into a position and size, one axis at a time, and uses that
 * to place widgets in the viewport.
 */
#include "Layout/AnchoredLayout.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameViewportClient.h"

namespace
{
	void ArrangeAxis(float ParentSize, float AnchorMin, float AnchorMax, float OffsetStart, float OffsetEnd,
	    float Alignment, float PointSize, float& OutPosition, float& OutSize)
	{
		if (AnchorMin != AnchorMax)
		{
			// In a parent of 1000, anchors 0.25 and 0.75 with offsets 10 and 20 give position 260
			// and size 470.
			OutPosition = AnchorMin * ParentSize + OffsetStart;
			OutSize = FMath::Max(0.0f, AnchorMax * ParentSize - OutPosition - OffsetEnd);
			return;
		}
		OutSize = PointSize;
		// Anchor 0.5 in 1000 with no offset, size 200 and alignment 0.5 gives position 400.
		OutPosition = AnchorMin * ParentSize + OffsetStart - PointSize * Alignment;
	}
}

void UMGPrivate::ArrangeAnchored(const FVector2D& ParentSize, const FAnchors& Anchors, const FMargin& Offsets,
    const FVector2D& Alignment, const FVector2D& PointSize, FVector2D& OutPosition, FVector2D& OutSize)
{
	ArrangeAxis(ParentSize.X, Anchors.Minimum.X, Anchors.Maximum.X, Offsets.Left, Offsets.Right, Alignment.X,
	    PointSize.X, OutPosition.X, OutSize.X);
	ArrangeAxis(ParentSize.Y, Anchors.Minimum.Y, Anchors.Maximum.Y, Offsets.Top, Offsets.Bottom, Alignment.Y,
	    PointSize.Y, OutPosition.Y, OutSize.Y);
}

FGeometry UMGPrivate::GetViewportWidgetGeometry(const UGameViewportClient& Viewport, const UWidget& Widget)
{
	FVector2D ViewportSize;
	Viewport.GetViewportSize(ViewportSize);
	const FGeometry ViewportGeometry(FVector2D(0.0f, 0.0f), ViewportSize);
	const UUserWidget* UserWidget = Cast<UUserWidget>(&Widget);
	if (!UserWidget)
	{
		return ViewportGeometry;
	}
	const FMargin Offsets = UserWidget->GetFullScreenOffset();
	FVector2D Position;
	FVector2D Size;
	// Right and bottom offsets are passed twice: they act as margins on a stretched axis and as
	// the size on a point-anchored one.
	ArrangeAnchored(ViewportSize, UserWidget->GetAnchorsInViewport(), Offsets, UserWidget->GetAlignmentInViewport(),
	    FVector2D(Offsets.Right, Offsets.Bottom), Position, Size);
	return ViewportGeometry.MakeChild(Position, Size);
}
