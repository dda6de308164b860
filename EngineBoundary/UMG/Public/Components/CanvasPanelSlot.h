// A child's place on a canvas: position and size from the canvas's top-left corner, and its z-order.
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "CanvasPanelSlot.generated.h"

/** Where a canvas child sits. With the boundary's top-left anchors, Offsets holds Left = X, Top = Y, Right = width,
 * Bottom = height. */
USTRUCT(BlueprintType)
struct UMG_API FAnchorData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnchorData)
	FMargin Offsets = FMargin(0.0f, 0.0f, 100.0f, 30.0f);

	/** The point of the child, as a fraction of its size, that sits at the position. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnchorData)
	FVector2D Alignment = FVector2D(0.0f, 0.0f);
};

UCLASS()
class UMG_API UCanvasPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	FAnchorData LayoutData;

	/** The child takes its desired size instead of the slot's size. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	bool bAutoSize = false;

	/** Children of higher z-order are drawn (and hit) above those of lower z-order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	int32 ZOrder = 0;

	void SetPosition(FVector2D InPosition);
	FVector2D GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }
	void SetSize(FVector2D InSize);
	FVector2D GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }
	void SetAlignment(FVector2D InAlignment) { LayoutData.Alignment = InAlignment; }
	FVector2D GetAlignment() const { return LayoutData.Alignment; }
	void SetAutoSize(bool InbAutoSize) { bAutoSize = InbAutoSize; }
	bool GetAutoSize() const { return bAutoSize; }
	void SetZOrder(int32 InZOrder) { ZOrder = InZOrder; }
	int32 GetZOrder() const { return ZOrder; }

	/** The child's rectangle in the canvas's local space. */
	void GetLocalRect(FVector2D& OutPosition, FVector2D& OutSize) const;
};
