// Where the tests and the benchmarks find the media that Tools/make-test-media.sh makes (the TestMedia target).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

/** COURSEREEL_TEST_MEDIA in the environment, else the folder the build made the media in. */
inline std::string TestMediaDir()
{
	const char* FromEnvironment = std::getenv("COURSEREEL_TEST_MEDIA");
	if (FromEnvironment && *FromEnvironment)
	{
		return FromEnvironment;
	}
#ifdef COURSEREEL_TEST_MEDIA_DIR
	return COURSEREEL_TEST_MEDIA_DIR;
#else
	return {};
#endif
}

inline std::string TestMedia(const std::string& Name)
{
	return TestMediaDir() + "/" + Name;
}

/** "" when the media is there; else where it is missing and how to make it. */
inline std::string TestMediaProblem()
{
	struct stat Status;
	if (stat(TestMedia("av.mp4").c_str(), &Status) == 0)
	{
		return {};
	}
	return "no test media at '" + TestMediaDir() +
	       "': run Tools/make-test-media.sh DIR and set COURSEREEL_TEST_MEDIA=DIR";
}
