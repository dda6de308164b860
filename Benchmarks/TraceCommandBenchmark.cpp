// One traced scenario command (a click on the player's pause button, traced with what it changed) on
// the demo's HUD whose play list holds 10, 1,000 or 10,000 lessons. What the trace compares must
// follow what the command touched, not how many objects are on screen: the cost at 10,000 lessons
// is meant to stay within twice the cost at 10.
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
			Dir = fs::temp_directory_path() / ("coursereel-trace-bench-" + std::to_string(getpid()));
			fs::remove_all(Dir);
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
		~FBenchmarkCourse() { fs::remove_all(Dir); }

		fs::path Dir;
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

	void BM_TracedClick(benchmark::State& State)
	{
		const int32 NumLessons = (int32)State.range(0);
		FBenchmarkCourse Course(NumLessons);
		FHostProjectDescriptor Project;
		FString Error;
		if (!LoadHostProject(FString::FromUtf8(Course.Dir.string()), Project, Error) ||
		    !StartHostEngine(Project, TEXT(COURSEREEL_BINARIES_DIR), 60, Error))
		{
			State.SkipWithError(Error.ToUtf8().c_str());
			return;
		}
		{
			std::ostringstream Out;
			FHostTrace Trace(Out, false);
			FScenarioRunner Runner(Trace, 60.0);
			// Parsed together, so that the click may name what the set-up made; run apart.
			FScenarioScript SetUp;
			const bool bParsed = Parse(TEXT("widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n"
			                                "expect Hud.PlayList.ScrollMediaList[2].Title.Text == \"03-PlayList\"\n"
			                                "tick 0.5s\n"
			                                "click Hud.Player.PauseButton\n"),
			    SetUp);
			FScenarioScript Click = SetUp;
			if (bParsed)
			{
				Click.Lines = {SetUp.Lines.Last()};
				SetUp.Lines.Pop();
			}
			if (!bParsed || !Runner.Run(SetUp) || Trace.GetNumFailed() > 0)
			{
				State.SkipWithError(("the HUD did not come up:\n" + Out.str()).c_str());
			}
			else
			{
				// The first click walks what the set-up made; the ones measured find it walked.
				Runner.Run(Click);
				for (auto _ : State)
				{
					Runner.Run(Click);
					// The trace's text is part of the cost; it is thrown away between clicks.
					Out.str(std::string());
				}
			}
		}
		ResetHostGame();
		StopHostEngine();
		State.counters["lessons"] = NumLessons;
	}
}

BENCHMARK(BM_TracedClick)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
