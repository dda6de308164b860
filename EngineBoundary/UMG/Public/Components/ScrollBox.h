// A panel that stacks its children from top to bottom and scrolls them.
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "ScrollBox.generated.h"

UCLASS()
class UMG_API UScrollBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	/** Back to the first child. */
	void ScrollToStart();
	/** So that the last child's bottom meets the box's bottom (or to the start when everything fits). */
	void ScrollToEnd();
	/** Distance scrolled from the top, in local units; clamped to what the children allow. */
	void SetScrollOffset(float NewScrollOffset);
	float GetScrollOffset() const { return ScrollOffset; }
	/** The furthest the box can scroll with its current children and size. */
	float GetScrollOffsetOfEnd() const;

	/** Each child is as wide as the box and as high as it desires, plus its slot's padding. */
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;
	/** Only the children whose rows meet the view's height: those above it are stepped over, those below never reached.
	 */
	void ArrangeChildrenInView(const FGeometry& AllottedGeometry, const FVector2D& ViewMin, const FVector2D& ViewMax,
	    TArray<FArrangedUWidget>& OutChildren) const override;
	FVector2D GetDesiredSize() const override;
	/** Boundary: the height of every shown child with its padding. */
	float GetContentHeight() const;
	/**
	 * Boundary: GetContentHeight as the scroll bar shows it, asked every frame. Up to RowsMeasuredPerCall
	 * children it is exact; with more, a slice of them is measured again per call (all of them when
	 * their number changes), so a frame costs no more than the view shows and a row that changes out
	 * of view reaches the bar within a few frames.
	 */
	float GetScrollBarContentHeight() const;
	static constexpr int32 RowsMeasuredPerCall = 256;
	bool ClipsChildrenToBounds() const override { return true; }

protected:
	UClass* GetSlotClass() const override;

private:
	/** Children from the top, each placed below the last; stops when Visit returns false. */
	template<typename FVisit>
	void StackChildren(const FGeometry& AllottedGeometry, FVisit&& Visit) const;

	float ScrollOffset = 0.0f;
	/** What GetScrollBarContentHeight measured of each slot, their sum, and the slot it measures next. */
	mutable TArray<float> MeasuredRows;
	mutable float MeasuredHeight = 0.0f;
	mutable int32 NextRowToMeasure = 0;
};
