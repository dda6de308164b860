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
	FVector2D GetDesiredSize() const override;
	bool ClipsChildrenToBounds() const override { return true; }

protected:
	UClass* GetSlotClass() const override;

private:
	float GetContentHeight() const;
	float ScrollOffset = 0.0f;
};
