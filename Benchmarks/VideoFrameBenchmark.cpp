// One video frame at 1280 x 720 from a 1080p H.264 lesson, the way a frame reaches the screen (the
// media player's clock a frame on, the media texture decoding and scaling it, the blit into the
// viewport's picture), against FFmpeg's own decode plus sws_scale to the same size and format in the
// same process and run. The goal: at most 1.15 times FFmpeg's time.
//
//   taskset -c 1 VideoFrameBenchmark [benchmark flags] [--media=DIR] [--require_goal]
//
// DIR defaults to COURSEREEL_TEST_MEDIA, then to the folder the build made the media in
// (Tools/make-test-media.sh makes lesson-1080p.mp4).

#include "BenchmarkRatio.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "Rendering/SlateImage.h"
#include "TestPlatform.h"
#include "UObject/UObjectGlobals.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	constexpr int32 Width = 1280;
	constexpr int32 Height = 720;
	constexpr FRatioGoal Goal{1.15};
	const char* const Lesson = "lesson-1080p.mp4";

	std::string MediaDir;

	std::string LessonPath()
	{
		return MediaDir + "/" + Lesson;
	}

	/** The media texture's frames through the engine's objects, one frame of the video's rate per iteration. */
	void EngineVideoFrame(benchmark::State& State)
	{
		UEngine* Engine = UEngine::CreateGlobalEngine();
		UMediaPlayer* Player = NewObject<UMediaPlayer>();
		Player->AddToRoot();
		Player->SetLooping(true);
		UMediaTexture* Texture = NewObject<UMediaTexture>();
		Texture->AddToRoot();
		Texture->SetMediaPlayer(Player);
		if (!Player->OpenFile(FString::FromUtf8(LessonPath())))
		{
			State.SkipWithError("cannot open the lesson");
		}
		// Opening may finish on a later tick.
		for (int32 Tick = 0; Tick < 100 && !Player->IsReady(); ++Tick)
		{
			Engine->Tick(0.0f);
		}
		Player->Play();
		const FTimespan FrameTime = FTimespan::FromSeconds(1.0 / 25.0);
		FSlateImage Viewport(Width, Height);
		const FSlatePixelRect Rect(0, 0, Width, Height);
		for (auto _ : State)
		{
			Engine->Tick((float)FrameTime.GetTotalSeconds());
			const FSlateImage* Frame = Texture->GetBrushImage(Width, Height);
			if (!Frame)
			{
				State.SkipWithError("no frame");
				break;
			}
			Viewport.BlitScaled(*Frame, Rect, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), Rect);
			benchmark::DoNotOptimize(Viewport.Rgba.GetData());
		}
		Player->Close();
		Texture->RemoveFromRoot();
		Player->RemoveFromRoot();
		UEngine::DestroyGlobalEngine();
		CollectGarbage();
	}

	/** The same frames with FFmpeg alone: read, decode on one thread, scale bilinearly to RGBA; loops at the end. */
	void FFmpegVideoFrame(benchmark::State& State)
	{
		AVFormatContext* Format = nullptr;
		const std::string Url = "file:" + LessonPath();
		if (avformat_open_input(&Format, Url.c_str(), nullptr, nullptr) < 0 ||
		    avformat_find_stream_info(Format, nullptr) < 0)
		{
			State.SkipWithError("cannot open the lesson");
			return;
		}
		const int Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
		for (unsigned Index = 0; Index < Format->nb_streams; ++Index)
		{
			Format->streams[Index]->discard = (int)Index == Stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
		}
		const AVCodec* Codec = avcodec_find_decoder(Format->streams[Stream]->codecpar->codec_id);
		AVCodecContext* Decoder = avcodec_alloc_context3(Codec);
		avcodec_parameters_to_context(Decoder, Format->streams[Stream]->codecpar);
		Decoder->thread_count = 1;
		avcodec_open2(Decoder, Codec, nullptr);
		AVPacket* Packet = av_packet_alloc();
		AVFrame* Frame = av_frame_alloc();
		SwsContext* Scaler = nullptr;
		const int Stride = FFALIGN(Width * 4, 64);
		std::vector<uint8_t> Rgba((size_t)Stride * (Height + 1));
		for (auto _ : State)
		{
			bool bDecoded = false;
			while (!bDecoded)
			{
				if (avcodec_receive_frame(Decoder, Frame) >= 0)
				{
					bDecoded = true;
					break;
				}
				if (av_read_frame(Format, Packet) < 0)
				{
					av_seek_frame(Format, Stream, 0, AVSEEK_FLAG_BACKWARD);
					avcodec_flush_buffers(Decoder);
					continue;
				}
				avcodec_send_packet(Decoder, Packet);
				av_packet_unref(Packet);
			}
			Scaler = sws_getCachedContext(Scaler, Frame->width, Frame->height, (AVPixelFormat)Frame->format, Width,
			    Height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
			uint8_t* Planes[4] = {Rgba.data(), nullptr, nullptr, nullptr};
			int Strides[4] = {Stride, 0, 0, 0};
			sws_scale(Scaler, Frame->data, Frame->linesize, 0, Frame->height, Planes, Strides);
			av_frame_unref(Frame);
			benchmark::DoNotOptimize(Rgba.data());
		}
		sws_freeContext(Scaler);
		av_frame_free(&Frame);
		av_packet_free(&Packet);
		avcodec_free_context(&Decoder);
		avformat_close_input(&Format);
	}

	BENCHMARK(EngineVideoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
	BENCHMARK(FFmpegVideoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	// The demo's platform and player plug-ins, so that its .mp4 and .webm files open.
	const FScopedTestPlatform Platform(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	benchmark::Initialize(&argc, argv);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(argc, argv, "VideoFrameBenchmark", FBenchmarkArguments::Goal | FBenchmarkArguments::Media))
	{
		return 2;
	}
	MediaDir = Arguments.MediaDir;
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	double Own = 0.0;
	double Bare = 0.0;
	if (!Reporter.Find("EngineVideoFrame", Own) || !Reporter.Find("FFmpegVideoFrame", Bare))
	{
		std::fprintf(stderr, "VideoFrameBenchmark: both sides must run for the ratio (is %s in %s?)\n", Lesson,
		    MediaDir.c_str());
		return 1;
	}
	const double Ratio = Own / Bare;
	std::printf("\nframe at %dx%d from %s: engine %.3f ms, FFmpeg %.3f ms, ratio %.3f (goal <= %.2f: %s)\n", Width,
	    Height, Lesson, Own * 1e3, Bare * 1e3, Ratio, Goal.Limit, Goal.Verdict(Ratio));
	return Arguments.ExitStatus(Goal.IsMet(Ratio));
}
