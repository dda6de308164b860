// Shared fixtures of the Engine, SlateCore and UMG tests: a started game, a temporary project with
// content files, and a capture of the log.
#pragma once

#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Engine/Engine.h"
#include <gtest/gtest.h>
#include <string>

/** Builds the classes every linked module registered; safe to call from every test. */
void EnsureObjectSystemReady();

/** Collects log lines while it lives. */
class FLogCapture
{
public:
	FLogCapture();
	~FLogCapture();
	/** True when one captured line holds every one of the given pieces. */
	bool HasLineWithAll(std::initializer_list<FString> Pieces) const;
	FString Joined() const;
	TArray<FString> Lines;

private:
	int32 DeviceId;
};

/** A project folder under /tmp with a Content folder; it becomes FPaths::ProjectDir() while it lives. */
class FTempProject
{
public:
	FTempProject();
	~FTempProject();
	/** Writes Text to Content/<RelativePath> (folders made as needed) and returns the file's path. */
	FString WriteContent(const FString& RelativePath, const std::string& Text);
	const FString& GetDir() const { return Dir; }

private:
	FString Dir;
};

/** A started game (GEngine with world and viewport) in a temporary project; everything is collected afterwards. */
class FEngineTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	/** Advances the engine by Frames frames of DeltaSeconds each. */
	void TickFrames(int32 Frames, float DeltaSeconds = 1.0f / 60.0f);

	FTempProject* Project = nullptr;
	UEngine* Engine = nullptr;
	UWorld* World = nullptr;
};
