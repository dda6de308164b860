/*
 * Places children by the anchors, offsets and alignment kept in their canvas slots. Both arranging
 * and measuring go through the slot's GetLocalRect, the first with the real canvas size and the
 * second with a size of zero. The setters write into the same four offsets that act as margins on
 * a stretched axis.
 */
#include "Components/CanvasPanel.h"

#include "Components/CanvasPanelSlot.h"
#include "Layout/AnchoredLayout.h"

// [SECTION] UCanvasPanelSlot

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
	// On a stretched axis Left and Top are margins, not a position.
	LayoutData.Offsets.Left = InPosition.X;
	LayoutData.Offsets.Top = InPosition.Y;
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
	// Right and Bottom hold the size only on an axis that is not stretched.
	LayoutData.Offsets.Right = InSize.X;
	LayoutData.Offsets.Bottom = InSize.Y;
}

void UCanvasPanelSlot::GetLocalRect(const FVector2D& CanvasSize, FVector2D& OutPosition, FVector2D& OutSize) const
{
	// Auto-size takes the content's desired size in place of the stored one; an empty slot falls
	// back to the stored size.
	const FVector2D PointSize = bAutoSize && Content ? Content->GetDesiredSize() : GetSize();
	UMGPrivate::ArrangeAnchored(
	    CanvasSize, LayoutData.Anchors, LayoutData.Offsets, LayoutData.Alignment, PointSize, OutPosition, OutSize);
}

// [SECTION] UCanvasPanel

UClass* UCanvasPanel::GetSlotClass() const
{
	// AddChild creates its slots from this class, which is what lets the cast in AddChildToCanvas
	// succeed.
	return UCanvasPanelSlot::StaticClass();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
	// Null when AddChild refuses the widget.
	return Cast<UCanvasPanelSlot>(AddChild(Content));
}

void UCanvasPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	TArray<UCanvasPanelSlot*> Ordered;
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			if (CanvasSlot->Content)
			{
				Ordered.Add(CanvasSlot);
			}
		}
	}
	// Stable: children of equal z-order keep their order, the later one on top.
	Ordered.StableSort([](const UCanvasPanelSlot* A, const UCanvasPanelSlot* B) { return A->ZOrder < B->ZOrder; });
	// Output order is paint order: z-orders 1, 0, 1 come out as the second child, then the first,
	// then the third.
	for (UCanvasPanelSlot* CanvasSlot : Ordered)
	{
		FVector2D Position;
		FVector2D Size;
		CanvasSlot->GetLocalRect(AllottedGeometry.GetLocalSize(), Position, Size);
		OutChildren.Add({CanvasSlot->Content, AllottedGeometry.MakeChild(Position, Size)});
	}
}

FVector2D UCanvasPanel::GetDesiredSize() const
{
	// The children laid out in a canvas of no size: a stretched axis asks for its two margins, a point
	// anchor for where its far edge falls.
	FVector2D Extent(0.0f, 0.0f);
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			FVector2D Position;
			FVector2D Size;
			CanvasSlot->GetLocalRect(FVector2D(0.0f, 0.0f), Position, Size);
			const FAnchors& Anchors = CanvasSlot->LayoutData.Anchors;
			const FMargin& Offsets = CanvasSlot->LayoutData.Offsets;
			// Each axis is decided separately. Left 10 and Right 20 on a stretched axis ask for
			// 30. Extent starts at zero, so a child wholly at negative coordinates adds nothing.
			Extent.X = FMath::Max(
			    Extent.X, Anchors.IsStretchedHorizontal() ? Offsets.Left + Offsets.Right : Position.X + Size.X);
			Extent.Y = FMath::Max(
			    Extent.Y, Anchors.IsStretchedVertical() ? Offsets.Top + Offsets.Bottom : Position.Y + Size.Y);
		}
	}
	return Extent;
}
