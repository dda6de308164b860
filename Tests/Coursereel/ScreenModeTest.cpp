// The screen toggle: the viewport copy it opens, the modes and check boxes of both instances, the
// media the copy continues, and where play list requests go afterwards.
#include "CoursereelTestSupport.h"
#include "Engine/GameViewportClient.h"
#include "MediaAudioSink.h"
#include "ShippingForm.h"

using namespace CoursereelTest;

namespace
{
	// SetUp only puts files in place and leaves showing the player to each test, so that a test
	// can first remove content or folders. First lies in the Media folder, where the player finds
	// it by itself; Lesson lies outside, so it is open only when something asked for it.
	class ScreenMode : public FCoursereelTest
	{
	protected:
		void SetUp() override
		{
			FCoursereelTest::SetUp();
			First = AddMedia(TestMedia("av.mp4"), TEXT("a-first.mp4"));
			Lesson = CopyIntoProject(LongMedia("ten-minutes.mp4"), TEXT("Lessons/ten.mp4"));
		}

		/** The players on the viewport other than the embedded one, bottom first. */
		TArray<UUI_TutoriaSystem*> Copies() const
		{
			TArray<UUI_TutoriaSystem*> Found;
			for (UObject* Shown : Engine->GameViewport->GetViewportWidgets())
			{
				// The cast gives null for widgets of other classes, which are passed over along
				// with the embedded player.
				UUI_TutoriaSystem* Copy = Cast<UUI_TutoriaSystem>(Shown);
				if (Copy && Copy != Player)
				{
					Found.Add(Copy);
				}
			}
			return Found;
		}

		// The parameter hides the fixture's own Player, so the box returned belongs to the
		// instance passed in, be it the embedded player or a copy.
		static UCheckBox* ScreenButtonOf(const UUI_TutoriaSystem* Player)
		{
			return Widget<UCheckBox>(Player, TEXT("ScreenButton"));
		}

		/** Lets clicks through a copy to the instance below it. */
		static void LookThrough(UUI_TutoriaSystem* Copy) { Copy->SetVisibility(ESlateVisibility::HitTestInvisible); }

		FString First;
		FString Lesson;
	};
}

TEST_F(ScreenMode, ToggleOnTheEmbeddedPlayerOpensAViewportCopyInViewportMode)
{
	ShowThePlayer();
	ASSERT_EQ(ScreenButtonOf(Player)->GetCheckedState(), ECheckBoxState::Checked);
	// The click does two things: the box flips its own state, and the handler makes the copy. The
	// checks below keep the two apart.
	Click(ScreenButtonOf(Player));

	const TArray<UUI_TutoriaSystem*> Made = Copies();
	ASSERT_EQ(Made.Num(), 1);
	UUI_TutoriaSystem* Copy = Made[0];
	EXPECT_EQ(Copy->GetClass(), Player->GetClass());
	EXPECT_EQ(Engine->GameViewport->GetViewportWidgetZOrder(Copy), 99 + 10);
	EXPECT_EQ(FPlayerAccess::TypeOf(Copy), ETutoriaType::Viewport);
	EXPECT_EQ(ScreenButtonOf(Copy)->GetCheckedState(), ECheckBoxState::Unchecked);
	EXPECT_EQ(MediaPlayerOf(Copy), Media) << "both drive the one media player";

	EXPECT_EQ(FPlayerAccess::TypeOf(Player), ETutoriaType::Embedded);
	EXPECT_EQ(ScreenButtonOf(Player)->GetCheckedState(), ECheckBoxState::Unchecked) << "what the click gave it";
	EXPECT_TRUE(Player->IsInViewport()) << "the embedded player stays where it is";
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Copy) << "the copy was constructed last";
}

TEST_F(ScreenMode, TheCopyContinuesTheMediaThatWasShownWhereItWas)
{
	ShowThePlayer();
	ASSERT_TRUE(PlayByName(Player, Lesson));
	// The frame of no time lets the file open, so that all six frames after it count: 6 x 0.25 s =
	// 1.5 s.
	Tick(1, 0.0f);
	Tick(6, 0.25f);
	ASSERT_EQ(Media->GetTime().GetTicks(), Ticks(1.5));
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	// Constructing the copy opens the first file of the folder on the shared media player, so the
	// lesson has to be opened again after that.
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson)) << "not the first file of the Media folder";
	// The media opens on the next frame, and the copy's start time waits for it.
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(1.5));
	EXPECT_TRUE(Media->IsPlaying());
	// From 1.5 s, half a second more reaches 2.0 s. The text is read from the copy, which shows
	// that its own clock follows the media.
	Tick(2, 0.25f);
	EXPECT_EQ(Widget<UTextBlock>(Copies()[0], TEXT("PlayTimeText"))->GetText().ToString(),
	    FString(TEXT("00:00:02/00:10:00")));
}

TEST_F(ScreenMode, TheCopyContinuesTheSameLessonAndStepsOnFromIt)
{
	// The name sorts after a-first.mp4, which makes this the second lesson of two.
	const FString Second = AddMedia(LongMedia("ten-minutes.mp4"), TEXT("b-second.mp4"));
	ShowThePlayer();
	Click(Widget<UButton>(Player, TEXT("NestButton")));
	Tick(1, 0.0f);
	// Eight frames of 0.25 s make the 2.0 s at which the copy has to go on.
	Tick(8, 0.25f);
	ASSERT_EQ(Media->GetUrl(), FileUrl(Second));
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	UUI_TutoriaSystem* Copy = Copies()[0];
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Second));
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(2.0));
	// The copy opened it as its second lesson: its Next wraps round to the first.
	Click(Widget<UButton>(Copy, TEXT("NestButton")));
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));
	// The time handed over belongs to the lesson it was taken from; the next one opened starts at
	// zero.
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
}

// The conversion works on the text alone, so the test needs no player and runs the paths of every
// platform on any one of them.
TEST(ScreenModeHandOver, ReadsTheFilePathOfAFileUrlInTheFormOfEveryPlatform)
{
	struct FCase
	{
		const TCHAR* Url;
		const TCHAR* Path; // empty: not a file path the hand-over opens as a lesson
	};
	const FCase Cases[] = {
	    {TEXT("file:///home/u/Media/01-Welcome.webm"), TEXT("/home/u/Media/01-Welcome.webm")},     // Linux and Mac
	    {TEXT("file://C:/Users/u/Media/01-Welcome.mp4"), TEXT("C:/Users/u/Media/01-Welcome.mp4")}, // Windows
	    {TEXT("FILE://d:/Lessons/a b.mp4"), TEXT("d:/Lessons/a b.mp4")},
	    {TEXT("file://C:\\Lessons\\a.mp4"), TEXT("C:\\Lessons\\a.mp4")},
	    {TEXT("file://server/share/a.mp4"), TEXT("")}, // another host's file
	    {TEXT("file://C:"), TEXT("")},
	    {TEXT("file://"), TEXT("")},
	    {TEXT("https://example.com/a.mp4"), TEXT("")},
	    {TEXT("/home/u/Media/a.webm"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// FString's own comparison ignores case, so the UTF-8 forms are compared instead: a path
		// returned with its case changed has to fail.
		EXPECT_EQ(TutoriaFilePathOfUrl(Case.Url).ToUtf8(), FString(Case.Path).ToUtf8()) << FString(Case.Url).ToUtf8();
	}
}

TEST_F(ScreenMode, WithAnEmptyMediaFolderTheCopyGetsTheURLAndTimeOfTheMediaShown)
{
	// Done before the player is shown, so that neither instance has a list of lessons in which the
	// media could be found.
	RemoveProjectFolder(TEXT("Media"));
	ShowThePlayer();
	ASSERT_TRUE(PlayByName(Player, Lesson));
	Tick(1, 0.0f);
	// The position, 250 s, is far from zero, so a copy that merely opened the file again would
	// fail.
	ASSERT_TRUE(Media->Seek(FTimespan(0, 4, 10)));
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetTime(), FTimespan(0, 4, 10));
}

TEST_F(ScreenMode, WithNothingOpenTheCopyKeepsWhatItsConstructionOpened)
{
	ShowThePlayer();
	// With the media closed there is neither a URL nor a time to hand over, so the first file,
	// opened by the copy's construction, has to stay and start from zero.
	Media->Close();
	Tick(1, 0.0f);
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
}

TEST_F(ScreenMode, AUrlIsOpenedOnTheCopyAsAUrlAtTheSameTime)
{
	// A URL that names no local path as GetUrl writes files, so it cannot go to OpenFile.
	const FString Url = TEXT("file://localhost") + Lesson;
	ShowThePlayer();
	// The parameter block of PlayMediaByNet, handed over by address: a single string.
	struct
	{
		FString InURL;
	} Parms{Url};
	CallByName(Player, TEXT("PlayMediaByNet"), &Parms);
	Tick(1, 0.0f);
	Tick(6, 0.25f);
	ASSERT_EQ(Media->GetTime().GetTicks(), Ticks(1.5));
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	Tick(1, 0.0f);
	EXPECT_EQ(Media->GetUrl(), Url);
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(1.5));
	EXPECT_TRUE(Media->IsPlaying());
}

TEST_F(ScreenMode, ToggleOnTheCopyTakesItOffTheViewportAndLeavesTheMediaPlaying)
{
	ShowThePlayer();
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	UUI_TutoriaSystem* Copy = Copies()[0];
	Tick(2, 0.25f);
	// No frame runs between this reading and the checks, so any difference in time would come from
	// the toggle itself.
	const FTimespan Time = Media->GetTime();

	Click(ScreenButtonOf(Copy)); // the copy covers the screen: its own box takes the click
	EXPECT_EQ(Copies().Num(), 0);
	EXPECT_FALSE(Copy->IsInViewport());
	// Though off the viewport, the copy is put back to the embedded mode, so its type and its box
	// agree again.
	EXPECT_EQ(FPlayerAccess::TypeOf(Copy), ETutoriaType::Embedded);
	EXPECT_EQ(ScreenButtonOf(Copy)->GetCheckedState(), ECheckBoxState::Checked);
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Media->GetTime(), Time);
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));
	EXPECT_EQ(FPlayerAccess::TypeOf(Player), ETutoriaType::Embedded);
}

TEST_F(ScreenMode, EveryToggleOnTheEmbeddedPlayerAddsACopyWhateverTheBoxSays)
{
	ShowThePlayer();
	Click(ScreenButtonOf(Player)); // the box goes unchecked
	ASSERT_EQ(Copies().Num(), 1);
	// The first copy covers the embedded player and would take the second click itself, which
	// would remove it instead of adding another.
	LookThrough(Copies()[0]);
	// What the toggle does depends on the mode of the instance, still Embedded here, and not on
	// the state the box has just taken.
	Click(ScreenButtonOf(Player)); // and checked again
	EXPECT_EQ(ScreenButtonOf(Player)->GetCheckedState(), ECheckBoxState::Checked);
	const TArray<UUI_TutoriaSystem*> Made = Copies();
	ASSERT_EQ(Made.Num(), 2);
	EXPECT_NE(Made[0], Made[1]);
	for (UUI_TutoriaSystem* Copy : Made)
	{
		EXPECT_EQ(FPlayerAccess::TypeOf(Copy), ETutoriaType::Viewport);
		EXPECT_EQ(Engine->GameViewport->GetViewportWidgetZOrder(Copy), 99 + 10);
	}
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Made[1]);
}

TEST_F(ScreenMode, ACopyOfABlueprintChildIsOfThatChild)
{
	// The child replaces only the opening animation and takes the rest from its parent, so only
	// its class tells it from the player's usual one.
	WriteContent(TEXT("Tests/WBP_Wide.uasset"), R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Game/Tutoria/UI/WBP_TutoriaSystem",
	"Animations": [{"Name": "OpenBar", "Tracks": [{"Widget": "ControlBar", "Property": "RenderOpacity", "Keys": [[0, 1]]}]}]
})json");
	UClass* Child = LoadWidgetClass(TEXT("/Game/Tests/WBP_Wide"));
	ASSERT_NE(Child, nullptr);
	ShowThePlayer(Child);
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	// The copy has to be made from the class of the instance toggled; a class fixed in the code
	// would give the parent here.
	EXPECT_EQ(Copies()[0]->GetClass(), Child);
}

TEST_F(ScreenMode, PlayRequestsGoToTheCopyWhileShownThenBackToThePlayerThatMadeIt)
{
	ShowThePlayer();
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	UUI_TutoriaSystem* Copy = Copies()[0];
	UUI_TutoriaSlot* Entry = ShowEntry(Lesson, 200);
	ASSERT_NE(Entry, nullptr);
	UButton* PlayButton = Widget<UButton>(Entry, TEXT("PlayButton"));

	Click(PlayButton);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Copy);

	Click(ScreenButtonOf(Copy));
	ASSERT_EQ(Copies().Num(), 0);
	EXPECT_EQ(SlotPlayRequest.GetUObject(), Player) << "the copy hands the requests back as it leaves";
	// Going back to the first file makes the next check count: the lesson was already open, so a
	// click that did nothing would otherwise pass.
	ASSERT_TRUE(PlayByName(Player, First));
	Click(PlayButton);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));

	// The copy collected, the entries still play.
	const TWeakObjectPtr<UUI_TutoriaSystem> Gone(Copy);
	Copy = nullptr;
	CollectGarbage(RF_NoFlags);
	// If anything still held the copy, the clicks below would not show that the requests work
	// without it.
	ASSERT_FALSE(Gone.IsValid());
	ASSERT_TRUE(PlayByName(Player, First));
	Click(PlayButton);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Lesson));
	Tick(1, 0.0f);
	EXPECT_TRUE(Media->IsPlaying());
}

TEST_F(ScreenMode, AnEarlierCopyLeavingDoesNotTakeTheRequestsFromALaterOne)
{
	ShowThePlayer();
	Click(ScreenButtonOf(Player));
	UUI_TutoriaSystem* FirstCopy = Copies()[0];
	LookThrough(FirstCopy);
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 2);
	UUI_TutoriaSystem* SecondCopy = Copies()[1];
	ASSERT_EQ(SlotPlayRequest.GetUObject(), SecondCopy);
	// The two swap visibility: the later copy lies on top, so it has to let the click through to
	// the earlier one, which must take clicks again.
	FirstCopy->SetVisibility(ESlateVisibility::Visible);
	LookThrough(SecondCopy);
	Click(ScreenButtonOf(FirstCopy));
	ASSERT_EQ(Copies().Num(), 1);
	// A leaving copy may hand the requests back only while they are still bound to it; here they
	// belong to the later copy.
	EXPECT_EQ(SlotPlayRequest.GetUObject(), SecondCopy);
}

TEST_F(ScreenMode, AtTheEndBothInstancesHearItAndTheMediaIsClosedOnce)
{
	ShowThePlayer();
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	UUI_TutoriaSystem* Copy = Copies()[0];
	EXPECT_TRUE(Media->OnEndReached.Contains(Player, TEXT("FinshPlayMovie")));
	EXPECT_TRUE(Media->OnEndReached.Contains(Copy, TEXT("FinshPlayMovie")));
	// Five seconds of frames. Both instances are bound to the one media player, so the second
	// handler finds it already closed and must add no message.
	Tick(20, 0.25f); // past the three seconds of the first file
	EXPECT_TRUE(Media->IsClosed());
	EXPECT_EQ(ScreenMessages().Num(), 0);
}

TEST_F(ScreenMode, AResolutionChoiceChangesNothing)
{
	ShowThePlayer();
	Tick(2, 0.25f);
	// URL, time and rate are read just before the choice and no frame follows, so they can be
	// compared exactly.
	const FString Url = Media->GetUrl();
	const FTimespan Time = Media->GetTime();
	const float Rate = Media->GetRate();
	Select(Widget<UComboBoxString>(Player, TEXT("ComboResolution")), TEXT("1080p"));
	EXPECT_EQ(Media->GetUrl(), Url);
	EXPECT_EQ(Media->GetTime(), Time);
	EXPECT_FLOAT_EQ(Media->GetRate(), Rate);
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Copies().Num(), 0);
	EXPECT_EQ(FPlayerAccess::TypeOf(Player), ETutoriaType::Embedded);
}

TEST_F(ScreenMode, AModeOtherThanTheTwoIsStoredAndTheToggleThenDoesNothing)
{
	ShowThePlayer();
	// Starting from unchecked shows that storing an unknown mode does not touch the box, and
	// leaves the click to turn it to checked.
	ScreenButtonOf(Player)->SetCheckedState(ECheckBoxState::Unchecked);
	Player->SetTutoriaType((ETutoriaType)7);
	EXPECT_EQ((int32)FPlayerAccess::TypeOf(Player), 7);
	EXPECT_EQ(ScreenButtonOf(Player)->GetCheckedState(), ECheckBoxState::Unchecked) << "left alone";
	Click(ScreenButtonOf(Player));
	EXPECT_EQ(Copies().Num(), 0);
	EXPECT_TRUE(Player->IsInViewport());
	EXPECT_EQ(ScreenButtonOf(Player)->GetCheckedState(), ECheckBoxState::Checked) << "only the click's own state";
}

TEST_F(ScreenMode, WithoutAMediaPlayerTheCopyIsStillMadeInViewportMode)
{
	SKIP_IN_SHIPPING("the copy's messages are not shown");
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	ShowThePlayer();
	ASSERT_EQ(Media, nullptr);
	// Counted after the embedded player has reported its own missing asset, so that the difference
	// belongs to the copy alone.
	const int32 Messages = ScreenMessages().Num();
	Click(ScreenButtonOf(Player));
	ASSERT_EQ(Copies().Num(), 1);
	EXPECT_EQ(FPlayerAccess::TypeOf(Copies()[0]), ETutoriaType::Viewport);
	EXPECT_EQ(MediaPlayerOf(Copies()[0]), nullptr);
	EXPECT_EQ(ScreenMessages().Num(), Messages + 2) << "the copy's construction reports its own missing asset";
}

// [SECTION] What is heard across the toggle

namespace
{
	/** Takes what is heard so that its loudness can be read; the sound itself goes nowhere. */
	class FHeardSound : public IMediaAudioSink
	{
	public:
		// The sink is attached for as long as this object lives, so a test keeps it as a local: it
		// is detached even when an assertion ends the test early.
		FHeardSound() { FMediaAudioSink::Attach(this); }
		~FHeardSound() override { FMediaAudioSink::Detach(); }
		void WriteAudio(const float* Interleaved, int32 NumFrames) override {}
		// The level comes from the shared FMediaAudioSink and not from this object, hence static.
		static float Loudness() { return FMediaAudioSink::GetLoudness(); }
	};
}

TEST_F(ScreenMode, TheLessonIsHeardOnceAtTheLevelOfThePlayerOnScreenAndTheCopysSoundStopsAsItLeaves)
{
	// Made before the player, so that the sink is in place when the first sound is written.
	const FHeardSound Heard;
	ShowThePlayer();
	Tick(12, 1.0f / 60.0f); // past the tone's first frames
	const float Full = FHeardSound::Loudness();
	// All later levels are fractions of this one. The floor keeps them apart: a quarter of 0.3 is
	// 0.075, well above the tolerance of 0.03.
	ASSERT_GT(Full, 0.3f);

	Click(ScreenButtonOf(Player));
	const TArray<UUI_TutoriaSystem*> Made = Copies();
	ASSERT_EQ(Made.Num(), 1);
	UUI_TutoriaSystem* Copy = Made[0];
	Tick(10, 1.0f / 60.0f); // the copy opens the lesson again and goes on where it was
	EXPECT_NEAR(FHeardSound::Loudness(), Full, 0.03f) << "once, not once from each player";

	ClickSlider(Widget<USlider>(Copy, TEXT("VolumeProgress")), 0.5f);
	Tick(1, 1.0f / 60.0f);
	EXPECT_NEAR(FHeardSound::Loudness(), 0.5f * Full, 0.03f) << "at the copy's volume";

	// The embedded player's own slider, reached under the copy, sets its level for later, not what is heard now.
	LookThrough(Copy);
	// A quarter differs from the copy's half, so the level heard tells which of the two sliders
	// governs.
	ClickSlider(Widget<USlider>(Player, TEXT("VolumeProgress")), 0.25f);
	// The copy takes clicks again, or the click on its sound box would fall through to the player
	// below.
	Copy->SetVisibility(ESlateVisibility::Visible);
	Tick(1, 1.0f / 60.0f);
	EXPECT_NEAR(FHeardSound::Loudness(), 0.5f * Full, 0.03f) << "the copy on screen governs";

	UCheckBox* CopySound = Widget<UCheckBox>(Copy, TEXT("VolumeButton"));
	Click(CopySound);
	Tick(1, 1.0f / 60.0f);
	EXPECT_EQ(FHeardSound::Loudness(), 0.0f) << "the copy's mute";
	// Unmuting has to bring back the half set before, not the full level.
	Click(CopySound);
	Tick(1, 1.0f / 60.0f);
	EXPECT_NEAR(FHeardSound::Loudness(), 0.5f * Full, 0.03f);

	Click(ScreenButtonOf(Copy));
	ASSERT_EQ(Copies().Num(), 0);
	Tick(1, 1.0f / 60.0f);
	// The quarter set under the copy takes effect only now. Half would mean that the copy's level
	// stayed, and three quarters that both were heard.
	EXPECT_NEAR(FHeardSound::Loudness(), 0.25f * Full, 0.03f)
	    << "in the frame the copy left: the embedded player alone, at its own level";
}
