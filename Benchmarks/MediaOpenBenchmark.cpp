// Opening and probing each test file in-process, against `ffprobe -v error -show_format FILE`
// on the same file in the same run, with the ratio per file. The goal: in-process at most half
// of ffprobe's time on every file.
//
//   MediaOpenBenchmark [benchmark flags] [--media=DIR] [--require_goal]
//
// DIR defaults to COURSEREEL_TEST_MEDIA, then to the folder the build made the media in.
// --require_goal makes a missed goal exit with status 1.

#include "FFmpegMediaSource.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace
{
	constexpr double GoalRatio = 0.5;

	std::string DefaultMediaDir()
	{
		const char* FromEnvironment = std::getenv("COURSEREEL_TEST_MEDIA");
		if (FromEnvironment && *FromEnvironment)
		{
			return FromEnvironment;
		}
#ifdef COURSEREEL_TEST_MEDIA_DIR
		return COURSEREEL_TEST_MEDIA_DIR;
#else
		return {};
#endif
	}

	/** Regular files of Dir, sorted by name. */
	std::vector<std::string> ListFiles(const std::string& Dir)
	{
		std::vector<std::string> Names;
		DIR* Folder = opendir(Dir.c_str());
		if (!Folder)
		{
			return Names;
		}
		while (const dirent* Entry = readdir(Folder))
		{
			struct stat Status;
			const std::string Path = Dir + "/" + Entry->d_name;
			if (stat(Path.c_str(), &Status) == 0 && S_ISREG(Status.st_mode))
			{
				Names.push_back(Entry->d_name);
			}
		}
		closedir(Folder);
		std::sort(Names.begin(), Names.end());
		return Names;
	}

	/** Runs ffprobe on Path with its output thrown away; false when it could not be run. */
	bool RunFfprobe(const std::string& Path)
	{
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
		const char* Arguments[] = {"ffprobe", "-v", "error", "-show_format", Path.c_str(), nullptr};
		pid_t Child = 0;
		const int Result =
		    posix_spawnp(&Child, "ffprobe", &Actions, nullptr, const_cast<char* const*>(Arguments), environ);
		posix_spawn_file_actions_destroy(&Actions);
		if (Result != 0)
		{
			return false;
		}
		int Status = 0;
		while (waitpid(Child, &Status, 0) < 0 && errno == EINTR)
		{
		}
		// ffprobe refusing a bad file still did the work being timed.
		return WIFEXITED(Status);
	}

	void OpenInProcess(benchmark::State& State, const std::string& Path)
	{
		for (auto _ : State)
		{
			std::string Error;
			std::unique_ptr<FFFmpegMediaSource> Source = FFFmpegMediaSource::Open(Path, FMediaOpenOptions(), Error);
			benchmark::DoNotOptimize(Source.get());
		}
	}

	void OpenWithFfprobe(benchmark::State& State, const std::string& Path)
	{
		for (auto _ : State)
		{
			if (!RunFfprobe(Path))
			{
				State.SkipWithError("ffprobe could not be run");
				break;
			}
		}
	}

	/** Console output as usual, keeping each run's real time per iteration for the ratio table. */
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		std::map<std::string, double> SecondsPerIteration;

		void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Each : Runs)
			{
				if (Each.run_type == Run::RT_Iteration && !Each.error_occurred && Each.iterations > 0)
				{
					SecondsPerIteration[Each.run_name.function_name] = Each.real_accumulated_time / Each.iterations;
				}
			}
		}
	};
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	std::string MediaDir = DefaultMediaDir();
	bool bRequireGoal = false;
	for (int Index = 1; Index < argc; ++Index)
	{
		if (std::strncmp(argv[Index], "--media=", 8) == 0)
		{
			MediaDir = argv[Index] + 8;
		}
		else if (std::strcmp(argv[Index], "--require_goal") == 0)
		{
			bRequireGoal = true;
		}
		else
		{
			std::fprintf(stderr, "MediaOpenBenchmark: unknown argument '%s'\n", argv[Index]);
			return 2;
		}
	}
	const std::vector<std::string> Files = ListFiles(MediaDir);
	if (Files.empty())
	{
		std::fprintf(stderr,
		    "MediaOpenBenchmark: no media in '%s': run Tools/make-test-media.sh DIR and pass --media=DIR\n",
		    MediaDir.c_str());
		return 1;
	}
	// FFmpeg's complaints about the damaged files would drown the table.
	FFFmpegMediaSource::SetLogSink(nullptr);

	for (const std::string& Name : Files)
	{
		const std::string Path = MediaDir + "/" + Name;
		benchmark::RegisterBenchmark(("InProcess/" + Name).c_str(), OpenInProcess, Path)
		    ->Unit(benchmark::kMillisecond)
		    ->UseRealTime();
		benchmark::RegisterBenchmark(("ffprobe/" + Name).c_str(), OpenWithFfprobe, Path)
		    ->Unit(benchmark::kMillisecond)
		    ->UseRealTime();
	}
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	std::printf("\n%-28s %14s %12s %8s  %s\n", "file", "in-process ms", "ffprobe ms", "ratio", "goal <= 0.5");
	int32_t Met = 0;
	int32_t Compared = 0;
	for (const std::string& Name : Files)
	{
		const auto Own = Reporter.SecondsPerIteration.find("InProcess/" + Name);
		const auto Probe = Reporter.SecondsPerIteration.find("ffprobe/" + Name);
		if (Own == Reporter.SecondsPerIteration.end() || Probe == Reporter.SecondsPerIteration.end())
		{
			continue;
		}
		const double Ratio = Own->second / Probe->second;
		const bool bMet = Ratio <= GoalRatio;
		Met += bMet;
		++Compared;
		std::printf("%-28s %14.3f %12.3f %8.4f  %s\n", Name.c_str(), Own->second * 1e3, Probe->second * 1e3, Ratio,
		    bMet ? "met" : "MISSED");
	}
	std::printf("goal met on %d of %d files\n", Met, Compared);
	return bRequireGoal && Met != Compared ? 1 : 0;
}
