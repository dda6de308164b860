// Pointer input through the Slate application: what a user's hand does to the controls of a layout.
#include "Blueprint/UserWidget.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/Slider.h"
#include "Framework/Application/SlateApplication.h"
#include "TestLayouts.h"
#include "TestWidgets.h"
#include "EngineFixture.h"

#include <cfloat>
#include <cmath>

namespace
{
	// Puts a fresh controls widget on the viewport for each test and empties the event logs, so a
	// test sees only what its own pointer calls raise. Tests send input through App() and then
	// read the logs of Widget or Hover.
	class Input : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			// Must come first: the lines below use the Project and World members.
			FEngineTest::SetUp();
			Project->WriteContent(TEXT("UI/WBP_Hover.uasset"), TestLayouts::Hover);
			Project->WriteContent(TEXT("UI/WBP_Controls.uasset"), TestLayouts::Controls);
			UClass* Class = Cast<UClass>(
			    StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Controls.WBP_Controls_C")));
			// A fatal failure here ends SetUp and GoogleTest then skips the test body, so tests
			// may use Widget and Hover without checking them for null.
			ASSERT_NE(Class, nullptr);
			Widget = CreateWidget<UTestControlsWidget>(World, Class);
			ASSERT_NE(Widget, nullptr);
			Widget->AddToViewport();
			Hover = Cast<UTestEventWidget>(Widget->GetWidgetFromName(TEXT("Hover")));
			ASSERT_NE(Hover, nullptr);
			// Creating the widget and adding it to the viewport may already have logged events.
			// They are dropped last, once everything is in place.
			Widget->EventLog.Empty();
			Hover->EventLog.Empty();
		}

		FSlateApplication& App() { return FSlateApplication::Get(); }

		/** The controls' events only, without the widget's own pointer and lifetime events. */
		static TArray<FString> ControlEvents(const UTestEventWidget* Target)
		{
			TArray<FString> Events;
			for (const FString& Event : Target->EventLog)
			{
				// Only the start of the name counts, so "SelectionChanged:2.0x:OnMouseClick" is
				// kept. A control event whose own name began with "On" would be lost here.
				if (!Event.StartsWith(TEXT("Native"), ESearchCase::CaseSensitive) &&
				    !Event.StartsWith(TEXT("On"), ESearchCase::CaseSensitive))
				{
					Events.Add(Event);
				}
			}
			return Events;
		}

		UTestControlsWidget* Widget = nullptr;
		UTestEventWidget* Hover = nullptr;
	};

	// Inside the controls laid out by TestLayouts::Controls.
	const FVector2D InButton(50.0f, 25.0f);
	const FVector2D InCheckBox(15.0f, 65.0f);
	// Away from all the controls, yet still on the area of the full-screen widget, as the hit
	// tests below show.
	const FVector2D Nowhere(900.0f, 650.0f);
}

// [SECTION] Buttons

TEST_F(Input, PressAndReleaseOnAButtonClickIt)
{
	App().ProcessClick(InButton);
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), 1);
	// (90, 25) is a different point on the same button, so a click is not tied to one position.
	App().ProcessClick(InButton + FVector2D(40.0f, 0.0f));
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), 2);
}

TEST_F(Input, PressOrReleaseOffTheButtonIsNoClick)
{
	App().ProcessMouseButtonDown(InButton);
	// Press and release must both land on the button. The first pair leaves it before releasing,
	// the second only arrives for the release.
	App().ProcessMouseButtonUp(Nowhere);
	App().ProcessMouseButtonDown(Nowhere);
	App().ProcessMouseButtonUp(InButton);
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), 0);
	// The release happened elsewhere, but the button must not stay stuck in its pressed look.
	EXPECT_FALSE(Widget->TestButton->IsPressed());
}

TEST_F(Input, ClickOnTheButtonsLabelReachesTheButton)
{
	// The label takes no hits of its own (text is self-hit-test-invisible), so the press lands on the button.
	EXPECT_EQ(App().LocateWidgetAt(InButton), Widget->TestButton);
}

TEST_F(Input, DisabledButtonDoesNotClick)
{
	Widget->TestButton->SetIsEnabled(false);
	App().ProcessClick(InButton);
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), 0);
}

namespace
{
	struct FVisibilityCase
	{
		ESlateVisibility Visibility;
		bool bButtonClicks;
	};
	// GoogleTest finds this by argument type and uses it to name the failing case instead of
	// dumping the struct's bytes.
	void PrintTo(const FVisibilityCase& Case, std::ostream* Out)
	{
		*Out << "visibility " << (int32)Case.Visibility;
	}
	// A class of its own, so the parameter applies only to the TEST_P below while the set-up is
	// still that of Input.
	class InputVisibility : public Input, public ::testing::WithParamInterface<FVisibilityCase>
	{
	};
}

TEST_P(InputVisibility, OnlyVisibleWidgetsTakeHits)
{
	Widget->TestButton->SetVisibility(GetParam().Visibility);
	App().ProcessClick(InButton);
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), GetParam().bButtonClicks ? 1 : 0);
}

// SelfHitTestInvisible still lets children take hits, but the button's label takes none, so that
// case ends without a click like the others.
INSTANTIATE_TEST_SUITE_P(Table, InputVisibility,
    ::testing::Values(FVisibilityCase{ESlateVisibility::Visible, true},
        FVisibilityCase{ESlateVisibility::Collapsed, false}, FVisibilityCase{ESlateVisibility::Hidden, false},
        FVisibilityCase{ESlateVisibility::HitTestInvisible, false},
        FVisibilityCase{ESlateVisibility::SelfHitTestInvisible, false}));

TEST_F(Input, HitTestInvisibleParentHidesItsChildren)
{
	// HitTestInvisible covers the whole subtree, so the button is out of reach although its own
	// visibility has not changed.
	Widget->GetRootWidget()->SetVisibility(ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(App().LocateWidgetAt(InButton), nullptr) << "a user widget takes no hits on its own area by default";
	Widget->SetVisibility(ESlateVisibility::Visible);
	EXPECT_EQ(App().LocateWidgetAt(InButton), Widget) << "only the user widget itself is left to take the hit";
	// Now only the root itself is skipped and its children can be hit again. At Nowhere no child
	// is hit, so the hit falls back to the user widget made visible above.
	Widget->GetRootWidget()->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(App().LocateWidgetAt(InButton), Widget->TestButton);
	EXPECT_EQ(App().LocateWidgetAt(Nowhere), Widget);
}

TEST_F(Input, TheWidgetOnTopOfTheViewportTakesTheClick)
{
	UClass* Class = Widget->GetClass();
	UTestControlsWidget* Above = CreateWidget<UTestControlsWidget>(World, Class);
	Above->AddToViewport(10);
	UTestControlsWidget* Below = CreateWidget<UTestControlsWidget>(World, Class);
	// Added last but with the lowest order, so the order value has to win over the order of
	// adding. All three share one layout, so InButton lies on a button in each.
	Below->AddToViewport(-10);
	App().ProcessClick(InButton);
	EXPECT_EQ(Above->CountEvents(TEXT("Clicked")), 1);
	EXPECT_EQ(Widget->CountEvents(TEXT("Clicked")), 0);
	EXPECT_EQ(Below->CountEvents(TEXT("Clicked")), 0);
}

// [SECTION] Check boxes

TEST_F(Input, ToggleRaisesTheNewState)
{
	App().ProcessClick(InCheckBox);
	App().ProcessClick(InCheckBox);
	// The event carries the state after the toggle, so two clicks on an unchecked box give true,
	// then false.
	const TArray<FString> Expected = {TEXT("CheckStateChanged:true"), TEXT("CheckStateChanged:false")};
	EXPECT_EQ(ControlEvents(Widget), Expected) << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
	EXPECT_EQ(Widget->TestCheckBox->GetCheckedState(), ECheckBoxState::Unchecked);
}

TEST_F(Input, AClickOnAnUndeterminedBoxUnchecksIt)
{
	// Setting the state from code raises no event: the log checked below holds only the one from
	// the click.
	Widget->TestCheckBox->SetCheckedState(ECheckBoxState::Undetermined);
	App().ProcessClick(InCheckBox);
	EXPECT_EQ(Widget->TestCheckBox->GetCheckedState(), ECheckBoxState::Unchecked);
	const TArray<FString> Unchecked = {TEXT("CheckStateChanged:false")};
	EXPECT_EQ(ControlEvents(Widget), Unchecked) << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
	App().ProcessClick(InCheckBox);
	EXPECT_EQ(Widget->TestCheckBox->GetCheckedState(), ECheckBoxState::Checked);
}

// [SECTION] Sliders

TEST_F(Input, DragRaisesCaptureBeginValuesThenCaptureEnd)
{
	// The slider spans x 100 to 300; its 10 wide thumb travels from 105 to 295.
	App().ProcessMouseButtonDown(FVector2D(143.0f, 110.0f));
	// The thumb's centre travels 190 pixels from 105, so 200 gives 95 / 190 = 0.5. The press at
	// 143 gave 38 / 190 = 0.2.
	App().ProcessMouseMove(FVector2D(200.0f, 110.0f));
	App().ProcessMouseMove(FVector2D(200.0f, 400.0f)); // off the slider, still dragging: the same value again
	App().ProcessMouseMove(FVector2D(400.0f, 110.0f)); // past its end
	App().ProcessMouseButtonUp(FVector2D(400.0f, 110.0f));
	// The press itself already sets a value, after the capture begins. Moves that leave the value
	// unchanged still raise an event, and past the end it is held at 1.
	const TArray<FString> Expected = {TEXT("CaptureBegin"), TEXT("ValueChanged:0.200"), TEXT("ValueChanged:0.500"),
	    TEXT("ValueChanged:0.500"), TEXT("ValueChanged:1.000"), TEXT("CaptureEnd")};
	EXPECT_EQ(ControlEvents(Widget), Expected) << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
	EXPECT_FLOAT_EQ(Widget->TestSlider->GetValue(), 1.0f);
	EXPECT_FALSE(Widget->TestSlider->IsDragging());
}

TEST_F(Input, APressMapsTheTrackLessHalfTheThumbAtEachEndToTheSlidersRange)
{
	Widget->TestSlider->SetMinValue(10.0f);
	Widget->TestSlider->SetMaxValue(20.0f);
	// The share of the track is mapped onto 10 to 20: at 143 it is 38 / 190 = 0.2, so 10 + 0.2 *
	// 10 = 12. Presses within half a thumb of either edge are held at the nearest end of the
	// range.
	const struct
	{
		float X;
		const TCHAR* Event;
	} Presses[] = {
	    {100.0f, TEXT("ValueChanged:10.000")}, // the slider's left edge, under the thumb's left half
	    {105.0f, TEXT("ValueChanged:10.000")}, // the thumb's centre at its lowest
	    {143.0f, TEXT("ValueChanged:12.000")},
	    {200.0f, TEXT("ValueChanged:15.000")},
	    {295.0f, TEXT("ValueChanged:20.000")}, // the thumb's centre at its highest
	    {299.0f, TEXT("ValueChanged:20.000")},
	};
	for (const auto& Press : Presses)
	{
		// Several presses give the same value, so the log is emptied to count only this one.
		Widget->EventLog.Empty();
		App().ProcessClick(FVector2D(Press.X, 110.0f));
		EXPECT_EQ(Widget->CountEvents(Press.Event), 1)
		    << Press.X << ": " << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
	}
}

TEST_F(Input, TheSliderStaysFiniteWhateverItsSettersAreGiven)
{
	USlider* Slider = Widget->TestSlider;
	Slider->SetValue(0.25f);
	Slider->SetValue(NAN);
	EXPECT_EQ(Slider->GetValue(), 0.25f) << "NaN is ignored";
	Slider->SetValue(INFINITY);
	// An infinity becomes the largest finite float. It is not held to the slider's own range here,
	// only to what a float can store.
	EXPECT_EQ(Slider->GetValue(), FLT_MAX);
	Slider->SetValue(-INFINITY);
	EXPECT_EQ(Slider->GetValue(), -FLT_MAX);

	// A range of the largest floats: its span is no float, yet every point a drag reaches is.
	Slider->SetMinValue(-INFINITY);
	Slider->SetMaxValue(INFINITY);
	// NaN leaves the maximum set on the line before, just as it leaves the value.
	Slider->SetMaxValue(NAN);
	EXPECT_EQ(Slider->MinValue, -FLT_MAX);
	EXPECT_EQ(Slider->MaxValue, FLT_MAX);
	App().ProcessMouseButtonDown(FVector2D(100.0f, 110.0f));
	// FLT_MAX minus -FLT_MAX overflows to infinity, so a value computed as minimum plus share
	// times span would not be finite. This point, 70 / 190 of the way along, tests the inside of
	// the range, and the moves around it test both ends.
	App().ProcessMouseMove(FVector2D(175.0f, 110.0f));
	App().ProcessMouseMove(FVector2D(300.0f, 110.0f));
	App().ProcessMouseButtonUp(FVector2D(300.0f, 110.0f));
	for (const FString& Event : Widget->EventLog)
	{
		EXPECT_FALSE(Event.Contains(TEXT("inf")) || Event.Contains(TEXT("nan"))) << Event.ToUtf8();
	}
	EXPECT_EQ(Slider->GetValue(), FLT_MAX);
	// Turning the value back into a share also involves the span, so it needs the same care.
	EXPECT_TRUE(std::isfinite(Slider->GetNormalizedValue()));
}

TEST_F(Input, SliderLeavingTheScreenMidDragEndsTheCapture)
{
	App().ProcessMouseButtonDown(FVector2D(150.0f, 110.0f));
	// The slider is collapsed while it holds the mouse, so the release can no longer reach it in
	// the usual way.
	Widget->TestSlider->SetVisibility(ESlateVisibility::Collapsed);
	App().ProcessMouseMove(FVector2D(160.0f, 110.0f));
	EXPECT_EQ(Widget->CountEvents(TEXT("CaptureEnd")), 1);
	App().ProcessMouseButtonUp(FVector2D(160.0f, 110.0f));
	// Still one: the capture has already ended, and the later release must not end it again.
	EXPECT_EQ(Widget->CountEvents(TEXT("CaptureEnd")), 1);
}

// [SECTION] Combo boxes

TEST_F(Input, PickingAnOptionRaisesSelectionWithMouseClick)
{
	// The combo box is at (400, 10), 100 x 20; its rows drop down below it, 20 high each.
	App().ProcessClick(FVector2D(450.0f, 20.0f));
	EXPECT_TRUE(Widget->TestCombo->IsOpen());
	// The list starts at y 30, so its rows cover 30 to 50, 50 to 70 and 70 to 90, and y 80 falls
	// in the third.
	App().ProcessClick(FVector2D(450.0f, 80.0f)); // third row: "2.0x"
	EXPECT_FALSE(Widget->TestCombo->IsOpen());
	EXPECT_EQ(Widget->TestCombo->GetSelectedOption(), FString(TEXT("2.0x")));
	const TArray<FString> Expected = {TEXT("SelectionChanged:2.0x:OnMouseClick")};
	EXPECT_EQ(ControlEvents(Widget), Expected) << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
}

TEST_F(Input, PickingTheSelectedOptionOrClickingElsewhereRaisesNothing)
{
	App().ProcessClick(FVector2D(450.0f, 20.0f));
	// The second row, y 50 to 70. Picking it closes the list but changes nothing, so no event is
	// expected; the next click opens the list again.
	App().ProcessClick(FVector2D(450.0f, 60.0f)); // "1.0x", already selected
	App().ProcessClick(FVector2D(450.0f, 20.0f));
	App().ProcessClick(InButton); // closes the list, and the press goes on to the button
	EXPECT_FALSE(Widget->TestCombo->IsOpen());
	const TArray<FString> Expected = {TEXT("Clicked")};
	EXPECT_EQ(ControlEvents(Widget), Expected) << FString::Join(Widget->EventLog, TEXT(", ")).ToUtf8();
}

// [SECTION] Hover

TEST_F(Input, HoverRaisesEnterMoveWithTheCursorDeltaAndLeave)
{
	// Puts the cursor at a known place outside the target, so the next move has a known delta of
	// 100, 0.
	App().ProcessMouseMove(FVector2D(550.0f, 350.0f));
	App().ProcessMouseMove(FVector2D(650.0f, 350.0f)); // into the hover target at (600, 300)
	App().ProcessMouseMove(FVector2D(653.0f, 346.0f));
	App().ProcessMouseMove(FVector2D(800.0f, 346.0f)); // out again
	// Entering and moving come from the same pointer call, enter first. For each event the native
	// handler logs before the Blueprint one, which the native base version raises. The last move
	// only leaves: no move is sent to a widget the cursor is no longer over.
	const TArray<FString> Expected = {TEXT("NativeOnMouseEnter"), TEXT("OnMouseEnter"), TEXT("NativeOnMouseMove:100,0"),
	    TEXT("OnMouseMove"), TEXT("NativeOnMouseMove:3,-4"), TEXT("OnMouseMove"), TEXT("NativeOnMouseLeave"),
	    TEXT("OnMouseLeave")};
	EXPECT_EQ(Hover->EventLog, Expected) << FString::Join(Hover->EventLog, TEXT(", ")).ToUtf8();
	EXPECT_EQ(Hover->LastMouseGeometry.GetAbsolutePosition(), FVector2D(600.0f, 300.0f));
	EXPECT_EQ(Hover->LastMouseGeometry.GetLocalSize(), FVector2D(100.0f, 100.0f));
	EXPECT_FALSE(Hover->IsHovered());
}

TEST_F(Input, NativeOverridesThatSkipTheBaseRaiseNoBlueprintEvents)
{
	// The native handlers still run and log but do not call their base, which is what raises the
	// Blueprint events.
	Hover->bCallSuper = false;
	App().ProcessMouseMove(FVector2D(650.0f, 350.0f));
	App().ProcessMouseMove(FVector2D(800.0f, 350.0f));
	// The count goes by the start of the name, so the "NativeOn" entries checked below do not
	// count as "On".
	EXPECT_EQ(Hover->CountEvents(TEXT("On")), 0) << FString::Join(Hover->EventLog, TEXT(", ")).ToUtf8();
	EXPECT_EQ(Hover->CountEvents(TEXT("NativeOnMouseEnter")), 1);
	EXPECT_EQ(Hover->CountEvents(TEXT("NativeOnMouseLeave")), 1);
}

TEST_F(Input, AHandledMoveStopsAtTheWidgetThatHandledIt)
{
	Hover->bCallSuper = false; // its native move answers Handled
	App().ProcessMouseMove(FVector2D(650.0f, 350.0f));
	EXPECT_EQ(Hover->CountEvents(TEXT("NativeOnMouseMove")), 1);
	// The outer widget is under the cursor too, so zero here means that the handled reply stopped
	// the move on its way up.
	EXPECT_EQ(Widget->CountEvents(TEXT("NativeOnMouseMove")), 0);
	App().ProcessMouseMove(Nowhere);
	EXPECT_EQ(Widget->CountEvents(TEXT("NativeOnMouseMove")), 1) << "outside the target the outer widget hears it";
}

TEST_F(Input, ButtonHoverFollowsThePointer)
{
	App().ProcessMouseMove(InButton);
	EXPECT_TRUE(Widget->TestButton->IsHovered());
	EXPECT_TRUE(Widget->IsHovered()) << "every widget on the path is hovered";
	App().ProcessMouseMove(Nowhere);
	EXPECT_FALSE(Widget->TestButton->IsHovered());
}

TEST_F(Input, WidgetRemovedDuringAClickIsNotTouchedAgain)
{
	// The toggle takes the whole widget off the viewport, as the player's screen toggle does.
	Widget->TestCheckBox->OnCheckStateChanged.Clear();
	App().ProcessMouseButtonDown(InCheckBox);
	// The removal falls between press and release, when the check box holds the press and the
	// application still has it on record.
	Widget->RemoveFromParent();
	App().ProcessMouseButtonUp(InCheckBox);
	// One more move, so that any hover or capture state left over from the removed widget would be
	// used now.
	App().ProcessMouseMove(Nowhere);
	// The release finds the box off the screen, so it must not complete the click.
	EXPECT_EQ(Widget->TestCheckBox->GetCheckedState(), ECheckBoxState::Unchecked);
	EXPECT_EQ(App().GetMouseCaptor(), nullptr);
}
