// One opened media file or URL on FFmpeg: probe results, audio spans as 48 kHz stereo float,
// and the video frame shown at a time as RGBA. Standard types only, so it builds and tests
// without the object model that sits on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FFFmpegInput;
struct FFFmpegAudioState;
struct FFFmpegVideoState;

/** How a media source opens its input. */
struct FMediaOpenOptions
{
	/** Bound on each blocking step: opening, probing, and every later read or seek. */
	double TimeoutSeconds = 5.0;
	/** Bytes and media seconds that stream probing may read before it settles. */
	int64_t ProbeSizeBytes = 1 << 20;
	double AnalyzeDurationSeconds = 1.0;
};

/** What probing found. Times are 100 ns ticks, like the engine's timespans. */
struct FMediaInfo
{
	/** Zero when the media states no duration (raw streams, live streams). */
	int64_t DurationTicks = 0;
	bool bHasVideo = false;
	bool bHasAudio = false;
	/** The input can seek and the media has a known duration. */
	bool bIsSeekable = false;
	int32_t VideoWidth = 0;
	int32_t VideoHeight = 0;
	/** Width over height of one stored pixel (the sample aspect ratio); 1 when the media states none. */
	double VideoPixelAspectRatio = 1.0;
	double VideoFrameRate = 0.0;
	/** Of the source; reads are always resampled to the output format. */
	int32_t AudioSampleRate = 0;
	int32_t AudioChannels = 0;
	/** FFmpeg's short name of the container, such as "mov,mp4,m4a,3gp,3g2,mj2". */
	std::string FormatName;
	/** What FFmpeg was given: "file:" and the path for local files, else the URL. */
	std::string Url;
};

/**
 * Media opened for playback. ReadAudio and ReadVideoFrame keep separate read positions (video
 * gets its own demuxer when there is audio), so the two may run on two threads; neither may
 * be called from two threads at once.
 */
class FFFmpegMediaSource
{
public:
	static constexpr int32_t OutputSampleRate = 48000;
	static constexpr int32_t OutputChannels = 2;
	static constexpr int64_t TicksPerSecond = 10000000;
	/** Longest span one ReadAudio call accepts (a minute of output is 23 MB). */
	static constexpr int64_t MaxAudioSpanTicks = 60 * TicksPerSecond;
	static constexpr int32_t MaxVideoSize = 16384;
	/** Most pixels in a video frame (64 megapixels: 8K video has 33): a larger frame is refused before it is decoded.
	 */
	static constexpr int64_t MaxVideoPixels = 64 * 1024 * 1024;
	/** Highest audio sample rate opened: studio audio goes to 768 kHz; a rate far above it is a damaged header. */
	static constexpr int32_t MaxAudioSampleRate = 768000;

	/**
	 * Opens and probes PathOrUrl. A local path is absolute (or a "file:" URL) and must be a
	 * regular file; anything with a scheme is a URL and goes to FFmpeg as it is. Returns null
	 * with the reason in OutError when nothing playable can be opened within the options'
	 * bounds.
	 */
	static std::unique_ptr<FFFmpegMediaSource> Open(
	    const std::string& PathOrUrl, const FMediaOpenOptions& Options, std::string& OutError);

	/** Whether the linked FFmpeg has a protocol for Url's scheme; opens nothing. */
	static bool CanOpenUrl(const std::string& Url);

	/**
	 * Where FFmpeg's warnings and errors go (level as av_log's, message without newline).
	 * Unset, they are dropped; the last error of a failed open is in its OutError anyway.
	 */
	static void SetLogSink(std::function<void(int32_t Level, const std::string& Message)> Sink);

	/** Index of the output sample at a media time; a span [From, To) holds the samples between. */
	static int64_t SampleIndexAt(int64_t Ticks);

	~FFFmpegMediaSource();
	FFFmpegMediaSource(const FFFmpegMediaSource&) = delete;
	FFFmpegMediaSource& operator=(const FFFmpegMediaSource&) = delete;

	const FMediaInfo& GetInfo() const { return Info; }

	/**
	 * Fills OutSamples with the interleaved OutputChannels x OutputSampleRate float samples of the
	 * media span [FromTicks, ToTicks), seeking when the span does not follow the last one read.
	 * Zeros stand wherever nothing decodes: no audio, damaged packets, past the end. Returns
	 * whether any sample came from the media. A span longer than MaxAudioSpanTicks is refused:
	 * OutSamples is left empty and the result is false.
	 */
	bool ReadAudio(int64_t FromTicks, int64_t ToTicks, std::vector<float>& OutSamples);

	/**
	 * Fills OutRgba with Width x Height RGBA pixels of the frame shown at TimeTicks (the first
	 * frame before it starts, the last one after it ends). Opaque black, and false, when there
	 * is no video or no frame decodes. A size outside 1..MaxVideoSize leaves OutRgba empty.
	 */
	bool ReadVideoFrame(int64_t TimeTicks, int32_t Width, int32_t Height, std::vector<uint8_t>& OutRgba);

	/**
	 * The media times [OutFromTicks, OutToTicks) at which ReadVideoFrame would give the picture its
	 * last call gave, without decoding: a renderer that draws again only for a new frame asks this.
	 * Empty when nothing is known (no frame read yet, or decoding stopped short of the next frame).
	 */
	void GetShownFrameSpan(int64_t& OutFromTicks, int64_t& OutToTicks) const;

private:
	FFFmpegMediaSource();

	bool DecodeMoreAudio();
	void AppendAudioFrame();
	void EndAudio();
	void SeekAudio(int64_t ToSampleIndex);

	bool OpenVideo();
	/** Decodes on until the frame after the one shown starts later than TimeTicks, or the video ends. */
	void DecodeVideoUntil(int64_t TimeTicks);
	bool DecodeNextVideoFrame();
	void SeekVideo(int64_t TimeTicks);

	FMediaInfo Info;
	FMediaOpenOptions Options;
	std::unique_ptr<FFFmpegInput> Input;
	std::unique_ptr<FFFmpegAudioState> Audio;
	std::unique_ptr<FFFmpegVideoState> Video;
};
