// coursereel-host: plays the engine executable's part for a project off-engine.
//   coursereel-host run PROJECT_DIR [SCENARIO ...] [--fps N] [--quiet]
// CLI11 before the engine's headers: their check() macro would rewrite CLI11's Option::check.
#include <CLI/CLI.hpp>
#include <iostream>

#include "HostApplication.h"
#include "ScenarioCommands.h"

int main(int argc, char** argv)
{
	CLI::App App("coursereel-host: loads the Coursereel plug-in and a project's game modules, runs the engine "
	             "loop at a fixed frame time and plays scenarios as a user's hand, tracing what happens.");
	App.footer("\n" + GetScenarioLanguageHelp().ToUtf8() +
	           "\nExit status: 0 every expectation held, 1 one failed, 2 a scenario or the project is wrong.");
	App.require_subcommand(1);

	std::string ProjectDir;
	std::vector<std::string> Scenarios;
	double FramesPerSecond = 60.0;
	bool bQuiet = false;
	CLI::App* Run = App.add_subcommand("run", "Runs PROJECT_DIR's scenarios (Scenarios/tour.scn when none is given).");
	Run->add_option("PROJECT_DIR", ProjectDir, "The project folder, holding NAME.uproject")->required();
	Run->add_option("SCENARIO", Scenarios, "Scenario files, run one after the other");
	Run->add_option("--fps", FramesPerSecond, "Frame rate of the fixed frame time, 1 to 1000 (default 60)");
	Run->add_flag("--quiet", bQuiet, "Trace only failures, errors and the closing count");

	try
	{
		App.parse(argc, argv);
	}
	catch (const CLI::ParseError& Error)
	{
		// --help is a "parse error" of exit code 0; a wrong command line is bad input, like a wrong scenario.
		const int Code = App.exit(Error);
		return Code == 0 ? 0 : (int)EHostExitCode::BadInput;
	}

	if (!(FramesPerSecond >= 1.0 && FramesPerSecond <= 1000.0))
	{
		std::cerr << "--fps: " << FramesPerSecond << " is not a frame rate from 1 to 1000" << std::endl;
		return EHostExitCode::BadInput;
	}

	FHostRunOptions Options;
	Options.ProjectDir = FString::FromUtf8(ProjectDir);
	for (const std::string& Scenario : Scenarios)
	{
		Options.Scenarios.Add(FString::FromUtf8(Scenario));
	}
	Options.FramesPerSecond = FramesPerSecond;
	Options.bQuiet = bQuiet;
	return RunHost(Options, std::cout);
}
