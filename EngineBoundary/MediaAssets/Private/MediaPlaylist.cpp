#include "MediaPlaylist.h"

#include "MediaAssetsPrivate.h"

bool UMediaPlaylist::Add(const FString& PathOrUrl)
{
	if (PathOrUrl.IsEmpty())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: an empty path or URL cannot join the play list"), *GetName());
		return false;
	}
	Items.Add(PathOrUrl);
	return true;
}

FString UMediaPlaylist::Get(int32 Index) const
{
	if (!Items.IsValidIndex(Index))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: no play list entry %d (it has %d)"), *GetName(), Index, Items.Num());
		return FString();
	}
	return Items[Index];
}

int32 UMediaPlaylist::Num() const
{
	return Items.Num();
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
