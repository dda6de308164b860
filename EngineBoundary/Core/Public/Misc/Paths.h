// Project folders and path helpers. Paths use "/" and folders end in "/".
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class CORE_API FPaths
{
public:
	/** The project folder relative to the executable's folder, ending in "/". */
	static FString ProjectDir();
	/** ProjectDir() + "Content/". */
	static FString ProjectContentDir();
	static FString ProjectSavedDir();
	static FString ProjectPluginsDir();
	static FString EngineDir();
	/** Makes a path absolute against the executable's folder, collapsing "." and ".." and using "/". */
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	/** The part after the last "/" or "\", extension included. */
	static FString GetCleanFilename(const FString& InPath);
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	static FString GetPath(const FString& InPath);
	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	static bool IsRelative(const FString& InPath);
	static void NormalizeFilename(FString& InPath);
	static void NormalizeDirectoryName(FString& InPath);
	static bool CollapseRelativeDirectories(FString& InPath);
	static FString Combine(const FString& A, const FString& B) { return A / B; }

	/**
	 * Boundary extension: the host (or a test) names the project folder, as the engine learns it
	 * from its command line. An absolute or relative path; kept as an absolute folder ending in "/".
	 */
	static void SetProjectDir(const FString& InProjectDir);
	/** Boundary extension: the executable's folder, ending in "/" (the engine's base folder). */
	static FString BaseDir();
};
