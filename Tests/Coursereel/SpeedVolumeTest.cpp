// The speed selector, the volume slider and number, and the sound check box, as a user works them.
#include "CoursereelTestSupport.h"

#include <cmath>

using namespace CoursereelTest;

namespace
{
	// The widget pointers stay null until ShowThePlayer calls FindControls, so a test shows the
	// player before it touches a control.
	class SpeedAndVolume : public FCoursereelTest
	{
	protected:
		void SetUp() override
		{
			FCoursereelTest::SetUp();
			// Copied in before any test shows the player, because showing it runs the frame that
			// opens the first lesson.
			AddMedia(LongMedia("ten-minutes.mp4"), TEXT("ten.mp4"));
		}

		void FindControls() override
		{
			Speed = Widget<UComboBoxString>(Player, TEXT("ComboPlaySpeed"));
			Volume = Widget<USlider>(Player, TEXT("VolumeProgress"));
			Number = Widget<UTextBlock>(Player, TEXT("VolumeValue"));
			Sound = Widget<UCheckBox>(Player, TEXT("VolumeButton"));
		}

		FString NumberText() const { return Number->GetText().ToString(); }

		/** What is heard from the player: the desktop media players have no volume of their own, so it is the
		 * sound component's volume multiplier. */
		float Loudness() const
		{
			// Read by property name. The -1 for a missing component lies outside the 0 to 1 range
			// of the volumes tested, so it cannot pass for silence.
			const UMediaSoundComponent* Component =
			    PropertyValue<UMediaSoundComponent*>(Player, TEXT("MediaSoundComponent"));
			return Component ? Component->GetOutputVolumeMultiplier() : -1.0f;
		}

		void ChangedVolumeValueByName(float Value)
		{
			// ProcessEvent reads the arguments from a raw block, so this struct has to match the
			// function's parameters: a single float.
			struct
			{
				float InValue;
			} Parms{Value};
			CallByName(Player, TEXT("ChangedVolumeValue"), &Parms);
		}

		UComboBoxString* Speed = nullptr;
		USlider* Volume = nullptr;
		UTextBlock* Number = nullptr;
		UCheckBox* Sound = nullptr;
	};
}

TEST_F(SpeedAndVolume, TheCanonicalLayoutStartsWithTheSoundOnAtFullVolume)
{
	ShowThePlayer();
	ASSERT_NE(Media, nullptr);
	EXPECT_TRUE(Sound->IsChecked());
	EXPECT_FLOAT_EQ(Volume->GetValue(), 1.0f);
	EXPECT_EQ(NumberText(), FString(TEXT("10")));
	EXPECT_FLOAT_EQ(Loudness(), 1.0f);
	const TArray<FString> Items = {TEXT("0.5x"), TEXT("0.75x"), TEXT("1x"), TEXT("1.25x"), TEXT("1.5x"), TEXT("2x")};
	TArray<FString> Options;
	// Collected in index order, so the comparison checks the order of the items as well as their
	// text.
	for (int32 Index = 0; Index < Speed->GetOptionCount(); ++Index)
	{
		Options.Add(Speed->GetOptionAtIndex(Index));
	}
	EXPECT_EQ(Options, Items);
	EXPECT_EQ(Speed->GetSelectedOption(), FString(TEXT("1x")));
}

// [SECTION] Speed

namespace
{
	struct FSpeedCase
	{
		const TCHAR* Item;
		/** The rate set; 0 is a pause, as the engine's media player takes it. */
		float Rate;
	};

	void PrintTo(const FSpeedCase& Case, std::ostream* Out)
	{
		*Out << "\"" << FString(Case.Item).ToUtf8() << "\"";
	}

	class SpeedItems : public SpeedAndVolume, public ::testing::WithParamInterface<FSpeedCase>
	{
	};

	// No row of the table expects this rate, so a selection that left the rate alone would fail in
	// every row.
	constexpr float RateBefore = 3.0f;
}

TEST_P(SpeedItems, TheItemsNumberIsTheRate)
{
	ShowThePlayer();
	// Away from the item under test, so that choosing it is a change of selection.
	Speed->SetSelectedOption(TEXT("0.5x"));
	// Has to follow the selection of 0.5x, since a selection made from code also sets the rate and
	// would overwrite this one.
	ASSERT_TRUE(Media->SetRate(RateBefore));
	// The content author's items; the handler reads only the text of the one chosen.
	if (Speed->FindOptionIndex(GetParam().Item) == INDEX_NONE)
	{
		// Select asserts that the item exists, and texts such as "2.5 times" or "fast" are not in
		// the layout's list.
		Speed->AddOption(GetParam().Item);
	}
	Select(Speed, GetParam().Item);
	EXPECT_EQ(Speed->GetSelectedOption(), FString(GetParam().Item)) << "the combo box's item is left as it is";
	EXPECT_FLOAT_EQ(Media->GetRate(), GetParam().Rate);
	// The rows with rate 0 rely on this: "x2" has no leading number, so the player must have
	// stopped.
	EXPECT_EQ(Media->IsPlaying(), GetParam().Rate > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedItems,
    ::testing::Values(FSpeedCase{TEXT("1.5x"), 1.5f}, FSpeedCase{TEXT("2X"), 2.0f}, FSpeedCase{TEXT("0.5"), 0.5f},
        FSpeedCase{TEXT("0.75x"), 0.75f}, FSpeedCase{TEXT("1x"), 1.0f},
        // Only one trailing x goes; the number ends where the text stops being one.
        FSpeedCase{TEXT("1.25xx"), 1.25f}, FSpeedCase{TEXT("2.5 times"), 2.5f}, FSpeedCase{TEXT(" 1.5x"), 1.5f},
        // No leading number is rate 0.
        FSpeedCase{TEXT("x2"), 0.0f}, FSpeedCase{TEXT("fast"), 0.0f}, FSpeedCase{TEXT("x"), 0.0f}));

TEST_F(SpeedAndVolume, ARateSetFromCodeAppliesTooAndTheClockFollowsIt)
{
	ShowThePlayer();
	Speed->SetSelectedOption(TEXT("2x")); // raises the selection with Direct
	EXPECT_FLOAT_EQ(Media->GetRate(), 2.0f);
	// Four frames of 0.25 s make one second of real time, which at rate 2 is two seconds of media.
	// ShowPlayer's own frame took no time, so the clock starts at 0.
	Tick(4, 0.25f);
	EXPECT_EQ(Media->GetTime().GetTicks(), Ticks(2.0));
}

// [SECTION] Volume number and sound

namespace
{
	// From and To are fractions of the slider's range and may lie outside 0 to 1, which puts the
	// pointer past the end of the track. Number is the exact text expected, with its padding.
	struct FVolumeCase
	{
		float From;
		float To;
		const TCHAR* Number;
		float Volume;
	};

	void PrintTo(const FVolumeCase& Case, std::ostream* Out)
	{
		*Out << "slider to " << Case.To;
	}

	class VolumeSlider : public SpeedAndVolume, public ::testing::WithParamInterface<FVolumeCase>
	{
	};
}

TEST_P(VolumeSlider, WritesTheNumberInTwoCharactersAndSetsTheVolume)
{
	ShowThePlayer();
	DragSlider(Volume, GetParam().From, GetParam().To, 2);
	EXPECT_EQ(NumberText(), FString(GetParam().Number));
	EXPECT_FLOAT_EQ(Loudness(), Volume->GetValue()) << "the slider's value is what is heard";
	// The value comes from a pointer position on the track, so the table's figure is met only
	// within a small tolerance.
	EXPECT_NEAR(Loudness(), GetParam().Volume, 1e-5f);
}

// The number is ten times the value with the fraction cut off, not rounded: 0.75 gives 7.5 and
// shows " 7", 0.19 gives 1.9 and shows " 1". A drag to 1.5 or -0.5 stops at the end of the range.
INSTANTIATE_TEST_SUITE_P(Table, VolumeSlider,
    ::testing::Values(FVolumeCase{0.5f, 0.75f, TEXT(" 7"), 0.75f}, FVolumeCase{0.5f, 1.5f, TEXT("10"), 1.0f},
        FVolumeCase{0.5f, -0.5f, TEXT(" 0"), 0.0f}, FVolumeCase{0.9f, 0.19f, TEXT(" 1"), 0.19f},
        FVolumeCase{0.1f, 0.5f, TEXT(" 5"), 0.5f}));

TEST_F(SpeedAndVolume, WhileTheSoundIsOffTheSliderOnlyMovesTheNumberAndOnRestoresTheSlidersLevel)
{
	ShowThePlayer();
	DragSlider(Volume, 0.5f, 0.2f, 2);
	ASSERT_FLOAT_EQ(Loudness(), 0.2f);

	Click(Sound);
	EXPECT_FALSE(Sound->IsChecked());
	EXPECT_FLOAT_EQ(Loudness(), 0.0f);
	EXPECT_EQ(NumberText(), FString(TEXT(" 2"))) << "the check box leaves the number";

	// Ends at 0.6, which differs both from the 0.2 in force when the sound went off and from full
	// volume, so the last check can tell which level came back.
	DragSlider(Volume, 0.3f, 0.6f, 2);
	EXPECT_EQ(NumberText(), FString(TEXT(" 6")));
	EXPECT_FLOAT_EQ(Loudness(), 0.0f) << "silent stays silent";

	Click(Sound);
	EXPECT_TRUE(Sound->IsChecked());
	EXPECT_FLOAT_EQ(Loudness(), 0.6f) << "back at the slider's level, not at full volume";
}

TEST_F(SpeedAndVolume, ChangedVolumeValueByNameSetsTheVolumeAndAZeroPaddedNumber)
{
	ShowThePlayer();
	const struct
	{
		float Value;
		const TCHAR* Number;
	} Cases[] = {{0.75f, TEXT("07")}, {1.0f, TEXT("10")}, {0.0f, TEXT("00")}, {0.42f, TEXT("04")}};
	// The digits are cut off as for the slider but padded with a zero: 0.42 gives 4.2 and is
	// written "04".
	for (const auto& Case : Cases)
	{
		ChangedVolumeValueByName(Case.Value);
		EXPECT_EQ(NumberText(), FString(Case.Number)) << Case.Value;
		EXPECT_FLOAT_EQ(Loudness(), Case.Value);
	}
	// Still the layout's starting value, since the calls went to the function and never to the
	// slider.
	EXPECT_FLOAT_EQ(Volume->GetValue(), 1.0f) << "the slider is not kept in step";
}

TEST_F(SpeedAndVolume, AVolumeValueBeyondAnyNumberIsWrittenAtTheIntegersEndAndNaNAsZero)
{
	ShowThePlayer();
	// The value is multiplied by ten before it becomes an integer: 2.0e8 gives 2000000000, which
	// still fits in 32 bits, while 3.0e38 is far beyond them and ends at the limit.
	const struct
	{
		float Value;
		const TCHAR* Number;
	} Cases[] = {{NAN, TEXT(" 0")}, {INFINITY, TEXT("2147483647")}, {-INFINITY, TEXT("-2147483648")},
	    {3.0e38f, TEXT("2147483647")}, {-3.0e38f, TEXT("-2147483648")}, {2.0e8f, TEXT("2000000000")}};
	for (const auto& Case : Cases)
	{
		struct
		{
			float InValue;
		} Parms{Case.Value};
		// Called by name because a drag cannot produce these values: the slider stops at the ends
		// of its range.
		CallByName(Player, TEXT("ChangedVoiceValue"), &Parms);
		EXPECT_EQ(NumberText(), FString(Case.Number)) << Case.Value;
	}
}

TEST_F(SpeedAndVolume, WithoutAMediaPlayerOnlyTheSlidersNumberChanges)
{
	// Has to come before ShowThePlayer, so that the asset is already gone when the player looks
	// for it.
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	ShowThePlayer();
	ASSERT_EQ(Media, nullptr);

	Select(Speed, TEXT("2x"));
	Click(Sound);
	ChangedVolumeValueByName(0.3f);
	// The 10 is the layout's starting text; 0.3 would have been written as "03".
	EXPECT_EQ(NumberText(), FString(TEXT("10"))) << "ChangedVolumeValue does nothing";
	DragSlider(Volume, 0.5f, 0.75f, 2);
	EXPECT_EQ(NumberText(), FString(TEXT(" 7")));
}
