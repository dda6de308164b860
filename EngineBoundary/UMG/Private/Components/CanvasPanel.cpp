#include "Components/CanvasPanel.h"

#include "Components/CanvasPanelSlot.h"

// [SECTION] UCanvasPanelSlot

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
	LayoutData.Offsets.Left = InPosition.X;
	LayoutData.Offsets.Top = InPosition.Y;
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
	LayoutData.Offsets.Right = InSize.X;
	LayoutData.Offsets.Bottom = InSize.Y;
}

void UCanvasPanelSlot::GetLocalRect(FVector2D& OutPosition, FVector2D& OutSize) const
{
	OutSize = bAutoSize && Content ? Content->GetDesiredSize() : GetSize();
	OutPosition = GetPosition() - OutSize * LayoutData.Alignment;
}

// [SECTION] UCanvasPanel

UClass* UCanvasPanel::GetSlotClass() const
{
	return UCanvasPanelSlot::StaticClass();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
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
	for (UCanvasPanelSlot* CanvasSlot : Ordered)
	{
		FVector2D Position;
		FVector2D Size;
		CanvasSlot->GetLocalRect(Position, Size);
		OutChildren.Add({CanvasSlot->Content, AllottedGeometry.MakeChild(Position, Size)});
	}
}

FVector2D UCanvasPanel::GetDesiredSize() const
{
	FVector2D Extent(0.0f, 0.0f);
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			FVector2D Position;
			FVector2D Size;
			CanvasSlot->GetLocalRect(Position, Size);
			Extent.X = FMath::Max(Extent.X, Position.X + Size.X);
			Extent.Y = FMath::Max(Extent.Y, Position.Y + Size.Y);
		}
	}
	return Extent;
}
