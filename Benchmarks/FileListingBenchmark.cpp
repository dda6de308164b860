// Recursive file listing against a bare getdents64 walk in this process, on trees of 10,000, 100,000 and
// 1,000,000 files: the time of each, walker / bare, and the peak memory per listed path of each side. GNU find in a
// child process stays beside them as a whole-process comparison.
#include "BenchmarkRatio.h"
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	constexpr int SubfoldersPerTop = 99; // each top folder and its 99 subfolders: 100 folders
	constexpr int FilesPerFolder = 100;  // 10,000 files per top folder
	constexpr int FilesPerTop = (1 + SubfoldersPerTop) * FilesPerFolder;
	constexpr int TreeSizes[] = {10'000, 100'000, 1'000'000};
	constexpr int FindTreeSize = 100'000;

	/** The generated trees by their number of files, removed before the program ends. */
	std::map<int, std::unique_ptr<FTempFolder>> Trees;

	// [SECTION] Trees

	bool FillFolder(const std::string& Folder)
	{
		if (mkdir(Folder.c_str(), 0755) != 0)
		{
			std::fprintf(stderr, "cannot create folder %s: %s\n", Folder.c_str(), std::strerror(errno));
			return false;
		}
		const int FolderFd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (FolderFd < 0)
		{
			std::fprintf(stderr, "cannot open folder %s: %s\n", Folder.c_str(), std::strerror(errno));
			return false;
		}
		bool bOk = true;
		for (int Index = 0; Index < FilesPerFolder && bOk; ++Index)
		{
			char Name[32];
			std::snprintf(Name, sizeof(Name), "segment_%03d.mp4", Index);
			const int Fd = openat(FolderFd, Name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
			bOk = Fd >= 0;
			if (!bOk)
			{
				std::fprintf(stderr, "cannot create %s/%s: %s\n", Folder.c_str(), Name, std::strerror(errno));
			}
			else
			{
				close(Fd);
			}
		}
		close(FolderFd);
		return bOk;
	}

	// Every tree has paths of the same shape (Course00/Lesson00/segment_000.mp4 below its root).
	bool MakeTree(int Files)
	{
		std::unique_ptr<FTempFolder> Folder;
		try
		{
			Folder = std::make_unique<FTempFolder>("listing-bench");
		}
		catch (const std::exception& Error)
		{
			std::fprintf(stderr, "%s\n", Error.what());
			return false;
		}
		const std::string Root = Folder->String();
		Trees[Files] = std::move(Folder);
		for (int Top = 0; Top < Files / FilesPerTop; ++Top)
		{
			char TopName[32];
			std::snprintf(TopName, sizeof(TopName), "/Course%02d", Top);
			if (!FillFolder(Root + TopName))
			{
				return false;
			}
			for (int Sub = 0; Sub < SubfoldersPerTop; ++Sub)
			{
				char SubName[32];
				std::snprintf(SubName, sizeof(SubName), "/Lesson%02d", Sub);
				if (!FillFolder(Root + TopName + SubName))
				{
					return false;
				}
			}
		}
		return true;
	}

	std::string TreeRoot(int Files)
	{
		return Trees.at(Files)->String();
	}

	// [SECTION] The sides

	// The engine's public call, FString conversion included: what callers pay.
	TArray<FString> ListWithWalker(const std::string& Folder)
	{
		TArray<FString> Paths;
		IFileManager::Get().FindFilesRecursive(Paths, *FString::FromUtf8(Folder), TEXT("*.*"), true, false);
		return Paths;
	}

	/** Every path the bare walk found, each ended by a NUL, in one buffer: the least a listing can keep. */
	struct FBareListing
	{
		std::string Paths;
		size_t Count = 0;
	};

	// True for an entry of a folder that is itself a folder, asking the file system only when the kernel's entry
	// type does not say (a link is followed, as the walker follows it).
	bool IsFolderEntry(int FolderFd, const dirent64& Entry)
	{
		if (Entry.d_type != DT_UNKNOWN && Entry.d_type != DT_LNK)
		{
			return Entry.d_type == DT_DIR;
		}
		struct stat Info;
		return fstatat(FolderFd, Entry.d_name, &Info, 0) == 0 && S_ISDIR(Info.st_mode);
	}

	// The same walk as the walker's, with nothing on top: open, getdents64, keep each file's path. The trees have
	// no links, so it keeps no record of the folders it has walked.
	FBareListing ListBare(const std::string& Root)
	{
		FBareListing Listing;
		std::vector<std::string> Pending{Root};
		std::vector<char> Buffer(64 * 1024);
		while (!Pending.empty())
		{
			const std::string Folder = std::move(Pending.back());
			Pending.pop_back();
			const int Fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			if (Fd < 0)
			{
				continue;
			}
			for (long Read; (Read = syscall(SYS_getdents64, Fd, Buffer.data(), Buffer.size())) > 0;)
			{
				for (long Offset = 0; Offset < Read;)
				{
					const dirent64& Entry = *reinterpret_cast<const dirent64*>(Buffer.data() + Offset);
					Offset += Entry.d_reclen;
					const char* Name = Entry.d_name;
					if (Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0')))
					{
						continue;
					}
					if (IsFolderEntry(Fd, Entry))
					{
						Pending.push_back(Folder + "/" + Name);
						continue;
					}
					Listing.Paths.append(Folder).append(1, '/').append(Name, std::strlen(Name) + 1);
					++Listing.Count;
				}
			}
			close(Fd);
		}
		return Listing;
	}

	// Runs `find Folder -type f` with its output into a pipe and counts the lines read back; 0 on failure.
	size_t ListWithFind(const std::string& Folder)
	{
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			return 0;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		const char* Args[] = {"find", Folder.c_str(), "-type", "f", nullptr};
		pid_t Child = 0;
		const int SpawnError = posix_spawnp(&Child, "find", &Actions, nullptr, const_cast<char* const*>(Args), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		size_t Lines = 0;
		static char Chunk[64 * 1024];
		for (ssize_t Read; SpawnError == 0 && (Read = read(Pipe[0], Chunk, sizeof(Chunk))) != 0;)
		{
			if (Read < 0 && errno != EINTR)
			{
				break;
			}
			Lines += Read > 0 ? (size_t)std::count(Chunk, Chunk + Read, '\n') : 0;
		}
		close(Pipe[0]);
		int Status = 0;
		if (SpawnError != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return 0;
		}
		return Lines;
	}

	// [SECTION] The same set

	std::vector<std::string> SortedPaths(const TArray<FString>& Paths)
	{
		std::vector<std::string> Sorted;
		Sorted.reserve((size_t)Paths.Num());
		for (const FString& Path : Paths)
		{
			Sorted.push_back(Path.ToUtf8());
		}
		std::sort(Sorted.begin(), Sorted.end());
		return Sorted;
	}

	std::vector<std::string> SortedPaths(const FBareListing& Listing)
	{
		std::vector<std::string> Sorted;
		Sorted.reserve(Listing.Count);
		for (const char* Path = Listing.Paths.data(); Path < Listing.Paths.data() + Listing.Paths.size();)
		{
			Sorted.emplace_back(Path);
			Path += Sorted.back().size() + 1;
		}
		std::sort(Sorted.begin(), Sorted.end());
		return Sorted;
	}

	// Both sides must list exactly the tree's files, or their times compare different work.
	bool ListTheSameSet(int Files)
	{
		const std::vector<std::string> Walker = SortedPaths(ListWithWalker(TreeRoot(Files)));
		const std::vector<std::string> Bare = SortedPaths(ListBare(TreeRoot(Files)));
		if (Walker.size() != (size_t)Files || Walker != Bare)
		{
			std::fprintf(stderr,
			    "on the tree of %d files the walker listed %zu paths and the bare walk %zu, not the same set\n", Files,
			    Walker.size(), Bare.size());
			return false;
		}
		return true;
	}

	// [SECTION] Benchmarks

	void BM_Walker(benchmark::State& State)
	{
		const std::string Root = TreeRoot((int)State.range(0));
		for (auto _ : State)
		{
			TArray<FString> Paths = ListWithWalker(Root);
			benchmark::DoNotOptimize(Paths.GetData());
			// The call is timed; what its caller does with the paths, freeing them included, is not.
			State.PauseTiming();
			Paths.Empty();
			State.ResumeTiming();
		}
		State.SetItemsProcessed((int64_t)State.iterations() * State.range(0));
	}

	void BM_BareGetdents64(benchmark::State& State)
	{
		const std::string Root = TreeRoot((int)State.range(0));
		for (auto _ : State)
		{
			FBareListing Listing = ListBare(Root);
			benchmark::DoNotOptimize(Listing.Paths.data());
			State.PauseTiming();
			Listing = FBareListing();
			State.ResumeTiming();
		}
		State.SetItemsProcessed((int64_t)State.iterations() * State.range(0));
	}

	void BM_Find(benchmark::State& State)
	{
		const std::string Root = TreeRoot((int)State.range(0));
		for (auto _ : State)
		{
			if (ListWithFind(Root) != (size_t)State.range(0))
			{
				State.SkipWithError("find failed or listed a different number of files");
				break;
			}
		}
		State.SetItemsProcessed((int64_t)State.iterations() * State.range(0));
	}

	// Each size's two sides run one after the other, so both meet the same state of the caches. Wall-clock time
	// throughout: find runs in a child process, and listing is mostly time in the kernel.
	void RegisterBenchmarks()
	{
		for (const int Files : TreeSizes)
		{
			benchmark::RegisterBenchmark("BM_Walker", BM_Walker)
			    ->Arg(Files)
			    ->UseRealTime()
			    ->Unit(benchmark::kMillisecond);
			benchmark::RegisterBenchmark("BM_BareGetdents64", BM_BareGetdents64)
			    ->Arg(Files)
			    ->UseRealTime()
			    ->Unit(benchmark::kMillisecond);
		}
		benchmark::RegisterBenchmark("BM_Find", BM_Find)
		    ->Arg(FindTreeSize)
		    ->UseRealTime()
		    ->Unit(benchmark::kMillisecond);
	}

	// [SECTION] Peak memory

	// Each side lists in a process of its own started afresh, so neither is charged with the other's memory:
	// "--peak-of walker|bare DIR" prints "PATHS BEFORE_KB PEAK_KB", the peak with the listing still held.
	constexpr const char* PeakOption = "--peak-of";

	// The high-water mark of this process's resident memory since its exec.
	long ReadOwnPeakKilobytes()
	{
		FILE* Status = std::fopen("/proc/self/status", "r");
		if (!Status)
		{
			return -1;
		}
		long Kilobytes = -1;
		char Line[256];
		while (std::fgets(Line, sizeof(Line), Status))
		{
			if (std::sscanf(Line, "VmHWM: %ld kB", &Kilobytes) == 1)
			{
				break;
			}
		}
		std::fclose(Status);
		return Kilobytes;
	}

	int RunPeakSide(const std::string& Side, const std::string& Folder)
	{
		const long Before = ReadOwnPeakKilobytes();
		size_t Paths = 0;
		long Peak = -1;
		if (Side == "walker")
		{
			const TArray<FString> Listing = ListWithWalker(Folder);
			Paths = (size_t)Listing.Num();
			Peak = ReadOwnPeakKilobytes();
		}
		else if (Side == "bare")
		{
			const FBareListing Listing = ListBare(Folder);
			Paths = Listing.Count;
			Peak = ReadOwnPeakKilobytes();
		}
		std::printf("%zu %ld %ld\n", Paths, Before, Peak);
		return Before > 0 && Peak > 0 ? 0 : 1;
	}

	// Runs this program as one side and returns the bytes its listing added to the peak, per path; -1 on failure.
	double MeasurePeakPerPath(const char* Side, int Files)
	{
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			return -1;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		const std::string Root = TreeRoot(Files);
		const char* Args[] = {"/proc/self/exe", PeakOption, Side, Root.c_str(), nullptr};
		pid_t Child = 0;
		const int SpawnError =
		    posix_spawn(&Child, "/proc/self/exe", &Actions, nullptr, const_cast<char* const*>(Args), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		char Output[256] = {};
		size_t Filled = 0;
		for (ssize_t Read; SpawnError == 0 && Filled + 1 < sizeof(Output) &&
		                   (Read = read(Pipe[0], Output + Filled, sizeof(Output) - 1 - Filled)) != 0;)
		{
			if (Read < 0 && errno != EINTR)
			{
				break;
			}
			Filled += Read > 0 ? (size_t)Read : 0;
		}
		close(Pipe[0]);
		int Status = 0;
		if (SpawnError != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return -1;
		}
		size_t Paths = 0;
		long Before = -1;
		long Peak = -1;
		if (std::sscanf(Output, "%zu %ld %ld", &Paths, &Before, &Peak) != 3 || Paths != (size_t)Files)
		{
			std::fprintf(stderr, "the %s side listed %zu files instead of %d\n", Side, Paths, Files);
			return -1;
		}
		return (double)(Peak - Before) * 1024.0 / (double)Paths;
	}

	void PrintPeakMemory(int Files)
	{
		const double Walker = MeasurePeakPerPath("walker", Files);
		const double Bare = MeasurePeakPerPath("bare", Files);
		if (Walker < 0 || Bare < 0)
		{
			std::printf("peak memory per path, %d files: not measured (a side failed)\n", Files);
			return;
		}
		std::printf(
		    "peak memory per path, %d files: walker %.1f bytes, bare getdents64 %.1f bytes\n", Files, Walker, Bare);
	}

	// [SECTION] Ratios

	constexpr FRatioGoal ListingGoal{1.1};

	// Own / Peer by their run names; false, naming what is missing, when either did not run.
	bool FindRatio(const FRatioReporter& Reporter, const std::string& Own, const std::string& Peer, double& OutRatio)
	{
		double OwnSeconds = 0.0;
		double PeerSeconds = 0.0;
		if (!Reporter.Find(Own, OwnSeconds) || !Reporter.Find(Peer, PeerSeconds) || PeerSeconds <= 0.0)
		{
			std::printf("%s / %s: not measured (a side failed or was filtered out)\n", Own.c_str(), Peer.c_str());
			return false;
		}
		OutRatio = OwnSeconds / PeerSeconds;
		return true;
	}

	// The goal holds at 100,000 files and more; at 10,000 the ratio is printed for the record.
	bool PrintRatios(const FRatioReporter& Reporter)
	{
		bool bEveryGoalMet = true;
		for (const int Files : TreeSizes)
		{
			const std::string Size = std::to_string(Files);
			double Ratio = 0.0;
			if (!FindRatio(Reporter, "BM_Walker/" + Size, "BM_BareGetdents64/" + Size, Ratio))
			{
				bEveryGoalMet = false;
				continue;
			}
			const bool bHeld = Files >= 100'000;
			bEveryGoalMet = bEveryGoalMet && (!bHeld || ListingGoal.IsMet(Ratio));
			std::printf("%d files: ratio walker / bare getdents64 %.3f", Files, Ratio);
			std::printf(bHeld ? " (goal %.1f: %s)\n" : "\n", ListingGoal.Limit, ListingGoal.Verdict(Ratio));
		}
		double Ratio = 0.0;
		const std::string Size = std::to_string(FindTreeSize);
		if (FindRatio(Reporter, "BM_Walker/" + Size, "BM_Find/" + Size, Ratio))
		{
			std::printf("%d files: ratio walker / find %.3f (a whole-process comparison: find runs in a child and "
			            "writes each path into a pipe)\n",
			    FindTreeSize, Ratio);
		}
		return bEveryGoalMet;
	}
} // namespace

int main(int ArgC, char** ArgV)
{
	if (ArgC == 4 && std::strcmp(ArgV[1], PeakOption) == 0)
	{
		return RunPeakSide(ArgV[2], ArgV[3]);
	}
	benchmark::Initialize(&ArgC, ArgV);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(ArgC, ArgV, "FileListingBenchmark", FBenchmarkArguments::Goal))
	{
		return 2;
	}
	for (const int Files : TreeSizes)
	{
		if (!MakeTree(Files) || !ListTheSameSet(Files))
		{
			Trees.clear();
			return 1;
		}
	}
	// Wall-clock time: find runs in a child process.
	RegisterBenchmarks();
	FRatioReporter Reporter(FRatioReporter::EClock::Real);
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	const bool bEveryGoalMet = PrintRatios(Reporter);
	for (const int Files : TreeSizes)
	{
		PrintPeakMemory(Files);
	}
	benchmark::Shutdown();
	Trees.clear();
	return Arguments.ExitStatus(bEveryGoalMet);
}
