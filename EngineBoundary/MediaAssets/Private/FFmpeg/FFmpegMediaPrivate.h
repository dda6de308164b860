// What the FFmpeg media source's files share: the demuxer input, the audio and video decoding
// states, and the helpers that more than one of them calls.
#pragma once

#include "FFmpegMediaSource.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>

// Hidden as they were file-local before: out of the library's exports, calls to them bind directly.
#pragma GCC visibility push(hidden)
namespace FFmpegMedia
{
	inline constexpr AVRational TickBase = {1, static_cast<int>(FFFmpegMediaSource::TicksPerSecond)};
	inline constexpr int64_t TickLimit = int64_t(1) << 60;
	// Bounds one read call: a damaged or endless input cannot keep it decoding forever.
	inline constexpr int32_t MaxPacketsPerRead = 20000;
	// Consecutive demuxer errors taken as the end of the input rather than a damaged packet.
	inline constexpr int32_t MaxReadErrors = 64;
	// Timestamp holes filled with silence; longer jumps are broken timestamps, not quiet.
	inline constexpr int64_t MinAudioGapSamples = FFFmpegMediaSource::OutputSampleRate / 500;
	inline constexpr int64_t MaxAudioGapSamples = FFFmpegMediaSource::OutputSampleRate;

	/** To the sink SetLogSink set, if any. */
	void LogMessage(int32_t Level, const std::string& Message);
	/** Routes av_log through LogMessage; once per process. */
	void InstallLogCallback();
	std::string ErrorText(int Code);

	inline int64_t ClampTicks(int64_t Ticks)
	{
		return std::min(std::max(Ticks, -TickLimit), TickLimit);
	}

	/**
	 * What a media source is given, checked and made into the URL FFmpeg opens: a local path (or a
	 * "file:" URL) becomes "file:" and the path of an existing, non-empty regular file; any other
	 * scheme must be a network one. Where starts every error.
	 */
	bool ResolveMediaUrl(
	    const std::string& PathOrUrl, const std::string& Where, std::string& OutUrl, std::string& OutError);

	/** The first stream of Type that can be decoded and played, FFmpeg's best one if it can; -1 if none. */
	int FindPlayableStream(AVFormatContext* Format, AVMediaType Type);
	void KeepOnlyStream(AVFormatContext* Format, int StreamIndex);
	/** A single-threaded decoder for Stream; null with the reason in OutError. */
	AVCodecContext* OpenDecoder(const AVStream* Stream, std::string& OutError);
}
#pragma GCC visibility pop

/** An opened demuxer and the deadline its interrupt callback checks. */
struct FFFmpegInput
{
	AVFormatContext* Format = nullptr;
	double TimeoutSeconds = 5.0;
	std::chrono::steady_clock::duration Timeout{};
	std::chrono::steady_clock::time_point Deadline{};
	bool bTimedOut = false;

	~FFFmpegInput()
	{
		if (Format)
		{
			avformat_close_input(&Format);
		}
	}

	/**
	 * Starts the clock for one blocking step; inside an FInputBudget the step shares the budget's
	 * clock instead, so that a call made of many steps is bounded as a whole.
	 */
	void Arm()
	{
		if (BudgetDepth == 0)
		{
			Deadline = std::chrono::steady_clock::now() + Timeout;
		}
		bTimedOut = false;
	}

	int32_t BudgetDepth = 0;

	static int CheckDeadline(void* Opaque);

	bool AtEnd() const { return Format->pb && avio_feof(Format->pb); }

	std::string Reason(int Code) const;

	/** Opens and probes Url, every step under the deadline. */
	static std::unique_ptr<FFFmpegInput> Open(
	    const std::string& Url, const FMediaOpenOptions& Options, std::string& OutError);
};

/** One timeout for everything a call does with an input: its reads and seeks do not each get a fresh one. */
class FInputBudget
{
public:
	FInputBudget(FFFmpegInput* InInput, std::chrono::steady_clock::time_point Start) : Input(InInput)
	{
		if (Input)
		{
			if (Input->BudgetDepth++ == 0)
			{
				Input->Deadline = Start + Input->Timeout;
			}
			Input->bTimedOut = false;
		}
	}
	~FInputBudget()
	{
		if (Input)
		{
			--Input->BudgetDepth;
		}
	}
	FInputBudget(const FInputBudget&) = delete;
	FInputBudget& operator=(const FInputBudget&) = delete;

private:
	FFFmpegInput* Input;
};

/** Decoding state of the audio stream: decoder, resampler and decoded output not yet read. */
struct FFFmpegAudioState
{
	int StreamIndex = -1;
	AVRational TimeBase{1, 1};
	int64_t StartMicros = 0;
	AVCodecContext* Codec = nullptr;
	SwrContext* Resampler = nullptr;
	int InRate = 0;
	int InFormat = AV_SAMPLE_FMT_NONE;
	AVChannelLayout InLayout{};
	AVPacket* Packet = nullptr;
	AVFrame* Frame = nullptr;
	std::vector<float> Converted;

	/** Interleaved output samples from output sample index FifoStart on. */
	std::vector<float> Fifo;
	int64_t FifoStart = 0;
	/** Where the last read ended: the next span that starts here follows on without a seek. */
	int64_t Position = 0;
	/** Samples before this index are never read again. */
	int64_t DiscardBefore = 0;
	/** FifoStart is known from a decoded frame's timestamp. */
	bool bAnchored = false;
	bool bEnded = false;
	/** The decoder cannot be opened: silence from now on. */
	bool bBroken = false;
	int32_t ReadErrors = 0;

	~FFFmpegAudioState()
	{
		avcodec_free_context(&Codec);
		swr_free(&Resampler);
		av_channel_layout_uninit(&InLayout);
		av_packet_free(&Packet);
		av_frame_free(&Frame);
	}

	int64_t FifoEnd() const
	{
		return FifoStart + static_cast<int64_t>(Fifo.size()) / FFFmpegMediaSource::OutputChannels;
	}

	void Trim()
	{
		if (!bAnchored || FifoStart >= DiscardBefore)
		{
			return;
		}
		const int64_t Count = std::min(DiscardBefore - FifoStart, FifoEnd() - FifoStart);
		Fifo.erase(Fifo.begin(), Fifo.begin() + Count * FFFmpegMediaSource::OutputChannels);
		FifoStart += Count;
	}

	/** Sets the resampler up for Source's format, rate and layout unless it already is; false if it cannot be. */
	bool ConfigureResampler(const AVFrame* Source);

	/** Appends Count resampled samples, placed by StartIndex when it is known. */
	void Push(const float* Samples, int64_t Count, int64_t StartIndex, bool bStartKnown)
	{
		if (!bAnchored)
		{
			Fifo.clear();
			FifoStart = bStartKnown ? StartIndex : Position;
			bAnchored = true;
		}
		else if (bStartKnown)
		{
			// A dropped packet leaves a hole in the timestamps: keep the sound in its place.
			const int64_t Gap = StartIndex - FifoEnd();
			if (Gap >= FFmpegMedia::MinAudioGapSamples && Gap <= FFmpegMedia::MaxAudioGapSamples)
			{
				Fifo.insert(Fifo.end(), static_cast<size_t>(Gap * FFFmpegMediaSource::OutputChannels), 0.0f);
			}
		}
		Fifo.insert(Fifo.end(), Samples, Samples + Count * FFFmpegMediaSource::OutputChannels);
		Trim();
	}
};

/** Decoding state of the video stream: decoder, the frame shown and the one after it. */
struct FFFmpegVideoState
{
	int StreamIndex = -1;
	int64_t StartMicros = 0;
	/** Its own demuxer when audio reads the main one. */
	std::unique_ptr<FFFmpegInput> OwnInput;
	FFFmpegInput* Input = nullptr;
	AVRational TimeBase{1, 1};
	int64_t FrameTicks = 0;
	AVCodecContext* Codec = nullptr;
	AVPacket* Packet = nullptr;
	AVFrame* Current = nullptr;
	AVFrame* Next = nullptr;
	int64_t CurrentTicks = 0;
	int64_t NextTicks = 0;
	bool bHasCurrent = false;
	bool bHasNext = false;
	/** Nothing read since the input was opened: it is at the start. */
	bool bAtStart = true;
	bool bDraining = false;
	bool bEnded = false;
	bool bBroken = false;
	int32_t ReadErrors = 0;
	SwsContext* Scaler = nullptr;
	/** An upscale in two steps: to 4:2:2 at the drawn size, then that converted to RGBA unscaled. */
	SwsContext* Upscaler = nullptr;
	SwsContext* Converter = nullptr;
	std::vector<uint8_t> Upscaled;
	std::vector<uint8_t> Scratch;
	/** What Scratch holds converted: a renderer drawing faster than the video's rate asks for it again. */
	const AVFrame* ScaledFrame = nullptr;
	int64_t ScaledPts = AV_NOPTS_VALUE;
	int32_t ScaledWidth = 0;
	int32_t ScaledHeight = 0;

	~FFFmpegVideoState()
	{
		avcodec_free_context(&Codec);
		av_packet_free(&Packet);
		av_frame_free(&Current);
		av_frame_free(&Next);
		sws_freeContext(Scaler);
		sws_freeContext(Upscaler);
		sws_freeContext(Converter);
	}
};
