// The play list panel and its entries: the panel's animations as the pointer crosses it, entries
// appended by native code, and an entry's click reaching the live player.
#include "CoursereelTestSupport.h"
#include "Animation/WidgetAnimation.h"

using namespace CoursereelTest;

namespace
{
	// Builds list panels and entries from the widget blueprints, moves a simulated pointer over
	// them and checks what follows. An entry carries a path in TutoriaPath; List->Add puts it into
	// the panel's scroll box, and a click on its PlayButton makes the live player open that path.
	// The helpers only create widgets, so a test must add them to the viewport before pointer or
	// click can reach them. Time passes only through Tick, given as a number of frames and the
	// seconds of each.
	class PlayList : public FCoursereelTest
	{
	protected:
		UUI_TutoriaList* CreateList(const TCHAR* PackagePath = TEXT("/Game/Tutoria/UI/WBP_TutoriaList"))
		{
			UClass* Class = LoadWidgetClass(PackagePath);
			EXPECT_NE(Class, nullptr) << FString(PackagePath).ToUtf8();
			// A failed load is reported with EXPECT and answered with null, since ASSERT cannot be
			// used in a function that returns a value. Callers assert on the result.
			return Class ? CreateWidget<UUI_TutoriaList>(World, Class) : nullptr;
		}

		UUI_TutoriaSlot* CreateEntry(const FString& Path)
		{
			UClass* Class = LoadWidgetClass(TEXT("/Game/Tutoria/UI/WBP_TutoriaSlot"));
			UUI_TutoriaSlot* Entry = Class ? CreateWidget<UUI_TutoriaSlot>(World, Class) : nullptr;
			if (Entry)
			{
				// The path is set after creation and before the entry is shown. A null entry is
				// returned without a report, so the caller has to check it.
				Entry->TutoriaPath = Path;
			}
			return Entry;
		}

		static UScrollBox* ScrollOf(const UUI_TutoriaList* List)
		{
			return Widget<UScrollBox>(List, TEXT("ScrollMediaList"));
		}

		// The canonical panel fills its area; the tests give it 320 x 720 at the viewport's left edge.
		const FVector2D OverThePanel = FVector2D(160.0f, 30.0f);
		// x = 800 is well to the right of the 320 wide panel, while y = 300 is within its height,
		// so only the horizontal position makes the difference.
		const FVector2D Beside = FVector2D(800.0f, 300.0f);
	};
}

// [SECTION] The panel's animations

TEST_F(PlayList, ThePointerEnteringAndLeavingRestartsTheOpeningAndTheClosingFromTheirStart)
{
	UUI_TutoriaList* List = CreateList();
	ASSERT_NE(List, nullptr);
	List->SetDesiredSizeInViewport(FVector2D(320.0f, 720.0f));
	List->AddToViewport(10);
	UWidgetAnimation* Open = FListAccess::OpenOf(List);
	UWidgetAnimation* Close = FListAccess::CloseOf(List);
	ASSERT_EQ(Open, ClassAnimation(List->GetClass(), TEXT("OpenPlayList_INST")));
	ASSERT_EQ(Close, ClassAnimation(List->GetClass(), TEXT("ClosePlayList_INST")));
	ASSERT_NE(Open, nullptr);
	ASSERT_NE(Close, nullptr);
	UWidget* Panel = List->GetWidgetFromName(TEXT("ListPanel"));
	ASSERT_NE(Panel, nullptr);

	// The pointer starts outside, so that the next move is a real crossing into the panel.
	MovePointer(Beside);
	EXPECT_EQ(List->GetSequencePlayer(Open), nullptr) << "beside the panel is not over it";
	MovePointer(OverThePanel);
	ASSERT_TRUE(List->IsAnimationPlaying(Open));
	EXPECT_FLOAT_EQ(List->GetAnimationCurrentTime(Open), 0.0f);
	// Moves the opening off zero, so that a time of 0 after the next entry can only come from a
	// restart.
	Tick(1, 0.1f);
	MovePointer(Beside);
	EXPECT_TRUE(List->IsAnimationPlaying(Close));
	EXPECT_FLOAT_EQ(List->GetAnimationCurrentTime(Close), 0.0f);
	EXPECT_TRUE(List->IsAnimationPlaying(Open)) << "the opening is not stopped by the closing";
	Tick(1, 0.1f);
	MovePointer(OverThePanel);
	EXPECT_FLOAT_EQ(List->GetAnimationCurrentTime(Open), 0.0f) << "restarted although still running";
	EXPECT_TRUE(List->IsAnimationPlaying(Close)) << "the closing is not stopped by the opening";

	// The opening is the last to start and so the last to finish.
	Tick(10, 0.1f);
	// Ten frames of 0.1 s outlast both animations. They drive the same opacity, and the one that
	// finishes last decides it: 1 after the opening, 0.35 after the closing.
	EXPECT_FLOAT_EQ(Panel->GetRenderOpacity(), 1.0f);
	MovePointer(Beside);
	Tick(10, 0.1f);
	EXPECT_FLOAT_EQ(Panel->GetRenderOpacity(), 0.35f);
}

TEST_F(PlayList, APanelWithOnlyTheOpeningOpensOnEntryAndDoesNotMoveOnExit)
{
	// This class has no closing animation. The track names no widget, so it fades the list itself
	// from 0.5 to 1 in 0.2 s, and the opacity is read from the list below.
	WriteContent(TEXT("Tests/WBP_OpenOnly.uasset"), R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/Coursereel.UI_TutoriaList",
	"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
		{"Type": "ScrollBox", "Name": "ScrollMediaList", "Slot": {"Position": [0, 0], "Size": [320, 720]}}]},
	"Animations": [{"Name": "OpenPlayList", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 0.5], [0.2, 1]]}]}]
})json");
	UUI_TutoriaList* List = CreateList(TEXT("/Game/Tests/WBP_OpenOnly"));
	ASSERT_NE(List, nullptr);
	// The list itself takes no pointer hits but its children do, so the pointer counts as over it
	// where the 320 wide scroll box is and not at x = 800.
	List->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	List->AddToViewport(10);
	ASSERT_NE(FListAccess::OpenOf(List), nullptr);
	EXPECT_EQ(FListAccess::CloseOf(List), nullptr);

	MovePointer(OverThePanel);
	EXPECT_TRUE(List->IsAnimationPlaying(FListAccess::OpenOf(List)));
	// 5 x 0.1 s outlasts the 0.2 s opening, so a change after the exit could not be mistaken for
	// its remainder.
	Tick(5, 0.1f);
	EXPECT_FLOAT_EQ(List->GetRenderOpacity(), 1.0f);
	MovePointer(Beside);
	Tick(5, 0.1f);
	EXPECT_FLOAT_EQ(List->GetRenderOpacity(), 1.0f);
	EXPECT_FALSE(List->IsAnyAnimationPlaying());
}

// [SECTION] Entries

TEST_F(PlayList, AddAppendsEntriesInOrderOnceTheTreeIsBuiltAndDoesNothingBefore)
{
	// NewObject, unlike CreateWidget with the blueprint class, leaves the list without a widget
	// tree and so without the scroll box Add needs.
	UUI_TutoriaList* Native = NewObject<UUI_TutoriaList>(World);
	UUI_TutoriaSlot* Early = CreateEntry(TEXT("early.mp4"));
	ASSERT_NE(Early, nullptr);
	Native->Add(Early); // no tree, no scroll box: nothing happens
	EXPECT_EQ(Early->GetParent(), nullptr);
	Native->Add(nullptr);

	UUI_TutoriaList* List = CreateList();
	ASSERT_NE(List, nullptr);
	TArray<UUI_TutoriaSlot*> Entries;
	for (const TCHAR* Path : {TEXT("one.mp4"), TEXT("two.mp4"), TEXT("three.mp4")})
	{
		Entries.Add(CreateEntry(Path));
		List->Add(Entries.Last());
	}
	UTextBlock* Label = NewObject<UTextBlock>(List);
	List->Add(Label); // any widget may be added
	UScrollBox* Scroll = ScrollOf(List);
	// Three entries and the label. The early entry was given to the other list and is not kept for
	// later.
	ASSERT_EQ(Scroll->GetChildrenCount(), 4);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Scroll->GetChildAt(Index), Entries[Index]) << Index;
	}
	EXPECT_EQ(Scroll->GetChildAt(3), Label);
}

TEST_F(PlayList, AClickOnAnEntryOfTheShownListPlaysItsPathInTheLivePlayer)
{
	// The player looks for media when it is constructed, so the file must be in place before
	// ShowPlayer.
	AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
	// Outside the Media folder, so the player does not open this file by itself and its URL later
	// proves the click.
	const FString Second = CopyIntoProject(TestMedia("video.mp4"), TEXT("Lessons/video.mp4"));
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlayer* Media = MediaPlayerOf(Player);
	UUI_TutoriaList* List = CreateList();
	ASSERT_NE(List, nullptr);
	List->Add(CreateEntry(ProjectDir() / TEXT("Media/av.mp4")));
	List->Add(CreateEntry(Second));
	List->AddToViewport(10);

	// Child 0 holds the file already playing; child 1 is the one whose click changes the URL.
	UUI_TutoriaSlot* Entry = Cast<UUI_TutoriaSlot>(ScrollOf(List)->GetChildAt(1));
	ASSERT_NE(Entry, nullptr);
	ASSERT_TRUE(Entry->IsConstructed()) << "entries of a shown panel are constructed with it";
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_EQ(Media->GetUrl(), TEXT("file://") + Second);
	// The URL changes with the click, but the media is ready to play only after a frame.
	Tick(1, 0.0f);
	EXPECT_TRUE(Media->IsPlaying());

	// The slider, bar and clock follow the new media from the next frame, and its end closes it.
	Tick(4, 0.25f);
	// 4 x 0.25 s is one second of a two second file, hence 00:00:01 on the clock and 1 / 2 = 0.5
	// on the slider.
	EXPECT_EQ(
	    Widget<UTextBlock>(Player, TEXT("PlayTimeText"))->GetText().ToString(), FString(TEXT("00:00:01/00:00:02")));
	EXPECT_FLOAT_EQ(Widget<USlider>(Player, TEXT("MovieProgress"))->GetValue(), 0.5f);
	// Five more frames bring the total to 2.25 s, past the end at 2 s.
	Tick(5, 0.25f);
	EXPECT_TRUE(Media->IsClosed());
}

TEST_F(PlayList, AnEntryConstructedTwiceAsksOncePerClick)
{
	UUI_TutoriaSlot* Entry = ShowEntry(TEXT("lesson.mp4"));
	ASSERT_NE(Entry, nullptr);
	// Removing the entry and adding it again constructs the same object a second time, which must
	// not bind its click handler twice.
	Entry->RemoveFromParent();
	Entry->AddToViewport(10);
	UButton* PlayButton = Widget<UButton>(Entry, TEXT("PlayButton"));
	int32 Bindings = 0;
	for (const FScriptDelegate& Binding : PlayButton->OnClicked.GetInvocationList())
	{
		// The comparison adds 1 for a binding to this entry's Play and 0 for others, so two would
		// mean two requests per click.
		Bindings += Binding.GetUObjectEvenIfUnreachable() == Entry && Binding.GetFunctionName() == TEXT("Play");
	}
	EXPECT_EQ(Bindings, 1);
}

TEST_F(PlayList, IsIndexValidIsTrueForAnyPathWithACharacter)
{
	// One entry serves all the cases, because only its path matters. Blanks are not trimmed: a
	// single space already counts as valid.
	UUI_TutoriaSlot* Entry = CreateEntry(TEXT(""));
	ASSERT_NE(Entry, nullptr);
	const struct
	{
		const TCHAR* Path;
		bool bValid;
	} Cases[] = {{TEXT(""), false}, {TEXT(" "), true}, {TEXT("   "), true}, {TEXT("a"), true},
	    {TEXT("/Media/Lesson1/intro.mp4"), true}};
	for (const auto& Case : Cases)
	{
		Entry->TutoriaPath = Case.Path;
		EXPECT_EQ(Entry->IsIndexValid(), Case.bValid) << "\"" << FString(Case.Path).ToUtf8() << "\"";
		EXPECT_EQ(Entry->TutoriaPath, FString(Case.Path)) << "the test changes nothing";
	}
	EXPECT_TRUE(CreateEntry(TEXT(""))->TutoriaPath.IsEmpty()) << "a new entry has no path";
}
