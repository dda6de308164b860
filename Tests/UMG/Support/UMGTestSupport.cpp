/*
 * Gives the UMG tests a temporary project, a fresh engine and a record of the log. SetUp registers
 * the object classes, then makes the project and then the engine, so the project directory is
 * already set when the engine starts. TearDown goes the other way and deletes the project's files
 * last. A log capture listens from its construction to its destruction.
 */
#include "UMGTestSupport.h"

#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"
#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

void EnsureObjectSystemReady()
{
	ProcessNewlyLoadedUObjects();
}

// [SECTION] FLogCapture

FLogCapture::FLogCapture()
{
	DeviceId = FLogOutput::AddDevice([this](const FLogLine& Line) { Lines.Add(Line.Message); });
}

FLogCapture::~FLogCapture()
{
	FLogOutput::RemoveDevice(DeviceId);
}

// One line has to hold all the pieces, in any order and with matching case; pieces spread over
// several lines do not count.
bool FLogCapture::HasLineWithAll(std::initializer_list<FString> Pieces) const
{
	for (const FString& Line : Lines)
	{
		bool bAll = true;
		for (const FString& Piece : Pieces)
		{
			bAll = bAll && Line.Contains(Piece, ESearchCase::CaseSensitive);
		}
		if (bAll)
		{
			return true;
		}
	}
	return false;
}

FString FLogCapture::Joined() const
{
	return FString::Join(Lines, TEXT("\n"));
}

// [SECTION] FTempProject

FTempProject::FTempProject()
{
	static std::atomic<int> Counter{0};
	// The process id keeps test programs running side by side apart, and the counter does so for
	// projects within one process.
	const std::filesystem::path Path = std::filesystem::temp_directory_path() /
	                                   ("umg-test-" + std::to_string(getpid()) + "-" + std::to_string(Counter++));
	std::filesystem::create_directories(Path / "Content");
	Dir = FString::FromUtf8(Path.string()) + TEXT("/");
	FPaths::SetProjectDir(Dir);
}

FTempProject::~FTempProject()
{
	// With an error code remove_all reports a failure instead of throwing, which a destructor must
	// not do.
	std::error_code Ignored;
	std::filesystem::remove_all(std::filesystem::path(Dir.ToUtf8()), Ignored);
}

FString FTempProject::WriteContent(const FString& RelativePath, const std::string& Text)
{
	const std::filesystem::path Path = std::filesystem::path(Dir.ToUtf8()) / "Content" / RelativePath.ToUtf8();
	std::filesystem::create_directories(Path.parent_path());
	std::ofstream(Path, std::ios::binary) << Text;
	return FString::FromUtf8(Path.string());
}

// [SECTION] FEngineTest

void FEngineTest::SetUp()
{
	EnsureObjectSystemReady();
	Project = new FTempProject();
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
