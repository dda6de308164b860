// User widgets: creation and owners, construction on the viewport, the tick, animations and the collector.
#include "Animation/UMGSequencePlayer.h"
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/PanelSlot.h"
#include "Components/ScrollBox.h"
#include "Engine/GameViewportClient.h"
#include "TestLayouts.h"
#include "TestWidgets.h"
#include "EngineFixture.h"

namespace
{
	// These tests run user widgets in a live world. A test creates a widget, usually puts it on
	// the viewport, steps frames with TickFrames and reads back opacity, tick counts, an event log
	// or weak pointers. Project, World and Engine are inherited from FEngineTest. A blueprint
	// class comes from a content file, so the file has to be written before the class is loaded by
	// its object path.
	class UserWidget : public FEngineTest
	{
	protected:
		// WBP_Hover is written first because the controls layout places it as a nested widget
		// named Hover. The result is null when the load gives no class.
		UClass* LoadControls()
		{
			Project->WriteContent(TEXT("UI/WBP_Hover.uasset"), TestLayouts::Hover);
			Project->WriteContent(TEXT("UI/WBP_Controls.uasset"), TestLayouts::Controls);
			return Cast<UClass>(
			    StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Controls.WBP_Controls_C")));
		}
		// A class that is not a widget blueprint class fails the cast, and an empty list has no
		// element 0. Both end as null here instead of an invalid read.
		UWidgetAnimation* FirstAnimation(UClass* Class)
		{
			UWidgetBlueprintGeneratedClass* BlueprintClass = Cast<UWidgetBlueprintGeneratedClass>(Class);
			return BlueprintClass && BlueprintClass->Animations.Num() > 0 ? BlueprintClass->Animations[0] : nullptr;
		}
	};
}

// [SECTION] Creation

TEST_F(UserWidget, CreateWidgetWithEveryKindOfOwnerKnowsItsWorld)
{
	UTestEventWidget* FromWorld = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	// Checked ahead of the other four because the calls below reach through this widget for its
	// owner argument and its tree.
	ASSERT_NE(FromWorld, nullptr);
	UTestEventWidget* FromGameInstance =
	    CreateWidget<UTestEventWidget>(World->GetGameInstance(), UTestEventWidget::StaticClass());
	UTestEventWidget* FromPlayer =
	    CreateWidget<UTestEventWidget>(World->GetFirstPlayerController(), UTestEventWidget::StaticClass());
	UTestEventWidget* FromWidget = CreateWidget<UTestEventWidget>(FromWorld, UTestEventWidget::StaticClass());
	UTestEventWidget* FromTree = CreateWidget<UTestEventWidget>(FromWorld->WidgetTree, UTestEventWidget::StaticClass());
	for (UTestEventWidget* Widget : {FromWorld, FromGameInstance, FromPlayer, FromWidget, FromTree})
	{
		ASSERT_NE(Widget, nullptr);
		EXPECT_EQ(Widget->GetWorld(), World);
		// The player is found for each kind of owner, also where the owner is a world or a game
		// instance and names no player itself.
		EXPECT_EQ(Widget->GetOwningPlayer(), World->GetFirstPlayerController());
		EXPECT_NE(Widget->WidgetTree, nullptr);
	}
	// A widget made by another widget is placed inside that widget's tree, not directly in the
	// widget.
	EXPECT_EQ(FromWidget->GetOuter(), FromWorld->WidgetTree);
	UTestEventWidget* Named = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass(), TEXT("Named"));
	EXPECT_EQ(Named->GetName(), FString(TEXT("Named")));
}

TEST_F(UserWidget, CreateWidgetIsNullForAClassThatIsNotTheWantedTypeOrIsAbstract)
{
	// The wanted type is checked against the class at run time: a UTestEventWidget is not a
	// UTestControlsWidget, so the caller gets null and not a pointer of the wrong type.
	EXPECT_EQ(CreateWidget<UTestControlsWidget>(World, UTestEventWidget::StaticClass()), nullptr);
	EXPECT_EQ(CreateWidget<UUserWidget>(World, UUserWidget::StaticClass()), nullptr) << "UUserWidget is abstract";
	EXPECT_EQ(CreateWidget<UUserWidget>(World, TSubclassOf<UUserWidget>(UButton::StaticClass())), nullptr);
	// A bare nullptr names no owner type, so the cast is what tells the call which kind of owner
	// is missing.
	EXPECT_EQ(CreateWidget<UUserWidget>((UWorld*)nullptr, UTestEventWidget::StaticClass()), nullptr);
	// The counterpart to the refusals: a concrete class below the wanted base is accepted, so the
	// nulls above come from the class or the owner.
	EXPECT_NE(CreateWidget<UUserWidget>(World, UTestControlsWidget::StaticClass()), nullptr);
	EXPECT_NE(UUserWidget::CreateWidgetInstance(*World, UTestEventWidget::StaticClass(), NAME_None), nullptr);
}

// [SECTION] Construction and the viewport

TEST_F(UserWidget, AddToViewportRunsTheConstructionBeforeItReturns)
{
	UTestEventWidget* Widget = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	EXPECT_FALSE(Widget->IsConstructed());
	EXPECT_EQ(Widget->CountEvents(TEXT("NativeConstruct")), 0);
	Widget->AddToViewport(99);
	// The whole log is compared, so an extra, missing or reordered event fails. The native half of
	// the construct event comes before the blueprint half.
	const TArray<FString> Expected = {
	    TEXT("NativeOnInitialized"), TEXT("NativePreConstruct"), TEXT("NativeConstruct"), TEXT("Construct")};
	EXPECT_EQ(Widget->EventLog, Expected);
	EXPECT_TRUE(Widget->IsInViewport());
	EXPECT_EQ(Engine->GameViewport->GetViewportWidgetZOrder(Widget), 109) << "a user widget goes 10 above its z-order";

	Widget->AddToViewport(99);
	EXPECT_EQ(Widget->CountEvents(TEXT("NativeConstruct")), 1) << "a widget on the viewport is not added twice";
}

TEST_F(UserWidget, RemoveFromParentRunsNativeDestructAndAddingAgainConstructsAgainButInitializesOnce)
{
	UTestEventWidget* Widget = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	Widget->AddToViewport();
	Widget->RemoveFromParent();
	EXPECT_FALSE(Widget->IsInViewport());
	EXPECT_FALSE(Widget->IsConstructed());
	// The second removal finds the widget already off the viewport and must leave the log as it
	// is.
	Widget->RemoveFromParent();
	EXPECT_EQ(Widget->CountEvents(TEXT("NativeDestruct")), 1) << "off the screen already: nothing to destruct";
	Widget->AddToViewport();
	// The log covers both rounds: four events for the first showing, two for the removal and three
	// for the second showing, which has no NativeOnInitialized. That makes nine entries.
	const TArray<FString> Expected = {TEXT("NativeOnInitialized"), TEXT("NativePreConstruct"), TEXT("NativeConstruct"),
	    TEXT("Construct"), TEXT("NativeDestruct"), TEXT("Destruct"), TEXT("NativePreConstruct"),
	    TEXT("NativeConstruct"), TEXT("Construct")};
	EXPECT_EQ(Widget->EventLog, Expected);
	EXPECT_TRUE(IsValid(Widget)) << "removed, it lives until the collector frees it";
}

TEST_F(UserWidget, NestedWidgetsAreConstructedBeforeTheirOwnerAndWithIt)
{
	UClass* Class = LoadControls();
	ASSERT_NE(Class, nullptr);
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	// The nested widget exists as soon as its owner is created. What follows the owner's showing
	// and removal is only its constructed state.
	UTestEventWidget* Hover = Cast<UTestEventWidget>(Widget->GetWidgetFromName(TEXT("Hover")));
	ASSERT_NE(Hover, nullptr);
	EXPECT_FALSE(Hover->IsConstructed());
	Widget->AddToViewport();
	EXPECT_TRUE(Hover->IsConstructed());
	Widget->RemoveFromParent();
	EXPECT_FALSE(Hover->IsConstructed());
	EXPECT_EQ(Hover->CountEvents(TEXT("NativeDestruct")), 1);
}

TEST_F(UserWidget, WidgetAddedToAShownPanelIsConstructedAndRemovingItDestructsIt)
{
	UClass* Class = LoadControls();
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	// The layout's root has to be a panel here, since the test hangs further widgets on it.
	UPanelWidget* Root = Cast<UPanelWidget>(Widget->GetRootWidget());
	ASSERT_NE(Root, nullptr);
	UTestEventWidget* Early = CreateWidget<UTestEventWidget>(Widget, UTestEventWidget::StaticClass());
	// Adding to a panel that is not shown only links the child. Its construction waits for the
	// owner's AddToViewport.
	Root->AddChild(Early);
	EXPECT_FALSE(Early->IsConstructed()) << "the panel is not on screen yet";
	Widget->AddToViewport();
	EXPECT_TRUE(Early->IsConstructed());
	UTestEventWidget* Late = CreateWidget<UTestEventWidget>(Widget, UTestEventWidget::StaticClass());
	// The panel is on screen by now, so AddChild constructs the child within the call, with no
	// tick between.
	UPanelSlot* LateSlot = Root->AddChild(Late);
	ASSERT_NE(LateSlot, nullptr);
	EXPECT_EQ(LateSlot->Content, Late);
	EXPECT_TRUE(Late->IsConstructed());
	// Removal undoes both halves at once: the child is destructed and its Slot is cleared before
	// RemoveChild returns.
	EXPECT_TRUE(Root->RemoveChild(Late));
	EXPECT_FALSE(Late->IsConstructed());
	EXPECT_EQ(Late->Slot, nullptr);
}

TEST_F(UserWidget, TheEngineTickTicksShownWidgetsWithTheFrameTime)
{
	UTestEventWidget* Shown = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	UTestEventWidget* NotShown = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	Shown->AddToViewport();
	// A quarter of a second is exact in binary, so the time that reaches the widget and its logged
	// text carry no rounding.
	TickFrames(3, 0.25f);
	EXPECT_EQ(Shown->TickCount, 3);
	EXPECT_FLOAT_EQ(Shown->LastTickDeltaTime, 0.25f);
	EXPECT_EQ(Shown->CountEvents(TEXT("Tick:0.250")), 3) << "the base tick raises the blueprint's Tick";
	EXPECT_EQ(NotShown->TickCount, 0);
	Shown->SetVisibility(ESlateVisibility::Collapsed);
	// The frame time does not matter here, because only the unchanged count is read afterwards.
	TickFrames(1);
	EXPECT_EQ(Shown->TickCount, 3) << "a collapsed widget is not drawn, so it does not tick";
}

// [SECTION] Animations

TEST_F(UserWidget, AnimationAdvancesWithTheTickAndChangesRenderOpacity)
{
	UClass* Class = LoadControls();
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	Widget->AddToViewport();
	UWidgetAnimation* FadeIn = FirstAnimation(Class);
	ASSERT_NE(FadeIn, nullptr);

	// The arguments are start time, loops, mode, speed and whether to restore the old state. With
	// false, the last animated value stays after the end.
	UUMGSequencePlayer* Player = Widget->PlayAnimation(FadeIn, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false);
	ASSERT_NE(Player, nullptr);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.0f) << "the first frame shows at once";
	EXPECT_TRUE(Widget->IsAnimationPlaying(FadeIn));
	// The fade runs from 0 to 1 in one second, so the opacity equals the elapsed time: 0.25 after
	// this frame.
	TickFrames(1, 0.25f);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.25f);
	TickFrames(2, 0.25f);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.75f);
	// 0.75 s plus two frames of 0.25 s makes 1.25 s, past the end. The value stops at the last
	// key, and the player no longer counts as playing.
	TickFrames(2, 0.25f);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 1.0f);
	EXPECT_FALSE(Widget->IsAnimationPlaying(FadeIn));

	// Playing again restarts from the start time, with the same player.
	EXPECT_EQ(Widget->PlayAnimation(FadeIn, 0.5f), Player);
	// The call itself applies the value at the start time, half-way through the fade, without
	// waiting for a tick.
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.5f);
}

TEST(WidgetAnimationTrack, PassesThroughItsKeysExactly)
{
	// 1 -> 0.35 is where a lerp's rounding shows: 1 + (0.35 - 1) * 1 is 0.35000002, not 0.35.
	FWidgetAnimationTrack Track;
	Track.Keys = {{0.0f, 1.0f}, {0.3f, 0.35f}, {0.6f, 0.1f}};
	// Times outside the keys hold the nearest key's value: 1.0 before the first and 0.1 after the
	// last. Nothing is extrapolated.
	EXPECT_EQ(Track.Evaluate(-1.0f), 1.0f);
	EXPECT_EQ(Track.Evaluate(0.3f), 0.35f);
	EXPECT_EQ(Track.Evaluate(0.6f), 0.1f);
	EXPECT_EQ(Track.Evaluate(2.0f), 0.1f);
	// 0.45 lies half-way between the keys at 0.3 and 0.6, so the result is 0.35 + (0.1 - 0.35) *
	// 0.5 = 0.225. Between keys the arithmetic rounds, hence the tolerance.
	EXPECT_NEAR(Track.Evaluate(0.45f), 0.225f, 1e-6f);
}

TEST_F(UserWidget, WithIdleTrackingAFrameIsBusyWhileAnAnimationPlaysOrTheWidgetsOwnStateMoves)
{
	Project->WriteContent(TEXT("UI/WBP_Countdown.uasset"), R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMGTestModule.TestCountdownWidget",
	"WidgetTree": {"Type": "CanvasPanel", "Name": "Root",
		"Children": [{"Type": "Image", "Name": "Pad", "Slot": {"Position": [0, 0], "Size": [100, 100]}}]},
	"Animations": [{"Name": "Fade", "Length": 0.5,
		"Tracks": [{"Widget": "Pad", "Property": "RenderOpacity", "Keys": [[0, 0], [0.5, 1]]}]}]
})json");
	UClass* Class =
	    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Countdown.WBP_Countdown_C")));
	UTestCountdownWidget* Widget = CreateWidget<UTestCountdownWidget>(World, Class);
	ASSERT_NE(Widget, nullptr);
	Widget->AddToViewport();
	TickFrames(1, 0.2f);
	EXPECT_FALSE(Engine->WasLastFrameIdle()) << "a frame that was not tracked is never called idle";

	Engine->SetIdleTracking(true);
	TickFrames(1, 0.2f);
	EXPECT_TRUE(Engine->WasLastFrameIdle()) << "nothing moves";

	// "b" for a busy frame, "i" for an idle one.
	auto Frames = [this](int32 Count)
	{
		std::string States;
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			TickFrames(1, 0.2f);
			States += Engine->WasLastFrameIdle() ? 'i' : 'b';
		}
		return States;
	};
	// With frames of 0.2 s the count goes from 0.3 to 0.1 and then to zero, so two frames move it
	// and the third finds nothing to do.
	Widget->RemainingSeconds = 0.3f;
	EXPECT_EQ(Frames(3), "bbi") << "busy while the count moves, to the frame that reaches zero";
	// The fade lasts 0.5 s and the frames stand at 0.2, 0.4 and 0.6 s. The third passes the end
	// and already counts as idle, whereas the countdown's last moving frame was still busy.
	ASSERT_NE(Widget->PlayAnimation(FirstAnimation(Class)), nullptr);
	EXPECT_EQ(Frames(3), "bbi") << "busy until the frame that ends the animation";

	Widget->SetVisibility(ESlateVisibility::Collapsed);
	// A full second left would make the frame busy if the widget ticked, so an idle frame shows
	// that the collapse stopped it.
	Widget->RemainingSeconds = 1.0f;
	TickFrames(1, 0.2f);
	EXPECT_TRUE(Engine->WasLastFrameIdle()) << "a widget that is not drawn does not tick, so nothing moves";
	Engine->SetIdleTracking(false);
}

namespace
{
	struct FPlayModeCase
	{
		// It also becomes part of the test's name, so it must be unique and hold only letters,
		// digits or underscores.
		const char* Label;
		EUMGSequencePlayMode::Type Mode;
		// Zero means without end, as the LoopsForEver row uses it.
		int32 Loops;
		float Speed;
		// One entry for each frame of 0.25 s. The length of the list also sets how many frames the
		// test runs.
		TArray<float> OpacityAfterEachQuarterSecond;
		bool bPlayingAtTheEnd;
	};
	// GoogleTest finds this by overload and prints the label in place of the struct's raw bytes.
	void PrintTo(const FPlayModeCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	class UserWidgetPlayMode : public UserWidget, public ::testing::WithParamInterface<FPlayModeCase>
	{
	};
}

TEST_P(UserWidgetPlayMode, FollowsModeLoopsAndSpeed)
{
	const FPlayModeCase& Case = GetParam();
	UClass* Class = LoadControls();
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	Widget->AddToViewport();
	UWidgetAnimation* FadeIn = FirstAnimation(Class);
	Widget->PlayAnimation(FadeIn, 0.0f, Case.Loops, Case.Mode, Case.Speed);
	for (int32 Index = 0; Index < Case.OpacityAfterEachQuarterSecond.Num(); ++Index)
	{
		TickFrames(1, 0.25f);
		EXPECT_NEAR(Widget->TestButton->GetRenderOpacity(), Case.OpacityAfterEachQuarterSecond[Index], 1e-5f)
		    << "after frame " << Index + 1;
	}
	EXPECT_EQ(Widget->IsAnimationPlaying(FadeIn), Case.bPlayingAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, UserWidgetPlayMode,
    ::testing::Values(
        FPlayModeCase{"Reverse", EUMGSequencePlayMode::Reverse, 1, 1.0f, {0.75f, 0.5f, 0.25f, 0.0f}, false},
        FPlayModeCase{"DoubleSpeed", EUMGSequencePlayMode::Forward, 1, 2.0f, {0.5f, 1.0f}, false},
        FPlayModeCase{"TwoLoops", EUMGSequencePlayMode::Forward, 2, 1.0f,
            {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, false},
        FPlayModeCase{"PingPongOnce", EUMGSequencePlayMode::PingPong, 1, 1.0f,
            {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}, false},
        FPlayModeCase{"LoopsForEver", EUMGSequencePlayMode::Forward, 0, 1.0f, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f}, true}),
    [](const ::testing::TestParamInfo<FPlayModeCase>& Info) { return std::string(Info.param.Label); });

TEST_F(UserWidget, NullAnimationDoesNothing)
{
	UTestEventWidget* Widget = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	EXPECT_EQ(Widget->PlayAnimation(nullptr, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false), nullptr);
	EXPECT_FALSE(Widget->IsAnimationPlaying(nullptr));
	Widget->StopAnimation(nullptr);
}

TEST_F(UserWidget, RestoreStateBringsBackTheValuesAfterThePlay)
{
	UClass* Class = LoadControls();
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	Widget->AddToViewport();
	// 0.3 differs from both ends of the fade, so finding it again can only come from the restore.
	// It has to be saved before the first frame is applied, since that frame sets the opacity to
	// 0.
	Widget->TestButton->SetRenderOpacity(0.3f);
	Widget->PlayAnimation(FirstAnimation(Class), 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, true);
	TickFrames(2, 0.25f);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.5f);
	// These frames take the play from 0.5 s to 1.25 s, past its end, which is when the saved value
	// returns.
	TickFrames(3, 0.25f);
	EXPECT_FLOAT_EQ(Widget->TestButton->GetRenderOpacity(), 0.3f);
}

TEST_F(UserWidget, AnimationOfTheWidgetItself)
{
	Project->WriteContent(TEXT("UI/WBP_Hover.uasset"), TestLayouts::Hover);
	UClass* Class =
	    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Hover.WBP_Hover_C")));
	UTestEventWidget* Widget = CreateWidget<UTestEventWidget>(World, Class);
	Widget->AddToViewport();
	Widget->PlayAnimation(FirstAnimation(Class));
	TickFrames(1, 0.25f);
	// Read from the user widget and not from a child, so the track has to act on the instance that
	// owns the tree.
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.75f);
}

// [SECTION] The collector

TEST_F(UserWidget, ViewportAndWidgetTreeKeepWidgetsAliveUntilRemoved)
{
	UClass* Class = LoadControls();
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	TWeakObjectPtr<UTestControlsWidget> WeakWidget(Widget);
	TWeakObjectPtr<UButton> WeakButton(Widget->TestButton);
	TWeakObjectPtr<UWidget> WeakHover(Widget->GetWidgetFromName(TEXT("Hover")));
	// The player starts before the widget is shown. Nothing here holds it strongly, so it survives
	// the collection only through the playing widget.
	TWeakObjectPtr<UUMGSequencePlayer> WeakPlayer(Widget->PlayAnimation(FirstAnimation(Class)));
	TWeakObjectPtr<UTestEventWidget> Unshown(CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass()));
	Widget->AddToViewport();
	// From here on the test names the widget only through weak pointers, which keep nothing alive,
	// so its survival depends on the viewport.
	Widget = nullptr;

	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakWidget.IsValid());
	EXPECT_TRUE(WeakButton.IsValid()) << "the tree keeps its widgets";
	EXPECT_TRUE(WeakHover.IsValid()) << "and nested user widgets with their trees";
	EXPECT_TRUE(WeakPlayer.IsValid());
	EXPECT_FALSE(Unshown.IsValid()) << "a widget nothing refers to is collected";

	// This drops the viewport's hold. The next collection then frees the widget together with its
	// tree and the nested widget.
	WeakWidget->RemoveFromParent();
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakWidget.IsValid());
	EXPECT_FALSE(WeakButton.IsValid());
	EXPECT_FALSE(WeakHover.IsValid());
}

TEST_F(UserWidget, LoadedBlueprintClassOutlivesItsInstances)
{
	UClass* Class = LoadControls();
	TWeakObjectPtr<UClass> WeakClass(Class);
	TWeakObjectPtr<UWidgetAnimation> WeakAnimation(FirstAnimation(Class));
	// No instance has been made yet, and a raw local pointer does not hold an object, so the
	// loaded class must be kept by something else. Using Class again below depends on that.
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakClass.IsValid());
	EXPECT_TRUE(WeakAnimation.IsValid());
	EXPECT_NE(CreateWidget<UTestControlsWidget>(World, Class), nullptr);
}

// [SECTION] Panels

TEST_F(UserWidget, PanelChildrenAndSlots)
{
	UTestEventWidget* Owner = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	UScrollBox* Box = Owner->WidgetTree->ConstructWidget<UScrollBox>();
	UImage* First = Owner->WidgetTree->ConstructWidget<UImage>();
	UImage* Second = Owner->WidgetTree->ConstructWidget<UImage>();
	ASSERT_NE(Box, nullptr);
	// A null child is refused with a null slot and takes no place, as the count of two further
	// down confirms.
	EXPECT_EQ(Box->AddChild(nullptr), nullptr);
	UPanelSlot* FirstSlot = Box->AddChild(First);
	ASSERT_NE(FirstSlot, nullptr);
	EXPECT_EQ(FirstSlot->Parent, Box);
	EXPECT_EQ(First->GetParent(), Box);
	Box->AddChild(Second);
	EXPECT_EQ(Box->GetChildrenCount(), 2);
	EXPECT_EQ(Box->GetChildAt(1), Second);
	EXPECT_EQ(Box->GetChildAt(2), nullptr);

	// Children stack from the top; the scroll offset moves them all.
	TArray<FArrangedUWidget> Arranged;
	// The box starts at y 10 and the first image is 32 high, so the second begins at 10 + 32 = 42.
	// The x stays 10 for both.
	Box->ArrangeChildren(FGeometry(FVector2D(10.0f, 10.0f), FVector2D(100.0f, 40.0f)), Arranged);
	ASSERT_EQ(Arranged.Num(), 2);
	EXPECT_EQ(Arranged[1].Geometry.GetAbsolutePosition(), FVector2D(10.0f, 42.0f)) << "below a 32-high image";

	UCanvasPanel* Canvas = Owner->WidgetTree->ConstructWidget<UCanvasPanel>();
	EXPECT_NE(Canvas->AddChild(Second), nullptr);
	EXPECT_EQ(Box->GetChildrenCount(), 1) << "a widget moves out of its old panel";
	EXPECT_TRUE(Box->RemoveChild(First));
	EXPECT_FALSE(Box->RemoveChild(First));
	EXPECT_EQ(First->GetParent(), nullptr);
	Canvas->ClearChildren();
	EXPECT_EQ(Canvas->GetChildrenCount(), 0);

	UButton* Button = Owner->WidgetTree->ConstructWidget<UButton>();
	// First was removed from the box and Second was cleared from the canvas, so both are free. The
	// refusal of Second therefore comes from the button being full.
	EXPECT_NE(Button->AddChild(First), nullptr);
	EXPECT_EQ(Button->AddChild(Second), nullptr) << "a button holds one content widget";
	Box->ScrollToStart();
	EXPECT_EQ(Box->GetScrollOffset(), 0.0f);
}
