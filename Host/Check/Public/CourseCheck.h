// coursereel-host check: a course checked against the engine's rules, as a run would load it, playing nothing.
#pragma once

#include "CoreMinimal.h"
#include "HostApplication.h"

#include <ostream>

struct FCourseCheckOptions
{
	/** The project folder, holding NAME.uproject. */
	FString ProjectDir;
	/** Ini platform names (Windows, Linux, ...); none: the project's TargetPlatforms, else Linux. */
	TArray<FString> Platforms;
	/** One JSON document instead of one line per finding. */
	bool bJson = false;
	/** Where the module libraries are; empty: beside the executable. */
	FString BinariesDir;
};

/**
 * Loads the project (modules, content, configuration), checks it for every platform and writes the
 * findings to Out. Passed (0) when nothing was found, Failed (1) when an error or warning was, BadInput
 * (2), with the reason on ErrorOut, when the project cannot be read.
 */
COURSEREELHOSTCHECK_API EHostExitCode::Type RunCourseCheck(
    const FCourseCheckOptions& Options, std::ostream& Out, std::ostream& ErrorOut);
