// The component through which a media player's sound is heard.
#pragma once

#include "CoreMinimal.h"
#include "Components/SynthComponent.h"
#include "MediaSoundComponent.generated.h"

class UMediaPlayer;

/**
 * While registered with a world, active and pointed at a playing media player, it hears the span
 * of sound that the player's clock advanced each tick, scaled by its own volume multiplier, and
 * mixes it into the attached audio sink (FMediaAudioSink). Without a sink nothing is decoded for
 * sound. It activates itself when it registers. Deactivate and UnregisterComponent silence it at
 * once; SetMediaPlayer(nullptr) only at its next tick, and the player it let go of is not heard
 * again by it, even when set once more.
 */
UCLASS(ClassGroup = Media, editinlinenew, meta = (BlueprintSpawnableComponent))
class MEDIAASSETS_API UMediaSoundComponent : public USynthComponent
{
	GENERATED_BODY()

public:
	UMediaSoundComponent(const FObjectInitializer& ObjectInitializer);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaSoundComponent")
	void SetMediaPlayer(UMediaPlayer* NewMediaPlayer);

	UFUNCTION(BlueprintPure, Category = "Media|MediaSoundComponent")
	UMediaPlayer* GetMediaPlayer() const;

	void BeginDestroy() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	/** Boundary: whether Player should decode sound for this component now. */
	bool IsListeningTo(const UMediaPlayer* Player) const;

	/**
	 * Boundary: the player hands over one tick's sound, interleaved stereo float at the sink's rate;
	 * the component applies its volume multiplier and mixes it into the sink.
	 */
	void ReceiveAudio(const float* Interleaved, int32 NumFrames);

protected:
	void OnRegister() override;

	/** The player whose sound this component plays. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Media)
	UMediaPlayer* MediaPlayer;

private:
	TArray<float> Scaled;
	/** The player SetMediaPlayer(nullptr) let go of: still heard until this component's next tick. */
	TWeakObjectPtr<UMediaPlayer> ReleasingPlayer;
	/** The player SetMediaPlayer(nullptr) let go of, which this component does not hear again. */
	TWeakObjectPtr<UMediaPlayer> ReleasedPlayer;
};
