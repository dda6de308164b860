// Where the tests find the media that Tools/make-test-media.sh makes.
#pragma once

#include <gtest/gtest.h>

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

/** Fails the test, saying how to make the media, when it is not there. */
inline ::testing::AssertionResult TestMediaIsThere()
{
	struct stat Status;
	const std::string Probe = TestMedia("av.mp4");
	if (stat(Probe.c_str(), &Status) == 0)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "no test media at '" << TestMediaDir()
	                                     << "': run Tools/make-test-media.sh DIR and set COURSEREEL_TEST_MEDIA=DIR";
}
