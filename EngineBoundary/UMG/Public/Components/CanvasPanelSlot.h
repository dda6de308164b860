// A child's place on a canvas: anchors in the canvas, offsets from them, alignment, auto size and z-order.
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Widgets/Layout/Anchors.h"
#include "CanvasPanelSlot.generated.h"

/**
 * Where a canvas child sits. On an axis whose anchors are a point, Offsets holds the position from
 * the anchor (Left, Top) and the size (Right, Bottom); on an axis whose anchors stretch, all four are
 * margins from the anchors' edges.
 */
USTRUCT(BlueprintType)
struct UMG_API FAnchorData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnchorData)
	FMargin Offsets = FMargin(0.0f, 0.0f, 100.0f, 30.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnchorData)
	FAnchors Anchors = FAnchors(0.0f, 0.0f);

	/** The point of the child, as a fraction of its size, that sits at the position; unused on stretched axes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = AnchorData)
	FVector2D Alignment = FVector2D(0.0f, 0.0f);

	bool operator==(const FAnchorData& Other) const
	{
		return Offsets == Other.Offsets && Anchors == Other.Anchors && Alignment == Other.Alignment;
	}
	bool operator!=(const FAnchorData& Other) const { return !(*this == Other); }
};

UCLASS()
class UMG_API UCanvasPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	FAnchorData LayoutData;

	/** On axes whose anchors are a point, the child takes its desired size instead of the offsets' size. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	bool bAutoSize = false;

	/** Children of higher z-order are drawn (and hit) above those of lower z-order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	int32 ZOrder = 0;

	void SetLayout(const FAnchorData& InLayoutData) { LayoutData = InLayoutData; }
	FAnchorData GetLayout() const { return LayoutData; }
	/** Left and top of the offsets. */
	void SetPosition(FVector2D InPosition);
	FVector2D GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }
	/** Right and bottom of the offsets. */
	void SetSize(FVector2D InSize);
	FVector2D GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }
	void SetOffsets(FMargin InOffset) { LayoutData.Offsets = InOffset; }
	FMargin GetOffsets() const { return LayoutData.Offsets; }
	void SetAnchors(FAnchors InAnchors) { LayoutData.Anchors = InAnchors; }
	FAnchors GetAnchors() const { return LayoutData.Anchors; }
	void SetMinimum(FVector2D InMinimumAnchors) { LayoutData.Anchors.Minimum = InMinimumAnchors; }
	void SetMaximum(FVector2D InMaximumAnchors) { LayoutData.Anchors.Maximum = InMaximumAnchors; }
	void SetAlignment(FVector2D InAlignment) { LayoutData.Alignment = InAlignment; }
	FVector2D GetAlignment() const { return LayoutData.Alignment; }
	void SetAutoSize(bool InbAutoSize) { bAutoSize = InbAutoSize; }
	bool GetAutoSize() const { return bAutoSize; }
	void SetZOrder(int32 InZOrder) { ZOrder = InZOrder; }
	int32 GetZOrder() const { return ZOrder; }

	/** Boundary: the child's rectangle in the local space of a canvas of CanvasSize. */
	void GetLocalRect(const FVector2D& CanvasSize, FVector2D& OutPosition, FVector2D& OutSize) const;
};
