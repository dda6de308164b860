/*
 * Creates the object system and engine once per test program, then gives each test its own player
 * or project folder. Player tests keep the player and recorder in the root set from SetUp until
 * TearDown, which closes the player before letting both go. A file counts as open only after an
 * engine tick, so the opening helper opens, ticks and then checks.
 */
#include "MediaTestSupport.h"

#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <fstream>

namespace
{
	/** The object system and the engine, made once for the whole test program. */
	class FMediaTestEnvironment : public ::testing::Environment
	{
	public:
		void SetUp() override
		{
			ProcessNewlyLoadedUObjects();
			UEngine::CreateGlobalEngine();
			// The tests read the log through a device; the console copy would only be noise.
			FLogOutput::SetEchoToStderr(false);
		}
	};

	::testing::Environment* const GMediaTestEnvironment =
	    ::testing::AddGlobalTestEnvironment(new FMediaTestEnvironment());
}

void TickEngine(float DeltaSeconds, int32 Frames)
{
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		GEngine->Tick(DeltaSeconds);
	}
}

FString MediaPath(const char* Name)
{
	return FString::FromUtf8(TestMedia(Name));
}

namespace
{
	std::optional<FTempFolder> GScratch;
}

std::string FMediaPlayerTest::Scratch()
{
	// Made on first use, so a test that writes no files makes no folder; TearDown resets it for
	// the next test.
	if (!GScratch)
	{
		GScratch.emplace("coursereel-media");
	}
	return GScratch->String();
}

void FMediaPlayerTest::SetUp()
{
	ASSERT_EQ(TestMediaProblem(), "");
	TestPlatform.emplace(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	Player = NewObject<UMediaPlayer>();
	Player->AddToRoot();
	Recorder = NewObject<UMediaEventRecorder>();
	Recorder->AddToRoot();
	Recorder->Watch(Player);
}

void FMediaPlayerTest::TearDown()
{
	// SetUp may have stopped at its first assertion, which leaves both pointers null.
	if (Player)
	{
		Player->Close();
		Player->RemoveFromRoot();
	}
	if (Recorder)
	{
		Recorder->RemoveFromRoot();
	}
	// Both objects are unrooted by now, so they can be collected while the test platform is still
	// in place.
	CollectGarbage();
	GScratch.reset();
	TestPlatform.reset();
}

void FMediaPlayerTest::OpenTestFile(const char* Name)
{
	FLogCapture Log;
	ASSERT_TRUE(Player->OpenFile(MediaPath(Name))) << Name << Log.Text();
	// The open is published on the next engine tick.
	TickEngine(1.0f / 60.0f);
	ASSERT_TRUE(Player->IsReady()) << Name << Log.Text();
}

void FMediaProjectTest::SetUp()
{
	Folder.emplace("coursereel-project");
	ProjectDir = Folder->String();
	FPaths::SetProjectDir(FString::FromUtf8(ProjectDir));
}

void FMediaProjectTest::TearDown()
{
	FContentLoader::UnloadAllContent();
	CollectGarbage();
	Folder.reset();
}

void FMediaProjectTest::WriteContent(const std::string& RelativePath, const std::string& Text)
{
	const std::filesystem::path Path = std::filesystem::path(ProjectDir) / "Content" / RelativePath;
	std::filesystem::create_directories(Path.parent_path());
	// The temporary stream closes at the end of this statement, so the file is complete when the
	// method returns.
	std::ofstream(Path) << Text;
}
