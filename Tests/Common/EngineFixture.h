// The engine started and stopped around a test: a game (GEngine with its world and viewport) in a temporary
// project with content files. Every suite that runs the engine per test builds on FEngineTest.
#pragma once

#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Engine/Engine.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "TestMedia.h"

#include <gtest/gtest.h>
#include <string>

/** Builds the classes every linked module registered; safe to call from every test. */
void EnsureObjectSystemReady();

/** A temporary project folder with a Content folder; it becomes FPaths::ProjectDir() while it lives. */
class FTempProject
{
public:
	FTempProject();
	/** Writes Text to Content/<RelativePath> (folders made as needed) and returns the file's path. */
	FString WriteContent(const FString& RelativePath, const std::string& Text);
	/** The project folder, ending in "/". */
	const FString& GetDir() const { return Dir; }

private:
	FTempFolder Folder;
	FString Dir;
};

/** A started game (GEngine with world and viewport) in a temporary project; everything is collected afterwards. */
class FEngineTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	/** Runs after the project is made and before the engine starts: what the engine must find in the project. */
	virtual void PrepareProject() {}
	/** Advances the engine by Frames frames of DeltaSeconds each. */
	void TickFrames(int32 Frames, float DeltaSeconds = 1.0f / 60.0f);

	FTempProject* Project = nullptr;
	UEngine* Engine = nullptr;
	UWorld* World = nullptr;
};
