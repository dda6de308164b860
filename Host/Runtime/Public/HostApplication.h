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
		// Ended by a signal: 128 + its number, as a shell reports it (130 for SIGINT, 143 for SIGTERM).
		StoppedBySignal = 128,
	};
}

struct FHostRunOptions
{
	/** The project folder, holding NAME.uproject. */
	FString ProjectDir;
	/** Scenario files; none means PROJECT_DIR/Scenarios/tour.scn. */
	TArray<FString> Scenarios;
	double FramesPerSecond = 60.0;
	/** Collect garbage every this many seconds of game time, as a game does; 0 never. */
	double GarbageCollectionSeconds = 61.1;
	bool bQuiet = false;
	/** Where the host looks for libUE4Editor-*.so; empty: beside the executable. */
	FString BinariesDir;
	/** Where snapshot writes a relative FILE; empty: the current directory. */
	FString OutputDir;
	/** A .wav file that receives what the run's sound components are heard to play, mixed; empty: nowhere. */
	FString SoundFile;
	/** The ini platform the game runs as (Windows, Linux, Mac, IOS, Android); empty: the project's first target
	 * platform, else Linux. */
	FString Platform;
	/** Reads every object on screen at every step instead of those that may have changed: the trace's check. */
	bool bWatchEverything = false;
};

/** coursereel-host play: the project in a window, in real time, under the user's own hand. */
struct FHostPlayOptions
{
	FString ProjectDir;
	/** Run before the window opens to set the screen up; empty: PROJECT_DIR/Scenarios/start.scn. */
	FString Scenario;
	/** Shows this widget blueprint (/Game/...) alone instead of running a set-up scenario. */
	FString Widget;
	/** The frames a second the loop aims for; each frame's time is the real time since the last. */
	double FramesPerSecond = 60.0;
	/** Ends the window after this many seconds of play; 0: only Escape or closing it does. */
	double QuitAfterSeconds = 0.0;
	double GarbageCollectionSeconds = 61.1;
	bool bQuiet = false;
	FString BinariesDir;
	/** Where snapshot writes a relative FILE in the set-up scenario; empty: the current directory. */
	FString OutputDir;
	/** As FHostRunOptions::Platform. */
	FString Platform;
};

/** The play entry point of the window library, which coursereel-host loads only to play. */
using FHostPlayFunction = int32 (*)(const FHostPlayOptions& Options, std::ostream& Out);
#define COURSEREEL_HOST_PLAY_SYMBOL "CoursereelHostPlay"
#define COURSEREEL_HOST_WINDOW_LIBRARY "libCoursereelHostWindow.so"

/** Runs the scenarios of a project, writing the trace to Out. */
COURSEREELHOST_API EHostExitCode::Type RunHost(const FHostRunOptions& Options, std::ostream& Out);

struct FHostProjectDescriptor;
class FHostTrace;
struct FScenarioScript;

// [SECTION] The pieces of a run, for the host's other commands (play)

/**
 * While it lives, SIGINT and SIGTERM ask the engine to end (RequestEngineExit): the scenario, the tick,
 * the window's loop and long listings stop at their next check and the run ends in order, closing what
 * it opened. A second signal ends the process at once.
 */
class COURSEREELHOST_API FHostStopSignals
{
public:
	FHostStopSignals();
	~FHostStopSignals();
	FHostStopSignals(const FHostStopSignals&) = delete;
	FHostStopSignals& operator=(const FHostStopSignals&) = delete;

	/** The signal that asked the engine to end; 0 when none did. */
	static int32 GetSignal();
	/** "SIGTERM", or what asked the engine to end when no signal did. */
	static FString DescribeStop();
};

/** Sends the engine's warnings and errors into a trace while it lives (and not to stderr). */
class COURSEREELHOST_API FHostLogToTrace
{
public:
	explicit FHostLogToTrace(FHostTrace& Trace);
	~FHostLogToTrace();
	FHostLogToTrace(const FHostLogToTrace&) = delete;
	FHostLogToTrace& operator=(const FHostLogToTrace&) = delete;

private:
	int32 Id = 0;
};

/**
 * Reads a scenario file and expands {Project} in its strings. A name without a folder is looked for in
 * the project's Scenarios folder first, then in the current folder; a path as given first, then under
 * Scenarios. OutScript.Path is the full path read. False with one "FILE:LINE: reason" per wrong line
 * in OutErrors.
 */
COURSEREELHOST_API bool LoadHostScenario(
    const FString& File, const FHostProjectDescriptor& Project, FScenarioScript& OutScript, TArray<FString>& OutErrors);

/**
 * What the engine executable does before the game runs: the plug-ins' and the project's modules
 * loaded phase by phase, the engine and its viewport created at the project's size, running as the project's
 * Platform with the media player plug-ins its Plugins list enables. False with
 * OutError, and nothing left running, when a module does not load.
 */
COURSEREELHOST_API bool StartHostEngine(const FHostProjectDescriptor& Project, const FString& BinariesDir,
    double GarbageCollectionSeconds, FString& OutError);

struct FMediaProjectPluginEntry;

/** The project's Plugins entries, as the media player plug-ins' rules read them. */
COURSEREELHOST_API TArray<FMediaProjectPluginEntry> GetHostMediaPluginEntries(const FHostProjectDescriptor& Project);

/** "platform Windows, media player plug-ins WmfMedia, ImgMedia": the running platform and the enabled media player
 * plug-ins that serve it. */
COURSEREELHOST_API FString DescribeHostPlatform();

/** Back to an empty screen and freshly loaded content, so that what runs next starts as the first. */
COURSEREELHOST_API void ResetHostGame();

/** Destroys the engine and unloads the content StartHostEngine's run loaded. */
COURSEREELHOST_API void StopHostEngine();
