// check of a course of 1,000 lessons against what it cannot do less than: FFmpeg's probe of the same
// files (open and find the streams) and a decode of the sound of the surround ones through the
// engine's stereo downmix. Prints both times and check / FFmpeg; the goal is a ratio of 1.5 or less.
//
//   CourseCheckBenchmark [benchmark flags] [--require_goal] [--media=DIR]
//
// The course is a copy of the demo's project whose Media/ holds 1,000 WebM lessons, one in ten with 5.1 sound.
#include "BenchmarkRatio.h"
#include "CourseCheck.h"
#include "TempFolder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
	constexpr int NumLessons = 1000;
	constexpr int SurroundEvery = 10;
	constexpr FRatioGoal Goal{1.5};

	std::optional<FTempFolder> CourseFolder;
	std::vector<std::string> LessonPaths;

	bool MakeCourse(const std::string& MediaDir)
	{
		const fs::path Demo = COURSEREEL_DEMO_DIR;
		const fs::path Stereo = fs::path(MediaDir) / "av.webm";
		const fs::path Surround = fs::path(MediaDir) / "surround-5.1.webm";
		std::error_code Error;
		if (!fs::is_regular_file(Stereo, Error) || !fs::is_regular_file(Surround, Error))
		{
			std::fprintf(stderr,
			    "CourseCheckBenchmark: no av.webm and surround-5.1.webm in '%s': run "
			    "Tools/make-test-media.sh DIR and pass --media=DIR\n",
			    MediaDir.c_str());
			return false;
		}
		CourseFolder.emplace("course-check-bench");
		for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content"})
		{
			fs::copy(Demo / Part, *CourseFolder / Part, fs::copy_options::recursive);
		}
		fs::create_directories(*CourseFolder / "Media");
		for (int Index = 0; Index < NumLessons; ++Index)
		{
			char Name[32];
			std::snprintf(Name, sizeof(Name), "Media/%04d-lesson.webm", Index);
			const fs::path Lesson = *CourseFolder / Name;
			fs::copy_file(Index % SurroundEvery == 0 ? Surround : Stereo, Lesson);
			LessonPaths.push_back(Lesson.string());
		}
		return true;
	}

	void CheckCourse(benchmark::State& State)
	{
		FCourseCheckOptions Options;
		Options.ProjectDir = FString::FromUtf8(CourseFolder->String());
		Options.Platforms.Add(TEXT("Linux"));
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		for (auto _ : State)
		{
			std::ostringstream Out;
			std::ostringstream Errors;
			if (RunCourseCheck(Options, Out, Errors) == EHostExitCode::BadInput)
			{
				State.SkipWithError(Errors.str().c_str());
				return;
			}
			benchmark::DoNotOptimize(Out.str().size());
		}
	}
	BENCHMARK(CheckCourse)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

	/** The 5.1 sound decoded whole, left and right summed as the engine's matrix does; the peak. */
	float DecodeSurroundPeak(AVFormatContext* Format, int Stream)
	{
		const AVCodecParameters* Parameters = Format->streams[Stream]->codecpar;
		const AVCodec* Decoder = avcodec_find_decoder(Parameters->codec_id);
		AVCodecContext* Codec = avcodec_alloc_context3(Decoder);
		avcodec_parameters_to_context(Codec, Parameters);
		avcodec_open2(Codec, Decoder, nullptr);
		AVPacket* Packet = av_packet_alloc();
		AVFrame* Frame = av_frame_alloc();
		float Peak = 0.0f;
		while (av_read_frame(Format, Packet) >= 0)
		{
			if (Packet->stream_index == Stream && avcodec_send_packet(Codec, Packet) >= 0)
			{
				while (avcodec_receive_frame(Codec, Frame) >= 0 && Frame->format == AV_SAMPLE_FMT_FLTP)
				{
					const float* const* C = reinterpret_cast<const float* const*>(Frame->extended_data);
					for (int I = 0; I < Frame->nb_samples; ++I)
					{
						const float Left = C[0][I] + 0.707f * (C[2][I] + C[4][I]);
						const float Right = C[1][I] + 0.707f * (C[2][I] + C[5][I]);
						Peak = std::max(Peak, std::max(std::fabs(Left), std::fabs(Right)));
					}
				}
			}
			av_packet_unref(Packet);
		}
		av_frame_free(&Frame);
		av_packet_free(&Packet);
		avcodec_free_context(&Codec);
		return Peak;
	}

	void ProbeWithFFmpeg(benchmark::State& State)
	{
		for (auto _ : State)
		{
			for (const std::string& Path : LessonPaths)
			{
				AVFormatContext* Format = nullptr;
				if (avformat_open_input(&Format, ("file:" + Path).c_str(), nullptr, nullptr) < 0)
				{
					State.SkipWithError(("FFmpeg cannot open " + Path).c_str());
					return;
				}
				avformat_find_stream_info(Format, nullptr);
				const int Audio = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
				if (Audio >= 0 && Format->streams[Audio]->codecpar->ch_layout.nb_channels == 6)
				{
					benchmark::DoNotOptimize(DecodeSurroundPeak(Format, Audio));
				}
				avformat_close_input(&Format);
			}
		}
	}
	BENCHMARK(ProbeWithFFmpeg)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(argc, argv, "CourseCheckBenchmark", FBenchmarkArguments::Goal | FBenchmarkArguments::Media) ||
	    !MakeCourse(Arguments.MediaDir))
	{
		return 2;
	}
	// FFmpeg's notes on the lessons would drown the table.
	av_log_set_level(AV_LOG_QUIET);
	// Both sides run on this thread (libavcodec decodes on one thread unless asked): CPU time is what they cost.
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	CourseFolder.reset();

	double Check = 0.0;
	double Probe = 0.0;
	if (!Reporter.Find("CheckCourse", Check) || !Reporter.Find("ProbeWithFFmpeg", Probe))
	{
		return Arguments.ExitStatus(true);
	}
	const double Ratio = Check / Probe;
	std::printf("\n%d lessons, 1 in %d with 5.1 sound: check %.1f ms, FFmpeg probe and downmix scan %.1f ms, "
	            "check / FFmpeg %.3f (goal <= %.1f: %s)\n",
	    NumLessons, SurroundEvery, Check * 1e3, Probe * 1e3, Ratio, Goal.Limit, Goal.Verdict(Ratio));
	return Arguments.ExitStatus(Goal.IsMet(Ratio));
}
