// FFmpeg media source: video, the frame shown at a time converted to RGBA.
// [SECTION] Opening  [SECTION] Frame at a time  [SECTION] Seeking and decoding

#include "FFmpegMediaPrivate.h"

#include <cstring>

using namespace FFmpegMedia;

namespace
{
	constexpr int64_t VideoFollowTicks = 3 * FFFmpegMediaSource::TicksPerSecond;

	// Opaque black when nothing decodes; filled only then, as a decoded frame covers every pixel.
	bool FillBlack(std::vector<uint8_t>& OutRgba, int32_t Width, int32_t Height)
	{
		OutRgba.assign(static_cast<size_t>(Width) * Height * 4, 0);
		for (size_t Alpha = 3; Alpha < OutRgba.size(); Alpha += 4)
		{
			OutRgba[Alpha] = 255;
		}
		return false;
	}

	/** Whether the frame at TimeTicks is reached by decoding on from where the video is, rather than by a seek. */
	bool FollowsShownFrame(const FFFmpegVideoState& State, bool bIsSeekable, int64_t TimeTicks)
	{
		if (!bIsSeekable)
		{
			return true;
		}
		if (State.bHasCurrent)
		{
			return TimeTicks >= State.CurrentTicks &&
			       (State.bEnded || TimeTicks <= State.CurrentTicks + VideoFollowTicks ||
			           (State.bHasNext && TimeTicks < State.NextTicks));
		}
		if (State.bHasNext)
		{
			return TimeTicks <= State.NextTicks + VideoFollowTicks;
		}
		return State.bAtStart && TimeTicks <= VideoFollowTicks;
	}

	/**
	 * Upscaling 4:2:0 or 4:2:2 video straight to RGBA, swscale runs its vertical pass and colour conversion
	 * in plain C for every pixel. Scaling to 4:2:2 at the drawn size first (the chroma the direct path
	 * makes, in swscale's vector code) and converting that unscaled costs a third, within 5 of 255 of the
	 * direct path on every channel. False when the frame is not such video or is not upscaled.
	 */
	bool UpscaleToRgbaInTwoSteps(FFFmpegVideoState& State, const AVFrame* Shown, int32_t Width, int32_t Height,
	    uint8_t* const Planes[4], const int Strides[4])
	{
		const AVPixelFormat Format = static_cast<AVPixelFormat>(Shown->format);
		if ((Format != AV_PIX_FMT_YUV420P && Format != AV_PIX_FMT_YUV422P) || Width < Shown->width ||
		    Height < Shown->height || (Width == Shown->width && Height == Shown->height))
		{
			return false;
		}
		State.Upscaler = sws_getCachedContext(State.Upscaler, Shown->width, Shown->height, Format, Width, Height,
		    AV_PIX_FMT_YUV422P, SWS_BILINEAR, nullptr, nullptr, nullptr);
		State.Converter = sws_getCachedContext(State.Converter, Width, Height, AV_PIX_FMT_YUV422P, Width, Height,
		    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
		if (!State.Upscaler || !State.Converter)
		{
			return false;
		}
		// Rows aligned for swscale's vector stores, and a spare row under each plane for those past the end.
		const int LumaStride = FFALIGN(Width, 64);
		const int ChromaStride = FFALIGN((Width + 1) / 2, 64);
		const size_t LumaBytes = static_cast<size_t>(LumaStride) * (Height + 1);
		const size_t ChromaBytes = static_cast<size_t>(ChromaStride) * (Height + 1);
		State.Upscaled.resize(LumaBytes + 2 * ChromaBytes + 64);
		uint8_t* const Base =
		    reinterpret_cast<uint8_t*>(FFALIGN(reinterpret_cast<uintptr_t>(State.Upscaled.data()), 64));
		uint8_t* const Middle[4] = {Base, Base + LumaBytes, Base + LumaBytes + ChromaBytes, nullptr};
		const int MiddleStrides[4] = {LumaStride, ChromaStride, ChromaStride, 0};
		return sws_scale(State.Upscaler, Shown->data, Shown->linesize, 0, Shown->height, Middle, MiddleStrides) ==
		           Height &&
		       sws_scale(State.Converter, Middle, MiddleStrides, 0, Height, Planes, Strides) == Height;
	}

	/** Shown scaled and converted into the RGBA rows at Planes[0]; false when swscale fails. */
	bool ScaleToRgba(FFFmpegVideoState& State, const AVFrame* Shown, int32_t Width, int32_t Height,
	    uint8_t* const Planes[4], const int Strides[4])
	{
		return UpscaleToRgbaInTwoSteps(State, Shown, Width, Height, Planes, Strides) ||
		       sws_scale(State.Scaler, Shown->data, Shown->linesize, 0, Shown->height, Planes, Strides) == Height;
	}

	/**
	 * Converts Shown to Width x Height RGBA in OutRgba; false when it cannot be. The last conversion
	 * through padded rows is kept, and a frame asked for again at the same size is only copied out.
	 */
	bool ConvertToRgba(FFFmpegVideoState& State, const AVFrame* Shown, int32_t Width, int32_t Height,
	    const std::string& Url, std::vector<uint8_t>& OutRgba)
	{
		const int Stride = FFALIGN(Width * 4, 64);
		// Rows already as aligned as swscale wants them are converted straight into OutRgba; others go
		// through padded rows and are copied out.
		const bool bDirect = Stride == Width * 4;
		const size_t FrameBytes = static_cast<size_t>(Width) * Height * 4;
		const auto CopyOut = [&State, &OutRgba, Width, Height, Stride, FrameBytes]()
		{
			OutRgba.resize(FrameBytes);
			for (int32_t Row = 0; Row < Height; ++Row)
			{
				std::memcpy(OutRgba.data() + static_cast<size_t>(Row) * Width * 4,
				    State.Scratch.data() + static_cast<size_t>(Row) * Stride, static_cast<size_t>(Width) * 4);
			}
			return true;
		};
		if (!bDirect && State.ScaledFrame == Shown && State.ScaledPts == Shown->best_effort_timestamp &&
		    State.ScaledWidth == Width && State.ScaledHeight == Height)
		{
			return CopyOut();
		}
		State.ScaledFrame = nullptr;
		State.Scaler =
		    sws_getCachedContext(State.Scaler, Shown->width, Shown->height, static_cast<AVPixelFormat>(Shown->format),
		        Width, Height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
		if (!State.Scaler)
		{
			const char* FormatName = av_get_pix_fmt_name(static_cast<AVPixelFormat>(Shown->format));
			LogMessage(AV_LOG_WARNING, "cannot convert video of " + Url + " from " +
			                               (FormatName ? FormatName : "an unknown pixel format") + " to RGBA");
			return false;
		}
		// swscale may write past a row's end with its vector stores: past the last row, a padding row
		// takes them (the rows before are written over in order anyway).
		uint8_t* Target;
		if (bDirect)
		{
			OutRgba.resize(FrameBytes + Stride);
			Target = OutRgba.data();
		}
		else
		{
			State.Scratch.resize(static_cast<size_t>(Stride) * (Height + 1));
			Target = State.Scratch.data();
		}
		uint8_t* Planes[4] = {Target, nullptr, nullptr, nullptr};
		int Strides[4] = {Stride, 0, 0, 0};
		if (!ScaleToRgba(State, Shown, Width, Height, Planes, Strides))
		{
			return false;
		}
		if (bDirect)
		{
			OutRgba.resize(FrameBytes);
			return true;
		}
		State.ScaledFrame = Shown;
		State.ScaledPts = Shown->best_effort_timestamp;
		State.ScaledWidth = Width;
		State.ScaledHeight = Height;
		return CopyOut();
	}
}

// =============================================================================
// [SECTION] Opening
// =============================================================================

bool FFFmpegMediaSource::OpenVideo()
{
	FFFmpegVideoState& State = *Video;
	if (Audio)
	{
		std::string Error;
		State.OwnInput = FFFmpegInput::Open(Info.Url, Options, Error);
		State.StreamIndex = State.OwnInput ? FindPlayableStream(State.OwnInput->Format, AVMEDIA_TYPE_VIDEO) : -1;
		if (State.StreamIndex < 0)
		{
			LogMessage(AV_LOG_ERROR,
			    "no video from " + Info.Url + ": " + (Error.empty() ? "the video stream is gone" : Error));
			return false;
		}
		State.Input = State.OwnInput.get();
		KeepOnlyStream(State.Input->Format, State.StreamIndex);
	}
	else
	{
		State.Input = Input.get();
	}
	const AVStream* Stream = State.Input->Format->streams[State.StreamIndex];
	State.TimeBase = Stream->time_base;
	const double Rate = Info.VideoFrameRate > 0.0 ? Info.VideoFrameRate : 25.0;
	State.FrameTicks = static_cast<int64_t>(TicksPerSecond / Rate);

	std::string Error;
	State.Codec = OpenDecoder(Stream, Error);
	State.Packet = av_packet_alloc();
	State.Current = av_frame_alloc();
	State.Next = av_frame_alloc();
	if (!State.Codec || !State.Packet || !State.Current || !State.Next)
	{
		LogMessage(AV_LOG_ERROR, "no video from " + Info.Url + ": " + (Error.empty() ? "out of memory" : Error));
		return false;
	}
	return true;
}

// =============================================================================
// [SECTION] Frame at a time
// =============================================================================

bool FFFmpegMediaSource::ReadVideoFrame(int64_t TimeTicks, int32_t Width, int32_t Height, std::vector<uint8_t>& OutRgba)
{
	if (Width < 1 || Height < 1 || Width > MaxVideoSize || Height > MaxVideoSize)
	{
		OutRgba.clear();
		LogMessage(AV_LOG_WARNING, "video frame of " + std::to_string(Width) + "x" + std::to_string(Height) +
		                               " refused: each side is 1 to " + std::to_string(MaxVideoSize));
		return false;
	}
	if (!Video || Video->bBroken)
	{
		return FillBlack(OutRgba, Width, Height);
	}
	FFFmpegVideoState& State = *Video;
	const auto CallStart = std::chrono::steady_clock::now();
	if (!State.Codec && !OpenVideo())
	{
		State.bBroken = true;
		return FillBlack(OutRgba, Width, Height);
	}
	// Counted from the call's start, so opening the picture's own input and reading it share one timeout.
	const FInputBudget Budget(State.Input, CallStart);

	TimeTicks = ClampTicks(TimeTicks);
	if (!FollowsShownFrame(State, Info.bIsSeekable, TimeTicks))
	{
		SeekVideo(TimeTicks);
	}
	State.bAtStart = false;
	DecodeVideoUntil(TimeTicks);

	const AVFrame* Shown = State.bHasCurrent ? State.Current : (State.bHasNext ? State.Next : nullptr);
	if (!Shown || Shown->width <= 0 || Shown->height <= 0 ||
	    !ConvertToRgba(State, Shown, Width, Height, Info.Url, OutRgba))
	{
		return FillBlack(OutRgba, Width, Height);
	}
	return true;
}

void FFFmpegMediaSource::DecodeVideoUntil(int64_t TimeTicks)
{
	FFFmpegVideoState& State = *Video;
	// Decode on until the frame after the one shown is later than the time asked for.
	for (int32_t Steps = 0; Steps < MaxPacketsPerRead; ++Steps)
	{
		if (State.bHasNext)
		{
			// Before the first frame that frame is shown, but it stays next.
			if (State.NextTicks > TimeTicks)
			{
				break;
			}
			std::swap(State.Current, State.Next);
			State.CurrentTicks = State.NextTicks;
			State.bHasCurrent = true;
			State.bHasNext = false;
			continue;
		}
		if (State.bEnded)
		{
			break;
		}
		DecodeNextVideoFrame();
	}
}

void FFFmpegMediaSource::GetShownFrameSpan(int64_t& OutFromTicks, int64_t& OutToTicks) const
{
	OutFromTicks = -TickLimit;
	OutToTicks = TickLimit;
	if (!Video || Video->bBroken)
	{
		// Black whatever the time.
		return;
	}
	const FFFmpegVideoState& State = *Video;
	if (!State.Codec)
	{
		OutToTicks = OutFromTicks;
	}
	else if (State.bHasCurrent)
	{
		OutFromTicks = State.CurrentTicks;
		OutToTicks = State.bHasNext ? State.NextTicks : (State.bEnded ? TickLimit : State.CurrentTicks);
	}
	else if (State.bHasNext)
	{
		// Before the first frame, that frame is shown.
		OutToTicks = State.NextTicks;
	}
	else if (!State.bEnded)
	{
		OutToTicks = OutFromTicks;
	}
}

// =============================================================================
// [SECTION] Seeking and decoding
// =============================================================================

void FFFmpegMediaSource::SeekVideo(int64_t TimeTicks)
{
	FFFmpegVideoState& State = *Video;
	avcodec_flush_buffers(State.Codec);
	State.ScaledFrame = nullptr;
	State.bHasCurrent = false;
	State.bHasNext = false;
	State.bDraining = false;
	State.bEnded = false;
	State.ReadErrors = 0;

	const int64_t Target = av_rescale_q(TimeTicks, TickBase, State.TimeBase) +
	                       av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, State.TimeBase);
	AVFormatContext* Format = State.Input->Format;
	State.Input->Arm();
	int Result = avformat_seek_file(Format, State.StreamIndex, INT64_MIN, Target, Target, 0);
	if (Result < 0)
	{
		State.Input->Arm();
		Result = av_seek_frame(Format, State.StreamIndex, Target, AVSEEK_FLAG_BACKWARD);
	}
	if (Result < 0)
	{
		LogMessage(AV_LOG_WARNING, "cannot seek the video of " + Info.Url + ": " + State.Input->Reason(Result) +
		                               "; reading on from where it is");
	}
}

bool FFFmpegMediaSource::DecodeNextVideoFrame()
{
	FFFmpegVideoState& State = *Video;
	const auto ReceiveFrame = [&State]() -> bool
	{
		const int Result = avcodec_receive_frame(State.Codec, State.Next);
		if (State.ScaledFrame == State.Next)
		{
			// Its picture is being replaced (or was unreferenced): the converted copy no longer shows it.
			State.ScaledFrame = nullptr;
		}
		if (Result == AVERROR_EOF)
		{
			State.bEnded = true;
		}
		if (Result < 0)
		{
			return false;
		}
		const int64_t Pts = State.Next->best_effort_timestamp;
		if (Pts != AV_NOPTS_VALUE)
		{
			State.NextTicks =
			    av_rescale_q(Pts, State.TimeBase, TickBase) - av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, TickBase);
		}
		else
		{
			State.NextTicks = State.bHasCurrent ? State.CurrentTicks + State.FrameTicks : 0;
		}
		State.bHasNext = true;
		return true;
	};

	if (ReceiveFrame() || State.bEnded)
	{
		return State.bHasNext;
	}
	if (State.bDraining)
	{
		State.bEnded = true;
		return false;
	}
	State.Input->Arm();
	const int Result = av_read_frame(State.Input->Format, State.Packet);
	if (Result == AVERROR(EAGAIN))
	{
		return false;
	}
	if (Result < 0)
	{
		if (Result != AVERROR_EOF && !State.Input->bTimedOut && !State.Input->AtEnd() &&
		    ++State.ReadErrors < MaxReadErrors)
		{
			return false;
		}
		avcodec_send_packet(State.Codec, nullptr);
		State.bDraining = true;
		return ReceiveFrame();
	}
	State.ReadErrors = 0;
	if (State.Packet->stream_index == State.StreamIndex)
	{
		// A damaged packet is refused here and decoding goes on with the next one.
		avcodec_send_packet(State.Codec, State.Packet);
	}
	av_packet_unref(State.Packet);
	return ReceiveFrame();
}
