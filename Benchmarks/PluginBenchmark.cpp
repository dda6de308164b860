// The plug-in's two costs on the game thread: one NativeTick of a constructed player whose media
// player is playing (slider, cache bar, clock and bar countdown), and of one whose start time waits
// for the media to open, in nanoseconds; and one whole construction of a player (load, discovery of
// a Media folder of 1,000 files and the lessons' play list of them, first open, bindings), with the
// play list the shared media player already plays from and with one made anew.
//
//   PluginBenchmark [benchmark flags]
//
// Each benchmark runs in a temporary project holding the demo's canonical player blueprint.

#include "BenchmarkEngine.h"
#include "CoreMinimal.h"
#include "MediaPlayer.h"
#include "TempFolder.h"
#include "TestMedia.h"
#include "TestPlatform.h"
#include "UI_TutoriaSystem.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;

	/** The player's frame, reached as the engine reaches it. */
	struct FTickAccess : public UUI_TutoriaSystem
	{
		using FTick = void (UUI_TutoriaSystem::*)(const FGeometry&, float);
		static FTick Tick() { return &FTickAccess::NativeTick; }
	};

	/** A project folder with the canonical player and a media player asset; removed with the object. */
	class FBenchmarkProject
	{
	public:
		explicit FBenchmarkProject(int32 MediaFiles)
		{
			std::filesystem::create_directories(Dir / "Content" / "Tutoria" / "UI");
			std::filesystem::create_directories(Dir / "Content" / "Tutoria" / "Media");
			std::filesystem::create_directories(Dir / "Media");
			for (const char* Name : {"WBP_TutoriaSystem.uasset", "WBP_TutoriaVideo.uasset",
			         "WBP_TutoriaPlayPause.uasset", "PausedIcon.png"})
			{
				std::filesystem::copy_file(std::filesystem::path(COURSEREEL_CANONICAL_UI_DIR) / Name,
				    Dir / "Content" / "Tutoria" / "UI" / Name);
			}
			std::ofstream(Dir / "Content" / "Tutoria" / "Media" / "MediaPlayer_BP.uasset")
			    << R"({"Class": "MediaPlayer", "Properties": {"PlayOnOpen": true, "Loop": true}})";
			// The first of the listing is real media, long enough never to end; the rest only need to be listed.
			std::filesystem::copy_file(std::filesystem::path(TestMedia("long.mp4")), Dir / "Media" / "0000-lesson.mp4");
			for (int32 Index = 1; Index < MediaFiles; ++Index)
			{
				char Name[64];
				std::snprintf(Name, sizeof(Name), "Lessons %02d/%04d-lesson.mp4", Index / 100, Index);
				const std::filesystem::path Path = Dir / "Media" / Name;
				std::filesystem::create_directories(Path.parent_path());
				std::ofstream(Path) << "not media";
			}
			Game.emplace(FString::FromUtf8(Dir.string()) + TEXT("/"));
			Engine = Game->Engine;
			PlayerClass =
			    FBenchmarkEngine::LoadWidgetClass(TEXT("/Game/Tutoria/UI/WBP_TutoriaSystem.WBP_TutoriaSystem_C"));
		}

		UUI_TutoriaSystem* ShowPlayer() { return Game->Show<UUI_TutoriaSystem>(PlayerClass); }

		UEngine* Engine = nullptr;
		UClass* PlayerClass = nullptr;

	private:
		const FTempFolder Folder{"coursereel-bench"};
		const std::filesystem::path Dir = Folder.Path();
		/** Started once the folder holds the project; stopped before the folder goes. */
		std::optional<FBenchmarkEngine> Game;
	};

	void PlayerNativeTick(benchmark::State& State)
	{
		FBenchmarkProject Project(1);
		UUI_TutoriaSystem* Player = Project.ShowPlayer();
		UMediaPlayer* Media = Cast<UMediaPlayer>(
		    StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
		// Media opens on the engine frame after it was asked for.
		Project.Engine->Tick(0.0f);
		if (!Player || !Media || !Media->IsPlaying())
		{
			State.SkipWithError("no constructed player with a playing media player");
			return;
		}
		// Somewhere in the middle of the hour, so that every field of the clock has digits to write.
		Media->Seek(FTimespan(0, 31, 7));
		const FGeometry Geometry(FVector2D(0.0f, 0.0f), FVector2D(1280.0f, 720.0f));
		const FTickAccess::FTick Tick = FTickAccess::Tick();
		for (auto _ : State)
		{
			(Player->*Tick)(Geometry, FrameTime);
		}
		Player->RemoveFromParent();
	}
	BENCHMARK(PlayerNativeTick)->Unit(benchmark::kNanosecond);

	/** The frame's cost while a start time waits: PlayMediaByLocal asked, the media player not ticked yet. */
	void PlayerNativeTickWhileTheStartTimeWaits(benchmark::State& State)
	{
		FBenchmarkProject Project(1);
		UUI_TutoriaSystem* Player = Project.ShowPlayer();
		UMediaPlayer* Media = Cast<UMediaPlayer>(
		    StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
		Project.Engine->Tick(0.0f);
		UFunction* PlayMediaByLocal = Player ? Player->FindFunction(FName(TEXT("PlayMediaByLocal"))) : nullptr;
		if (!Media || !PlayMediaByLocal || !Media->Seek(FTimespan(0, 31, 7)))
		{
			State.SkipWithError("no constructed player with an open media player");
			return;
		}
		struct
		{
			FString InPath;
		} Parms{Media->GetUrl().RightChop(7)};
		Player->ProcessEvent(PlayMediaByLocal, &Parms);
		if (!Media->IsPreparing())
		{
			State.SkipWithError("the media did not start opening");
			return;
		}
		const FGeometry Geometry(FVector2D(0.0f, 0.0f), FVector2D(1280.0f, 720.0f));
		const FTickAccess::FTick Tick = FTickAccess::Tick();
		for (auto _ : State)
		{
			(Player->*Tick)(Geometry, FrameTime);
		}
		Project.Engine->Tick(0.0f);
		if (Media->GetTime() != FTimespan(0, 31, 7))
		{
			State.SkipWithError("the waiting start time was not applied once the media opened");
		}
		Player->RemoveFromParent();
	}
	BENCHMARK(PlayerNativeTickWhileTheStartTimeWaits)->Unit(benchmark::kNanosecond);

	/**
	 * Shows and removes the player over and over, timing only its construction. With CloseFirst the media player is
	 * closed (untimed) before each one; the garbage is collected every CollectEvery players.
	 */
	void MeasurePlayerConstruction(
	    benchmark::State& State, FBenchmarkProject& Project, UMediaPlayer* CloseFirst, int32 CollectEvery)
	{
		int32 Made = 0;
		for (auto _ : State)
		{
			if (CloseFirst)
			{
				State.PauseTiming();
				CloseFirst->Close();
				State.ResumeTiming();
			}
			UUI_TutoriaSystem* Player = Project.ShowPlayer();
			State.PauseTiming();
			if (!Player)
			{
				State.SkipWithError("no player");
				break;
			}
			Player->RemoveFromParent();
			if (++Made % CollectEvery == 0)
			{
				CollectGarbage();
			}
			State.ResumeTiming();
		}
	}

	void PlayerConstructionWithAThousandMediaFiles(benchmark::State& State)
	{
		FBenchmarkProject Project(1000);
		if (!Project.PlayerClass)
		{
			State.SkipWithError("the canonical player blueprint does not load");
			return;
		}
		MeasurePlayerConstruction(State, Project, nullptr, 64);
	}
	BENCHMARK(PlayerConstructionWithAThousandMediaFiles)->Unit(benchmark::kMicrosecond);

	/**
	 * The same, with the media player closed before each construction, so that none can take the lessons' play list
	 * the media player was playing from: each one makes its 1,000 file media sources.
	 */
	void PlayerConstructionWithAThousandMediaFilesAndANewPlayList(benchmark::State& State)
	{
		FBenchmarkProject Project(1000);
		UMediaPlayer* Media = Cast<UMediaPlayer>(
		    StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
		if (!Project.PlayerClass || !Media)
		{
			State.SkipWithError("the canonical player blueprint or the media player does not load");
			return;
		}
		MeasurePlayerConstruction(State, Project, Media, 16);
	}
	BENCHMARK(PlayerConstructionWithAThousandMediaFilesAndANewPlayList)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	// The demo's platform and player plug-ins, so that its .mp4 and .webm files open.
	const FScopedTestPlatform Platform(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
