// A panel that gives its one child a desired size of its choosing, within bounds and aspect ratios.
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "SizeBox.generated.h"

// Each limit is a pair: a float with the value and a bit that says whether it applies. Overrides
// and minimum and maximum sizes shape what the box asks of its parent; the aspect ratios act
// later, on the area the parent actually gave, so the child keeps its proportions even when that
// area differs from the size asked for.
UCLASS()
class UMG_API USizeBox : public UContentWidget
{
	GENERATED_BODY()

public:
	// Editable in the details panel only while its bit is set. Blueprints can read it but not
	// assign it, so they go through SetWidthOverride, which keeps value and bit in step. Once the
	// bit is on, 0 is a real width and not a sign for unset.
	UPROPERTY(
	    EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (editcondition = "bOverride_WidthOverride"))
	float WidthOverride = 0.0f;

	// Independent of the width, so one axis can be fixed while the other still follows the
	// content.
	UPROPERTY(
	    EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (editcondition = "bOverride_HeightOverride"))
	float HeightOverride = 0.0f;

	// A floor under the content's own width: at 120, content that desires 80 asks for 120, and
	// content that desires 150 keeps 150.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout",
	    meta = (editcondition = "bOverride_MinDesiredWidth"))
	float MinDesiredWidth = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout",
	    meta = (editcondition = "bOverride_MinDesiredHeight"))
	float MinDesiredHeight = 0.0f;

	// Counts only while the width has no override: content that desires 300 under a maximum of 200
	// asks for 200, but a width override of 250 asks for 250.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout",
	    meta = (editcondition = "bOverride_MaxDesiredWidth"))
	float MaxDesiredWidth = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout",
	    meta = (editcondition = "bOverride_MaxDesiredHeight"))
	float MaxDesiredHeight = 0.0f;

	/** Width over height; the child's area is narrowed to keep within the two. */
	UPROPERTY(
	    EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (editcondition = "bOverride_MinAspectRatio"))
	float MinAspectRatio = 1.0f;

	// An area 200 wide and 100 high has ratio 2, above a maximum of 1, so the child gets 100 by
	// 100 with 50 left free on each side.
	UPROPERTY(
	    EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (editcondition = "bOverride_MaxAspectRatio"))
	float MaxAspectRatio = 1.0f;

	// InlineEditConditionToggle shows the bit as a check box beside the property whose
	// editcondition names it. Those conditions are strings, so renaming a bit means changing its
	// string too.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_WidthOverride : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_HeightOverride : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MinDesiredWidth : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MinDesiredHeight : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MaxDesiredWidth : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MaxDesiredHeight : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MinAspectRatio : 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Child Layout", meta = (InlineEditConditionToggle))
	uint8 bOverride_MaxAspectRatio : 1;

	/** Starts SelfHitTestInvisible, as the engine's layout boxes do. */
	USizeBox(const FObjectInitializer& ObjectInitializer);

	/** Each setter turns its override on; each Clear turns it off. */
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetWidthOverride(float InWidthOverride);
	// The width then follows the content again, within whichever minimum and maximum are still
	// set.
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearWidthOverride();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetHeightOverride(float InHeightOverride);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearHeightOverride();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMinDesiredWidth(float InMinDesiredWidth);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMinDesiredWidth();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMinDesiredHeight(float InMinDesiredHeight);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMinDesiredHeight();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMaxDesiredWidth(float InMaxDesiredWidth);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMaxDesiredWidth();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMaxDesiredHeight(float InMaxDesiredHeight);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMaxDesiredHeight();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMinAspectRatio(float InMinAspectRatio);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMinAspectRatio();
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void SetMaxAspectRatio(float InMaxAspectRatio);
	UFUNCTION(BlueprintCallable, Category = "Layout|Size Box")
	void ClearMaxAspectRatio();

	/** The overrides where set, else the content's desired size within the minimum and maximum set. */
	FVector2D GetDesiredSize() const override;
	/** The content fills the box, narrowed and centred to keep the aspect ratios that are set. */
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;
};
