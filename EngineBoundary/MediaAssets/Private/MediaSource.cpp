#include "MediaSource.h"

#include "FileMediaSource.h"
#include "Misc/Paths.h"
#include "StreamMediaSource.h"

FString UMediaSource::GetUrl() const
{
	return FString();
}

bool UMediaSource::Validate() const
{
	return false;
}

void UFileMediaSource::SetFilePath(const FString& Path)
{
	// No special case for "file://": as in the engine, such a string is a relative path that names no file.
	FilePath = Path;
	FPaths::NormalizeFilename(FilePath);
}

FString UFileMediaSource::GetFullPath() const
{
	return FPaths::ConvertRelativePathToFull(FilePath);
}

FString UFileMediaSource::GetUrl() const
{
	return TEXT("file://") + GetFullPath();
}

bool UFileMediaSource::Validate() const
{
	return !FilePath.IsEmpty() && FPaths::FileExists(GetFullPath());
}

FString UStreamMediaSource::GetUrl() const
{
	return StreamUrl;
}

bool UStreamMediaSource::Validate() const
{
	return StreamUrl.Contains(TEXT("://"));
}
