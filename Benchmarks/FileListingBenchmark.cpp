// Recursive file listing against GNU find on one generated tree of 100,000 files in 1,000 folders.
// Prints both times and walker / find; the goal is a ratio of 1.0 or less. Then, on a tree of
// 1,000,000 files, the peak memory of each side, each measured in a process of its own.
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
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	constexpr int TopFolders = 10;
	constexpr int SubfoldersPerTop = 99; // 10 + 10 * 99 = 1,000 folders
	constexpr int FilesPerFolder = 100;  // 100,000 files
	constexpr int PeakTopFolders = 100;  // 10,000 folders, 1,000,000 files
	constexpr size_t ExpectedFiles = (size_t)(TopFolders + TopFolders * SubfoldersPerTop) * FilesPerFolder;
	constexpr size_t PeakExpectedFiles = (size_t)(PeakTopFolders + PeakTopFolders * SubfoldersPerTop) * FilesPerFolder;

	std::string TreeRoot;
	std::string PeakTreeRoot;
	/** The folders of the two trees, removed before the program ends. */
	std::optional<FTempFolder> TreeFolder;
	std::optional<FTempFolder> PeakTreeFolder;

	// [SECTION] Tree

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
			if (Fd < 0)
			{
				std::fprintf(stderr, "cannot create %s/%s: %s\n", Folder.c_str(), Name, std::strerror(errno));
				bOk = false;
			}
			else
			{
				close(Fd);
			}
		}
		close(FolderFd);
		return bOk;
	}

	// Both trees have paths of the same length (Course00/Lesson00/segment_000.mp4 below the root).
	bool MakeTree(std::optional<FTempFolder>& Folder, std::string& OutRoot, int NumTopFolders)
	{
		try
		{
			Folder.emplace("listing-bench");
		}
		catch (const std::exception& Error)
		{
			std::fprintf(stderr, "%s\n", Error.what());
			return false;
		}
		OutRoot = Folder->String();
		for (int Top = 0; Top < NumTopFolders; ++Top)
		{
			char TopName[32];
			std::snprintf(TopName, sizeof(TopName), "/Course%02d", Top);
			const std::string TopFolder = OutRoot + TopName;
			if (!FillFolder(TopFolder))
			{
				return false;
			}
			for (int Sub = 0; Sub < SubfoldersPerTop; ++Sub)
			{
				char SubName[32];
				std::snprintf(SubName, sizeof(SubName), "/Lesson%02d", Sub);
				if (!FillFolder(TopFolder + SubName))
				{
					return false;
				}
			}
		}
		return true;
	}

	// [SECTION] The two sides

	// The one listing call: to be switched to IFileManager::Get().FindFilesRecursive(Out, Dir, TEXT("*.*"), true,
	// false) once Core builds, so the figure includes the conversion to FString that callers pay.
	size_t ListWithWalker(const std::string& Folder)
	{
		// The engine's public call, FString conversion included.
		TArray<FString> Paths;
		IFileManager::Get().FindFilesRecursive(Paths, *FString::FromUtf8(Folder), TEXT("*.*"), true, false);
		benchmark::DoNotOptimize(Paths.GetData());
		return (size_t)Paths.Num();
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
		if (SpawnError == 0)
		{
			static char Buffer[64 * 1024];
			for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof(Buffer))) != 0;)
			{
				if (Read < 0)
				{
					if (errno == EINTR)
					{
						continue;
					}
					break;
				}
				Lines += (size_t)std::count(Buffer, Buffer + Read, '\n');
			}
		}
		close(Pipe[0]);
		int Status = 0;
		if (SpawnError != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return 0;
		}
		return Lines;
	}

	void BM_Walker(benchmark::State& State)
	{
		for (auto _ : State)
		{
			const size_t Count = ListWithWalker(TreeRoot);
			if (Count != ExpectedFiles)
			{
				State.SkipWithError("the walker listed a different number of files");
				break;
			}
		}
		State.SetItemsProcessed((int64_t)State.iterations() * (int64_t)ExpectedFiles);
	}

	void BM_Find(benchmark::State& State)
	{
		for (auto _ : State)
		{
			const size_t Count = ListWithFind(TreeRoot);
			if (Count != ExpectedFiles)
			{
				State.SkipWithError("find failed or listed a different number of files");
				break;
			}
		}
		State.SetItemsProcessed((int64_t)State.iterations() * (int64_t)ExpectedFiles);
	}

	// [SECTION] Peak memory

	// Each side runs in a process of its own started afresh, so neither counts the other's memory or this
	// program's: "--peak-of walker|find DIR" lists DIR and prints "FILES PEAK_KB".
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
		size_t Files = 0;
		long Kilobytes = -1;
		if (Side == "walker")
		{
			Files = ListWithWalker(Folder);
			Kilobytes = ReadOwnPeakKilobytes();
		}
		else if (Side == "find")
		{
			// fork, not posix_spawn: a child sharing this memory until its exec would be charged with it.
			int Pipe[2];
			if (pipe2(Pipe, O_CLOEXEC) != 0)
			{
				return 1;
			}
			const pid_t Child = fork();
			if (Child == 0)
			{
				dup2(Pipe[1], STDOUT_FILENO);
				execlp("find", "find", Folder.c_str(), "-type", "f", (char*)nullptr);
				_exit(127);
			}
			close(Pipe[1]);
			static char Buffer[64 * 1024];
			for (ssize_t Read; Child > 0 && (Read = read(Pipe[0], Buffer, sizeof(Buffer))) != 0;)
			{
				if (Read < 0)
				{
					if (errno == EINTR)
					{
						continue;
					}
					break;
				}
				Files += (size_t)std::count(Buffer, Buffer + Read, '\n');
			}
			close(Pipe[0]);
			int Status = 0;
			struct rusage Usage;
			if (Child > 0 && wait4(Child, &Status, 0, &Usage) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
			{
				Kilobytes = Usage.ru_maxrss;
			}
		}
		std::printf("%zu %ld\n", Files, Kilobytes);
		return Kilobytes > 0 ? 0 : 1;
	}

	// Runs this program as one side and reads back its peak in kilobytes; -1 when it failed.
	long MeasurePeakOf(const char* Side, const std::string& Folder)
	{
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			return -1;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		const char* Args[] = {"/proc/self/exe", PeakOption, Side, Folder.c_str(), nullptr};
		pid_t Child = 0;
		const int SpawnError =
		    posix_spawn(&Child, "/proc/self/exe", &Actions, nullptr, const_cast<char* const*>(Args), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		std::string Output;
		if (SpawnError == 0)
		{
			char Buffer[256];
			for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof(Buffer))) != 0;)
			{
				if (Read < 0)
				{
					if (errno == EINTR)
					{
						continue;
					}
					break;
				}
				Output.append(Buffer, (size_t)Read);
			}
		}
		close(Pipe[0]);
		int Status = 0;
		if (SpawnError != 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return -1;
		}
		size_t Files = 0;
		long Kilobytes = -1;
		if (std::sscanf(Output.c_str(), "%zu %ld", &Files, &Kilobytes) != 2 || Files != PeakExpectedFiles)
		{
			std::fprintf(stderr, "the %s side listed %zu files instead of %zu\n", Side, Files, PeakExpectedFiles);
			return -1;
		}
		return Kilobytes;
	}

	void PrintPeakMemory()
	{
		if (!MakeTree(PeakTreeFolder, PeakTreeRoot, PeakTopFolders))
		{
			std::printf("peak memory: not measured (the tree of 1,000,000 files could not be made)\n");
			return;
		}
		const long Walker = MeasurePeakOf("walker", PeakTreeRoot);
		const long Find = MeasurePeakOf("find", PeakTreeRoot);
		if (Walker <= 0 || Find <= 0)
		{
			std::printf("peak memory listing 1,000,000 files: not measured (a side failed)\n");
			return;
		}
		std::printf(
		    "peak memory listing 1,000,000 files: walker %.1f MB, find %.1f MB\n", Walker / 1024.0, Find / 1024.0);
	}

	// find runs in a child process, so only wall-clock time compares the two.
	BENCHMARK(BM_Walker)->UseRealTime()->Unit(benchmark::kMillisecond);
	BENCHMARK(BM_Find)->UseRealTime()->Unit(benchmark::kMillisecond);

	// [SECTION] Ratio

	void PrintRatio(const FRatioReporter& Reporter)
	{
		double Walker = 0.0;
		double Find = 0.0;
		if (!Reporter.Find("BM_Walker", Walker) || !Reporter.Find("BM_Find", Find) || Find <= 0.0)
		{
			std::printf("ratio walker / find: not measured (a side failed or was filtered out)\n");
			return;
		}
		std::printf("walker %.2f ms, find %.2f ms, ratio walker / find %.3f (goal 1.0 or less)\n", Walker * 1e3,
		    Find * 1e3, Walker / Find);
	}
} // namespace

int main(int ArgC, char** ArgV)
{
	if (ArgC == 4 && std::strcmp(ArgV[1], PeakOption) == 0)
	{
		return RunPeakSide(ArgV[2], ArgV[3]);
	}
	benchmark::Initialize(&ArgC, ArgV);
	if (benchmark::ReportUnrecognizedArguments(ArgC, ArgV))
	{
		return 1;
	}
	const bool bMade = MakeTree(TreeFolder, TreeRoot, TopFolders);
	int Result = 1;
	if (bMade)
	{
		// find runs in a child process, so only wall-clock time compares the two.
		FRatioReporter Reporter(FRatioReporter::EClock::Real);
		benchmark::RunSpecifiedBenchmarks(&Reporter);
		PrintRatio(Reporter);
		PrintPeakMemory();
		Result = 0;
	}
	benchmark::Shutdown();
	TreeFolder.reset();
	PeakTreeFolder.reset();
	return Result;
}
