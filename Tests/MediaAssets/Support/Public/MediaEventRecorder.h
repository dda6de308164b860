// A reflected listener the media tests bind the media player's events to by name, as a plug-in's
// widgets do, recording what was raised, in order, with what the player showed at that moment.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MediaEventRecorder.generated.h"

class UMediaPlayer;

/** One raised event and the player's state while its handlers ran. */
struct FRecordedMediaEvent
{
	FString Name;     // "EndReached", "MediaOpened", ...
	FString Argument; // the URL of MediaOpened and MediaOpenFailed
	bool bPlaying = false;
	bool bReady = false;
	FTimespan Time;
};

UCLASS()
class MEDIAASSETSTESTSUPPORT_API UMediaEventRecorder : public UObject
{
	GENERATED_BODY()

public:
	/** Binds every event of Player to this recorder's handlers. */
	void Watch(UMediaPlayer* Player);

	/** The names of the events raised so far, comma-separated. */
	FString Names() const;
	int32 Count(const FString& Name) const;

	TArray<FRecordedMediaEvent> Events;
	/** Runs inside each handler after the event is recorded (a test may act on the player there). */
	TFunction<void(const FRecordedMediaEvent&)> OnEvent;

	UFUNCTION()
	void HandleEndReached();
	UFUNCTION()
	void HandleMediaClosed();
	UFUNCTION()
	void HandleMediaOpened(FString OpenedUrl);
	UFUNCTION()
	void HandleMediaOpenFailed(FString FailedUrl);
	UFUNCTION()
	void HandlePlaybackResumed();
	UFUNCTION()
	void HandlePlaybackSuspended();
	UFUNCTION()
	void HandleSeekCompleted();

private:
	void Record(const TCHAR* Name, const FString& Argument = FString());

	UPROPERTY()
	UMediaPlayer* Watched = nullptr;
};
