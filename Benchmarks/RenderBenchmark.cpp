// One frame of the software renderer on the demo's HUD at 1280 x 720, as a snapshot or the play
// window draws it: the widget walk over the anchored layout, text, the control bar, the media
// texture's frame at the player's time (decoded and scaled when a new video frame is due) letterboxed
// in its scale box, and an on-screen debug message. The "BudgetRatio" counter is the time per frame
// over the 60 frames-per-second budget of 16.67 ms; the goal is at most 0.15 on one core.
//
//   taskset -c 0 RenderBenchmark [benchmark flags]

#include "BenchmarkEngine.h"
#include "CoreMinimal.h"
#include "Components/Image.h"
#include "Engine/GameViewportClient.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "TestPlatform.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr double FrameBudgetSeconds = 1.0 / 60.0;

	/** The demo project's HUD on the viewport, as the host shows it, with its media player playing. */
	class FDemoHud
	{
	public:
		FDemoHud()
		{
			Hud = Game.ShowHud();
			if (!Hud)
			{
				Error = "the demo's WBP_TutoriaHud does not load";
				return;
			}
			Media = Cast<UMediaPlayer>(
			    StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
			UMediaTexture* Texture = Cast<UMediaTexture>(
			    StaticLoadObject(UMediaTexture::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaTexture_BP")));
			UUserWidget* Player = Cast<UUserWidget>(Hud->GetWidgetFromName(TEXT("Player")));
			// The player's picture: an image in a scale box, in the video widget the player places.
			UUserWidget* VideoWidget = Player ? Cast<UUserWidget>(Player->GetWidgetFromName(TEXT("Video"))) : nullptr;
			UImage* Video = VideoWidget ? Cast<UImage>(VideoWidget->GetWidgetFromName(TEXT("VideoImage"))) : nullptr;
			if (!Media || !Texture || !Video)
			{
				Error = "the demo has no MediaPlayer_BP, MediaTexture_BP or Player.Video.VideoImage";
				return;
			}
			// The frame is what is measured: should the layout's video image not name the texture (or
			// tint it black), draw it the way the player layout means it to be seen.
			if (Video->Brush.GetResourceObject() != Texture)
			{
				FSlateBrush Brush = Video->Brush;
				Brush.SetResourceObject(Texture);
				Video->SetBrush(Brush);
				Video->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
			}
			// A red line over the screen, as a player that lacks its media player shows, for the whole run.
			Game.Engine->AddOnScreenDebugMessage(-1, 1.0e9f, FColor::Red,
			    TEXT("WBP_TutoriaSystem_C_0.MediaPlayer=NULL,Please check whether the instance is assigned a value."));
			// A few frames in: the player has opened its first lesson and the control bar has settled.
			for (int32 Frame = 0; Frame < 10; ++Frame)
			{
				Game.Engine->Tick(FrameTime);
			}
			if (!Media->IsPlaying())
			{
				Error = "the demo's media player is not playing";
			}
		}

		FBenchmarkDemo Game{FVector2D(1280.0f, 720.0f)};
		UUserWidget* Hud = nullptr;
		UMediaPlayer* Media = nullptr;
		const char* Error = nullptr;
	};

	double ThreadCpuSeconds()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return (double)Now.tv_sec + (double)Now.tv_nsec * 1e-9;
	}

	/** Renders one frame per iteration; the engine's tick between frames is not timed. */
	void RenderFrames(benchmark::State& State, bool bPlaying)
	{
		FDemoHud Demo;
		if (Demo.Error)
		{
			State.SkipWithError(Demo.Error);
			return;
		}
		// Looping, so that every frame of a long run has video to show.
		Demo.Media->SetLooping(true);
		if (!bPlaying)
		{
			Demo.Media->Pause();
		}
		FSlateImage Frame;
		double RenderSeconds = 0.0;
		double RenderCpuSeconds = 0.0;
		for (auto _ : State)
		{
			Demo.Game.Engine->Tick(FrameTime);
			const auto Start = std::chrono::steady_clock::now();
			const double CpuStart = ThreadCpuSeconds();
			FViewportRenderer::RenderViewport(*Demo.Game.Engine->GameViewport, Frame);
			RenderCpuSeconds += ThreadCpuSeconds() - CpuStart;
			const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
			benchmark::DoNotOptimize(Frame.Rgba.GetData());
			State.SetIterationTime(Took.count());
			RenderSeconds += Took.count();
		}
		const double Frames = (double)FMath::Max<int64>(1, (int64)State.iterations());
		State.counters["BudgetRatio"] = benchmark::Counter(RenderSeconds / FrameBudgetSeconds / Frames);
		// The same on the thread's own clock: what one core spends, whatever else the machine runs.
		State.counters["CpuBudgetRatio"] = benchmark::Counter(RenderCpuSeconds / FrameBudgetSeconds / Frames);
	}

	void RenderDemoHudPlaying(benchmark::State& State)
	{
		RenderFrames(State, true);
	}
	BENCHMARK(RenderDemoHudPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

	/** The same frame with the video paused: the painting alone, the media texture reusing its frame. */
	void RenderDemoHudPaused(benchmark::State& State)
	{
		RenderFrames(State, false);
	}
	BENCHMARK(RenderDemoHudPaused)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	// The demo's platform and player plug-ins, so that its .mp4 and .webm files open.
	const FScopedTestPlatform Platform(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
