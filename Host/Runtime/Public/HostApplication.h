// The host program's run: the project, its modules, the engine and the scenarios, to an exit code.
#pragma once

#include "CoreMinimal.h"

#include <ostream>

/** The exit codes of coursereel-host run. */
namespace EHostExitCode
{
	enum Type : int32
	{
		Passed = 0,   // every expectation held
		Failed = 1,   // an expectation failed; every scenario ran to its end
		BadInput = 2, // a scenario could not be parsed or carried out, or the project could not be loaded
	};
}

struct FHostRunOptions
{
	/** The project folder, holding NAME.uproject. */
	FString ProjectDir;
	/** Scenario files; none means PROJECT_DIR/Scenarios/tour.scn. */
	TArray<FString> Scenarios;
	double FramesPerSecond = 60.0;
	/** Collect garbage every this many frames, as the engine does on its own. */
	int32 GarbageCollectionFrames = 60;
	bool bQuiet = false;
	/** Where the host looks for libUE4Editor-*.so; empty: beside the executable. */
	FString BinariesDir;
};

/** Runs the scenarios of a project, writing the trace to Out. */
COURSEREELHOST_API EHostExitCode::Type RunHost(const FHostRunOptions& Options, std::ostream& Out);
