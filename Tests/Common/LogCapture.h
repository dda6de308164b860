// The log as a test reads it: every line written while the capture lives.
#pragma once

#include "CoreMinimal.h"

#include <initializer_list>
#include <string>

/** Collects every log line while it lives. */
class FLogCapture
{
public:
	FLogCapture();
	~FLogCapture();
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	/** True when one line, of any category, holds every one of Parts (case counts). */
	bool Has(std::initializer_list<FString> Parts) const;
	/** True when one line of Category at Verbosity or worse holds every one of Parts (case counts). */
	bool Has(const char* Category, ELogVerbosity::Type Verbosity, std::initializer_list<FString> Parts) const;
	/** Every line with its category, for failure messages. */
	std::string Text() const;

	TArray<FLogLine> Lines;

	/** Whether this build writes log lines: not Shipping, where every UE_LOG but a Fatal one compiles away. */
	static constexpr bool bBuildLogs = !UE_BUILD_SHIPPING;

private:
	int32 DeviceId;
};

/**
 * Expects Capture.Has(...) to find the line in a build that logs, and to find nothing in Shipping, which shows no
 * log; a failure message streams after it as after any expectation.
 */
#define EXPECT_LOGGED(Capture, ...)                                                                                    \
	EXPECT_EQ((Capture).Has(__VA_ARGS__), FLogCapture::bBuildLogs)                                                     \
	    << (FLogCapture::bBuildLogs ? "the line is not in the log\n" : "Shipping logged a line\n")
