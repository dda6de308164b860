// The audio output's mix of one engine frame: handed on when the frame ends, and how loud it is heard.
#include "MediaAudioSink.h"
#include "MediaSoundComponent.h"
#include "MediaTestSupport.h"

#include <cmath>

namespace
{
	// Keeps a copy of each block it is handed, so a test can count the blocks after the frame has
	// ended.
	class FKeepingSink : public IMediaAudioSink
	{
	public:
		void WriteAudio(const float* Interleaved, int32 NumFrames) override
		{
			// NumFrames counts frames, so the length in floats is that times the channels.
			Blocks.push_back(std::vector<float>(Interleaved, Interleaved + NumFrames * FMediaAudioSink::NumChannels));
		}
		std::vector<std::vector<float>> Blocks;
	};

	/** One source's block, every sample Value (or a 480 Hz sine of amplitude Value: whole periods in a frame). */
	std::vector<float> Block(float Value, int32 NumFrames, bool bSine = false)
	{
		std::vector<float> Samples(size_t(NumFrames) * FMediaAudioSink::NumChannels);
		for (size_t Index = 0; Index < Samples.size(); ++Index)
		{
			// All channels of a frame share one index and so get the same value. A sine period
			// takes 48000 / 480 = 100 frames, so 800 frames hold 8 whole periods and the mean
			// square is half the amplitude squared.
			const size_t Frame = Index / FMediaAudioSink::NumChannels;
			Samples[Index] =
			    bSine ? Value * (float)std::sin(2.0 * 3.14159265358979 * 480.0 * (double)Frame / 48000.0) : Value;
		}
		return Samples;
	}

	class FMediaAudioSinkTest : public FMediaPlayerTest
	{
	protected:
		void SetUp() override
		{
			FMediaPlayerTest::SetUp();
			FMediaAudioSink::Attach(&Sink);
		}
		void TearDown() override
		{
			// The output was given the address of Sink, a member of this fixture, so it is
			// detached before the fixture goes away.
			FMediaAudioSink::Detach();
			FMediaPlayerTest::TearDown();
		}
		FKeepingSink Sink;
	};
}

TEST_F(FMediaAudioSinkTest, TheLoudnessIsTheRootMeanSquareOfTheLastFrameAsItIsHeard)
{
	struct FCase
	{
		const char* Label;
		std::vector<std::vector<float>> Sources;
		float Expected;
	};
	const int32 Frames = 800; // one frame at 60 a second
	// Worked through: 0.8 + 0.8 = 1.6 is clipped to 1. A quarter of a frame at 1.0 has a mean
	// square of 0.25 over the whole frame, hence 0.5.
	const FCase Cases[] = {
	    {"one source at half level", {Block(0.5f, Frames)}, 0.5f},
	    {"a sine of amplitude 0.5", {Block(0.5f, Frames, true)}, 0.5f / std::sqrt(2.0f)},
	    {"two sources add up", {Block(0.5f, Frames), Block(-0.25f, Frames)}, 0.25f},
	    {"what adds up past full scale is heard clipped", {Block(0.8f, Frames), Block(0.8f, Frames)}, 1.0f},
	    {"a shorter source counts as silence for the rest", {Block(1.0f, Frames / 4), Block(0.0f, Frames)}, 0.5f},
	    {"nothing heard in the frame", {}, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		for (const std::vector<float>& Source : Case.Sources)
		{
			// Each source is passed with its own address, and the two that should add up have
			// different ones.
			FMediaAudioSink::Mix(&Source, Source.data(), int32(Source.size() / FMediaAudioSink::NumChannels));
		}
		EXPECT_TRUE(Sink.Blocks.empty()) << Case.Label << ": nothing is handed on before the frame ends";
		TickEngine(1.0f / 60.0f);
		EXPECT_NEAR(FMediaAudioSink::GetLoudness(), Case.Expected, 1e-4f) << Case.Label;
		// Several sources still make one block, and a frame without sources makes none.
		EXPECT_EQ(Sink.Blocks.size(), Case.Sources.empty() ? 0u : 1u) << Case.Label;
		Sink.Blocks.clear();
	}
}

TEST_F(FMediaAudioSinkTest, WithoutASinkNothingIsMixedOrHeard)
{
	const std::vector<float> Loud = Block(0.5f, 800);
	FMediaAudioSink::Mix(this, Loud.data(), 800);
	TickEngine(1.0f / 60.0f);
	// A loudness above zero first, so that the zero after detaching is a real change.
	EXPECT_FLOAT_EQ(FMediaAudioSink::GetLoudness(), 0.5f);
	FMediaAudioSink::Detach();
	FMediaAudioSink::Mix(this, Loud.data(), 800);
	TickEngine(1.0f / 60.0f);
	EXPECT_FLOAT_EQ(FMediaAudioSink::GetLoudness(), 0.0f);
	// The one block is from before the detach; the second mix added nothing.
	EXPECT_EQ(Sink.Blocks.size(), 1u);
}

TEST_F(FMediaAudioSinkTest, AMediaPlayerIsHeardInTheFrameItPlays)
{
	UMediaSoundComponent* Component = NewObject<UMediaSoundComponent>(Recorder);
	Component->RegisterComponentWithWorld(GEngine->GetGameWorld());
	Component->SetMediaPlayer(Player);
	OpenTestFile("av.mp4");
	TickEngine(1.0f / 60.0f, 30);
	EXPECT_GT(FMediaAudioSink::GetLoudness(), 0.1f) << "the test tone plays";
	Player->Pause();
	TickEngine(1.0f / 60.0f);
	// A single tick is enough: no sound from before the pause may linger in the measured frame.
	EXPECT_FLOAT_EQ(FMediaAudioSink::GetLoudness(), 0.0f) << "the first frame after the pause is silent";
	Component->UnregisterComponent();
}
