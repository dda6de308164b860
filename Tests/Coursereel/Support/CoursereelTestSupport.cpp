/*
 * Builds a project folder on disk for each test, shows the tutorial player in it and works its
 * widgets with simulated pointer input. PrepareProject fills the folder, and tests then add,
 * replace or remove files before ShowThePlayer creates the widget, opens the first lesson and
 * stores the pointers the tests use. The file helpers resolve relative paths against
 * ProjectFolder, which RelocateProject changes together with the engine's project directory. The
 * pointer helpers ask Slate where a widget is drawn, so the widget has to be on the screen first.
 * SlotPlayRequest is shared by all tests, so it is unbound both before and after each one.
 */
#include "CoursereelTestSupport.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"

#include <filesystem>
#include <fstream>

namespace CoursereelTest
{
	FString TestMedia(const char* Name)
	{
		// The leading :: selects the global function; without it this function would call itself
		// without end.
		return FString::FromUtf8(::TestMedia(Name));
	}

	FString FileUrl(const FString& Path)
	{
		return TEXT("file://") + Path;
	}

	FString LongMedia(const char* Name)
	{
		return FString(COURSEREEL_LONG_MEDIA_DIR) / FString(Name);
	}

	const std::string DefaultMediaPlayerAsset = R"json({
	"Class": "MediaPlayer",
	"Properties": {"PlayOnOpen": true, "Loop": false, "CacheBehind": "00:00:03"}
})json";

	UWidgetAnimation* ClassAnimation(UClass* Class, const TCHAR* ObjectName)
	{
		// A native class has no animation list, so the cast fails and the result is null. Only the
		// class's own list is searched, not those of its parents.
		UWidgetBlueprintGeneratedClass* WidgetClass = Cast<UWidgetBlueprintGeneratedClass>(Class);
		if (!WidgetClass)
		{
			return nullptr;
		}
		for (UWidgetAnimation* Animation : WidgetClass->Animations)
		{
			// Case matters here because FString's == ignores it, and a class may hold both
			// "Pulse_INST" and "PULSE_INST".
			if (Animation && Animation->GetName().Equals(ObjectName, ESearchCase::CaseSensitive))
			{
				return Animation;
			}
		}
		return nullptr;
	}

	void CallByName(UObject* Object, const TCHAR* FunctionName, void* Parms)
	{
		UFunction* Function = Object->FindFunction(FunctionName);
		ASSERT_NE(Function, nullptr) << "no reflected function " << FString(FunctionName).ToUtf8();
		// Parms is both input and output: a return value is written back into the caller's struct.
		Object->ProcessEvent(Function, Parms);
	}
}

namespace
{
	std::filesystem::path ToPath(const FString& Path)
	{
		return std::filesystem::path(Path.ToUtf8());
	}

	void WriteFile(const std::filesystem::path& Path, const std::string& Text)
	{
		// An output stream does not create folders, so they have to exist before the file is
		// opened.
		std::filesystem::create_directories(Path.parent_path());
		// The temporary stream closes at the end of this statement, so the text is written out
		// before the function returns. Binary mode keeps line ends as they are.
		std::ofstream(Path, std::ios::binary) << Text;
	}
}

// [SECTION] Set-up

void FCoursereelTest::PrepareProject()
{
	ProjectFolder = Project->GetDir();
	// Kept in an optional so that TearDown can end the override at a chosen point instead of when
	// the fixture is destroyed.
	TestPlatform.emplace(TEXT("Windows"), FScopedTestPlatform::WithWebM());
	const std::filesystem::path Dir = ToPath(ProjectFolder);
	std::filesystem::create_directories(Dir / "Content" / "Tutoria" / "UI");
	std::filesystem::create_directories(Dir / "Media");
	// The whole folder: the player's blueprint uses the widgets and pictures beside it.
	for (const std::filesystem::directory_entry& Entry :
	    std::filesystem::directory_iterator(std::filesystem::path(COURSEREEL_CANONICAL_UI_DIR)))
	{
		std::filesystem::copy_file(Entry.path(), Dir / "Content" / "Tutoria" / "UI" / Entry.path().filename(),
		    std::filesystem::copy_options::overwrite_existing);
	}
	WriteContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"), CoursereelTest::DefaultMediaPlayerAsset);

	// Whatever an earlier test bound is gone with its player; start every test unbound.
	SlotPlayRequest.Unbind();
}

void FCoursereelTest::TearDown()
{
	// The base teardown runs first, while the platform override still holds. The raw pointers are
	// cleared last, since they do not keep their objects alive.
	FEngineTest::TearDown();
	TestPlatform.reset();
	SlotPlayRequest.Unbind();
	Player = nullptr;
	Media = nullptr;
}

// [SECTION] The project

FString FCoursereelTest::WriteContent(const FString& RelativePath, const std::string& Text)
{
	return WriteProjectFile(FString(TEXT("Content")) / RelativePath, Text);
}

FString FCoursereelTest::WriteProjectFile(const FString& RelativePath, const std::string& Text)
{
	const std::filesystem::path Path = ToPath(ProjectFolder) / RelativePath.ToUtf8();
	WriteFile(Path, Text);
	return FString::FromUtf8(Path.string());
}

void FCoursereelTest::RemoveContent(const FString& RelativePath)
{
	// A file that is not there is no error, so a test may remove content without checking for it.
	std::filesystem::remove(ToPath(ProjectFolder) / "Content" / RelativePath.ToUtf8());
}

FString FCoursereelTest::AddMedia(const FString& SourcePath, const FString& RelativePath)
{
	return CopyIntoProject(SourcePath, FString(TEXT("Media")) / RelativePath);
}

FString FCoursereelTest::CopyIntoProject(const FString& SourcePath, const FString& RelativePath)
{
	const std::filesystem::path Path = ToPath(ProjectFolder) / RelativePath.ToUtf8();
	std::filesystem::create_directories(Path.parent_path());
	// A second copy to the same path replaces the first.
	std::filesystem::copy_file(ToPath(SourcePath), Path, std::filesystem::copy_options::overwrite_existing);
	return FString::FromUtf8(Path.string());
}

void FCoursereelTest::MakeProjectFolder(const FString& RelativePath)
{
	std::filesystem::create_directories(ToPath(ProjectFolder) / RelativePath.ToUtf8());
}

void FCoursereelTest::RemoveProjectFolder(const FString& RelativePath)
{
	// Removes the folder with everything in it. An empty RelativePath would name the project
	// folder itself.
	std::filesystem::remove_all(ToPath(ProjectFolder) / RelativePath.ToUtf8());
}

void FCoursereelTest::RelocateProject(const FString& RelativeFolder)
{
	const std::filesystem::path From = ToPath(ProjectFolder);
	const std::filesystem::path To = From / RelativeFolder.ToUtf8();
	std::filesystem::create_directories(To);
	for (const char* Folder : {"Content", "Media"})
	{
		// The target lies inside the project folder, which cannot be moved into itself, so its two
		// subfolders are moved one at a time.
		std::filesystem::rename(From / Folder, To / Folder);
	}
	// The slash is put back because ProjectDir promises one. ProjectFolder and the engine's
	// directory have to change together, or the helpers would write where the engine does not
	// look.
	ProjectFolder = FString::FromUtf8(To.string()) + TEXT("/");
	FPaths::SetProjectDir(ProjectFolder);
}

// [SECTION] Widgets

UClass* FCoursereelTest::LoadWidgetClass(const FString& PackagePath)
{
	// Adds the object name of the generated class: "/Game/Tutoria/UI/WBP_TutoriaSystem" becomes
	// "/Game/Tutoria/UI/WBP_TutoriaSystem.WBP_TutoriaSystem_C".
	const FString ObjectPath = PackagePath + TEXT(".") + FPaths::GetCleanFilename(PackagePath) + TEXT("_C");
	return Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, *ObjectPath));
}

UUI_TutoriaSystem* FCoursereelTest::CreatePlayer(UClass* Class)
{
	if (!Class)
	{
		Class = LoadWidgetClass(TEXT("/Game/Tutoria/UI/WBP_TutoriaSystem"));
	}
	// EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
	// The null goes on to the caller.
	EXPECT_NE(Class, nullptr) << "the canonical player blueprint does not load";
	return Class ? CreateWidget<UUI_TutoriaSystem>(World, Class) : nullptr;
}

UUI_TutoriaSystem* FCoursereelTest::ShowPlayer(UClass* Class)
{
	// This local hides the member of the same name; only ShowThePlayer sets the member, so tests
	// that call ShowPlayer directly keep their own pointer.
	UUI_TutoriaSystem* Player = CreatePlayer(Class);
	if (Player)
	{
		Player->AddToViewport();
		// Media opens on the engine tick after the request: a frame that takes no time opens the first lesson.
		GEngine->Tick(0.0f);
	}
	return Player;
}

UUI_TutoriaSlot* FCoursereelTest::ShowEntry(const FString& Path, int32 ZOrder)
{
	UClass* Class = LoadWidgetClass(TEXT("/Game/Tutoria/UI/WBP_TutoriaSlot"));
	EXPECT_NE(Class, nullptr) << "the canonical entry blueprint does not load";
	UUI_TutoriaSlot* Entry = Class ? CreateWidget<UUI_TutoriaSlot>(World, Class) : nullptr;
	if (Entry)
	{
		Entry->TutoriaPath = Path;
		// On the viewport an entry spans the screen; only its button is meant to take the pointer.
		Entry->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		Entry->AddToViewport(ZOrder);
	}
	return Entry;
}

UMediaPlayer* FCoursereelTest::LoadDefaultMediaPlayer()
{
	return Cast<UMediaPlayer>(
	    StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
}

void FCoursereelTest::ShowThePlayer(UClass* Class)
{
	Player = ShowPlayer(Class);
	// Returns before the null player is read by MediaPlayerOf or by a suite's FindControls.
	ASSERT_NE(Player, nullptr);
	Media = MediaPlayerOf(Player);
	FindControls();
}

bool FCoursereelTest::PlayByName(UUI_TutoriaSystem* Target, const FString& Path)
{
	// Laid out as the reflected function expects: the argument first, then the return value. It
	// starts as false, which is also the result when no function of that name is found.
	struct
	{
		FString InPath;
		bool ReturnValue;
	} Parms{Path, false};
	CoursereelTest::CallByName(Target, TEXT("Play"), &Parms);
	return Parms.ReturnValue;
}

// [SECTION] Frames and the screen

void FCoursereelTest::Tick(int32 Frames, float DeltaSeconds)
{
	TickFrames(Frames, DeltaSeconds);
}

TArray<FScreenMessageString> FCoursereelTest::ScreenMessages() const
{
	return Engine->GetOnScreenDebugMessages();
}

// [SECTION] Input

FVector2D FCoursereelTest::CenterOf(const UWidget* Target) const
{
	FGeometry Geometry;
	const bool bShown = Target && FSlateApplication::Get().FindWidgetGeometry(Target, Geometry);
	EXPECT_TRUE(bShown) << "the widget is not on the screen";
	// A widget at (100, 50) with size 40 x 20 gives (120, 60). The fallback point lies off the
	// screen, so a click that follows a failed lookup lands on nothing.
	return bShown ? Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5f : FVector2D(-1.0f, -1.0f);
}

void FCoursereelTest::Click(const UWidget* Target)
{
	FSlateApplication::Get().ProcessClick(CenterOf(Target));
}

namespace
{
	FVector2D SliderPoint(const USlider* Slider, float Fraction)
	{
		FGeometry Geometry;
		EXPECT_TRUE(Slider && FSlateApplication::Get().FindWidgetGeometry(Slider, Geometry));
		// Fraction is not clamped here; the volume tests pass 1.5 and -0.5 to drag past the ends
		// of the track.
		return USlider::GetTrackPoint(Geometry, Fraction);
	}
}

void FCoursereelTest::ClickSlider(const USlider* Slider, float Fraction)
{
	FSlateApplication::Get().ProcessClick(SliderPoint(Slider, Fraction));
}

void FCoursereelTest::DragSlider(const USlider* Slider, float FromFraction, float ToFraction, int32 Steps)
{
	// Both points are worked out before the drag begins, so nothing that moves during it can shift
	// the target.
	FSlateApplication::Get().ProcessDrag(SliderPoint(Slider, FromFraction), SliderPoint(Slider, ToFraction), Steps);
}

void FCoursereelTest::Select(UComboBoxString* Combo, const FString& Option)
{
	// Looked up before the box is opened, so a missing option fails by name and leaves no list
	// open on the screen.
	const int32 Index = Combo->FindOptionIndex(Option);
	ASSERT_NE(Index, INDEX_NONE) << "no option " << Option.ToUtf8();
	Click(Combo);
	ASSERT_TRUE(Combo->IsOpen());
	FGeometry Row;
	// A row has a place on the screen only while the list is open, hence the click and the check
	// before this.
	ASSERT_TRUE(Combo->GetShownOptionRow(Index, Row)) << "option " << Option.ToUtf8() << " is not drawn";
	FSlateApplication::Get().ProcessClick(Row.GetAbsolutePosition() + Row.GetAbsoluteSize() * 0.5f);
}

void FCoursereelTest::MovePointer(const FVector2D& ScreenPosition)
{
	FSlateApplication::Get().ProcessMouseMove(ScreenPosition);
}
