// A scenario's cost against its size: 200 and 800 HUDs shown by as many traced widget lines, whose cost
// per line must not grow with the widgets already on screen (800 at most 5 times 200); and the memory a
// million-line scenario takes once read, against its file's size (at most 20 times).
//
//   ScenarioScaleBenchmark [benchmark flags] [--require_goal]

#include "BenchmarkRatio.h"
#include "CoreMinimal.h"
#include "Host/HostProject.h"
#include "HostApplication.h"
#include "HostTrace.h"
#include "Scenario/ScenarioParser.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace
{
	constexpr FRatioGoal HudGoal{5.0};
	constexpr double MemoryGoal = 20.0;

	FScenarioScript ParseOrDie(const FString& Text)
	{
		FScenarioScript Script;
		TArray<FString> Errors;
		if (!ParseScenarioText(Text, TEXT("benchmark.scn"), GetScenarioGrammar(), Script, Errors))
		{
			std::fprintf(stderr, "%s\n", FString::Join(Errors, TEXT("\n")).ToUtf8().c_str());
			std::abort();
		}
		return Script;
	}

	/** State.range(0) widget lines, each a HUD of the demo under a name of its own, traced as a run traces them. */
	void BM_ShowHuds(benchmark::State& State)
	{
		FString Text;
		for (int64 Index = 0; Index < State.range(0); ++Index)
		{
			Text += FString::Printf(TEXT("widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud%lld\n"), (long long)Index);
		}
		const FScenarioScript Script = ParseOrDie(Text);
		for (auto _ : State)
		{
			std::ostringstream Out;
			FHostTrace Trace(Out, false);
			{
				FScenarioRunner Runner(Trace, 60.0);
				if (!Runner.Run(Script))
				{
					State.SkipWithError(Out.str().c_str());
				}
			}
			State.PauseTiming();
			ResetHostGame();
			State.ResumeTiming();
		}
		State.counters["huds"] = (double)State.range(0);
	}

	/** Bytes the allocator holds now. */
	size_t AllocatedBytes()
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	}

	/**
	 * A million lines of moves and ticks read into a script: the bytes it holds over the file's size. The file's
	 * text itself is read, parsed and let go first, as a run reads it.
	 */
	void BM_ReadAMillionLines(benchmark::State& State)
	{
		const FTempFolder Folder("coursereel-scenario-bench");
		const std::string Path = (Folder / "million.scn").string();
		{
			std::ofstream Out(Path);
			Out << "widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n";
			for (int32 Line = 0; Line < 1000000; ++Line)
			{
				Out << (Line % 2 ? "move Hud.Player.PauseButton\n" : "tick 1f\n");
			}
		}
		const double FileBytes = (double)std::filesystem::file_size(Path);
		double Ratio = 0.0;
		for (auto _ : State)
		{
			const size_t Before = AllocatedBytes();
			FScenarioScript Script;
			TArray<FString> Errors;
			if (!ParseScenarioFile(FString::FromUtf8(Path), TEXT("million.scn"), GetScenarioGrammar(), Script, Errors))
			{
				State.SkipWithError("the million lines do not parse");
				return;
			}
			Ratio = (double)(AllocatedBytes() - Before) / FileBytes;
		}
		State.counters["file_MB"] = FileBytes / 1e6;
		State.counters["held_per_file_byte"] = Ratio;
		std::printf("memory held / file size %.1f (goal at most %.0f: %s)\n", Ratio, MemoryGoal,
		    Ratio <= MemoryGoal ? "met" : "MISSED");
	}
}

BENCHMARK(BM_ShowHuds)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	FBenchmarkArguments Arguments;
	if (!Arguments.Parse(ArgC, ArgV, "ScenarioScaleBenchmark", FBenchmarkArguments::Goal))
	{
		return 2;
	}
	FHostProjectDescriptor Project;
	FString Error;
	if (!LoadHostProject(TEXT(COURSEREEL_DEMO_DIR), Project, Error) ||
	    !StartHostEngine(Project, TEXT(COURSEREEL_BINARIES_DIR), 61.1, Error))
	{
		std::fprintf(stderr, "the demo does not start: %s\n", Error.ToUtf8().c_str());
		return 2;
	}
	// Wall-clock time: what the user waits for, media opening included.
	FRatioReporter Reporter(FRatioReporter::EClock::Real);
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	bool bEveryGoalMet = true;
	double Few = 0.0;
	double Many = 0.0;
	if (Reporter.Find("BM_ShowHuds/200", Few) && Reporter.Find("BM_ShowHuds/800", Many))
	{
		const double Ratio = Many / Few;
		bEveryGoalMet = HudGoal.IsMet(Ratio);
		std::printf(
		    "ratio 800 HUDs / 200 HUDs %.2f (goal at most %.1f: %s)\n", Ratio, HudGoal.Limit, HudGoal.Verdict(Ratio));
	}
	StopHostEngine();
	benchmark::Shutdown();
	return Arguments.ExitStatus(bEveryGoalMet);
}
