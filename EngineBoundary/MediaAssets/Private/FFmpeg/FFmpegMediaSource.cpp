// FFmpeg media source: opening, probing and what probing found.
// [SECTION] Streams and decoders  [SECTION] Open and probe
// Inputs and what may be opened are in FFmpegMediaInput.cpp, reading in FFmpegMediaAudio.cpp and
// FFmpegMediaVideo.cpp.

#include "FFmpegMediaPrivate.h"

#include <malloc.h>

#include <mutex>

using namespace FFmpegMedia;

// =============================================================================
// [SECTION] Streams and decoders
// =============================================================================

namespace
{
	bool IsPlayableStream(const AVStream* Stream, AVMediaType Type)
	{
		const AVCodecParameters* Params = Stream->codecpar;
		// An unknown codec (a damaged index leaves one) has no decoder, and asking walks every codec there is.
		if (Params->codec_type != Type || Params->codec_id == AV_CODEC_ID_NONE ||
		    !avcodec_find_decoder(Params->codec_id))
		{
			return false;
		}
		if (Type == AVMEDIA_TYPE_VIDEO)
		{
			// Cover art is a picture, not a video track.
			return !(Stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && Params->width > 0 && Params->height > 0;
		}
		return Params->sample_rate > 0 && Params->ch_layout.nb_channels > 0;
	}
}

int FFmpegMedia::FindPlayableStream(AVFormatContext* Format, AVMediaType Type)
{
	const int Best = av_find_best_stream(Format, Type, -1, -1, nullptr, 0);
	if (Best >= 0 && IsPlayableStream(Format->streams[Best], Type))
	{
		return Best;
	}
	for (unsigned Index = 0; Index < Format->nb_streams; ++Index)
	{
		if (static_cast<int>(Index) != Best && IsPlayableStream(Format->streams[Index], Type))
		{
			return static_cast<int>(Index);
		}
	}
	return -1;
}

// Demuxing only one stream per input lets the others be skipped instead of read.
void FFmpegMedia::KeepOnlyStream(AVFormatContext* Format, int StreamIndex)
{
	for (unsigned Index = 0; Index < Format->nb_streams; ++Index)
	{
		Format->streams[Index]->discard = static_cast<int>(Index) == StreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
	}
}

AVCodecContext* FFmpegMedia::OpenDecoder(const AVStream* Stream, std::string& OutError)
{
	const AVCodec* Codec = avcodec_find_decoder(Stream->codecpar->codec_id);
	AVCodecContext* Context = Codec ? avcodec_alloc_context3(Codec) : nullptr;
	if (!Context)
	{
		OutError = "no decoder for " + std::string(avcodec_get_name(Stream->codecpar->codec_id));
		return nullptr;
	}
	int Result = avcodec_parameters_to_context(Context, Stream->codecpar);
	if (Result >= 0)
	{
		Context->pkt_timebase = Stream->time_base;
		// One thread keeps decoding deterministic and its errors on the caller's thread.
		Context->thread_count = 1;
		// A frame larger than any video is refused by the decoder before its picture is allocated.
		Context->max_pixels = FFFmpegMediaSource::MaxVideoPixels;
		Result = avcodec_open2(Context, Codec, nullptr);
	}
	if (Result < 0)
	{
		OutError = "cannot open the " + std::string(Codec->name) + " decoder: " + ErrorText(Result);
		avcodec_free_context(&Context);
	}
	return Context;
}

// =============================================================================
// [SECTION] Open and probe
// =============================================================================

namespace
{
	/**
	 * Probing decodes a few frames, and a 1080p frame's planes are megabytes: left to the C library's
	 * defaults they are mapped fresh and unmapped again on every open (or not, as the heap happens to
	 * lie), and faulting their pages in costs as much as the probe itself. Served from the heap and
	 * kept there, the next open reuses them.
	 */
	void KeepDecoderMemoryAcrossOpens()
	{
		static std::once_flag Once;
		std::call_once(Once,
		    []
		    {
			    mallopt(M_MMAP_THRESHOLD, 32 << 20);
			    mallopt(M_TRIM_THRESHOLD, 128 << 20);
		    });
	}

	std::string Quoted(const std::string& Text)
	{
		return "'" + Text + "'";
	}

	/** Refuses streams past the sizes and rates the player decodes. */
	bool CheckStreamLimits(
	    const AVFormatContext* Format, int VideoIndex, int AudioIndex, const std::string& Where, std::string& OutError)
	{
		if (VideoIndex >= 0)
		{
			const AVCodecParameters* Video = Format->streams[VideoIndex]->codecpar;
			if (Video->width > FFFmpegMediaSource::MaxVideoSize || Video->height > FFFmpegMediaSource::MaxVideoSize ||
			    (int64_t)Video->width * Video->height > FFFmpegMediaSource::MaxVideoPixels)
			{
				OutError = Where + "its video is " + std::to_string(Video->width) + "x" +
				           std::to_string(Video->height) + ": each side at most " +
				           std::to_string(FFFmpegMediaSource::MaxVideoSize) + " pixels, and at most " +
				           std::to_string(FFFmpegMediaSource::MaxVideoPixels) + " pixels in all";
				return false;
			}
		}
		if (AudioIndex >= 0 &&
		    Format->streams[AudioIndex]->codecpar->sample_rate > FFFmpegMediaSource::MaxAudioSampleRate)
		{
			OutError = Where + "its audio has a sample rate of " +
			           std::to_string(Format->streams[AudioIndex]->codecpar->sample_rate) + " Hz, above the limit of " +
			           std::to_string(FFFmpegMediaSource::MaxAudioSampleRate) + " Hz";
			return false;
		}
		return true;
	}

	void DescribeVideoStream(AVFormatContext* Format, const AVStream* Stream, FMediaInfo& Info)
	{
		Info.bHasVideo = true;
		Info.VideoWidth = Stream->codecpar->width;
		Info.VideoHeight = Stream->codecpar->height;
		// The container's ratio wins over the codec's, as players show it; rotation metadata is not applied.
		const AVRational PixelAspect = Stream->sample_aspect_ratio.num > 0 && Stream->sample_aspect_ratio.den > 0
		                                   ? Stream->sample_aspect_ratio
		                                   : Stream->codecpar->sample_aspect_ratio;
		Info.VideoPixelAspectRatio = PixelAspect.num > 0 && PixelAspect.den > 0 ? av_q2d(PixelAspect) : 1.0;
		const AVRational Rate = av_guess_frame_rate(Format, const_cast<AVStream*>(Stream), nullptr);
		Info.VideoFrameRate = Rate.num > 0 && Rate.den > 0 ? av_q2d(Rate) : 0.0;
	}

	void DescribeAudioStream(const AVStream* Stream, FMediaInfo& Info)
	{
		Info.bHasAudio = true;
		Info.AudioSampleRate = Stream->codecpar->sample_rate;
		Info.AudioChannels = Stream->codecpar->ch_layout.nb_channels;
	}
}

FFFmpegMediaSource::FFFmpegMediaSource() = default;
FFFmpegMediaSource::~FFFmpegMediaSource() = default;

int64_t FFFmpegMediaSource::SampleIndexAt(int64_t Ticks)
{
	return av_rescale_rnd(ClampTicks(Ticks), OutputSampleRate, TicksPerSecond, AV_ROUND_DOWN);
}

std::unique_ptr<FFFmpegMediaSource> FFFmpegMediaSource::Open(
    const std::string& PathOrUrl, const FMediaOpenOptions& Options, std::string& OutError)
{
	InstallLogCallback();
	KeepDecoderMemoryAcrossOpens();
	OutError.clear();
	const std::string Where = "Cannot open media " + Quoted(PathOrUrl) + ": ";
	if (PathOrUrl.empty())
	{
		OutError = "Cannot open media: no path or URL given";
		return nullptr;
	}
	std::string Url;
	if (!ResolveMediaUrl(PathOrUrl, Where, Url, OutError))
	{
		return nullptr;
	}

	std::string Reason;
	std::unique_ptr<FFFmpegInput> Input = FFFmpegInput::Open(Url, Options, Reason);
	if (!Input)
	{
		OutError = Where + Reason;
		return nullptr;
	}

	AVFormatContext* Format = Input->Format;
	const int VideoIndex = FindPlayableStream(Format, AVMEDIA_TYPE_VIDEO);
	const int AudioIndex = FindPlayableStream(Format, AVMEDIA_TYPE_AUDIO);
	if (VideoIndex < 0 && AudioIndex < 0)
	{
		OutError = Where + "it has no audio or video stream that can be decoded";
		return nullptr;
	}
	if (!CheckStreamLimits(Format, VideoIndex, AudioIndex, Where, OutError))
	{
		return nullptr;
	}

	std::unique_ptr<FFFmpegMediaSource> Source(new FFFmpegMediaSource());
	Source->Options = Options;
	FMediaInfo& Info = Source->Info;
	Info.Url = Url;
	Info.FormatName = Format->iformat->name;
	if (Format->duration != AV_NOPTS_VALUE && Format->duration > 0)
	{
		Info.DurationTicks = av_rescale(Format->duration, TicksPerSecond, AV_TIME_BASE);
	}
	Info.bIsSeekable = Info.DurationTicks > 0 && Format->pb && (Format->pb->seekable & AVIO_SEEKABLE_NORMAL);
	// Media time zero is the container's start: MPEG-TS clocks, for one, do not start at 0.
	const int64_t StartMicros = Format->start_time != AV_NOPTS_VALUE ? Format->start_time : 0;

	if (VideoIndex >= 0)
	{
		DescribeVideoStream(Format, Format->streams[VideoIndex], Info);
		Source->Video.reset(new FFFmpegVideoState());
		Source->Video->StreamIndex = VideoIndex;
		Source->Video->StartMicros = StartMicros;
	}
	if (AudioIndex >= 0)
	{
		DescribeAudioStream(Format->streams[AudioIndex], Info);
		Source->Audio.reset(new FFFmpegAudioState());
		Source->Audio->StreamIndex = AudioIndex;
		Source->Audio->TimeBase = Format->streams[AudioIndex]->time_base;
		Source->Audio->StartMicros = StartMicros;
	}
	// The main demuxer serves audio when there is some; video then opens its own on first use.
	KeepOnlyStream(Format, AudioIndex >= 0 ? AudioIndex : VideoIndex);
	Source->Input = std::move(Input);
	return Source;
}
