/*
 * Plays one animation on one user widget by moving a time cursor and writing the animated values
 * for that time. InitSequencePlayer comes first, since Play and Tick return at once without an
 * animation. Play sets up the run and shows its first frame; Tick then advances the cursor, counts
 * the range ends it reaches and broadcasts when the play is over. If a restore was asked for, Play
 * captures the values it finds, and they are written back when the run stops or finishes.
 */
#include "Animation/UMGSequencePlayer.h"

#include "Animation/WidgetAnimation.h"
#include "UObject/ObjectChangeNotes.h"
#include "UObject/UnrealType.h"

void UUMGSequencePlayer::InitSequencePlayer(UWidgetAnimation& InAnimation, UUserWidget& InUserWidget)
{
	Animation = &InAnimation;
	UserWidget = &InUserWidget;
}

void UUMGSequencePlayer::Play(float StartAtTime, int32 InNumLoopsToPlay, EUMGSequencePlayMode::Type InPlayMode,
    float InPlaybackSpeed, bool bInRestoreState)
{
	if (!Animation)
	{
		return;
	}
	const float Start = Animation->GetStartTime();
	const float End = Animation->GetEndTime();
	PlayMode = InPlayMode;
	NumLoopsToPlay = InNumLoopsToPlay;
	NumLoopsCompleted = 0;
	PlaybackSpeed = InPlaybackSpeed;
	bPlayingForward = InPlayMode != EUMGSequencePlayMode::Reverse;
	// StartAtTime counts from the end where play begins: in a range of 0 to 2, 0.5 puts the cursor
	// at 0.5 forward and at 1.5 in reverse. The clamp turns 5 into 2 or 0.
	TimeCursorPosition = FMath::Clamp(bPlayingForward ? Start + StartAtTime : End - StartAtTime, Start, End);
	// A replay during a restoring run keeps the values captured first; capturing again would save
	// half-animated ones.
	if (bInRestoreState && !bRestoreState)
	{
		CaptureRestoreState();
	}
	bRestoreState = bInRestoreState;
	PlayerStatus = EMovieScenePlayerStatus::Playing;
	// The first frame shows at once, so the widget looks right before the next tick.
	Evaluate();
}

void UUMGSequencePlayer::Pause()
{
	if (PlayerStatus == EMovieScenePlayerStatus::Playing)
	{
		PlayerStatus = EMovieScenePlayerStatus::Paused;
	}
}

void UUMGSequencePlayer::Stop()
{
	PlayerStatus = EMovieScenePlayerStatus::Stopped;
	// Without a restore the properties keep the values of the last frame. No finished event is
	// sent from here, unlike at the end of Tick.
	if (bRestoreState)
	{
		RestorePreAnimatedState();
	}
}

void UUMGSequencePlayer::Reverse()
{
	bPlayingForward = !bPlayingForward;
}

void UUMGSequencePlayer::Tick(float DeltaTime)
{
	if (PlayerStatus != EMovieScenePlayerStatus::Playing || !Animation)
	{
		return;
	}
	const float Start = Animation->GetStartTime();
	const float End = Animation->GetEndTime();
	const float Length = End - Start;
	// Ping-pong counts each way as half a loop.
	const int32 BoundariesToPlay = PlayMode == EUMGSequencePlayMode::PingPong ? NumLoopsToPlay * 2 : NumLoopsToPlay;
	// Direction comes from bPlayingForward alone, so the sign of the speed is dropped.
	float Remaining = FMath::Abs(DeltaTime * PlaybackSpeed);
	bool bFinished = false;
	if (BoundariesToPlay <= 0 && Length > 0.0f)
	{
		// Looping for ever: whole cycles change nothing, so a long frame costs no more than a short one.
		const float Cycle = PlayMode == EUMGSequencePlayMode::PingPong ? Length * 2.0f : Length;
		Remaining = FMath::Fmod(Remaining, Cycle);
	}
	// An empty range has no distance to travel, so the loop below could spin without using up
	// Remaining.
	if (Length <= 0.0f)
	{
		TimeCursorPosition = Start;
		bFinished = true;
	}
	while (!bFinished && Remaining > 0.0f)
	{
		const float ToBoundary = bPlayingForward ? End - TimeCursorPosition : TimeCursorPosition - Start;
		if (Remaining < ToBoundary)
		{
			TimeCursorPosition += bPlayingForward ? Remaining : -Remaining;
			break;
		}
		// In a looping range of 0 to 2, played forward from 1.5 with 1 second left, 0.5 reaches
		// the end, the cursor wraps to 0 and the next pass spends the other 0.5.
		Remaining -= ToBoundary;
		TimeCursorPosition = bPlayingForward ? End : Start;
		++NumLoopsCompleted;
		if (BoundariesToPlay > 0 && NumLoopsCompleted >= BoundariesToPlay)
		{
			bFinished = true;
			break;
		}
		if (PlayMode == EUMGSequencePlayMode::PingPong)
		{
			bPlayingForward = !bPlayingForward;
		}
		else
		{
			TimeCursorPosition = bPlayingForward ? Start : End;
		}
	}
	// A boundary reached exactly ends the play on this tick.
	if (!bFinished && BoundariesToPlay > 0 && NumLoopsCompleted + 1 >= BoundariesToPlay &&
	    TimeCursorPosition == (bPlayingForward ? End : Start))
	{
		++NumLoopsCompleted;
		bFinished = true;
	}
	// The last frame is written before the restore, and the status is Stopped before the
	// broadcast, so a listener may call Play again without this tick undoing it.
	Evaluate();
	if (bFinished)
	{
		PlayerStatus = EMovieScenePlayerStatus::Stopped;
		if (bRestoreState)
		{
			RestorePreAnimatedState();
		}
		OnSequenceFinishedPlaying.Broadcast(*this);
	}
}

void UUMGSequencePlayer::Evaluate()
{
	if (Animation && UserWidget.IsValid())
	{
		Animation->Evaluate(UserWidget.Get(), TimeCursorPosition);
	}
}

void UUMGSequencePlayer::CaptureRestoreState()
{
	PreAnimatedValues.Empty();
	UUserWidget* Widget = UserWidget.Get();
	if (!Animation || !Widget)
	{
		return;
	}
	for (const FWidgetAnimationTrack& Track : Animation->GetTracks())
	{
		UObject* Target =
		    Track.WidgetName.IsNone() ? (UObject*)Widget : (UObject*)Widget->GetWidgetFromName(Track.WidgetName);
		FFloatProperty* Property =
		    Target ? CastField<FFloatProperty>(Target->GetClass()->FindPropertyByName(Track.PropertyName)) : nullptr;
		if (Property)
		{
			// The target is held weakly, so one destroyed during the play is skipped when
			// restoring.
			PreAnimatedValues.Add(TPair<TWeakObjectPtr<UObject>, TPair<FName, float>>(
			    Target, TPair<FName, float>(Track.PropertyName, Property->GetPropertyValue_InContainer(Target))));
		}
	}
}

void UUMGSequencePlayer::RestorePreAnimatedState()
{
	// Earlier tracks of the same property were captured first; restoring in reverse leaves the oldest value.
	for (int32 Index = PreAnimatedValues.Num() - 1; Index >= 0; --Index)
	{
		const auto& Entry = PreAnimatedValues[Index];
		UObject* Target = Entry.Key.Get();
		FFloatProperty* Property =
		    Target ? CastField<FFloatProperty>(Target->GetClass()->FindPropertyByName(Entry.Value.Key)) : nullptr;
		if (Property)
		{
			Property->SetPropertyValue_InContainer(Target, Entry.Value.Value);
			FObjectChangeNotes::NoteChanged(Target);
		}
	}
	PreAnimatedValues.Empty();
	bRestoreState = false;
}
