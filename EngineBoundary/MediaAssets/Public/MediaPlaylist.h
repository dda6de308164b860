// A play list: the media sources a player steps through, in order.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaPlaylist.generated.h"

class UMediaSource;

/** Game code makes one with NewObject and hands it to UMediaPlayer::OpenPlaylist or OpenPlaylistIndex. */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaPlaylist : public UObject
{
	GENERATED_BODY()

public:
	/** Appends a source; null is refused. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool Add(UMediaSource* MediaSource);

	/** Appends a file media source for FilePath, kept as given; an empty path is refused. Whether the file is
	 * there is found out when it opens. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool AddFile(const FString& FilePath);

	/** Appends a stream media source; refused unless Url holds "://". */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool AddUrl(const FString& Url);

	/** The source at Index; null when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	UMediaSource* Get(int32 Index);

	/** The source after InOutIndex, wrapping to the first (INDEX_NONE gives the first); InOutIndex moves to it. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	UMediaSource* GetNext(int32& InOutIndex);

	/** The source before InOutIndex, wrapping to the last (INDEX_NONE gives the last); InOutIndex moves to it. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	UMediaSource* GetPrevious(int32& InOutIndex);

	/** Inserts before Index (0 to Num()); null or an index outside that is refused, with a warning. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	void Insert(UMediaSource* MediaSource, int32 Index);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	int32 Num();

	/** Removes every occurrence of MediaSource; false when it was not there. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool Remove(UMediaSource* MediaSource);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool RemoveAt(int32 Index);

	/** Puts Replacement at Index; null or an index with no source is refused. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlaylist")
	bool Replace(int32 Index, UMediaSource* Replacement);

protected:
	/** The sources, in play order. */
	UPROPERTY(EditAnywhere, Category = Playlist)
	TArray<UMediaSource*> Items;
};
