// A panel that places each child at the position and size its slot gives.
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "CanvasPanel.generated.h"

class UCanvasPanelSlot;

UCLASS()
class UMG_API UCanvasPanel : public UPanelWidget
{
	GENERATED_BODY()

public:
	UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);

	/** Paint order: by slot z-order, then by child order. */
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;
	/** The smallest size that holds every child's rectangle. */
	FVector2D GetDesiredSize() const override;

protected:
	UClass* GetSlotClass() const override;
};
