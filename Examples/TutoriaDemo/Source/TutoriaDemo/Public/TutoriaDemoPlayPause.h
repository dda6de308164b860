// The demo's play/pause label: it names what a click on the button does.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "TutoriaDemoPlayPause.generated.h"

class UMediaPlayer;
class UTextBlock;

/**
 * The native class of WBP_TutoriaPlayPause, the content of the player's PauseButton. Its layout holds
 * a text block named Label, which reads "Pause" while the media player at MediaPlayerPath plays and
 * "Play" otherwise: the button pauses a playing lesson and plays any other.
 */
UCLASS()
class TUTORIADEMO_API UTutoriaDemoPlayPause : public UUserWidget
{
	GENERATED_BODY()

public:
	UTutoriaDemoPlayPause(const FObjectInitializer& ObjectInitializer);

protected:
	virtual void NativeOnInitialized() override;
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	/** The player's own media player asset. A path, not a reference: the player is what holds it. */
	UPROPERTY(EditAnywhere, Category = "Tutoria")
	FString MediaPlayerPath = TEXT("/Game/Tutoria/Media/MediaPlayer_BP.MediaPlayer_BP");

	TWeakObjectPtr<UMediaPlayer> MediaPlayer;

	UPROPERTY(meta = (BindWidget))
	UTextBlock* Label;
};
