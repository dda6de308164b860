// The player's construction: the media player load, the content search when the path fails, the two
// red messages, the mode, and the bindings of every control to its handler.
#include "CoursereelTestSupport.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "ShippingForm.h"

using namespace CoursereelTest;

namespace
{
	// Both texts are spelled out here instead of being taken from the player, so that a changed
	// wording fails the tests.
	const FString MessageA =
	    TEXT("The instance named %s can't be found. Please check whether the name of mediaplayer has "
	         "been modified or deleted.");
	const FString MessageB = TEXT("%s.MediaPlayer=NULL,Please check whether the instance is assigned a value.");

	// Fills in the asset name the player searched for, the value of MediaPlayerName.
	FString MessageAFor(const FString& Name)
	{
		return MessageA.Replace(TEXT("%s"), *Name, ESearchCase::CaseSensitive);
	}

	// Uses the name of the player object, which differs from one player to the next, so the
	// expected text can only be built once the player exists.
	FString MessageBFor(const UObject* Player)
	{
		return MessageB.Replace(TEXT("%s"), *Player->GetName(), ESearchCase::CaseSensitive);
	}

	class PlayerConstruction : public FCoursereelTest
	{
	protected:
		/** A player whose editable strings are set on the instance before it is shown, as a placement does. */
		UUI_TutoriaSystem* ShowPlayerWith(const FString& Paths, const FString& Name)
		{
			// CreatePlayer makes the widget without constructing it; AddToViewport runs the
			// construction that reads both strings. Setting them after that call would be too late
			// for the first load.
			UUI_TutoriaSystem* Player = CreatePlayer();
			if (Player)
			{
				// PropertyValue returns a reference, so the assignment writes into the instance
				// itself.
				PropertyValue<FString>(Player, TEXT("MediaPlayerPaths")) = Paths;
				PropertyValue<FString>(Player, TEXT("MediaPlayerName")) = Name;
				Player->AddToViewport();
			}
			return Player;
		}

		// Refers to the live property and not to a copy, because construction may rewrite the path
		// when its search finds the asset elsewhere.
		static const FString& PathsOf(UUI_TutoriaSystem* Player)
		{
			return PropertyValue<FString>(Player, TEXT("MediaPlayerPaths"));
		}

		// Keeps the order of the screen, newest first, so tests that compare whole lists check the
		// order as well as the wording.
		TArray<FString> MessageTexts() const
		{
			TArray<FString> Texts;
			for (const FScreenMessageString& Message : ScreenMessages())
			{
				Texts.Add(Message.ScreenMessage);
			}
			return Texts;
		}
	};
}

// [SECTION] The load by path

TEST_F(PlayerConstruction, DefaultSetupLoadsByPathBindsTheEndAndShowsNothing)
{
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlayer* MediaPlayer = MediaPlayerOf(Player);
	ASSERT_NE(MediaPlayer, nullptr);
	// A second load of the default path must give the very same object; the player and anything
	// else that loads the asset then share one playback state.
	EXPECT_EQ(MediaPlayer, LoadDefaultMediaPlayer()) << "the shared asset, not a copy";
	EXPECT_EQ(PathsOf(Player), FString(TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
	EXPECT_TRUE(MediaPlayer->OnEndReached.Contains(Player, TEXT("FinshPlayMovie")));
	EXPECT_EQ(ScreenMessages().Num(), 0);

	EXPECT_EQ(FPlayerAccess::TypeOf(Player), ETutoriaType::Embedded);
	EXPECT_EQ(Widget<UCheckBox>(Player, TEXT("ScreenButton"))->GetCheckedState(), ECheckBoxState::Checked);
	EXPECT_EQ(FPlayerAccess::OpenBarOf(Player), ClassAnimation(Player->GetClass(), TEXT("OpenBar_INST")));
	EXPECT_EQ(FPlayerAccess::CloseBarOf(Player), ClassAnimation(Player->GetClass(), TEXT("CloseBar_INST")));
	// The two comparisons above would also hold if both sides were null, so the animations are
	// checked for existence separately.
	EXPECT_NE(FPlayerAccess::OpenBarOf(Player), nullptr);
	EXPECT_NE(FPlayerAccess::CloseBarOf(Player), nullptr);
}

// Looks at a player between creation and construction. No media player, no sound component and not
// yet the Embedded mode: all three are the work of construction.
TEST_F(PlayerConstruction, ConstructorDefaultsAndNotYetConstructedMode)
{
	UUI_TutoriaSystem* Player = CreatePlayer();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(MediaPlayerOf(Player), nullptr);
	EXPECT_EQ(FPlayerAccess::TypeOf(Player), ETutoriaType::Viewport) << "zero-filled until construction";
	EXPECT_EQ(PropertyValue<UMediaSoundComponent*>(Player, TEXT("MediaSoundComponent")), nullptr);
}

// [SECTION] Bindings

namespace
{
	// One event of one control and the player function it must call. All three are names resolved
	// at run time, so a misspelling here shows up as a failing test and not as a compile error.
	struct FBinding
	{
		const TCHAR* Widget;
		const TCHAR* Event;
		const TCHAR* Handler;
	};

	/** Every control event the construction binds, and to what. */
	const FBinding Bindings[] = {
	    {TEXT("PreviousButton"), TEXT("OnClicked"), TEXT("Previous")},
	    {TEXT("NestButton"), TEXT("OnClicked"), TEXT("Next")},
	    {TEXT("ComboResolution"), TEXT("OnSelectionChanged"), TEXT("Resolution")},
	    {TEXT("ComboPlaySpeed"), TEXT("OnSelectionChanged"), TEXT("PlaySpeed")},
	    {TEXT("MovieProgress"), TEXT("OnValueChanged"), TEXT("ChangedValue")},
	    {TEXT("ReplayButton"), TEXT("OnClicked"), TEXT("Replay")},
	    {TEXT("PauseButton"), TEXT("OnClicked"), TEXT("Pause")},
	    {TEXT("MovieProgress"), TEXT("OnMouseCaptureBegin"), TEXT("MouseCaptureBegin")},
	    {TEXT("MovieProgress"), TEXT("OnMouseCaptureEnd"), TEXT("MouseCaptureEnd")},
	    {TEXT("VolumeButton"), TEXT("OnCheckStateChanged"), TEXT("ClickedCheckBoxVolume")},
	    {TEXT("SuspendButton"), TEXT("OnCheckStateChanged"), TEXT("ClickedCheckBox")},
	    {TEXT("ScreenButton"), TEXT("OnCheckStateChanged"), TEXT("ClickedCheckBoxScreen")},
	    {TEXT("VolumeProgress"), TEXT("OnValueChanged"), TEXT("ChangedVoiceValue")},
	};

	/** The bindings of one event of a widget, read through its reflected delegate property. */
	const FMulticastScriptDelegate& EventOf(UObject* Object, const TCHAR* Event)
	{
		return PropertyValue<FMulticastScriptDelegate>(Object, Event);
	}

	// Returns one name per binding that leads to this player and skips those of other objects. A
	// function bound twice appears twice, which lets the callers detect duplicates by comparing
	// lists.
	TArray<FString> HandlersOf(UObject* Source, const TCHAR* Event, const UObject* Player)
	{
		TArray<FString> Handlers;
		for (const FScriptDelegate& Binding : EventOf(Source, Event).GetInvocationList())
		{
			// Compares the bare pointer, without the check for unreachable objects that the plain
			// accessor makes.
			if (Binding.GetUObjectEvenIfUnreachable() == Player)
			{
				Handlers.Add(Binding.GetFunctionName().ToString());
			}
		}
		return Handlers;
	}

	// Goes through the whole table and expects a list of exactly one handler per event, so a
	// missing, a wrong and a doubled binding all fail. The assertion inside leaves only this
	// helper; the calling test carries on.
	void ExpectSingleBindings(UUI_TutoriaSystem* Player, UMediaPlayer* MediaPlayer, const char* When)
	{
		for (const FBinding& Binding : Bindings)
		{
			UObject* Source = Player->GetWidgetFromName(Binding.Widget);
			ASSERT_NE(Source, nullptr) << FString(Binding.Widget).ToUtf8();
			const TArray<FString> Expected = {Binding.Handler};
			EXPECT_EQ(HandlersOf(Source, Binding.Event, Player), Expected)
			    << When << ": " << FString(Binding.Widget).ToUtf8() << "." << FString(Binding.Event).ToUtf8();
		}
		// The end event belongs to the media player and not to a widget, so it cannot be a row of
		// the table.
		const TArray<FString> End = {TEXT("FinshPlayMovie")};
		EXPECT_EQ(HandlersOf(MediaPlayer, TEXT("OnEndReached"), Player), End) << When;
	}
}

TEST_F(PlayerConstruction, EveryControlIsBoundToItsHandlerOnceEvenAfterASecondConstruction)
{
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	ExpectSingleBindings(Player, MediaPlayerOf(Player), "first construction");
	// These widgets only display something. They have no row in the table, but the layout must
	// still contain them.
	for (const TCHAR* Unbound :
	    {TEXT("VideoCacheLoading"), TEXT("VolumeValue"), TEXT("PauseImage"), TEXT("PlayTimeText")})
	{
		EXPECT_NE(Player->GetWidgetFromName(Unbound), nullptr) << FString(Unbound).ToUtf8();
	}

	// Removing and adding the same widget constructs it again while the bindings of the first time
	// may still be there. Each event must end up with one entry, not two.
	Player->RemoveFromParent();
	Player->AddToViewport();
	ExpectSingleBindings(Player, MediaPlayerOf(Player), "second construction");
}

TEST_F(PlayerConstruction, AfterASecondConstructionOneClickRunsItsHandlerOnce)
{
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	// Added after the first construction, which therefore found nothing to open. The second
	// construction discovers the file, so the toggle has something to pause.
	AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
	Player->RemoveFromParent();
	Player->AddToViewport();
	Tick(1, 0.0f);
	UMediaPlayer* MediaPlayer = MediaPlayerOf(Player);
	ASSERT_TRUE(MediaPlayer->IsPlaying());

	// The toggle run twice would leave the media playing.
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	EXPECT_FALSE(MediaPlayer->IsPlaying());
	EXPECT_EQ(Widget<UCheckBox>(Player, TEXT("SuspendButton"))->GetCheckedState(), ECheckBoxState::Checked);
}

// [SECTION] The content search and the messages

namespace
{
	// One search: the files in the content folder, the two strings set on the player, and the
	// outcome. Rows are filled by position, so a new field changes the meaning of every row that
	// follows the old order.
	struct FSearchCase
	{
		const char* Label;
		/** Content files to write; the default asset is removed first. */
		TArray<std::pair<const TCHAR*, const char*>> Files;
		// MediaPlayerPaths before construction. It is tried first, and the search starts only if
		// it yields no media player.
		const TCHAR* Paths;
		// MediaPlayerName, the file name without extension that the search compares.
		const TCHAR* Name;
		/** MediaPlayerPaths after construction. */
		const TCHAR* ExpectedPaths;
		bool bExpectMediaPlayer;
		// Set only when no file matches the name. A matching file that yields no media player
		// gives message B alone, as the rows with the play list and the broken file show.
		bool bExpectMessageA;
	};

	void PrintTo(const FSearchCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// Contents for the files the tests write: a media player that plays on opening, two readable
	// assets of other classes, and a text that cannot be parsed as an asset.
	const char* const PlayerAsset = R"json({"Class": "MediaPlayer", "Properties": {"PlayOnOpen": true}})json";
	const char* const Playlist = R"json({"Class": "MediaPlaylist", "Properties": {"Items": []}})json";
	const char* const NotJson = "this is no asset";
	const char* const MediaTexture = R"json({"Class": "MediaTexture", "Properties": {}})json";

	// Derives from PlayerConstruction to use its helpers for setting the strings and reading the
	// messages.
	class PlayerSearch : public PlayerConstruction, public ::testing::WithParamInterface<FSearchCase>
	{
	};
}

TEST_P(PlayerSearch, FindsTheAssetByWholeFileNameAndReportsWhatIsMissing)
{
	SKIP_IN_SHIPPING("what is missing is not shown on screen");
	const FSearchCase& Case = GetParam();
	// Each row starts without the default asset; a row that needs a file at that place writes it
	// again with contents of its own.
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	for (const auto& File : Case.Files)
	{
		WriteContent(File.first, File.second);
	}
	UUI_TutoriaSystem* Shown = ShowPlayerWith(Case.Paths, Case.Name);
	ASSERT_NE(Shown, nullptr);

	EXPECT_EQ(PathsOf(Shown), FString(Case.ExpectedPaths));
	EXPECT_EQ(MediaPlayerOf(Shown) != nullptr, Case.bExpectMediaPlayer);
	// Built in screen order, newest first. Nothing found gives B then A, a match without a media
	// player gives B only, and success gives an empty list, so an unexpected message fails too.
	TArray<FString> Expected;
	if (!Case.bExpectMediaPlayer)
	{
		Expected.Add(MessageBFor(Shown));
	}
	if (Case.bExpectMessageA)
	{
		Expected.Add(MessageAFor(Case.Name)); // older, so below B
	}
	EXPECT_EQ(MessageTexts(), Expected) << FString::Join(MessageTexts(), TEXT("\n")).ToUtf8();
}

// A file path becomes a package path by putting /Game in place of the content folder and dropping
// the extension: "Lessons/Week 1/Assets/MediaPlayer_BP.uasset" turns into "/Game/Lessons/Week
// 1/Assets/MediaPlayer_BP". In the row on full-path order "A/Deep" wins over "b" and "C" although
// it lies deeper, because the path decides and not the depth.
INSTANTIATE_TEST_SUITE_P(Table, PlayerSearch,
    ::testing::Values(
        FSearchCase{"WrongPathFileInTutoriaMedia", {{TEXT("Tutoria/Media/MediaPlayer_BP.uasset"), PlayerAsset}},
            TEXT("/Game/Wrong/MediaPlayer_BP"), TEXT("MediaPlayer_BP"), TEXT("/Game/Tutoria/Media/MediaPlayer_BP"),
            true, false},
        FSearchCase{"MovedDeeper", {{TEXT("Lessons/Week 1/Assets/MediaPlayer_BP.uasset"), PlayerAsset}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"),
            TEXT("/Game/Lessons/Week 1/Assets/MediaPlayer_BP"), true, false},
        FSearchCase{"NameMatchesIgnoringCaseAndKeepsTheFilesCase", {{TEXT("Other/mediaplayer_bp.uasset"), PlayerAsset}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"), TEXT("/Game/Other/mediaplayer_bp"),
            true, false},
        // The extension is matched and removed ignoring case; the package path then names a file
        // "MEDIAPLAYER_BP.uasset", which the editor on Linux finds as MEDIAPLAYER_BP.UASSET.
        FSearchCase{"ExtensionIgnoresCase", {{TEXT("Other/MEDIAPLAYER_BP.UASSET"), PlayerAsset}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"), TEXT("/Game/Other/MEDIAPLAYER_BP"),
            true, false},
        FSearchCase{"OnlyWholeFileNames",
            {{TEXT("A/MediaPlayer_BP.uasset.bak"), PlayerAsset}, {TEXT("A/MediaPlayer_BP2.uasset"), PlayerAsset},
                {TEXT("A/MediaPlayer_BP.umap"), PlayerAsset}, {TEXT("A/XMediaPlayer_BP.uasset"), PlayerAsset},
                {TEXT("A/MediaPlayer_BP"), PlayerAsset}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"),
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), false, true},
        FSearchCase{"NeitherPathNorName", {}, TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"),
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), false, true},
        FSearchCase{"FoundFileHoldsNoMediaPlayer", {{TEXT("Tutoria/Media/MediaPlayer_BP.uasset"), Playlist}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"),
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), false, false},
        // Only a path that holds a media player is kept.
        FSearchCase{"FoundFileIsBroken", {{TEXT("Elsewhere/MediaPlayer_BP.uasset"), NotJson}},
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"),
            TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), false, false},
        FSearchCase{"EmptyNameMatchesOnlyAFileNamedDotUasset",
            {{TEXT("Named/x.uasset"), PlayerAsset}, {TEXT("Bare/.uasset"), PlayerAsset}},
            TEXT("/Game/Tutoria/Media/Missing"), TEXT(""), TEXT("/Game/Tutoria/Media/Missing"), false, false},
        // The search goes on past assets of that name that are something else, broken or not.
        FSearchCase{"EarlierAssetsOfThatNameThatAreNoPlayerArePassedOver",
            {{TEXT("AAA/MediaPlayer_BP.uasset"), MediaTexture}, {TEXT("AAB/MediaPlayer_BP.uasset"), NotJson},
                {TEXT("Tutoria/Media/MediaPlayer_BP.uasset"), PlayerAsset}},
            TEXT("/Game/Wrong/MediaPlayer_BP"), TEXT("MediaPlayer_BP"), TEXT("/Game/Tutoria/Media/MediaPlayer_BP"),
            true, false},
        // Full-path order as FString sorts, without regard to case.
        FSearchCase{"TheFirstPlayerInFullPathOrderWins",
            {{TEXT("b/MediaPlayer_BP.uasset"), PlayerAsset}, {TEXT("A/Deep/MediaPlayer_BP.uasset"), PlayerAsset},
                {TEXT("C/MediaPlayer_BP.uasset"), PlayerAsset}},
            TEXT("/Game/Wrong/MediaPlayer_BP"), TEXT("MediaPlayer_BP"), TEXT("/Game/A/Deep/MediaPlayer_BP"), true,
            false},
        FSearchCase{"EmptyPathSearchesToo", {{TEXT("Tutoria/Media/MediaPlayer_BP.uasset"), PlayerAsset}}, TEXT(""),
            TEXT("MediaPlayer_BP"), TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), true, false}));

TEST_F(PlayerConstruction, ProjectInsideAFolderNamedContentStillFindsItsAsset)
{
	// The full path now holds "Content" twice. Cutting at the first one would give
	// "/Game/Project/Content/Tutoria/Lessons/MediaPlayer_BP", which names no asset; only the
	// project's own content folder is the root of /Game.
	RelocateProject(TEXT("Courses/Content/Project"));
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	WriteContent(TEXT("Tutoria/Lessons/MediaPlayer_BP.uasset"), PlayerAsset);
	UUI_TutoriaSystem* Shown = ShowPlayerWith(TEXT("/Game/Tutoria/Media/MediaPlayer_BP"), TEXT("MediaPlayer_BP"));
	ASSERT_NE(Shown, nullptr);
	EXPECT_EQ(PathsOf(Shown), FString(TEXT("/Game/Tutoria/Lessons/MediaPlayer_BP")));
	EXPECT_NE(MediaPlayerOf(Shown), nullptr);
	EXPECT_EQ(MessageTexts().Num(), 0) << FString::Join(MessageTexts(), TEXT("\n")).ToUtf8();
}

TEST_F(PlayerConstruction, MessagesAreRedTenSecondLinesNewestOnTopAtFullScale)
{
	SKIP_IN_SHIPPING("the player's messages are not shown");
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	// A path and a name that match nothing, so that both messages appear. The name has a space,
	// which must reach the text unchanged.
	UUI_TutoriaSystem* Shown = ShowPlayerWith(TEXT("/Game/Nowhere"), TEXT("Lesson Player"));
	ASSERT_NE(Shown, nullptr);
	const TArray<FScreenMessageString> Messages = ScreenMessages();
	ASSERT_EQ(Messages.Num(), 2);
	EXPECT_EQ(Messages[0].ScreenMessage, MessageBFor(Shown));
	EXPECT_EQ(Messages[1].ScreenMessage, MessageAFor(TEXT("Lesson Player")));
	for (const FScreenMessageString& Message : Messages)
	{
		EXPECT_EQ(Message.Key, (uint64)-1) << "key -1: a new line each time";
		EXPECT_EQ(Message.DisplayColor, FColor(255, 0, 0, 255));
		EXPECT_FLOAT_EQ(Message.TimeToDisplay, 10.0f);
		EXPECT_EQ(Message.TextScale, FVector2D(1.0f, 1.0f));
	}

	// The lines go after ten seconds of frames.
	Tick(599, 1.0f / 60.0f);
	EXPECT_EQ(ScreenMessages().Num(), 2);
	Tick(2, 1.0f / 60.0f);
	EXPECT_EQ(ScreenMessages().Num(), 0);
}

TEST_F(PlayerConstruction, EveryConstructionWithoutAnAssetAddsItsMessagesAgain)
{
	SKIP_IN_SHIPPING("the player's messages are not shown");
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	UUI_TutoriaSystem* Shown = ShowPlayerWith(TEXT("/Game/Nowhere"), TEXT("MediaPlayer_BP"));
	ASSERT_NE(Shown, nullptr);
	Shown->RemoveFromParent();
	Shown->AddToViewport();
	// The upper pair comes from the second construction and the lower from the first. As the lines
	// carry no key of their own, the new ones do not replace the equal old ones.
	const TArray<FString> Expected = {MessageBFor(Shown), MessageAFor(TEXT("MediaPlayer_BP")), MessageBFor(Shown),
	    MessageAFor(TEXT("MediaPlayer_BP"))};
	EXPECT_EQ(MessageTexts(), Expected);
}

TEST_F(PlayerConstruction, WithoutAMediaPlayerConstructionStillBindsEverything)
{
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	// A playable lesson is there, so what keeps the player from opening it is the missing media
	// player and not an empty folder.
	AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
	UUI_TutoriaSystem* Shown = ShowPlayer();
	ASSERT_NE(Shown, nullptr);
	EXPECT_EQ(MediaPlayerOf(Shown), nullptr);
	EXPECT_EQ(FPlayerAccess::TypeOf(Shown), ETutoriaType::Embedded);
	EXPECT_EQ(PropertyValue<UMediaSoundComponent*>(Shown, TEXT("MediaSoundComponent")), nullptr);
	// Uses the same table as the normal case, to show that construction does not stop early at the
	// missing asset and leave later controls unbound.
	for (const FBinding& Binding : Bindings)
	{
		EXPECT_EQ(HandlersOf(Shown->GetWidgetFromName(Binding.Widget), Binding.Event, Shown).Num(), 1)
		    << FString(Binding.Widget).ToUtf8();
	}
	EXPECT_TRUE(SlotPlayRequest.IsBound());
	EXPECT_NE(FPlayerAccess::OpenBarOf(Shown), nullptr);
}

TEST_F(PlayerConstruction, WithoutTheEngineGlobalNothingIsShownAndConstructionCompletes)
{
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	UUI_TutoriaSystem* Shown = CreatePlayer();
	ASSERT_NE(Shown, nullptr);
	UEngine* Saved = GEngine;
	// The global is null for this one call only. Construction is called directly so that nothing
	// else runs in between, and no assertion that could leave the test may stand before the global
	// is restored.
	GEngine = nullptr;
	Shown->ConditionalNativeConstruct();
	GEngine = Saved;
	EXPECT_TRUE(Shown->IsConstructed());
	// With no asset to find, construction would normally report both messages. Without the engine
	// object there is nowhere to put them, and it has to go on to the mode and the bindings all
	// the same.
	EXPECT_EQ(ScreenMessages().Num(), 0);
	EXPECT_EQ(FPlayerAccess::TypeOf(Shown), ETutoriaType::Embedded);
	EXPECT_TRUE(SlotPlayRequest.IsBound());
}

TEST_F(PlayerConstruction, ARewrittenPathStaysForTheNextConstruction)
{
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	WriteContent(TEXT("Moved/MediaPlayer_BP.uasset"), PlayerAsset);
	// The default path fails here, the search finds the file under Moved, and the player's path is
	// rewritten to it.
	UUI_TutoriaSystem* Shown = ShowPlayer();
	ASSERT_NE(Shown, nullptr);
	ASSERT_EQ(PathsOf(Shown), FString(TEXT("/Game/Moved/MediaPlayer_BP")));
	UMediaPlayer* First = MediaPlayerOf(Shown);

	// A second asset of the same name listed earlier is not looked for: the load by path succeeds.
	WriteContent(TEXT("AAA/MediaPlayer_BP.uasset"), PlayerAsset);
	// "AAA" sorts before "Moved", so a new search would choose the other file. The unchanged path
	// and the same object show that the rewritten path was loaded directly.
	Shown->RemoveFromParent();
	Shown->AddToViewport();
	EXPECT_EQ(PathsOf(Shown), FString(TEXT("/Game/Moved/MediaPlayer_BP")));
	EXPECT_EQ(MediaPlayerOf(Shown), First);
	EXPECT_EQ(ScreenMessages().Num(), 0);
}
