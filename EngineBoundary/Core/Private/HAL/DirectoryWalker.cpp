// Iterative folder walk with getdents64: entry types from the kernel, stat only for links and unknown types.
#include "HAL/DirectoryWalker.h"

#include "Containers/Utf8Sequence.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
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
	size_t NextCharacter(std::string_view Text, size_t Index)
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

	bool IsMatchAll(std::string_view Pattern)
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
		bool bThroughLink = false;
	};

	// Beyond this depth subfolders are opened by full path instead, so a deep tree cannot run out of descriptors.
	constexpr size_t MaxDepthHoldingParent = 32;
	constexpr size_t ReadBufferSize = 64 * 1024;

	bool IsDotOrDotDot(const char* Name)
	{
		return Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'));
	}

	bool IsValidUtf8Name(const char* Name, size_t Length)
	{
		return Utf8Sequence::CountAsciiPrefix(Name, Length) == Length || Utf8Sequence::IsValid(Name, Length);
	}

	void Report(const FDirectoryWalkOptions& Options, const std::string& Path, int Errno)
	{
		if (Options.OnError)
		{
			Options.OnError(Path, Errno);
		}
	}

	// [SECTION] The walk

	/** One walk's state: the folders waiting, those already walked, and buffers reused from folder to folder. */
	class FTreeWalk
	{
	public:
		FTreeWalk(const std::string& Start, const FDirectoryWalkOptions& InOptions,
		    const std::function<void(const FFolderMatches& Matches)>& InOnMatches)
		    : Options(InOptions), OnMatches(InOnMatches), bMatchAll(IsMatchAll(InOptions.Pattern)),
		      Buffer(ReadBufferSize)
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

			const size_t BaseLength = Folder.Depth == 0 ? StartBaseLength : Folder.Path.size();
			Matches.Folder = std::string_view(Folder.Path.data(), BaseLength);
			Subfolders.clear();
			const int ReadError = ReadFolder(Folder, Fd);
			if (ReadError != 0)
			{
				Report(Options, Folder.Path, ReadError);
			}
			QueueSubfolders(Folder, Handle);
		}

		// Lists the folder's entries as getdents64 returns them, a buffer at a time; 0, or the errno that cut the
		// listing short (what was read before it is kept).
		int ReadFolder(const FPendingFolder& Folder, int Fd)
		{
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
				Matches.Names.clear();
				for (long Offset = 0; Offset < Read;)
				{
					const dirent64* Record = reinterpret_cast<const dirent64*>(Buffer.data() + Offset);
					Offset += Record->d_reclen;
					if (!IsDotOrDotDot(Record->d_name))
					{
						ListEntry(Folder, Fd, *Record);
					}
				}
				if (!Matches.Names.empty())
				{
					OnMatches(Matches);
				}
			}
		}

		/** Notes one entry as a match and/or a subfolder to walk, or reports why it is passed over. */
		void ListEntry(const FPendingFolder& Folder, int Fd, const dirent64& Record)
		{
			const char* Name = Record.d_name;
			const size_t Length = std::strlen(Name);
			if (!IsValidUtf8Name(Name, Length))
			{
				Report(Options, ChildPath(Name, Length), EILSEQ);
				return;
			}
			bool bIsFolder = Record.d_type == DT_DIR;
			bool bIsLink = false;
			if (Record.d_type == DT_LNK || Record.d_type == DT_UNKNOWN)
			{
				if (!ResolveLink(Fd, Name, Length, Record.d_type, bIsFolder, bIsLink))
				{
					return;
				}
			}
			if (bIsFolder)
			{
				QueueLater(Folder, Name, Length, bIsLink);
			}
			if ((bIsFolder ? Options.bDirectories : Options.bFiles) &&
			    (bMatchAll || MatchesDirectoryWalkPattern(std::string_view(Name, Length), Options.Pattern)))
			{
				Matches.Names.emplace_back(Name, Length);
			}
		}

		/** For an entry the kernel typed as a link (or did not type): whether it is one and leads to a folder. False
		 *  when it is passed over: dangling, looping, or a folder link out of the bound. */
		bool ResolveLink(
		    int Fd, const char* Name, size_t Length, unsigned char Type, bool& bOutIsFolder, bool& bOutIsLink)
		{
			struct stat Info;
			bOutIsLink =
			    Type == DT_LNK || (fstatat(Fd, Name, &Info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(Info.st_mode));
			if (fstatat(Fd, Name, &Info, 0) != 0)
			{
				Report(Options, ChildPath(Name, Length), errno);
				return false;
			}
			bOutIsFolder = S_ISDIR(Info.st_mode);
			if (!bOutIsLink || !bOutIsFolder || Options.Bound.empty())
			{
				return true;
			}
			const std::string Link = ChildPath(Name, Length);
			char Target[PATH_MAX];
			if (!realpath(Link.c_str(), Target))
			{
				Report(Options, Link, errno);
				return false;
			}
			if (IsPathInside(Target, Options.Bound))
			{
				return true;
			}
			if (Options.OnLinkOutside)
			{
				Options.OnLinkOutside(Link, Target);
			}
			return false;
		}

		// The folder's own path + '/' + Name: a child's path as it is listed and reported.
		std::string ChildPath(const char* Name, size_t Length) const
		{
			std::string Path;
			Path.reserve(Matches.Folder.size() + 1 + Length);
			Path.append(Matches.Folder).append(1, '/').append(Name, Length);
			return Path;
		}

		void QueueLater(const FPendingFolder& Folder, const char* Name, size_t Length, bool bThroughLink)
		{
			FPendingFolder Child;
			Child.Path = ChildPath(Name, Length);
			Child.NameOffset = Child.Path.size() - Length;
			Child.Depth = Folder.Depth + 1;
			Child.bThroughLink = bThroughLink;
			Subfolders.push_back(std::move(Child));
		}

		/** Puts the folder's subfolders on the stack, or behind every other folder when reached through a link. */
		void QueueSubfolders(const FPendingFolder& Folder, const std::shared_ptr<FFolderHandle>& Handle)
		{
			for (FPendingFolder& Child : Subfolders)
			{
				if (Child.bThroughLink)
				{
					// Opened by full path when its turn comes: no folder is held open while it waits.
					ThroughLinks.push_back(std::move(Child));
				}
			}
			// Pushed in reverse so the first subfolder met is walked next.
			const bool bHoldParent = Folder.Depth < MaxDepthHoldingParent;
			for (auto Child = Subfolders.rbegin(); Child != Subfolders.rend(); ++Child)
			{
				if (!Child->bThroughLink)
				{
					Child->Parent = bHoldParent ? Handle : nullptr;
					Stack.push_back(std::move(*Child));
				}
			}
		}

		const FDirectoryWalkOptions& Options;
		const std::function<void(const FFolderMatches& Matches)>& OnMatches;
		const bool bMatchAll;
		size_t StartBaseLength = 0;

		std::vector<FPendingFolder> Stack;
		std::set<std::pair<dev_t, ino_t>> Visited;
		std::vector<char> Buffer;
		// The folder being read: its path, and the matches of the buffer being listed.
		FFolderMatches Matches;
		std::vector<FPendingFolder> Subfolders;
		// Folders reached through a link wait until every folder reachable without one is walked, so that a
		// folder seen both ways is listed under its own path. In the order they were met.
		std::vector<FPendingFolder> ThroughLinks;
		size_t NextThroughLink = 0;
	};
} // namespace

bool MatchesDirectoryWalkPattern(std::string_view Name, std::string_view Pattern)
{
	if (IsMatchAll(Pattern))
	{
		return true;
	}
	// Greedy glob with one backtrack point: the last '*' seen retries one character further on each mismatch.
	size_t NameIndex = 0;
	size_t PatternIndex = 0;
	size_t StarPattern = std::string_view::npos;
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
		else if (StarPattern != std::string_view::npos)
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

void WalkDirectoryTree(const std::string& Start, const FDirectoryWalkOptions& Options,
    const std::function<void(const FFolderMatches& Matches)>& OnMatches)
{
	FTreeWalk(Start, Options, OnMatches).Run();
}

void WalkDirectoryTree(
    const std::string& Start, const FDirectoryWalkOptions& Options, std::vector<std::string>& OutPaths)
{
	WalkDirectoryTree(Start, Options,
	    [&OutPaths](const FFolderMatches& Matches)
	    {
		    for (const std::string_view Name : Matches.Names)
		    {
			    OutPaths.emplace_back(Matches.Folder).append(1, '/').append(Name);
		    }
	    });
}

bool IsPathInside(const std::string& Path, const std::string& Folder)
{
	return Folder == "/" || (Path.compare(0, Folder.size(), Folder) == 0 &&
	                            (Path.size() == Folder.size() || Path[Folder.size()] == '/'));
}
