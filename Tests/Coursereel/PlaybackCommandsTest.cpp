// The transport commands as a user's hand and a blueprint graph reach them: the play/pause toggle
// and its indicators, replay, next and previous, opening by path or URL, and the end of the media.
#include "CoursereelTestSupport.h"

using namespace CoursereelTest;

namespace
{
	// Puts one lesson into the project and offers helpers for the two indicators of the toggle,
	// the pause image and the suspend box. Tests that need nothing open remove the Media folder
	// before they show the player.
	class PlaybackCommands : public FCoursereelTest
	{
	protected:
		void SetUp() override
		{
			FCoursereelTest::SetUp();
			// In place before any test body runs, because the player opens the first lesson while
			// it is constructed.
			First = AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
		}

		// Fills the two pointers that the look helpers read, so it has to run before them. It
		// insists on a media player, which is why the last test in this file looks up the widgets
		// itself.
		void FindControls() override
		{
			ASSERT_NE(Media, nullptr);
			PauseImage = Widget<UImage>(Player, TEXT("PauseImage"));
			SuspendButton = Widget<UCheckBox>(Player, TEXT("SuspendButton"));
		}

		// The paused look is the image shown without taking clicks itself, together with the
		// checked box. Both are checked each time, since a handler could update one and miss the
		// other.
		void ExpectPausedLook(const char* When)
		{
			EXPECT_EQ(PauseImage->GetVisibility(), ESlateVisibility::SelfHitTestInvisible) << When;
			EXPECT_EQ(SuspendButton->GetCheckedState(), ECheckBoxState::Checked) << When;
		}

		// The counterpart: the image takes up no space and the box is unchecked.
		void ExpectPlayingLook(const char* When)
		{
			EXPECT_EQ(PauseImage->GetVisibility(), ESlateVisibility::Collapsed) << When;
			EXPECT_EQ(SuspendButton->GetCheckedState(), ECheckBoxState::Unchecked) << When;
		}

		/** Puts the indicators in the look the next toggle must replace. */
		void ShowPausedLookByHand()
		{
			// Visible belongs to neither look, as the paused one uses SelfHitTestInvisible.
			// Whichever look is found later must therefore have been written by the toggle.
			PauseImage->SetVisibility(ESlateVisibility::Visible);
			SuspendButton->SetCheckedState(ECheckBoxState::Checked);
		}

		// Calls the function by name, as a graph does. The local struct serves as the parameter
		// block, so its members have to match the function's parameters in type and order.
		void PlayMediaByLocal(const FString& Path)
		{
			struct
			{
				FString InPath;
			} Parms{Path};
			CallByName(Player, TEXT("PlayMediaByLocal"), &Parms);
		}

		// Works with a parameter block like PlayMediaByLocal, but takes a URL: a path has to go
		// through FileUrl first.
		void PlayMediaByNet(const FString& Url)
		{
			struct
			{
				FString InURL;
			} Parms{Url};
			CallByName(Player, TEXT("PlayMediaByNet"), &Parms);
		}

		// The path of av.mp4 as AddMedia returned it. The media player reports URLs, so
		// comparisons wrap it in FileUrl.
		FString First;
		UImage* PauseImage = nullptr;
		UCheckBox* SuspendButton = nullptr;
	};
}

// [SECTION] The play/pause toggle

TEST_F(PlaybackCommands, PauseButtonTogglesAndTheIndicatorsFollow)
{
	ShowThePlayer();
	ASSERT_TRUE(Media->IsPlaying());
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	EXPECT_FALSE(Media->IsPlaying());
	ExpectPausedLook("after the first click");
	// One second of frames. If the click had not paused the media, the time would now be 1.0 s
	// instead of zero.
	Tick(2, 0.5f);
	EXPECT_EQ(Media->GetTime().GetTicks(), 0) << "paused media stands still";

	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	EXPECT_TRUE(Media->IsPlaying());
	ExpectPlayingLook("after the second click");
}

// A click flips the box before the handler runs. In the first two clicks that flip already gives
// the right state, so only the stale box further down shows that the toggle writes the state
// itself.
TEST_F(PlaybackCommands, SuspendBoxShowsTheStateTheToggleFoundNotTheClicksOwn)
{
	ShowThePlayer();
	Click(SuspendButton);
	EXPECT_FALSE(Media->IsPlaying());
	ExpectPausedLook("a click while playing");
	Click(SuspendButton);
	EXPECT_TRUE(Media->IsPlaying());
	ExpectPlayingLook("a click while paused");

	// Paused with the box checked; new media then plays without the box hearing of it. The click
	// unchecks the box, the toggle finds the media playing, pauses it and checks the box again.
	Click(SuspendButton);
	ASSERT_EQ(SuspendButton->GetCheckedState(), ECheckBoxState::Checked);
	ASSERT_TRUE(PlayByName(First));
	Tick();
	ASSERT_TRUE(Media->IsPlaying());
	Click(SuspendButton);
	EXPECT_FALSE(Media->IsPlaying());
	ExpectPausedLook("a click on a stale box");
}

TEST_F(PlaybackCommands, ToggleWithNothingOpenAsksToPlayAndShowsThePlayingLook)
{
	RemoveProjectFolder(TEXT("Media"));
	ShowThePlayer();
	ASSERT_TRUE(Media->IsClosed());
	// Starts from the paused look, so that the playing look expected below can only come from the
	// toggle.
	ShowPausedLookByHand();
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	EXPECT_TRUE(Media->IsClosed()) << "the media player refuses; the indicators follow the branch all the same";
	ExpectPlayingLook("nothing open");
}

TEST_F(PlaybackCommands, OpeningOtherMediaLeavesTheIndicatorsAlone)
{
	ShowThePlayer();
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	ExpectPausedLook("paused");
	// A request from a play list entry while paused: the new media plays (the asset plays on open).
	const FString Second = CopyIntoProject(TestMedia("video.mp4"), TEXT("Lessons/video.mp4"));
	UUI_TutoriaSlot* Entry = ShowEntry(Second);
	ASSERT_NE(Entry, nullptr);
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	EXPECT_EQ(Media->GetUrl(), FileUrl(Second));
	Tick();
	EXPECT_TRUE(Media->IsPlaying());
	ExpectPausedLook("after the play request");
	// Two further ways to change what plays. Neither goes through the toggle, so the paused look
	// from the first click has to survive them too.
	PlayMediaByLocal(First);
	Tick();
	Click(Widget<UButton>(Player, TEXT("ReplayButton")));
	ExpectPausedLook("after PlayMediaByLocal and a replay");
}

// [SECTION] Replay and the end of the media

TEST_F(PlaybackCommands, ReplayGoesBackToTheStartAndKeepsPlayOrPause)
{
	ShowThePlayer();
	Tick(4, 0.25f);
	ASSERT_EQ(Media->GetTime().GetTicks(), Ticks(1.0));
	Click(Widget<UButton>(Player, TEXT("ReplayButton")));
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
	EXPECT_TRUE(Media->IsPlaying());

	// Moves half a second away from the start, so that the zero after the next replay is a real
	// rewind and not left over from the one above.
	Tick(2, 0.25f);
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	Click(Widget<UButton>(Player, TEXT("ReplayButton")));
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
	EXPECT_FALSE(Media->IsPlaying());
	ExpectPausedLook("replay while paused");
}

TEST_F(PlaybackCommands, TheEndOfTheMediaClosesItThenReplayDoesNothingAndTheToggleShowsPlaying)
{
	ShowThePlayer();
	const int64 Duration = Media->GetDuration().GetTicks();
	ASSERT_GT(Duration, 0);
	// Divides rounding up, to get the first frame that reaches the end. With 1.1 s, (1.1 + 0.25) /
	// 0.25 gives 5 frames: four reach 1.0 s and leave the media open, the fifth passes the end.
	// The one tick taken off keeps an exact 1.0 s at 4 frames instead of 5.
	const int32 Frames = (int32)((Duration + Ticks(0.25) - 1) / Ticks(0.25));
	Tick(Frames - 1, 0.25f);
	ASSERT_TRUE(Media->IsReady());
	Tick(1, 0.25f);
	EXPECT_TRUE(Media->IsClosed()) << "finished media is closed, not rewound";
	EXPECT_TRUE(Media->GetUrl().IsEmpty());

	Click(Widget<UButton>(Player, TEXT("ReplayButton")));
	EXPECT_TRUE(Media->IsClosed());
	// After the end the media player has nothing to play, so the toggle changes only the
	// indicators. They are set by hand first, to make that change visible.
	ShowPausedLookByHand();
	Click(Widget<UButton>(Player, TEXT("PauseButton")));
	EXPECT_TRUE(Media->IsClosed());
	ExpectPlayingLook("toggle after the end");
}

// [SECTION] Opening by path and by URL

TEST_F(PlaybackCommands, PlayMediaByLocalContinuesAtThePositionReached)
{
	// The "z" keeps this file behind av.mp4, which therefore stays the lesson opened at
	// construction.
	AddMedia(LongMedia("ten-minutes.mp4"), TEXT("z-ten.mp4"));
	const FString Ten = ProjectDir() / TEXT("Media/z-ten.mp4");
	const FString Day = CopyIntoProject(LongMedia("day.mp4"), TEXT("Lessons/day.mp4"));
	ShowThePlayer();
	ASSERT_TRUE(PlayByName(Day));
	// Gives the file its frame to become ready; a seek before that would be refused and the
	// assertion below would fail.
	Tick();
	ASSERT_TRUE(Media->Seek(FTimespan(0, 1, 23)));

	// The engine refuses a seek while media opens: the time waits for the frame that finds it ready.
	PlayMediaByLocal(Ten);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Ten));
	EXPECT_TRUE(Media->IsPreparing());
	Tick();
	EXPECT_EQ(Media->GetTime().GetTicks(), FTimespan(0, 1, 23).GetTicks());
	// Two half seconds lead from 1:23 to 1:24. If the stored time were applied on every frame, the
	// media would still stand at 1:23.
	Tick(2, 0.5f);
	EXPECT_EQ(Media->GetTime().GetTicks(), FTimespan(0, 1, 24).GetTicks()) << "applied once, then forgotten";

	// Into shorter media: the seek is asked for all the same, and the media player refuses a time past the end, as
	// the engine's Windows player does, so the media starts from its beginning.
	ASSERT_TRUE(Media->Seek(FTimespan(0, 9, 0)));
	PlayMediaByLocal(First);
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));
	Tick();
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Media->GetTime(), FTimespan::Zero());
}

// PlayMediaByLocal leaves a start time waiting for the next frame. Each case acts before that
// frame comes and must make the waiting time void, both for what is open then and for a later
// opening of the same file.
TEST_F(PlaybackCommands, ANewerOpenOrACloseCancelsTheStartTime)
{
	const FString Ten = CopyIntoProject(LongMedia("ten-minutes.mp4"), TEXT("Lessons/ten.mp4"));
	const FString Day = CopyIntoProject(LongMedia("day.mp4"), TEXT("Lessons/day.mp4"));
	ShowThePlayer();
	ASSERT_TRUE(PlayByName(Day));
	Tick();
	ASSERT_TRUE(Media->Seek(FTimespan(0, 2, 0)));

	struct FCase
	{
		const char* Name;
		// Runs right after PlayMediaByLocal with no frame in between, while the start time is
		// still waiting.
		TFunction<void()> Then;
		// Whether media is ready after the frame; false only for the close, which leaves nothing
		// open.
		bool bOpen;
	};
	// The lambdas capture by reference, which holds because the array lives no longer than the
	// locals they use. For "next", the ten-minute file lies outside the Media folder and so is a
	// play list of its own: the same file is opened again and must still start at zero.
	const FCase Cases[] = {
	    {"a play list request", [&] { PlayByName(Day); }, true},
	    {"a URL", [&] { PlayMediaByNet(FileUrl(Day)); }, true},
	    {"next", [&] { Click(Widget<UButton>(Player, TEXT("NestButton"))); }, true},
	    {"a close", [&] { Media->Close(); }, false},
	};
	for (const FCase& Case : Cases)
	{
		PlayMediaByLocal(Ten);
		Case.Then();
		Tick();
		EXPECT_EQ(Media->GetTime().GetTicks(), 0) << Case.Name;
		EXPECT_EQ(Media->IsReady(), Case.bOpen) << Case.Name;
		// Opened again later, the media starts at zero: the time was forgotten.
		PlayByName(Ten);
		Tick();
		EXPECT_EQ(Media->GetTime().GetTicks(), 0) << Case.Name;
		// Leaves a position other than zero for the next turn's PlayMediaByLocal to pick up.
		// Without it every later case would pass even if the time were kept.
		ASSERT_TRUE(Media->Seek(FTimespan(0, 2, 0)));
	}
}

TEST_F(PlaybackCommands, PlayMediaByLocalWithNothingOpenStartsAtZero)
{
	// With no lesson to open at construction there is no current position to carry over.
	RemoveProjectFolder(TEXT("Media"));
	const FString Ten = CopyIntoProject(LongMedia("ten-minutes.mp4"), TEXT("Lessons/ten.mp4"));
	ShowThePlayer();
	ASSERT_TRUE(Media->IsClosed());
	PlayMediaByLocal(Ten);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Ten));
	Tick();
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
}

TEST_F(PlaybackCommands, PlayMediaByNetOpensOnlyWhatTheMediaPlayerCanPlayAndDoesNotSeek)
{
	const FString Ten = CopyIntoProject(LongMedia("ten-minutes.mp4"), TEXT("Lessons/ten.mp4"));
	ShowThePlayer();
	Tick(4, 0.25f);
	// No media player handles this scheme, so the request must be turned down before anything is
	// closed: the lesson keeps its URL, its 1.0 s and its playing state.
	PlayMediaByNet(TEXT("nothing://lessons/none.mp4"));
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(1.0));
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(ScreenMessages().Num(), 0);

	// The open lesson stands at 1.0 s here. PlayMediaByLocal would carry that over; opening by URL
	// starts at zero.
	PlayMediaByNet(FileUrl(Ten));
	EXPECT_EQ(Media->GetUrl(), FileUrl(Ten));
	Tick();
	EXPECT_TRUE(Media->IsPlaying());
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
}

TEST_F(PlaybackCommands, PlayReturnsWhetherTheMediaPlayerTookTheFile)
{
	ShowThePlayer();
	// True says that the file was accepted for opening. Being ready to play still takes a frame.
	EXPECT_TRUE(PlayByName(First));
	EXPECT_FALSE(PlayByName(ProjectDir() / TEXT("Media/missing.mp4")));
	EXPECT_FALSE(PlayByName(TEXT("")));
}

// [SECTION] Next and previous

TEST_F(PlaybackCommands, NextAndPreviousStepThroughTheLessonsAndWrap)
{
	// Together with av.mp4 the names sort as av, b, c, which gives the order First, Second, Third
	// used below.
	const FString Second = AddMedia(TestMedia("video.mp4"), TEXT("b.mp4"));
	const FString Third = AddMedia(TestMedia("audio.m4a"), TEXT("c.m4a"));
	ShowThePlayer();
	ASSERT_EQ(Media->GetUrl(), FileUrl(First));
	UButton* Next = Widget<UButton>(Player, TEXT("NestButton"));
	UButton* Previous = Widget<UButton>(Player, TEXT("PreviousButton"));
	// Starting from the first lesson, the third Next wraps from the last back to the first, and
	// the Previous after it wraps the other way.
	const struct
	{
		UButton* Button;
		FString Opened;
	} Steps[] = {{Next, Second}, {Next, Third}, {Next, First}, {Previous, Third}, {Previous, Second}};
	for (const auto& Step : Steps)
	{
		Click(Step.Button);
		// Opening needs a frame to finish; without it the media would not yet be playing when it
		// is checked.
		Tick();
		EXPECT_EQ(Media->GetUrl(), FileUrl(Step.Opened));
		EXPECT_TRUE(Media->IsPlaying()) << Step.Opened.ToUtf8();
	}

	// From whichever lesson a play list entry opened.
	UUI_TutoriaSlot* Entry = ShowEntry(Third);
	Click(Widget<UButton>(Entry, TEXT("PlayButton")));
	Tick();
	Click(Next);
	Tick();
	EXPECT_EQ(Media->GetUrl(), FileUrl(First));

	// A file outside the Media folder is a play list of its own: Next opens it again from its start.
	const FString Outside = CopyIntoProject(TestMedia("av.webm"), TEXT("Lessons/outside.webm"));
	ASSERT_TRUE(PlayByName(Outside));
	// Moves the time off zero, so that zero after Next means that the file was opened anew.
	Tick(30);
	Click(Next);
	Tick();
	EXPECT_EQ(Media->GetUrl(), FileUrl(Outside));
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
	EXPECT_EQ(ScreenMessages().Num(), 0);
}

TEST_F(PlaybackCommands, ALessonThatCannotOpenIsSkipped)
{
	// Sorts between av.mp4 and c.mp4, exactly where Next would land if the text file counted as a
	// lesson.
	WriteProjectFile(TEXT("Media/b-notes.txt"), "not media");
	const FString Third = AddMedia(TestMedia("video.mp4"), TEXT("c.mp4"));
	ShowThePlayer();
	Click(Widget<UButton>(Player, TEXT("NestButton")));
	Tick(2);
	EXPECT_EQ(Media->GetUrl(), FileUrl(Third));
	EXPECT_TRUE(Media->IsPlaying());
}

// [SECTION] Without a media player

TEST_F(PlaybackCommands, WithoutAMediaPlayerEveryControlIsClickableAndDoesNothing)
{
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	// Uses ShowPlayer and looks up the widgets by hand, because FindControls fails without a media
	// player.
	Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	ASSERT_EQ(MediaPlayerOf(Player), nullptr);
	PauseImage = Widget<UImage>(Player, TEXT("PauseImage"));
	SuspendButton = Widget<UCheckBox>(Player, TEXT("SuspendButton"));
	// Counted after construction, which may report the missing media player itself. Only messages
	// added by the controls matter from here on.
	const int32 Messages = ScreenMessages().Num();

	for (const TCHAR* Name : {TEXT("PauseButton"), TEXT("ReplayButton"), TEXT("NestButton"), TEXT("PreviousButton")})
	{
		Click(Widget<UButton>(Player, Name));
	}
	EXPECT_EQ(PauseImage->GetVisibility(), ESlateVisibility::Collapsed) << "the toggle did not run";
	Click(SuspendButton);
	EXPECT_EQ(SuspendButton->GetCheckedState(), ECheckBoxState::Checked) << "only the click's own state";
	ClickSlider(Widget<USlider>(Player, TEXT("MovieProgress")), 0.5f);
	Select(Widget<UComboBoxString>(Player, TEXT("ComboPlaySpeed")), TEXT("2x"));
	Click(Widget<UCheckBox>(Player, TEXT("VolumeButton")));
	Tick(3);

	EXPECT_FALSE(PlayByName(First));
	PlayMediaByLocal(First);
	PlayMediaByNet(FileUrl(First));
	// There is no media player to raise its end event, so the handler is called directly.
	CallByName(Player, TEXT("FinshPlayMovie"));
	EXPECT_EQ(ScreenMessages().Num(), Messages) << "nothing reports anything";
	EXPECT_EQ(
	    Widget<UTextBlock>(Player, TEXT("PlayTimeText"))->GetText().ToString(), FString(TEXT("00:00:00/00:00:00")))
	    << "the tick leaves the layout's clock";
}
