// The FFmpeg media core on the generated test media: probing, refusals, audio spans, video
// frames and damaged input.

#include "FFmpegMediaSource.h"
#include "SilentServer.h"
#include "TempFolder.h"
#include "TestMedia.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
	constexpr int64_t Second = FFFmpegMediaSource::TicksPerSecond;

	// Rounds to the nearest tick. Decimal seconds such as 0.3 have no exact double, and cutting
	// off the fraction could land one tick early and shift a span's edge.
	int64_t Ticks(double Seconds)
	{
		return std::llround(Seconds * Second);
	}

	// Opens a test file with default options. On failure the result is null and OutError, if
	// given, holds the reason; callers must check the pointer before they use it.
	std::unique_ptr<FFFmpegMediaSource> OpenMedia(const std::string& Name, std::string* OutError = nullptr)
	{
		std::string Error;
		std::unique_ptr<FFFmpegMediaSource> Source =
		    FFFmpegMediaSource::Open(TestMedia(Name), FMediaOpenOptions(), Error);
		if (OutError)
		{
			*OutError = Error;
		}
		return Source;
	}

	// Drops ReadAudio's result on purpose: a span without sound still comes back filled with
	// zeros, so callers judge it by its samples.
	std::vector<float> ReadSpan(FFFmpegMediaSource& Source, double From, double To)
	{
		std::vector<float> Samples;
		Source.ReadAudio(Ticks(From), Ticks(To), Samples);
		return Samples;
	}

	// Samples are interleaved, so the measurement starts at Channel and steps by the number of
	// output channels.
	FSampleLevels ChannelLevels(const std::vector<float>& Samples, size_t Channel)
	{
		return FSampleLevels::Measure(Samples.data(), Samples.size(), Channel, FFFmpegMediaSource::OutputChannels);
	}

	/** Sign changes in one channel: a tone of F Hz makes 2 F a second. */
	int32_t ZeroCrossings(const std::vector<float>& Samples, size_t Channel)
	{
		int32_t Count = 0;
		// Starting at Channel + 2 gives the first sample a predecessor on its own side: for
		// channel 1, sample 3 is compared with 1, then 5 with 3. Input with fewer than two frames
		// gives 0.
		for (size_t Index = Channel + 2; Index < Samples.size(); Index += 2)
		{
			// Zero counts as not negative, so a wave that touches zero and goes back up adds no
			// crossing.
			Count += (Samples[Index - 2] < 0.0f) != (Samples[Index] < 0.0f);
		}
		return Count;
	}

	float MaxChannelDifference(const std::vector<float>& Samples)
	{
		float Max = 0.0f;
		// Compares the left and right sample of each frame. Testing Index + 1 keeps the right one
		// inside the vector, also when it is empty.
		for (size_t Index = 0; Index + 1 < Samples.size(); Index += 2)
		{
			Max = std::max(Max, std::fabs(Samples[Index] - Samples[Index + 1]));
		}
		return Max;
	}

	// Reads one picture as RGBA, by default at the 160x120 of the test videos. A missing frame is
	// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the
	// caller then carries on with whatever is in the buffer.
	std::vector<uint8_t> Frame(FFFmpegMediaSource& Source, double Time, int32_t Width = 160, int32_t Height = 120)
	{
		std::vector<uint8_t> Rgba;
		EXPECT_TRUE(Source.ReadVideoFrame(Ticks(Time), Width, Height, Rgba)) << "no frame at " << Time << " s";
		return Rgba;
	}

	/** Test parameter names from file names: gtest takes letters, digits and '_' only. */
	std::string NameOf(const std::string& File)
	{
		std::string Name;
		for (const char Char : File)
		{
			// The cast matters: isalnum is undefined for negative values, and the bytes of "ç" or
			// "é" may be negative as char. "http:lesson.mp4" becomes "http_lesson_mp4". Two files
			// that differ only in punctuation would get the same name, which gtest does not accept
			// within a suite.
			Name += std::isalnum(static_cast<unsigned char>(Char)) ? Char : '_';
		}
		return Name;
	}

	class FFFmpegMediaTest : public ::testing::Test
	{
	protected:
		// A fatal failure in SetUp makes gtest skip the test body, so unusable media shows as one
		// clear message and not as a string of decoding failures.
		void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
	};
}

// =============================================================================
// Opening and probing
// =============================================================================

struct FProbeCase
{
	// File name within the test media. It also gives the test its name, through NameOf.
	const char* File;
	bool bHasVideo;
	bool bHasAudio;
	double DurationSeconds;
	bool bIsSeekable;
	// Width, height and frame rate are 0 for a file without video, as sample rate and channels are
	// for one without audio.
	int32_t Width;
	int32_t Height;
	double FrameRate;
	int32_t SampleRate;
	int32_t Channels;
};

// gtest finds this overload by the type's namespace, so it must stay beside FProbeCase. Without it
// a failure would print the struct as raw bytes.
void PrintTo(const FProbeCase& Case, std::ostream* Out)
{
	*Out << Case.File;
}

class FFFmpegProbeTest : public ::testing::TestWithParam<FProbeCase>
{
protected:
	void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
};

TEST_P(FFFmpegProbeTest, ReportsStreamsAndTimes)
{
	const FProbeCase& Case = GetParam();
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia(Case.File, &Error);
	ASSERT_TRUE(Source) << Error;
	const FMediaInfo& Info = Source->GetInfo();
	EXPECT_EQ(Info.bHasVideo, Case.bHasVideo);
	EXPECT_EQ(Info.bHasAudio, Case.bHasAudio);
	// Encoded sound comes in whole packets, so a container's duration can differ a little from the
	// nominal length.
	EXPECT_NEAR(Info.DurationTicks / double(Second), Case.DurationSeconds, 0.1);
	EXPECT_EQ(Info.bIsSeekable, Case.bIsSeekable);
	EXPECT_EQ(Info.VideoWidth, Case.Width);
	EXPECT_EQ(Info.VideoHeight, Case.Height);
	// The tolerance must stay well below 0.1, or a rate of zero would pass for long.mp4.
	EXPECT_NEAR(Info.VideoFrameRate, Case.FrameRate, 0.01);
	EXPECT_EQ(Info.AudioSampleRate, Case.SampleRate);
	EXPECT_EQ(Info.AudioChannels, Case.Channels);
	// The reported address is the path as it stands behind "file:", with spaces, '#' and accents
	// not escaped.
	EXPECT_EQ(Info.Url, "file:" + TestMedia(Case.File));
}

// Sample rate and channels are those of the source, such as 44100 and 1 for audio.m4a, and not the
// 48000 Hz stereo that ReadAudio delivers.
INSTANTIATE_TEST_SUITE_P(TestMedia, FFFmpegProbeTest,
    ::testing::Values(FProbeCase{"av.mp4", true, true, 3.0, true, 160, 120, 25.0, 48000, 2},
        FProbeCase{"audio.m4a", false, true, 3.0, true, 0, 0, 0.0, 44100, 1},
        FProbeCase{"video.mp4", true, false, 2.0, true, 160, 120, 25.0, 0, 0},
        FProbeCase{"av.ts", true, true, 3.0, true, 160, 120, 25.0, 48000, 2},
        FProbeCase{"av.webm", true, true, 2.0, true, 160, 120, 25.0, 48000, 1},
        // Over an hour, and 0.1 frames a second.
        FProbeCase{"long.mp4", true, false, 3730.0, true, 160, 120, 0.1, 0, 0},
        // No container clock: duration unknown counts as zero, and the file cannot seek.
        FProbeCase{"nodur.h264", true, false, 0.0, false, 160, 120, 25.0, 0, 0},
        // A colon before the name's end would make FFmpeg look for an "http" protocol.
        FProbeCase{"http:lesson.mp4", true, true, 3.0, true, 160, 120, 25.0, 48000, 2},
        FProbeCase{"Leçon d'été #1.mp4", true, true, 3.0, true, 160, 120, 25.0, 48000, 2},
        // Damage in the samples leaves the index, and so the probe, intact.
        FProbeCase{"damaged-light.mp4", true, true, 3.0, true, 160, 120, 25.0, 48000, 2}),
    [](const ::testing::TestParamInfo<FProbeCase>& Info) { return NameOf(Info.param.File); });

TEST_F(FFFmpegMediaTest, OpensALocalFileNamedByFileUrl)
{
	const std::string Path = TestMedia("av.mp4");
	// The path begins with a slash, so the second form has three slashes and an empty host. All
	// three forms must be reported in the same short "file:" form.
	for (const std::string& Url : {"file:" + Path, "file://" + Path, "file://localhost" + Path})
	{
		std::string Error;
		std::unique_ptr<FFFmpegMediaSource> Source = FFFmpegMediaSource::Open(Url, FMediaOpenOptions(), Error);
		ASSERT_TRUE(Source) << Url << ": " << Error;
		EXPECT_EQ(Source->GetInfo().Url, "file:" + Path);
	}
}

struct FRefusedCase
{
	// Used directly as the gtest name, so it takes letters, digits and '_' only and must differ
	// from the others in the suite.
	const char* Name;
	// A function and not a string, so the media path is asked for when the test runs and not while
	// the table is built at program start. The lambdas capture nothing, which lets them convert to
	// this pointer type.
	std::string (*Input)();
	// Part of the expected message. Some of these texts come from FFmpeg or the system, such as
	// "moov atom not found", and depend on their wording.
	const char* Reason;
};

void PrintTo(const FRefusedCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class FFFmpegRefusedTest : public ::testing::TestWithParam<FRefusedCase>
{
protected:
	void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
};

TEST_P(FFFmpegRefusedTest, FailsWithTheReasonAndWhere)
{
	const std::string Input = GetParam().Input();
	std::string Error;
	EXPECT_FALSE(FFFmpegMediaSource::Open(Input, FMediaOpenOptions(), Error));
	EXPECT_NE(Error.find(GetParam().Reason), std::string::npos) << Error;
	// Whatever the reason, the message must quote the input exactly as it was passed in, so that a
	// user can tell which address failed.
	EXPECT_NE(Error.find("'" + Input + "'"), std::string::npos) << Error;
}

INSTANTIATE_TEST_SUITE_P(BadInput, FFFmpegRefusedTest,
    ::testing::Values(FRefusedCase{"ZeroLengthFile", [] { return TestMedia("empty.mp4"); }, "the file is empty"},
        FRefusedCase{"TruncatedFile", [] { return TestMedia("truncated.mp4"); }, "moov atom not found"},
        FRefusedCase{"TextNamedLikeAVideo", [] { return TestMedia("notmedia.mp4"); }, "Invalid data found"},
        FRefusedCase{"MissingFile", [] { return TestMedia("no-such-lesson.mp4"); }, "No such file or directory"},
        FRefusedCase{"Folder", [] { return TestMediaDir(); }, "it is a folder"},
        FRefusedCase{"RelativePath", [] { return std::string("av.mp4"); }, "neither an absolute path nor a URL"},
        FRefusedCase{"FileUrlOfAnotherHost", [] { return std::string("file://elsewhere/av.mp4"); }, "another host"},
        FRefusedCase{
            "UnknownProtocol", [] { return std::string("nosuch://host/av.mp4"); }, "not a scheme the player opens"},
        // FFmpeg's own pseudo-protocols reach this process's descriptors or files; reading stdin would never end.
        FRefusedCase{
            "StandardInput", [] { return std::string("pipe://0"); }, "\"pipe:\" is not a scheme the player opens"},
        FRefusedCase{"Descriptor", [] { return std::string("fd://0"); }, "\"fd:\" is not a scheme the player opens"},
        FRefusedCase{"FilesJoined", [] { return "concat:" + TestMedia("av.mp4") + "|" + TestMedia("av.mp4"); },
            "\"concat:\" is not a scheme the player opens"}),
    [](const ::testing::TestParamInfo<FRefusedCase>& Info) { return std::string(Info.param.Name); });

// Opening a FIFO for reading normally waits until someone opens it for writing. The source must
// notice the file's type before it gets that far.
TEST_F(FFFmpegMediaTest, RefusesAFifoWithoutBlocking)
{
	const FTempFolder Folder("coursereel-fifo");
	const std::string Path = (Folder / "lesson.mp4").string();
	ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);

	// Runs the open on a thread of its own so that this one can notice when it hangs. The future
	// of std::async waits in its destructor, so a blocked open has to be released before the test
	// can leave, even after a failure.
	std::future<std::string> Pending = std::async(std::launch::async,
	    [Path]
	    {
		    std::string Error;
		    // "opened" stands in for a missing error, so an unexpected success fails the check
		    // below with a readable text.
		    return FFFmpegMediaSource::Open(Path, FMediaOpenOptions(), Error) ? std::string("opened") : Error;
	    });
	if (Pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
	{
		ADD_FAILURE() << "Open blocked on a FIFO";
		// A writer lets the blocked open return, so the test can end.
		const int Writer = open(Path.c_str(), O_WRONLY | O_NONBLOCK);
		Pending.wait();
		close(Writer);
	}
	const std::string Error = Pending.get();
	EXPECT_NE(Error.find("it is a FIFO"), std::string::npos) << Error;
}

TEST_F(FFFmpegMediaTest, GivesUpOnAServerThatNeverAnswers)
{
	// Stands for a host that takes the connection and then says nothing, so that only the timeout
	// can end the open.
	const FSilentServer Server;
	ASSERT_TRUE(Server.IsListening());

	FMediaOpenOptions Options;
	Options.TimeoutSeconds = 0.5;
	std::string Error;
	// The steady clock is used because a change of the system time during the wait must not affect
	// the measurement.
	const auto Start = std::chrono::steady_clock::now();
	EXPECT_FALSE(FFFmpegMediaSource::Open(Server.LessonUrl(), Options, Error));
	const auto Waited = std::chrono::steady_clock::now() - Start;

	EXPECT_NE(Error.find("no answer within 0.5 s"), std::string::npos) << Error;
	// Far above the deadline, far below FFmpeg's own network timeouts.
	EXPECT_LT(Waited, std::chrono::seconds(5));
}

// Needs no test media and so no fixture: only the text of the address is judged, and the paths in
// the table need not exist.
TEST(FFmpegMediaSource, KnowsWhichUrlsItHasAProtocolFor)
{
	// The scheme counts whatever its case, as HTTPS shows. A path without a scheme must be
	// absolute, and the drive letter in "C:/" is read as an unknown scheme. An empty text and an
	// empty scheme are refused too.
	const std::pair<const char*, bool> Cases[] = {
	    {"http://example.invalid/lesson.mp4", true},
	    {"HTTPS://example.invalid/lesson.mp4", true},
	    {"rtsp://example.invalid/live", true},
	    {"file:///srv/lessons/lesson.mp4", true},
	    {"/srv/lessons/lesson.mp4", true},
	    {"nosuch://example.invalid/lesson.mp4", false},
	    {"pipe://0", false},
	    {"fd://0", false},
	    {"subfile,,start,0,end,0,,:/etc/passwd", false},
	    {"C:/Lessons/lesson.mp4", false},
	    {"lesson.mp4", false},
	    {"://lesson.mp4", false},
	    {"", false},
	};
	for (const auto& [Url, bExpected] : Cases)
	{
		EXPECT_EQ(FFFmpegMediaSource::CanOpenUrl(Url), bExpected) << Url;
	}
}

TEST_F(FFFmpegMediaTest, HandsFFmpegMessagesToTheLogSink)
{
	std::vector<std::string> Messages;
	// The sink belongs to the class and not to one source, and it holds a reference to Messages.
	// It must be taken off again before Messages goes out of scope, or a later message would write
	// to a dead vector.
	FFFmpegMediaSource::SetLogSink([&Messages](int32_t, const std::string& Message) { Messages.push_back(Message); });
	std::string Error;
	// The result is not used: the file is known to fail, and what counts is the message that
	// FFmpeg logs on the way.
	FFFmpegMediaSource::Open(TestMedia("truncated.mp4"), FMediaOpenOptions(), Error);
	FFFmpegMediaSource::SetLogSink(nullptr);
	// Has to be fatal, because back() on an empty vector is undefined.
	ASSERT_FALSE(Messages.empty());
	EXPECT_NE(Messages.back().find("moov atom not found"), std::string::npos) << Messages.back();
}

// =============================================================================
// Audio
// =============================================================================

/** A test file and the RMS its 0.9 full-scale sine has on each side: 0.64, or 0.707 of that for mono, as the
 * engine's sound component puts 0.707 of a mono signal on each side. */
struct FToneCase
{
	const char* File;
	float Rms;
};

class FFFmpegToneTest : public ::testing::TestWithParam<FToneCase>
{
protected:
	void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
};

TEST_P(FFFmpegToneTest, ReadsTheToneOnBothChannelsAtItsLevelAndPitch)
{
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia(GetParam().File, &Error);
	ASSERT_TRUE(Source) << Error;
	std::vector<float> Samples;
	// Stays inside the first second, where audio.m4a still has its tone, and clear of the start.
	ASSERT_TRUE(Source->ReadAudio(Ticks(0.3), Ticks(0.5), Samples));
	// 0.2 s at 48000 Hz is 9600 frames, each with a left and a right sample, also for mono and
	// 44100 Hz sources.
	ASSERT_EQ(Samples.size(), size_t(9600 * 2));
	for (size_t Channel = 0; Channel < 2; ++Channel)
	{
		const FSampleLevels Levels = ChannelLevels(Samples, Channel);
		// A sine's RMS is its peak divided by the root of 2: 0.9 / 1.414 = 0.636, and 0.45 on each
		// side for mono. The tolerance of 0.05 keeps the two apart, so a mono source played at
		// full level on both sides fails.
		EXPECT_NEAR(Levels.Rms, GetParam().Rms, 0.05f) << "channel " << Channel;
		// Lossy coding may overshoot the 0.9 peak a little. The pitch check after this one catches
		// a wrong rate: 44100 Hz samples passed off as 48000 Hz would raise the tone to about 1088
		// Hz and give some 435 sign changes.
		EXPECT_LT(Levels.Peak, 1.05f) << "channel " << Channel;
		// 1 kHz: 400 sign changes in 0.2 s, whatever rate the source has.
		EXPECT_NEAR(ZeroCrossings(Samples, Channel), 400, 4) << "channel " << Channel;
	}
	// Every source carries the same tone on each channel (mono ones on their only one).
	EXPECT_LT(MaxChannelDifference(Samples), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(TestMedia, FFFmpegToneTest,
    ::testing::Values(FToneCase{"av.mp4", 0.64f}, FToneCase{"audio.m4a", 0.45f}, FToneCase{"av.ts", 0.64f},
        FToneCase{"av.webm", 0.45f}),
    [](const ::testing::TestParamInfo<FToneCase>& Info) { return NameOf(Info.param.File); });

// One span, From included and To excluded, and whether the tone sounds in it.
struct FSpanCase
{
	double From;
	double To;
	bool bLoud;
};

// audio.m4a: tone, one second of silence from 1 s to 2 s, tone. Spans near the edges
// catch a timeline shifted by decoder delay or resampler latency.
const FSpanCase GapSpans[] = {
    {0.20, 0.60, true},
    {0.95, 0.99, true},
    {1.02, 1.06, false},
    {1.20, 1.80, false},
    {1.94, 1.98, false},
    {2.02, 2.06, true},
    {2.40, 2.80, true},
};

void ExpectSpanLevel(const std::vector<float>& Samples, const FSpanCase& Span, const char* How)
{
	const FSampleLevels Levels = FSampleLevels::Measure(Samples);
	if (Span.bLoud)
	{
		// The mono tone at 0.707 on each side has an RMS of 0.45.
		EXPECT_GT(Levels.Rms, 0.4f) << How << ": [" << Span.From << ", " << Span.To << ") should sound";
	}
	else
	{
		EXPECT_LT(Levels.Peak, 0.05f) << How << ": [" << Span.From << ", " << Span.To << ") should be silent";
	}
}

TEST_F(FFFmpegMediaTest, ReadsToneAndSilenceWhereTheyAreInOrderBackwardAndAfterASeek)
{
	// Two sources, because a source keeps its reading position: what one order of reads leaves
	// behind must not help the other.
	std::unique_ptr<FFFmpegMediaSource> InOrder = OpenMedia("audio.m4a");
	std::unique_ptr<FFFmpegMediaSource> Backward = OpenMedia("audio.m4a");
	ASSERT_TRUE(InOrder && Backward);
	for (const FSpanCase& Span : GapSpans)
	{
		ExpectSpanLevel(ReadSpan(*InOrder, Span.From, Span.To), Span, "in order");
	}
	// Each span lies before the one read last, so the source has to go back every time.
	for (auto Span = std::rbegin(GapSpans); Span != std::rend(GapSpans); ++Span)
	{
		ExpectSpanLevel(ReadSpan(*Backward, Span->From, Span->To), *Span, "backward");
	}
	for (const FSpanCase& Span : GapSpans)
	{
		// A new source for each span makes its first read start in the middle of the file, with no
		// earlier decoding to lean on.
		std::unique_ptr<FFFmpegMediaSource> Fresh = OpenMedia("audio.m4a");
		ASSERT_TRUE(Fresh);
		ExpectSpanLevel(ReadSpan(*Fresh, Span.From, Span.To), Span, "first read");
	}
}

TEST_F(FFFmpegMediaTest, ReadsTheSameSamplesInSmallSpansAsInOne)
{
	for (const char* File : {"av.mp4", "audio.m4a"})
	{
		std::unique_ptr<FFFmpegMediaSource> Whole = OpenMedia(File);
		std::unique_ptr<FFFmpegMediaSource> Pieces = OpenMedia(File);
		ASSERT_TRUE(Whole && Pieces);
		// An odd step: span edges fall between samples, yet the spans must tile with no
		// sample lost or doubled. The last spans run past the end.
		const int64_t Step = 70001;
		// 460 steps of 70001 ticks make 32,200,460 ticks. Step and Count belong together: the
		// product has to reach past the end of both files.
		const int32_t Count = 460;
		std::vector<float> One;
		Whole->ReadAudio(0, Step * Count, One);
		std::vector<float> Joined;
		std::vector<float> Piece;
		for (int32_t Index = 0; Index < Count; ++Index)
		{
			// Piece is reused, so ReadAudio has to replace its contents. Each span begins on the
			// very tick where the one before it ended.
			Pieces->ReadAudio(Step * Index, Step * (Index + 1), Piece);
			Joined.insert(Joined.end(), Piece.begin(), Piece.end());
		}
		// The span starts at tick 0, so the sample index at its end is also the number of frames;
		// times two for the channels.
		ASSERT_EQ(One.size(), size_t(FFFmpegMediaSource::SampleIndexAt(Step * Count) * 2)) << File;
		// The samples must be equal and not merely close: where a span begins may not change how
		// its samples are decoded or resampled.
		EXPECT_TRUE(One == Joined) << File;
	}
}

struct FSilenceCase
{
	// Used as the test's name, since two cases read the same file.
	const char* Name;
	const char* File;
	double From;
	double To;
};

void PrintTo(const FSilenceCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class FFFmpegSilenceTest : public ::testing::TestWithParam<FSilenceCase>
{
protected:
	void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
};

TEST_P(FFFmpegSilenceTest, FillsTheSpanWithZeros)
{
	const FSilenceCase& Case = GetParam();
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia(Case.File);
	ASSERT_TRUE(Source);
	std::vector<float> Samples;
	// False here means that the span holds no sound, yet the samples are delivered as zeros. A
	// refused span also gives false but leaves the vector empty, as RefusesEmptyAndOverlongSpans
	// checks.
	EXPECT_FALSE(Source->ReadAudio(Ticks(Case.From), Ticks(Case.To), Samples));
	// The length is the difference of two absolute sample indices. From 3.5 to 3.7 s that is
	// 177600 - 168000 = 9600 frames; from -0.2 to 0 s the first index is negative and the count is
	// again 9600.
	const int64_t Frames =
	    FFFmpegMediaSource::SampleIndexAt(Ticks(Case.To)) - FFFmpegMediaSource::SampleIndexAt(Ticks(Case.From));
	ASSERT_EQ(Samples.size(), size_t(Frames * 2));
	// Exactly zero, with no tolerance: filled silence must not carry noise from a decoder or
	// resampler.
	EXPECT_EQ(FSampleLevels::Measure(Samples).Peak, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(NoSound, FFFmpegSilenceTest,
    ::testing::Values(FSilenceCase{"NoAudioStream", "video.mp4", 0.5, 0.7},
        FSilenceCase{"PastTheEnd", "av.mp4", 3.5, 3.7}, FSilenceCase{"BeforeTheStart", "av.mp4", -0.2, 0.0},
        FSilenceCase{"LongFileWithoutSound", "long.mp4", 3700.0, 3700.5}),
    [](const ::testing::TestParamInfo<FSilenceCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FFFmpegMediaTest, EndsTheSoundAtTheEndOfTheMedia)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("av.mp4");
	ASSERT_TRUE(Source);
	// 0.4 s across the end of the 3 s file, which is 19200 frames.
	const std::vector<float> Samples = ReadSpan(*Source, 2.8, 3.2);
	ASSERT_EQ(Samples.size(), size_t(19200 * 2));
	// The first 7200 frames are 2.8 to 2.95 s, and the part after frame 12000 begins at 3.05 s.
	// The 0.1 s between them is not judged, as encoded sound need not stop exactly at 3 s.
	const std::vector<float> Before(Samples.begin(), Samples.begin() + 7200 * 2);
	const std::vector<float> After(Samples.begin() + 12000 * 2, Samples.end());
	EXPECT_GT(FSampleLevels::Measure(Before).Rms, 0.55f);
	EXPECT_EQ(FSampleLevels::Measure(After).Peak, 0.0f);
}

TEST_F(FFFmpegMediaTest, RefusesEmptyAndOverlongSpans)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("av.mp4");
	ASSERT_TRUE(Source);
	// Filled beforehand so that the first refusal has something to clear; otherwise an untouched
	// vector would pass as an empty one.
	std::vector<float> Samples(10, 1.0f);
	EXPECT_FALSE(Source->ReadAudio(Ticks(1.0), Ticks(1.0), Samples));
	EXPECT_TRUE(Samples.empty());
	EXPECT_FALSE(Source->ReadAudio(Ticks(1.0), Ticks(0.5), Samples));
	EXPECT_TRUE(Samples.empty());
	// One tick over the limit, the smallest span that must be refused for its length.
	EXPECT_FALSE(Source->ReadAudio(0, FFFmpegMediaSource::MaxAudioSpanTicks + 1, Samples));
	EXPECT_TRUE(Samples.empty());
	// Still usable after the refusals.
	EXPECT_GT(FSampleLevels::Measure(ReadSpan(*Source, 1.0, 1.1)).Rms, 0.55f);
}

TEST_F(FFFmpegMediaTest, WritesTheDecodedToneToAWavFileAtItsLevel)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("av.mp4");
	ASSERT_TRUE(Source);
	const FTempFolder Folder("coursereel-tone");
	const std::string Path = (Folder / "tone.wav").string();
	std::string Error;
	{
		// The block ends the writer's life before the file is read back.
		FWavWriter Writer;
		ASSERT_TRUE(Writer.Open(Path, FFFmpegMediaSource::OutputSampleRate, FFFmpegMediaSource::OutputChannels, Error))
		    << Error;
		// Time + 0.1 is the same sum that the loop makes for its next Time, so neighbouring spans
		// share their edge exactly. Thirty rounds cover 3 s, and the small error that builds up in
		// Time vanishes when Ticks rounds.
		for (double Time = 0.0; Time < 3.0; Time += 0.1)
		{
			const std::vector<float> Samples = ReadSpan(*Source, Time, Time + 0.1);
			// Write counts frames, not samples, hence the division by the two channels.
			ASSERT_TRUE(Writer.Write(Samples.data(), Samples.size() / 2, Error)) << Error;
		}
		// A WAV header states the length of its data, so the file is complete only after Close has
		// succeeded.
		ASSERT_TRUE(Writer.Close(Error)) << Error;
	}
	FWavData Wav;
	ASSERT_TRUE(FWavReader::Read(Path, Wav, Error)) << Error;
	std::remove(Path.c_str());
	EXPECT_EQ(Wav.SampleRate, 48000);
	EXPECT_EQ(Wav.Channels, 2);
	// 3 s at 48000 Hz is 144000 frames. One sample lost or doubled between two spans would change
	// the number.
	EXPECT_EQ(Wav.GetFrameCount(), size_t(144000));
	const FSampleLevels Levels = FSampleLevels::Measure(Wav.Samples);
	EXPECT_NEAR(Levels.Peak, 0.9f, 0.08f);
	EXPECT_NEAR(Levels.Rms, 0.636f, 0.04f);
}

// =============================================================================
// Video
// =============================================================================

TEST_F(FFFmpegMediaTest, ConvertsColourBarsToRgbaAtAnySize)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("video.mp4");
	ASSERT_TRUE(Source);
	struct FBar
	{
		uint8_t Red, Green, Blue;
	};
	// The seven top bars, left to right, at 75 %.
	const FBar Bars[] = {
	    {191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0}, {191, 0, 191}, {191, 0, 0}, {0, 0, 191}};
	// The video's own size, a smaller one and a larger one, so the picture is copied, shrunk and
	// enlarged.
	for (const auto& [Width, Height] : {std::pair<int32_t, int32_t>{160, 120}, {56, 40}, {320, 240}})
	{
		const std::vector<uint8_t> Rgba = Frame(*Source, 1.0, Width, Height);
		ASSERT_EQ(Rgba.size(), size_t(Width * Height * 4));
		for (int32_t Bar = 0; Bar < 7; ++Bar)
		{
			// The middle of the bar, away from blurred edges: at width 160 the first is 160 / 14 =
			// 11 and the last 13 * 160 / 14 = 148. A quarter of the height down lies within the
			// top bars.
			const int32_t X = (2 * Bar + 1) * Width / 14;
			const uint8_t* Pixel = &Rgba[(size_t(Height / 4) * Width + X) * 4];
			// Lossy coding and the way from YUV to RGB move the levels a little. 24 allows for
			// that and still tells 0 from 191, so swapped red and blue channels would show.
			EXPECT_NEAR(Pixel[0], Bars[Bar].Red, 24) << Width << "x" << Height << " bar " << Bar;
			EXPECT_NEAR(Pixel[1], Bars[Bar].Green, 24) << Width << "x" << Height << " bar " << Bar;
			EXPECT_NEAR(Pixel[2], Bars[Bar].Blue, 24) << Width << "x" << Height << " bar " << Bar;
			EXPECT_EQ(Pixel[3], 255);
		}
	}
}

TEST_F(FFFmpegMediaTest, ShowsTheSameFrameAfterASeekAsWhenPlayedThrough)
{
	std::unique_ptr<FFFmpegMediaSource> Played = OpenMedia("av.mp4");
	std::unique_ptr<FFFmpegMediaSource> Seeking = OpenMedia("av.mp4");
	ASSERT_TRUE(Played && Seeking);
	std::vector<uint8_t> At052;
	std::vector<uint8_t> At252;
	// Frames last 0.04 s. Adding 0.01 asks for a time inside a frame and not on its edge, where
	// rounding could pick the neighbour. Index 13 gives 0.53 s and index 63 gives 2.53 s.
	for (int32_t Index = 0; Index <= 63; ++Index)
	{
		const std::vector<uint8_t> Rgba = Frame(*Played, Index * 0.04 + 0.01);
		if (Index == 13)
		{
			At052 = Rgba;
		}
		// Overwritten every round, so after the loop it holds the frame of index 63, which begins
		// at 2.52 s.
		At252 = Rgba;
	}
	// 2.52 s is half a second past a key frame: a seek that stopped at the key frame shows 2.0 s.
	EXPECT_TRUE(Frame(*Seeking, 2.53) == At252);
	// Shows that the two pictures really differ; without this the equality before it would also
	// hold for a still image. It goes back in time as well.
	EXPECT_FALSE(Frame(*Seeking, 2.01) == At252);
	EXPECT_TRUE(Frame(*Seeking, 0.53) == At052);
	// Asking again for the same time must give the same frame and not move on to the next one.
	EXPECT_TRUE(Frame(*Seeking, 0.53) == At052);
}

TEST_F(FFFmpegMediaTest, ShowsTheFirstFrameBeforeTheStartAndTheLastAfterTheEnd)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("av.mp4");
	std::unique_ptr<FFFmpegMediaSource> Reference = OpenMedia("av.mp4");
	ASSERT_TRUE(Source && Reference);
	// The reference reads at ordinary times, so a time outside the media is compared with a frame
	// known to lie inside it.
	EXPECT_TRUE(Frame(*Source, -1.0) == Frame(*Reference, 0.0));
	// At 25 frames a second the last frame of the 3 s begins at 2.96 s, so 2.99 s falls within it.
	EXPECT_TRUE(Frame(*Source, 10.0) == Frame(*Reference, 2.99));
}

TEST_F(FFFmpegMediaTest, FindsAFrameAnHourIn)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("long.mp4");
	ASSERT_TRUE(Source);
	// At 0.1 frames a second a frame lasts 10 s, so this is frame 370. It is also the first read,
	// which takes the source across more than an hour at once.
	const std::vector<uint8_t> Rgba = Frame(*Source, 3700.0);
	// The leftmost bar is 75 % grey.
	const uint8_t* Pixel = &Rgba[(30 * 160 + 10) * 4];
	// Red and blue together tell the grey bar from the yellow one beside it, which has no blue,
	// and from a black picture.
	EXPECT_NEAR(Pixel[0], 191, 24);
	EXPECT_NEAR(Pixel[2], 191, 24);
}

TEST_F(FFFmpegMediaTest, PlaysForwardThroughMediaThatCannotSeek)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("nodur.h264");
	ASSERT_TRUE(Source);
	// The earlier time has to be asked for first: this file cannot seek, so the source can reach
	// the second time only by decoding onwards.
	const std::vector<uint8_t> Early = Frame(*Source, 0.1);
	EXPECT_FALSE(Frame(*Source, 0.8) == Early);
}

TEST_F(FFFmpegMediaTest, GivesOpaqueBlackWithoutVideoAndNothingForABadSize)
{
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia("audio.m4a");
	ASSERT_TRUE(Source);
	std::vector<uint8_t> Rgba;
	// As with silence, false comes with a filled buffer: 4 x 2 pixels of 4 bytes, black with full
	// alpha, which a caller can show as it is.
	EXPECT_FALSE(Source->ReadVideoFrame(Ticks(1.0), 4, 2, Rgba));
	EXPECT_EQ(Rgba, std::vector<uint8_t>({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,
	                    255, 0, 0, 0, 255, 0, 0, 0, 255}));

	std::unique_ptr<FFFmpegMediaSource> Video = OpenMedia("video.mp4");
	ASSERT_TRUE(Video);
	// A zero width, a negative height and a width one above the limit.
	for (const auto& [Width, Height] :
	    {std::pair<int32_t, int32_t>{0, 10}, {10, -1}, {FFFmpegMediaSource::MaxVideoSize + 1, 10}})
	{
		EXPECT_FALSE(Video->ReadVideoFrame(Ticks(1.0), Width, Height, Rgba)) << Width << "x" << Height;
		// Rgba still holds the 32 bytes of the black picture at the first size, so the check shows
		// that a refusal clears the buffer.
		EXPECT_TRUE(Rgba.empty()) << Width << "x" << Height;
	}
}

TEST_F(FFFmpegMediaTest, ReadsAudioAndVideoOnTwoThreadsAsOnOne)
{
	const auto ReadAudio = [](FFFmpegMediaSource& Source)
	{
		std::vector<float> All;
		std::vector<float> Piece;
		// 150 spans of 0.02 s cover the 3 s of the file. The video loop below covers the same 3 s
		// in 75 steps of 0.04 s, so both threads work across the whole file.
		for (int32_t Index = 0; Index < 150; ++Index)
		{
			Source.ReadAudio(Ticks(Index * 0.02), Ticks((Index + 1) * 0.02), Piece);
			All.insert(All.end(), Piece.begin(), Piece.end());
		}
		return All;
	};
	const auto ReadVideo = [](FFFmpegMediaSource& Source)
	{
		std::vector<uint8_t> All;
		std::vector<uint8_t> Piece;
		for (int32_t Index = 0; Index < 75; ++Index)
		{
			Source.ReadVideoFrame(Ticks(Index * 0.04), 40, 30, Piece);
			All.insert(All.end(), Piece.begin(), Piece.end());
		}
		return All;
	};
	std::unique_ptr<FFFmpegMediaSource> Alone = OpenMedia("av.mp4");
	std::unique_ptr<FFFmpegMediaSource> Shared = OpenMedia("av.mp4");
	ASSERT_TRUE(Alone && Shared);
	// The reference is read one stream after the other on a single thread, with the same two
	// functions as the shared run.
	const std::vector<float> AudioAlone = ReadAudio(*Alone);
	const std::vector<uint8_t> VideoAlone = ReadVideo(*Alone);

	// The sound is read on a second thread and the pictures on this one, both from the same
	// source. The lambda refers to Shared by reference, so the future must finish before Shared
	// goes; get() below waits for it.
	std::future<std::vector<float>> AudioShared = std::async(std::launch::async, [&] { return ReadAudio(*Shared); });
	const std::vector<uint8_t> VideoShared = ReadVideo(*Shared);
	// The results must be equal sample for sample and byte for byte: neither stream may lose
	// packets to the other or see its position moved.
	EXPECT_TRUE(AudioShared.get() == AudioAlone);
	EXPECT_TRUE(VideoShared == VideoAlone);
}

// =============================================================================
// Damaged media
// =============================================================================

struct FDamagedCase
{
	const char* File;
	/** Share of the 100 ms windows of the sound that must still be loud; 0 asks only for no crash. */
	double MinLoudShare;
	// Share of the video reads that must report a frame.
	double MinFrameShare;
};

void PrintTo(const FDamagedCase& Case, std::ostream* Out)
{
	*Out << Case.File;
}

class FFFmpegDamagedTest : public ::testing::TestWithParam<FDamagedCase>
{
protected:
	void SetUp() override { ASSERT_EQ(TestMediaProblem(), ""); }
};

TEST_P(FFFmpegDamagedTest, DecodesWhatSurvivesWithoutCrashing)
{
	const FDamagedCase& Case = GetParam();
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Source = OpenMedia(Case.File, &Error);
	if (!Source)
	{
		// Damage in the index may leave nothing to play: that is a refusal with a reason.
		EXPECT_EQ(Case.MinLoudShare, 0.0) << Error;
		// Even here the message has to name the file.
		EXPECT_NE(Error.find(Case.File), std::string::npos) << Error;
		return;
	}
	int32_t Loud = 0;
	int32_t Windows = 0;
	for (double Time = 0.0; Time < 3.4; Time += 0.1, ++Windows)
	{
		// The comparison adds 1 for a loud window. With a full tone at an RMS of 0.636, a window
		// passes 0.3 once a little over a fifth of it sounds, so a partly damaged one can still
		// count.
		Loud += FSampleLevels::Measure(ReadSpan(*Source, Time, Time + 0.1)).Rms > 0.3f;
	}
	int32_t Frames = 0;
	int32_t Times = 0;
	std::vector<uint8_t> Rgba;
	for (double Time = 0.0; Time < 3.4; Time += 0.04, ++Times)
	{
		// Adds 1 for every read that reports a frame. Only about 75 of the 85 or so reads lie
		// within the 3 s, a share of 0.88, so the 0.9 asked of damaged-light.mp4 also needs the
		// last frame to be shown after the end.
		Frames += Source->ReadVideoFrame(Ticks(Time), 80, 60, Rgba);
	}
	// Jumping about: every read seeks in damaged data.
	for (const double Time : {2.5, 0.2, 1.7, 0.9, 2.9, 0.0, 1.3})
	{
		// The results are not looked at: these reads check that going back and forth over broken
		// packets returns at all.
		ReadSpan(*Source, Time, Time + 0.05);
		Source->ReadVideoFrame(Ticks(Time), 80, 60, Rgba);
	}
	// Windows past the 3 s end are silent, so the share is of the whole read.
	EXPECT_GE(double(Loud) / Windows, Case.MinLoudShare) << Loud << " of " << Windows << " windows loud";
	EXPECT_GE(double(Frames) / Times, Case.MinFrameShare) << Frames << " of " << Times << " frames";
}

INSTANTIATE_TEST_SUITE_P(TestMedia, FFFmpegDamagedTest,
    // Measured: 30, 10 and 20 of 34 windows loud; a decoder that gave up at the first bad
    // packet would leave none.
    ::testing::Values(FDamagedCase{"damaged-light.mp4", 0.75, 0.9}, FDamagedCase{"damaged-heavy.mp4", 0.15, 0.5},
        FDamagedCase{"damaged-index.mp4", 0.0, 0.0}, FDamagedCase{"damaged.ts", 0.4, 0.5}),
    [](const ::testing::TestParamInfo<FDamagedCase>& Info) { return NameOf(Info.param.File); });
