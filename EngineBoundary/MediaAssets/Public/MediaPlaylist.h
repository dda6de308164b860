// A play list: media file paths and URLs in the order they play.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaPlaylist.generated.h"

/**
 * Entries are what the media player opens: an absolute or relative file path, a "file://" URL or
 * another URL. The player opens entries with a scheme other than "file" as URLs, the rest as files.
 */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaPlaylist : public UObject
{
	GENERATED_BODY()

public:
	/** Appends an entry; an empty one is refused. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool Add(const FString& PathOrUrl);

	/** The entry at Index; empty (and logged) when there is none. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlaylist")
	FString Get(int32 Index) const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlaylist")
	int32 Num() const;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool RemoveAt(int32 Index);

	/** The entries, in play order. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Playlist)
	TArray<FString> Items;
};
