// The check's probe: one FFmpeg open per file, and a decode of the sound only for surround tracks.
#include "CourseMediaProbe.h"

// Opens a media file with FFmpeg, decides whether it holds real audio or video, and fills a lesson
// with its container, duration, codecs, picture shape and sound format. For surround sound with a
// known gain table it also decodes the whole track: packets go to the decoder, its frames are
// turned into planar floats, and each frame is mixed to stereo to find the loudest sample. That
// scan reads the shared format context to its end, so it comes after everything else taken from
// the file. FFmpeg's log callback and allocation limit hold for the whole process and are set
// before the first open.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
	// About 1/sqrt(2), or -3 dB. The text of the downmix-clips finding quotes this figure, so the
	// two must change together.
	constexpr float Side = 0.707f;

	/** Left and right gains per channel, in the engine's channel order. */
	struct FGains
	{
		float Left;
		float Right;
	};
	const FGains GMonoGains[] = {{Side, Side}};
	const FGains GStereoGains[] = {{1, 0}, {0, 1}};
	// The fourth channel adds to neither side. With the other channels at full scale, the left
	// side reaches 1 + 0.707 + 0.707 = 2.414.
	const FGains GFivePointOneGains[] = {{1, 0}, {0, 1}, {Side, Side}, {0, 0}, {Side, 0}, {0, Side}};
	// One more surround channel per side than above, so the most a side can reach is 1 + 3 * 0.707
	// = 3.121.
	const FGains GSevenPointOneGains[] = {
	    {1, 0}, {0, 1}, {Side, Side}, {0, 0}, {Side, 0}, {0, Side}, {Side, 0}, {0, Side}};

	// Null for a count without a table, such as 3 or 4, which callers take as "do not measure". A
	// table must have one entry per channel, since the mix indexes it by channel number.
	const FGains* FindGains(int32 NumChannels)
	{
		switch (NumChannels)
		{
			case 1:
				return GMonoGains;
			case 2:
				return GStereoGains;
			case 6:
				return GFivePointOneGains;
			case 8:
				return GSevenPointOneGains;
			default:
				return nullptr;
		}
	}

	FString ErrorText(int Code)
	{
		char Buffer[AV_ERROR_MAX_STRING_SIZE] = {};
		av_strerror(Code, Buffer, sizeof(Buffer));
		return FString::FromUtf8(Buffer);
	}

	/** FFmpeg says nothing on the check's output: a finding says what it made of a file. */
	void QuietFFmpeg()
	{
		static std::once_flag Once;
		std::call_once(Once,
		    []
		    {
			    av_log_set_callback([](void*, int, const char*, va_list) {});
			    // A damaged header that declares gigabytes is refused, not allocated (the largest frame needs 256 MB).
			    av_max_alloc(512 * 1024 * 1024);
		    });
	}

	/** Demuxers that read any file as a picture or as text: a thumbnail or notes, not a lesson. */
	bool IsStillOrTextFormat(const char* Name)
	{
		// A null name would be undefined behaviour for std::string. "png_pipe" matches by its last
		// five characters; the size test keeps the start position of the comparison from wrapping
		// below zero.
		const std::string Format = Name ? Name : "";
		return Format == "tty" || Format == "image2" ||
		       (Format.size() > 5 && Format.compare(Format.size() - 5, 5, "_pipe") == 0);
	}

	// FFmpeg's free functions take the address of a pointer in order to null it; here that is the
	// deleter's own parameter. The same goes for the deleters below.
	struct FFormatCloser
	{
		void operator()(AVFormatContext* Context) const { avformat_close_input(&Context); }
	};
	struct FCodecCloser
	{
		void operator()(AVCodecContext* Context) const { avcodec_free_context(&Context); }
	};
	struct FFrameFreer
	{
		void operator()(AVFrame* Frame) const { av_frame_free(&Frame); }
	};
	struct FPacketFreer
	{
		void operator()(AVPacket* Packet) const { av_packet_free(&Packet); }
	};
	struct FResamplerFreer
	{
		void operator()(SwrContext* Context) const { swr_free(&Context); }
	};

	/** Frames of any sample format as planar float, without mixing: the downmix is the engine's. */
	class FPlanarFloatConverter
	{
	public:
		/** Frame's planes as float, OutNumFrames long; null when they cannot be converted. */
		const float* const* Convert(const AVFrame& Frame, int32& OutNumFrames)
		{
			OutNumFrames = Frame.nb_samples;
			// Already in the wanted format: the frame's own planes are handed out without a copy,
			// so they last only until the frame is unreferenced.
			if (Frame.format == AV_SAMPLE_FMT_FLTP)
			{
				return reinterpret_cast<const float* const*>(Frame.extended_data);
			}
			// The resampler is made from the first frame that needs one and kept for those after
			// it.
			if (!Resampler && !Open(Frame))
			{
				return nullptr;
			}
			const int32 NumChannels = Frame.ch_layout.nb_channels;
			Planes.resize(NumChannels);
			Outputs.resize(NumChannels);
			Inputs.resize(NumChannels);
			// Outputs and Inputs point at the same buffers, once as bytes to write and once as
			// floats to read. They are taken anew for each frame because a resize may move the
			// buffers, so a result holds only until the next call.
			for (int32 Channel = 0; Channel < NumChannels; ++Channel)
			{
				Planes[Channel].resize(Frame.nb_samples);
				Outputs[Channel] = reinterpret_cast<uint8_t*>(Planes[Channel].data());
				Inputs[Channel] = Planes[Channel].data();
			}
			// The rate is the same on both sides, so room for nb_samples per plane is enough.
			OutNumFrames = swr_convert(Resampler.get(), Outputs.data(), Frame.nb_samples,
			    const_cast<const uint8_t**>(Frame.extended_data), Frame.nb_samples);
			return OutNumFrames < 0 ? nullptr : Inputs.data();
		}

	private:
		bool Open(const AVFrame& Frame)
		{
			AVChannelLayout Layout = {};
			SwrContext* Context = nullptr;
			// Input and output share one layout, which is what keeps the channels unmixed. The
			// chain stops at the first step that fails.
			const bool bOpened = av_channel_layout_copy(&Layout, &Frame.ch_layout) >= 0 &&
			                     swr_alloc_set_opts2(&Context, &Layout, AV_SAMPLE_FMT_FLTP, Frame.sample_rate, &Layout,
			                         (AVSampleFormat)Frame.format, Frame.sample_rate, 0, nullptr) >= 0 &&
			                     swr_init(Context) >= 0;
			av_channel_layout_uninit(&Layout);
			if (!bOpened)
			{
				swr_free(&Context);
				return false;
			}
			Resampler.reset(Context);
			return true;
		}

		std::unique_ptr<SwrContext, FResamplerFreer> Resampler;
		std::vector<std::vector<float>> Planes;
		std::vector<uint8_t*> Outputs;
		std::vector<const float*> Inputs;
	};

	/** Decodes the whole audio stream and returns the peak after the engine's downmix; negative when it cannot. */
	double ScanDownmixPeak(AVFormatContext& Format, int StreamIndex)
	{
		const AVStream* Stream = Format.streams[StreamIndex];
		const AVCodec* Decoder = avcodec_find_decoder(Stream->codecpar->codec_id);
		std::unique_ptr<AVCodecContext, FCodecCloser> Codec(Decoder ? avcodec_alloc_context3(Decoder) : nullptr);
		if (!Codec || avcodec_parameters_to_context(Codec.get(), Stream->codecpar) < 0 ||
		    avcodec_open2(Codec.get(), Decoder, nullptr) < 0)
		{
			return -1.0;
		}
		// Tells the demuxer that packets of the other streams are not wanted, which spares work on
		// the video. The setting stays on the context afterwards.
		for (unsigned Index = 0; Index < Format.nb_streams; ++Index)
		{
			Format.streams[Index]->discard = (int)Index == StreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
		}
		std::unique_ptr<AVPacket, FPacketFreer> Packet(av_packet_alloc());
		std::unique_ptr<AVFrame, FFrameFreer> Frame(av_frame_alloc());
		FPlanarFloatConverter Converter;
		float Peak = 0.0f;
		// One packet may yield several frames or none, so frames are taken until the decoder has
		// no more ready.
		auto Drain = [&]()
		{
			while (avcodec_receive_frame(Codec.get(), Frame.get()) >= 0)
			{
				int32 NumFrames = 0;
				if (const float* const* Planes = Converter.Convert(*Frame, NumFrames))
				{
					Peak = std::max(Peak, MeasureEngineDownmixPeak(Planes, Frame->ch_layout.nb_channels, NumFrames));
				}
				// Only after measuring, because the planes may belong to the frame itself.
				av_frame_unref(Frame.get());
			}
		};
		while (av_read_frame(&Format, Packet.get()) >= 0)
		{
			// A packet the decoder rejects is passed over, so one damaged spot does not end the
			// scan.
			if (Packet->stream_index == StreamIndex && avcodec_send_packet(Codec.get(), Packet.get()) >= 0)
			{
				Drain();
			}
			av_packet_unref(Packet.get());
		}
		// A null packet marks the end of the stream: the decoder then gives up the frames it still
		// held back, which the last Drain measures.
		avcodec_send_packet(Codec.get(), nullptr);
		Drain();
		return Peak;
	}

	void ReadVideo(AVFormatContext& Format, int StreamIndex, FCourseLesson& Lesson)
	{
		AVStream* Stream = Format.streams[StreamIndex];
		const AVCodecParameters& Parameters = *Stream->codecpar;
		Lesson.VideoCodec = FString::FromUtf8(avcodec_get_name(Parameters.codec_id));
		Lesson.VideoWidth = Parameters.width;
		Lesson.VideoHeight = Parameters.height;
		const AVRational PixelAspect = av_guess_sample_aspect_ratio(&Format, Stream, nullptr);
		// An unknown pixel shape is given as 0/1 and is taken as square.
		const double PixelRatio = PixelAspect.num > 0 && PixelAspect.den > 0 ? av_q2d(PixelAspect) : 1.0;
		// The shape as shown, not as stored: 720 x 576 with pixels of 64:45 gives 1.422 * 720 /
		// 576 = 1.78. A height of 0 gives 0, which the aspect check and the JSON both take as
		// unknown.
		Lesson.VideoAspect = Parameters.height > 0 ? PixelRatio * Parameters.width / Parameters.height : 0.0;
	}

	void ReadAudio(const AVFormatContext& Format, int StreamIndex, FCourseLesson& Lesson)
	{
		const AVCodecParameters& Parameters = *Format.streams[StreamIndex]->codecpar;
		Lesson.AudioCodec = FString::FromUtf8(avcodec_get_name(Parameters.codec_id));
		Lesson.AudioChannels = Parameters.ch_layout.nb_channels;
		Lesson.AudioSampleRate = Parameters.sample_rate;
	}
}

float MeasureEngineDownmixPeak(const float* const* Planes, int32 NumChannels, int32 NumFrames)
{
	const FGains* Gains = FindGains(NumChannels);
	float Peak = 0.0f;
	for (int32 Frame = 0; Gains && Frame < NumFrames; ++Frame)
	{
		float Left = 0.0f;
		float Right = 0.0f;
		for (int32 Channel = 0; Channel < NumChannels; ++Channel)
		{
			Left += Gains[Channel].Left * Planes[Channel][Frame];
			Right += Gains[Channel].Right * Planes[Channel][Frame];
		}
		Peak = std::max(Peak, std::max(std::fabs(Left), std::fabs(Right)));
	}
	return Peak;
}

// On false, OutFault holds the reason and the lesson is as the caller passed it, since its fields
// are filled only after the last refusal.
bool ProbeCourseMedia(const FString& Path, FCourseLesson& InOutLesson, FString& OutFault)
{
	QuietFFmpeg();
	// "file:" keeps a name such as "http:x.mp4" a file name.
	const std::string Url = "file:" + Path.ToUtf8();
	AVFormatContext* Opened = nullptr;
	const int OpenResult = avformat_open_input(&Opened, Url.c_str(), nullptr, nullptr);
	// A failed open frees the context itself, so there is nothing to close on this path.
	if (OpenResult < 0)
	{
		OutFault = FString::Printf(TEXT("FFmpeg cannot read it (%s)"), *ErrorText(OpenResult));
		return false;
	}
	std::unique_ptr<AVFormatContext, FFormatCloser> Format(Opened);
	// A failure here is not final, as the header may already have named the streams; the code is
	// kept for the fault text below.
	const int InfoResult = avformat_find_stream_info(Format.get(), nullptr);
	const char* FormatName = Format->iformat ? Format->iformat->name : "";
	// Tested before the streams, because a still picture has a video stream and would pass for a
	// lesson.
	if (IsStillOrTextFormat(FormatName))
	{
		OutFault =
		    FString::Printf(TEXT("FFmpeg reads it as %s, not as audio or video"), *FString::FromUtf8(FormatName));
		return false;
	}
	const int VideoIndex = av_find_best_stream(Format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
	const int AudioIndex = av_find_best_stream(Format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
	// Cover art in a sound file appears as a video stream with this flag; such a file counts as
	// sound only.
	const bool bVideo = VideoIndex >= 0 && !(Format->streams[VideoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC);
	if (!bVideo && AudioIndex < 0)
	{
		OutFault = InfoResult < 0 ? FString::Printf(TEXT("FFmpeg finds no stream in it (%s)"), *ErrorText(InfoResult))
		                          : FString::Printf(TEXT("FFmpeg finds no audio or video in it (read as %s)"),
		                                *FString::FromUtf8(FormatName));
		return false;
	}
	InOutLesson.Container = FString::FromUtf8(FormatName);
	// FFmpeg counts in microseconds: 90500000 becomes 90.5 seconds. An unknown duration becomes
	// -1, written as null in the JSON.
	InOutLesson.DurationSeconds =
	    Format->duration != AV_NOPTS_VALUE && Format->duration >= 0 ? (double)Format->duration / AV_TIME_BASE : -1.0;
	if (bVideo)
	{
		ReadVideo(*Format, VideoIndex, InOutLesson);
	}
	if (AudioIndex >= 0)
	{
		ReadAudio(*Format, AudioIndex, InOutLesson);
		// Mono and stereo have tables too but are not scanned: their gains add no channels
		// together, and a scan costs a decode of the whole track.
		if (InOutLesson.AudioChannels > 2 && FindGains(InOutLesson.AudioChannels))
		{
			InOutLesson.DownmixPeak = ScanDownmixPeak(*Format, AudioIndex);
		}
	}
	return true;
}
