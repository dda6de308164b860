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

template<typename FVisit>
void UScrollBox::StackChildren(const FGeometry& AllottedGeometry, FVisit&& Visit) const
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
		if (!Visit(Child, FVector2D(Padding.Left, Top + Padding.Top),
		        FVector2D(FMath::Max(0.0f, Width - Padding.Left - Padding.Right), Height)))
		{
			return;
		}
		Top += Height + Padding.Top + Padding.Bottom;
	}
}

void UScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	StackChildren(AllottedGeometry,
	    [&](UWidget* Child, const FVector2D& Position, const FVector2D& Size)
	    {
		    OutChildren.Add({Child, AllottedGeometry.MakeChild(Position, Size)});
		    return true;
	    });
}

void UScrollBox::ArrangeChildrenInView(const FGeometry& AllottedGeometry, const FVector2D& ViewMin,
    const FVector2D& ViewMax, TArray<FArrangedUWidget>& OutChildren) const
{
	const float Scale = AllottedGeometry.GetAccumulatedLayoutTransformScale();
	const float Origin = AllottedGeometry.GetAbsolutePosition().Y;
	StackChildren(AllottedGeometry,
	    [&](UWidget* Child, const FVector2D& Position, const FVector2D& Size)
	    {
		    // A pixel of slack each way: rounding to pixels must not cull a row the pass would keep.
		    const float AbsoluteTop = Origin + Position.Y * Scale;
		    if (AbsoluteTop - 1.0f > ViewMax.Y)
		    {
			    return false;
		    }
		    if (AbsoluteTop + Size.Y * Scale + 1.0f >= ViewMin.Y)
		    {
			    OutChildren.Add({Child, AllottedGeometry.MakeChild(Position, Size)});
		    }
		    return true;
	    });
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
