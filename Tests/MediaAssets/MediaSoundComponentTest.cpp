// What a media sound component hears, written by the WAV sink: silence at volume 0, the tone at
// full volume (the component's own volume multiplier), the span the clock advanced, and damaged
// media played through without a crash.

#include "MediaAudioSink.h"
#include "MediaSoundComponent.h"
#include "MediaTestSupport.h"
#include "WavWriter.h"

#include "Engine/World.h"
#include "Misc/Paths.h"

#include <unistd.h>

#include <cmath>

namespace
{
	constexpr int32 Rate = FMediaAudioSink::SampleRate;

	/** Sign changes in the left channel: a tone of F Hz makes 2 F a second. */
	int32 ZeroCrossings(const FWavData& Wav, size_t FirstFrame, size_t FrameCount)
	{
		int32 Count = 0;
		for (size_t Frame = FirstFrame + 1; Frame < FirstFrame + FrameCount && Frame < Wav.GetFrameCount(); ++Frame)
		{
			Count += (Wav.Samples[(Frame - 1) * 2] < 0.0f) != (Wav.Samples[Frame * 2] < 0.0f);
		}
		return Count;
	}

	FSampleLevels Levels(const FWavData& Wav, double FromSeconds, double ToSeconds)
	{
		const size_t From = std::min(size_t(FromSeconds * Rate), Wav.GetFrameCount());
		const size_t To = std::min(size_t(ToSeconds * Rate), Wav.GetFrameCount());
		return FSampleLevels::Measure(Wav.Samples.data() + From * 2, (To - From) * 2);
	}
}

class FMediaSoundTest : public FMediaPlayerTest
{
protected:
	void SetUp() override
	{
		FMediaPlayerTest::SetUp();
		WavPath = FString::FromUtf8(Scratch()) / TEXT("heard.wav");
		// The component's outer stands for the player widget that owns it.
		Owner = NewObject<UMediaEventRecorder>();
		Owner->AddToRoot();
		Component = NewObject<UMediaSoundComponent>(Owner);
		Component->RegisterComponentWithWorld(GEngine->GetGameWorld());
		Component->SetMediaPlayer(Player);
	}

	void TearDown() override
	{
		Sink.Close();
		Component->UnregisterComponent();
		Owner->RemoveFromRoot();
		FMediaPlayerTest::TearDown();
	}

	void StartHearing()
	{
		ASSERT_TRUE(Sink.Open(WavPath));
		FMediaAudioSink::Attach(&Sink);
	}

	/** Detaches and closes the sink, then reads back what it wrote. */
	FWavData Heard()
	{
		FMediaAudioSink::Detach();
		EXPECT_TRUE(Sink.Close());
		FWavData Wav;
		std::string Error;
		EXPECT_TRUE(FWavReader::Read(WavPath.ToUtf8(), Wav, Error)) << Error;
		return Wav;
	}

	FString WavPath;
	FWavMediaAudioSink Sink;
	UMediaEventRecorder* Owner = nullptr;
	UMediaSoundComponent* Component = nullptr;
};

struct FSoundVolumeCase
{
	float Volume;
	float MinRms;
	float MaxRms;
};

class FMediaSoundVolumeTest : public FMediaSoundTest, public ::testing::WithParamInterface<FSoundVolumeCase>
{
};

TEST_P(FMediaSoundVolumeTest, HearsTheToneAtTheComponentsVolumeMultiplier)
{
	const FSoundVolumeCase& Case = GetParam();
	StartHearing();
	Component->SetVolumeMultiplier(Case.Volume);
	OpenTestFile("av.mp4");
	TickEngine(1.0f / 60.0f, 120);
	const FWavData Wav = Heard();

	// The clock moved 120 frames of 1/60 s: two seconds of sound, give or take a frame's rounding.
	EXPECT_NEAR(double(Wav.GetFrameCount()), 2.0 * Rate, 2.0);
	EXPECT_EQ(Sink.GetFramesWritten(), int64(Wav.GetFrameCount()));
	// The first 0.1 s hold the AAC encoder's ramp-up.
	const FSampleLevels Middle = Levels(Wav, 0.1, 1.9);
	EXPECT_GE(Middle.Rms, Case.MinRms) << "volume " << Case.Volume;
	EXPECT_LE(Middle.Rms, Case.MaxRms) << "volume " << Case.Volume;
	if (Case.Volume == 0.0f)
	{
		EXPECT_EQ(FSampleLevels::Measure(Wav.Samples).Peak, 0.0f) << "silence is silent";
	}
	else
	{
		// 1 kHz tone.
		EXPECT_NEAR(ZeroCrossings(Wav, Rate / 2, Rate), 2000, 20);
	}
}

// A 0.9 sine has an RMS of 0.64.
INSTANTIATE_TEST_SUITE_P(Volumes, FMediaSoundVolumeTest,
    ::testing::Values(
        FSoundVolumeCase{0.0f, 0.0f, 0.0f}, FSoundVolumeCase{0.5f, 0.29f, 0.34f}, FSoundVolumeCase{1.0f, 0.58f, 0.68f}),
    [](const ::testing::TestParamInfo<FSoundVolumeCase>& Info)
    { return "Volume" + std::to_string(int(Info.param.Volume * 100)); });

TEST_F(FMediaSoundTest, TheVolumeMultiplierLivesOnTheOutputThatRegistrationMakes)
{
	UMediaSoundComponent* Fresh = NewObject<UMediaSoundComponent>(Owner);
	EXPECT_TRUE(Fresh->bAutoActivate);
	Fresh->SetVolumeMultiplier(0.25f);
	EXPECT_FALSE(Fresh->IsActive());
	Fresh->RegisterComponentWithWorld(GEngine->GetGameWorld());
	EXPECT_TRUE(Fresh->IsActive()) << "it activates itself";
	EXPECT_EQ(Fresh->GetOutputVolumeMultiplier(), 1.0f) << "set before registration, it is dropped";
	Fresh->SetVolumeMultiplier(0.25f);
	EXPECT_EQ(Fresh->GetOutputVolumeMultiplier(), 0.25f);
	Fresh->UnregisterComponent();
	Fresh->RegisterComponentWithWorld(GEngine->GetGameWorld());
	EXPECT_EQ(Fresh->GetOutputVolumeMultiplier(), 1.0f) << "a new registration starts again at 1";
	Fresh->UnregisterComponent();
}

TEST_F(FMediaSoundTest, TheMediaPlayersNativeVolumeChangesNothingHeard)
{
	StartHearing();
	EXPECT_FALSE(Player->SetNativeVolume(0.0f));
	Component->SetVolumeMultiplier(0.5f);
	OpenTestFile("av.mp4");
	EXPECT_FALSE(Player->SetNativeVolume(0.0f));
	TickEngine(0.1f, 10);
	const FWavData Wav = Heard();
	EXPECT_GT(Levels(Wav, 0.2, 0.9).Rms, 0.29f) << "still the component's half";
	EXPECT_LT(Levels(Wav, 0.2, 0.9).Rms, 0.34f);
}

TEST_F(FMediaSoundTest, HearsNothingFromAnInactiveComponent)
{
	StartHearing();
	Component->Deactivate();
	OpenTestFile("av.mp4");
	TickEngine(0.1f, 5);
	EXPECT_EQ(Heard().GetFrameCount(), 0u);
}

TEST_F(FMediaSoundTest, StopsAtOnceWhenDeactivatedOrUnregisteredButLetsGoOfItsPlayerOnlyAtItsNextTick)
{
	struct FCase
	{
		const char* What;
		void (*LetGo)(UMediaSoundComponent& Sound);
		/** Frames still heard after it. */
		int32 FramesHeard;
	};
	const FCase Cases[] = {
	    {"Deactivate", [](UMediaSoundComponent& Sound) { Sound.Deactivate(); }, 0},
	    {"UnregisterComponent", [](UMediaSoundComponent& Sound) { Sound.UnregisterComponent(); }, 0},
	    {"SetMediaPlayer(nullptr)", [](UMediaSoundComponent& Sound) { Sound.SetMediaPlayer(nullptr); }, 1},
	};
	StartHearing();
	Component->Deactivate(); // only the component of each case is heard
	OpenTestFile("av.mp4");
	TickEngine(1.0f / 60.0f, 12); // past the encoder's ramp-up
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		UMediaSoundComponent* Sound = NewObject<UMediaSoundComponent>(Owner);
		Sound->RegisterComponentWithWorld(GEngine->GetGameWorld());
		Sound->SetMediaPlayer(Player);
		TickEngine(1.0f / 60.0f);
		ASSERT_GT(FMediaAudioSink::GetLoudness(), 0.3f) << "heard before";
		Case.LetGo(*Sound);
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			TickEngine(1.0f / 60.0f);
			EXPECT_EQ(FMediaAudioSink::GetLoudness() > 0.0f, Frame < Case.FramesHeard) << "frame " << Frame;
		}
		Sound->UnregisterComponent();
	}
}

TEST_F(FMediaSoundTest, APlayerLetGoOfWithNullIsNotHeardAgainWhenSetOnceMore)
{
	StartHearing();
	OpenTestFile("av.mp4");
	TickEngine(1.0f / 60.0f, 12);
	ASSERT_GT(FMediaAudioSink::GetLoudness(), 0.3f);
	Component->SetMediaPlayer(nullptr);
	EXPECT_EQ(Component->GetMediaPlayer(), nullptr) << "it reads as let go at once";
	Component->SetMediaPlayer(Player);
	TickEngine(1.0f / 60.0f, 2);
	EXPECT_EQ(FMediaAudioSink::GetLoudness(), 0.0f) << "set again before its tick";
	Component->SetMediaPlayer(nullptr);
	TickEngine(1.0f / 60.0f);
	Component->SetMediaPlayer(Player);
	TickEngine(1.0f / 60.0f, 2);
	EXPECT_EQ(Component->GetMediaPlayer(), Player);
	EXPECT_EQ(FMediaAudioSink::GetLoudness(), 0.0f) << "set again after its tick";
}

TEST_F(FMediaSoundTest, HearsTheMediasOwnSilenceAsSilence)
{
	// audio.m4a stops its mono tone (an RMS of 0.45 on each side) from 1 s to 2 s.
	StartHearing();
	OpenTestFile("audio.m4a");
	TickEngine(0.05f, 56);
	const FWavData Wav = Heard();
	EXPECT_GT(Levels(Wav, 0.2, 0.9).Rms, 0.4f);
	EXPECT_LT(Levels(Wav, 1.1, 1.9).Peak, 0.01f);
	EXPECT_GT(Levels(Wav, 2.1, 2.7).Rms, 0.4f);
}

TEST_F(FMediaSoundTest, HearsTheEndOnceAndNothingWhilePaused)
{
	StartHearing();
	OpenTestFile("video.mp4");
	TickEngine(0.1f, 5);
	Player->Pause();
	TickEngine(0.1f, 10);
	Player->Play();
	TickEngine(0.1f, 30);
	const FWavData Wav = Heard();
	// Video without sound is heard as silence for exactly as long as it played: its 2 s.
	EXPECT_NEAR(double(Wav.GetFrameCount()), Player->GetDuration().GetTotalSeconds() * Rate, 2.0);
	EXPECT_EQ(FSampleLevels::Measure(Wav.Samples).Peak, 0.0f);
}

TEST_F(FMediaSoundTest, SpeedsTheSoundUpWithTheRate)
{
	StartHearing();
	OpenTestFile("av.mp4");
	ASSERT_TRUE(Player->SetRate(2.0f));
	TickEngine(0.05f, 20);
	const FWavData Wav = Heard();
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(2.0));
	EXPECT_NEAR(double(Wav.GetFrameCount()), 1.0 * Rate, 2.0) << "one second of real time";
	EXPECT_NEAR(ZeroCrossings(Wav, Rate / 4, Rate / 2), 2000, 30) << "the 1 kHz tone at twice the speed";
}

TEST_F(FMediaSoundTest, HearsNothingFromAComponentThatIsNotListening)
{
	StartHearing();
	Component->UnregisterComponent();
	UMediaSoundComponent* Elsewhere = NewObject<UMediaSoundComponent>(Owner);
	Elsewhere->RegisterComponentWithWorld(GEngine->GetGameWorld());
	OpenTestFile("av.mp4");
	TickEngine(0.1f, 5);
	EXPECT_EQ(Heard().GetFrameCount(), 0u) << "one unregistered, one pointed at no player";
	EXPECT_EQ(Elsewhere->GetMediaPlayer(), nullptr);
	EXPECT_EQ(Component->GetMediaPlayer(), Player);
}

TEST_F(FMediaSoundTest, TwoComponentsOnOnePlayerMixRatherThanFollowEachOther)
{
	// The embedded player widget and its full-screen copy each hold a component on the same player.
	UMediaSoundComponent* Second = NewObject<UMediaSoundComponent>(Owner);
	Second->RegisterComponentWithWorld(GEngine->GetGameWorld());
	Second->SetMediaPlayer(Player);
	StartHearing();
	Component->SetVolumeMultiplier(0.5f);
	Second->SetVolumeMultiplier(0.5f);
	OpenTestFile("av.mp4");
	TickEngine(0.1f, 10);
	const FWavData Wav = Heard();
	EXPECT_NEAR(double(Wav.GetFrameCount()), 1.0 * Rate, 2.0);
	EXPECT_GT(Levels(Wav, 0.2, 0.9).Rms, 0.58f) << "two halves make the full tone";
	Second->UnregisterComponent();
}

TEST_F(FMediaSoundTest, ReportsASoundFileThatCannotBeWritten)
{
	FWavMediaAudioSink Nowhere;
	FLogCapture Log;
	EXPECT_FALSE(Nowhere.Open(TEXT("/nonexistent-folder/heard.wav")));
	EXPECT_FALSE(Nowhere.IsOpen());
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Error,
	    {TEXT("/nonexistent-folder/heard.wav"), TEXT("No such file or directory")})
	    << Log.Text();
}

class FMediaSoundDamagedTest : public FMediaSoundTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(FMediaSoundDamagedTest, PlaysThroughWhatSurvivesWithoutCrashing)
{
	StartHearing();
	FLogCapture Log;
	ASSERT_TRUE(Player->OpenFile(MediaPath(GetParam())));
	TickEngine(1.0f / 30.0f);
	if (!Player->IsReady())
	{
		// Damage in the index can leave nothing to play: a failed open with the file and the reason.
		EXPECT_EQ(Recorder->Names(), TEXT("MediaOpenFailed"));
		EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Error, {MediaPath(GetParam())}) << Log.Text();
		return;
	}
	TArray<uint8> Rgba;
	for (int32 Frame = 0; Frame < 120 && Player->IsPlaying(); ++Frame)
	{
		TickEngine(1.0f / 30.0f);
		Player->GetVideoFrame(80, 60, Rgba);
	}
	// Jumping about: every read seeks in damaged data.
	for (const double Time : {2.5, 0.2, 1.7, 0.9, 2.9, 0.0})
	{
		Player->Seek(FTimespan::FromSeconds(Time));
		Player->Play();
		TickEngine(0.05f, 2);
		Player->GetVideoFrame(80, 60, Rgba);
	}
	const FWavData Wav = Heard();
	EXPECT_GT(Wav.GetFrameCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TestMedia, FMediaSoundDamagedTest,
    ::testing::Values("damaged-light.mp4", "damaged-heavy.mp4", "damaged-index.mp4", "damaged.m2ts"),
    [](const ::testing::TestParamInfo<const char*>& Info)
    {
	    std::string Name;
	    for (const char* Char = Info.param; *Char; ++Char)
	    {
		    Name += std::isalnum(static_cast<unsigned char>(*Char)) ? *Char : '_';
	    }
	    return Name;
    });

TEST_F(FMediaSoundTest, DamagedSoundPlaysOnToTheEnd)
{
	StartHearing();
	OpenTestFile("damaged-heavy.mp4");
	FLogCapture Log;
	TickEngine(0.1f, 40);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 1);
	// What FFmpeg says about the damage reaches the log, with the media it is about.
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Warning, {TEXT("FFmpeg (") + Player->GetUrl() + TEXT("): ")})
	    << Log.Text();
	const FWavData Wav = Heard();
	// Some of the tone survives the damage, and the file is as long as the media.
	EXPECT_GT(FSampleLevels::Measure(Wav.Samples).Peak, 0.5f);
	EXPECT_NEAR(double(Wav.GetFrameCount()), Player->GetDuration().GetTotalSeconds() * Rate, 2.0);
}
