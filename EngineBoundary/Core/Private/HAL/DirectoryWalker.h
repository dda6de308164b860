// Folder-tree walker behind IFileManager::FindFilesRecursive: POSIX only, UTF-8 byte paths, no engine types.
#pragma once

#include <functional>
#include <string>
#include <vector>

/** What to list, and where to send the entries that could not be read. */
struct FDirectoryWalkOptions
{
	/** Matched against each entry's name (not its path). "*" and "*.*" match every name, dotless ones included;
	 *  otherwise a glob where '*' is any run of characters and '?' exactly one, ASCII letters compared without case. */
	std::string Pattern = "*";
	/** List everything that is not a folder: regular files and also links to them, FIFOs, sockets and devices. */
	bool bFiles = true;
	/** List folders (and links to folders), without a trailing '/'. */
	bool bDirectories = false;
	/** Called once per entry that was skipped: the path as it would have been listed, and the errno that stopped it
	 *  (ENOENT for a missing start, a dangling link or a folder that vanished; EACCES for an unreadable folder).
	 *  May be empty. */
	std::function<void(const std::string& Path, int Errno)> OnError;
	/** Asked before each folder is read; true ends the walk there, with what was listed so far. May be empty. */
	std::function<bool()> ShouldStop;
};

/**
 * Appends the path of every matching entry below Start, at any depth, to OutPaths (which is not cleared).
 *
 * Paths are Start followed by the names on the way, with exactly one '/' between parts, whether or not Start ends
 * in '/'. Order, as the engine's: within a folder, entries in the order the file system lists them (unsorted); a
 * folder's own matches come before anything from its subfolders; subfolders are walked in that order, depth first.
 * Links to folders are followed, but a folder (device and inode) is walked only the first time it is reached, so a
 * link loop or a second link to the same folder adds nothing more; folders reached through a link are walked after
 * every folder reachable without one, so a folder found both ways is listed under its own path. "." and ".." are never
 * listed. Entries that cannot be read go to Options.OnError and the walk carries on with the rest.
 */
void WalkDirectoryTree(
    const std::string& Start, const FDirectoryWalkOptions& Options, std::vector<std::string>& OutPaths);

/**
 * The same walk, handing each matching path to OnPath in the same order instead of storing it. The bytes are only
 * valid during the call, so a caller that converts the paths (to FString) makes no copy of its own first.
 */
void WalkDirectoryTree(const std::string& Start, const FDirectoryWalkOptions& Options,
    const std::function<void(const char* Path, size_t Length)>& OnPath);

/** The name test of WalkDirectoryTree, exposed so callers and tests can use the same rule. */
bool MatchesDirectoryWalkPattern(const std::string& Name, const std::string& Pattern);
