/*
 * Sets how far folder walks follow links, logs what they pass over and turns their byte paths into
 * FStrings. A caller takes its options from MakeWalkOptions, adds its own callbacks and starts the
 * walk, which hands back matches one folder at a time for FPathConverter. The search for links
 * leading outside is such a walk too, but it keeps only the reported links.
 */
#include "HAL/FileListing.h"

#include "Containers/UnrealStringPrivate.h"
#include "HAL/FolderLinks.h"
#include "Logging/LogMacros.h"
#include "Misc/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

DEFINE_LOG_CATEGORY_STATIC(LogFileManager, Log, All);

namespace
{
	// "" when the path does not lead anywhere.
	std::string RealPathOf(const std::string& Path)
	{
		char Real[PATH_MAX];
		return realpath(Path.c_str(), Real) ? std::string(Real) : std::string();
	}
}

FDirectoryWalkOptions FileListing::MakeWalkOptions(const std::string& Start)
{
	FDirectoryWalkOptions Options;
	const std::string Project = RealPathOf(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()).ToUtf8());
	const std::string RealStart = RealPathOf(Start);
	// Both paths are resolved first because IsPathInside compares text. With the project at /p, a
	// start of /p/a is bound by /p, while a start of /q is bound by /q.
	Options.Bound = !Project.empty() && IsPathInside(RealStart, Project) ? Project : RealStart;
	return Options;
}

void FileListing::LogSkipped(const std::string& Path, int Errno)
{
	const FString Shown = FString::FromUtf8Escaped(Path);
	if (Errno == EILSEQ)
	{
		UE_LOG(LogFileManager, Warning, TEXT("Skipped '%s' while listing: its name is not valid UTF-8"), *Shown);
		return;
	}
	UE_LOG(LogFileManager, Warning, TEXT("Skipped '%s' while listing: %s"), *Shown, *FString(std::strerror(Errno)));
}

void FileListing::LogLinkOutsideOnce(const std::string& Link, const std::string& Target, const std::string& Bound)
{
	static std::mutex Mutex;
	static std::set<std::string> Logged;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Only the link's path is the key, so the same link is not logged again for another target
		// or bound. The lock covers the set alone and is released before logging.
		if (!Logged.insert(Link).second)
		{
			return;
		}
	}
	UE_LOG(LogFileManager, Warning,
	    TEXT("Not following the folder link '%s' while listing: it leads to '%s', outside '%s'"),
	    *FString::FromUtf8Escaped(Link), *FString::FromUtf8Escaped(Target), *FString::FromUtf8Escaped(Bound));
}

void FileListing::FPathConverter::Append(const FFolderMatches& Matches)
{
	// Never more UTF-16 units than UTF-8 bytes.
	Prefix.resize(Matches.Folder.size() + 1);
	const int32 FolderUnits =
	    UnrealStringPrivate::DecodeUtf8(Matches.Folder.data(), Matches.Folder.size(), Prefix.data());
	// Decoding may give fewer units than Prefix has room for, so the slash goes right behind the
	// last one written. A walk from "/" has an empty folder path and leaves just the slash.
	Prefix[(size_t)FolderUnits] = TEXT('/');
	for (const std::string_view Name : Matches.Names)
	{
		Out.push_back(FString::FromUtf8AfterPrefix(Prefix.data(), FolderUnits + 1, Name.data(), Name.size()));
	}
}

TArray<FFolderLinkOutside> FindFolderLinksOutsideProject(const TCHAR* StartDirectory)
{
	TArray<FFolderLinkOutside> Links;
	if (!StartDirectory)
	{
		return Links;
	}
	const std::string Start = FString(StartDirectory).ToUtf8();
	FDirectoryWalkOptions Options = FileListing::MakeWalkOptions(Start);
	// Folders are off by default, so nothing matches; links are still resolved, since the walk
	// does that before it filters.
	Options.bFiles = false;
	Options.OnLinkOutside = [&Links](const std::string& Link, const std::string& Target)
	{
		Links.Add(FFolderLinkOutside{FString::FromUtf8Escaped(Link), FString::FromUtf8Escaped(Target)});
	};
	WalkDirectoryTree(Start, Options, [](const FFolderMatches&) {});
	return Links;
}
