// An image drawn with a brush and a tint.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectChangeNotes.h"
#include "Components/Widget.h"
#include "Styling/SlateBrush.h"
#include "Image.generated.h"

UCLASS()
class UMG_API UImage : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	FSlateBrush Brush;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	FLinearColor ColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	void SetBrush(const FSlateBrush& InBrush)
	{
		Brush = InBrush;
		FObjectChangeNotes::NoteChanged(this);
	}
	/** The alpha of ColorAndOpacity. */
	void SetOpacity(float InOpacity)
	{
		ColorAndOpacity.A = InOpacity;
		FObjectChangeNotes::NoteChanged(this);
	}
	void SetColorAndOpacity(FLinearColor InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		FObjectChangeNotes::NoteChanged(this);
	}
	/** The brush's ImageSize: the size the image asks of its parent. */
	void SetBrushSize(FVector2D DesiredSize)
	{
		Brush.ImageSize = DesiredSize;
		FObjectChangeNotes::NoteChanged(this);
	}

	FVector2D GetDesiredSize() const override { return Brush.ImageSize; }
};
