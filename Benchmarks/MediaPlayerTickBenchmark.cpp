// One engine tick of a playing media player, in nanoseconds: the clock alone (headless, no sound
// sink), and the clock with a registered sound component decoding its 1/60 s of sound into a sink.
//
//   MediaPlayerTickBenchmark [benchmark flags] [--media=DIR]
//
// DIR defaults to COURSEREEL_TEST_MEDIA, then to the folder the build made the media in.

#include "BenchmarkRatio.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "MediaAudioSink.h"
#include "MediaPlayer.h"
#include "MediaSoundComponent.h"
#include "TestPlatform.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;

	std::string MediaDir;

	/** Counts what it is handed and keeps nothing, so the sink costs nothing but the mix. */
	class FCountingSink : public IMediaAudioSink
	{
	public:
		void WriteAudio(const float* Interleaved, int32 NumFrames) override
		{
			Frames += NumFrames;
			benchmark::DoNotOptimize(Interleaved);
		}
		int64 Frames = 0;
	};

	UMediaPlayer* OpenLooping(benchmark::State& State, const char* Name)
	{
		UMediaPlayer* Player = NewObject<UMediaPlayer>();
		Player->AddToRoot();
		Player->SetLooping(true);
		if (!Player->OpenFile(FString::FromUtf8(MediaDir + "/" + Name)))
		{
			State.SkipWithError("cannot open the test media");
		}
		return Player;
	}

	void Release(UMediaPlayer* Player)
	{
		Player->Close();
		Player->RemoveFromRoot();
		CollectGarbage();
	}

	void PlayerTickHeadless(benchmark::State& State)
	{
		UMediaPlayer* Player = OpenLooping(State, "av.mp4");
		for (auto _ : State)
		{
			Player->Tick(FrameTime);
		}
		benchmark::DoNotOptimize(Player->GetTime());
		Release(Player);
	}

	void PlayerTickWithSound(benchmark::State& State)
	{
		UMediaPlayer* Player = OpenLooping(State, "av.mp4");
		UMediaSoundComponent* Component = NewObject<UMediaSoundComponent>(Player);
		Component->RegisterComponentWithWorld(GEngine->GetGameWorld());
		Component->SetMediaPlayer(Player);
		FCountingSink Sink;
		FMediaAudioSink::Attach(&Sink);
		for (auto _ : State)
		{
			Player->Tick(FrameTime);
			FMediaAudioSink::Flush();
		}
		FMediaAudioSink::Detach();
		State.counters["frames_heard"] = double(Sink.Frames);
		Component->UnregisterComponent();
		Release(Player);
	}

	/** The whole engine frame around one playing player (the world and viewport are empty). */
	void EngineTickWithPlayingPlayer(benchmark::State& State)
	{
		UMediaPlayer* Player = OpenLooping(State, "av.mp4");
		for (auto _ : State)
		{
			GEngine->Tick(FrameTime);
		}
		Release(Player);
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(argc, argv, "MediaPlayerTickBenchmark", FBenchmarkArguments::Media))
	{
		return 2;
	}
	MediaDir = Arguments.MediaDir;
	ProcessNewlyLoadedUObjects();
	// The demo's platform and player plug-ins, so that its .mp4 and .webm files open.
	const FScopedTestPlatform Platform(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	UEngine::CreateGlobalEngine();
	FLogOutput::SetEchoToStderr(false);

	benchmark::RegisterBenchmark("MediaPlayer/TickHeadless", PlayerTickHeadless)->Unit(benchmark::kNanosecond);
	benchmark::RegisterBenchmark("MediaPlayer/TickWithSound", PlayerTickWithSound)->Unit(benchmark::kNanosecond);
	benchmark::RegisterBenchmark("Engine/TickWithPlayingPlayer", EngineTickWithPlayingPlayer)
	    ->Unit(benchmark::kNanosecond);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
