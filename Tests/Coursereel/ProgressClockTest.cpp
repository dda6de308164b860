// Every frame of the player: the seek slider, the cache bar and the clock follow the media; the
// slider seeks when a user moves it; the control bar opens on pointer movement and closes five
// seconds of frames later.
#include "CoursereelTestSupport.h"
#include "Animation/UMGSequencePlayer.h"
#include "Animation/WidgetAnimation.h"
#include "Framework/Application/SlateApplication.h"

#include <cmath>
#include <cstring>

using namespace CoursereelTest;

namespace
{
	// The three control pointers are null until FindControls fills them, so a test reads them only
	// after ShowThePlayer. FindControls demands a media player; the test that removes it therefore
	// calls ShowPlayer and looks up the clock itself.
	class PlayerFrames : public FCoursereelTest
	{
	protected:
		void FindControls() override
		{
			ASSERT_NE(Media, nullptr);
			Slider = Widget<USlider>(Player, TEXT("MovieProgress"));
			Cache = Widget<UProgressBar>(Player, TEXT("VideoCacheLoading"));
			Clock = Widget<UTextBlock>(Player, TEXT("PlayTimeText"));
		}

		/** Opens Path and holds it at Seconds: a frame of no time then refreshes the controls. */
		void HoldAt(const FString& Path, double Seconds)
		{
			// The order matters: the file opens on the frame after OpenFile, so the seek waits for
			// that frame, and the pause keeps the position from moving on. A failed assertion
			// leaves only this helper, and the calling test goes on.
			ASSERT_TRUE(Media->OpenFile(Path));
			Tick(1, 0.0f);
			ASSERT_TRUE(Media->Seek(FTimespan(Ticks(Seconds))));
			Media->Pause();
			Tick(1, 0.0f);
		}

		FString ClockText() const { return Clock->GetText().ToString(); }

		USlider* Slider = nullptr;
		UProgressBar* Cache = nullptr;
		UTextBlock* Clock = nullptr;
	};

	// One row of the table: Media held at Seconds must show the text Clock, and Slider as Seconds
	// over the length, as 150 s of 600 s gives 0.25.
	struct FClockCase
	{
		const char* Media;
		double Seconds;
		const TCHAR* Clock;
		float Slider;
	};

	// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
	// FClockCase; without it a failing row is printed as raw bytes.
	void PrintTo(const FClockCase& Case, std::ostream* Out)
	{
		*Out << Case.Media << " at " << Case.Seconds << " s";
	}

	class PlayerClock : public PlayerFrames, public ::testing::WithParamInterface<FClockCase>
	{
	};
}

// [SECTION] Slider, cache bar and clock

TEST_P(PlayerClock, ShowsElapsedAndTotalDroppingFractionsAndDays)
{
	const FClockCase& Case = GetParam();
	ShowThePlayer();
	HoldAt(LongMedia(Case.Media), Case.Seconds);
	EXPECT_EQ(ClockText(), FString(Case.Clock));
	EXPECT_FLOAT_EQ(Slider->GetValue(), Case.Slider);
	// The length is worked in double and narrowed once at the end. For the ten-minute file the bar
	// must show 3 / 600 = 0.005, whatever the position.
	const double Duration = (double)Media->GetDuration().GetTicks() / ETimespan::TicksPerSecond;
	EXPECT_FLOAT_EQ(Cache->GetPercent(), (float)(3.0 / Duration))
	    << "the asset's three seconds behind, over the length";
}

// The day file lasts 90,030 s, a day and 01:00:30, and the text drops the day. So 3725.9 s reads
// 01:02:05, more than the total beside it, and 86,410.5 s reads 00:00:10. The slider still divides
// by all 90,030 s.
INSTANTIATE_TEST_SUITE_P(Table, PlayerClock,
    ::testing::Values(FClockCase{"ten-minutes.mp4", 0.0, TEXT("00:00:00/00:10:00"), 0.0f},
        FClockCase{"ten-minutes.mp4", 150.0, TEXT("00:02:30/00:10:00"), 0.25f},
        FClockCase{"ten-minutes.mp4", 59.99, TEXT("00:00:59/00:10:00"), (float)(59.99 / 600.0)},
        FClockCase{"ten-minutes.mp4", 600.0, TEXT("00:10:00/00:10:00"), 1.0f},
        FClockCase{"day.mp4", 0.0, TEXT("00:00:00/01:00:30"), 0.0f},
        FClockCase{"day.mp4", 3725.9, TEXT("01:02:05/01:00:30"), (float)(3725.9 / 90030.0)},
        FClockCase{"day.mp4", 86410.5, TEXT("00:00:10/01:00:30"), (float)(86410.5 / 90030.0)},
        FClockCase{"day.mp4", 90029.99, TEXT("01:00:29/01:00:30"), (float)(90029.99 / 90030.0)}));

TEST_F(PlayerFrames, TheClockFollowsEverySecondEitherWayAndEveryChangeOfLength)
{
	// One player through frames in a row, so that each text is the one of its frame and not the last one made.
	struct FStep
	{
		const char* Media;
		double Seconds;
		const TCHAR* Clock;
	};
	// Each step catches a text that is kept too long or changed wrongly: 5.2 to 5.9 stays in one
	// second, 5.99 goes back over a boundary, and 65.0 to 65.5 changes only the length. The last
	// step is a day and 65 s, so its text equals the one before.
	const FStep Steps[] = {
	    {"ten-minutes.mp4", 5.2, TEXT("00:00:05/00:10:00")},
	    {"ten-minutes.mp4", 5.9, TEXT("00:00:05/00:10:00")},
	    {"ten-minutes.mp4", 6.0, TEXT("00:00:06/00:10:00")},
	    {"ten-minutes.mp4", 5.99, TEXT("00:00:05/00:10:00")},
	    {"ten-minutes.mp4", 65.0, TEXT("00:01:05/00:10:00")},
	    {"day.mp4", 65.5, TEXT("00:01:05/01:00:30")},
	    {"day.mp4", 86465.0, TEXT("00:01:05/01:00:30")},
	};
	ShowThePlayer();
	const char* Open = nullptr;
	for (const FStep& Step : Steps)
	{
		// The names are compared by content, since equal string literals need not share an
		// address.
		if (!Open || std::strcmp(Open, Step.Media) != 0)
		{
			HoldAt(LongMedia(Step.Media), Step.Seconds);
			Open = Step.Media;
		}
		else
		{
			// The media is still open and paused from HoldAt, so a seek and a frame of no time are
			// enough to show exactly this position.
			ASSERT_TRUE(Media->Seek(FTimespan(Ticks(Step.Seconds))));
			Tick(1, 0.0f);
		}
		EXPECT_EQ(ClockText(), FString(Step.Clock)) << Step.Media << " at " << Step.Seconds << " s";
	}
	Media->Close();
	Tick(1, 0.0f);
	EXPECT_EQ(ClockText(), FString(TEXT("00:00:00/00:00:00"))) << "closed";
}

TEST_F(PlayerFrames, WithNothingOpenTheClockReadsZerosAndSliderAndBarAreEmpty)
{
	ShowThePlayer();
	ASSERT_TRUE(Media->IsClosed());
	// Both controls start from a value that is not zero, so the zeros below prove that the frame
	// wrote them.
	Slider->SetValue(0.7f);
	Cache->SetPercent(0.7f);
	Tick();
	EXPECT_EQ(ClockText(), FString(TEXT("00:00:00/00:00:00")));
	EXPECT_EQ(Slider->GetValue(), 0.0f) << "zero over zero is shown as empty, not as a number that is none";
	EXPECT_EQ(Cache->GetPercent(), 0.0f);
}

TEST_F(PlayerFrames, MediaWithoutALengthShowsEmptySliderAndBarWhileItsClockRuns)
{
	ShowThePlayer();
	ASSERT_TRUE(Media->OpenFile(TestMedia("nodur.mp4")));
	// The premise of the test: with a length of zero, any elapsed time divided by it would be
	// infinite in floating point.
	ASSERT_EQ(Media->GetDuration().GetTicks(), 0);
	// Three frames of 0.25 s make at most 0.75 s: enough for a time above zero, but short of the
	// first full second, so the clock still reads zeros.
	Tick(3, 0.25f);
	ASSERT_GT(Media->GetTime().GetTicks(), 0);
	EXPECT_EQ(Slider->GetValue(), 0.0f);
	EXPECT_EQ(Cache->GetPercent(), 0.0f);
	EXPECT_FALSE(std::isinf(Cache->GetPercent()));
	EXPECT_EQ(ClockText(), FString(TEXT("00:00:00/00:00:00")));
}

TEST_F(PlayerFrames, TheTicksOwnSliderWritesDoNotSeek)
{
	AddMedia(LongMedia("ten-minutes.mp4"), TEXT("ten.mp4"));
	ShowThePlayer();
	// Ten frames of 0.5 s make 5.0 s, and each frame writes the slider. The time is compared in
	// ticks, so even a seek to almost the same place would show.
	Tick(10, 0.5f);
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(5.0)) << "a seek from the slider would have moved it";
	EXPECT_FLOAT_EQ(Slider->GetValue(), (float)(5.0 / 600.0));
	EXPECT_EQ(ClockText(), FString(TEXT("00:00:05/00:10:00")));
}

TEST_F(PlayerFrames, AClickOnTheSliderSeeksToItsFractionOfTheLength)
{
	AddMedia(LongMedia("ten-minutes.mp4"), TEXT("ten.mp4"));
	ShowThePlayer();
	Tick(2, 0.5f);
	// Half of 6,000,000,000 ticks is 3,000,000,000, and a float holds both numbers exactly, so no
	// tolerance is needed.
	ClickSlider(Slider, 0.5f);
	EXPECT_EQ(Media->GetTime().GetTicks(), FTimespan(0, 5, 0).GetTicks()) << "half of ten minutes, to the tick";
	// The seek moves the media at once, but the text is written by the frame, hence one frame of
	// no time.
	Tick(1, 0.0f);
	EXPECT_EQ(ClockText(), FString(TEXT("00:05:00/00:10:00")));
}

TEST_F(PlayerFrames, ADragToTheFarEndSeeksToTheEndEvenWhereTheFloatProductRoundsPastIt)
{
	// 34,500,000,000 ticks times 1.0 in float is 34,500,001,792: a seek the Windows player refuses.
	AddMedia(LongMedia("rounds-up.mp4"), TEXT("long.mp4"));
	ShowThePlayer();
	const int64 Duration = Media->GetDuration().GetTicks();
	ASSERT_EQ(Duration, Ticks(3450.0));
	// Floats of this size are 4,096 apart, so the length rounds up by 1,792 ticks. A medium whose
	// length a float holds exactly would let the test pass without trying the case.
	ASSERT_GT((int64)(float)Duration, Duration) << "the medium no longer shows the rounding";
	// The drag starts at the middle so that reaching 1.0 is a change of value.
	DragSlider(Slider, 0.5f, 1.0f);
	EXPECT_EQ(Media->GetTime().GetTicks(), Duration) << "the end itself, not a refused seek past it";
}

TEST_F(PlayerFrames, ADragSeeksOnEveryValueAndEndsWhereItWasReleased)
{
	AddMedia(LongMedia("ten-minutes.mp4"), TEXT("ten.mp4"));
	ShowThePlayer();
	FGeometry Geometry;
	// The points of the drag are worked from the slider's geometry on the screen, so they follow
	// the layout instead of fixed coordinates.
	ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Slider, Geometry));
	const FVector2D Below(0.0f, 200.0f);
	FSlateApplication& App = FSlateApplication::Get();

	// The position after each step of a user's drag.
	TArray<int64> Positions;
	// The press alone already seeks: a quarter of 600 s is 150 s.
	App.ProcessMouseButtonDown(USlider::GetTrackPoint(Geometry, 0.25f));
	Positions.Add(Media->GetTime().GetTicks());
	App.ProcessMouseMove(USlider::GetTrackPoint(Geometry, 0.5f));
	Positions.Add(Media->GetTime().GetTicks());
	Tick(1, 0.5f); // a frame mid-drag: the media plays on and the tick writes the slider back
	App.ProcessMouseMove(USlider::GetTrackPoint(Geometry, 0.75f) + Below); // off the slider, still held
	Positions.Add(Media->GetTime().GetTicks());
	// The release must not seek again, so the last two positions are expected to be equal.
	App.ProcessMouseButtonUp(USlider::GetTrackPoint(Geometry, 0.75f) + Below);
	Positions.Add(Media->GetTime().GetTicks());

	// The target is worked in single precision: 7.5 minutes is not a float, the nearest one below is.
	const int64 ThreeQuarters = 4499999744;
	const TArray<int64> Expected = {Ticks(150.0), Ticks(300.0), ThreeQuarters, ThreeQuarters};
	EXPECT_EQ(Positions, Expected) << Positions[0] << ", " << Positions[1] << ", " << Positions[2] << ", "
	                               << Positions[3];
}

TEST_F(PlayerFrames, ASliderValueBeyondAnyTimeSeeksNoFurtherThanTheMediaAndNaNSeeksToTheStart)
{
	AddMedia(LongMedia("ten-minutes.mp4"), TEXT("ten.mp4"));
	ShowThePlayer();
	Tick(2, 0.5f);
	const int64 Duration = Media->GetDuration().GetTicks();
	// A value bound by name reaches the handler as given: each converts to a time without undefined behaviour.
	const float Values[] = {NAN, INFINITY, -INFINITY, 3.0e38f, -3.0e38f};
	for (const float Value : Values)
	{
		// The parameter block that CallByName hands over by address: its one member has to match
		// the type of the handler's parameter.
		struct
		{
			float InValue;
		} Parms{Value};
		CallByName(Player, TEXT("ChangedValue"), &Parms);
		const int64 Time = Media->GetTime().GetTicks();
		// Both ends are allowed, since a value far too large may stop at the length and one far
		// too small at zero.
		EXPECT_TRUE(Time >= 0 && Time <= Duration) << Value << ": " << Time;
	}
	// The loop accepts any time within the media, so NaN is called once more to pin its target to
	// the start.
	struct
	{
		float InValue;
	} NotANumber{NAN};
	CallByName(Player, TEXT("ChangedValue"), &NotANumber);
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
}

TEST_F(PlayerFrames, WithoutAMediaPlayerTheCountdownStillRunsAndTheClockIsLeftAlone)
{
	// The asset has to go before the player is shown, as the player made here is expected to have
	// found none.
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	ASSERT_EQ(MediaPlayerOf(Player), nullptr);
	UWidgetAnimation* Close = FPlayerAccess::CloseBarOf(Player);
	MovePointer(FVector2D(640.0f, 300.0f));
	// Ten frames of 0.5 s use up the five seconds exactly. The close waits for the next frame,
	// which finds nothing left to count.
	Tick(10, 0.5f);
	EXPECT_EQ(Player->GetSequencePlayer(Close), nullptr);
	Tick(1, 0.5f);
	EXPECT_TRUE(Player->IsAnimationPlaying(Close));
	EXPECT_EQ(
	    Widget<UTextBlock>(Player, TEXT("PlayTimeText"))->GetText().ToString(), FString(TEXT("00:00:00/00:00:00")));
}

// [SECTION] The control bar

namespace
{
	// SetUp already shows the player, so the tests of this fixture start with the bar on screen
	// and call only for movement and frames.
	class ControlBar : public PlayerFrames
	{
	protected:
		void SetUp() override
		{
			PlayerFrames::SetUp();
			ShowThePlayer();
			Open = FPlayerAccess::OpenBarOf(Player);
			Close = FPlayerAccess::CloseBarOf(Player);
			Bar = Player->GetWidgetFromName(TEXT("ControlBar"));
			ASSERT_NE(Open, nullptr);
			ASSERT_NE(Close, nullptr);
			ASSERT_NE(Bar, nullptr);
		}

		/** The pointer moves over the video, away from every control. */
		void MoveOverTheVideo()
		{
			// A move to where the pointer already is has no delta and would not count as movement,
			// so the target alternates: the first call goes to Here, the second to There.
			const FVector2D To = FSlateApplication::Get().GetCursorPos() == Here ? There : Here;
			MovePointer(To);
		}

		// Tells whether the animation was played at all, not whether it is playing now:
		// IsAnimationPlaying turns false at the end, while the tests still find a sequence player
		// then.
		bool HasPlayed(UWidgetAnimation* Animation) const { return Player->GetSequencePlayer(Animation) != nullptr; }
		float TimeOf(UWidgetAnimation* Animation) const { return Player->GetAnimationCurrentTime(Animation); }

		UWidgetAnimation* Open = nullptr;
		UWidgetAnimation* Close = nullptr;
		UWidget* Bar = nullptr;
		const FVector2D Here = FVector2D(640.0f, 300.0f);
		const FVector2D There = FVector2D(700.0f, 320.0f);
	};
}

TEST_F(ControlBar, KeepsTheLayoutsLookUntilTheFirstMovementWhichPlaysTheOpening)
{
	// Ten seconds, twice the countdown: no close may come before a first movement has started the
	// count.
	Tick(20, 0.5f);
	EXPECT_FALSE(HasPlayed(Open));
	EXPECT_FALSE(HasPlayed(Close));
	EXPECT_FLOAT_EQ(Bar->GetRenderOpacity(), 1.0f);

	MoveOverTheVideo();
	ASSERT_TRUE(Player->IsAnimationPlaying(Open));
	EXPECT_FLOAT_EQ(TimeOf(Open), 0.0f);
	EXPECT_FLOAT_EQ(Bar->GetRenderOpacity(), 0.0f) << "the opening starts faded out";
	// The opening lasts a quarter second, so one frame of half a second takes it to its end and to
	// full opacity.
	Tick(1, 0.5f);
	EXPECT_FLOAT_EQ(Bar->GetRenderOpacity(), 1.0f);
}

TEST_F(ControlBar, MovementWhileCountingOnlyRestartsTheCountdown)
{
	MoveOverTheVideo();
	// Three of the five seconds pass here. Without a restart by the second movement, the close
	// would come two seconds after it, well within the ten frames below.
	Tick(6, 0.5f); // the opening has run its quarter second
	ASSERT_FALSE(Player->IsAnimationPlaying(Open));
	MoveOverTheVideo();
	EXPECT_FALSE(Player->IsAnimationPlaying(Open)) << "the opening is not played again";
	EXPECT_FLOAT_EQ(TimeOf(Open), Open->GetEndTime());
	Tick(10, 0.5f); // five seconds after the second movement
	EXPECT_FALSE(HasPlayed(Close));
	Tick(1, 0.5f);
	EXPECT_TRUE(Player->IsAnimationPlaying(Close));
}

namespace
{
	struct FCountdownCase
	{
		// The frames before the close are five seconds over this step, rounded up: 0.75 s needs
		// seven, since six make only 4.5 s.
		float DeltaSeconds;
		/** Frames after the movement without the close; the next frame plays it. */
		int32 FramesBeforeClose;
	};

	void PrintTo(const FCountdownCase& Case, std::ostream* Out)
	{
		*Out << Case.DeltaSeconds << " s frames";
	}

	class ControlBarCountdown : public ControlBar, public ::testing::WithParamInterface<FCountdownCase>
	{
	};
}

TEST_P(ControlBarCountdown, ClosesOnTheFirstFrameThatFindsTheCountdownRunOutAndOnlyOnce)
{
	const FCountdownCase& Case = GetParam();
	MoveOverTheVideo();
	Tick(Case.FramesBeforeClose, Case.DeltaSeconds);
	EXPECT_FALSE(HasPlayed(Close)) << "not while frames still count down";
	Tick(1, Case.DeltaSeconds);
	ASSERT_TRUE(Player->IsAnimationPlaying(Close));
	EXPECT_FLOAT_EQ(TimeOf(Close), 0.0f) << "started in this frame, after the frame's animations moved";
	// An eighth of a second is exact in binary. If each frame with the countdown run out played
	// the close again, its time would be back at zero here.
	Tick(1, 0.125f);
	EXPECT_FLOAT_EQ(TimeOf(Close), 0.125f) << "played once, not again";
	Tick(40, 0.125f);
	EXPECT_FALSE(Player->IsAnimationPlaying(Close));
	EXPECT_FLOAT_EQ(Bar->GetRenderOpacity(), 0.0f);
}

// Seven frames of 0.75 s leave -0.25 s, two of 3 s leave -1 s and one of 10 s leaves -5 s. A check
// for exactly zero would miss these three.
INSTANTIATE_TEST_SUITE_P(Table, ControlBarCountdown,
    ::testing::Values(FCountdownCase{0.5f, 10}, FCountdownCase{0.25f, 20}, FCountdownCase{1.0f, 5},
        // Larger than what is left: the countdown goes below zero and the close follows a frame later.
        FCountdownCase{0.75f, 7}, FCountdownCase{3.0f, 2}, FCountdownCase{10.0f, 1}));

TEST_F(ControlBar, AMovementAfterTheRunOutButBeforeTheNextFrameReopensAndThatCloseNeverPlays)
{
	MoveOverTheVideo();
	// The countdown is now at zero but no frame has acted on it. The movement comes first, counts
	// as one on a closed bar, and starts five new seconds.
	Tick(10, 0.5f);
	MoveOverTheVideo();
	EXPECT_TRUE(Player->IsAnimationPlaying(Open));
	EXPECT_FLOAT_EQ(TimeOf(Open), 0.0f) << "the opening plays again";
	Tick(10, 0.5f);
	EXPECT_FALSE(HasPlayed(Close)) << "the close of the first cycle never played";
	Tick(1, 0.5f);
	EXPECT_TRUE(Player->IsAnimationPlaying(Close));
}

TEST_F(ControlBar, APointerEventWithoutMovementChangesNothingButIsHandled)
{
	// The two positions are equal, so the event carries no movement.
	FPointerEvent Still(FVector2D(640.0f, 300.0f), FVector2D(640.0f, 300.0f));
	FGeometry Geometry;
	ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Player, Geometry));
	using FMove = FReply (UUI_TutoriaSystem::*)(const FGeometry&, const FPointerEvent&);
	// NativeOnMouseMove cannot be named from the test itself, but a derived class may name it and
	// return it as a pointer to a member of the base, which then works on Player without a cast.
	struct FAccess : public UUI_TutoriaSystem
	{
		static FMove Move() { return &FAccess::NativeOnMouseMove; }
	};
	const FReply Reply = (Player->*FAccess::Move())(Geometry, Still);
	EXPECT_TRUE(Reply.IsEventHandled());
	Tick(20, 0.5f);
	EXPECT_FALSE(HasPlayed(Open));
	EXPECT_FALSE(HasPlayed(Close));

	// Through the input path: a move to where the pointer already is carries no delta.
	MovePointer(Here);
	ASSERT_TRUE(HasPlayed(Open));
	// Ten frames for the five seconds and one that plays the close, so the bar is shut when the
	// still event arrives.
	Tick(11, 0.5f);
	ASSERT_TRUE(HasPlayed(Close));
	MovePointer(Here);
	EXPECT_FALSE(Player->IsAnimationPlaying(Open)) << "not reopened";
	// HasPlayed cannot tell here, as the opening did play once. A second play would have put its
	// time back to zero.
	EXPECT_FLOAT_EQ(TimeOf(Open), Open->GetEndTime());
}
