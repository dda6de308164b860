// One traced scenario command (a click on the player's pause button, traced with what it changed) on
// the demo's HUD whose play list holds 10, 1,000 or 10,000 lessons. What the trace compares must
// follow what the command touched, not how many objects are on screen: the cost at 10,000 lessons
// is meant to stay within twice the cost at 10. And the pointer moving over the play list itself,
// where hit testing meets the thousands of rows.
//
//   TraceCommandBenchmark [benchmark flags]
//
// Each size runs in a temporary copy of the demo project whose Media folder holds that many files.

#include "CoreMinimal.h"
#include "Host/HostProject.h"
#include "HostApplication.h"
#include "HostTrace.h"
#include "Scenario/ScenarioParser.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
	namespace fs = std::filesystem;

	/** The demo project with its three lessons and NumLessons - 3 more files, which the play list only lists. */
	class FBenchmarkCourse
	{
	public:
		explicit FBenchmarkCourse(int32 NumLessons)
		{
			const fs::path Demo = COURSEREEL_DEMO_DIR;
			fs::create_directories(Dir / "Media");
			for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content"})
			{
				fs::copy(Demo / Part, Dir / Part, fs::copy_options::recursive);
			}
			for (const fs::directory_entry& Lesson : fs::directory_iterator(Demo / "Media"))
			{
				fs::copy_file(Lesson.path(), Dir / "Media" / Lesson.path().filename());
			}
			for (int32 Index = 3; Index < NumLessons; ++Index)
			{
				char Name[32];
				std::snprintf(Name, sizeof(Name), "Lesson-%05d.mp4", Index);
				std::ofstream(Dir / "Media" / Name) << "listed, never opened";
			}
		}
		const FTempFolder Folder{"coursereel-trace-bench"};
		const fs::path Dir = Folder.Path();
	};

	bool Parse(const TCHAR* Text, FScenarioScript& OutScript)
	{
		TArray<FString> Errors;
		const bool bParsed = ParseScenarioText(Text, TEXT("benchmark"), GetScenarioSyntaxes(), OutScript, Errors);
		for (const FString& Error : Errors)
		{
			std::fprintf(stderr, "%s\n", Error.ToUtf8().c_str());
		}
		return bParsed;
	}

	/**
	 * Runs Measured (scenario lines naming Hud and Lessons) once per iteration on the HUD with
	 * State.range(0) lessons, after one run that finds everything new.
	 */
	void RunTracedLines(benchmark::State& State, const TCHAR* Measured)
	{
		const int32 NumLessons = (int32)State.range(0);
		FBenchmarkCourse Course(NumLessons);
		FHostProjectDescriptor Project;
		FString Error;
		if (!LoadHostProject(FString::FromUtf8(Course.Dir.string()), Project, Error) ||
		    !StartHostEngine(Project, TEXT(COURSEREEL_BINARIES_DIR), 61.1, Error))
		{
			State.SkipWithError(Error.ToUtf8().c_str());
			return;
		}
		{
			std::ostringstream Out;
			FHostTrace Trace(Out, false);
			FScenarioRunner Runner(Trace, 60.0);
			// Parsed together, so that the measured lines may name what the set-up made; run apart.
			const FString SetUpText = TEXT("widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n"
			                               "let Lessons Hud.PlayList.ScrollMediaList\n"
			                               "expect Lessons[2].Title.Text == \"03-PlayList\"\n"
			                               "tick 0.5s\n");
			FScenarioScript SetUp;
			FScenarioScript Lines;
			const bool bParsed = Parse(*(SetUpText + Measured), SetUp);
			if (bParsed)
			{
				Lines = SetUp;
				Lines.Lines.Empty();
				while (SetUp.Lines.Num() > 4)
				{
					Lines.Lines.Insert(SetUp.Lines.Pop(), 0);
				}
			}
			if (!bParsed || !Runner.Run(SetUp) || Trace.GetNumFailed() > 0)
			{
				State.SkipWithError(("the HUD did not come up:\n" + Out.str()).c_str());
			}
			else if (!Runner.Run(Lines))
			{
				State.SkipWithError(("the measured lines did not run:\n" + Out.str()).c_str());
			}
			else
			{
				for (auto _ : State)
				{
					Runner.Run(Lines);
					// The trace's text is part of the cost; it is thrown away between iterations.
					Out.str(std::string());
				}
			}
		}
		ResetHostGame();
		StopHostEngine();
		State.counters["lessons"] = NumLessons;
	}

	/** One click on the player's pause button, traced with what it changed. */
	void BM_TracedClick(benchmark::State& State)
	{
		RunTracedLines(State, TEXT("click Hud.Player.PauseButton\n"));
	}

	/** The pointer onto one lesson of the opened play list and onto the next: two traced moves over the list. */
	void BM_TracedMovesOverThePlayList(benchmark::State& State)
	{
		RunTracedLines(State, TEXT("move Lessons[2].PlayButton\nmove Lessons[3].PlayButton\n"));
	}
}

BENCHMARK(BM_TracedClick)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TracedMovesOverThePlayList)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
