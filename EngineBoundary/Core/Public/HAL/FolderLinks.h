// Boundary only: the folder links the listing does not follow. The engine's FindFilesRecursive follows every link;
// here a link to a folder out of the project is passed over, so a course cannot list the whole file system.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** A link to a folder that FindFilesRecursive passes over: its path as it would have been listed, and the real
 *  path it leads to. */
struct FFolderLinkOutside
{
	FString Link;
	FString Target;
};

/**
 * The links to folders below StartDirectory, at any depth, that FindFilesRecursive does not follow because they lead
 * out of the project folder (or, when StartDirectory itself is not in the project, out of StartDirectory). In the
 * listing's order; nothing is logged. Names that are not valid UTF-8 are shown with their bytes as \xNN.
 */
CORE_API TArray<FFolderLinkOutside> FindFolderLinksOutsideProject(const TCHAR* StartDirectory);
