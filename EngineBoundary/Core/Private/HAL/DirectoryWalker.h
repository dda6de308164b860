// Folder-tree walker behind IFileManager::FindFilesRecursive: POSIX only, UTF-8 byte paths, no engine types.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/** What to list, how far links are followed, and where to send what was passed over. */
struct FDirectoryWalkOptions
{
	/** Matched against each entry's name (not its path). "*" and "*.*" match every name, dotless ones included;
	 *  otherwise a glob where '*' is any run of characters and '?' exactly one, ASCII letters compared without case. */
	std::string Pattern = "*";
	/** List everything that is not a folder: regular files and also links to them, FIFOs, sockets and devices. */
	bool bFiles = true;
	/** List folders (and links to folders), without a trailing '/'. */
	bool bDirectories = false;
	/** A real path (links resolved, no trailing '/'). A link to a folder whose real path is not inside it is neither
	 *  listed nor walked, and goes to OnLinkOutside. Empty: every link to a folder is followed. */
	std::string Bound;
	/** Called once per entry that was skipped: the path as it would have been listed, and the errno that stopped it
	 *  (ENOENT for a missing start, a dangling link or a folder that vanished; ELOOP for a link loop; EACCES for an
	 *  unreadable folder; EILSEQ for a name that is not valid UTF-8, which is neither listed nor walked).
	 *  May be empty. */
	std::function<void(const std::string& Path, int Errno)> OnError;
	/** Called once per link to a folder passed over because it leads out of Bound: the link's path as it would have
	 *  been listed, and the real path it leads to. May be empty. */
	std::function<void(const std::string& Link, const std::string& Target)> OnLinkOutside;
	/** Asked before each folder is read; true ends the walk there, with what was listed so far. May be empty. */
	std::function<bool()> ShouldStop;
};

/** Matching entries of one folder, handed on together: an entry's path is Folder + '/' + its name. The views point
 *  into the walk's own buffers and hold only during the call. */
struct FFolderMatches
{
	std::string_view Folder;
	std::vector<std::string_view> Names;
};

/**
 * Hands every matching entry below Start, at any depth, to OnMatches, one or more calls per folder.
 *
 * Paths are Start followed by the names on the way, with exactly one '/' between parts, whether or not Start ends
 * in '/'. Order: within a folder, the file system's own (as getdents64 returns the entries); a folder's own matches
 * come before anything from its subfolders, which are walked in that order, depth first. Links to folders are
 * followed (within Options.Bound), but a folder (device and inode) is walked only the first time it is reached, so a
 * link loop or a second link to the same folder adds nothing more; folders reached through a link are walked after
 * every folder reachable without one, so a folder found both ways is listed under its own path. "." and ".." are
 * never listed. Entries that cannot be read go to Options.OnError and the walk carries on with the rest.
 */
void WalkDirectoryTree(const std::string& Start, const FDirectoryWalkOptions& Options,
    const std::function<void(const FFolderMatches& Matches)>& OnMatches);

/** The same walk, appending each matching path to OutPaths (which is not cleared). */
void WalkDirectoryTree(
    const std::string& Start, const FDirectoryWalkOptions& Options, std::vector<std::string>& OutPaths);

/** The name test of WalkDirectoryTree, exposed so callers and tests can use the same rule. */
bool MatchesDirectoryWalkPattern(std::string_view Name, std::string_view Pattern);

/** True when Path is Folder or lies below it; both are real paths without a trailing '/' (except "/"). */
bool IsPathInside(const std::string& Path, const std::string& Folder);
