#include "Components/ScrollBox.h"

#include "Components/ScrollBoxSlot.h"

UClass* UScrollBox::GetSlotClass() const
{
	return UScrollBoxSlot::StaticClass();
}

namespace
{
	FMargin PaddingOf(const UPanelSlot* PanelSlot)
	{
		const UScrollBoxSlot* ScrollSlot = Cast<UScrollBoxSlot>(PanelSlot);
		return ScrollSlot ? ScrollSlot->Padding : FMargin();
	}
}

float UScrollBox::GetContentHeight() const
{
	float Height = 0.0f;
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		if (PanelSlot && PanelSlot->Content && PanelSlot->Content->GetVisibility() != ESlateVisibility::Collapsed)
		{
			Height += PanelSlot->Content->GetDesiredSize().Y + PaddingOf(PanelSlot).GetTotalSpaceAlong(false);
		}
	}
	return Height;
}

float UScrollBox::GetScrollOffsetOfEnd() const
{
	return FMath::Max(0.0f, GetContentHeight() - GetCachedGeometry().GetLocalSize().Y);
}

void UScrollBox::ScrollToStart()
{
	ScrollOffset = 0.0f;
}

void UScrollBox::ScrollToEnd()
{
	ScrollOffset = GetScrollOffsetOfEnd();
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
	ScrollOffset = FMath::Clamp(NewScrollOffset, 0.0f, GetScrollOffsetOfEnd());
}

void UScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	const float Width = AllottedGeometry.GetLocalSize().X;
	float Top = -ScrollOffset;
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		UWidget* Child = PanelSlot ? PanelSlot->Content : nullptr;
		if (!Child || Child->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = PaddingOf(PanelSlot);
		const float Height = Child->GetDesiredSize().Y;
		OutChildren.Add({Child, AllottedGeometry.MakeChild(FVector2D(Padding.Left, Top + Padding.Top),
		                            FVector2D(FMath::Max(0.0f, Width - Padding.Left - Padding.Right), Height))});
		Top += Height + Padding.Top + Padding.Bottom;
	}
}

FVector2D UScrollBox::GetDesiredSize() const
{
	FVector2D Size(0.0f, GetContentHeight());
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		if (PanelSlot && PanelSlot->Content)
		{
			Size.X = FMath::Max(
			    Size.X, PanelSlot->Content->GetDesiredSize().X + PaddingOf(PanelSlot).GetTotalSpaceAlong(true));
		}
	}
	return Size;
}
