// A texture that shows a media player's video: an image whose brush names it draws the frame at the
// player's current time.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Rendering/SlateBrushSource.h"
#include "Rendering/SlateImage.h"
#include "MediaTexture.generated.h"

class UMediaPlayer;

/**
 * The frame is decoded and scaled (libavcodec, libswscale) when something draws the texture, never in
 * a tick, so a run that draws nothing decodes no video. Black while the player has nothing open or
 * its media has no picture.
 */
UCLASS(hidecategories = (Object))
class MEDIAASSETS_API UMediaTexture : public UObject, public ISlateBrushSource
{
	GENERATED_BODY()

public:
	UMediaTexture(const FObjectInitializer& ObjectInitializer);

	/** The player whose video the texture shows. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Media")
	UMediaPlayer* MediaPlayer;

	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	void SetMediaPlayer(UMediaPlayer* NewMediaPlayer);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	UMediaPlayer* GetMediaPlayer() const;

	/**
	 * The size of the video whose frame was drawn last (its track's dimensions as the player gives them),
	 * 0 until a frame has been drawn, whatever size it was drawn at.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetWidth() const { return VideoDimensions.X; }
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	int32 GetHeight() const { return VideoDimensions.Y; }
	/** Width over height; 0 until a frame has been drawn. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaTexture")
	float GetAspectRatio() const
	{
		return VideoDimensions.Y > 0 ? (float)VideoDimensions.X / (float)VideoDimensions.Y : 0.0f;
	}

	/**
	 * ISlateBrushSource: the frame at the player's current time, DrawWidth x DrawHeight. Drawing the same
	 * media at the same time and size again reuses the frame without decoding.
	 */
	const FSlateImage* GetBrushImage(int32 DrawWidth, int32 DrawHeight) override;
	/** True while the player's time stays within the frame drawn last, on the same media and at the same size. */
	bool IsBrushImageCurrent(int32 DrawWidth, int32 DrawHeight) const override;
	/** Counts the frames made: the next one's number while the frame drawn last is not current. */
	uint64 GetBrushImageNumber(int32 DrawWidth, int32 DrawHeight) const override;

private:
	/** The draw size the decoder makes for a brush drawn DrawWidth x DrawHeight. */
	static void ClampDrawSize(int32& DrawWidth, int32& DrawHeight);

	FSlateImage Frame;
	/** Frames made so far, the one in Frame included. */
	uint64 FrameNumber = 0;
	FIntPoint VideoDimensions = FIntPoint::ZeroValue;
	/**
	 * What Frame shows: the player and its media, and the media times during which it stays the frame
	 * shown (a paused player decodes once, a playing one once per video frame).
	 */
	TWeakObjectPtr<UMediaPlayer> FramePlayer;
	FString FrameUrl;
	bool bFrameOfOpenMedia = false;
	int64 FrameFromTicks = 0;
	int64 FrameToTicks = 0;
};
