// The media player on the FFmpeg core.
// [SECTION] Construction  [SECTION] Opening  [SECTION] Transport  [SECTION] State  [SECTION] Tick and sound

#include "MediaPlayer.h"

#include "FFmpeg/FFmpegMediaSource.h"
#include "FileMediaSource.h"
#include "MediaAssetsPrivate.h"
#include "MediaAudioSink.h"
#include "MediaPlaylist.h"
#include "MediaSoundComponent.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	constexpr int64 TicksPerSecond = ETimespan::TicksPerSecond;
	// A frame that moves the clock further than this is not heard: its sound would be a burst
	// nobody plays at that speed, and decoding it would stall the frame.
	constexpr int64 MaxSoundSpanTicks = 10 * TicksPerSecond;
	constexpr double MaxOpenTimeoutSeconds = 60.0;

	double TimeoutSecondsOf(const FTimespan& Timeout)
	{
		const double Seconds = Timeout.GetTotalSeconds();
		if (!(Seconds > 0.0))
		{
			return 5.0;
		}
		return std::min(Seconds, MaxOpenTimeoutSeconds);
	}
}

// =============================================================================
// [SECTION] Construction
// =============================================================================

UMediaPlayer::UMediaPlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PlayOnOpen = true;
	Loop = 0;
	CacheAhead = FTimespan::FromMilliseconds(100.0);
	CacheBehind = FTimespan::FromMilliseconds(3000.0);
	CacheBehindGame = FTimespan::FromMilliseconds(100.0);
	OpenTimeout = FTimespan::FromSeconds(5.0);
	Playlist = nullptr;
	PlaylistIndex = INDEX_NONE;
	State = EPlayerState::Closed;
	TimeTicks = 0;
	DurationTicks = 0;
	OpeningStartTicks = 0;
	Rate = 1.0f;
	bPlayWhenOpen = false;
	bClosedEventDue = false;
	FailedInARow = 0;
	MediaSerial = 0;
	SoundFrameCarry = 0.0;
}

UMediaPlayer::~UMediaPlayer() = default;

void UMediaPlayer::BeginDestroy()
{
	// Handlers of objects dying with this one must not run: close without events.
	CloseMedia(false);
	bClosedEventDue = false;
	SoundComponents.Empty();
	Super::BeginDestroy();
}

// =============================================================================
// [SECTION] Opening
// =============================================================================

bool UMediaPlayer::OpenFile(const FString& FilePath)
{
	Close();
	Playlist->AddFile(FilePath);
	return Next();
}

bool UMediaPlayer::OpenUrl(const FString& InUrl)
{
	Close();
	if (!Playlist->AddUrl(InUrl))
	{
		UE_LOG(LogMediaAssets, Error,
		    TEXT("%s: cannot open '%s': not a URL (write scheme://...; OpenFile takes paths)"), *GetName(), *InUrl);
		return false;
	}
	return Next();
}

bool UMediaPlayer::CanPlayUrl(const FString& InUrl)
{
	const FString Scheme = MediaAssets::GetUrlScheme(InUrl);
	const bool bCanPlay = !Scheme.IsEmpty() && FFFmpegMediaSource::CanOpenUrl(InUrl.ToUtf8());
	if (!bCanPlay)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: cannot play '%s': %s"), *GetName(), *InUrl,
		    Scheme.IsEmpty() ? TEXT("not a URL") : TEXT("no protocol for its scheme"));
	}
	return bCanPlay;
}

bool UMediaPlayer::OpenSource(UMediaSource* MediaSource)
{
	return OpenSourceWithOptions(MediaSource, FMediaPlayerOptions());
}

bool UMediaPlayer::OpenSourceWithOptions(UMediaSource* MediaSource, const FMediaPlayerOptions& Options)
{
	Close();
	if (!MediaSource)
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open a media source: none given"), *GetName());
		return false;
	}
	if (Options.Loop != EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting)
	{
		SetLooping(Options.Loop == EMediaPlayerOptionBooleanOverride::Enabled);
	}
	Playlist->Add(MediaSource);
	PlaylistIndex = 0;
	const bool bPlay = Options.PlayOnOpen == EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting
	                       ? PlayOnOpen
	                       : Options.PlayOnOpen == EMediaPlayerOptionBooleanOverride::Enabled;
	return OpenMediaSource(MediaSource, Options.SeekTime, bPlay);
}

bool UMediaPlayer::OpenPlaylist(UMediaPlaylist* InPlaylist)
{
	return OpenPlaylistIndex(InPlaylist, 0);
}

bool UMediaPlayer::OpenPlaylistIndex(UMediaPlaylist* InPlaylist, int32 Index)
{
	Close();
	if (!InPlaylist)
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open a play list: none given"), *GetName());
		return false;
	}
	// The caller's list itself: what it adds later is played too.
	Playlist = InPlaylist;
	if (Index == INDEX_NONE)
	{
		return true;
	}
	if (Index < 0 || Index >= InPlaylist->Num())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: play list %s has no item %d (it has %d)"), *GetName(),
		    *InPlaylist->GetName(), Index, InPlaylist->Num());
		return false;
	}
	return OpenPlaylistItem(Index, false);
}

bool UMediaPlayer::OpenPlaylistItem(int32 Index, bool bPlayOnNext, const FTimespan& StartTime)
{
	PlaylistIndex = Index;
	return OpenMediaSource(Playlist->Get(Index), StartTime, PlayOnOpen || bPlayOnNext);
}

bool UMediaPlayer::OpenMediaSource(UMediaSource* MediaSource, const FTimespan& StartTime, bool bPlayWhenOpened)
{
	CloseMedia(true);
	if (!MediaSource)
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: play list item %d holds no media source"), *GetName(), PlaylistIndex);
		return false;
	}

	// What FFmpeg opens: a file's full path, the path of a "file://" URL, or the URL itself.
	FString PathOrUrl;
	const FString SourceUrl = MediaSource->GetUrl();
	if (const UFileMediaSource* FileSource = Cast<UFileMediaSource>(MediaSource))
	{
		PathOrUrl = FileSource->GetFullPath();
		if (!MediaSource->Validate())
		{
			UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open '%s': no such file (%s)"), *GetName(),
			    *FileSource->FilePath, *PathOrUrl);
			return false;
		}
	}
	else
	{
		if (!MediaSource->Validate())
		{
			UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open '%s': not a URL"), *GetName(), *SourceUrl);
			return false;
		}
		const FString Scheme = MediaAssets::GetUrlScheme(SourceUrl);
		if (Scheme == TEXT("file"))
		{
			PathOrUrl = SourceUrl.RightChop(7);
			if (PathOrUrl.StartsWith(TEXT("localhost/"), ESearchCase::IgnoreCase))
			{
				PathOrUrl = PathOrUrl.RightChop(9);
			}
			if (!PathOrUrl.StartsWith(TEXT("/")))
			{
				UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open '%s': the file URL names another host"), *GetName(),
				    *SourceUrl);
				return false;
			}
		}
		else
		{
			if (Scheme.IsEmpty() || !FFFmpegMediaSource::CanOpenUrl(SourceUrl.ToUtf8()))
			{
				UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open '%s': not a scheme any player can play"),
				    *GetName(), *SourceUrl);
				return false;
			}
			PathOrUrl = SourceUrl;
		}
	}

	MediaAssets::RouteFFmpegLog();
	FMediaOpenOptions Options;
	Options.TimeoutSeconds = TimeoutSecondsOf(OpenTimeout);
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Opened;
	{
		const MediaAssets::FFFmpegLogScope LogScope(SourceUrl);
		Opened = FFFmpegMediaSource::Open(PathOrUrl.ToUtf8(), Options, Error);
	}
	if (!Opened)
	{
		// Accepted all the same: as with the engine's players, what the media holds is known later.
		UE_LOG(LogMediaAssets, Error, TEXT("%s: %s"), *GetName(), *FString::FromUtf8(Error));
	}
	OpeningSource = std::move(Opened);
	Url = SourceUrl;
	State = EPlayerState::Preparing;
	OpeningStartTicks = StartTime.GetTicks();
	bPlayWhenOpen = bPlayWhenOpened;
	++MediaSerial;
	return true;
}

void UMediaPlayer::FinishOpening()
{
	if (!OpeningSource)
	{
		const FString FailedUrl = Url;
		const bool bPlay = bPlayWhenOpen;
		CloseMedia(false);
		const uint32 Serial = MediaSerial;
		OnMediaOpenFailed.Broadcast(FailedUrl);
		// A broken item of a play list is skipped, unless every item has failed in turn.
		++FailedInARow;
		if (MediaSerial == Serial && Playlist && FailedInARow < Playlist->Num())
		{
			OpenFollowingItem(bPlay);
		}
		return;
	}

	const uint32 Serial = MediaSerial;
	FailedInARow = 0;
	Source = std::move(OpeningSource);
	const FMediaInfo& Info = Source->GetInfo();
	DurationTicks = Info.DurationTicks;
	TimeTicks = Info.bIsSeekable ? std::min(std::max(OpeningStartTicks, int64(0)), DurationTicks) : 0;
	Rate = 1.0f;
	State = EPlayerState::Paused;
	SoundFrameCarry = 0.0;
	UE_LOG(LogMediaAssets, Log, TEXT("%s: opened %s (%s, %.3f s%s%s%s)"), *GetName(), *Url,
	    *FString::FromUtf8(Info.FormatName), FTimespan(DurationTicks).GetTotalSeconds(),
	    Info.bHasVideo ? TEXT(", video") : TEXT(""), Info.bHasAudio ? TEXT(", audio") : TEXT(""),
	    Info.bIsSeekable ? TEXT(", seekable") : TEXT(""));

	OnMediaOpened.Broadcast(Url);
	// A handler may have closed or replaced the media; play-on-open was for this one.
	if (bPlayWhenOpen && MediaSerial == Serial)
	{
		SetPlaying(true);
	}
}

bool UMediaPlayer::OpenFollowingItem(bool bPlay)
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	const bool bHasNext = PlaylistIndex + 1 < Count || (Loop && Count > 1);
	if (!bHasNext)
	{
		return false;
	}
	return OpenPlaylistItem((PlaylistIndex + 1) % Count, bPlay);
}

void UMediaPlayer::Close()
{
	CloseMedia(true);
	Playlist = NewObject<UMediaPlaylist>(this);
	PlaylistIndex = INDEX_NONE;
	FailedInARow = 0;
}

void UMediaPlayer::CloseMedia(bool bRaiseClosed)
{
	if (State == EPlayerState::Closed)
	{
		return;
	}
	Source.reset();
	OpeningSource.reset();
	// Emptied in place: a reference GetUrl handed out reads empty from now on.
	Url.Empty();
	State = EPlayerState::Closed;
	TimeTicks = 0;
	DurationTicks = 0;
	Rate = 1.0f;
	++MediaSerial;
	bClosedEventDue |= bRaiseClosed;
}

// =============================================================================
// [SECTION] Transport
// =============================================================================

bool UMediaPlayer::Play()
{
	return SetRate(1.0f);
}

bool UMediaPlayer::Pause()
{
	return SetRate(0.0f);
}

void UMediaPlayer::SetPlaying(bool bInPlaying)
{
	State = bInPlaying ? EPlayerState::Playing : EPlayerState::Paused;
	if (bInPlaying)
	{
		OnPlaybackResumed.Broadcast();
	}
	else
	{
		OnPlaybackSuspended.Broadcast();
	}
}

bool UMediaPlayer::Rewind()
{
	return Seek(FTimespan::Zero());
}

bool UMediaPlayer::Seek(const FTimespan& Time)
{
	if (!IsReady())
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Seek refused: %s"), *GetName(),
		    IsPreparing() ? TEXT("the media is still opening") : TEXT("no media is open"));
		return false;
	}
	if (!SupportsSeeking())
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: cannot seek in %s: the media cannot seek"), *GetName(), *Url);
		return false;
	}
	TimeTicks = std::min(std::max(Time.GetTicks(), int64(0)), DurationTicks);
	OnSeekCompleted.Broadcast();
	return true;
}

bool UMediaPlayer::Next()
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (Count == 0)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Next refused: the play list is empty"), *GetName());
		return false;
	}
	int32 Index = PlaylistIndex;
	Playlist->GetNext(Index);
	return OpenPlaylistItem(Index, IsPlaying());
}

bool UMediaPlayer::Previous()
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (Count == 0)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Previous refused: the play list is empty"), *GetName());
		return false;
	}
	int32 Index = PlaylistIndex;
	Playlist->GetPrevious(Index);
	return OpenPlaylistItem(Index, IsPlaying());
}

bool UMediaPlayer::SetRate(float InRate)
{
	if (!IsReady())
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: rate %g refused: %s"), *GetName(), InRate,
		    IsPreparing() ? TEXT("the media is still opening") : TEXT("no media is open"));
		return false;
	}
	if (!(InRate >= 0.0f && InRate <= MaxRate))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: rate %g is not supported: rates are 0 (paused) to %g"), *GetName(),
		    InRate, MaxRate);
		return false;
	}
	// Rate 0 is paused and any other rate plays, as the engine's players take it.
	if (InRate == 0.0f)
	{
		if (State == EPlayerState::Playing)
		{
			SetPlaying(false);
		}
		return true;
	}
	Rate = InRate;
	if (State != EPlayerState::Playing)
	{
		SetPlaying(true);
	}
	return true;
}

bool UMediaPlayer::SetNativeVolume(float Volume)
{
	UE_LOG(LogMediaAssets, Verbose, TEXT("%s: SetNativeVolume(%g) refused: the player has no volume of its own"),
	    *GetName(), Volume);
	return false;
}

bool UMediaPlayer::SetLooping(bool Looping)
{
	Loop = Looping ? 1 : 0;
	return true;
}

// =============================================================================
// [SECTION] State
// =============================================================================

bool UMediaPlayer::IsPlaying() const
{
	return State == EPlayerState::Playing;
}

bool UMediaPlayer::IsPaused() const
{
	return State == EPlayerState::Paused;
}

bool UMediaPlayer::IsReady() const
{
	return State == EPlayerState::Paused || State == EPlayerState::Playing || State == EPlayerState::Stopped;
}

bool UMediaPlayer::IsClosed() const
{
	return State == EPlayerState::Closed;
}

bool UMediaPlayer::IsPreparing() const
{
	return State == EPlayerState::Preparing;
}

bool UMediaPlayer::IsLooping() const
{
	return Loop != 0;
}

bool UMediaPlayer::SupportsSeeking() const
{
	return IsReady() && Source->GetInfo().bIsSeekable;
}

FTimespan UMediaPlayer::GetTime() const
{
	return IsReady() ? FTimespan(TimeTicks) : FTimespan::Zero();
}

FTimespan UMediaPlayer::GetDuration() const
{
	return IsReady() ? FTimespan(DurationTicks) : FTimespan::Zero();
}

const FString& UMediaPlayer::GetUrl() const
{
	return Url;
}

float UMediaPlayer::GetRate() const
{
	return IsPlaying() ? Rate : 0.0f;
}

UMediaPlaylist* UMediaPlayer::GetPlaylist() const
{
	return Playlist;
}

int32 UMediaPlayer::GetPlaylistIndex() const
{
	return PlaylistIndex;
}

FIntPoint UMediaPlayer::GetVideoTrackDimensions(int32 TrackIndex, int32 FormatIndex) const
{
	const bool bTrackKnown =
	    (TrackIndex == 0 || TrackIndex == INDEX_NONE) && (FormatIndex == 0 || FormatIndex == INDEX_NONE);
	if (!bTrackKnown || !Source || !Source->GetInfo().bHasVideo)
	{
		return FIntPoint::ZeroValue;
	}
	const FMediaInfo& Info = Source->GetInfo();
	// Clamped: a damaged file may state any ratio.
	const double Width = (double)Info.VideoWidth * Info.VideoPixelAspectRatio;
	return FIntPoint((int32)FMath::Clamp(std::floor(Width + 0.5), 0.0, 1.0e9), Info.VideoHeight);
}

float UMediaPlayer::GetVideoTrackAspectRatio(int32 TrackIndex, int32 FormatIndex) const
{
	const bool bTrackKnown =
	    (TrackIndex == 0 || TrackIndex == INDEX_NONE) && (FormatIndex == 0 || FormatIndex == INDEX_NONE);
	if (!bTrackKnown || !Source || !Source->GetInfo().bHasVideo || Source->GetInfo().VideoHeight <= 0)
	{
		return 0.0f;
	}
	const FMediaInfo& Info = Source->GetInfo();
	return (float)((double)Info.VideoWidth * Info.VideoPixelAspectRatio / (double)Info.VideoHeight);
}

bool UMediaPlayer::GetVideoFrame(int32 Width, int32 Height, TArray<uint8>& OutRgba)
{
	if (!IsReady())
	{
		OutRgba.Empty();
		return false;
	}
	// The source writes over what OutRgba holds: the last frame's memory is reused, not cleared first.
	const MediaAssets::FFFmpegLogScope LogScope(Url);
	return Source->ReadVideoFrame(TimeTicks, Width, Height, OutRgba.GetStdVector());
}

void UMediaPlayer::GetVideoFrameSpan(int64& OutFromTicks, int64& OutToTicks) const
{
	OutFromTicks = std::numeric_limits<int64>::min();
	OutToTicks = std::numeric_limits<int64>::max();
	if (Source)
	{
		int64_t From = 0;
		int64_t To = 0;
		Source->GetShownFrameSpan(From, To);
		OutFromTicks = From;
		OutToTicks = To;
	}
}

// =============================================================================
// [SECTION] Tick and sound
// =============================================================================

TStatId UMediaPlayer::GetStatId() const
{
	RETURN_QUICK_DECLARE_CYCLE_STAT(UMediaPlayer, STATGROUP_Tickables);
}

bool UMediaPlayer::IsTickable() const
{
	return (IsPlaying() || IsPreparing() || bClosedEventDue) && !HasAnyFlags(RF_ClassDefaultObject | RF_BeginDestroyed);
}

void UMediaPlayer::Tick(float DeltaTime)
{
	// What last frame's requests did is told now, in the order they were made.
	if (bClosedEventDue)
	{
		bClosedEventDue = false;
		const uint32 Serial = MediaSerial;
		OnMediaClosed.Broadcast();
		if (MediaSerial != Serial)
		{
			return;
		}
	}
	if (IsPreparing())
	{
		// The clock starts on the frame after the media opened.
		FinishOpening();
		return;
	}
	if (!IsPlaying() || !(DeltaTime > 0.0f))
	{
		return;
	}
	const double RealTicks = double(DeltaTime) * TicksPerSecond;
	const int64 Advance = std::llround(RealTicks * Rate);
	const int64 From = TimeTicks;
	const int64 To = From + Advance;
	if (DurationTicks <= 0 || To < DurationTicks)
	{
		TimeTicks = To;
		PlaySound(From, To, std::llround(RealTicks));
		return;
	}
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (Loop && Count <= 1)
	{
		// The media itself loops, and every pass through its end is an end reached.
		TimeTicks = To % DurationTicks;
		PlaySound(From, To, std::llround(RealTicks));
		OnEndReached.Broadcast();
		return;
	}
	PlaySound(From, DurationTicks, std::llround(double(DurationTicks - From) / Rate));
	TimeTicks = 0;
	State = EPlayerState::Stopped;
	const uint32 Serial = MediaSerial;
	UMediaPlaylist* const EndedList = Playlist;
	OnEndReached.Broadcast();
	// A handler that closed (and so emptied the play list) or opened other media has the last word.
	if (MediaSerial == Serial && Playlist == EndedList)
	{
		OpenFollowingItem(true);
	}
}

bool UMediaPlayer::HasListeners()
{
	if (!FMediaAudioSink::IsAttached())
	{
		return false;
	}
	bool bAny = false;
	SoundComponents.RemoveAll([](const TWeakObjectPtr<UMediaSoundComponent>& Each) { return !Each.IsValid(); });
	for (const TWeakObjectPtr<UMediaSoundComponent>& Each : SoundComponents)
	{
		bAny |= Each->GetMediaPlayer() == this && Each->IsListening();
	}
	return bAny;
}

void UMediaPlayer::PlaySound(int64 FromTicks, int64 ToTicks, int64 RealTicks)
{
	if (!HasListeners())
	{
		SoundFrameCarry = 0.0;
		return;
	}
	// What the frame took in real time sets how much is heard; at rate 1 that is the span read.
	int64 HeardFrames = 0;
	if (Rate != 1.0f)
	{
		SoundFrameCarry += double(RealTicks) * FMediaAudioSink::SampleRate / TicksPerSecond;
		HeardFrames = int64(SoundFrameCarry);
		SoundFrameCarry -= double(HeardFrames);
		if (HeardFrames <= 0)
		{
			return;
		}
	}
	if (ToTicks - FromTicks > MaxSoundSpanTicks)
	{
		return;
	}

	// A looping clock that passed the end reads the end and then the start again.
	const MediaAssets::FFFmpegLogScope LogScope(Url);
	std::vector<float>& Read = SoundScratch.GetStdVector();
	Read.clear();
	std::vector<float>& Piece = SoundPiece.GetStdVector();
	int64 Position = FromTicks;
	while (Position < ToTicks)
	{
		const int64 InMedia = DurationTicks > 0 ? Position % DurationTicks : Position;
		const int64 PieceEnd = DurationTicks > 0 ? std::min(ToTicks, Position + (DurationTicks - InMedia)) : ToTicks;
		Source->ReadAudio(InMedia, InMedia + (PieceEnd - Position), Piece);
		Read.insert(Read.end(), Piece.begin(), Piece.end());
		Position = PieceEnd;
	}
	const int64 ReadFrames = int64(Read.size()) / FMediaAudioSink::NumChannels;
	if (ReadFrames <= 0)
	{
		return;
	}

	const float* Heard = Read.data();
	int64 Frames = ReadFrames;
	if (HeardFrames > 0 && HeardFrames != ReadFrames)
	{
		// Faster or slower playback squeezes or stretches the span into the frame's real time.
		std::vector<float>& Resampled = SoundResampled.GetStdVector();
		Resampled.resize(size_t(HeardFrames) * FMediaAudioSink::NumChannels);
		const double Step = double(ReadFrames) / double(HeardFrames);
		for (int64 Frame = 0; Frame < HeardFrames; ++Frame)
		{
			const double At = Frame * Step;
			const int64 Left = std::min(int64(At), ReadFrames - 1);
			const int64 Right = std::min(Left + 1, ReadFrames - 1);
			const float Weight = float(At - double(Left));
			for (int32 Channel = 0; Channel < FMediaAudioSink::NumChannels; ++Channel)
			{
				const float A = Read[size_t(Left * FMediaAudioSink::NumChannels + Channel)];
				const float B = Read[size_t(Right * FMediaAudioSink::NumChannels + Channel)];
				Resampled[size_t(Frame * FMediaAudioSink::NumChannels + Channel)] = A + (B - A) * Weight;
			}
		}
		Heard = Resampled.data();
		Frames = HeardFrames;
	}

	for (const TWeakObjectPtr<UMediaSoundComponent>& Each : SoundComponents)
	{
		UMediaSoundComponent* Component = Each.Get();
		if (Component && Component->GetMediaPlayer() == this && Component->IsListening())
		{
			Component->ReceiveAudio(Heard, int32(Frames));
		}
	}
}

void UMediaPlayer::AddSoundComponent(UMediaSoundComponent* Component)
{
	if (!Component)
	{
		return;
	}
	for (const TWeakObjectPtr<UMediaSoundComponent>& Each : SoundComponents)
	{
		if (Each.Get() == Component)
		{
			return;
		}
	}
	SoundComponents.Add(Component);
}

void UMediaPlayer::RemoveSoundComponent(UMediaSoundComponent* Component)
{
	SoundComponents.RemoveAll([Component](const TWeakObjectPtr<UMediaSoundComponent>& Each)
	    { return !Each.IsValid() || Each.Get() == Component; });
}
