// A scenario's cost against its size: 200 and 800 HUDs shown by as many traced widget lines, whose cost
// per line must not grow with the widgets already on screen (800 at most 5 times 200); and the peak memory
// of coursereel-host running a million-line scenario, against the file's size (at most 20 times).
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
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

	/**
	 * The peak memory of coursereel-host running a million-line scenario (every line an expectation or a note, so
	 * that the run is short), against the file's size; the run's exit code is 0 when every line held.
	 */
	bool PrintScenarioMemory()
	{
		const FTempFolder Folder("coursereel-scenario-bench");
		const std::string Path = (Folder / "million.scn").string();
		{
			std::ofstream Out(Path);
			Out << "widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n";
			for (int32 Line = 0; Line < 1000000; ++Line)
			{
				Out << (Line % 2 ? "note \"a step of the hand\"\n" : "expect screen lines 0\n");
			}
		}
		const double FileBytes = (double)std::filesystem::file_size(Path);
		const std::string Command =
		    "'" COURSEREEL_HOST_EXECUTABLE "' run '" COURSEREEL_DEMO_DIR "' '" + Path + "' --quiet >/dev/null 2>&1";
		const int Status = std::system(Command.c_str());
		struct rusage Usage;
		getrusage(RUSAGE_CHILDREN, &Usage);
		const double PeakBytes = (double)Usage.ru_maxrss * 1024.0;
		const double Ratio = PeakBytes / FileBytes;
		std::printf(
		    "a million-line scenario of %.1f MB: coursereel-host peaks at %.0f MB, %.1f times the file (goal at "
		    "most %.0f: %s)%s\n",
		    FileBytes / 1e6, PeakBytes / 1e6, Ratio, MemoryGoal, Ratio <= MemoryGoal ? "met" : "MISSED",
		    Status == 0 ? "" : " -- the run failed");
		return Status == 0 && Ratio <= MemoryGoal;
	}
}

BENCHMARK(BM_ShowHuds)->Arg(200)->Arg(800)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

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
	bEveryGoalMet = PrintScenarioMemory() && bEveryGoalMet;
	benchmark::Shutdown();
	return Arguments.ExitStatus(bEveryGoalMet);
}
