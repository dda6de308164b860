/*
 * Keeps a log of a media player's events for tests to read back. Watch binds a handler to each
 * event, and every handler hands its event's name, with the URL for the two open events, to
 * Record. Record adds the player's state at that moment, appends the entry to Events and then runs
 * OnEvent. Events raised before Watch are not seen.
 */
#include "MediaEventRecorder.h"

#include "MediaPlayer.h"
#include "Modules/Boilerplate/ModuleBoilerplate.h"

REPLACEMENT_OPERATOR_NEW_AND_DELETE

void UMediaEventRecorder::Watch(UMediaPlayer* Player)
{
	// Player must not be null. Record reads its state from Watched, so use one recorder for each
	// player.
	Watched = Player;
	Player->OnEndReached.AddDynamic(this, &UMediaEventRecorder::HandleEndReached);
	Player->OnMediaClosed.AddDynamic(this, &UMediaEventRecorder::HandleMediaClosed);
	Player->OnMediaOpened.AddDynamic(this, &UMediaEventRecorder::HandleMediaOpened);
	Player->OnMediaOpenFailed.AddDynamic(this, &UMediaEventRecorder::HandleMediaOpenFailed);
	Player->OnPlaybackResumed.AddDynamic(this, &UMediaEventRecorder::HandlePlaybackResumed);
	Player->OnPlaybackSuspended.AddDynamic(this, &UMediaEventRecorder::HandlePlaybackSuspended);
	Player->OnSeekCompleted.AddDynamic(this, &UMediaEventRecorder::HandleSeekCompleted);
}

FString UMediaEventRecorder::Names() const
{
	TArray<FString> Names;
	for (const FRecordedMediaEvent& Event : Events)
	{
		Names.Add(Event.Name);
	}
	return FString::Join(Names, TEXT(","));
}

int32 UMediaEventRecorder::Count(const FString& Name) const
{
	int32 Found = 0;
	for (const FRecordedMediaEvent& Event : Events)
	{
		Found += Event.Name == Name;
	}
	return Found;
}

void UMediaEventRecorder::Record(const TCHAR* Name, const FString& Argument)
{
	FRecordedMediaEvent Event;
	Event.Name = Name;
	Event.Argument = Argument;
	if (Watched)
	{
		Event.bPlaying = Watched->IsPlaying();
		Event.bReady = Watched->IsReady();
		Event.Time = Watched->GetTime();
	}
	// Stored before OnEvent runs, so events raised by what OnEvent does to the player come after
	// this one. OnEvent gets the local copy, which stays valid if such events make the array grow.
	Events.Add(Event);
	if (OnEvent)
	{
		OnEvent(Event);
	}
}

void UMediaEventRecorder::HandleEndReached()
{
	Record(TEXT("EndReached"));
}

void UMediaEventRecorder::HandleMediaClosed()
{
	Record(TEXT("MediaClosed"));
}

void UMediaEventRecorder::HandleMediaOpened(FString OpenedUrl)
{
	Record(TEXT("MediaOpened"), OpenedUrl);
}

void UMediaEventRecorder::HandleMediaOpenFailed(FString FailedUrl)
{
	Record(TEXT("MediaOpenFailed"), FailedUrl);
}

void UMediaEventRecorder::HandlePlaybackResumed()
{
	Record(TEXT("PlaybackResumed"));
}

void UMediaEventRecorder::HandlePlaybackSuspended()
{
	Record(TEXT("PlaybackSuspended"));
}

void UMediaEventRecorder::HandleSeekCompleted()
{
	Record(TEXT("SeekCompleted"));
}
