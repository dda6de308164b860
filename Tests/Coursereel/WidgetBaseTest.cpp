// The widget base's lookup of animations by name, and the play request delegate that play list
// entries reach the live player through.
#include "CoursereelTestSupport.h"
#include "Animation/WidgetAnimation.h"

using namespace CoursereelTest;

namespace
{
	/** A panel whose own animations exercise the lookup: names that differ only in case, in this order. */
	const std::string LookupPanel = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/Coursereel.UI_TutoriaList",
	"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
		{"Type": "ScrollBox", "Name": "ScrollMediaList", "Slot": {"Position": [0, 0], "Size": [300, 300]}}]},
	"Animations": [
		{"Name": "OpenBar", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 0], [1, 1]]}]},
		{"Name": "Pulse", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 1], [1, 0.5]]}]},
		{"Name": "PULSE", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 1], [1, 0]]}]}
	]
})json";

	/** A child of the lookup panel: it has its own tree-less class and one animation of its own. */
	const std::string ChildPanel = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Game/Tests/WBP_Lookup",
	"Animations": [{"Name": "Glow", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 1]]}]}]
})json";

	struct FLookupCase
	{
		const TCHAR* Name;
		/** The object name of the animation found, or null for none. */
		const TCHAR* Found;
	};

	void PrintTo(const FLookupCase& Case, std::ostream* Out)
	{
		*Out << "\"" << FString(Case.Name).ToUtf8() << "\"";
	}

	class AnimationLookup : public FCoursereelTest, public ::testing::WithParamInterface<FLookupCase>
	{
	protected:
		void SetUp() override
		{
			FCoursereelTest::SetUp();
			WriteContent(TEXT("Tests/WBP_Lookup.uasset"), LookupPanel);
			WriteContent(TEXT("Tests/WBP_LookupChild.uasset"), ChildPanel);
		}

		UUI_TutoriaList* MakePanel(const TCHAR* PackagePath)
		{
			UClass* Class = LoadWidgetClass(PackagePath);
			EXPECT_NE(Class, nullptr) << FString(PackagePath).ToUtf8();
			return Class ? CreateWidget<UUI_TutoriaList>(World, Class) : nullptr;
		}
	};
}

TEST_P(AnimationLookup, FindsTheClassesOwnAnimationByNameIgnoringCase)
{
	UUI_TutoriaList* Panel = MakePanel(TEXT("/Game/Tests/WBP_Lookup"));
	ASSERT_NE(Panel, nullptr);
	UWidgetAnimation* Found = FBaseAccess::Find(Panel, GetParam().Name);
	if (!GetParam().Found)
	{
		EXPECT_EQ(Found, nullptr) << Found->GetName().ToUtf8();
		return;
	}
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(Found, ClassAnimation(Panel->GetClass(), GetParam().Found));
}

INSTANTIATE_TEST_SUITE_P(Table, AnimationLookup,
    ::testing::Values(FLookupCase{TEXT("OpenBar"), TEXT("OpenBar_INST")},
        FLookupCase{TEXT("openbar"), TEXT("OpenBar_INST")}, FLookupCase{TEXT("OPENBAR"), TEXT("OpenBar_INST")},
        // The suffix is added again, so a name that already has it names "OpenBar_INST_INST".
        FLookupCase{TEXT("OpenBar_INST"), nullptr}, FLookupCase{TEXT(""), nullptr}, FLookupCase{TEXT("Open"), nullptr},
        FLookupCase{TEXT("OpenBar "), nullptr},
        // Two names that differ only in case: the earlier in the class's list.
        FLookupCase{TEXT("pulse"), TEXT("Pulse_INST")}, FLookupCase{TEXT("PULSE"), TEXT("Pulse_INST")}));

TEST_F(AnimationLookup, AnimationsOfAParentBlueprintAreNotFound)
{
	UUI_TutoriaList* Child = MakePanel(TEXT("/Game/Tests/WBP_LookupChild"));
	ASSERT_NE(Child, nullptr);
	EXPECT_EQ(FBaseAccess::Find(Child, TEXT("OpenBar")), nullptr);
	EXPECT_EQ(FBaseAccess::Find(Child, TEXT("Pulse")), nullptr);
	EXPECT_EQ(FBaseAccess::Find(Child, TEXT("Glow")), ClassAnimation(Child->GetClass(), TEXT("Glow_INST")));
	EXPECT_NE(FBaseAccess::Find(Child, TEXT("Glow")), nullptr);
}

TEST_F(AnimationLookup, AWidgetOfANativeClassFindsNothing)
{
	for (UUI_TutoriaBase* Native :
	    {(UUI_TutoriaBase*)NewObject<UUI_TutoriaList>(World), (UUI_TutoriaBase*)NewObject<UUI_TutoriaSystem>(World),
	        (UUI_TutoriaBase*)NewObject<UUI_TutoriaSlot>(World)})
	{
		for (const TCHAR* Name : {TEXT("OpenBar"), TEXT("CloseBar"), TEXT("OpenPlayList"), TEXT("")})
		{
			EXPECT_EQ(FBaseAccess::Find(Native, Name), nullptr) << Native->GetName().ToUtf8();
		}
	}
}

TEST_F(AnimationLookup, APlayerOfAChildBlueprintWithoutItsOwnBarAnimationsHasNone)
{
	WriteContent(TEXT("Tests/WBP_PlayerChild.uasset"), R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Game/Tutoria/UI/WBP_TutoriaSystem",
	"Animations": [{"Name": "closebar", "Tracks": [{"Widget": "ControlBar", "Property": "RenderOpacity", "Keys": [[0, 1], [1, 0]]}]}]
})json");
	UUI_TutoriaSystem* Player = ShowPlayer(LoadWidgetClass(TEXT("/Game/Tests/WBP_PlayerChild")));
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(FPlayerAccess::OpenBarOf(Player), nullptr) << "the parent blueprint's OpenBar is not looked at";
	EXPECT_EQ(FPlayerAccess::CloseBarOf(Player), ClassAnimation(Player->GetClass(), TEXT("closebar_INST")));

	// The bar runs its countdown all the same, and playing the missing animation does nothing.
	MovePointer(FVector2D(640.0f, 300.0f));
	Tick(400);
	EXPECT_NE(Player->GetSequencePlayer(FPlayerAccess::CloseBarOf(Player)), nullptr);
}

// [SECTION] The play request

namespace
{
	const std::string SecondMediaPlayer = R"json({"Class": "MediaPlayer", "Properties": {"PlayOnOpen": true}})json";

	class PlayRequest : public FCoursereelTest
	{
	protected:
		void SetUp() override
		{
			FCoursereelTest::SetUp();
			WriteContent(TEXT("Tutoria/Media/MediaPlayer_Second.uasset"), SecondMediaPlayer);
			// Outside the Media folder, so that construction opens nothing and only requests open the lesson.
			Lesson = CopyIntoProject(TestMedia("video.mp4"), TEXT("Lessons/video.mp4"));
		}

		/** A player on its own media player asset, so each player's Play shows on its own asset. */
		UUI_TutoriaSystem* ShowPlayerOn(const TCHAR* MediaPlayerPath)
		{
			UUI_TutoriaSystem* Player = CreatePlayer();
			if (Player)
			{
				PropertyValue<FString>(Player, TEXT("MediaPlayerPaths")) = MediaPlayerPath;
				Player->AddToViewport();
			}
			return Player;
		}

		FString Lesson;
	};
}

TEST_F(PlayRequest, RequestsReachOnlyThePlayerConstructedLastAndNoneAfterItIsDestroyed)
{
	UUI_TutoriaSystem* First = ShowPlayerOn(TEXT("/Game/Tutoria/Media/MediaPlayer_BP"));
	UUI_TutoriaSystem* Second = ShowPlayerOn(TEXT("/Game/Tutoria/Media/MediaPlayer_Second"));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	UMediaPlayer* FirstMedia = MediaPlayerOf(First);
	UMediaPlayer* SecondMedia = MediaPlayerOf(Second);
	ASSERT_NE(FirstMedia, SecondMedia);
	UUI_TutoriaSlot* Entry = ShowEntry(Lesson);
	ASSERT_NE(Entry, nullptr);

	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_EQ(SecondMedia->GetUrl(), FileUrl(Lesson));
	EXPECT_TRUE(FirstMedia->IsClosed()) << "the first player heard nothing";
	EXPECT_EQ(Entry->TutoriaPath, Lesson) << "the entry's path is left as it was";

	// The second player goes; the delegate still holds it, weakly, and is no longer safe to execute.
	SecondMedia->Close();
	const TWeakObjectPtr<UUI_TutoriaSystem> Gone(Second);
	Second->RemoveFromParent();
	Second = nullptr;
	CollectGarbage(RF_NoFlags);
	ASSERT_FALSE(Gone.IsValid()) << "nothing else keeps the player alive";
	EXPECT_FALSE(SlotPlayRequest.IsBound());

	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_TRUE(FirstMedia->IsClosed()) << "the first player still exists but was not bound";
	EXPECT_TRUE(SecondMedia->IsClosed());
}

TEST_F(PlayRequest, EachConstructionRebindsTheDelegateWithAFreshBinding)
{
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	ASSERT_TRUE(SlotPlayRequest.IsBound());
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Player);
	const FDelegateHandle FirstHandle = SlotPlayRequest.GetHandle();

	Player->RemoveFromParent();
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Player) << "leaving the screen unbinds nothing";
	Player->AddToViewport();
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Player);
	EXPECT_NE(SlotPlayRequest.GetHandle(), FirstHandle);

	// One request, one open: the media player opened the lesson once and plays it from its start.
	UUI_TutoriaSlot* Entry = ShowEntry(Lesson);
	ASSERT_NE(Entry, nullptr);
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	UMediaPlayer* Media = MediaPlayerOf(Player);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));
	Tick(1, 0.0f);
	Tick(4, 0.125f);
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(0.5));
}

TEST_F(PlayRequest, AnEntryBeforeAnyPlayerDoesNothing)
{
	UUI_TutoriaSlot* Entry = ShowEntry(Lesson);
	ASSERT_NE(Entry, nullptr);
	EXPECT_FALSE(SlotPlayRequest.IsBound());
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_TRUE(LoadDefaultMediaPlayer()->IsClosed());
}

TEST_F(PlayRequest, TwoClicksSendTheSamePathTwiceAndAnEmptyPathIsPassedOn)
{
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlayer* Media = MediaPlayerOf(Player);
	UUI_TutoriaSlot* Entry = ShowEntry(Lesson);
	ASSERT_NE(Entry, nullptr);

	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	Tick(1, 0.0f);
	Tick(8, 0.125f);
	ASSERT_EQ(Media->GetTime().GetTicks(), Ticks(1.0));
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));
	EXPECT_EQ(Media->GetTime().GetTicks(), 0) << "opened again from its start";
	EXPECT_EQ(Entry->TutoriaPath, Lesson);

	// An entry whose path was never set asks for the empty path, which the media player refuses.
	Entry->TutoriaPath.Empty();
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_TRUE(Media->IsClosed());
}
