// The engine's file manager: the part of it that lists folders.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <string>

class CORE_API IFileManager
{
public:
	virtual ~IFileManager() = default;
	static IFileManager& Get();

	/**
	 * Full paths, built from StartDirectory, of every file (and/or folder) below it at any depth
	 * whose name matches Filename ("*" and "*.*" match every name). Entries come as the engine lists
	 * them, unsorted: a folder's own entries in the file system's order, then each subfolder's in turn.
	 * Folders that cannot be read, link loops and a missing start folder are skipped and logged.
	 * Unlike the engine, which follows every link, a link to a folder out of the project (see
	 * HAL/FolderLinks.h) is not followed, and links that loop or lead nowhere and names that are not
	 * valid UTF-8 are not listed: each is logged, naming it.
	 */
	virtual void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename,
	    bool Files, bool Directories, bool bClearFileNames = true);
	/** Names (not paths) of the entries of one folder matching Filename, in the file system's order (unsorted);
	 *  links that loop or lead nowhere and names that are not valid UTF-8 are logged and not listed. */
	virtual void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories);
	virtual int64 FileSize(const TCHAR* Filename);
	virtual bool DirectoryExists(const TCHAR* InDirectory);
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false);
	virtual bool Delete(const TCHAR* Filename);
};

/** Reads and writes whole files. */
struct CORE_API FFileHelper
{
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename);
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename);

	/**
	 * Boundary: reads a whole regular file of at most MaxBytes. False, with OutReason saying why in a phrase
	 * ("it is a folder, not a file", "it is 70000000 bytes, above the limit of 64 MB", "the path is too long for
	 * the system ..."), when it cannot be read or memory runs out; the engine reads any file, however large.
	 */
	static bool LoadFileToArrayWithin(TArray<uint8>& Result, const TCHAR* Filename, int64 MaxBytes, FString& OutReason);
	/** Boundary: the same, the file read as UTF-8 text; a line that is not valid UTF-8 is refused, its bytes shown. */
	static bool LoadFileToStringWithin(FString& Result, const TCHAR* Filename, int64 MaxBytes, FString& OutReason);
	/**
	 * Boundary: the first line of Text (counted from 1) that is not valid UTF-8, shown with its bytes escaped
	 * (\xff), or 0 when every line is. A file read as text would otherwise hold U+FFFD where the bytes were.
	 */
	static int32 FindLineNotUtf8(const std::string& Text, FString& OutEscapedLine);
	/** Boundary: "64 MB" for a limit of 64 MiB, as the limits' messages and --help name them. */
	static FString DescribeByteLimit(int64 MaxBytes);
};
