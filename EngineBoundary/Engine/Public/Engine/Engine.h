// The engine object: the frame loop, the game it runs and the on-screen debug messages.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class UWorld;
class UGameInstance;
class UGameViewportClient;

/** One line of on-screen debug text. */
struct FScreenMessageString
{
	/** The key it was added with; (uint64)-1 for lines added with key -1. */
	uint64 Key = 0;
	FString ScreenMessage;
	FColor DisplayColor;
	/** Seconds the line stays up, and how long it has been up. */
	float TimeToDisplay = 0.0f;
	float CurrentTimeDisplayed = 0.0f;
	FVector2D TextScale = FVector2D(1.0f, 1.0f);

	float GetRemainingTime() const { return TimeToDisplay - CurrentTimeDisplayed; }
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnScreenMessageAdded, const FScreenMessageString&);

UCLASS()
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	/** The game's viewport (null before the game starts). */
	UPROPERTY()
	UGameViewportClient* GameViewport = nullptr;

	/** When false, AddOnScreenDebugMessage does nothing. */
	bool bEnableOnScreenDebugMessages = true;

	/** When false, the lines are kept but not drawn, and their time stands still (DISABLEALLSCREENMESSAGES). */
	bool bEnableOnScreenDebugMessagesDisplay = true;

	/**
	 * Shows DebugMessage for TimeToDisplay seconds. Key -1 always adds a line (at the top when
	 * bNewerOnTop, else at the bottom of the keyless lines); any other key replaces the text, colour,
	 * time and scale of the line with that key, or adds it.
	 */
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
	    bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
	    bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	bool OnScreenDebugMessageExists(uint64 Key) const;
	void RemoveOnScreenDebugMessage(uint64 Key);
	void ClearOnScreenDebugMessages();

	/** Boundary: the lines as the screen shows them, top first: keyless lines, then keyed ones in order of first use.
	 */
	TArray<FScreenMessageString> GetOnScreenDebugMessages() const;
	/** Boundary: raised for every message added or replaced, so the host can trace it. */
	FOnScreenMessageAdded OnScreenMessageAdded;

	/**
	 * One frame: tickable objects, the world, the viewport's widgets, then the on-screen message
	 * timers; collects garbage afterwards once GetGarbageCollectionInterval() seconds of frame time have
	 * passed since the last collection, and raises FCoreDelegates::OnEndFrame last.
	 */
	virtual void Tick(float DeltaSeconds, bool bIdleMode = false);
	/** Boundary: one frame with the wall-clock time since the previous call (0 the first time); returns it. */
	float TickWithMeasuredTime();
	/** Boundary: frames ticked so far. */
	uint64 GetFrameCount() const { return FrameCount; }
	/**
	 * Boundary: collect garbage every InSeconds of game time from now on, as a game does every 61.1 s
	 * (gc.TimeBetweenPurgingPendingKillObjects); 0, the default here, never collects on its own.
	 */
	void SetGarbageCollectionInterval(double InSeconds)
	{
		GarbageCollectionInterval = InSeconds > 0.0 && FMath::IsFinite(InSeconds) ? InSeconds : 0.0;
		TimeSinceCollection = 0.0;
	}
	double GetGarbageCollectionInterval() const { return GarbageCollectionInterval; }

	/**
	 * Boundary: for a host that shows the game in real time and would rather wait than tick frames that change
	 * nothing. While on, each Tick notes whether it left anything that goes on by itself; off (the default),
	 * nothing is noted and nothing is compared.
	 */
	void SetIdleTracking(bool bTrack) { bTrackIdle = bTrack; }
	bool IsTrackingIdle() const { return bTrackIdle; }
	/** Boundary: during a frame, from what goes on by itself: an animation that plays, a widget's own state that moved.
	 */
	void NoteFrameBusy() { bFrameBusy = true; }
	/**
	 * Boundary: with idle tracking on, whether the last Tick left nothing to carry on by itself: no tickable object
	 * wants its tick (no media playing or opening) and nothing noted the frame busy. Time still runs out for the
	 * engine's own timers (GetSecondsToNextTimer).
	 */
	bool WasLastFrameIdle() const { return bTrackIdle && bLastFrameIdle; }
	/**
	 * Boundary: seconds of frame time until the engine's next timer runs out: the garbage collection interval, the
	 * display time of an on-screen message. False when no timer runs.
	 */
	bool GetSecondsToNextTimer(double& OutSeconds) const;

	UWorld* GetGameWorld() const { return GameWorld; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	UWorld* GetWorld() const override { return GameWorld; }

	/**
	 * Boundary: makes GEngine (rooted) with a game instance, a world, a player controller and a game
	 * viewport, as the engine does when it starts a game. Returns the existing engine when there is one.
	 */
	static UEngine* CreateGlobalEngine();
	/** Boundary: removes the viewport's widgets, unroots GEngine and sets it to null; a collection then frees it all.
	 */
	static void DestroyGlobalEngine();

private:
	UPROPERTY()
	UGameInstance* GameInstance = nullptr;

	UPROPERTY()
	UWorld* GameWorld = nullptr;

	void TickOnScreenMessages(float DeltaSeconds);
	void AddMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop,
	    const FVector2D& TextScale);

	TArray<FScreenMessageString> PriorityScreenMessages;
	TArray<FScreenMessageString> ScreenMessages;
	uint64 FrameCount = 0;
	double GarbageCollectionInterval = 0.0;
	double TimeSinceCollection = 0.0;
	double LastMeasuredTime = -1.0;
	bool bTrackIdle = false;
	bool bFrameBusy = false;
	bool bLastFrameIdle = false;
};

/** The engine; null until the host (or a test) creates it. */
extern ENGINE_API UEngine* GEngine;
