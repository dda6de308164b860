// What the media player tests share: the engine they tick, the log they read, and new players
// watched by an event recorder.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "MediaEventRecorder.h"
#include "MediaPlayer.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** Collects every log line while it lives. */
class FLogCapture
{
public:
	FLogCapture();
	~FLogCapture();
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	/** A line of Category at Verbosity or worse that contains every one of Parts. */
	bool Has(const char* Category, ELogVerbosity::Type Verbosity, std::initializer_list<FString> Parts) const;
	/** Every line, for failure messages. */
	std::string Text() const;

	TArray<FLogLine> Lines;

private:
	int32 DeviceId;
};

/** The engine's frame: tickables (the media players), the world, the viewport. */
void TickEngine(float DeltaSeconds, int32 Frames = 1);

/** A test media file as a FString path. */
FString MediaPath(const char* Name);

/** A fixture with a fresh player (play on open as the engine sets it) and a recorder on its events. */
class FMediaPlayerTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Opens a test file, ticks the engine once so that it is open, and fails the test when it is not. */
	void OpenTestFile(const char* Name);

	UMediaPlayer* Player = nullptr;
	UMediaEventRecorder* Recorder = nullptr;
};

/** A project folder of its own under /tmp, the project directory while the test runs; removed after. */
class FMediaProjectTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Writes Content/<RelativePath> of the project, making its folders. */
	void WriteContent(const std::string& RelativePath, const std::string& Text);

	std::string ProjectDir;
};

inline int64 Seconds(double Value)
{
	return FTimespan::FromSeconds(Value).GetTicks();
}
