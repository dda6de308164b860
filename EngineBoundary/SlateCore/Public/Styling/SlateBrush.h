// How an image is drawn: its resource, size, margin and tint.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Layout/Margin.h"
#include "SlateBrush.generated.h"

USTRUCT(BlueprintType)
struct SLATECORE_API FSlateBrush
{
	GENERATED_BODY()

public:
	/** The size the image wants, in local units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FVector2D ImageSize = FVector2D(32.0f, 32.0f);

	/** The part of the image that does not stretch when it is drawn as a box. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FMargin Margin;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FLinearColor TintColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	/** A texture or material asset; null draws a plain rectangle. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	UObject* ResourceObject = nullptr;

	UPROPERTY(EditAnywhere, Category = Brush)
	FName ResourceName;

	FSlateBrush() = default;

	const FVector2D& GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InImageSize) { ImageSize = InImageSize; }
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	const FName GetResourceName() const { return ResourceName; }

	bool operator==(const FSlateBrush& Other) const
	{
		return ImageSize == Other.ImageSize && Margin == Other.Margin && TintColor == Other.TintColor &&
		       ResourceObject == Other.ResourceObject && ResourceName == Other.ResourceName;
	}
	bool operator!=(const FSlateBrush& Other) const { return !(*this == Other); }
};
