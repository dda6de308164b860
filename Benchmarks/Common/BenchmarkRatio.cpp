/*
 * Keeps seconds per iteration by run name as benchmarks report, for Find to answer afterwards, and
 * reads the flags left in argv.
 */
#include "BenchmarkRatio.h"

#include "TestMedia.h"

#include <cstdio>
#include <cstring>

void FRatioReporter::ReportRuns(const std::vector<Run>& Runs)
{
	ConsoleReporter::ReportRuns(Runs);
	for (const Run& Each : Runs)
	{
		// With 5 repetitions the single runs, mean and deviation are skipped and the median is
		// kept.
		const bool bMedian = Each.run_type == Run::RT_Aggregate && Each.aggregate_name == "median";
		const bool bSingle = Each.run_type == Run::RT_Iteration && Each.repetitions <= 1;
		if (!(bMedian || bSingle) || Each.error_occurred || Each.iterations <= 0)
		{
			continue;
		}
		const std::string& Args = Each.run_name.args;
		// Minimum time and repetitions sit in other fields of run_name, so the key leaves them
		// out.
		const std::string Name = Args.empty() ? Each.run_name.function_name : Each.run_name.function_name + "/" + Args;
		const double Seconds = Clock == EClock::Cpu ? Each.cpu_accumulated_time : Each.real_accumulated_time;
		// Accumulated time covers the whole run: 2 s over 400 iterations stores 0.005.
		SecondsPerIteration[Name] = Seconds / (double)Each.iterations;
	}
}

bool FRatioReporter::Find(const std::string& Name, double& OutSeconds) const
{
	const auto Found = SecondsPerIteration.find(Name);
	if (Found == SecondsPerIteration.end())
	{
		return false;
	}
	OutSeconds = Found->second;
	return true;
}

bool FBenchmarkArguments::Parse(int argc, char** argv, const char* Program, int Accepted)
{
	MediaDir = TestMediaDir();
	static constexpr char MediaFlag[] = "--media=";
	for (int Index = 1; Index < argc; ++Index)
	{
		// The minus 1 drops the closing NUL from the comparison; a flag outside Accepted falls
		// through to the unknown case.
		if ((Accepted & Media) != 0 && std::strncmp(argv[Index], MediaFlag, sizeof(MediaFlag) - 1) == 0)
		{
			MediaDir = argv[Index] + sizeof(MediaFlag) - 1;
		}
		else if ((Accepted & Goal) != 0 && std::strcmp(argv[Index], "--require_goal") == 0)
		{
			bRequireGoal = true;
		}
		else
		{
			std::fprintf(stderr, "%s: unknown argument '%s'\n", Program, argv[Index]);
			return false;
		}
	}
	return true;
}
