// The media player asset: opens files and URLs through FFmpeg and plays them on a clock that the
// engine's frame time drives, so that every run is deterministic.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Tickable.h"
#include "MediaPlayerOptions.h"
#include "MediaPlayer.generated.h"

class FFFmpegMediaSource;
class UMediaPlaylist;
class UMediaSource;
class UMediaSoundComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMediaPlayerMediaEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpened, FString, OpenedUrl);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMediaPlayerMediaOpenFailed, FString, FailedUrl);

/**
 * Plays the media sources of its play list, one at a time.
 *
 * A media player opens only what an enabled media player plug-in of the running platform takes
 * (MediaPlayerPlugins.h): anything else is refused in the call, with the engine's error lines under
 * LogMediaUtils and no event; Next and Previous pass over such items.
 *
 * Opening is asynchronous, as in the engine: an accepted open leaves the player preparing (not
 * ready, no time or duration) until the next engine tick, which raises OnMediaOpened (the media is
 * ready, and plays when PlayOnOpen says so) or OnMediaOpenFailed (the player moves on to the next
 * play list item, if any). FFmpeg opens the media inside the open call, within OpenTimeout, so that
 * every run is deterministic; only its result waits for the tick. Every event goes through a queue
 * that the engine tick drains, as the engine's facade does: none is raised inside a call (Close, Play,
 * Pause, Seek, SetRate), and what a handler queues while the tick drains (a close, the move to the
 * next item) is raised in that same frame. The clock advances by the frame time times the rate while
 * playing. At the end of an item OnEndReached is raised first; then the next item opens, if there is
 * one, or the player stops (time 0, not playing). Supported rates are 0 < Rate <= 4.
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
	 * Close(), then a new play list of one file media source for FilePath, then Next(). The path is
	 * taken as written: a relative one (a "file://" URL included) is of the engine's base folder.
	 * True when the open was accepted; whether the media opens is known on the next tick.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenFile(const FString& FilePath);

	/** Close(), then a new play list of one stream media source for Url, then Next(); "file://" URLs play files. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenUrl(const FString& Url);

	/**
	 * Whether an enabled media player plug-in of the running platform takes Url, by its scheme and, for a
	 * "file://" URL, its extension; the file is not looked at. Opens and logs nothing.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPlayUrl(const FString& Url);

	/** CanPlayUrl of the source's URL, for a source that is valid (a file source: its file exists). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool CanPlaySource(UMediaSource* MediaSource);

	/** Close(), then a new play list of MediaSource alone, opened. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenSource(UMediaSource* MediaSource);

	/** As OpenSource, starting at Options.SeekTime and with the options' play-on-open and looping. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenSourceWithOptions(UMediaSource* MediaSource, const FMediaPlayerOptions& Options);

	/** OpenPlaylistIndex(InPlaylist, 0). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenPlaylist(UMediaPlaylist* InPlaylist);

	/**
	 * Close(), then InPlaylist itself (not a copy) becomes the player's play list and item Index
	 * opens; INDEX_NONE opens nothing.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool OpenPlaylistIndex(UMediaPlaylist* InPlaylist, int32 Index);

	/**
	 * Closes the media and replaces the play list with a new empty one. OnMediaClosed follows on the
	 * next tick when something was open.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	void Close();

	// [SECTION] Transport

	/** SetRate(1): normal speed, whatever was set before. Refused while the media is opening. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Play();

	/** SetRate(0). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Pause();

	/** Seek(0); playing or paused stays as it was. */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Rewind();

	/** Moves to Time, from 0 to the duration (anything outside is refused); only where SupportsSeeking, so never
	 * while opening (nor remembered). */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Seek(const FTimespan& Time);

	/**
	 * Opens the play list item after the current one, wrapping to the first; it plays if PlayOnOpen
	 * says so or media was playing. Items refused in the call are passed over, each tried once; false
	 * when every item was refused, or with an empty play list.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Next();

	/** Opens the play list item before the current one, wrapping to the last, passing over refused items as Next does.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool Previous();

	/**
	 * 0 pauses; 0 < Rate <= MaxRate plays at that speed (a paused player starts); anything else is
	 * refused. Needs open media.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetRate(float Rate);

	/**
	 * The platform player's own volume, which the desktop players do not have: always false, and
	 * nothing heard changes. What a media sound component plays is as loud as its volume multiplier.
	 */
	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetNativeVolume(float Volume);

	UFUNCTION(BlueprintCallable, Category = "Media|MediaPlayer")
	bool SetLooping(bool Looping);

	// [SECTION] State

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsPlaying() const;

	/** Open and at rate 0, but not stopped at the end. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsPaused() const;

	/** Media is open and usable: not closed, not preparing, not failed. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsReady() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsClosed() const;

	/** An accepted open waits for the next engine tick. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsPreparing() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool IsLooping() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	bool SupportsSeeking() const;

	/** Zero while nothing is open or ready. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	FTimespan GetTime() const;

	/** Zero while nothing is open, and for media that states no length (live streams, raw streams). */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	FTimespan GetDuration() const;

	/**
	 * The URL of the current media from the moment it was asked for: "file://" and the full path
	 * for files, else the URL as given. A reference: Close() empties what it refers to.
	 */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	const FString& GetUrl() const;

	/** The playback speed, 1 being normal; 0 while paused or stopped. */
	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	float GetRate() const;

	UFUNCTION(BlueprintPure, Category = "Media|MediaPlayer")
	UMediaPlaylist* GetPlaylist() const;

	/** The current play list item; INDEX_NONE when none was opened. */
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

	/** Playback reached the end of the media, or wrapped to its start when looping; raised during the engine tick. */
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

	/**
	 * Playback wraps to the start at the end instead of stopping there; with more than one play
	 * list item, the list wraps instead.
	 */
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

	void PostInitProperties() override;
	void BeginDestroy() override;
	void Tick(float DeltaTime) override;
	TStatId GetStatId() const override;
	bool IsTickable() const override;

	/** Boundary: how a sound component hears this player; SetMediaPlayer calls these. */
	void AddSoundComponent(UMediaSoundComponent* Component);
	void RemoveSoundComponent(UMediaSoundComponent* Component);

protected:
	/** The play list that Next and Previous step through: an empty one from construction on, never null; made at run
	 * time, never stored in an asset. */
	UPROPERTY(BlueprintReadOnly, Transient, Category = Playback)
	UMediaPlaylist* Playlist;

	/** The current play list item. */
	UPROPERTY(BlueprintReadOnly, Transient, Category = Playback)
	int32 PlaylistIndex;

private:
	enum class EPlayerState : uint8
	{
		Closed,
		Preparing,
		Paused,
		Playing,
		Stopped,
	};

	/** What the facade's queue holds: every event waits in it for the engine tick, none is raised in a call. */
	enum class EQueuedEvent : uint8
	{
		Closed,
		Opened,     // then plays if bPlay and nothing else was opened meanwhile
		OpenFailed, // then the next play list item, if any
		EndReached, // then the next play list item when bFollow
		Resumed,
		Suspended,
		SeekCompleted,
	};

	struct FQueuedEvent
	{
		EQueuedEvent Type;
		/** MediaSerial when queued: a handler that opened or closed media since has the last word. */
		uint32 Serial;
		bool bPlay;
		bool bFollow;
		/** The URL an opened or failed event names. */
		FString EventUrl;
		/** The play list that ended; compared, never read. */
		const UMediaPlaylist* EndedList;
	};

	void QueueEvent(EQueuedEvent Type, bool bPlay = false, bool bFollow = false);
	/** Raises one event and does what the engine does after it. */
	void RaiseQueuedEvent(const FQueuedEvent& Event);
	/** Moves the clock by the frame's time; at the end of an item queues OnEndReached. */
	void AdvanceClock(float DeltaTime);

	/** Opens play list item Index; it plays once open when PlayOnOpen says so or bPlayOnNext. */
	bool OpenPlaylistItem(int32 Index, bool bPlayOnNext, const FTimespan& StartTime = FTimespan::Zero());
	/** Starts opening Source; false, with the reason logged and the media closed, when it is refused. */
	bool OpenMediaSource(UMediaSource* Source, const FTimespan& StartTime, bool bPlayWhenOpen);
	/** Releases the media; OnMediaClosed is queued when something was open and bRaiseClosed. */
	void CloseMedia(bool bRaiseClosed);
	/** The open started before this frame has its result: queues OnMediaOpened or OnMediaOpenFailed. */
	void FinishOpening();
	/** After the end of an item or a failed open: the next item the call takes, or false when the list has none. */
	bool OpenFollowingItem(bool bPlay);
	/** Opens the items Step moves to from the current one, until one is taken or Attempts are spent. */
	bool OpenFirstTakenItem(int32 Attempts, bool bPlay, UMediaSource* (UMediaPlaylist::*Step)(int32&));
	/** Whether an enabled player takes SourceUrl; logs the engine's lines when none does. */
	bool IsTakenByAPlayer(const FString& SourceUrl) const;
	void SetPlaying(bool bInPlaying);
	/** Reads and hands out the sound of the media span [FromTicks, ToTicks) played in RealTicks. */
	void PlaySound(int64 FromTicks, int64 ToTicks, int64 RealTicks);
	bool HasListeners();

	TUniquePtr<FFFmpegMediaSource> Source;
	/** What the open in progress found, published on the next tick; null when it failed. */
	TUniquePtr<FFFmpegMediaSource> OpeningSource;
	FString Url;
	EPlayerState State;
	int64 TimeTicks;
	int64 DurationTicks;
	int64 OpeningStartTicks;
	float Rate;
	bool bPlayWhenOpen;
	TArray<FQueuedEvent> QueuedEvents;
	/** Bumped by every open and close, so a handler that opened other media is noticed. */
	uint32 MediaSerial;
	TArray<TWeakObjectPtr<UMediaSoundComponent>> SoundComponents;
	/** Output samples owed to the sound at a rate other than 1, carried between ticks. */
	double SoundFrameCarry;
	TArray<float> SoundScratch;
	TArray<float> SoundPiece;
	TArray<float> SoundResampled;
};
