// What a media player opens: a media source names media by a URL and says whether it can be tried.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaSource.generated.h"

UCLASS(Abstract, BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaSource : public UObject
{
	GENERATED_BODY()

public:
	/** The URL a player opens for this source. */
	virtual FString GetUrl() const;

	/** Whether the source is worth opening at all; what the media holds is found out by opening it. */
	virtual bool Validate() const;
};
