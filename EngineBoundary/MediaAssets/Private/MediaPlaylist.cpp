/*
 * Holds an ordered list of media sources and steps through it in both directions, going round at
 * the ends. File paths and URLs are first wrapped in a new source object with the play list as its
 * outer, then go through the same Add as ready-made sources. The list keeps no current position:
 * the caller holds the index and passes it to each step. Input that is refused leaves the list as
 * it was.
 */
#include "MediaPlaylist.h"

#include "FileMediaSource.h"
#include "MediaAssetsPrivate.h"
#include "StreamMediaSource.h"

bool UMediaPlaylist::Add(UMediaSource* MediaSource)
{
	if (!MediaSource)
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: no media source given to add"), *GetName());
		return false;
	}
	Items.Add(MediaSource);
	return true;
}

bool UMediaPlaylist::AddFile(const FString& FilePath)
{
	if (FilePath.IsEmpty())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: no file path given to add"), *GetName());
		return false;
	}
	UFileMediaSource* Source = NewObject<UFileMediaSource>(this);
	Source->SetFilePath(FilePath);
	return Add(Source);
}

bool UMediaPlaylist::AddUrl(const FString& Url)
{
	UStreamMediaSource* Source = NewObject<UStreamMediaSource>(this);
	Source->StreamUrl = Url;
	if (!Source->Validate())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: cannot add '%s': a URL is written scheme://..."), *GetName(), *Url);
		return false;
	}
	return Add(Source);
}

UMediaSource* UMediaPlaylist::Get(int32 Index)
{
	return Items.IsValidIndex(Index) ? Items[Index] : nullptr;
}

UMediaSource* UMediaPlaylist::GetNext(int32& InOutIndex)
{
	// An empty list leaves the index alone and returns before the modulo by zero.
	if (Items.Num() == 0)
	{
		return nullptr;
	}
	// With 3 items, INDEX_NONE gives 0, 1 gives 2, and 2 wraps to 0.
	InOutIndex = (InOutIndex == INDEX_NONE || InOutIndex < 0) ? 0 : (InOutIndex + 1) % Items.Num();
	return Items[InOutIndex];
}

UMediaSource* UMediaPlaylist::GetPrevious(int32& InOutIndex)
{
	if (Items.Num() == 0)
	{
		return nullptr;
	}
	// With 3 items, 2 gives 1, while 0 and INDEX_NONE wrap to 2, as does an index past the end.
	InOutIndex = (InOutIndex <= 0 || InOutIndex > Items.Num()) ? Items.Num() - 1 : InOutIndex - 1;
	return Items[InOutIndex];
}

void UMediaPlaylist::Insert(UMediaSource* MediaSource, int32 Index)
{
	// An Index equal to Num() is allowed and appends.
	if (!MediaSource || Index < 0 || Index > Items.Num())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: cannot insert %s at %d (it has %d)"), *GetName(),
		    MediaSource ? *MediaSource->GetName() : TEXT("no media source"), Index, Items.Num());
		return;
	}
	Items.Insert(MediaSource, Index);
}

int32 UMediaPlaylist::Num()
{
	return Items.Num();
}

bool UMediaPlaylist::Remove(UMediaSource* MediaSource)
{
	// A source listed more than once loses all its entries.
	return MediaSource && Items.Remove(MediaSource) > 0;
}

bool UMediaPlaylist::RemoveAt(int32 Index)
{
	if (!Items.IsValidIndex(Index))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: no play list entry %d to remove (it has %d)"), *GetName(), Index,
		    Items.Num());
		return false;
	}
	Items.RemoveAt(Index);
	return true;
}

bool UMediaPlaylist::Replace(int32 Index, UMediaSource* Replacement)
{
	if (!Replacement || !Items.IsValidIndex(Index))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: cannot replace entry %d (it has %d) with %s"), *GetName(), Index,
		    Items.Num(), Replacement ? *Replacement->GetName() : TEXT("no media source"));
		return false;
	}
	Items[Index] = Replacement;
	return true;
}
