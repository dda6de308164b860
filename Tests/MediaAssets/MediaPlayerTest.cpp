// The media player on the generated test media: opening (asynchronous, as in the engine) and
// refusing, the URL it reports, the clock and the end of media, seeking, rate, volume, events and
// calls by name.

#include "FileMediaSource.h"
#include "MediaPlaylist.h"
#include "MediaTestSupport.h"

#include <fstream>
#include "SilentServer.h"

#include "Misc/Paths.h"
#include "UObject/Class.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

namespace
{
	// Turns a file name into a test name, because the test library takes nothing but letters,
	// digits and underscores there. "http:lesson.mp4" becomes "http_lesson_mp4". The loop works on
	// bytes, so an accented letter stored as two UTF-8 bytes gives two underscores. Two files
	// whose names differ just in punctuation would collide, and test names in one suite must be
	// unique.
	std::string NameOf(const char* File)
	{
		std::string Name;
		for (const char* Char = File; *Char; ++Char)
		{
			// The cast matters for the accented names: bytes of 0x80 and up can be negative as
			// plain char, and std::isalnum is undefined for negative values other than EOF.
			Name += std::isalnum(static_cast<unsigned char>(*Char)) ? *Char : '_';
		}
		return Name;
	}

	// Prefixes the path as it is, without percent-encoding, so '#', quotes and accents stay
	// literal in the URLs the tests expect.
	FString FileUrl(const char* Name)
	{
		return TEXT("file://") + MediaPath(Name);
	}

	/** Path from the engine's base folder (the test program's folder) to Target. */
	FString RelativeToBaseDir(const FString& Target)
	{
		// Both paths are split at slashes with empty parts dropped, so a leading, trailing or
		// doubled slash doesn't shift the comparison. With base /a/b/c and target /a/x/f.mp4 one
		// part is common, two remain in the base, and the result is "../../x/f.mp4".
		TArray<FString> Base;
		TArray<FString> To;
		FPaths::BaseDir().ParseIntoArray(Base, TEXT("/"), true);
		Target.ParseIntoArray(To, TEXT("/"), true);
		int32 Common = 0;
		// The bounds are tested before the parts are compared, so a path that is a prefix of the
		// other ends the loop without reading past its array.
		while (Common < Base.Num() && Common < To.Num() && Base[Common] == To[Common])
		{
			++Common;
		}
		FString Relative;
		for (int32 Index = Common; Index < Base.Num(); ++Index)
		{
			Relative += TEXT("../");
		}
		for (int32 Index = Common; Index < To.Num(); ++Index)
		{
			// The slash goes between parts but not after the last one, which would turn the file
			// name into a folder path.
			Relative += To[Index] + (Index + 1 < To.Num() ? TEXT("/") : TEXT(""));
		}
		return Relative;
	}
}

// =============================================================================
// Opening and probing
// =============================================================================

struct FPlayerOpenCase
{
	// One file that must open, with what the player should report for it. A DurationSeconds of 0
	// stands for media whose length is unknown, and goes with bSeekable false.
	const char* File;
	double DurationSeconds;
	bool bSeekable;
};

// The test library finds this overload by argument type and uses it in failure messages; without
// it the parameter would be printed as raw bytes.
void PrintTo(const FPlayerOpenCase& Case, std::ostream* Out)
{
	*Out << Case.File;
}

// Joins the player fixture, which supplies Player and Recorder, with the parameter interface that
// supplies GetParam.
class FMediaPlayerOpenTest : public FMediaPlayerTest, public ::testing::WithParamInterface<FPlayerOpenCase>
{
};

// Checks the same getters on both sides of a single tick. The request alone gives a URL and the
// preparing state; length, seeking, playback and events appear with the tick that completes the
// opening.
TEST_P(FMediaPlayerOpenTest, IsPreparingUntilTheNextTickThenOpenAndPlayingAtTimeZero)
{
	const FPlayerOpenCase& Case = GetParam();
	FLogCapture Log;
	// Asserted, not just expected, since the checks below mean nothing if the request was refused.
	ASSERT_TRUE(Player->OpenFile(MediaPath(Case.File))) << Log.Text();

	EXPECT_TRUE(Player->IsPreparing());
	EXPECT_FALSE(Player->IsReady());
	EXPECT_FALSE(Player->IsClosed());
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
	EXPECT_FALSE(Player->SupportsSeeking());
	EXPECT_EQ(Player->GetUrl(), FileUrl(Case.File)) << "the URL is known from the request on";
	EXPECT_EQ(Recorder->Names(), TEXT("")) << "nothing is told before the engine ticks";

	// This tick completes the opening but does not move the clock, so the time is still zero after
	// it although a sixtieth of a second went by.
	TickEngine(1.0f / 60.0f);
	EXPECT_FALSE(Player->IsPreparing());
	EXPECT_TRUE(Player->IsReady());
	EXPECT_FALSE(Player->IsClosed());
	EXPECT_TRUE(Player->IsPlaying()) << "play on open is the default";
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	// Containers round their lengths to frames or audio packets, hence a tolerance of a tenth of a
	// second in place of equality.
	EXPECT_NEAR(Player->GetDuration().GetTotalSeconds(), Case.DurationSeconds, 0.1);
	EXPECT_EQ(Player->SupportsSeeking(), Case.bSeekable);
	EXPECT_EQ(Player->GetUrl(), FileUrl(Case.File));
	// The order matters: listeners hear that the media is open before they hear that it plays.
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpened,PlaybackResumed"));
	EXPECT_EQ(Recorder->Events[0].Argument, FileUrl(Case.File));
	EXPECT_TRUE(Recorder->Events[0].bReady) << "the media is usable when its opened event is raised";
	EXPECT_EQ(Recorder->Events[0].Time, FTimespan::Zero()) << "the clock starts on the frame after";
}

INSTANTIATE_TEST_SUITE_P(TestMedia, FMediaPlayerOpenTest,
    ::testing::Values(FPlayerOpenCase{"av.mp4", 3.0, true}, FPlayerOpenCase{"audio.m4a", 3.0, true},
        FPlayerOpenCase{"video.mp4", 2.0, true}, FPlayerOpenCase{"av.ts", 3.0, true},
        FPlayerOpenCase{"av.webm", 2.0, true}, FPlayerOpenCase{"long.mp4", 3730.0, true},
        // No container clock: no length, so no end and no seeking.
        FPlayerOpenCase{"nodur.h264", 0.0, false},
        // A colon in a file name is no URL scheme; accents, quotes and '#' are plain characters.
        FPlayerOpenCase{"http:lesson.mp4", 3.0, true}, FPlayerOpenCase{"Leçon d'été #1.mp4", 3.0, true},
        FPlayerOpenCase{"damaged-light.mp4", 3.0, true}),
    [](const ::testing::TestParamInfo<FPlayerOpenCase>& Info) { return NameOf(Info.param.File); });

/** A short 16-bit mono WAV file whose header declares SampleRate, in the test's scratch folder. */
FString WriteWavDeclaring(uint32 SampleRate)
{
	// The rate is part of the name, so cases with different rates don't overwrite one another's
	// file.
	const std::string Path = FMediaPlayerTest::Scratch() + "/rate-" + std::to_string(SampleRate) + ".wav";
	// 2000 bytes are 1000 mono samples of 16 bits, enough for a well-formed file while the
	// declared rate alone decides the outcome.
	const uint32 DataBytes = 2000;
	// WAV stores numbers with the lowest byte first, and the shifts produce that on a machine of
	// either byte order: 2000 is 0x7D0 and becomes D0 07 00 00. The braces build the string from a
	// list of characters, so zero bytes are kept and do not end it.
	auto U32 = [](uint32 Value)
	{
		return std::string{(char)Value, (char)(Value >> 8), (char)(Value >> 16), (char)(Value >> 24)};
	};
	auto U16 = [](uint32 Value)
	{
		return std::string{(char)Value, (char)(Value >> 8)};
	};
	// The RIFF size counts what follows its own field: 4 bytes for "WAVE", 24 for the format chunk
	// and 8 for the data chunk's header make 36, plus the samples, so 2036 here. The format fields
	// are PCM, one channel, the rate, bytes per second (two per sample), 2 bytes per sample frame
	// and 16 bits. The space after "fmt" belongs to the four-character chunk name.
	const std::string Header = "RIFF" + U32(36 + DataBytes) + "WAVEfmt " + U32(16) + U16(1) + U16(1) + U32(SampleRate) +
	                           U32(SampleRate * 2) + U16(2) + U16(16) + "data" + U32(DataBytes);
	// The stream is a temporary that is destroyed at the end of this statement, so the file is
	// flushed and closed before its path is handed to the player.
	std::ofstream(Path, std::ios::binary) << Header << std::string(DataBytes, '\x10');
	return FString::FromUtf8(Path);
}

/** A one-frame YUV4MPEG2 video whose header declares Width x Height, in the test's scratch folder. */
FString WriteVideoDeclaring(int32 Width, int32 Height)
{
	// The size is in the name for the same reason as the rate in the WAV files: several cases
	// share the scratch folder.
	const std::string Path =
	    FMediaPlayerTest::Scratch() + "/video-" + std::to_string(Width) + "x" + std::to_string(Height) + ".y4m";
	// The frame holds just 64 bytes, far fewer than the declared size needs. The refusal has to
	// come from the dimensions in the header, and the test never writes a huge picture to disk.
	std::ofstream(Path, std::ios::binary)
	    << "YUV4MPEG2 W" << Width << " H" << Height << " F25:1 Ip A1:1 C420jpeg\nFRAME\n"
	    << std::string(64, '\x10');
	return FString::FromUtf8(Path);
}

// One path that must not end up open. bAccepted separates the two ways to fail: an OpenFile that
// returns false at once, and one that returns true and fails on the tick.
struct FPlayerRefusedCase
{
	const char* Name;
	// A function and not a string, so the generated files are written when the test runs and not
	// while the cases are being registered. Lambdas convert to this pointer as long as they
	// capture nothing.
	FString (*Path)();
	/** The open is accepted and fails on the next tick, as for media the player cannot read. */
	bool bAccepted;
	// Text expected in the error along with the path. It may be a part of the message, as in the 2
	// MHz case, which gives just its tail.
	const TCHAR* Reason;
};

void PrintTo(const FPlayerRefusedCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class FMediaPlayerRefusedTest : public FMediaPlayerTest, public ::testing::WithParamInterface<FPlayerRefusedCase>
{
};

// Runs both kinds of refusal through the same steps. They must leave the same closed state and
// differ in the return value, in the preparing state before the tick and in whether a failure
// event is raised.
TEST_P(FMediaPlayerRefusedTest, EndsClosedWithThePathAndTheReasonLogged)
{
	const FPlayerRefusedCase& Case = GetParam();
	// Called once and kept, since the call may write a file and the same path is compared with the
	// event and the log below.
	const FString Path = Case.Path();
	FLogCapture Log;
	EXPECT_EQ(Player->OpenFile(Path), Case.bAccepted);
	EXPECT_EQ(Player->IsPreparing(), Case.bAccepted);
	// Needed for the refused requests too: it shows that no event arrives late for them.
	TickEngine(1.0f / 60.0f);

	EXPECT_TRUE(Player->IsClosed());
	EXPECT_FALSE(Player->IsReady());
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_TRUE(Player->GetUrl().IsEmpty());
	if (Case.bAccepted)
	{
		EXPECT_EQ(Recorder->Names(), TEXT("MediaOpenFailed"));
		// The failure event carries the URL of the request, while GetUrl is already empty by now.
		EXPECT_EQ(Recorder->Events[0].Argument, TEXT("file://") + Path);
	}
	else
	{
		EXPECT_EQ(Recorder->Names(), TEXT("")) << "a refused request opens nothing that could fail";
	}
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {Path, Case.Reason})) << Log.Text();
}

// The two video cases test separate rules. 16385x16 is just 262160 pixels, so the limit on a side
// refuses it. 8192x8193 has both sides within 16384 but comes to 67117056 pixels, 8192 more than
// the total of 67108864 allows.
INSTANTIATE_TEST_SUITE_P(BadFiles, FMediaPlayerRefusedTest,
    ::testing::Values(
        FPlayerRefusedCase{"ZeroLength", [] { return MediaPath("empty.mp4"); }, true, TEXT("the file is empty")},
        FPlayerRefusedCase{"Truncated", [] { return MediaPath("truncated.mp4"); }, true, TEXT("moov atom not found")},
        FPlayerRefusedCase{"NotMedia", [] { return MediaPath("notmedia.mp4"); }, true, TEXT("Invalid data found")},
        FPlayerRefusedCase{"Missing", [] { return MediaPath("no-such-lesson.mp4"); }, false, TEXT("no such file")},
        FPlayerRefusedCase{"Folder", [] { return FString::FromUtf8(TestMediaDir()); }, false, TEXT("no such file")},
        // Sample rates far above any real audio: refused at open, before a resampler is set up for them.
        FPlayerRefusedCase{"SampleRate200MHz", [] { return WriteWavDeclaring(200000000); }, true,
            TEXT("its audio has a sample rate of 200000000 Hz, above the limit of 768000 Hz")},
        FPlayerRefusedCase{"SampleRate2MHz", [] { return WriteWavDeclaring(2000000); }, true,
            TEXT("2000000 Hz, above the limit of 768000 Hz")},
        // Frames larger than any video: refused at open, before a picture is allocated for one.
        FPlayerRefusedCase{"VideoWiderThanTheLimit", [] { return WriteVideoDeclaring(16385, 16); }, true,
            TEXT("its video is 16385x16: each side at most 16384 pixels, and at most 67108864 pixels in all")},
        FPlayerRefusedCase{"VideoOver64Megapixels", [] { return WriteVideoDeclaring(8192, 8193); }, true,
            TEXT("its video is 8192x8193")}),
    [](const ::testing::TestParamInfo<FPlayerRefusedCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FMediaPlayerTest, OpensAudioAtTheHighestSampleRateItAccepts)
{
	FLogCapture Log;
	EXPECT_TRUE(Player->OpenFile(WriteWavDeclaring(768000))) << Log.Text();
}

TEST_F(FMediaPlayerTest, FailedOpenClosesTheMediaThatWasOpen)
{
	OpenTestFile("av.mp4");
	// Drops the events of the first opening, so the list below holds what the second request
	// caused.
	Recorder->Events.Empty();
	EXPECT_TRUE(Player->OpenFile(MediaPath("truncated.mp4")));
	// Checked before the tick: the old media stops with the new request, not when that request
	// turns out to fail.
	EXPECT_FALSE(Player->IsPlaying());
	TickEngine(0.1f);
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Recorder->Names(), TEXT("MediaClosed,MediaOpenFailed")) << "in the order of the requests";
}

TEST_F(FMediaPlayerTest, OpensPausedWithoutPlayOnOpen)
{
	// Has to be set before the open, whose completion reads it to choose between playing and
	// paused.
	Player->PlayOnOpen = false;
	OpenTestFile("av.mp4");
	EXPECT_TRUE(Player->IsReady());
	EXPECT_TRUE(Player->IsPaused());
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpened"));
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero()) << "a paused clock stands still";
}

TEST_F(FMediaPlayerTest, OpeningOtherMediaClosesTheFirstAndStartsAtNormalSpeed)
{
	OpenTestFile("av.mp4");
	// The rate and the half second of playback move both values off their defaults; otherwise the
	// checks for time zero and rate 1 below could pass without any reset.
	ASSERT_TRUE(Player->SetRate(2.0f));
	TickEngine(0.5f);
	Recorder->Events.Empty();
	OpenTestFile("video.mp4");
	EXPECT_EQ(Recorder->Names(), TEXT("MediaClosed,MediaOpened,PlaybackResumed"));
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetRate(), 1.0f);
	EXPECT_EQ(Player->GetUrl(), FileUrl("video.mp4"));
}

// =============================================================================
// The URL of what is open
// =============================================================================

TEST_F(FMediaPlayerTest, ReportsAFileUrlOfTheFullPathWhateverFormThePathCameIn)
{
	// The three forms name one file, so they must give one URL: as it is, relative to the base
	// folder, and with "." and ".." parts that cancel out.
	const FString Full = MediaPath("av.mp4");
	const FString Folder = FPaths::GetPath(Full);
	const FString Expected = TEXT("file://") + Full;
	const FString Forms[] = {
	    Full,
	    // Relative paths are of the engine's base folder, the program's own folder here.
	    RelativeToBaseDir(Full),
	    Folder + TEXT("/./sub/../av.mp4"),
	};
	// No tick is needed between the forms, because the URL is set by the request itself, and a new
	// request replaces the one still being prepared.
	for (const FString& Form : Forms)
	{
		FLogCapture Log;
		EXPECT_TRUE(Player->OpenFile(Form)) << Form.ToUtf8() << Log.Text();
		EXPECT_EQ(Player->GetUrl(), Expected) << Form.ToUtf8();
	}
}

TEST_F(FMediaPlayerTest, OpensMediaWhosePathHasCharactersBeyondTheBasicPlane)
{
	// Made here: a folder and a file named with emoji (surrogate pairs in UTF-16), CJK and accents.
	const FTempFolder Folder("coursereel-\xF0\x9F\x8E\xAC");
	// u8path reads the bytes as UTF-8 whatever the locale, so the name on disk doesn't depend on
	// the machine's settings.
	const std::filesystem::path Copy =
	    Folder.Path() / std::filesystem::u8path("le\xC3\xA7on \xE6\x95\x99\xE7\xA8\x8B \xF0\x9F\x98\x80.mp4");
	std::filesystem::copy_file(std::filesystem::u8path(MediaPath("av.mp4").ToUtf8()), Copy);
	const FString Path = FString::FromUtf8(Copy.u8string());
	// Guards the test's own conversion from UTF-8. If it went wrong, the open below would fail for
	// a reason that has nothing to do with the player.
	ASSERT_TRUE(Path.EndsWith(TEXT("/leçon 教程 😀.mp4"), ESearchCase::CaseSensitive)) << Path.ToUtf8();

	FLogCapture Log;
	EXPECT_TRUE(Player->OpenFile(Path)) << Log.Text();
	TickEngine(1.0f / 60.0f);
	EXPECT_TRUE(Player->IsReady());
	EXPECT_NEAR(Player->GetDuration().GetTotalSeconds(), 3.0, 0.1);
	EXPECT_EQ(Player->GetUrl().GetView(), (TEXT("file://") + Path).GetView());
	// Folder is a local that is destroyed when the test returns, so the media is closed while its
	// file still exists.
	Player->Close();
}

TEST_F(FMediaPlayerTest, OpenFileTakesAFileUrlAsARelativePathThatNamesNoFile)
{
	// As in the engine: the "file://" of GetUrl is not stripped, so handing GetUrl to OpenFile fails.
	FLogCapture Log;
	// The string has no leading slash, so it is looked up under the base folder, where no such
	// file exists; the log shows it as it was given.
	EXPECT_FALSE(Player->OpenFile(FileUrl("av.mp4")));
	TickEngine(0.1f);
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {FileUrl("av.mp4"), TEXT("no such file")}))
	    << Log.Text();
}

TEST_F(FMediaPlayerTest, GetUrlIsAReferenceThatCloseEmpties)
{
	OpenTestFile("Leçon d'été #1.mp4");
	// Url refers to the player's own string and changes with it, while Copy is a separate string
	// that survives Close.
	const FString& Url = Player->GetUrl();
	const FString Copy = Url;
	Player->Close();
	EXPECT_TRUE(Url.IsEmpty());

	// OpenFile(GetUrl()) closes first, so the path it reads is already empty.
	OpenTestFile("av.mp4");
	// The argument refers to the very string that opening clears, so the request fails and the
	// media that was open is closed as well.
	EXPECT_FALSE(Player->OpenFile(Player->GetUrl()));
	EXPECT_TRUE(Player->IsClosed());

	// A copy of the URL opens the same media again, as a URL.
	ASSERT_TRUE(Player->OpenUrl(Copy));
	TickEngine(0.1f);
	EXPECT_TRUE(Player->IsReady());
	EXPECT_EQ(Player->GetUrl(), Copy);
}

TEST_F(FMediaPlayerTest, RefusesAFileUrlOfAnotherHost)
{
	FLogCapture Log;
	// A file URL may name no host or localhost, as the test of accepted file URLs shows; another
	// host is refused and not read as a local path.
	EXPECT_FALSE(Player->OpenUrl(TEXT("file://lessons.example/av.mp4")));
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_TRUE(
	    Log.Has("LogMediaAssets", ELogVerbosity::Error, {TEXT("file://lessons.example/av.mp4"), TEXT("another host")}))
	    << Log.Text();
	// The refusal is complete at the call, so a later tick has no failure to report.
	TickEngine(0.1f);
	EXPECT_EQ(Recorder->Names(), TEXT(""));
}

// =============================================================================
// URLs
// =============================================================================

TEST_F(FMediaPlayerTest, CanPlayUrlsOfNetworkSchemesFFmpegHasAProtocolFor)
{
	// The answer depends on the scheme, whose case is ignored. A network scheme needs no reachable
	// host and file URLs count too. "pipe" is refused although FFmpeg knows it, and a drive letter
	// such as "C:" is not taken for a scheme.
	const std::pair<const TCHAR*, bool> Cases[] = {
	    {TEXT("http://lessons.example/intro.mp4"), true},
	    {TEXT("HTTPS://lessons.example/intro.mp4"), true},
	    {TEXT("rtsp://lessons.example/live"), true},
	    {TEXT("file:///srv/lessons/intro.mp4"), true},
	    {TEXT("nosuch://lessons.example/intro.mp4"), false},
	    {TEXT("pipe://0"), false},
	    {TEXT("intro.mp4"), false},
	    {TEXT("C:/Lessons/intro.mp4"), false},
	    {TEXT(""), false},
	};
	for (const auto& [Url, bExpected] : Cases)
	{
		EXPECT_EQ(Player->CanPlayUrl(Url), bExpected) << FString(Url).ToUtf8();
	}
	EXPECT_TRUE(Player->IsClosed()) << "asking opens nothing";
}

TEST_F(FMediaPlayerTest, OpensFileUrlsAndRefusesWhatIsNoUrl)
{
	// An empty host and "localhost" both mean this machine, so both forms reach the same file.
	// GetUrl keeps the difference and does not reduce them to one spelling.
	const FString Forms[] = {FileUrl("av.mp4"), TEXT("file://localhost") + MediaPath("av.mp4")};
	for (const FString& Form : Forms)
	{
		EXPECT_TRUE(Player->OpenUrl(Form));
		TickEngine(0.1f);
		EXPECT_TRUE(Player->IsPlaying()) << Form.ToUtf8();
		EXPECT_EQ(Player->GetUrl(), Form) << "a URL is reported as it was given";
	}

	// Created after the accepted URLs, so it captures the two refusals: text without a scheme,
	// then a scheme that is unknown. They have different reasons in the log.
	FLogCapture Log;
	EXPECT_FALSE(Player->OpenUrl(TEXT("lessons/intro.mp4")));
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {TEXT("lessons/intro.mp4"), TEXT("not a URL")}))
	    << Log.Text();
	EXPECT_FALSE(Player->OpenUrl(TEXT("nosuch://lessons.example/intro.mp4")));
	EXPECT_TRUE(
	    Log.Has("LogMediaAssets", ELogVerbosity::Error, {TEXT("nosuch://lessons.example"), TEXT("not a scheme")}))
	    << Log.Text();
}

TEST_F(FMediaPlayerTest, GivesUpOnAnUnreachableUrlWithinItsTimeout)
{
	const FSilentServer Server;
	// A port nobody listens on would refuse the connection at once, and the open would fail
	// without ever reaching the timeout under test.
	ASSERT_TRUE(Server.IsListening());
	const FString Url = FString::FromUtf8(Server.LessonUrl());

	// Set before the request, and short enough to tell from the default. The value comes back in
	// the expected log text, "within 1 s".
	Player->OpenTimeout = FTimespan::FromSeconds(1.0);
	FLogCapture Log;
	// The steady clock is not moved by changes to the system time, which could otherwise falsify
	// the measured wait.
	const auto Start = std::chrono::steady_clock::now();
	EXPECT_TRUE(Player->OpenUrl(Url)) << "accepted: what is behind a URL is found out by opening it";
	// Taken before the tick, so it covers the OpenUrl call alone.
	const auto Waited = std::chrono::steady_clock::now() - Start;
	TickEngine(0.1f);

	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpenFailed"));
	EXPECT_EQ(Recorder->Events[0].Argument, Url);
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {Url, TEXT("no answer within 1 s")})) << Log.Text();
	// Far above the setting, far below the default and FFmpeg's own network timeouts.
	EXPECT_LT(Waited, std::chrono::seconds(4));
}

// =============================================================================
// The clock and the end of media
// =============================================================================

TEST_F(FMediaPlayerTest, ClockAdvancesByTheEngineFrameTimeTimesTheRateWhilePlaying)
{
	// A file of over an hour, so the end of the media cannot interfere with the sums: ten frames
	// of 0.1 s at rate 1 give 1.0 s.
	OpenTestFile("long.mp4");
	TickEngine(0.1f, 10);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(1.0));

	ASSERT_TRUE(Player->Pause());
	TickEngine(0.1f, 10);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(1.0)) << "paused";

	ASSERT_TRUE(Player->Play());
	// Comes after Play, which sets the rate to 1. Four frames of 0.1 s at 2.5 add 1.0 s, taking
	// the clock from 1.0 to 2.0.
	ASSERT_TRUE(Player->SetRate(2.5f));
	TickEngine(0.1f, 4);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(2.0));
	EXPECT_EQ(Player->GetRate(), 2.5f);
}

TEST_F(FMediaPlayerTest, StopsAtTimeZeroAtTheEndAndRaisesEndReachedOnceDuringTheTick)
{
	OpenTestFile("av.mp4");
	// True just while TickEngine runs, so the handler can tell an event raised inside a tick from
	// one raised outside it.
	bool bInTick = false;
	bool bRaisedInTick = false;
	std::thread::id RaisedOn;
	Recorder->OnEvent = [&](const FRecordedMediaEvent& Event)
	{
		if (Event.Name == TEXT("EndReached"))
		{
			bRaisedInTick = bInTick;
			RaisedOn = std::this_thread::get_id();
		}
	};
	Recorder->Events.Empty();
	// Fifty frames are 5 s for 3 s of media. The surplus of 2 s would expose a second EndReached
	// or a clock that goes on running.
	for (int32 Frame = 0; Frame < 50; ++Frame)
	{
		bInTick = true;
		TickEngine(0.1f);
		bInTick = false;
	}

	EXPECT_EQ(Recorder->Names(), TEXT("EndReached"));
	// Asserted because the next line takes the first element, which must exist.
	ASSERT_EQ(Recorder->Events.Num(), 1);
	const FRecordedMediaEvent& End = Recorder->Events[0];
	EXPECT_TRUE(bRaisedInTick);
	EXPECT_EQ(RaisedOn, std::this_thread::get_id()) << "raised on the game thread";
	// These are the values recorded when the event was raised, not those after the loop, so they
	// show what a handler sees.
	EXPECT_FALSE(End.bPlaying);
	EXPECT_TRUE(End.bReady);
	EXPECT_EQ(End.Time, FTimespan::Zero()) << "stopped before the event is raised";
	// Stopped: open, but neither playing nor paused, at time 0 and rate 0.
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_FALSE(Player->IsPaused());
	EXPECT_TRUE(Player->IsReady());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetRate(), 0.0f);

	// Play from the stopped state needs no seek or new open: the clock is already at zero, and
	// half a second later it reads 0.5.
	ASSERT_TRUE(Player->Play());
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5)) << "plays again from the start";
}

TEST_F(FMediaPlayerTest, LoopingRaisesEndReachedAtEveryWrap)
{
	// Set before the open to show that opening media keeps the setting.
	Player->SetLooping(true);
	OpenTestFile("av.mp4");
	// Taken from the player, so the wrapped time is compared with the length it really uses.
	const int64 Duration = Player->GetDuration().GetTicks();
	// 3.5 s of frames pass the 3 s end once. The clock carries the excess over and reads 0.5 s; it
	// is not reset to zero at the wrap.
	TickEngine(0.1f, 35);
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Player->IsLooping());
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(3.5) % Duration);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 1);
	// Brings the total to 6.5 s, past the second end at 6 s.
	TickEngine(0.1f, 30);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 2);
	EXPECT_TRUE(Player->IsPlaying());

	// Looping switched off while playing: the next pass through the end stops there.
	Player->SetLooping(false);
	// Playback is 0.5 s into the file, so the end comes after another 2.5 s; the last second of
	// ticks must add no further event.
	TickEngine(0.1f, 35);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 3);
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
}

TEST_F(FMediaPlayerTest, AHandlerThatClosesAtTheEndLeavesThePlayerClosed)
{
	// What a player widget does with the end of its media.
	OpenTestFile("video.mp4");
	// Close raises MediaClosed through this same handler while EndReached is still being handled.
	// The name check keeps that nested call from closing again.
	Recorder->OnEvent = [this](const FRecordedMediaEvent& Event)
	{
		if (Event.Name == TEXT("EndReached") && Player->IsReady())
		{
			Player->Close();
		}
	};
	Recorder->Events.Empty();
	// 3 s of frames for a 2 s video: the tick that raises the end must cope with the player being
	// closed under it, and the ticks after that run on a closed player and raise nothing.
	TickEngine(0.25f, 12);
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed"));
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
}

TEST_F(FMediaPlayerTest, MediaWithoutALengthPlaysOnWithoutAnEnd)
{
	OpenTestFile("nodur.h264");
	// With a length of 0, the clock must not take "past the length" for the end, or playback would
	// stop on the first frame.
	TickEngine(1.0f, 5);
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(5.0));
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 0);
}

// =============================================================================
// Play, pause, seek
// =============================================================================

TEST_F(FMediaPlayerTest, PlayAndPauseRaiseTheirEventsOnlyWhenTheStateChanges)
{
	Player->PlayOnOpen = false;
	OpenTestFile("av.mp4");
	// Already paused, so this succeeds without an event, as does the second Play below. Four calls
	// therefore give two events after MediaOpened.
	EXPECT_TRUE(Player->Pause());
	EXPECT_TRUE(Player->Play());
	EXPECT_TRUE(Player->Play());
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Player->Pause());
	EXPECT_TRUE(Player->IsPaused());
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpened,PlaybackResumed,PlaybackSuspended"));
}

TEST_F(FMediaPlayerTest, RefusesTransportWithNothingOpen)
{
	FLogCapture Log;
	EXPECT_FALSE(Player->Play());
	EXPECT_FALSE(Player->Pause());
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(1.0)));
	EXPECT_FALSE(Player->Rewind());
	EXPECT_FALSE(Player->SetRate(2.0f));
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_FALSE(Player->IsPaused());
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
	// Allowed with nothing open, so callers need not ask first.
	Player->Close();
	EXPECT_EQ(Recorder->Names(), TEXT("")) << "closing nothing raises nothing";
	// Play is a request for rate 1, which is why its refusal is logged as a refused rate. The
	// level is Log, since calling transport early is not treated as an error.
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Log, {TEXT("rate 1 refused"), TEXT("no media is open")}))
	    << Log.Text();
}

TEST_F(FMediaPlayerTest, RefusesTransportWhileOpeningAndForgetsTheSeek)
{
	// There is deliberately no tick here: the requests below reach a player that is still
	// preparing.
	ASSERT_TRUE(Player->OpenFile(MediaPath("long.mp4")));
	FLogCapture Log;
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(83.0)));
	EXPECT_FALSE(Player->Pause());
	EXPECT_FALSE(Player->SetRate(2.0f));
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Log, {TEXT("Seek refused"), TEXT("still opening")}))
	    << Log.Text();

	// Completes the opening, and its half second is not counted. The next tick is the first to
	// move the clock, hence 0.5 s and not 1.0 s at the end.
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero()) << "the refused seek is not remembered";
	EXPECT_TRUE(Player->IsPlaying()) << "nor is the refused pause: play on open";
	EXPECT_EQ(Player->GetRate(), 1.0f);
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5));
}

TEST_F(FMediaPlayerTest, SeekIsClampedToTheMedia)
{
	OpenTestFile("av.mp4");
	const int64 Duration = Player->GetDuration().GetTicks();
	// Pairs of target and resulting time, in ticks. Targets before the start land on 0 and those
	// past the end on the length. A clamped seek still succeeds, and the exact end is a valid
	// target.
	const std::pair<int64, int64> Cases[] = {
	    {Seconds(1.5), Seconds(1.5)},
	    {Seconds(-2.0), 0},
	    {Seconds(0.0), 0},
	    {Duration, Duration},
	    {Seconds(90.0), Duration},
	};
	for (const auto& [Target, Expected] : Cases)
	{
		// Cleared per case, so the check shows that one seek raises exactly one event, and does so
		// without waiting for a tick.
		Recorder->Events.Empty();
		EXPECT_TRUE(Player->Seek(FTimespan(Target)));
		EXPECT_EQ(Player->GetTime().GetTicks(), Expected) << "seek to " << Target;
		EXPECT_EQ(Recorder->Names(), TEXT("SeekCompleted"));
	}
}

TEST_F(FMediaPlayerTest, OpenSourceWithOptionsStartsAtTheSeekTime)
{
	struct FCase
	{
		const char* File;
		// UseMediaPlayerSetting falls back on the player's PlayOnOpen, which is true by default,
		// so the first case plays. Disabled overrides it for this one open.
		EMediaPlayerOptionBooleanOverride PlayOnOpen;
		double ExpectedSeconds;
		bool bPlaying;
	};
	// The time is clamped to the media, so the shorter file starts at its end.
	const FCase Cases[] = {
	    {"long.mp4", EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting, 83.0, true},
	    {"long.mp4", EMediaPlayerOptionBooleanOverride::Disabled, 83.0, false},
	    {"av.mp4", EMediaPlayerOptionBooleanOverride::Disabled, 3.0, false},
	};
	for (const FCase& Case : Cases)
	{
		UFileMediaSource* Source = NewObject<UFileMediaSource>(Player);
		Source->SetFilePath(MediaPath(Case.File));
		FMediaPlayerOptions Options;
		Options.SeekTime = FTimespan::FromSeconds(83.0);
		Options.PlayOnOpen = Case.PlayOnOpen;
		ASSERT_TRUE(Player->OpenSourceWithOptions(Source, Options));
		// The start time is applied when the opening completes, so until the tick the clock reads
		// zero.
		EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
		// Again the opening tick does not advance the clock: the playing case reads exactly 83 s,
		// not 83.5.
		TickEngine(0.5f);
		EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(Case.ExpectedSeconds)) << Case.File;
		EXPECT_EQ(Player->IsPlaying(), Case.bPlaying) << Case.File;
		// Opening a single source also puts it in the player's playlist, as its first entry.
		EXPECT_EQ(Player->GetPlaylist()->Get(0), Source);
	}
	// The player still holds the last case, paused at the end of the short file, so one more
	// second of ticks must leave it at 3.0 s.
	TickEngine(0.5f, 2);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(3.0)) << "paused";
}

TEST_F(FMediaPlayerTest, RewindGoesToTheStartAndKeepsPlayingOrPaused)
{
	OpenTestFile("av.mp4");
	// Moves the clock to 1.5 s first, so that zero after Rewind is a change.
	TickEngine(0.5f, 3);
	ASSERT_TRUE(Player->Rewind());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_TRUE(Player->IsPlaying());

	TickEngine(0.5f);
	ASSERT_TRUE(Player->Pause());
	ASSERT_TRUE(Player->Rewind());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_TRUE(Player->IsPaused());
}

TEST_F(FMediaPlayerTest, RefusesToSeekMediaThatCannotSeek)
{
	OpenTestFile("nodur.h264");
	TickEngine(0.5f);
	FLogCapture Log;
	// The clock is at 0.5 s and must stay there. Unlike a seek with nothing open, this refusal is
	// logged as a warning and names the media.
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(0.2)));
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5));
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Warning, {TEXT("nodur.h264"), TEXT("cannot seek")}))
	    << Log.Text();
}

// =============================================================================
// Rate, volume, looping
// =============================================================================

TEST_F(FMediaPlayerTest, AcceptsForwardRatesUpToFourAndRefusesTheRest)
{
	OpenTestFile("av.mp4");
	// These values are exact as floats, so the rate read back can be compared for equality.
	for (const float Rate : {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 4.0f})
	{
		EXPECT_TRUE(Player->SetRate(Rate)) << Rate;
		EXPECT_EQ(Player->GetRate(), Rate);
	}
	// A known rate other than the default, so a refused call that reset the speed to 1 would be
	// noticed.
	ASSERT_TRUE(Player->SetRate(1.5f));
	// NaN is here because its comparisons are false: a check written as "below 0 or above 4" would
	// let it through, and the clock would then be multiplied by it.
	for (const float Rate :
	    {-1.0f, 4.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
	{
		FLogCapture Log;
		EXPECT_FALSE(Player->SetRate(Rate)) << Rate;
		EXPECT_EQ(Player->GetRate(), 1.5f) << "a refused rate changes nothing";
		EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Warning, {TEXT("is not supported")})) << Log.Text();
	}
	EXPECT_TRUE(Player->IsPlaying());
}

TEST_F(FMediaPlayerTest, PlayingIsARateAsInTheEngine)
{
	OpenTestFile("av.mp4");
	// Set to 2 so that Play after the pause can be seen to give 1 and not bring back the earlier
	// rate.
	ASSERT_TRUE(Player->SetRate(2.0f));
	// Rate 0 pauses; Pause reads as rate 0.
	EXPECT_TRUE(Player->SetRate(0.0f));
	EXPECT_TRUE(Player->IsPaused());
	EXPECT_EQ(Player->GetRate(), 0.0f);
	// Play is normal speed, whatever was set before the pause.
	EXPECT_TRUE(Player->Play());
	EXPECT_EQ(Player->GetRate(), 1.0f);
	EXPECT_TRUE(Player->Pause());
	EXPECT_EQ(Player->GetRate(), 0.0f);
	// Any other rate on a paused player plays at that speed, and the clock follows it.
	EXPECT_TRUE(Player->SetRate(2.0f));
	EXPECT_TRUE(Player->IsPlaying());
	// The advance is measured from here, so the check doesn't depend on where the clock stood: two
	// frames of 0.25 s at rate 2 are 1.0 s.
	const int64 Before = Player->GetTime().GetTicks();
	TickEngine(0.25f, 2);
	EXPECT_EQ(Player->GetTime().GetTicks() - Before, Seconds(1.0));
}

TEST_F(FMediaPlayerTest, HasNoNativeVolumeAsTheDesktopPlayers)
{
	// The sound component's volume multiplier is what changes the loudness (see the sound tests).
	for (const float Volume : {0.0f, 0.5f, 1.0f})
	{
		// Refused with nothing open as well as with media playing, silence and full volume
		// included, so the return value doesn't depend on the player's state.
		EXPECT_FALSE(Player->SetNativeVolume(Volume));
	}
	OpenTestFile("av.mp4");
	EXPECT_FALSE(Player->SetNativeVolume(0.5f));
	EXPECT_TRUE(Player->IsPlaying());
}

// =============================================================================
// Reflection
// =============================================================================

TEST_F(FMediaPlayerTest, ItsBlueprintFunctionsCanBeCalledByName)
{
	// ProcessEvent works on raw memory, so the struct must repeat the function's parameters in
	// order and type, followed by the return value. A different layout would make the call read or
	// write the wrong bytes.
	struct FOpenFileParms
	{
		FString FilePath;
		bool ReturnValue;
	};
	// The return value starts as false, so true afterwards can only have been written by the call.
	FOpenFileParms Open{MediaPath("av.mp4"), false};
	UFunction* OpenFile = Player->FindFunction(FName(TEXT("OpenFile")));
	ASSERT_NE(OpenFile, nullptr);
	Player->ProcessEvent(OpenFile, &Open);
	EXPECT_TRUE(Open.ReturnValue);
	TickEngine(1.0f / 60.0f);
	EXPECT_TRUE(Player->IsReady());

	struct FSetRateParms
	{
		float Rate;
		bool ReturnValue;
	};
	FSetRateParms SetRate{2.0f, false};
	Player->ProcessEvent(Player->FindFunction(FName(TEXT("SetRate"))), &SetRate);
	EXPECT_TRUE(SetRate.ReturnValue);
	// A quarter second at rate 2 gives the 0.5 s expected from GetTime below, which shows that the
	// rate set by name took effect.
	TickEngine(0.25f);

	struct FTimeParms
	{
		FTimespan ReturnValue;
	};
	FTimeParms Time;
	UFunction* GetTime = Player->FindFunction(FName(TEXT("GetTime")));
	ASSERT_NE(GetTime, nullptr);
	Player->ProcessEvent(GetTime, &Time);
	EXPECT_EQ(Time.ReturnValue.GetTicks(), Seconds(0.5));

	// These are looked up and checked for their flag but not called, so no parameter structs are
	// needed. A function that loses its Blueprint declaration fails here by name.
	for (const TCHAR* Name : {TEXT("Play"), TEXT("Pause"), TEXT("Close"), TEXT("Seek"), TEXT("Rewind"), TEXT("Next"),
	         TEXT("Previous"), TEXT("OpenUrl"), TEXT("CanPlayUrl"), TEXT("OpenPlaylist"), TEXT("OpenPlaylistIndex"),
	         TEXT("OpenSource"), TEXT("OpenSourceWithOptions"), TEXT("IsPreparing"), TEXT("SetNativeVolume"),
	         TEXT("SetLooping"), TEXT("IsPlaying"), TEXT("IsPaused"), TEXT("IsReady"), TEXT("IsClosed"),
	         TEXT("IsLooping"), TEXT("SupportsSeeking"), TEXT("GetDuration"), TEXT("GetUrl"), TEXT("GetRate")})
	{
		UFunction* Function = Player->FindFunction(FName(Name));
		ASSERT_NE(Function, nullptr) << FString(Name).ToUtf8();
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << FString(Name).ToUtf8();
	}
	// A pure function has no execution pin in Blueprint graphs and can be read like a value, which
	// suits a getter.
	EXPECT_TRUE(Player->FindFunction(FName(TEXT("GetTime")))->HasAnyFunctionFlags(FUNC_BlueprintPure));
}

TEST_F(FMediaPlayerTest, GivesTheFrameAtTheCurrentTime)
{
	OpenTestFile("video.mp4");
	TArray<uint8> Rgba;
	EXPECT_TRUE(Player->GetVideoFrame(160, 120, Rgba));
	// The array holds four bytes per pixel at the size asked for: 160 x 120 x 4 is 76800.
	EXPECT_EQ(Rgba.Num(), 160 * 120 * 4);

	OpenTestFile("audio.m4a");
	EXPECT_FALSE(Player->GetVideoFrame(160, 120, Rgba)) << "sound only";
	Player->Close();
	EXPECT_FALSE(Player->GetVideoFrame(160, 120, Rgba));
	// A call that gives no frame leaves the array empty, so a caller can't go on showing the
	// picture of media that is no longer open.
	EXPECT_EQ(Rgba.Num(), 0);
}
