/*
 * Works out the engine and project folders and edits paths as text. SetProjectDir stores an
 * absolute folder, which ProjectDir re-expresses relative to the executable's folder on each call;
 * the content, saved and plugin folders are built on that. The splitting and collapsing helpers do
 * not consult the disk, so they neither follow links nor notice missing folders.
 */
#include "Misc/Paths.h"

#include "HAL/FileManager.h"
#include "Math/UnrealMathUtility.h"

#include <climits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	std::mutex GPathsMutex;
	// Empty until SetProjectDir runs, and until then ProjectDir uses the working directory. Once
	// set it ends in a slash. Guarded by GPathsMutex.
	FString GProjectDirFull;

	std::vector<FString> SplitComponents(const FString& Path)
	{
		TArray<FString> Parts;
		// Dropping empty parts makes leading, trailing and doubled slashes vanish: "/a//b/" gives
		// "a" and "b".
		Path.ParseIntoArray(Parts, TEXT("/"), true);
		return Parts.GetStdVector();
	}

	FString CurrentWorkingDir()
	{
		char Buffer[PATH_MAX];
		if (getcwd(Buffer, sizeof(Buffer)))
		{
			return FString(Buffer) / TEXT("");
		}
		return TEXT("/");
	}
}

FString FPaths::BaseDir()
{
	// Worked out on the first call and kept for the life of the process.
	static const FString Base = []()
	{
		char Buffer[PATH_MAX];
		const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return CurrentWorkingDir();
		}
		// readlink does not terminate its result, which is why one byte of the buffer was held
		// back for this.
		Buffer[Length] = 0;
		return GetPath(FString(Buffer)) + TEXT("/");
	}();
	return Base;
}

void FPaths::SetProjectDir(const FString& InProjectDir)
{
	FString Full = InProjectDir;
	// A relative folder is fixed against the working directory now, so a later change of directory
	// does not move the project.
	if (IsRelative(Full))
	{
		Full = CurrentWorkingDir() / Full;
	}
	NormalizeFilename(Full);
	CollapseRelativeDirectories(Full);
	if (!Full.EndsWith(TEXT("/")))
	{
		Full += TEXT("/");
	}
	std::lock_guard<std::mutex> Lock(GPathsMutex);
	GProjectDirFull = Full;
}

FString FPaths::ProjectDir()
{
	FString Full;
	{
		std::lock_guard<std::mutex> Lock(GPathsMutex);
		Full = GProjectDirFull;
	}
	if (Full.IsEmpty())
	{
		Full = CurrentWorkingDir();
	}
	// The engine reports the project folder relative to the executable's folder.
	const std::vector<FString> Base = SplitComponents(BaseDir());
	const std::vector<FString> Target = SplitComponents(Full);
	// Counts the leading folders both paths share. With base "/work/Engine/Bin" and project
	// "/work/Game" that is 1, so two steps up and the remaining folder give "../../Game/".
	size_t Common = 0;
	while (Common < Base.size() && Common < Target.size() && Base[Common].Equals(Target[Common]))
	{
		++Common;
	}
	FString Relative;
	for (size_t Index = Common; Index < Base.size(); ++Index)
	{
		Relative += TEXT("../");
	}
	for (size_t Index = Common; Index < Target.size(); ++Index)
	{
		Relative += Target[Index] + TEXT("/");
	}
	// Identical folders would give an empty string; "./" keeps the result a usable relative
	// prefix.
	return Relative.IsEmpty() ? FString(TEXT("./")) : Relative;
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::EngineDir()
{
	return BaseDir();
}

// Only a leading slash or backslash makes a path absolute, so an empty path and "C:/x" both count
// as relative.
bool FPaths::IsRelative(const FString& InPath)
{
	return InPath.IsEmpty() || (InPath[0] != TEXT('/') && InPath[0] != TEXT('\\'));
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// The length test keeps the root "/" from becoming empty.
	if (InPath.Len() > 1 && InPath.EndsWith(TEXT("/")))
	{
		InPath = InPath.LeftChop(1);
	}
}

// Resolves "." and ".." by text alone: "a/./b/../c/" becomes "a/c/". On false, as for "/..",
// InPath is unchanged.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	const bool bAbsolute = InPath.StartsWith(TEXT("/"));
	const bool bTrailingSlash = InPath.EndsWith(TEXT("/"));
	std::vector<FString> Kept;
	for (const FString& Part : SplitComponents(InPath))
	{
		if (Part == TEXT("."))
		{
			continue;
		}
		if (Part == TEXT(".."))
		{
			// A ".." cancels the folder before it, but not another ".."; a relative "../../x"
			// therefore keeps both.
			if (!Kept.empty() && Kept.back() != TEXT(".."))
			{
				Kept.pop_back();
				continue;
			}
			if (bAbsolute)
			{
				// Above the root: the path cannot be collapsed.
				return false;
			}
		}
		Kept.push_back(Part);
	}
	FString Result = bAbsolute ? TEXT("/") : TEXT("");
	for (size_t Index = 0; Index < Kept.size(); ++Index)
	{
		Result += Kept[Index];
		if (Index + 1 < Kept.size() || bTrailingSlash)
		{
			Result += TEXT("/");
		}
	}
	InPath = Result;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(BaseDir(), InPath);
}

// With base "/base/dir", "../x" gives "/base/x". A path that climbs above the root comes back
// normalized but not collapsed.
FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Normalized = InPath;
	NormalizeFilename(Normalized);
	FString Full = IsRelative(Normalized) ? BasePath / Normalized : Normalized;
	NormalizeFilename(Full);
	CollapseRelativeDirectories(Full);
	return Full;
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	int32 Slash = INDEX_NONE;
	int32 Backslash = INDEX_NONE;
	InPath.FindLastChar(TEXT('/'), Slash);
	InPath.FindLastChar(TEXT('\\'), Backslash);
	// INDEX_NONE is below every real index, so Max picks the later separator of either kind.
	const int32 Separator = FMath::Max(Slash, Backslash);
	return Separator == INDEX_NONE ? InPath : InPath.RightChop(Separator + 1);
}

// Removes only the last extension: "a/b.tar.gz" gives "b.tar" with the path removed.
FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
	int32 Dot = INDEX_NONE;
	if (Name.FindLastChar(TEXT('.'), Dot))
	{
		int32 Slash = INDEX_NONE;
		Name.FindLastChar(TEXT('/'), Slash);
		// A dot before the last slash belongs to a folder, so "v1.2/readme" stays whole.
		if (Dot > Slash)
		{
			Name = Name.Left(Dot);
		}
	}
	return Name;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Name = GetCleanFilename(InPath);
	int32 Dot = INDEX_NONE;
	if (!Name.FindLastChar(TEXT('.'), Dot))
	{
		return FString();
	}
	return Name.RightChop(bIncludeDot ? Dot : Dot + 1);
}

// Returns no trailing separator. Both "file" and "/file" give an empty string, while "a/b/" gives
// "a/b".
FString FPaths::GetPath(const FString& InPath)
{
	int32 Slash = INDEX_NONE;
	int32 Backslash = INDEX_NONE;
	InPath.FindLastChar(TEXT('/'), Slash);
	InPath.FindLastChar(TEXT('\\'), Backslash);
	const int32 Separator = FMath::Max(Slash, Backslash);
	return Separator == INDEX_NONE ? FString() : InPath.Left(Separator);
}

bool FPaths::FileExists(const FString& InPath)
{
	struct stat Info;
	return stat(InPath.ToUtf8().c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	struct stat Info;
	return stat(InPath.ToUtf8().c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}
