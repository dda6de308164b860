#include "FuzzSupport.h"

#include "Engine/Engine.h"
#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace CoursereelFuzz
{
	void StartEngine()
	{
		static bool bStarted = false;
		if (bStarted)
		{
			return;
		}
		bStarted = true;
		// Every input that is refused logs why; millions of those lines would only slow the search down.
		FLogOutput::SetEchoToStderr(false);
		ProcessNewlyLoadedUObjects();
		FPaths::SetProjectDir(FString::FromUtf8(GetScratchProject()));
		UEngine::CreateGlobalEngine();
	}

	const std::string& GetScratchProject()
	{
		// Never destroyed: the exit handler that removes the folder runs after static objects are gone.
		static const std::string* const Dir = []
		{
			const std::filesystem::path Path =
			    std::filesystem::temp_directory_path() / ("coursereel-fuzz-" + std::to_string(getpid()));
			std::filesystem::remove_all(Path);
			std::filesystem::create_directories(Path);
			// The demo's content, so that what an input names (a media player, a parent blueprint) is there.
			std::filesystem::copy(std::filesystem::path(COURSEREEL_FUZZ_DEMO_DIR) / "Content", Path / "Content",
			    std::filesystem::copy_options::recursive);
			std::atexit([] { std::filesystem::remove_all(GetScratchProject()); });
			return new std::string(Path.string() + "/");
		}();
		return *Dir;
	}

	void WriteFile(const std::string& Path, const uint8_t* Data, size_t Size)
	{
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out.write(reinterpret_cast<const char*>(Data), (std::streamsize)Size);
	}

	FString InputText(const uint8_t* Data, size_t Size)
	{
		return FString::FromUtf8(std::string(reinterpret_cast<const char*>(Data), Size));
	}

	void CollectNow(int32 Period)
	{
		static int32 Count = 0;
		if (++Count % Period == 0)
		{
			FContentLoader::UnloadAllContent();
			CollectGarbage(RF_NoFlags);
		}
	}
}
