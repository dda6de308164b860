// An image drawn with a brush and a tint.
#pragma once

#include "CoreMinimal.h"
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

	void SetBrush(const FSlateBrush& InBrush) { Brush = InBrush; }
	/** The alpha of ColorAndOpacity. */
	void SetOpacity(float InOpacity) { ColorAndOpacity.A = InOpacity; }
	void SetColorAndOpacity(FLinearColor InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	/** The brush's ImageSize: the size the image asks of its parent. */
	void SetBrushSize(FVector2D DesiredSize) { Brush.ImageSize = DesiredSize; }

	FVector2D GetDesiredSize() const override { return Brush.ImageSize; }
};
