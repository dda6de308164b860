// Picture files (PNG, JPEG) that brushes name, decoded once and kept.
#pragma once

#include "CoreMinimal.h"

struct FSlateImage;

class SLATECORE_API FSlateImageFileCache
{
public:
	static FSlateImageFileCache& Get();

	/**
	 * The picture of the file at the absolute Path, decoded on its first use. Null when it does not
	 * decode: the fault is logged once, naming the file, and later calls return null quietly until
	 * Empty. The picture stays valid until Empty.
	 */
	const FSlateImage* Find(const FString& Path);
	/** Forgets every picture and fault (a changed file, another project). */
	void Empty();
	int32 Num() const;

private:
	FSlateImageFileCache();
	~FSlateImageFileCache();
	struct FImpl;
	FImpl* Impl;
};
