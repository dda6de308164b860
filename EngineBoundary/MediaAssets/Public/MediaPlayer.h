// The media player asset: opens files and URLs through FFmpeg and plays them on a clock that the
// engine's frame time drives, so that every run is deterministic.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Tickable.h"
#include "MediaPlayer.generated.h"

class FFFmpegMediaSource;
class UMediaPlaylist;
class UMediaSoundComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMediaPlayerMediaEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpened, FString, OpenedUrl);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpenFailed, FString, FailedUrl);

/**
 * Plays one media file or URL at a time.
 *
 * Opening is synchronous: OpenFile and OpenUrl return with the media open and probed (or closed,
 * with the reason logged), within OpenTimeout for anything that could block. Events are raised on
 * the game thread as the change happens, except OnEndReached, which the engine tick raises.
 * The clock advances by the frame time times the rate while playing; at the end of media that does
 * not loop, playback stops there and OnEndReached is the one event raised. Supported rates are
 * 0 < Rate <= 4; the rate is the speed, and pausing does not change it. Each opened media starts
 * at rate 1.
 */
UCLASS(BlueprintType, hidecategories = (Object))
class MEDIAASSETS_API UMediaPlayer : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	UMediaPlayer(const FObjectInitializer& ObjectInitializer);
	~UMediaPlayer() override;

	static constexpr float MaxRate = 4.0f;

	// [SECTION] Opening and closing

	/**
	 * Opens a local file. A relative path is made absolute against the engine's base folder; a
	 * "file://" URL names the file too. False, with the media closed and the reason logged, when the
	 * file is missing or is no media FFmpeg can open.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenFile(const FString& FilePath);

	/** Opens a URL of a scheme the linked FFmpeg has a protocol for ("file://" URLs included). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenUrl(const FString& Url);

	/** Whether OpenUrl could try Url: its scheme has a protocol. Opens nothing. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPlayUrl(const FString& Url);

	/** Makes InPlaylist the player's play list and opens its first entry. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenPlaylist(UMediaPlaylist* InPlaylist);

	/** Makes InPlaylist the player's play list and opens entry Index; INDEX_NONE opens nothing. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenPlaylistIndex(UMediaPlaylist* InPlaylist, int32 Index);

	/** Closes the media; does nothing when nothing is open. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	void Close();

	// [SECTION] Transport

	/** Plays at normal speed (rate 1, whatever was set before); media that ended starts again from the beginning. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Play();

	/** Rate 0. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Pause();

	/** Back to the start; playing or paused stays as it was. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Rewind();

	/** Moves to Time, clamped to the media; only where SupportsSeeking. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Seek(const FTimespan& Time);

	/**
	 * Opens the play list entry after the last one opened (the first when none was). It plays if
	 * media was playing before. At the end of the list: false, and nothing changes.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Next();

	/** Opens the play list entry before the last one opened, as Next does. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Previous();

	/**
	 * 0 pauses; 0 < Rate <= MaxRate plays at that speed (a paused player starts); anything else is
	 * refused. Needs open media.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetRate(float Rate);

	/** Volume of the player's sound, clamped to 0 (silent) to 1 (full); kept across media. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetNativeVolume(float Volume);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetLooping(bool Looping);

	// [SECTION] State

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsPlaying() const;

	/** Open and not playing: paused, not yet started, or stopped at the end. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsPaused() const;

	/** Media is open and usable. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsReady() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsClosed() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsLooping() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool SupportsSeeking() const;

	/** Zero while nothing is open. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	FTimespan GetTime() const;

	/** Zero while nothing is open, and for media that states no length (live streams, raw streams). */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	FTimespan GetDuration() const;

	/** "file://" and the full path for files, else the URL opened; empty while nothing is open. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	const FString& GetUrl() const;

	/** The playback speed, 1 being normal; 0 while paused or stopped. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	float GetRate() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	UMediaPlaylist* GetPlaylist() const;

	/** The play list entry opened last; INDEX_NONE when none was. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	int32 GetPlaylistIndex() const;

	/**
	 * The size of the video track as shown: its stored width scaled by its sample aspect ratio, and its
	 * height; zero while nothing is open or the media has no video. TrackIndex and FormatIndex take 0
	 * or INDEX_NONE (the selected one): the media has one video track of one format.
	 */
	FIntPoint GetVideoTrackDimensions(int32 TrackIndex, int32 FormatIndex) const;

	/** Width over height of the video as shown (sample aspect ratio applied); 0 without video. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	float GetVideoTrackAspectRatio(int32 TrackIndex, int32 FormatIndex) const;

	/** Boundary: the volume SetNativeVolume left, 1 by default. */
	float GetNativeVolume() const { return NativeVolume; }

	/**
	 * Boundary: the video frame at the current time as Width x Height RGBA pixels, for hosts that
	 * show or capture it. False when nothing decodes (opaque black) or nothing is open (empty).
	 */
	bool GetVideoFrame(int32 Width, int32 Height, TArray<uint8>& OutRgba);
	/**
	 * Boundary: the media times [OutFromTicks, OutToTicks) during which the frame GetVideoFrame gave
	 * last stays the one shown (an empty span when nothing tells; everything when nothing is open).
	 */
	void GetVideoFrameSpan(int64& OutFromTicks, int64& OutToTicks) const;

	// [SECTION] Events

	/** Playback reached the end of media that does not loop; raised during the engine tick. */
	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaEvent OnEndReached;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaEvent OnMediaClosed;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaOpened OnMediaOpened;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaOpenFailed OnMediaOpenFailed;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaEvent OnPlaybackResumed;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaEvent OnPlaybackSuspended;

	UPROPERTY(BlueprintAssignable, Category = "Media|MediaPlayer")
	FOnMediaPlayerMediaEvent OnSeekCompleted;

	// [SECTION] Settings

	/** Media starts playing as soon as it is open. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Playback)
	bool PlayOnOpen;

	/** Playback wraps to the start at the end instead of stopping there. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Playback)
	uint32 Loop : 1;

	/** How much media the player keeps cached ahead of the play head. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Cache, AdvancedDisplay)
	FTimespan CacheAhead;

	/** How much media the player keeps cached behind the play head. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Cache, AdvancedDisplay)
	FTimespan CacheBehind;

	/** How much media is kept cached behind the play head while the game runs. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Cache, AdvancedDisplay)
	FTimespan CacheBehindGame;

	/** Bound on each blocking step of opening and reading: an unreachable URL fails within it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Network, AdvancedDisplay)
	FTimespan OpenTimeout;

	// [SECTION] UObject and FTickableGameObject

	void BeginDestroy() override;
	void Tick(float DeltaTime) override;
	TStatId GetStatId() const override;
	bool IsTickable() const override;

	/** Boundary: how a sound component hears this player; SetMediaPlayer calls these. */
	void AddSoundComponent(UMediaSoundComponent* Component);
	void RemoveSoundComponent(UMediaSoundComponent* Component);

protected:
	/** The asset's own play list, stepped by Next and Previous. */
	UPROPERTY(BlueprintReadOnly, Category = Playback)
	UMediaPlaylist* Playlist;

	/** The play list entry opened last. */
	UPROPERTY(BlueprintReadOnly, Transient, Category = Playback)
	int32 PlaylistIndex;

private:
	/** The content loader's factory fills in the asset's own play list. */
	friend struct FMediaPlayerAssetFactory;

	/** What an open asks for: a local path (absolute) or a URL, and how to name it in GetUrl. */
	bool OpenMedia(const FString& PathOrUrl, const FString& ReportedUrl);
	/** Closes what was open and raises OnMediaOpenFailed; always false. */
	bool FailOpen(const FString& ReportedUrl);
	/** Releases the media; with bBroadcast, raises OnMediaClosed when something was open. */
	void CloseMedia(bool bBroadcast);
	bool OpenPlaylistEntry(int32 Index, bool bKeepPlayingState);
	void SetPlaying(bool bInPlaying);
	/** Reads and hands out the sound of the media span [FromTicks, ToTicks) played in RealTicks. */
	void PlaySound(int64 FromTicks, int64 ToTicks, int64 RealTicks);
	bool HasListeners();

	TUniquePtr<FFFmpegMediaSource> Source;
	FString Url;
	int64 TimeTicks;
	int64 DurationTicks;
	float Rate;
	float NativeVolume;
	bool bPlaying;
	/** Set while a play list step opens media: it plays as the media before it did, not as PlayOnOpen says. */
	bool bOpenOverridesPlayOnOpen;
	bool bPlayAfterOpen;
	/** Bumped by every open and close, so a handler that opened other media is noticed. */
	uint32 MediaSerial;
	TArray<TWeakObjectPtr<UMediaSoundComponent>> SoundComponents;
	/** Output samples owed to the sound at a rate other than 1, carried between ticks. */
	double SoundFrameCarry;
	TArray<float> SoundScratch;
	TArray<float> SoundPiece;
	TArray<float> SoundResampled;
};
