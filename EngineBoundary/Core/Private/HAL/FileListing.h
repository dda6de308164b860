// What the file manager's listings share: how far links are followed, how skipped entries are logged, and the
// conversion of the walker's UTF-8 paths to FString.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/DirectoryWalker.h"

#include <string>
#include <vector>

namespace FileListing
{
	/** Options with Bound set for a walk from Start: the project folder when Start is in it, else Start itself. */
	FDirectoryWalkOptions MakeWalkOptions(const std::string& Start);

	/** Logs an entry the listing passed over, its name's invalid bytes shown as \xNN. */
	void LogSkipped(const std::string& Path, int Errno);

	/** Logs a folder link the listing does not follow as it leads out of Bound, the first time this process meets
	 *  it. */
	void LogLinkOutsideOnce(const std::string& Link, const std::string& Target, const std::string& Bound);

	/** Appends the paths of each folder's matches to Out, each made at its final size in one allocation. */
	class FPathConverter
	{
	public:
		explicit FPathConverter(std::vector<FString>& InOut) : Out(InOut) {}
		void Append(const FFolderMatches& Matches);

	private:
		std::vector<FString>& Out;
		// The folder's path in UTF-16 and a '/'.
		std::vector<TCHAR> Prefix;
	};
}
