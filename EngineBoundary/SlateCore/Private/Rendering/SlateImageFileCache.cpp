/*
 * Decodes a picture file the first time its path is asked for and keeps the outcome in a map, with
 * null standing for a failure. Lookup, clearing and counting take the same mutex.
 */
#include "Rendering/SlateImageFileCache.h"

#include "Rendering/SlateImage.h"
#include "SlateRenderingPrivate.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct FSlateImageFileCache::FImpl
{
	/** Null for a file that did not decode: its fault was logged once. */
	std::map<std::u16string, std::unique_ptr<FSlateImage>> Pictures;
	mutable std::mutex Mutex;
};

FSlateImageFileCache& FSlateImageFileCache::Get()
{
	static FSlateImageFileCache* Cache = new FSlateImageFileCache();
	return *Cache;
}

FSlateImageFileCache::FSlateImageFileCache() : Impl(new FImpl()) {}

FSlateImageFileCache::~FSlateImageFileCache()
{
	delete Impl;
}

const FSlateImage* FSlateImageFileCache::Find(const FString& Path)
{
	// Held through the decode as well, so two threads asking for one new path cannot both load it;
	// the second waits, then finds the entry.
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	const std::u16string Key(*Path);
	auto Found = Impl->Pictures.find(Key);
	if (Found != Impl->Pictures.end())
	{
		return Found->second.get();
	}
	std::unique_ptr<FSlateImage> Picture(new FSlateImage());
	FString Error;
	if (!FSlateImage::LoadFile(Path, *Picture, Error))
	{
		UE_LOG(LogSlateRendering, Error, TEXT("Brush picture not drawn: %s"), *Error);
		Picture.reset();
	}
	// A null entry stops further attempts until Empty(), which also invalidates the pointers
	// returned here.
	return Impl->Pictures.emplace(Key, std::move(Picture)).first->second.get();
}

void FSlateImageFileCache::Empty()
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	Impl->Pictures.clear();
}

int32 FSlateImageFileCache::Num() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return (int32)Impl->Pictures.size();
}
