// Iterative folder walk with getdents64: entry types from the kernel, stat only for links and unknown types.
#include "HAL/DirectoryWalker.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace
{
	// [SECTION] Name matching

	bool IsContinuationByte(char Byte)
	{
		return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
	}

	// '?' stands for one character, so a multi-byte UTF-8 sequence is stepped over whole.
	size_t NextCharacter(const std::string& Text, size_t Index)
	{
		++Index;
		while (Index < Text.size() && IsContinuationByte(Text[Index]))
		{
			++Index;
		}
		return Index;
	}

	char FoldAscii(char Byte)
	{
		return (Byte >= 'A' && Byte <= 'Z') ? static_cast<char>(Byte - 'A' + 'a') : Byte;
	}

	bool IsMatchAll(const std::string& Pattern)
	{
		return Pattern == "*" || Pattern == "*.*";
	}

	// [SECTION] Folder handles and entries

	// Keeps a folder open while its subfolders are still waiting to be opened relative to it.
	struct FFolderHandle
	{
		explicit FFolderHandle(int InFd) : Fd(InFd) {}
		~FFolderHandle() { close(Fd); }
		FFolderHandle(const FFolderHandle&) = delete;
		FFolderHandle& operator=(const FFolderHandle&) = delete;

		int Fd;
	};

	struct FPendingFolder
	{
		std::string Path;                      // as it is listed and reported
		size_t NameOffset = 0;                 // where the last part starts in Path
		std::shared_ptr<FFolderHandle> Parent; // null: open by full path
		size_t Depth = 0;
	};

	struct FEntry
	{
		size_t NameOffset; // into FFolderListing::Names, NUL-terminated there
		size_t NameLength;
		unsigned char Type; // DT_* from the kernel
	};

	struct FFolderListing
	{
		std::string Names;
		std::vector<FEntry> Entries;

		const char* NameOf(const FEntry& Entry) const { return Names.data() + Entry.NameOffset; }
	};

	// Beyond this depth subfolders are opened by full path instead, so a deep tree cannot run out of descriptors.
	constexpr size_t MaxDepthHoldingParent = 32;
	constexpr size_t ReadBufferSize = 64 * 1024;

	// Returns 0, or the errno that cut the listing short; what was read before the error is kept.
	int ReadFolder(int Fd, std::vector<char>& Buffer, FFolderListing& Out)
	{
		Out.Names.clear();
		Out.Entries.clear();
		for (;;)
		{
			const long Read = syscall(SYS_getdents64, Fd, Buffer.data(), Buffer.size());
			if (Read == 0)
			{
				return 0;
			}
			if (Read < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				return errno;
			}
			for (long Offset = 0; Offset < Read;)
			{
				const dirent64* Record = reinterpret_cast<const dirent64*>(Buffer.data() + Offset);
				Offset += Record->d_reclen;
				const char* Name = Record->d_name;
				if (Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0')))
				{
					continue;
				}
				const size_t Length = std::strlen(Name);
				Out.Entries.push_back(FEntry{Out.Names.size(), Length, Record->d_type});
				Out.Names.append(Name, Length + 1);
			}
		}
	}

	void Report(const FDirectoryWalkOptions& Options, const std::string& Path, int Errno)
	{
		if (Options.OnError)
		{
			Options.OnError(Path, Errno);
		}
	}

	// [SECTION] The walk

	// Base + '/' + Name: a child's path as it is listed and reported.
	std::string ChildPath(const std::string& Folder, size_t BaseLength, const char* Name, size_t NameLength)
	{
		std::string Path;
		Path.reserve(BaseLength + 1 + NameLength);
		Path.append(Folder, 0, BaseLength);
		Path.push_back('/');
		Path.append(Name, NameLength);
		return Path;
	}

	/** One walk's state: the folders waiting, those already walked, and buffers reused from folder to folder. */
	class FTreeWalk
	{
	public:
		FTreeWalk(const std::string& Start, const FDirectoryWalkOptions& InOptions,
		    const std::function<void(const char* Path, size_t Length)>& InOnPath)
		    : Options(InOptions), OnPath(InOnPath), bMatchAll(IsMatchAll(InOptions.Pattern)), Buffer(ReadBufferSize)
		{
			// Children are Base + '/' + name; trailing slashes are dropped so there is exactly one separator
			// ("/" gives "").
			StartBaseLength = Start.size();
			while (StartBaseLength > 0 && Start[StartBaseLength - 1] == '/')
			{
				--StartBaseLength;
			}
			FPendingFolder Root;
			Root.Path = Start;
			Stack.push_back(std::move(Root));
		}

		void Run()
		{
			FPendingFolder Folder;
			while (TakeNextFolder(Folder))
			{
				WalkFolder(Folder);
			}
		}

	private:
		/** The next folder to walk: depth first, then those reached through links; false when the walk ends. */
		bool TakeNextFolder(FPendingFolder& OutFolder)
		{
			if (Stack.empty())
			{
				if (NextThroughLink == ThroughLinks.size())
				{
					return false;
				}
				Stack.push_back(std::move(ThroughLinks[NextThroughLink++]));
			}
			if (Options.ShouldStop && Options.ShouldStop())
			{
				return false;
			}
			OutFolder = std::move(Stack.back());
			Stack.pop_back();
			return true;
		}

		void WalkFolder(FPendingFolder& Folder)
		{
			const int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
			const int Fd = Folder.Parent ? openat(Folder.Parent->Fd, Folder.Path.c_str() + Folder.NameOffset, Flags)
			                             : open(Folder.Path.c_str(), Flags);
			Folder.Parent.reset();
			if (Fd < 0)
			{
				Report(Options, Folder.Path, errno);
				return;
			}
			auto Handle = std::make_shared<FFolderHandle>(Fd);

			struct stat FolderInfo;
			if (fstat(Fd, &FolderInfo) != 0)
			{
				Report(Options, Folder.Path, errno);
				return;
			}
			if (!Visited.emplace(FolderInfo.st_dev, FolderInfo.st_ino).second)
			{
				// Reached again through a link: its entries are already listed, and descending again could loop.
				return;
			}

			const int ReadError = ReadFolder(Fd, Buffer, Listing);
			if (ReadError != 0)
			{
				Report(Options, Folder.Path, ReadError);
			}
			const size_t FolderBaseLength = Folder.Depth == 0 ? StartBaseLength : Folder.Path.size();
			ListEntries(Folder, Fd, FolderBaseLength);
			QueueSubfolders(Folder, Handle, FolderBaseLength);
		}

		/** Hands on the folder's matching entries in order, and notes its subfolders (and which are links). */
		void ListEntries(const FPendingFolder& Folder, int Fd, size_t FolderBaseLength)
		{
			Subfolders.clear();
			SubfolderIsLink.clear();
			for (size_t Index = 0; Index < Listing.Entries.size(); ++Index)
			{
				const FEntry& Entry = Listing.Entries[Index];
				const char* Name = Listing.NameOf(Entry);
				bool bIsFolder = Entry.Type == DT_DIR;
				bool bIsLink = Entry.Type == DT_LNK;
				if (Entry.Type == DT_UNKNOWN)
				{
					struct stat LinkInfo;
					bIsLink = fstatat(Fd, Name, &LinkInfo, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(LinkInfo.st_mode);
				}
				if (Entry.Type == DT_LNK || Entry.Type == DT_UNKNOWN)
				{
					// Follows the link: a link to a folder is walked, a dangling one is reported.
					struct stat Info;
					if (fstatat(Fd, Name, &Info, 0) != 0)
					{
						Report(Options, ChildPath(Folder.Path, FolderBaseLength, Name, Entry.NameLength), errno);
						continue;
					}
					bIsFolder = S_ISDIR(Info.st_mode);
				}
				if (bIsFolder)
				{
					Subfolders.push_back(Index);
					SubfolderIsLink.push_back(bIsLink);
				}
				if ((bIsFolder ? Options.bDirectories : Options.bFiles) &&
				    (bMatchAll || MatchesDirectoryWalkPattern(std::string(Name, Entry.NameLength), Options.Pattern)))
				{
					MatchPath.assign(Folder.Path, 0, FolderBaseLength);
					MatchPath.push_back('/');
					MatchPath.append(Name, Entry.NameLength);
					OnPath(MatchPath.data(), MatchPath.size());
				}
			}
		}

		/** Puts the subfolders on the stack, or behind every other folder when reached through a link. */
		void QueueSubfolders(
		    const FPendingFolder& Folder, const std::shared_ptr<FFolderHandle>& Handle, size_t FolderBaseLength)
		{
			// Pushed in reverse so the first subfolder the file system listed is walked next.
			const bool bHoldParent = Folder.Depth < MaxDepthHoldingParent;
			const size_t FirstThroughLink = ThroughLinks.size();
			for (size_t Position = Subfolders.size(); Position-- > 0;)
			{
				const FEntry& Entry = Listing.Entries[Subfolders[Position]];
				FPendingFolder Child;
				Child.Path = ChildPath(Folder.Path, FolderBaseLength, Listing.NameOf(Entry), Entry.NameLength);
				Child.NameOffset = Child.Path.size() - Entry.NameLength;
				Child.Depth = Folder.Depth + 1;
				if (SubfolderIsLink[Position])
				{
					// Opened by full path when its turn comes: no folder is held open while it waits.
					ThroughLinks.push_back(std::move(Child));
					continue;
				}
				if (bHoldParent)
				{
					Child.Parent = Handle;
				}
				Stack.push_back(std::move(Child));
			}
			// Met in reverse above; kept in the file system's order.
			std::reverse(ThroughLinks.begin() + (std::ptrdiff_t)FirstThroughLink, ThroughLinks.end());
		}

		const FDirectoryWalkOptions& Options;
		const std::function<void(const char* Path, size_t Length)>& OnPath;
		const bool bMatchAll;
		size_t StartBaseLength = 0;

		std::vector<FPendingFolder> Stack;
		std::set<std::pair<dev_t, ino_t>> Visited;
		std::vector<char> Buffer;
		FFolderListing Listing;
		std::vector<size_t> Subfolders;
		std::vector<bool> SubfolderIsLink;
		// Folders reached through a link wait until every folder reachable without one is walked, so that a
		// folder seen both ways is listed under its own path. In the order they were met.
		std::vector<FPendingFolder> ThroughLinks;
		size_t NextThroughLink = 0;
		// Each match's path is built here and handed on, so listing a file allocates nothing.
		std::string MatchPath;
	};
} // namespace

bool MatchesDirectoryWalkPattern(const std::string& Name, const std::string& Pattern)
{
	if (IsMatchAll(Pattern))
	{
		return true;
	}
	// Greedy glob with one backtrack point: the last '*' seen retries one character further on each mismatch.
	size_t NameIndex = 0;
	size_t PatternIndex = 0;
	size_t StarPattern = std::string::npos;
	size_t StarName = 0;
	while (NameIndex < Name.size())
	{
		if (PatternIndex < Pattern.size() && Pattern[PatternIndex] == '*')
		{
			StarPattern = PatternIndex++;
			StarName = NameIndex;
		}
		else if (PatternIndex < Pattern.size() && Pattern[PatternIndex] == '?')
		{
			NameIndex = NextCharacter(Name, NameIndex);
			++PatternIndex;
		}
		else if (PatternIndex < Pattern.size() && FoldAscii(Pattern[PatternIndex]) == FoldAscii(Name[NameIndex]))
		{
			++NameIndex;
			++PatternIndex;
		}
		else if (StarPattern != std::string::npos)
		{
			PatternIndex = StarPattern + 1;
			StarName = NextCharacter(Name, StarName);
			NameIndex = StarName;
		}
		else
		{
			return false;
		}
	}
	while (PatternIndex < Pattern.size() && Pattern[PatternIndex] == '*')
	{
		++PatternIndex;
	}
	return PatternIndex == Pattern.size();
}

void WalkDirectoryTree(
    const std::string& Start, const FDirectoryWalkOptions& Options, std::vector<std::string>& OutPaths)
{
	WalkDirectoryTree(
	    Start, Options, [&OutPaths](const char* Path, size_t Length) { OutPaths.emplace_back(Path, Length); });
}

void WalkDirectoryTree(const std::string& Start, const FDirectoryWalkOptions& Options,
    const std::function<void(const char* Path, size_t Length)>& OnPath)
{
	FTreeWalk(Start, Options, OnPath).Run();
}
