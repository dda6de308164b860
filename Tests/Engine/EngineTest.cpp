// The engine object: on-screen messages, the frame loop, the viewport's z-order and component registration.
#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Tickable.h"
#include "TestWidgets.h"
#include "EngineFixture.h"
#include "ShippingForm.h"

namespace
{
	// Drives one engine and its world through their public calls, lets game time pass with
	// TickFrames(count, seconds), and checks the state left behind. Messages, tickable objects,
	// components, the world clock and the collection interval are all advanced by that same frame
	// time, so the expected values are sums of the frames ticked. Lines() gives the message tests
	// their view of the list, order included. Tests of object lifetime hold weak pointers, which
	// report a collection without preventing it. Tests that need a visible message skip in
	// shipping builds, where adding one leaves the list empty.
	class EngineTest : public FEngineTest
	{
	protected:
		// Copies the texts in list order, index 0 being the top line, so comparing the result
		// checks placement as well as content.
		TArray<FString> Lines() const
		{
			TArray<FString> Texts;
			for (const FScreenMessageString& Line : Engine->GetOnScreenDebugMessages())
			{
				Texts.Add(Line.ScreenMessage);
			}
			return Texts;
		}
	};
}

// [SECTION] On-screen debug messages

TEST_F(EngineTest, ShippingShowsNoOnScreenMessage)
{
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("keyless"));
	// The cast selects the uint64 form of the call; a plain literal such as -1 takes the int32
	// form.
	Engine->AddOnScreenDebugMessage((uint64)7, 10.0f, FColor::Red, TEXT("keyed"));
	EXPECT_EQ(Lines().Num(), UE_BUILD_SHIPPING ? 0 : 2);
}

TEST_F(EngineTest, KeyMinusOneAlwaysAddsALine)
{
	SKIP_IN_SHIPPING("no on-screen message");
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("first"));
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("first"));
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("second"));
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("at the bottom"), false);
	// Each keyless line goes in at the top, so the last one added comes first, and equal texts are
	// not merged. The fourth call passes false and lands at the end instead.
	const TArray<FString> Expected = {TEXT("second"), TEXT("first"), TEXT("first"), TEXT("at the bottom")};
	EXPECT_EQ(Lines(), Expected);
	const FScreenMessageString Top = Engine->GetOnScreenDebugMessages()[0];
	EXPECT_EQ(Top.DisplayColor, FColor(255, 0, 0, 255));
	EXPECT_EQ(Top.TextScale, FVector2D(1.0f, 1.0f));
	EXPECT_EQ(Top.TimeToDisplay, 10.0f);
}

TEST_F(EngineTest, OtherKeysReplaceTheirLine)
{
	SKIP_IN_SHIPPING("no on-screen message");
	Engine->AddOnScreenDebugMessage(7, 5.0f, FColor::Green, TEXT("old"));
	Engine->AddOnScreenDebugMessage(-1, 5.0f, FColor::Red, TEXT("keyless"));
	Engine->AddOnScreenDebugMessage((uint64)7, 2.0f, FColor::Blue, TEXT("new"), true, FVector2D(2.0f, 2.0f));
	Engine->AddOnScreenDebugMessage(8, 5.0f, FColor::Green, TEXT("other key"));
	// Key 7 was first in the list until the keyless line went above it. Its replacement stays at
	// index 1 although it asks for the top, and the new key 8 is appended at the end.
	const TArray<FString> Expected = {TEXT("keyless"), TEXT("new"), TEXT("other key")};
	EXPECT_EQ(Lines(), Expected) << "the int32 and uint64 forms of a key name one line";
	const FScreenMessageString Replaced = Engine->GetOnScreenDebugMessages()[1];
	EXPECT_EQ(Replaced.DisplayColor, FColor::Blue);
	EXPECT_EQ(Replaced.TimeToDisplay, 2.0f);
	EXPECT_EQ(Replaced.TextScale, FVector2D(2.0f, 2.0f));
	EXPECT_TRUE(Engine->OnScreenDebugMessageExists(7));
	Engine->RemoveOnScreenDebugMessage(7);
	EXPECT_FALSE(Engine->OnScreenDebugMessageExists(7));
}

TEST_F(EngineTest, TimeToDisplayCountsDownWithTheTick)
{
	SKIP_IN_SHIPPING("no on-screen message");
	Engine->AddOnScreenDebugMessage(-1, 1.0f, FColor::Red, TEXT("one second"));
	Engine->AddOnScreenDebugMessage(3, 0.5f, FColor::Red, TEXT("half a second"));
	Engine->AddOnScreenDebugMessage(4, 0.0f, FColor::Red, TEXT("one frame"));
	EXPECT_EQ(Lines().Num(), 3) << "a zero-time line is shown until the next frame";
	// One frame of 0.25 takes the lines from 1.0, 0.5 and 0.0 to 0.75, 0.25 and expired, so two
	// remain.
	TickFrames(1, 0.25f);
	ASSERT_EQ(Lines().Num(), 2);
	EXPECT_FLOAT_EQ(Engine->GetOnScreenDebugMessages()[0].GetRemainingTime(), 0.75f);
	// The 0.5 line reaches exactly zero here and is dropped: a line needs time left to stay.
	// Quarter seconds are exact in binary, so no rounding blurs this limit.
	TickFrames(1, 0.25f);
	const TArray<FString> AfterHalf = {TEXT("one second")};
	EXPECT_EQ(Lines(), AfterHalf);
	TickFrames(2, 0.25f);
	EXPECT_EQ(Lines().Num(), 0);

	// A replaced line starts its time again.
	Engine->AddOnScreenDebugMessage(5, 1.0f, FColor::Red, TEXT("a"));
	// Three frames use 0.75 of the 1.0 second. Replacing the line restores the full second, so
	// three more frames leave 0.25; without the restart it would have expired in the first of
	// them.
	TickFrames(3, 0.25f);
	Engine->AddOnScreenDebugMessage(5, 1.0f, FColor::Red, TEXT("b"));
	TickFrames(3, 0.25f);
	const TArray<FString> Renewed = {TEXT("b")};
	EXPECT_EQ(Lines(), Renewed);
}

TEST_F(EngineTest, DisabledMessagesAreNotShown)
{
	// This flag keeps a message out of the list altogether, whereas
	// bEnableOnScreenDebugMessagesDisplay leaves the list alone and pauses its countdown.
	Engine->bEnableOnScreenDebugMessages = false;
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("hidden"));
	EXPECT_EQ(Lines().Num(), 0);
}

TEST_F(EngineTest, EveryAddedMessageIsReportedToTheHost)
{
	SKIP_IN_SHIPPING("no on-screen message, so none to report");
	TArray<FString> Traced;
	Engine->OnScreenMessageAdded.AddLambda(
	    [&Traced](const FScreenMessageString& Line) { Traced.Add(Line.ScreenMessage); });
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("a"));
	Engine->AddOnScreenDebugMessage(2, 10.0f, FColor::Red, TEXT("b"));
	Engine->AddOnScreenDebugMessage(2, 10.0f, FColor::Red, TEXT("c"));
	// The report follows each call, not the resulting list: "c" replaces "b" under key 2, yet both
	// are reported.
	const TArray<FString> Expected = {TEXT("a"), TEXT("b"), TEXT("c")};
	EXPECT_EQ(Traced, Expected);
}

// [SECTION] The frame loop

namespace
{
	// Records the time of each tick it receives, then runs an optional hook, so a test can change
	// the set of objects while the engine is still going through it.
	struct FTestTickable : public FTickableGameObject
	{
		TArray<float> Ticks;
		TFunction<void()> OnTick;
		bool bTickable = true;
		void Tick(float DeltaTime) override
		{
			Ticks.Add(DeltaTime);
			if (OnTick)
			{
				OnTick();
			}
		}
		bool IsTickable() const override { return bTickable; }
		TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(FTestTickable, STATGROUP_Tickables); }
	};
}

TEST_F(EngineTest, TickableObjectsTickWithTheFrameTimeWhileTheyLive)
{
	FTestTickable* First = new FTestTickable();
	FTestTickable Second;
	// The first one's tick destroys the second's neighbour: a destroyed object is not ticked again.
	FTestTickable* Doomed = new FTestTickable();
	// Doomed is captured by reference and set to null, because this hook runs in all three frames:
	// the first deletes the object and the later ones delete null, which does nothing.
	Second.OnTick = [&Doomed]()
	{
		delete Doomed;
		Doomed = nullptr;
	};
	TickFrames(1, 0.5f);
	EXPECT_EQ(First->Ticks, TArray<float>({0.5f}));
	EXPECT_EQ(Second.Ticks, TArray<float>({0.5f}));
	First->bTickable = false;
	TickFrames(1, 0.1f);
	EXPECT_EQ(First->Ticks.Num(), 1) << "a conditional object that is not tickable is skipped";
	delete First;
	TickFrames(1, 0.1f);
	EXPECT_EQ(Second.Ticks.Num(), 3);
}

TEST_F(EngineTest, WithIdleTrackingAFrameIsIdleOnlyWhenNoTickableObjectWantsItsTick)
{
	FTestTickable Tickable;
	Engine->SetIdleTracking(true);
	TickFrames(1);
	EXPECT_FALSE(Engine->WasLastFrameIdle());
	Tickable.bTickable = false;
	TickFrames(1);
	EXPECT_TRUE(Engine->WasLastFrameIdle());
	Tickable.bTickable = true;
	EXPECT_TRUE(Engine->WasLastFrameIdle()) << "said of the frame that was ticked, until the next";
	Engine->SetIdleTracking(false);
	// The object is made untickable so that this frame would count as idle if tracking were still
	// on; the false result therefore comes from the tracking switch alone.
	Tickable.bTickable = false;
	TickFrames(1);
	EXPECT_FALSE(Engine->WasLastFrameIdle()) << "untracked frames are never called idle";
}

TEST_F(EngineTest, TheNextTimerIsTheEarliestOfTheCollectionAndTheDrawnLines)
{
	SKIP_IN_SHIPPING("no on-screen line, so only the collection sets the next timer");
	double Seconds = -1.0;
	EXPECT_FALSE(Engine->GetSecondsToNextTimer(Seconds)) << "no collection interval, no line";

	Engine->SetGarbageCollectionInterval(61.1);
	TickFrames(1, 1.0f);
	ASSERT_TRUE(Engine->GetSecondsToNextTimer(Seconds));
	// The interval of 61.1 less the one-second frame leaves 60.1.
	EXPECT_NEAR(Seconds, 60.1, 1e-9);

	Engine->AddOnScreenDebugMessage(-1, 2.0f, FColor::Red, TEXT("keyless"));
	Engine->AddOnScreenDebugMessage(4, 30.0f, FColor::Red, TEXT("keyed"));
	// After this half second the candidates are 59.6 for the collection, 1.5 for the keyless line
	// and 29.5 for the keyed one; the smallest wins.
	TickFrames(1, 0.5f);
	ASSERT_TRUE(Engine->GetSecondsToNextTimer(Seconds));
	EXPECT_FLOAT_EQ((float)Seconds, 1.5f) << "the keyless line's time left";
	// Replacing the keyed line changes the answer at once, with no frame in between.
	Engine->AddOnScreenDebugMessage(4, 0.25f, FColor::Red, TEXT("keyed, shorter"));
	ASSERT_TRUE(Engine->GetSecondsToNextTimer(Seconds));
	EXPECT_FLOAT_EQ((float)Seconds, 0.25f);

	Engine->bEnableOnScreenDebugMessagesDisplay = false;
	ASSERT_TRUE(Engine->GetSecondsToNextTimer(Seconds));
	EXPECT_NEAR(Seconds, 59.6, 1e-6) << "lines that are not drawn keep their time";
	Engine->bEnableOnScreenDebugMessagesDisplay = true;

	// A frame that carries the whole wait ends what would have ended in it.
	TickFrames(1, 0.25f);
	EXPECT_EQ(Lines(), TArray<FString>({TEXT("keyless")}));
	// The keyless line had 1.5 seconds and lost 0.25 in the frame before, so this frame matches
	// its remaining time exactly.
	TickFrames(1, 1.25f);
	EXPECT_TRUE(Lines().IsEmpty());
}

TEST_F(EngineTest, CollectsGarbageAfterEachIntervalOfGameTimeWhenAsked)
{
	// Only a weak pointer refers to the object, so its validity shows whether a collection has
	// run.
	TWeakObjectPtr<UObject> Loose(NewObject<UTestEventWidget>(GetTransientPackage()));
	TickFrames(3, 100.0f);
	EXPECT_TRUE(Loose.IsValid()) << "no collection unless asked";

	// Game time counts, not frames: 61.1 s is 3666 frames at 60 a second, or two long frames.
	Engine->SetGarbageCollectionInterval(61.1);
	// 3665 frames come to about 61.08 seconds, just short of the interval; the next frame reaches
	// it.
	TickFrames(3665, 1.0f / 60.0f);
	EXPECT_TRUE(Loose.IsValid());
	TickFrames(1, 1.0f / 60.0f);
	EXPECT_FALSE(Loose.IsValid());
	Loose = NewObject<UTestEventWidget>(GetTransientPackage());
	TickFrames(1, 61.0f);
	EXPECT_TRUE(Loose.IsValid()) << "the interval starts again at each collection";
	// Time since the last collection goes from 61.0 to 61.1. Had the count not restarted, the long
	// frame before would already have collected.
	TickFrames(1, 0.1f);
	EXPECT_FALSE(Loose.IsValid());

	Loose = NewObject<UTestEventWidget>(GetTransientPackage());
	Engine->SetGarbageCollectionInterval(0.0);
	TickFrames(2, 100.0f);
	EXPECT_TRUE(Loose.IsValid()) << "0 turns the collection off";
}

TEST_F(EngineTest, WorldClockAndRegisteredComponentsTick)
{
	UTestTickComponent* Component = NewObject<UTestTickComponent>(World);
	Component->RegisterComponentWithWorld(nullptr);
	EXPECT_FALSE(Component->IsRegistered()) << "a null world is ignored";
	Component->RegisterComponentWithWorld(World);
	EXPECT_TRUE(Component->IsRegistered());
	EXPECT_EQ(Component->GetWorld(), World);
	TickFrames(4, 0.25f);
	EXPECT_EQ(Component->TickCount, 4);
	EXPECT_FLOAT_EQ(Component->TickedTime, 1.0f);
	EXPECT_FLOAT_EQ(World->GetTimeSeconds(), 1.0f);
	Component->UnregisterComponent();
	TickFrames(1);
	EXPECT_EQ(Component->TickCount, 4);
	EXPECT_EQ(World->GetNumRegisteredComponents(), 0);
}

TEST_F(EngineTest, CollectedComponentLeavesItsWorld)
{
	TWeakObjectPtr<UTestTickComponent> Component(NewObject<UTestTickComponent>(GetTransientPackage()));
	Component->RegisterComponentWithWorld(World);
	EXPECT_EQ(World->GetNumRegisteredComponents(), 1);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(Component.IsValid()) << "the world does not keep its components alive";
	// A frame runs before the count is read, so the test relies on the world having dropped the
	// collected component only by the end of its next tick.
	TickFrames(1);
	EXPECT_EQ(World->GetNumRegisteredComponents(), 0);
}

TEST_F(EngineTest, MeasuredFrameTimeStartsAtZero)
{
	// The first call has no earlier one to measure from and gives zero, but it still counts as a
	// frame.
	EXPECT_EQ(Engine->TickWithMeasuredTime(), 0.0f);
	EXPECT_GE(Engine->TickWithMeasuredTime(), 0.0f);
	EXPECT_EQ(Engine->GetFrameCount(), 2u);
}

// [SECTION] The viewport

TEST_F(EngineTest, ViewportOrdersWidgetsByZOrderThenByArrival)
{
	UGameViewportClient* Viewport = Engine->GameViewport;
	ASSERT_NE(Viewport, nullptr);
	EXPECT_EQ(Viewport->GetWorld(), World);
	UObject* A = NewObject<UTestEventWidget>(GetTransientPackage());
	UObject* B = NewObject<UTestEventWidget>(GetTransientPackage());
	UObject* C = NewObject<UTestEventWidget>(GetTransientPackage());
	UObject* D = NewObject<UTestEventWidget>(GetTransientPackage());
	Viewport->AddViewportWidgetContent(A, 5);
	Viewport->AddViewportWidgetContent(B, 0);
	Viewport->AddViewportWidgetContent(C, 5);
	Viewport->AddViewportWidgetContent(D, -1);
	// D at -1 and B at 0 come first; A and C share 5, so the earlier arrival, A, precedes C.
	EXPECT_EQ(Viewport->GetViewportWidgets(), TArray<UObject*>({D, B, A, C}));
	EXPECT_EQ(Viewport->GetViewportWidgetsInAddedOrder(), TArray<UObject*>({A, B, C, D}));
	Viewport->AddViewportWidgetContent(D, 99);
	// The z-order is unchanged, but adding A again makes it the latest arrival, so it now falls
	// behind C.
	Viewport->AddViewportWidgetContent(A, 5);
	EXPECT_EQ(Viewport->GetViewportWidgets(), TArray<UObject*>({B, C, A, D}));
	EXPECT_EQ(Viewport->GetViewportWidgetsInAddedOrder(), TArray<UObject*>({B, C, D, A})) << "adding again counts anew";
	EXPECT_EQ(Viewport->GetViewportWidgetZOrder(D), 99);
	Viewport->RemoveViewportWidgetContent(A);
	EXPECT_FALSE(Viewport->HasViewportWidgetContent(A));
	// INDEX_NONE is -1, which is also a z-order a widget may have, as D did above;
	// HasViewportWidgetContent is what tells the two cases apart.
	EXPECT_EQ(Viewport->GetViewportWidgetZOrder(A), INDEX_NONE);
	EXPECT_EQ(Viewport->GetViewportWidgetsInAddedOrder(), TArray<UObject*>({B, C, D}));

	// The local raw pointers do not keep the widgets alive, so the three survive through the
	// viewport's own references.
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(Viewport->GetViewportWidgets().Num(), 3) << "the viewport keeps what it shows";
}

TEST_F(EngineTest, GlobalEngineIsMadeOnceAndFreedAfterDestroy)
{
	EXPECT_EQ(UEngine::CreateGlobalEngine(), Engine);
	EXPECT_EQ(GEngine, Engine);
	EXPECT_EQ(World->GetGameInstance(), Engine->GetGameInstance());
	EXPECT_EQ(World->GetGameViewport(), Engine->GameViewport);
	EXPECT_NE(World->GetFirstPlayerController(), nullptr);
	// Destroying the engine clears GEngine, but the object itself goes at the next collection. The
	// raw Engine pointer cannot show that and must not be used afterwards, hence the weak one.
	TWeakObjectPtr<UEngine> Weak(Engine);
	UEngine::DestroyGlobalEngine();
	EXPECT_EQ(GEngine, nullptr);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(EngineTest, TheTimeStandsStillWhileNothingDrawsTheLines)
{
	SKIP_IN_SHIPPING("no on-screen message");
	Engine->AddOnScreenDebugMessage(-1, 1.0f, FColor::Red, TEXT("waiting"));
	Engine->bEnableOnScreenDebugMessagesDisplay = false;
	// Two seconds pass, twice the line's time, so it would be gone if the countdown ran.
	TickFrames(8, 0.25f);
	EXPECT_EQ(Lines().Num(), 1) << "not drawn, not counted down";
	Engine->bEnableOnScreenDebugMessagesDisplay = true;

	UGameViewportClient* Viewport = Engine->GameViewport;
	Engine->GameViewport = nullptr;
	TickFrames(8, 0.25f);
	EXPECT_EQ(Lines().Num(), 1) << "no viewport to draw them on";
	Engine->GameViewport = Viewport;
	// Four quarter seconds use up the full second, which shows that neither pause took anything
	// from it.
	TickFrames(4, 0.25f);
	EXPECT_EQ(Lines().Num(), 0);
}
