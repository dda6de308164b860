/*
 * Lists, measures, creates, deletes, reads and writes files through POSIX calls and standard
 * streams, with paths converted to UTF-8 on the way. Recursive listing is left to
 * WalkDirectoryTree, set up with the link bound, logging and path conversion from FileListing,
 * while FindFiles reads a single folder itself. Failures come back as false, INDEX_NONE or a list
 * without the entries concerned.
 */
#include "HAL/FileManager.h"

#include "CoreGlobals.h"
#include "HAL/FileListing.h"
#include "Logging/LogMacros.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

IFileManager& IFileManager::Get()
{
	// Made on the first call and never deleted, so it can still be used while static objects are
	// destroyed at exit.
	static IFileManager* Instance = new IFileManager();
	return *Instance;
}

void IFileManager::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename,
    bool Files, bool Directories, bool bClearFileNames)
{
	// Comes before the null check, so a null argument still leaves an empty list when clearing was
	// asked for.
	if (bClearFileNames)
	{
		FileNames.Empty();
	}
	if (!StartDirectory || !Filename)
	{
		return;
	}
	const std::string Start = FString(StartDirectory).ToUtf8();
	FDirectoryWalkOptions Options = FileListing::MakeWalkOptions(Start);
	Options.Pattern = FString(Filename).ToUtf8();
	Options.bFiles = Files;
	Options.bDirectories = Directories;
	Options.OnError = &FileListing::LogSkipped;
	// The bound is copied into the lambda here, so MakeWalkOptions has to have set it by now.
	Options.OnLinkOutside = [Bound = Options.Bound](const std::string& Link, const std::string& Target)
	{
		FileListing::LogLinkOutsideOnce(Link, Target, Bound);
	};
	// A big tree takes a while to list: a process on its way out does not wait for it.
	Options.ShouldStop = []()
	{
		return IsEngineExitRequested();
	};
	// Writes straight into the caller's array, behind whatever it still holds.
	FileListing::FPathConverter Converter(FileNames.GetStdVector());
	WalkDirectoryTree(Start, Options, [&Converter](const FFolderMatches& Matches) { Converter.Append(Matches); });
}

void IFileManager::FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories)
{
	const FString Full(Filename ? Filename : TEXT(""));
	FString Directory = Full;
	FString Pattern = TEXT("*");
	const FString Clean = Full.Mid(Full.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd) + 1);
	if (Clean.Contains(TEXT("*")) || Clean.Contains(TEXT("?")) || Clean.Contains(TEXT(".")))
	{
		Pattern = Clean;
		Directory = Full.LeftChop(Clean.Len());
	}
	// A bare pattern such as "*.txt" leaves the folder empty, which means the current one. The
	// prefix below then stays empty too, and the names resolve from there.
	DIR* Dir = opendir(Directory.IsEmpty() ? "." : Directory.ToUtf8().c_str());
	if (!Dir)
	{
		return;
	}
	// Each entry's path as bytes, so a name is looked at under the name the folder holds.
	std::string FolderPrefix = Directory.ToUtf8();
	if (!FolderPrefix.empty() && FolderPrefix.back() != '/')
	{
		FolderPrefix += '/';
	}
	TArray<FString> Found;
	while (dirent* Entry = readdir(Dir))
	{
		if (std::strcmp(Entry->d_name, ".") == 0 || std::strcmp(Entry->d_name, "..") == 0)
		{
			continue;
		}
		const std::string Path = FolderPrefix + Entry->d_name;
		if (!FString::IsValidUtf8(Entry->d_name, std::strlen(Entry->d_name)))
		{
			// Opened under its decoded name it would be another file, or none.
			FileListing::LogSkipped(Path, EILSEQ);
			continue;
		}
		struct stat Info;
		// Follows links, so a link to a folder counts as a folder.
		if (stat(Path.c_str(), &Info) != 0)
		{
			// A link that loops or leads nowhere is no file to list.
			FileListing::LogSkipped(Path, errno);
			continue;
		}
		const bool bIsDir = S_ISDIR(Info.st_mode);
		const FString Name(Entry->d_name);
		// "*.*" also takes names without a dot, as in the recursive walk.
		const bool bMatches = Pattern == TEXT("*") || Pattern == TEXT("*.*") || Name.MatchesWildcard(Pattern);
		if (bMatches && ((bIsDir && Directories) || (!bIsDir && Files)))
		{
			Found.Add(Name);
		}
	}
	closedir(Dir);
	FileNames.Append(Found);
}

int64 IFileManager::FileSize(const TCHAR* Filename)
{
	struct stat Info;
	// A folder or device gives INDEX_NONE just as a missing file does; an empty file gives 0.
	if (stat(FString(Filename).ToUtf8().c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
	{
		return INDEX_NONE;
	}
	return (int64)Info.st_size;
}

bool IFileManager::DirectoryExists(const TCHAR* InDirectory)
{
	struct stat Info;
	return stat(FString(InDirectory).ToUtf8().c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
	const std::string Full = FString(Path).ToUtf8();
	if (!Tree)
	{
		return mkdir(Full.c_str(), 0755) == 0 || errno == EEXIST;
	}
	// The search starts at 1 so that a leading slash makes no empty part. "/a/b" creates "/a" and
	// then, with no slash left, the whole path. Parts that already exist are passed over.
	for (size_t Slash = Full.find('/', 1);; Slash = Full.find('/', Slash + 1))
	{
		const std::string Part = Full.substr(0, Slash);
		if (!Part.empty() && mkdir(Part.c_str(), 0755) != 0 && errno != EEXIST)
		{
			return false;
		}
		if (Slash == std::string::npos)
		{
			return true;
		}
	}
}

bool IFileManager::Delete(const TCHAR* Filename)
{
	// Removes a link itself, not what it points to.
	return unlink(FString(Filename).ToUtf8().c_str()) == 0;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	struct stat Info;
	const std::string Path = FString(Filename).ToUtf8();
	// Only regular files: a FIFO or device named like a file would block or never end.
	if (stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
	{
		return false;
	}
	std::ifstream Stream(Path, std::ios::binary);
	if (!Stream)
	{
		return false;
	}
	std::vector<uint8>& Bytes = Result.GetStdVector();
	// Replaces what Result held; the early returns above leave it untouched.
	Bytes.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	return !Stream.bad();
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	// Bytes that are not valid UTF-8 become U+FFFD, so saving the string again need not give the
	// same file.
	Result = FString::FromUtf8((const char*)Bytes.GetData(), (SIZE_T)Bytes.Num());
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename)
{
	// Opening empties an existing file before anything is written. If it cannot be opened, the
	// write does nothing and the stream tests false.
	std::ofstream Stream(FString(Filename).ToUtf8(), std::ios::binary | std::ios::trunc);
	Stream.write((const char*)Array.GetData(), Array.Num());
	return (bool)Stream;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename)
{
	// No byte order mark is added, and a lone surrogate is saved as U+FFFD.
	const std::string Utf8 = String.ToUtf8();
	std::ofstream Stream(FString(Filename).ToUtf8(), std::ios::binary | std::ios::trunc);
	Stream.write(Utf8.data(), (std::streamsize)Utf8.size());
	return (bool)Stream;
}
