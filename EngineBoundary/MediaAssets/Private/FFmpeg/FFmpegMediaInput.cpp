// FFmpeg media source: what it may open, and the demuxer input it opens.
// [SECTION] Logging  [SECTION] URL policy  [SECTION] Inputs

#include "FFmpegMediaPrivate.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

// =============================================================================
// [SECTION] Logging
// =============================================================================

namespace
{
	std::mutex LogMutex;
	std::function<void(int32_t, const std::string&)> LogSink;
	// The last error FFmpeg logged on this thread: it often says more than the error code.
	thread_local std::string LastFFmpegError;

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
		FFmpegMedia::LogMessage(
		    Level, Class && Class->item_name ? std::string(Class->item_name(Context)) + ": " + Message : Message);
	}
}

void FFmpegMedia::LogMessage(int32_t Level, const std::string& Message)
{
	std::lock_guard<std::mutex> Lock(LogMutex);
	if (LogSink)
	{
		LogSink(Level, Message);
	}
}

void FFmpegMedia::InstallLogCallback()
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

std::string FFmpegMedia::ErrorText(int Code)
{
	char Buffer[AV_ERROR_MAX_STRING_SIZE] = {};
	av_strerror(Code, Buffer, sizeof(Buffer));
	return Buffer;
}

void FFFmpegMediaSource::SetLogSink(std::function<void(int32_t Level, const std::string& Message)> Sink)
{
	FFmpegMedia::InstallLogCallback();
	std::lock_guard<std::mutex> Lock(LogMutex);
	LogSink = std::move(Sink);
}

// =============================================================================
// [SECTION] URL policy
// =============================================================================

namespace
{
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

	/** The path of a "file:" URL from what follows its scheme; one naming another host is refused. */
	bool PathOfFileUrl(
	    const std::string& AfterScheme, const std::string& Where, std::string& OutPath, std::string& OutError)
	{
		OutPath = AfterScheme;
		if (OutPath.compare(0, 2, "//") == 0)
		{
			const size_t Slash = OutPath.find('/', 2);
			const std::string Host = OutPath.substr(2, Slash == std::string::npos ? std::string::npos : Slash - 2);
			if (!Host.empty() && Host != "localhost")
			{
				OutError = Where + "the file URL names another host (" + Host + ")";
				return false;
			}
			OutPath = Slash == std::string::npos ? std::string() : OutPath.substr(Slash);
		}
		return true;
	}

	/** Path must be absolute and name a regular file that is not empty. */
	bool CheckLocalFile(const std::string& Path, const std::string& Where, std::string& OutError)
	{
		if (Path.empty() || Path[0] != '/')
		{
			OutError = Where + "not an absolute path";
			return false;
		}
		// Only regular files: opening a FIFO for reading would block until a writer came.
		struct stat Status;
		if (stat(Path.c_str(), &Status) != 0)
		{
			OutError = Where + std::strerror(errno);
			return false;
		}
		if (!S_ISREG(Status.st_mode))
		{
			OutError = Where + "it is " + FileTypeName(Status.st_mode) + ", not a media file";
			return false;
		}
		if (Status.st_size == 0)
		{
			OutError = Where + "the file is empty (0 bytes)";
			return false;
		}
		return true;
	}
}

bool FFmpegMedia::ResolveMediaUrl(
    const std::string& PathOrUrl, const std::string& Where, std::string& OutUrl, std::string& OutError)
{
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
		if (!PathOfFileUrl(PathOrUrl.substr(5), Where, Path, OutError))
		{
			return false;
		}
	}
	else if (Scheme.empty())
	{
		OutError = Where + "neither an absolute path nor a URL";
		return false;
	}
	else if (!IsNetworkScheme(Scheme))
	{
		OutError = Where + "\"" + Scheme + ":\" is not a scheme the player opens (file and network ones: http, " +
		           "https, hls, rtmp, rtsp, rtp, udp, ...)";
		return false;
	}

	OutUrl = PathOrUrl;
	if (bLocal)
	{
		if (!CheckLocalFile(Path, Where, OutError))
		{
			return false;
		}
		// "file:" makes FFmpeg read the path as a name, whatever colons it holds.
		OutUrl = "file:" + Path;
	}
	return true;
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

// =============================================================================
// [SECTION] Inputs
// =============================================================================

int FFFmpegInput::CheckDeadline(void* Opaque)
{
	FFFmpegInput* Self = static_cast<FFFmpegInput*>(Opaque);
	if (std::chrono::steady_clock::now() >= Self->Deadline)
	{
		Self->bTimedOut = true;
		return 1;
	}
	return 0;
}

std::string FFFmpegInput::Reason(int Code) const
{
	if (bTimedOut)
	{
		char Buffer[64];
		std::snprintf(Buffer, sizeof(Buffer), "no answer within %g s", TimeoutSeconds);
		return Buffer;
	}
	std::string Text = FFmpegMedia::ErrorText(Code);
	if (!LastFFmpegError.empty() && LastFFmpegError != Text)
	{
		Text += " (" + LastFFmpegError + ")";
	}
	return Text;
}

std::unique_ptr<FFFmpegInput> FFFmpegInput::Open(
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
	Format->max_analyze_duration = static_cast<int64_t>(std::max(Options.AnalyzeDurationSeconds, 0.0) * AV_TIME_BASE);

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
