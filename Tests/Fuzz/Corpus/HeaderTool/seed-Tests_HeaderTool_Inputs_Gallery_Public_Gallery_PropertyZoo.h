// Golden-test input: one reflected member of every kind HeaderTool understands.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Gallery/GalleryTypes.h"
#include "Components/Widget.h"
#include "PropertyZoo.generated.h"

class UButton;

// Config = Game names the ini family that members marked Config, here bFlag, are loaded from.
UCLASS(Blueprintable, Config = Game)
class GALLERY_API UPropertyZoo : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, Category = "Numbers")
	bool bFlag;

	// Reflected as a bool held in a single bit, so access goes through a mask and the neighbouring
	// bits are kept.
	UPROPERTY(VisibleAnywhere, Category = "Numbers")
	uint32 bBit : 1;

	UPROPERTY(BlueprintReadOnly, Category = "Numbers")
	int8 Tiny;

	UPROPERTY()
	int16 Small;

	UPROPERTY()
	int32 Count = 3;

	UPROPERTY()
	int Plain;

	UPROPERTY()
	int64 Big;

	UPROPERTY()
	uint8 Byte;

	UPROPERTY()
	uint16 Word;

	UPROPERTY()
	uint32 DoubleWord;

	UPROPERTY()
	uint64 QuadWord;

	UPROPERTY()
	float Ratio;

	UPROPERTY()
	double Precise;

	UPROPERTY(EditDefaultsOnly, Category = "Text")
	FString Label;

	UPROPERTY()
	FName Id;

	UPROPERTY(Transient)
	FText Caption;

	// A reflected object pointer is a strong reference: the garbage collector keeps its target
	// alive.
	UPROPERTY()
	UObject* Anything;

	UPROPERTY()
	class UButton* ForwardButton;

	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<UWidget> WidgetClass;

	UPROPERTY()
	UClass* AnyClass;

	// Does not keep its target alive, and reads as null once the object is destroyed.
	UPROPERTY()
	TWeakObjectPtr<UObject> Watched;

	UPROPERTY()
	TArray<int32> Numbers;

	UPROPERTY()
	TArray<UWidget*> Widgets;

	UPROPERTY()
	TArray<FString> Names;

	UPROPERTY()
	TArray<EFrameFit> Fits;

	UPROPERTY()
	TEnumAsByte<EGalleryMode::Type> Mode;

	// One byte is enough here: the largest enumerator, Foreground, is 0x10, or 16.
	UPROPERTY()
	TEnumAsByte<EGalleryLayer> Layer;

	UPROPERTY()
	EFrameFit Fit;

	// Needs its signed int32 storage, since the values run from First, -1, to Last, 1 << 4 = 16.
	UPROPERTY()
	EFrameIndex Index;

	UPROPERTY()
	FFrameInfo Frame;

	UPROPERTY()
	FVector2D Size;

	UPROPERTY()
	FLinearColor Tint;

	UPROPERTY()
	FColor Border;

	UPROPERTY(BlueprintAssignable)
	FOnFrameShown OnFrameShown;

	UPROPERTY(Instanced)
	UObject* Owned;

	// One property with an array dimension of 4, not a TArray, so its length is fixed.
	UPROPERTY()
	float Samples[4];

protected:
	UPROPERTY()
	UWidget* ProtectedWidget;

private:
	UPROPERTY(meta = (AllowPrivateAccess = "true"))
	FString Secret;
};
