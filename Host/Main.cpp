// coursereel-host: plays the engine executable's part for a project off-engine.
//   coursereel-host run PROJECT_DIR [SCENARIO ...] [--fps N] [--quiet] [--out DIR] [--sound FILE.wav]
//                       [--gc-interval SECONDS] [--platform NAME]
//   coursereel-host play PROJECT_DIR [SCENARIO] [--widget ASSET] [--fps N] [--quit-after SECONDS] [--gc-interval
//   SECONDS] [--platform NAME]
//   coursereel-host check PROJECT_DIR [--platform NAME ...] [--json]
//   coursereel-host --version
// CLI11 before the engine's headers: their check() macro would rewrite CLI11's Option::check.
#include <CLI/CLI.hpp>
#include <dlfcn.h>
#include <iostream>
#include <set>
// Reads the command line into one FCommandLine, refuses values that the host cannot use, and
// starts one of three modes: a headless run, a window, or a project check. main binds every
// subcommand's options to the same FCommandLine, so that structure has to exist before the
// subcommands are added and last until the chosen one has been started. The order is: look at the
// first plain word, let CLI11 parse, check ranges and path encoding, then convert the strings to
// FString options and hand them over. The value that comes back from the chosen mode is the
// process's exit status.
extern "C"
{
#include <libavutil/avutil.h>
}

#include "CourseCheck.h"
#include "Host/HostModules.h"
#include "HostApplication.h"
#include "ScenarioCommands.h"

namespace
{
	bool CheckFrameRate(double FramesPerSecond)
	{
		// The range is tested in the positive and then negated because comparisons with NaN are
		// false: "nan" fails both halves and is refused, which a test for < 1 or > 1000 would let
		// through. Both ends are allowed, so 1 and 1000 pass and 0.5 does not.
		if (!(FramesPerSecond >= 1.0 && FramesPerSecond <= 1000.0))
		{
			std::cerr << "--fps: " << FramesPerSecond << " is not a frame rate from 1 to 1000" << std::endl;
			return false;
		}
		return true;
	}

	bool CheckGarbageCollectionInterval(double Seconds)
	{
		// Negated for the same reason as in CheckFrameRate: NaN has to end up refused. 0 passes
		// because it is a meaningful setting, and infinity fails the upper bound.
		if (!(Seconds >= 0.0 && Seconds <= 1.0e9))
		{
			std::cerr << "--gc-interval: " << Seconds << " is not a number of seconds from 0 (never) to 1e9"
			          << std::endl;
			return false;
		}
		return true;
	}

	// The first two versions are macros joined into one literal when this is compiled, while
	// av_version_info asks the FFmpeg library that is loaded, so the last line tells what the
	// program really runs with.
	std::string GetVersionText()
	{
		return std::string("coursereel-host " COURSEREEL_VERSION
		                   "\nstands in for Unreal Engine " COURSEREEL_ENGINE_VERSION "\nFFmpeg ") +
		       av_version_info();
	}

	/**
	 * The first word that is not an option must name a subcommand: CLI11 would take any other for a
	 * stray argument and only say that a subcommand is required.
	 */
	bool CheckSubcommand(const CLI::App& App, int argc, char** argv)
	{
		std::string Names;
		std::set<std::string> Known;
		// The empty filter makes CLI11 return every subcommand that was added. The overload
		// without a filter returns only those already parsed, which would be none here, as this
		// runs before App.parse.
		for (const CLI::App* Subcommand : App.get_subcommands({}))
		{
			// Only names after the first get a separator, giving "run, play, check" in the order
			// main adds them.
			Names += (Names.empty() ? "" : ", ") + Subcommand->get_name();
			Known.insert(Subcommand->get_name());
		}
		for (int Index = 1; Index < argc; ++Index)
		{
			const std::string Word = argv[Index];
			// An empty argument counts as a word too, and testing for it first keeps Word[0]
			// meaningful. Options are skipped without regard to their values: in "--fps 30 run
			// DIR" the word 30 is the first without a dash, so it is reported as an unknown
			// subcommand. Options therefore come after the subcommand they belong to.
			if (Word.empty() || Word[0] != '-')
			{
				if (Known.count(Word))
				{
					return true;
				}
				std::cerr << "unknown subcommand '" << Word << "' (" << Names << ")" << std::endl;
				return false;
			}
			// These are complete without a subcommand, so the search ends here and CLI11 answers
			// them. Any other option is passed over, and if nothing but such options is given the
			// loop ends in the error below.
			if (Word == "--help" || Word == "-h" || Word == "--version")
			{
				return true;
			}
		}
		std::cerr << "a subcommand is required (" << Names << "); --help tells more" << std::endl;
		return false;
	}

	/** The window lives in a library of its own, loaded only here, so that run never links a window. */
	int Play(const FHostPlayOptions& Options)
	{
		const std::string Library = (GetHostBinariesDir() + TEXT(COURSEREEL_HOST_WINDOW_LIBRARY)).ToUtf8();
		// RTLD_NOW resolves the library's functions at once, so a missing dependency shows up here
		// as a null handle and not as a crash at some later call. RTLD_LOCAL keeps its symbols
		// from being used to resolve those of libraries loaded afterwards.
		void* Handle = dlopen(Library.c_str(), RTLD_NOW | RTLD_LOCAL);
		FHostPlayFunction PlayFunction =
		    Handle ? reinterpret_cast<FHostPlayFunction>(dlsym(Handle, COURSEREEL_HOST_PLAY_SYMBOL)) : nullptr;
		// Null covers both failures, a library that did not load and one without the entry symbol;
		// dlerror describes whichever came last.
		if (!PlayFunction)
		{
			std::cerr << "play needs " << Library << " (built where SDL2 is installed): " << dlerror() << std::endl;
			return EHostExitCode::BadInput;
		}
		// The library stays loaded to the end: SDL may leave handlers behind that point into it.
		return PlayFunction(Options, std::cout);
	}

	/** What the command line gives, before it is checked and handed to run or play. */
	struct FCommandLine
	{
		// Text stays as the bytes that were typed until CheckPathsAreUtf8 has seen the paths; the
		// Start functions convert it to FString afterwards. A field whose option is not given
		// keeps the initial value set here.
		std::string ProjectDir;
		std::vector<std::string> Scenarios;
		std::string OutputDir;
		double FramesPerSecond = 60.0;
		// Taken from FHostRunOptions so that the command line and a caller of RunHost who sets
		// nothing share one default. play uses the same value.
		double GarbageCollectionSeconds = FHostRunOptions().GarbageCollectionSeconds;
		bool bQuiet = false;
		std::string SoundFile;
		std::string PlayScenario;
		std::string Widget;
		double QuitAfter = 0.0;
		std::string Platform;
		// Kept apart from Platform because check takes several platforms, while run and play act
		// as a single one.
		std::vector<std::string> CheckPlatforms;
		bool bJson = false;
	};

	const char* const GPlatformHelp =
	    "Run as this platform's game, opening media as its media player plug-ins do: Windows, Linux, Mac, IOS or "
	    "Android (default: the project's first TargetPlatforms entry, else Linux)";

	// The 61.1 here is only text. The default in force comes from FHostRunOptions through
	// FCommandLine, so the two have to be changed together.
	const char* const GGarbageCollectionHelp =
	    "Collect garbage every SECONDS of game time, as a game does (default 61.1, the engine's "
	    "gc.TimeBetweenPurgingPendingKillObjects); 0 never (gc in a scenario always collects at once)";

	/** --help's closing part, after the scenario language: the limits on input and the exit status. */
	const char* const GLimitsAndExitStatusHelp =
	    "\nLimits (anything beyond them is refused with an error naming the file and the place):\n"
	    "  JSON files (.uproject, content assets): arrays and objects nested at most 1000 deep, numbers within a\n"
	    "  double; integers within their property's type; time spans within 10675199 days; widget trees at\n"
	    "  most 100 widgets deep and 10000 widgets; FontSize 1 to 1000, StepSize 0 or more, a slider's MinValue <=\n"
	    "  MaxValue and its span within a float;\n"
	    "  files: content assets at most 64 MB, .uproject and .ini files 16 MB, picture files 256 MB;\n"
	    "  pictures at most 16384 pixels a side and 64 megapixels; audio at most 768000 Hz, video\n"
	    "  frames at most 16384 pixels a side and 64 megapixels; game window 1 to 16384 pixels a side and 64\n"
	    "  megapixels, so that a snapshot can draw it; move X Y within -1000000 to 1000000; tick at most 01:00:00 at a "
	    "time.\n"
	    "\nExit status: 0 every expectation held, 1 one failed, 2 a scenario or the project is wrong, "
	    "128 + N ended by signal N (130 SIGINT, 143 SIGTERM: the line that ran is named, the window and "
	    "the sound device are closed; a second signal ends it at once).";

	// CLI11 keeps references to Line's fields and writes them during App.parse, so Line must still
	// be alive then. Nothing is returned because main treats run as what remains when neither play
	// nor check was parsed.
	void AddRunCommand(CLI::App& App, FCommandLine& Line)
	{
		CLI::App* Run = App.add_subcommand("run",
		    "Runs PROJECT_DIR's scenarios (Scenarios/tour.scn when none is given) headless at a fixed frame time.");
		Run->add_option("PROJECT_DIR", Line.ProjectDir, "The project folder, holding NAME.uproject")->required();
		// A vector takes any number of files and keeps their order, which is the order they run
		// in. Left empty, it makes RunHost fall back to Scenarios/tour.scn.
		Run->add_option("SCENARIO", Line.Scenarios,
		    "Scenario files, run one after the other; a name without a folder is looked for in the project's "
		    "Scenarios/ first, then in the current folder");
		Run->add_option("--fps", Line.FramesPerSecond, "Frame rate of the fixed frame time, 1 to 1000 (default 60)");
		Run->add_flag("--quiet", Line.bQuiet, "Trace only failures, errors and the closing count");
		// CLI11 by default rejects a single-valued option that is given twice; with TakeLast the
		// later folder wins, so "--out a --out b" writes to b.
		Run->add_option("--out", Line.OutputDir,
		       "The folder that snapshot writes a relative FILE.png into (default: the current folder)")
		    ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
		Run->add_option("--sound", Line.SoundFile,
		       "Write what the run's sound components are heard to play, mixed, to FILE.wav (48 kHz, 16-bit stereo); "
		       "silent frames are silence, so the file keeps the run's time")
		    ->type_name("FILE.wav");
		Run->add_option("--gc-interval", Line.GarbageCollectionSeconds, GGarbageCollectionHelp)->type_name("SECONDS");
		Run->add_option("--platform", Line.Platform, GPlatformHelp)->type_name("NAME");
	}

	// Shares fields such as ProjectDir and FramesPerSecond with run, which cannot clash because
	// only one subcommand is accepted. The returned pointer lets main ask afterwards whether play
	// was the one chosen.
	CLI::App* AddPlayCommand(CLI::App& App, FCommandLine& Line)
	{
		CLI::App* PlayCommand = App.add_subcommand("play",
		    "Opens PROJECT_DIR in a window and runs the engine in real time under your mouse: SCENARIO (default "
		    "Scenarios/start.scn) sets the screen up first; Escape or closing the window ends it. Sound goes to the "
		    "audio device when there is one.");
		PlayCommand->add_option("PROJECT_DIR", Line.ProjectDir, "The project folder, holding NAME.uproject")
		    ->required();
		PlayCommand->add_option("SCENARIO", Line.PlayScenario, "The set-up scenario, run before the window opens");
		PlayCommand->add_option(
		    "--widget", Line.Widget, "Show this widget blueprint (/Game/...) instead of a set-up scenario");
		PlayCommand->add_option(
		    "--fps", Line.FramesPerSecond, "Frames a second the window aims for, 1 to 1000 (default 60)");
		PlayCommand->add_option("--quit-after", Line.QuitAfter, "End after this many seconds (default: never)");
		PlayCommand->add_flag("--quiet", Line.bQuiet, "Trace only failures, errors and the closing count");
		PlayCommand->add_option(
		    "--out", Line.OutputDir, "The folder for the set-up scenario's snapshots (default: here)");
		PlayCommand->add_option("--gc-interval", Line.GarbageCollectionSeconds, GGarbageCollectionHelp)
		    ->type_name("SECONDS");
		PlayCommand->add_option("--platform", Line.Platform, GPlatformHelp)->type_name("NAME");
		return PlayCommand;
	}

	CLI::App* AddCheckCommand(CLI::App& App, FCommandLine& Line)
	{
		CLI::App* Check = App.add_subcommand("check",
		    "Checks PROJECT_DIR as the engine would load it, playing nothing: its widget blueprints, media player "
		    "and lessons on each platform, and whether a packaged game stages Media/. Each finding is a line "
		    "\"SEVERITY CODE FILE[:LINE]: MESSAGE\" (codes: no-lessons, not-media, not-playable, link-outside, "
		    "missing-widget, missing-animation, no-media-player, bad-asset, downmix-clips, media-not-staged, "
		    "odd-aspect); the last line counts errors and warnings. Exit status: 0 nothing found, 1 something "
		    "was (odd-aspect is information only and not counted), 2 the project cannot be read.");
		Check->add_option("PROJECT_DIR", Line.ProjectDir, "The project folder, holding NAME.uproject")->required();
		Check->add_option("--platform", Line.CheckPlatforms,
		    "The platforms to check, by ini name (Windows, Linux, Mac, IOS, Android); default: each of the "
		    "project's TargetPlatforms, or Linux when it names none");
		Check->add_flag("--json", Line.bJson,
		    "Print one JSON document instead: findings (severity, code, file, line, message) and lessons (file, "
		    "container, duration, video, audio with its peak after the engine's stereo downmix, platforms)");
		return Check;
	}

	// The result becomes the exit status as it is, with check's own meaning: 1 says that something
	// was found, where for run it says that an expectation failed.
	int StartCheck(const FCommandLine& Line)
	{
		FCourseCheckOptions Options;
		Options.ProjectDir = FString::FromUtf8(Line.ProjectDir);
		for (const std::string& Platform : Line.CheckPlatforms)
		{
			Options.Platforms.Add(FString::FromUtf8(Platform));
		}
		Options.bJson = Line.bJson;
		return RunCourseCheck(Options, std::cout, std::cerr);
	}

	/**
	 * The engine's paths are Unicode text: a name of bytes that are no UTF-8 cannot be opened under it. It is
	 * refused here, where it is met, its bytes shown as \xNN.
	 */
	bool CheckPathsAreUtf8(const FCommandLine& Line)
	{
		// The entries point into Line and copy nothing, so the list must not outlive it. Each
		// carries the argument's name as the help shows it, so that the message can say which one
		// is wrong.
		std::vector<std::pair<const char*, const std::string*>> Paths = {{"PROJECT_DIR", &Line.ProjectDir},
		    {"SCENARIO", &Line.PlayScenario}, {"--out", &Line.OutputDir}, {"--sound", &Line.SoundFile}};
		for (const std::string& Scenario : Line.Scenarios)
		{
			Paths.emplace_back("SCENARIO", &Scenario);
		}
		for (const auto& Path : Paths)
		{
			if (!FString::IsValidUtf8(Path.second->data(), Path.second->size()))
			{
				std::cerr << Path.first << ": " << FString::FromUtf8Escaped(*Path.second).ToUtf8()
				          << " is not valid UTF-8, and the engine's paths are Unicode text: rename it" << std::endl;
				return false;
			}
		}
		return true;
	}

	int StartPlay(const FCommandLine& Line)
	{
		// Also refuses NaN, which a plain test for < 0 would accept. 0 is the default and passes.
		if (!(Line.QuitAfter >= 0.0))
		{
			std::cerr << "--quit-after: " << Line.QuitAfter << " is not a number of seconds from 0" << std::endl;
			return EHostExitCode::BadInput;
		}
		// Both decide what the screen shows at the start, so only one can apply. Giving neither is
		// allowed, and both strings then go on empty.
		if (!Line.Widget.empty() && !Line.PlayScenario.empty())
		{
			std::cerr << "play: give a SCENARIO or --widget, not both" << std::endl;
			return EHostExitCode::BadInput;
		}
		FHostPlayOptions Options;
		Options.ProjectDir = FString::FromUtf8(Line.ProjectDir);
		Options.Scenario = FString::FromUtf8(Line.PlayScenario);
		Options.Widget = FString::FromUtf8(Line.Widget);
		Options.FramesPerSecond = Line.FramesPerSecond;
		Options.QuitAfterSeconds = Line.QuitAfter;
		Options.bQuiet = Line.bQuiet;
		Options.OutputDir = FString::FromUtf8(Line.OutputDir);
		Options.GarbageCollectionSeconds = Line.GarbageCollectionSeconds;
		Options.Platform = FString::FromUtf8(Line.Platform);
		return Play(Options);
	}

	/** The project folder and the scenarios the command line names, for an error that ends the run. */
	std::string DescribeInputs(const FCommandLine& Line)
	{
		// Gives for example "Demo, a.scn, b.scn" for run and "Demo, start.scn" for play. Scenarios
		// is filled only by run and PlayScenario only by play, so the two never mix.
		std::string Inputs = Line.ProjectDir;
		for (const std::string& Scenario : Line.Scenarios)
		{
			Inputs += ", " + Scenario;
		}
		return Line.PlayScenario.empty() ? Inputs : Inputs + ", " + Line.PlayScenario;
	}

	int StartRun(const FCommandLine& Line)
	{
		// Checked before the project is loaded, so a wrong name costs no run. Case does not
		// matter, so "Tour.WAV" passes; an empty name means that no file was asked for and skips
		// the test.
		if (!Line.SoundFile.empty() &&
		    !FString::FromUtf8(Line.SoundFile).EndsWith(TEXT(".wav"), ESearchCase::IgnoreCase))
		{
			std::cerr << "--sound: " << Line.SoundFile << " is no .wav file name" << std::endl;
			return EHostExitCode::BadInput;
		}
		FHostRunOptions Options;
		Options.ProjectDir = FString::FromUtf8(Line.ProjectDir);
		Options.SoundFile = FString::FromUtf8(Line.SoundFile);
		for (const std::string& Scenario : Line.Scenarios)
		{
			Options.Scenarios.Add(FString::FromUtf8(Scenario));
		}
		Options.FramesPerSecond = Line.FramesPerSecond;
		Options.bQuiet = Line.bQuiet;
		Options.OutputDir = FString::FromUtf8(Line.OutputDir);
		Options.GarbageCollectionSeconds = Line.GarbageCollectionSeconds;
		Options.Platform = FString::FromUtf8(Line.Platform);
		return RunHost(Options, std::cout);
	}
}

int main(int argc, char** argv)
{
	CLI::App App("coursereel-host: loads the Coursereel plug-in and a project's game modules, runs the engine "
	             "loop and plays scenarios as a user's hand, tracing what happens, or opens a window for yours.");
	App.footer("\n" + GetScenarioLanguageHelp().ToUtf8() + GLimitsAndExitStatusHelp);
	App.require_subcommand(1);
	// CLI11 reports this flag by throwing, as it does for --help, so it ends in the ParseError
	// handler below with exit code 0.
	App.set_version_flag("--version", GetVersionText(), "The host's version, the engine's it stands in for, FFmpeg's");
	FCommandLine Line;
	AddRunCommand(App, Line);
	CLI::App* PlayCommand = AddPlayCommand(App, Line);
	CLI::App* CheckCommand = AddCheckCommand(App, Line);
	// Has to follow the Add calls, since it takes the known names from App, and precede App.parse,
	// whose own message it replaces.
	if (!CheckSubcommand(App, argc, argv))
	{
		return EHostExitCode::BadInput;
	}

	try
	{
		App.parse(argc, argv);
	}
	catch (const CLI::ParseError& Error)
	{
		// --help is a "parse error" of exit code 0; a wrong command line is bad input, like a wrong scenario.
		const int Code = App.exit(Error);
		// App.exit has already printed the help, the version or the error. CLI11's codes for its
		// various errors are folded into the one status that the help documents for bad input.
		return Code == 0 ? 0 : (int)EHostExitCode::BadInput;
	}
	// Evaluation stops at the first check that fails, so only one message is printed. For check
	// the frame rate and the interval still hold their defaults, which pass.
	if (!CheckFrameRate(Line.FramesPerSecond) || !CheckGarbageCollectionInterval(Line.GarbageCollectionSeconds) ||
	    !CheckPathsAreUtf8(Line))
	{
		return EHostExitCode::BadInput;
	}
	// The last resort: what a run throws (memory running out as a file is read) ends it as bad input, not an abort.
	try
	{
		if (CheckCommand->parsed())
		{
			return StartCheck(Line);
		}
		// Exactly one subcommand is required, so with check and play ruled out this must be run.
		return PlayCommand->parsed() ? StartPlay(Line) : StartRun(Line);
	}
	catch (const std::exception& Exception)
	{
		// The text of bad_alloc's what() is up to the standard library and often just a class
		// name, so running out of memory is put into words here. The cast also matches types
		// derived from bad_alloc.
		const bool bOutOfMemory = dynamic_cast<const std::bad_alloc*>(&Exception) != nullptr;
		std::cerr << "coursereel-host: error: " << (bOutOfMemory ? "out of memory" : Exception.what())
		          << " while reading or running " << DescribeInputs(Line) << std::endl;
		return EHostExitCode::BadInput;
	}
}
