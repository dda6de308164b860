// FFmpeg media source.
// [SECTION] Logging  [SECTION] Inputs  [SECTION] Open and probe  [SECTION] Audio  [SECTION] Video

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

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace
{
	constexpr AVRational TickBase = {1, static_cast<int>(FFFmpegMediaSource::TicksPerSecond)};
	constexpr int64_t TickLimit = int64_t(1) << 60;
	// Bounds one read call: a damaged or endless input cannot keep it decoding forever.
	constexpr int32_t MaxPacketsPerRead = 20000;
	// Consecutive demuxer errors taken as the end of the input rather than a damaged packet.
	constexpr int32_t MaxReadErrors = 64;
	// Decoded ahead of the seek target so decoders with overlapping frames (AAC, Opus) warm up.
	constexpr int64_t AudioPreRollSamples = FFFmpegMediaSource::OutputSampleRate / 10;
	// A span starting this little past the last one read is reached by decoding on, not by seeking.
	constexpr int64_t AudioFollowSlackSamples = FFFmpegMediaSource::OutputSampleRate / 2;
	// Timestamp holes filled with silence; longer jumps are broken timestamps, not quiet.
	constexpr int64_t MinAudioGapSamples = FFFmpegMediaSource::OutputSampleRate / 500;
	constexpr int64_t MaxAudioGapSamples = FFFmpegMediaSource::OutputSampleRate;
	constexpr int64_t VideoFollowTicks = 3 * FFFmpegMediaSource::TicksPerSecond;

	// =============================================================================
	// [SECTION] Logging
	// =============================================================================

	std::mutex LogMutex;
	std::function<void(int32_t, const std::string&)> LogSink;
	// The last error FFmpeg logged on this thread: it often says more than the error code.
	thread_local std::string LastFFmpegError;

	void LogMessage(int32_t Level, const std::string& Message)
	{
		std::lock_guard<std::mutex> Lock(LogMutex);
		if (LogSink)
		{
			LogSink(Level, Message);
		}
	}

	void FFmpegLogCallback(void* Context, int Level, const char* Format, va_list Args)
	{
		if (Level > AV_LOG_WARNING)
		{
			return;
		}
		char Line[1024];
		int bPrintPrefix = 0;
		av_log_format_line2(Context, Level, Format, Args, Line, sizeof(Line), &bPrintPrefix);
		std::string Message(Line);
		while (!Message.empty() && (Message.back() == '\n' || Message.back() == ' '))
		{
			Message.pop_back();
		}
		if (Message.empty())
		{
			return;
		}
		if (Level <= AV_LOG_ERROR)
		{
			LastFFmpegError = Message;
		}
		const AVClass* Class = Context ? *static_cast<const AVClass* const*>(Context) : nullptr;
		LogMessage(
		    Level, Class && Class->item_name ? std::string(Class->item_name(Context)) + ": " + Message : Message);
	}

	void InstallLogCallback()
	{
		static std::once_flag Once;
		std::call_once(Once,
		    []
		    {
			    av_log_set_callback(&FFmpegLogCallback);
			    // No single FFmpeg allocation past what the largest frame allowed needs (64 megapixels as RGBA is
			    // 256 MB): a damaged header declaring gigabytes (a 4 GB WAV chunk) is an error, not a stall.
			    av_max_alloc(512 * 1024 * 1024);
		    });
	}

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

	std::string ErrorText(int Code)
	{
		char Buffer[AV_ERROR_MAX_STRING_SIZE] = {};
		av_strerror(Code, Buffer, sizeof(Buffer));
		return Buffer;
	}

	std::string Quoted(const std::string& Text)
	{
		return "'" + Text + "'";
	}

	int64_t ClampTicks(int64_t Ticks)
	{
		return std::min(std::max(Ticks, -TickLimit), TickLimit);
	}

	// RFC 3986 scheme: a letter, then letters, digits, '+', '-' or '.'. Two characters at
	// least, so that a drive letter ("C:") is not a scheme.
	std::string SchemeOf(const std::string& Text)
	{
		const size_t Colon = Text.find(':');
		if (Colon == std::string::npos || Colon < 2 || !std::isalpha(static_cast<unsigned char>(Text[0])))
		{
			return {};
		}
		std::string Scheme;
		for (size_t Index = 0; Index < Colon; ++Index)
		{
			const unsigned char Char = static_cast<unsigned char>(Text[Index]);
			if (!std::isalnum(Char) && Char != '+' && Char != '-' && Char != '.')
			{
				return {};
			}
			Scheme += static_cast<char>(std::tolower(Char));
		}
		return Scheme;
	}

	/**
	 * The network schemes a URL may name, and what FFmpeg may use below them. FFmpeg also knows
	 * "pipe", "fd", "concat", "subfile" and the like, which reach the process's own descriptors or
	 * files: a URL from content must not, and an open of one could block past any timeout.
	 */
	const char* const NetworkProtocols = "http,https,tcp,tls,crypto,httpproxy,hls,rtmp,rtmps,rtmpt,rtmpts,rtmpe,rtsp,"
	                                     "rtsps,rtp,srtp,udp,mmsh,mmst,ftp,srt";

	bool IsNetworkScheme(const std::string& Scheme)
	{
		const std::string List = std::string(",") + NetworkProtocols + ",";
		return !Scheme.empty() && Scheme != "crypto" && Scheme != "httpproxy" &&
		       List.find("," + Scheme + ",") != std::string::npos;
	}

	const char* FileTypeName(mode_t Mode)
	{
		if (S_ISDIR(Mode))
		{
			return "a folder";
		}
		if (S_ISFIFO(Mode))
		{
			return "a FIFO";
		}
		if (S_ISSOCK(Mode))
		{
			return "a socket";
		}
		if (S_ISCHR(Mode) || S_ISBLK(Mode))
		{
			return "a device";
		}
		return "not a regular file";
	}

	bool IsPlayableStream(const AVStream* Stream, AVMediaType Type)
	{
		const AVCodecParameters* Params = Stream->codecpar;
		if (Params->codec_type != Type || !avcodec_find_decoder(Params->codec_id))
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

	int FindPlayableStream(AVFormatContext* Format, AVMediaType Type)
	{
		const int Best = av_find_best_stream(Format, Type, -1, -1, nullptr, 0);
		if (Best >= 0 && IsPlayableStream(Format->streams[Best], Type))
		{
			return Best;
		}
		for (unsigned Index = 0; Index < Format->nb_streams; ++Index)
		{
			if (IsPlayableStream(Format->streams[Index], Type))
			{
				return static_cast<int>(Index);
			}
		}
		return -1;
	}

	// Demuxing only one stream per input lets the others be skipped instead of read.
	void KeepOnlyStream(AVFormatContext* Format, int StreamIndex)
	{
		for (unsigned Index = 0; Index < Format->nb_streams; ++Index)
		{
			Format->streams[Index]->discard =
			    static_cast<int>(Index) == StreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
		}
	}

	AVCodecContext* OpenDecoder(const AVStream* Stream, std::string& OutError)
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
}

// =============================================================================
// [SECTION] Inputs
// =============================================================================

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

	static int CheckDeadline(void* Opaque)
	{
		FFFmpegInput* Self = static_cast<FFFmpegInput*>(Opaque);
		if (std::chrono::steady_clock::now() >= Self->Deadline)
		{
			Self->bTimedOut = true;
			return 1;
		}
		return 0;
	}

	bool AtEnd() const { return Format->pb && avio_feof(Format->pb); }

	std::string Reason(int Code) const
	{
		if (bTimedOut)
		{
			char Buffer[64];
			std::snprintf(Buffer, sizeof(Buffer), "no answer within %g s", TimeoutSeconds);
			return Buffer;
		}
		std::string Text = ErrorText(Code);
		if (!LastFFmpegError.empty() && LastFFmpegError != Text)
		{
			Text += " (" + LastFFmpegError + ")";
		}
		return Text;
	}

	/** Opens and probes Url, every step under the deadline. */
	static std::unique_ptr<FFFmpegInput> Open(
	    const std::string& Url, const FMediaOpenOptions& Options, std::string& OutError)
	{
		std::unique_ptr<FFFmpegInput> Input(new FFFmpegInput());
		Input->TimeoutSeconds = Options.TimeoutSeconds > 0.0 ? Options.TimeoutSeconds : 5.0;
		Input->Timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
		    std::chrono::duration<double>(Input->TimeoutSeconds));

		AVFormatContext* Format = avformat_alloc_context();
		if (!Format)
		{
			OutError = "out of memory";
			return nullptr;
		}
		// Set before avformat_open_input so that opening itself is bounded, and kept for every later read.
		Format->interrupt_callback.callback = &FFFmpegInput::CheckDeadline;
		Format->interrupt_callback.opaque = Input.get();
		Format->probesize = std::max<int64_t>(Options.ProbeSizeBytes, 32);
		Format->max_analyze_duration =
		    static_cast<int64_t>(std::max(Options.AnalyzeDurationSeconds, 0.0) * AV_TIME_BASE);

		LastFFmpegError.clear();
		Input->Arm();
		// What the input may open below itself (a play list's segments, a redirect): files for a file,
		// the network for a URL.
		AVDictionary* OpenOptions = nullptr;
		av_dict_set(&OpenOptions, "protocol_whitelist", Url.compare(0, 5, "file:") == 0 ? "file" : NetworkProtocols, 0);
		int Result = avformat_open_input(&Format, Url.c_str(), nullptr, &OpenOptions);
		av_dict_free(&OpenOptions);
		if (Result < 0)
		{
			// avformat_open_input has freed the context.
			OutError = Input->Reason(Result);
			return nullptr;
		}
		Input->Format = Format;

		// The same deadline as the open: the whole open and probe is one bounded wait.
		Result = avformat_find_stream_info(Format, nullptr);
		if (Result < 0)
		{
			OutError = "cannot read its streams: " + Input->Reason(Result);
			return nullptr;
		}
		return Input;
	}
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

	bool ConfigureResampler(const AVFrame* Source)
	{
		if (Resampler && Source->format == InFormat && Source->sample_rate == InRate &&
		    av_channel_layout_compare(&Source->ch_layout, &InLayout) == 0)
		{
			return true;
		}
		swr_free(&Resampler);
		av_channel_layout_uninit(&InLayout);
		InRate = 0;

		AVChannelLayout Layout{};
		if (Source->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
		{
			av_channel_layout_default(&Layout, Source->ch_layout.nb_channels);
		}
		else
		{
			av_channel_layout_copy(&Layout, &Source->ch_layout);
		}
		AVChannelLayout OutLayout{};
		av_channel_layout_default(&OutLayout, FFFmpegMediaSource::OutputChannels);
		int Result =
		    swr_alloc_set_opts2(&Resampler, &OutLayout, AV_SAMPLE_FMT_FLT, FFFmpegMediaSource::OutputSampleRate,
		        &Layout, static_cast<AVSampleFormat>(Source->format), Source->sample_rate, 0, nullptr);
		if (Result >= 0 && Layout.nb_channels == 1)
		{
			// Mono plays at full level on both sides, not mixed down by 3 dB as a centre channel.
			const double Matrix[2] = {1.0, 1.0};
			Result = swr_set_matrix(Resampler, Matrix, 1);
		}
		if (Result >= 0)
		{
			Result = swr_init(Resampler);
		}
		av_channel_layout_uninit(&OutLayout);
		if (Result < 0)
		{
			LogMessage(AV_LOG_ERROR, "cannot resample audio of " + std::to_string(Source->sample_rate) + " Hz, " +
			                             std::to_string(Source->ch_layout.nb_channels) +
			                             " channels: " + ErrorText(Result));
			swr_free(&Resampler);
			av_channel_layout_uninit(&Layout);
			return false;
		}
		InLayout = Layout;
		InFormat = Source->format;
		InRate = Source->sample_rate;
		return true;
	}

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
			if (Gap >= MinAudioGapSamples && Gap <= MaxAudioGapSamples)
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
	}
};

// =============================================================================
// [SECTION] Open and probe
// =============================================================================

FFFmpegMediaSource::FFFmpegMediaSource() = default;
FFFmpegMediaSource::~FFFmpegMediaSource() = default;

void FFFmpegMediaSource::SetLogSink(std::function<void(int32_t Level, const std::string& Message)> Sink)
{
	InstallLogCallback();
	std::lock_guard<std::mutex> Lock(LogMutex);
	LogSink = std::move(Sink);
}

int64_t FFFmpegMediaSource::SampleIndexAt(int64_t Ticks)
{
	return av_rescale_rnd(ClampTicks(Ticks), OutputSampleRate, TicksPerSecond, AV_ROUND_DOWN);
}

bool FFFmpegMediaSource::CanOpenUrl(const std::string& Url)
{
	if (!Url.empty() && Url[0] == '/')
	{
		return true;
	}
	const std::string Scheme = SchemeOf(Url);
	if (Scheme != "file" && !IsNetworkScheme(Scheme))
	{
		return false;
	}
	void* Opaque = nullptr;
	while (const char* Name = avio_enum_protocols(&Opaque, 0))
	{
		if (Scheme == Name)
		{
			return true;
		}
	}
	// RTSP is a demuxer doing its own networking, not a protocol.
	return Scheme == "rtsp" && av_find_input_format("rtsp");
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

	// Local files are named by path, or by a "file:" URL that is turned back into one.
	std::string Path;
	bool bLocal = PathOrUrl[0] == '/';
	const std::string Scheme = bLocal ? std::string() : SchemeOf(PathOrUrl);
	if (bLocal)
	{
		Path = PathOrUrl;
	}
	else if (Scheme == "file")
	{
		bLocal = true;
		Path = PathOrUrl.substr(5);
		if (Path.compare(0, 2, "//") == 0)
		{
			const size_t Slash = Path.find('/', 2);
			const std::string Host = Path.substr(2, Slash == std::string::npos ? std::string::npos : Slash - 2);
			if (!Host.empty() && Host != "localhost")
			{
				OutError = Where + "the file URL names another host (" + Host + ")";
				return nullptr;
			}
			Path = Slash == std::string::npos ? std::string() : Path.substr(Slash);
		}
	}
	else if (Scheme.empty())
	{
		OutError = Where + "neither an absolute path nor a URL";
		return nullptr;
	}
	else if (!IsNetworkScheme(Scheme))
	{
		OutError = Where + "\"" + Scheme + ":\" is not a scheme the player opens (file and network ones: http, " +
		           "https, hls, rtmp, rtsp, rtp, udp, ...)";
		return nullptr;
	}

	std::string Url = PathOrUrl;
	if (bLocal)
	{
		if (Path.empty() || Path[0] != '/')
		{
			OutError = Where + "not an absolute path";
			return nullptr;
		}
		// Only regular files: opening a FIFO for reading would block until a writer came.
		struct stat Status;
		if (stat(Path.c_str(), &Status) != 0)
		{
			OutError = Where + std::strerror(errno);
			return nullptr;
		}
		if (!S_ISREG(Status.st_mode))
		{
			OutError = Where + "it is " + FileTypeName(Status.st_mode) + ", not a media file";
			return nullptr;
		}
		if (Status.st_size == 0)
		{
			OutError = Where + "the file is empty (0 bytes)";
			return nullptr;
		}
		// "file:" makes FFmpeg read the path as a name, whatever colons it holds.
		Url = "file:" + Path;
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
	if (VideoIndex >= 0)
	{
		const AVCodecParameters* Video = Format->streams[VideoIndex]->codecpar;
		if (Video->width > MaxVideoSize || Video->height > MaxVideoSize ||
		    (int64_t)Video->width * Video->height > MaxVideoPixels)
		{
			OutError = Where + "its video is " + std::to_string(Video->width) + "x" + std::to_string(Video->height) +
			           ": each side at most " + std::to_string(MaxVideoSize) + " pixels, and at most " +
			           std::to_string(MaxVideoPixels) + " pixels in all";
			return nullptr;
		}
	}
	if (AudioIndex >= 0 && Format->streams[AudioIndex]->codecpar->sample_rate > MaxAudioSampleRate)
	{
		OutError = Where + "its audio has a sample rate of " +
		           std::to_string(Format->streams[AudioIndex]->codecpar->sample_rate) + " Hz, above the limit of " +
		           std::to_string(MaxAudioSampleRate) + " Hz";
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
		const AVStream* Stream = Format->streams[VideoIndex];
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

		Source->Video.reset(new FFFmpegVideoState());
		Source->Video->StreamIndex = VideoIndex;
		Source->Video->StartMicros = StartMicros;
	}
	if (AudioIndex >= 0)
	{
		const AVStream* Stream = Format->streams[AudioIndex];
		Info.bHasAudio = true;
		Info.AudioSampleRate = Stream->codecpar->sample_rate;
		Info.AudioChannels = Stream->codecpar->ch_layout.nb_channels;

		Source->Audio.reset(new FFFmpegAudioState());
		Source->Audio->StreamIndex = AudioIndex;
		Source->Audio->TimeBase = Stream->time_base;
		Source->Audio->StartMicros = StartMicros;
	}
	// The main demuxer serves audio when there is some; video then opens its own on first use.
	KeepOnlyStream(Format, AudioIndex >= 0 ? AudioIndex : VideoIndex);
	Source->Input = std::move(Input);
	return Source;
}

// =============================================================================
// [SECTION] Audio
// =============================================================================

bool FFFmpegMediaSource::ReadAudio(int64_t FromTicks, int64_t ToTicks, std::vector<float>& OutSamples)
{
	OutSamples.clear();
	FromTicks = ClampTicks(FromTicks);
	ToTicks = ClampTicks(ToTicks);
	if (ToTicks - FromTicks > MaxAudioSpanTicks)
	{
		LogMessage(AV_LOG_WARNING, "audio span of " + std::to_string((ToTicks - FromTicks) / TicksPerSecond) +
		                               " s refused in " + Info.Url + ": at most " +
		                               std::to_string(MaxAudioSpanTicks / TicksPerSecond) + " s per read");
		return false;
	}
	const int64_t FromIndex = SampleIndexAt(FromTicks);
	const int64_t ToIndex = SampleIndexAt(ToTicks);
	if (ToIndex <= FromIndex)
	{
		return false;
	}
	OutSamples.assign(static_cast<size_t>((ToIndex - FromIndex) * OutputChannels), 0.0f);
	if (!Audio || Audio->bBroken)
	{
		return false;
	}
	FFFmpegAudioState& State = *Audio;
	if (!State.Codec)
	{
		std::string Error;
		State.Codec = OpenDecoder(Input->Format->streams[State.StreamIndex], Error);
		State.Packet = av_packet_alloc();
		State.Frame = av_frame_alloc();
		if (!State.Codec || !State.Packet || !State.Frame)
		{
			LogMessage(AV_LOG_ERROR, "no audio from " + Info.Url + ": " + (Error.empty() ? "out of memory" : Error));
			State.bBroken = true;
			return false;
		}
	}

	const FInputBudget Budget(Input.get(), std::chrono::steady_clock::now());
	const bool bFollows =
	    FromIndex >= State.Position &&
	    (State.bEnded || FromIndex <= std::max(State.Position, State.FifoEnd()) + AudioFollowSlackSamples);
	if (!bFollows)
	{
		SeekAudio(FromIndex);
	}
	State.DiscardBefore = FromIndex;
	State.Trim();
	for (int32_t Packets = 0;
	     !State.bEnded && (!State.bAnchored || State.FifoEnd() < ToIndex) && Packets < MaxPacketsPerRead; ++Packets)
	{
		DecodeMoreAudio();
	}

	bool bAny = false;
	if (State.bAnchored)
	{
		const int64_t Begin = std::max(FromIndex, State.FifoStart);
		const int64_t End = std::min(ToIndex, State.FifoEnd());
		if (End > Begin)
		{
			std::copy(State.Fifo.begin() + (Begin - State.FifoStart) * OutputChannels,
			    State.Fifo.begin() + (End - State.FifoStart) * OutputChannels,
			    OutSamples.begin() + (Begin - FromIndex) * OutputChannels);
			bAny = true;
		}
	}
	State.Position = ToIndex;
	State.DiscardBefore = ToIndex;
	State.Trim();
	return bAny;
}

void FFFmpegMediaSource::SeekAudio(int64_t ToSampleIndex)
{
	FFFmpegAudioState& State = *Audio;
	State.Fifo.clear();
	State.FifoStart = ToSampleIndex;
	State.Position = ToSampleIndex;
	State.bAnchored = false;
	State.bEnded = false;
	State.ReadErrors = 0;
	avcodec_flush_buffers(State.Codec);
	// A fresh resampler holds none of the old position's samples.
	swr_free(&State.Resampler);

	const int64_t Target =
	    av_rescale_q(ToSampleIndex - AudioPreRollSamples, AVRational{1, OutputSampleRate}, State.TimeBase) +
	    av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, State.TimeBase);
	AVFormatContext* Format = Input->Format;
	Input->Arm();
	int Result = avformat_seek_file(Format, State.StreamIndex, INT64_MIN, Target, Target, 0);
	if (Result < 0)
	{
		Input->Arm();
		Result = av_seek_frame(Format, State.StreamIndex, Target, AVSEEK_FLAG_BACKWARD);
	}
	if (Result < 0)
	{
		LogMessage(AV_LOG_WARNING,
		    "cannot seek the audio of " + Info.Url + ": " + Input->Reason(Result) + "; reading on from where it is");
	}
}

bool FFFmpegMediaSource::DecodeMoreAudio()
{
	FFFmpegAudioState& State = *Audio;
	AVFormatContext* Format = Input->Format;
	Input->Arm();
	const int Result = av_read_frame(Format, State.Packet);
	if (Result == AVERROR(EAGAIN))
	{
		return false;
	}
	if (Result < 0)
	{
		// A damaged container can fail one packet and read the next; the end, a stall or
		// a run of failures ends the stream.
		if (Result != AVERROR_EOF && !Input->bTimedOut && !Input->AtEnd() && ++State.ReadErrors < MaxReadErrors)
		{
			return false;
		}
		if (Input->bTimedOut)
		{
			LogMessage(AV_LOG_WARNING, "audio of " + Info.Url + " stalled; silence until the next seek");
		}
		EndAudio();
		return false;
	}
	State.ReadErrors = 0;
	if (State.Packet->stream_index == State.StreamIndex)
	{
		// A damaged packet is refused here and decoding goes on with the next one.
		avcodec_send_packet(State.Codec, State.Packet);
	}
	av_packet_unref(State.Packet);
	bool bDecoded = false;
	while (avcodec_receive_frame(State.Codec, State.Frame) >= 0)
	{
		AppendAudioFrame();
		av_frame_unref(State.Frame);
		bDecoded = true;
	}
	return bDecoded;
}

void FFFmpegMediaSource::AppendAudioFrame()
{
	FFFmpegAudioState& State = *Audio;
	const AVFrame* Frame = State.Frame;
	if (Frame->nb_samples <= 0 || Frame->sample_rate <= 0 || Frame->ch_layout.nb_channels <= 0)
	{
		return;
	}
	if (Frame->sample_rate > MaxAudioSampleRate)
	{
		LogMessage(AV_LOG_ERROR, "no audio from " + Info.Url + ": a frame of " + std::to_string(Frame->sample_rate) +
		                             " Hz, above the limit of " + std::to_string(MaxAudioSampleRate) + " Hz");
		State.bBroken = true;
		return;
	}
	// A resampler that cannot be set up is not tried again for every frame.
	if (!State.ConfigureResampler(Frame))
	{
		State.bBroken = true;
		return;
	}
	int64_t StartIndex = 0;
	const bool bStartKnown = Frame->best_effort_timestamp != AV_NOPTS_VALUE;
	if (bStartKnown)
	{
		const int64_t Ticks = av_rescale_q(Frame->best_effort_timestamp, State.TimeBase, TickBase) -
		                      av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, TickBase);
		// What the resampler still holds comes out ahead of this frame.
		StartIndex = SampleIndexAt(Ticks) - swr_get_delay(State.Resampler, OutputSampleRate);
	}
	const int Capacity = swr_get_out_samples(State.Resampler, Frame->nb_samples);
	if (Capacity <= 0)
	{
		return;
	}
	State.Converted.resize(static_cast<size_t>(Capacity) * OutputChannels);
	uint8_t* Output = reinterpret_cast<uint8_t*>(State.Converted.data());
	const int Count = swr_convert(
	    State.Resampler, &Output, Capacity, const_cast<const uint8_t**>(Frame->extended_data), Frame->nb_samples);
	if (Count > 0)
	{
		State.Push(State.Converted.data(), Count, StartIndex, bStartKnown);
	}
}

void FFFmpegMediaSource::EndAudio()
{
	FFFmpegAudioState& State = *Audio;
	avcodec_send_packet(State.Codec, nullptr);
	while (avcodec_receive_frame(State.Codec, State.Frame) >= 0)
	{
		AppendAudioFrame();
		av_frame_unref(State.Frame);
	}
	if (State.Resampler)
	{
		const int Capacity = swr_get_out_samples(State.Resampler, 0);
		if (Capacity > 0)
		{
			State.Converted.resize(static_cast<size_t>(Capacity) * OutputChannels);
			uint8_t* Output = reinterpret_cast<uint8_t*>(State.Converted.data());
			const int Count = swr_convert(State.Resampler, &Output, Capacity, nullptr, 0);
			if (Count > 0)
			{
				State.Push(State.Converted.data(), Count, 0, false);
			}
		}
	}
	State.bEnded = true;
}

// =============================================================================
// [SECTION] Video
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

bool FFFmpegMediaSource::ReadVideoFrame(int64_t TimeTicks, int32_t Width, int32_t Height, std::vector<uint8_t>& OutRgba)
{
	if (Width < 1 || Height < 1 || Width > MaxVideoSize || Height > MaxVideoSize)
	{
		OutRgba.clear();
		LogMessage(AV_LOG_WARNING, "video frame of " + std::to_string(Width) + "x" + std::to_string(Height) +
		                               " refused: each side is 1 to " + std::to_string(MaxVideoSize));
		return false;
	}
	// Opaque black when nothing decodes; filled only then, as a decoded frame covers every pixel.
	const auto Black = [&OutRgba, Width, Height]()
	{
		OutRgba.assign(static_cast<size_t>(Width) * Height * 4, 0);
		for (size_t Alpha = 3; Alpha < OutRgba.size(); Alpha += 4)
		{
			OutRgba[Alpha] = 255;
		}
		return false;
	};
	if (!Video || Video->bBroken)
	{
		return Black();
	}
	FFFmpegVideoState& State = *Video;
	const auto CallStart = std::chrono::steady_clock::now();
	if (!State.Codec && !OpenVideo())
	{
		State.bBroken = true;
		return Black();
	}
	// Counted from the call's start, so opening the picture's own input and reading it share one timeout.
	const FInputBudget Budget(State.Input, CallStart);

	TimeTicks = ClampTicks(TimeTicks);
	bool bFollows;
	if (!Info.bIsSeekable)
	{
		bFollows = true;
	}
	else if (State.bHasCurrent)
	{
		bFollows =
		    TimeTicks >= State.CurrentTicks && (State.bEnded || TimeTicks <= State.CurrentTicks + VideoFollowTicks ||
		                                           (State.bHasNext && TimeTicks < State.NextTicks));
	}
	else if (State.bHasNext)
	{
		bFollows = TimeTicks <= State.NextTicks + VideoFollowTicks;
	}
	else
	{
		bFollows = State.bAtStart && TimeTicks <= VideoFollowTicks;
	}
	if (!bFollows)
	{
		SeekVideo(TimeTicks);
	}
	State.bAtStart = false;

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

	const AVFrame* Shown = State.bHasCurrent ? State.Current : (State.bHasNext ? State.Next : nullptr);
	if (!Shown || Shown->width <= 0 || Shown->height <= 0)
	{
		return Black();
	}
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
		LogMessage(AV_LOG_WARNING, "cannot convert video of " + Info.Url + " from " +
		                               (FormatName ? FormatName : "an unknown pixel format") + " to RGBA");
		return Black();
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
	if (sws_scale(State.Scaler, Shown->data, Shown->linesize, 0, Shown->height, Planes, Strides) != Height)
	{
		return Black();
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
	const auto ReceiveFrame = [this, &State]() -> bool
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
