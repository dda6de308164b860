// A scenario played on the demo project: its widgets made, clicked, dragged, ticked and checked by the host's
// commands, on the plug-in and the demo's content and media.
#include "FuzzSupport.h"

#include "HostApplication.h"
#include "HostTrace.h"
#include "Host/HostProject.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"
#include "Scenario/ScenarioParser.h"

#include <cstdio>
#include <sstream>

namespace
{
	/** Game time a scenario asks for, in frames at the fastest frame rate a scenario may set (1000 a second). */
	int64 FramesAskedFor(const FScenarioScript& Script)
	{
		int64 Frames = 0;
		for (const FScenarioLine& Line : Script.Lines)
		{
			for (const FScenarioArg& Arg : Line.Args)
			{
				if (Arg.bPresent && Arg.Kind == EScenarioArgKind::Time)
				{
					Frames += Arg.Time.bInFrames ? Arg.Time.Frames : (int64)(Arg.Time.Seconds * 1000.0);
				}
			}
		}
		return Frames;
	}

	FHostProjectDescriptor& DemoProject()
	{
		static FHostProjectDescriptor Project;
		return Project;
	}

	bool StartDemo()
	{
		FLogOutput::SetEchoToStderr(false);
		FString Error;
		if (!LoadHostProject(TEXT(COURSEREEL_FUZZ_DEMO_DIR), DemoProject(), Error) ||
		    !StartHostEngine(DemoProject(), TEXT(COURSEREEL_FUZZ_BINARIES_DIR), 60, Error))
		{
			std::fprintf(stderr, "the demo does not start: %s\n", Error.ToUtf8().c_str());
			std::abort();
		}
		return true;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bStarted = StartDemo();
	(void)bStarted;
	FScenarioScript Script;
	TArray<FString> Errors;
	// Long runs of game time are the host's own business (it plays them in full); the search skips them.
	if (!ParseScenarioText(
	        CoursereelFuzz::InputText(Data, Size), TEXT("fuzz.scn"), GetScenarioGrammar(), Script, Errors) ||
	    FramesAskedFor(Script) > 600)
	{
		return 0;
	}
	std::ostringstream Discarded;
	FHostTrace Trace(Discarded, true);
	{
		FHostLogToTrace Log(Trace);
		FLogOutput::SetEchoToStderr(false);
		FScenarioRunner Runner(Trace, 60.0);
		Runner.OutputDir = FString::FromUtf8(CoursereelFuzz::GetScratchProject());
		Runner.Run(Script);
	}
	FLogOutput::SetEchoToStderr(false);
	ResetHostGame();
	return 0;
}
