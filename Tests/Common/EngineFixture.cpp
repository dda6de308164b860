/*
 * Each test gets its own temporary project and a freshly started engine, and both are taken down
 * afterwards. SetUp points FPaths at the new folder and lets PrepareProject write content before
 * the engine is created, so the files are on disk by then.
 */
#include "EngineFixture.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"

#include <filesystem>
#include <fstream>

void EnsureObjectSystemReady()
{
	ProcessNewlyLoadedUObjects();
}

// [SECTION] FTempProject

FTempProject::FTempProject() : Folder("coursereel-project")
{
	std::filesystem::create_directories(Folder / "Content");
	Dir = FString::FromUtf8(Folder.String()) + TEXT("/");
	FPaths::SetProjectDir(Dir);
}

FString FTempProject::WriteContent(const FString& RelativePath, const std::string& Text)
{
	const std::filesystem::path Path = Folder / "Content" / RelativePath.ToUtf8();
	std::filesystem::create_directories(Path.parent_path());
	std::ofstream(Path, std::ios::binary) << Text;
	return FString::FromUtf8(Path.string());
}

// [SECTION] FEngineTest

void FEngineTest::SetUp()
{
	EnsureObjectSystemReady();
	Project = new FTempProject();
	PrepareProject();
	Engine = UEngine::CreateGlobalEngine();
	World = Engine->GetGameWorld();
	FSlateApplication::Get().Reset();
}

void FEngineTest::TearDown()
{
	FSlateApplication::Get().Reset();
	UEngine::DestroyGlobalEngine();
	FContentLoader::UnloadAllContent();
	CollectGarbage(RF_NoFlags);
	Engine = nullptr;
	World = nullptr;
	// The folder goes last, so the content files outlast the engine, the loaded content and the
	// garbage collection above.
	delete Project;
	Project = nullptr;
}

void FEngineTest::TickFrames(int32 Frames, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		GEngine->Tick(DeltaSeconds);
	}
}
