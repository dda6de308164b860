// A media source for a URL.
#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "StreamMediaSource.generated.h"

UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UStreamMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	/** StreamUrl as written. */
	FString GetUrl() const override;
	/** StreamUrl holds "://". */
	bool Validate() const override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Stream)
	FString StreamUrl;
};
