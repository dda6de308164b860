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

private:
	int32 DeviceId;
};
