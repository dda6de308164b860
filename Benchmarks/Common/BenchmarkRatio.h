// What the benchmarks that compare one side with another share: each run's time per iteration, the
// goal a ratio is held to, and the flags that ask for the goal and the media.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/**
 * Console output as usual, keeping each benchmark's time per iteration in seconds: the median of its
 * repetitions when it is repeated, else its one run. A run is found by its function name, followed by
 * "/" and its arguments when it has any ("TickAndRender/10").
 */
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
	enum class EClock
	{
		Cpu,  // the benchmark's CPU time: the side runs in this process
		Real, // wall-clock time: a side runs in a child process, whose CPU this process does not see
	};

	explicit FRatioReporter(EClock InClock = EClock::Cpu) : Clock(InClock) {}

	void ReportRuns(const std::vector<Run>& Runs) override;

	/** Seconds per iteration of the run named Name; false when it did not run (filtered out, or an error). */
	bool Find(const std::string& Name, double& OutSeconds) const;

private:
	EClock Clock;
	std::map<std::string, double> SecondsPerIteration;
};

/** The most a ratio may be: "met" or "MISSED" against it. */
struct FRatioGoal
{
	double Limit = 1.0;

	bool IsMet(double Ratio) const { return Ratio <= Limit; }
	const char* Verdict(double Ratio) const { return IsMet(Ratio) ? "met" : "MISSED"; }
};

/** The flags a comparing benchmark reads after benchmark::Initialize has taken its own. */
struct FBenchmarkArguments
{
	enum EFlags
	{
		Goal = 1 << 0,  // --require_goal
		Media = 1 << 1, // --media=DIR
	};

	/** --require_goal: a missed goal makes the program exit with status 1. */
	bool bRequireGoal = false;
	/** --media=DIR, where the program reads media: COURSEREEL_TEST_MEDIA, else the folder the build made. */
	std::string MediaDir;

	/**
	 * Reads the Accepted flags (EFlags) from what benchmark::Initialize left in argv. At the first argument it does
	 * not take it prints "Program: unknown argument 'X'" and returns false.
	 */
	bool Parse(int argc, char** argv, const char* Program, int Accepted);

	/** The program's exit status once every goal was compared: 1 when one was missed and --require_goal asked. */
	int ExitStatus(bool bEveryGoalMet) const { return bRequireGoal && !bEveryGoalMet ? 1 : 0; }
};
