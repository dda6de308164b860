// What the media player tests share: the engine they tick, the log they read, and new players
// watched by an event recorder.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "LogCapture.h"
#include "MediaEventRecorder.h"
#include "MediaPlayer.h"
#include "TempFolder.h"
#include "TestMedia.h"
#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

/** The engine's frame: tickables (the media players), the world, the viewport. */
void TickEngine(float DeltaSeconds, int32 Frames = 1);

/** A test media file as a FString path. */
FString MediaPath(const char* Name);

/**
 * A fixture with a fresh player (play on open as the engine sets it) and a recorder on its events, in a game that
 * runs as Windows with the WebM player enabled (so .mp4, .m4a, .wav and .webm files open).
 */
class FMediaPlayerTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Opens a test file, ticks the engine once so that it is open, and fails the test when it is not. */
	void OpenTestFile(const char* Name);

public:
	/** A folder of the running test's own for the files it makes; removed when the test ends. */
	static std::string Scratch();

protected:
	UMediaPlayer* Player = nullptr;
	UMediaEventRecorder* Recorder = nullptr;
	std::optional<FScopedTestPlatform> TestPlatform;
};

/** A temporary project folder of its own, the project directory while the test runs; removed after. */
class FMediaProjectTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Writes Content/<RelativePath> of the project, making its folders. */
	void WriteContent(const std::string& RelativePath, const std::string& Text);

	std::optional<FTempFolder> Folder;
	std::string ProjectDir;
};

inline int64 Seconds(double Value)
{
	return FTimespan::FromSeconds(Value).GetTicks();
}
