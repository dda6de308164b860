// A panel that scales its one child into its area by a stretch rule, so a video of any aspect ratio can
// be letterboxed.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectChangeNotes.h"
#include "Components/ContentWidget.h"
#include "Types/SlateEnums.h"
#include "ScaleBox.generated.h"

UCLASS()
class UMG_API UScaleBox : public UContentWidget
{
	GENERATED_BODY()

public:
	/** Starts SelfHitTestInvisible, as the engine's layout boxes do: its bars take no clicks. */
	UScaleBox(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Stretching)
	TEnumAsByte<EStretch::Type> Stretch = EStretch::ScaleToFit;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Stretching)
	TEnumAsByte<EStretchDirection::Type> StretchDirection = EStretchDirection::Both;

	/** The scale of EStretch::UserSpecified. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Stretching)
	float UserSpecifiedScale = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Stretching)
	bool IgnoreInheritedScale = false;

	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetStretch(EStretch::Type InStretch)
	{
		Stretch = InStretch;
		FObjectChangeNotes::NoteChanged(this);
	}
	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetStretchDirection(EStretchDirection::Type InStretchDirection)
	{
		StretchDirection = InStretchDirection;
		FObjectChangeNotes::NoteChanged(this);
	}
	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetUserSpecifiedScale(float InUserSpecifiedScale)
	{
		UserSpecifiedScale = InUserSpecifiedScale;
		FObjectChangeNotes::NoteChanged(this);
	}
	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetIgnoreInheritedScale(bool bInIgnoreInheritedScale)
	{
		IgnoreInheritedScale = bInIgnoreInheritedScale;
		FObjectChangeNotes::NoteChanged(this);
	}

	/** The content centred in the box at its desired size times the stretch's scale (Fill: the whole box). */
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;

	/** Boundary: the scale the content gets in an area of AreaSize. */
	float GetContentScale(const FVector2D& AreaSize) const;
};
