// How one open of a media player may differ from the player's own settings.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "MediaPlayerOptions.generated.h"

UENUM(BlueprintType)
enum class EMediaPlayerOptionBooleanOverride : uint8
{
	UseMediaPlayerSetting,
	Enabled,
	Disabled,
};

USTRUCT(BlueprintType)
struct MEDIAASSETS_API FMediaPlayerOptions
{
	GENERATED_BODY()

	/** Where the media starts once it has opened. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Misc")
	FTimespan SeekTime;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Misc")
	EMediaPlayerOptionBooleanOverride PlayOnOpen = EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Misc")
	EMediaPlayerOptionBooleanOverride Loop = EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting;
};
