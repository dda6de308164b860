/*
 * Lays out a vertical stack of children shifted up by a scroll offset. Each row's height is its
 * child's desired height plus padding, and summed rows give the content height, which together
 * with the cached geometry bounds the offset. Both arrange methods place children through
 * StackChildren, so full and culled layouts agree on every position; they differ only in what
 * their visitor adds and when it stops. The scroll bar reads its own running height, kept between
 * calls, which may trail the exact sum.
 */
#include "Components/ScrollBox.h"

#include "UObject/ObjectChangeNotes.h"

#include "Components/ScrollBoxSlot.h"

UClass* UScrollBox::GetSlotClass() const
{
	return UScrollBoxSlot::StaticClass();
}

namespace
{
	FMargin PaddingOf(const UPanelSlot* PanelSlot)
	{
		// A slot of another class, or a null one, counts as having no padding.
		const UScrollBoxSlot* ScrollSlot = Cast<UScrollBoxSlot>(PanelSlot);
		return ScrollSlot ? ScrollSlot->Padding : FMargin();
	}
}

namespace
{
	/** The height a slot takes in the stack: nothing when it is empty or its widget collapsed. */
	float RowHeightOf(const UPanelSlot* PanelSlot)
	{
		if (PanelSlot && PanelSlot->Content && PanelSlot->Content->GetVisibility() != ESlateVisibility::Collapsed)
		{
			return PanelSlot->Content->GetDesiredSize().Y + PaddingOf(PanelSlot).GetTotalSpaceAlong(false);
		}
		return 0.0f;
	}
}

float UScrollBox::GetContentHeight() const
{
	float Height = 0.0f;
	for (UPanelSlot* PanelSlot : GetSlots())
	{
		Height += RowHeightOf(PanelSlot);
	}
	return Height;
}

// Spreads measuring of long lists over calls: each call re-measures the next RowsMeasuredPerCall
// rows and corrects the sum by their differences. With 1000 rows and 100 per call, a changed row
// shows in the result after at most 10 calls.
float UScrollBox::GetScrollBarContentHeight() const
{
	const TArray<UPanelSlot*>& Slots = GetSlots();
	const int32 NumRows = Slots.Num();
	// Short lists, and lists whose row count changed, are measured in full. This also keeps
	// NextRowToMeasure a valid index below and the modulo away from zero rows.
	if (NumRows <= RowsMeasuredPerCall || MeasuredRows.Num() != NumRows)
	{
		MeasuredRows.SetNum(NumRows);
		MeasuredHeight = 0.0f;
		for (int32 Row = 0; Row < NumRows; ++Row)
		{
			MeasuredRows[Row] = RowHeightOf(Slots[Row]);
			MeasuredHeight += MeasuredRows[Row];
		}
		NextRowToMeasure = 0;
		return MeasuredHeight;
	}
	for (int32 Step = 0; Step < RowsMeasuredPerCall; ++Step)
	{
		const int32 Row = NextRowToMeasure;
		const float Height = RowHeightOf(Slots[Row]);
		MeasuredHeight += Height - MeasuredRows[Row];
		MeasuredRows[Row] = Height;
		NextRowToMeasure = (Row + 1) % NumRows;
		if (NextRowToMeasure == 0)
		{
			// Once round, the sum is made afresh, so what the differences round off does not add up.
			MeasuredHeight = 0.0f;
			for (const float Measured : MeasuredRows)
			{
				MeasuredHeight += Measured;
			}
		}
	}
	return MeasuredHeight;
}

float UScrollBox::GetScrollOffsetOfEnd() const
{
	// Content of 500 in a view of 200 ends at 300; content shorter than the view gives 0, so it
	// cannot scroll.
	return FMath::Max(0.0f, GetContentHeight() - GetCachedGeometry().GetLocalSize().Y);
}

void UScrollBox::ScrollToStart()
{
	FObjectChangeNotes::NoteChanged(this);
	ScrollOffset = 0.0f;
}

void UScrollBox::ScrollToEnd()
{
	FObjectChangeNotes::NoteChanged(this);
	// The end is worked out now; rows added later do not move the offset.
	ScrollOffset = GetScrollOffsetOfEnd();
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
	FObjectChangeNotes::NoteChanged(this);
	ScrollOffset = FMath::Clamp(NewScrollOffset, 0.0f, GetScrollOffsetOfEnd());
}

template<typename FVisit>
void UScrollBox::StackChildren(const FGeometry& AllottedGeometry, FVisit&& Visit) const
{
	const float Width = AllottedGeometry.GetLocalSize().X;
	// With an offset of 50, a first child 30 high with padding of 5 above and below sits at -45,
	// and the next row starts at -10.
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
		    // Rows run downwards, so once one starts below the view the later ones do too and the
		    // walk ends. Rows above the view are skipped without ending it.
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
