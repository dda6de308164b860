// A media source for a local file.
#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "FileMediaSource.generated.h"

/**
 * FilePath is taken as written: a relative path (anything that does not start with "/", a
 * "file://" URL included) is of the engine's base folder.
 */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UFileMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Media|FileMediaSource")
	void SetFilePath(const FString& Path);

	/** FilePath made absolute. */
	FString GetFullPath() const;

	/** "file://" and the full path. */
	FString GetUrl() const override;
	/** The file exists. */
	bool Validate() const override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = File)
	FString FilePath;
};
