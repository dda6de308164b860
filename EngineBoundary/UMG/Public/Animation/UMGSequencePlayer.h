// Plays one widget animation on one user widget, advanced by the widget's tick.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Blueprint/UserWidget.h"
#include "UMGSequencePlayer.generated.h"

class UWidgetAnimation;
class UUMGSequencePlayer;

namespace EMovieScenePlayerStatus
{
	enum Type
	{
		Stopped, // at rest; the widget keeps the values last evaluated
		Playing, // advancing with every tick
		Paused,  // holding its time
	};
}

DECLARE_MULTICAST_DELEGATE_OneParam(FOnSequenceFinishedPlaying, UUMGSequencePlayer&);

UCLASS(Transient)
class UMG_API UUMGSequencePlayer : public UObject
{
	GENERATED_BODY()

public:
	void InitSequencePlayer(UWidgetAnimation& InAnimation, UUserWidget& InUserWidget);

	/** Starts from StartAtTime (from the end, for Reverse) and evaluates that time at once. */
	void Play(float StartAtTime, int32 InNumLoopsToPlay, EUMGSequencePlayMode::Type InPlayMode, float InPlaybackSpeed,
	    bool bInRestoreState);
	void Pause();
	/** Stops where it is; restores the animated values when it was played with bRestoreState. */
	void Stop();
	/** Turns the direction of play around. */
	void Reverse();
	void Tick(float DeltaTime);

	EMovieScenePlayerStatus::Type GetPlaybackStatus() const { return PlayerStatus; }
	/** Seconds from the animation's start. */
	float GetCurrentTime() const { return TimeCursorPosition; }
	UWidgetAnimation* GetAnimation() const { return Animation; }
	EUMGSequencePlayMode::Type GetPlayMode() const { return PlayMode; }
	void SetNumLoopsToPlay(int32 InNumLoopsToPlay) { NumLoopsToPlay = InNumLoopsToPlay; }
	void SetPlaybackSpeed(float InPlaybackSpeed) { PlaybackSpeed = InPlaybackSpeed; }

	FOnSequenceFinishedPlaying OnSequenceFinishedPlaying;

private:
	void Evaluate();
	void CaptureRestoreState();
	void RestorePreAnimatedState();

	UPROPERTY()
	UWidgetAnimation* Animation = nullptr;

	TWeakObjectPtr<UUserWidget> UserWidget;
	EMovieScenePlayerStatus::Type PlayerStatus = EMovieScenePlayerStatus::Stopped;
	EUMGSequencePlayMode::Type PlayMode = EUMGSequencePlayMode::Forward;
	float TimeCursorPosition = 0.0f;
	float PlaybackSpeed = 1.0f;
	int32 NumLoopsToPlay = 1;
	int32 NumLoopsCompleted = 0;
	bool bPlayingForward = true;
	bool bRestoreState = false;
	/** Values the animation's tracks had before it played, for bRestoreState. */
	TArray<TPair<TWeakObjectPtr<UObject>, TPair<FName, float>>> PreAnimatedValues;
};
