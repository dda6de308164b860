// One engine tick plus one rendered 1600 x 720 frame of the demo's HUD with its play list open, with
// 10,000 lessons in the list against 10, in the same run. Only the dozen entries the list shows may
// cost anything: the goal is a ratio of at most 1.5.
//
//   taskset -c 1 PlayListBenchmark [benchmark flags] [--require_goal]

#include "BenchmarkEngine.h"
#include "BenchmarkRatio.h"
#include "CoreMinimal.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "TestPlatform.h"
#include "TutoriaDemoHud.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr FRatioGoal Goal{1.5};
	constexpr int32 FewEntries = 10;
	constexpr int32 ManyEntries = 10000;

	/** The demo's HUD on a 1600 x 720 viewport, its list holding NumEntries lessons and the pointer over it. */
	class FDemoWithPlayList
	{
	public:
		explicit FDemoWithPlayList(int32 NumEntries)
		{
			Hud = Game.ShowHud<UTutoriaDemoHud>();
			if (!Hud)
			{
				Error = "the demo's WBP_TutoriaHud does not load";
				return;
			}
			// The HUD lists the three lessons of the demo's Media folder; the rest repeat them.
			const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
			for (int32 Entry = 3; Entry < NumEntries; ++Entry)
			{
				Hud->AddLesson(MediaDir / FString::Printf(TEXT("%02d-Controls.webm"), 2));
			}
			// The pointer over the list opens it; a second later its opening animation is over.
			FSlateApplication::Get().ProcessMouseMove(FVector2D(1440.0f, 300.0f));
			for (int32 Frame = 0; Frame < 60; ++Frame)
			{
				Game.Engine->Tick(FrameTime);
			}
		}

		FBenchmarkDemo Game{FVector2D(1600.0f, 720.0f)};
		UTutoriaDemoHud* Hud = nullptr;
		const char* Error = nullptr;
	};

	void TickAndRender(benchmark::State& State)
	{
		FDemoWithPlayList Demo((int32)State.range(0));
		if (Demo.Error)
		{
			State.SkipWithError(Demo.Error);
			return;
		}
		FSlateImage Frame;
		for (auto _ : State)
		{
			Demo.Game.Engine->Tick(FrameTime);
			FViewportRenderer::RenderViewport(*Demo.Game.Engine->GameViewport, Frame);
			benchmark::DoNotOptimize(Frame.Rgba.GetData());
		}
	}
	BENCHMARK(TickAndRender)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	// The demo's platform and player plug-ins, so that its .mp4 and .webm files open.
	const FScopedTestPlatform Platform(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	benchmark::Initialize(&argc, argv);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(argc, argv, "PlayListBenchmark", FBenchmarkArguments::Goal))
	{
		return 2;
	}
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	double Many = 0.0;
	double Few = 0.0;
	if (!Reporter.Find("TickAndRender/" + std::to_string(ManyEntries), Many) ||
	    !Reporter.Find("TickAndRender/" + std::to_string(FewEntries), Few))
	{
		std::fprintf(stderr, "PlayListBenchmark: both list sizes must run for the ratio\n");
		return 1;
	}
	const double Ratio = Many / Few;
	std::printf("\n%d entries %.3f ms, %d entries %.3f ms per tick and frame: ratio %.3f (goal <= %.1f: %s)\n",
	    ManyEntries, Many * 1e3, FewEntries, Few * 1e3, Ratio, Goal.Limit, Goal.Verdict(Ratio));
	return Arguments.ExitStatus(Goal.IsMet(Ratio));
}
