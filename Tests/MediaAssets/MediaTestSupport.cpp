#include "MediaTestSupport.h"

#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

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

FLogCapture::FLogCapture()
{
	DeviceId = FLogOutput::AddDevice([this](const FLogLine& Line) { Lines.Add(Line); });
}

FLogCapture::~FLogCapture()
{
	FLogOutput::RemoveDevice(DeviceId);
}

bool FLogCapture::Has(const char* Category, ELogVerbosity::Type Verbosity, std::initializer_list<FString> Parts) const
{
	const FName CategoryName(Category);
	for (const FLogLine& Line : Lines)
	{
		if (Line.Category != CategoryName || Line.Verbosity > Verbosity)
		{
			continue;
		}
		bool bAll = true;
		for (const FString& Part : Parts)
		{
			bAll &= Line.Message.Contains(Part, ESearchCase::CaseSensitive);
		}
		if (bAll)
		{
			return true;
		}
	}
	return false;
}

std::string FLogCapture::Text() const
{
	std::ostringstream Out;
	for (const FLogLine& Line : Lines)
	{
		Out << "\n  " << Line.Category.ToString().ToUtf8() << ": " << Line.Message.ToUtf8();
	}
	return Out.str();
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

void FMediaPlayerTest::SetUp()
{
	ASSERT_TRUE(TestMediaIsThere());
	Player = NewObject<UMediaPlayer>();
	Player->AddToRoot();
	Recorder = NewObject<UMediaEventRecorder>();
	Recorder->AddToRoot();
	Recorder->Watch(Player);
}

void FMediaPlayerTest::TearDown()
{
	if (Player)
	{
		Player->Close();
		Player->RemoveFromRoot();
	}
	if (Recorder)
	{
		Recorder->RemoveFromRoot();
	}
	CollectGarbage();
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
	char Folder[] = "/tmp/coursereel-project-XXXXXX";
	ASSERT_TRUE(mkdtemp(Folder));
	ProjectDir = Folder;
	FPaths::SetProjectDir(FString(Folder));
}

void FMediaProjectTest::TearDown()
{
	FContentLoader::UnloadAllContent();
	CollectGarbage();
	std::error_code Ignored;
	std::filesystem::remove_all(ProjectDir, Ignored);
}

void FMediaProjectTest::WriteContent(const std::string& RelativePath, const std::string& Text)
{
	const std::filesystem::path Path = std::filesystem::path(ProjectDir) / "Content" / RelativePath;
	std::filesystem::create_directories(Path.parent_path());
	std::ofstream(Path) << Text;
}
