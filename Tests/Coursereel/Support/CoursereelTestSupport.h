// What the plug-in's tests share: a started game in a temporary project that holds the canonical
// widget blueprints, the test media, a user's hand on the controls, and a look inside the widgets.
#pragma once

#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Blueprint/UserWidget.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/ProgressBar.h"
#include "Components/ScrollBox.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Core/UI_TutoriaBase.h"
#include "Engine/Engine.h"
#include "EngineFixture.h"
#include "MediaPlayer.h"
#include "MediaSoundComponent.h"
#include "TestPlatform.h"
#include "Tutoria/UI_TutoriaList.h"
#include "Tutoria/UI_TutoriaSlot.h"
#include "UI_TutoriaSystem.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace CoursereelTest
{
	/** A file made by Tools/make-test-media.sh. */
	FString TestMedia(const char* Name);
	/** The URL a player reports for a file it opened by path. */
	FString FileUrl(const FString& Path);
	/** A file made by Tests/Coursereel/make-long-media.sh (ten-minutes.mp4, day.mp4). */
	FString LongMedia(const char* Name);

	/** Whole seconds (or a fraction) as media ticks. */
	inline int64 Ticks(double Seconds)
	{
		return (int64)(Seconds * (double)ETimespan::TicksPerSecond + (Seconds < 0.0 ? -0.5 : 0.5));
	}

	/** The media player asset the canonical player loads, with the engine's defaults but a known cache. */
	extern const std::string DefaultMediaPlayerAsset;

	/** The reading a player's members need: the tests look at what the widget holds, not how it got it. */
	struct FPlayerAccess : public UUI_TutoriaSystem
	{
		static UMediaPlayer* MediaPlayerOf(const UUI_TutoriaSystem* Player)
		{
			return Player->*(&FPlayerAccess::MediaPlayer);
		}
		static ETutoriaType TypeOf(const UUI_TutoriaSystem* Player) { return Player->*(&FPlayerAccess::TutoriaType); }
		static UWidgetAnimation* OpenBarOf(const UUI_TutoriaSystem* Player)
		{
			return Player->*(&FPlayerAccess::OpenBarAnimation);
		}
		static UWidgetAnimation* CloseBarOf(const UUI_TutoriaSystem* Player)
		{
			return Player->*(&FPlayerAccess::CloseBarAnimation);
		}
	};

	struct FListAccess : public UUI_TutoriaList
	{
		static UWidgetAnimation* OpenOf(const UUI_TutoriaList* List)
		{
			return List->*(&FListAccess::OpenPlayListAnimation);
		}
		static UWidgetAnimation* CloseOf(const UUI_TutoriaList* List)
		{
			return List->*(&FListAccess::ClosePlayListAnimation);
		}
	};

	struct FBaseAccess : public UUI_TutoriaBase
	{
		static UWidgetAnimation* Find(const UUI_TutoriaBase* Widget, const FString& Name)
		{
			return (Widget->*(&FBaseAccess::GetNameWidgetAnimation))(Name);
		}
	};

	/** A reflected property's value, by name (the private members the layout binds, the editable strings). */
	template<typename T>
	T& PropertyValue(UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(Name);
		check(Property);
		return *Property->ContainerPtrToValuePtr<T>(Object);
	}

	/** A widget of a user widget's tree by name and type; null when absent. */
	template<typename T>
	T* Widget(const UUserWidget* Owner, const TCHAR* Name)
	{
		return Cast<T>(Owner->GetWidgetFromName(Name));
	}

	/** The animation object of a widget blueprint class's own list, by its object name ("OpenBar_INST"). */
	UWidgetAnimation* ClassAnimation(UClass* Class, const TCHAR* ObjectName);

	/** Calls a reflected function by name through the engine's call path, as a binding by name does. */
	void CallByName(UObject* Object, const TCHAR* FunctionName, void* Parms = nullptr);
}

/**
 * A started game (GEngine with its world and a 1280 x 720 viewport) in a temporary project whose
 * Content holds the three canonical widget blueprints under Tutoria/UI and a media player asset at
 * Tutoria/Media/MediaPlayer_BP, and whose Media folder starts empty. The game runs as Windows with the WebM
 * player enabled, as the demo does. Everything is collected afterwards.
 */
class FCoursereelTest : public FEngineTest
{
protected:
	/** Puts the canonical blueprints and the media player asset in the project before the engine starts. */
	void PrepareProject() override;
	void TearDown() override;

	// [SECTION] The project

	/** The project folder, ending in "/". */
	const FString& ProjectDir() const { return ProjectFolder; }
	/** Writes Text to Content/RelativePath, making folders as needed; returns the file's full path. */
	FString WriteContent(const FString& RelativePath, const std::string& Text);
	/** Writes Text to RelativePath inside the project folder. */
	FString WriteProjectFile(const FString& RelativePath, const std::string& Text);
	void RemoveContent(const FString& RelativePath);
	/** Copies a test media file to Media/RelativePath; returns the copy's full path. */
	FString AddMedia(const FString& SourcePath, const FString& RelativePath);
	/** Copies a file to RelativePath inside the project folder; returns the copy's full path. */
	FString CopyIntoProject(const FString& SourcePath, const FString& RelativePath);
	void MakeProjectFolder(const FString& RelativePath);
	void RemoveProjectFolder(const FString& RelativePath);
	/** Moves the whole project (Content and Media) into RelativeFolder of the current one. */
	void RelocateProject(const FString& RelativeFolder);

	// [SECTION] Widgets

	/** The class a widget blueprint of the project compiles to ("/Game/Tutoria/UI/WBP_TutoriaSystem"). */
	UClass* LoadWidgetClass(const FString& PackagePath);
	/** A new player of the canonical blueprint (or of Class), not shown yet. */
	UUI_TutoriaSystem* CreatePlayer(UClass* Class = nullptr);
	/** A new player on the viewport: constructed, and one engine frame of no time run, in which its first lesson
	 * opened. */
	UUI_TutoriaSystem* ShowPlayer(UClass* Class = nullptr);
	UMediaPlayer* MediaPlayerOf(const UUI_TutoriaSystem* Player) const
	{
		return CoursereelTest::FPlayerAccess::MediaPlayerOf(Player);
	}
	/** A play list entry of the canonical blueprint for Path, on the viewport above the players: constructed. */
	UUI_TutoriaSlot* ShowEntry(const FString& Path, int32 ZOrder = 10);
	/** The shared media player asset at the default path. */
	UMediaPlayer* LoadDefaultMediaPlayer();
	/** ShowPlayer into Player and its media player into Media (null without one), then FindControls; fails the
	 * test when no player shows. */
	void ShowThePlayer(UClass* Class = nullptr);
	/** Where a suite looks up the widgets it works, once ShowThePlayer has shown the player. */
	virtual void FindControls() {}
	/** Calls Play on Target (or Player) by name, as the play list's entries do; returns what it returned. */
	bool PlayByName(UUI_TutoriaSystem* Target, const FString& Path);
	bool PlayByName(const FString& Path) { return PlayByName(Player, Path); }

	// [SECTION] Frames and the screen

	/** Frames of the engine's loop: media players, world, the viewport's widgets, the message timers. */
	void Tick(int32 Frames = 1, float DeltaSeconds = 1.0f / 60.0f);
	/** The on-screen debug lines, top first. */
	TArray<FScreenMessageString> ScreenMessages() const;

	// [SECTION] A user's hand, through the Slate application

	FVector2D CenterOf(const UWidget* Target) const;
	void Click(const UWidget* Target);
	/** Presses the slider where its value is Fraction of its range and releases there. */
	void ClickSlider(const USlider* Slider, float Fraction);
	/** Presses where the value is one fraction of the range, drags to the other in Steps and releases. */
	void DragSlider(const USlider* Slider, float FromFraction, float ToFraction, int32 Steps = 4);
	/** Opens the combo box with a click and clicks the row of Option. */
	void Select(UComboBoxString* Combo, const FString& Option);
	void MovePointer(const FVector2D& ScreenPosition);

	/** What ShowThePlayer showed. */
	UUI_TutoriaSystem* Player = nullptr;
	UMediaPlayer* Media = nullptr;

private:
	FString ProjectFolder;
	std::optional<FScopedTestPlatform> TestPlatform;
};
