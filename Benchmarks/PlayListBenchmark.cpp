// One engine tick plus one rendered 1600 x 720 frame of the demo's HUD with its play list open, with
// 10,000 lessons in the list against 10, in the same run. Only the dozen entries the list shows may
// cost anything: the goal is a ratio of at most 1.5.
//
//   taskset -c 1 PlayListBenchmark [benchmark flags] [--require_goal]

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "TutoriaDemoHud.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;
	constexpr double GoalRatio = 1.5;
	constexpr int32 FewEntries = 10;
	constexpr int32 ManyEntries = 10000;

	/** The demo's HUD on a 1600 x 720 viewport, its list holding NumEntries lessons and the pointer over it. */
	class FDemoWithPlayList
	{
	public:
		explicit FDemoWithPlayList(int32 NumEntries)
		{
			FPaths::SetProjectDir(FString::FromUtf8(COURSEREEL_DEMO_DIR) + TEXT("/"));
			Engine = UEngine::CreateGlobalEngine();
			Engine->GameViewport->SetViewportSize(FVector2D(1600.0f, 720.0f));
			UClass* HudClass = Cast<UClass>(StaticLoadObject(
			    UClass::StaticClass(), nullptr, TEXT("/Game/Tutoria/UI/WBP_TutoriaHud.WBP_TutoriaHud_C")));
			Hud = HudClass ? CreateWidget<UTutoriaDemoHud>(Engine->GetGameWorld(), HudClass) : nullptr;
			if (!Hud)
			{
				Error = "the demo's WBP_TutoriaHud does not load";
				return;
			}
			// The HUD lists the three lessons of the demo's Media folder; the rest repeat them.
			const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
			for (int32 Entry = 3; Entry < NumEntries; ++Entry)
			{
				Hud->AddLesson(MediaDir / FString::Printf(TEXT("%02d-Controls.mp4"), 2));
			}
			Hud->AddToViewport();
			// The pointer over the list opens it; a second later its opening animation is over.
			FSlateApplication::Get().ProcessMouseMove(FVector2D(1440.0f, 300.0f));
			for (int32 Frame = 0; Frame < 60; ++Frame)
			{
				Engine->Tick(FrameTime);
			}
		}

		~FDemoWithPlayList()
		{
			FSlateApplication::Get().Reset();
			if (Hud)
			{
				Hud->RemoveFromParent();
			}
			UEngine::DestroyGlobalEngine();
			FContentLoader::UnloadAllContent();
			CollectGarbage();
		}

		UEngine* Engine = nullptr;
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
			Demo.Engine->Tick(FrameTime);
			FViewportRenderer::RenderViewport(*Demo.Engine->GameViewport, Frame);
			benchmark::DoNotOptimize(Frame.Rgba.GetData());
		}
	}
	BENCHMARK(TickAndRender)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->MinTime(1.0);

	/** Console output as usual, keeping each run's CPU time per iteration (the median when repeated). */
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		std::map<std::string, double> SecondsPerIteration;

		void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Each : Runs)
			{
				const bool bMedian = Each.run_type == Run::RT_Aggregate && Each.aggregate_name == "median";
				const bool bSingle = Each.run_type == Run::RT_Iteration && Each.repetitions <= 1;
				if ((bMedian || bSingle) && !Each.error_occurred && Each.iterations > 0)
				{
					SecondsPerIteration[Each.run_name.args] = Each.cpu_accumulated_time / Each.iterations;
				}
			}
		}
	};
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	benchmark::Initialize(&argc, argv);
	bool bRequireGoal = false;
	for (int Index = 1; Index < argc; ++Index)
	{
		if (std::strcmp(argv[Index], "--require_goal") == 0)
		{
			bRequireGoal = true;
		}
		else
		{
			std::fprintf(stderr, "PlayListBenchmark: unknown argument '%s'\n", argv[Index]);
			return 2;
		}
	}
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	const auto Few = Reporter.SecondsPerIteration.find(std::to_string(FewEntries));
	const auto Many = Reporter.SecondsPerIteration.find(std::to_string(ManyEntries));
	if (Few == Reporter.SecondsPerIteration.end() || Many == Reporter.SecondsPerIteration.end())
	{
		std::fprintf(stderr, "PlayListBenchmark: both list sizes must run for the ratio\n");
		return 1;
	}
	const double Ratio = Many->second / Few->second;
	std::printf("\n%d entries %.3f ms, %d entries %.3f ms per tick and frame: ratio %.3f (goal <= %.1f: %s)\n",
	    ManyEntries, Many->second * 1e3, FewEntries, Few->second * 1e3, Ratio, GoalRatio,
	    Ratio <= GoalRatio ? "met" : "MISSED");
	return bRequireGoal && Ratio > GoalRatio ? 1 : 0;
}
