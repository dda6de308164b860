// Golden-test input: a struct, each enum form and a delegate at namespace scope.
#pragma once

#include "CoreMinimal.h"
#include "GalleryTypes.generated.h"

/** How a frame is scaled. */
UENUM(BlueprintType)
enum class EFrameFit : uint8
{
	/** Keep the aspect ratio. */
	Letterbox,
	Stretch UMETA(DisplayName = "Stretch to fill"),
	Crop = 5,
};

UENUM()
enum EGalleryLayer
{
	Background,
	Foreground = 0x10,
};

UENUM()
namespace EGalleryMode
{
	enum Type
	{
		Browse,
		Present UMETA(Hidden),
	};
}

UENUM()
enum class EFrameIndex : int32
{
	First = -1,
	Last = 1 << 4
};

USTRUCT(BlueprintType)
struct GALLERY_API FFrameInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Frame")
	FString Title;

	UPROPERTY()
	FTimespan Duration;

	UPROPERTY()
	uint32 bSeen : 1;

	UPROPERTY()
	EFrameFit Fit = EFrameFit::Letterbox;

	// Not reflected.
	int32 CacheKey = 0;
};

USTRUCT()
struct FTaggedFrame : public FFrameInfo
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FName> Tags;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnFrameShown, const FFrameInfo&, Frame, int32, Index);
