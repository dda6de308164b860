// Opening and probing each test file in-process through the media source, against the bare FFmpeg
// calls it is made of (avformat_open_input and avformat_find_stream_info with the same options) on
// the same file in the same run, with the ratio per file. The goal: at most 1.1 on every file.
//
//   MediaOpenBenchmark [benchmark flags] [--media=DIR] [--require_goal]
//
// DIR defaults to COURSEREEL_TEST_MEDIA, then to the folder the build made the media in.
// --require_goal makes a missed goal exit with status 1.

#include "BenchmarkRatio.h"
#include "FFmpegMediaSource.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	constexpr FRatioGoal Goal{1.1};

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

	/**
	 * What an open of a local file comes down to in FFmpeg, with the options the media source gives
	 * it (its defaults: probe size, analysis time, only the file protocol), and nothing else.
	 */
	bool OpenBare(const std::string& Path)
	{
		const FMediaOpenOptions Options;
		AVFormatContext* Format = avformat_alloc_context();
		if (!Format)
		{
			return false;
		}
		Format->probesize = Options.ProbeSizeBytes;
		Format->max_analyze_duration = static_cast<int64_t>(Options.AnalyzeDurationSeconds * AV_TIME_BASE);
		AVDictionary* OpenOptions = nullptr;
		av_dict_set(&OpenOptions, "protocol_whitelist", "file", 0);
		const std::string Url = "file:" + Path;
		const int Result = avformat_open_input(&Format, Url.c_str(), nullptr, &OpenOptions);
		av_dict_free(&OpenOptions);
		if (Result < 0)
		{
			return false;
		}
		// A file that does not probe still cost what was timed.
		avformat_find_stream_info(Format, nullptr);
		avformat_close_input(&Format);
		return true;
	}

	long MinorPageFaults()
	{
		struct rusage Usage;
		getrusage(RUSAGE_SELF, &Usage);
		return Usage.ru_minflt;
	}

	/** Page faults per open: memory freshly mapped for each open is what makes one dearer than another. */
	template<typename FOpen>
	void TimeOpens(benchmark::State& State, FOpen&& Open)
	{
		const long FaultsBefore = MinorPageFaults();
		for (auto _ : State)
		{
			Open();
		}
		State.counters["PageFaults"] =
		    benchmark::Counter((double)(MinorPageFaults() - FaultsBefore), benchmark::Counter::kAvgIterations);
	}

	void OpenInProcess(benchmark::State& State, const std::string& Path)
	{
		TimeOpens(State,
		    [&Path]()
		    {
			    std::string Error;
			    std::unique_ptr<FFFmpegMediaSource> Source = FFFmpegMediaSource::Open(Path, FMediaOpenOptions(), Error);
			    benchmark::DoNotOptimize(Source.get());
		    });
	}

	void OpenWithBareCalls(benchmark::State& State, const std::string& Path)
	{
		TimeOpens(State, [&Path]() { benchmark::DoNotOptimize(OpenBare(Path)); });
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(argc, argv, "MediaOpenBenchmark", FBenchmarkArguments::Goal | FBenchmarkArguments::Media))
	{
		return 2;
	}
	const std::string& MediaDir = Arguments.MediaDir;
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
		benchmark::RegisterBenchmark(("InProcess/" + Name).c_str(), OpenInProcess, Path)->Unit(benchmark::kMillisecond);
		benchmark::RegisterBenchmark(("FFmpeg/" + Name).c_str(), OpenWithBareCalls, Path)
		    ->Unit(benchmark::kMillisecond);
	}
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	std::printf("\n%-28s %14s %12s %8s  goal <= %.1f\n", "file", "in-process ms", "FFmpeg ms", "ratio", Goal.Limit);
	int32_t Met = 0;
	int32_t Compared = 0;
	for (const std::string& Name : Files)
	{
		double Own = 0.0;
		double Bare = 0.0;
		if (!Reporter.Find("InProcess/" + Name, Own) || !Reporter.Find("FFmpeg/" + Name, Bare))
		{
			continue;
		}
		const double Ratio = Own / Bare;
		Met += Goal.IsMet(Ratio);
		++Compared;
		std::printf("%-28s %14.3f %12.3f %8.4f  %s\n", Name.c_str(), Own * 1e3, Bare * 1e3, Ratio, Goal.Verdict(Ratio));
	}
	std::printf("goal met on %d of %d files\n", Met, Compared);
	return Arguments.ExitStatus(Met == Compared);
}
