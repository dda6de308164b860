// The engine object: frame loop, game start-up and on-screen debug messages.
#include "Engine/Engine.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CoreDelegates.h"
#include "Tickable.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <chrono>

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* GEngine = nullptr;

namespace
{
	// Every keyless line is stored under this one value. The int32 overload widens other negative
	// keys through uint32, so -2 becomes 4294967294 and cannot collide with it.
	const uint64 KeylessMessageKey = (uint64)-1;

	// Reads a monotonic clock, so a change of the system time cannot make a frame time negative.
	// Only differences between two readings mean anything.
	double NowSeconds()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
}

// [SECTION] On-screen debug messages

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
    bool bNewerOnTop, const FVector2D& TextScale)
{
	// -1 is the keyless key in both overloads; other negative keys are keys like any other.
	AddMessage(Key == INDEX_NONE ? KeylessMessageKey : (uint64)(uint32)Key, TimeToDisplay, DisplayColor, DebugMessage,
	    bNewerOnTop, TextScale);
}

void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
    bool bNewerOnTop, const FVector2D& TextScale)
{
	AddMessage(Key, TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
}

// Both overloads end here. Keyless lines go to PriorityScreenMessages and may repeat; keyed ones
// go to ScreenMessages, which holds at most one line per key. A replaced line is overwritten where
// it stands, so it keeps its place on screen while its displayed time starts again from zero.
void UEngine::AddMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
    bool bNewerOnTop, const FVector2D& TextScale)
{
	// Shipping shows no on-screen debug message at all.
	if (!bEnableOnScreenDebugMessages || UE_BUILD_SHIPPING)
	{
		return;
	}
	FScreenMessageString Message;
	Message.Key = Key;
	Message.ScreenMessage = DebugMessage;
	Message.DisplayColor = DisplayColor;
	Message.TimeToDisplay = TimeToDisplay;
	Message.CurrentTimeDisplayed = 0.0f;
	Message.TextScale = TextScale;
	if (Key == KeylessMessageKey)
	{
		if (bNewerOnTop)
		{
			PriorityScreenMessages.Insert(Message, 0);
		}
		else
		{
			PriorityScreenMessages.Add(Message);
		}
	}
	else if (FScreenMessageString* Existing =
	             ScreenMessages.FindByPredicate([Key](const FScreenMessageString& Line) { return Line.Key == Key; }))
	{
		*Existing = Message;
	}
	else
	{
		ScreenMessages.Add(Message);
	}
	// Listeners get the local copy, not the stored element, so a handler that adds or clears
	// messages cannot invalidate what it was passed.
	OnScreenMessageAdded.Broadcast(Message);
}

// All keyless lines share one key, so asking for that key tells whether any keyless line is left.
bool UEngine::OnScreenDebugMessageExists(uint64 Key) const
{
	const TArray<FScreenMessageString>& List = Key == KeylessMessageKey ? PriorityScreenMessages : ScreenMessages;
	return List.ContainsByPredicate([Key](const FScreenMessageString& Line) { return Line.Key == Key; });
}

// Searches the keyed list only; keyless lines stay until their time runs out or everything is
// cleared.
void UEngine::RemoveOnScreenDebugMessage(uint64 Key)
{
	ScreenMessages.RemoveAll([Key](const FScreenMessageString& Line) { return Line.Key == Key; });
}

void UEngine::ClearOnScreenDebugMessages()
{
	PriorityScreenMessages.Empty();
	ScreenMessages.Empty();
}

TArray<FScreenMessageString> UEngine::GetOnScreenDebugMessages() const
{
	TArray<FScreenMessageString> Lines = PriorityScreenMessages;
	Lines.Append(ScreenMessages);
	return Lines;
}

void UEngine::TickOnScreenMessages(float DeltaSeconds)
{
	// A line's time runs while it is drawn: a game draws its viewport every frame, and without one (or with
	// the display of messages turned off) nothing draws them.
	if (!GameViewport || !bEnableOnScreenDebugMessagesDisplay)
	{
		return;
	}
	// A line is shown for the frames that start before its time is up, so a 0-second line is seen once.
	auto Expire = [DeltaSeconds](TArray<FScreenMessageString>& List)
	{
		for (FScreenMessageString& Line : List)
		{
			Line.CurrentTimeDisplayed += DeltaSeconds;
		}
		// Time is added before this test. With TimeToDisplay 1.0 and frames of 0.5 s, the line
		// survives the first frame at 0.5 and goes in the second at 1.0.
		List.RemoveAll(
		    [](const FScreenMessageString& Line) { return Line.CurrentTimeDisplayed >= Line.TimeToDisplay; });
	};
	Expire(PriorityScreenMessages);
	Expire(ScreenMessages);
}

// [SECTION] Frame loop

void UEngine::Tick(float DeltaSeconds, bool bIdleMode)
{
	// NaN compares false with everything, so the finite check is needed beside the sign check. The
	// frame still runs, with zero time, so one bad value cannot spoil the accumulated timers.
	if (DeltaSeconds < 0.0f || !FMath::IsFinite(DeltaSeconds))
	{
		UE_LOG(LogEngine, Warning, TEXT("Ignoring a frame time of %f seconds"), DeltaSeconds);
		DeltaSeconds = 0.0f;
	}
	++FrameCount;
	// Cleared before anything ticks, so that a NoteFrameBusy call from any later step of this
	// frame counts.
	bFrameBusy = false;
	FTickableGameObject::TickObjects(GameWorld, LEVELTICK_All, false, DeltaSeconds);
	if (GameWorld)
	{
		GameWorld->Tick(LEVELTICK_All, DeltaSeconds);
	}
	if (GameViewport)
	{
		GameViewport->Tick(DeltaSeconds);
	}
	TickOnScreenMessages(DeltaSeconds);
	TimeSinceCollection += DeltaSeconds;
	if (GarbageCollectionInterval > 0.0 && TimeSinceCollection >= GarbageCollectionInterval)
	{
		// Restarts from zero and drops the excess: with an interval of 60 s, a frame that reaches
		// 150 s collects once, and the next collection is a full 60 s away.
		TimeSinceCollection = 0.0;
		CollectGarbage(RF_NoFlags);
	}
	FCoreDelegates::OnEndFrame.Broadcast();
	// Evaluated after the end-of-frame broadcast, so its handlers can still mark the frame busy.
	if (bTrackIdle)
	{
		bLastFrameIdle = !bFrameBusy && !FTickableGameObject::IsAnyObjectTickable();
	}
}

// Takes the smallest remaining time of the running timers. With an interval of 60 s, 45 s already
// counted and a message with 2.5 s left, the result is 2.5. OutSeconds is left untouched when this
// returns false.
bool UEngine::GetSecondsToNextTimer(double& OutSeconds) const
{
	bool bAny = false;
	auto Consider = [&bAny, &OutSeconds](double Seconds)
	{
		// The first candidate overwrites OutSeconds without reading it, so the caller need not
		// initialise it.
		OutSeconds = bAny ? FMath::Min(OutSeconds, Seconds) : Seconds;
		bAny = true;
	};
	if (GarbageCollectionInterval > 0.0)
	{
		Consider(FMath::Max(0.0, GarbageCollectionInterval - TimeSinceCollection));
	}
	// Only drawn lines count their time (TickOnScreenMessages).
	if (GameViewport && bEnableOnScreenDebugMessagesDisplay)
	{
		for (const TArray<FScreenMessageString>* List : {&PriorityScreenMessages, &ScreenMessages})
		{
			for (const FScreenMessageString& Line : *List)
			{
				Consider(FMath::Max(0.0, (double)Line.GetRemainingTime()));
			}
		}
	}
	return bAny;
}

float UEngine::TickWithMeasuredTime()
{
	const double Now = NowSeconds();
	// A negative LastMeasuredTime marks that no call has been made yet. The subtraction is done in
	// double and only the small difference is narrowed, which keeps short frame times precise.
	const float DeltaSeconds = LastMeasuredTime < 0.0 ? 0.0f : (float)(Now - LastMeasuredTime);
	// Stored before Tick, so the time this frame takes to run is part of the next frame's delta.
	LastMeasuredTime = Now;
	Tick(DeltaSeconds);
	return DeltaSeconds;
}

// [SECTION] Game start-up

UEngine* UEngine::CreateGlobalEngine()
{
	if (GEngine)
	{
		return GEngine;
	}
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), FName(TEXT("GameEngine")));
	// Only the engine is rooted; the game instance, world and viewport stay alive through its
	// reflected members.
	Engine->AddToRoot();
	Engine->GameInstance = NewObject<UGameInstance>(Engine, FName(TEXT("GameInstance")));
	Engine->GameWorld = NewObject<UWorld>(Engine->GameInstance, FName(TEXT("World")));
	Engine->GameInstance->SetWorld(Engine->GameWorld);
	Engine->GameWorld->SetGameInstance(Engine->GameInstance);
	// The world must be the controller's outer, because AActor::GetWorld finds the world by
	// walking up the outers.
	Engine->GameWorld->SetFirstPlayerController(
	    NewObject<APlayerController>(Engine->GameWorld, FName(TEXT("PlayerController"))));
	Engine->GameViewport = NewObject<UGameViewportClient>(Engine, FName(TEXT("GameViewport")));
	Engine->GameViewport->Init(Engine->GameWorld, Engine->GameInstance);
	// Published last, so GEngine is null or points to an engine whose game is fully set up.
	GEngine = Engine;
	return Engine;
}

void UEngine::DestroyGlobalEngine()
{
	if (!GEngine)
	{
		return;
	}
	if (GEngine->GameViewport)
	{
		GEngine->GameViewport->RemoveAllViewportWidgets();
	}
	GEngine->RemoveFromRoot();
	GEngine = nullptr;
}
