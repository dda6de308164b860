// The media player on the FFmpeg core.
// [SECTION] Construction  [SECTION] Opening  [SECTION] Transport  [SECTION] State
// (the engine tick and the sound it mixes are in MediaPlayerTick.cpp)

#include "MediaPlayer.h"

#include "FFmpeg/FFmpegMediaSource.h"
#include "FileMediaSource.h"
#include "HAL/PlatformProperties.h"
#include "MediaAssetsPrivate.h"
#include "MediaAudioSink.h"
#include "MediaPlayerPlugins.h"
#include "MediaPlaylist.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	constexpr double MaxOpenTimeoutSeconds = 60.0;

	// The time limit handed to FFmpeg's open, in seconds. A timeout of zero or less falls back to
	// 5, and a long one is capped: 0 gives 5, 2.5 stays 2.5, 90 gives 60.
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
	MediaSerial = 0;
	SoundFrameCarry = 0.0;
}

UMediaPlayer::~UMediaPlayer() = default;

void UMediaPlayer::PostInitProperties()
{
	Super::PostInitProperties();
	// Never null, as in the engine: an empty play list from the start. The archetype's own is never shared.
	if (!Playlist)
	{
		Playlist = NewObject<UMediaPlaylist>(this, NAME_None, RF_Transient);
	}
}

void UMediaPlayer::BeginDestroy()
{
	// Handlers of objects dying with this one must not run: close without events.
	CloseMedia(false);
	// CloseMedia(false) adds no event, but those queued earlier are still waiting and have to go
	// as well.
	QueuedEvents.Empty();
	SoundComponents.Empty();
	Super::BeginDestroy();
}

// =============================================================================
// [SECTION] Opening
// =============================================================================

bool UMediaPlayer::OpenFile(const FString& FilePath)
{
	// Close comes first because it swaps in a new, empty play list: an entry added before it would
	// be lost with the old list. It also leaves the player closed, so IsPlaying is false in Next
	// and PlayOnOpen alone decides whether the file plays.
	Close();
	Playlist->AddFile(FilePath);
	return Next();
}

bool UMediaPlayer::OpenUrl(const FString& InUrl)
{
	Close();
	// By now the former media is closed and its play list dropped, even when the URL is refused.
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
	return !InUrl.IsEmpty() && MediaPlayerPlugins::FindPlayerForRunningGame(InUrl) != nullptr;
}

bool UMediaPlayer::CanPlaySource(UMediaSource* MediaSource)
{
	return MediaSource && MediaSource->Validate() && CanPlayUrl(MediaSource->GetUrl());
}

bool UMediaPlayer::IsTakenByAPlayer(const FString& SourceUrl) const
{
	const FMediaPlayerChoice Choice = MediaPlayerPlugins::ChooseForRunningGame(SourceUrl);
	for (const FString& Line : Choice.DescribeRefusal(SourceUrl, FPlatformProperties::IniPlatformName()))
	{
		UE_LOG(LogMediaUtils, Error, TEXT("%s"), *Line);
	}
	return Choice.CanPlay();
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
		// This overwrites the player's own Loop, which stays changed for media opened later. The
		// PlayOnOpen override below counts for this open only.
		SetLooping(Options.Loop == EMediaPlayerOptionBooleanOverride::Enabled);
	}
	Playlist->Add(MediaSource);
	// Set by hand, since this path calls OpenMediaSource directly and not through
	// OpenPlaylistItem, which otherwise keeps the index.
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
	// INDEX_NONE attaches the list without opening anything and counts as success. PlaylistIndex
	// is still INDEX_NONE from Close.
	if (Index == INDEX_NONE)
	{
		return true;
	}
	// A bad index fails the call, but the list stays attached with PlaylistIndex at INDEX_NONE.
	if (Index < 0 || Index >= InPlaylist->Num())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: play list %s has no item %d (it has %d)"), *GetName(),
		    *InPlaylist->GetName(), Index, InPlaylist->Num());
		return false;
	}
	return OpenPlaylistItem(Index, false);
}

// The index moves even if the item is then refused, so it names the last item tried. bPlayOnNext
// can only add to PlayOnOpen: it makes an item play that would otherwise open paused, never the
// reverse.
bool UMediaPlayer::OpenPlaylistItem(int32 Index, bool bPlayOnNext, const FTimespan& StartTime)
{
	PlaylistIndex = Index;
	return OpenMediaSource(Playlist->Get(Index), StartTime, PlayOnOpen || bPlayOnNext);
}

// First half of an open: checks the source, lets FFmpeg open it and leaves the player in
// Preparing, for FinishOpening to complete. False means refused, with the player closed. Media
// that FFmpeg fails to open still returns true and ends in an OpenFailed event.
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
	const UFileMediaSource* FileSource = Cast<UFileMediaSource>(MediaSource);
	if (!MediaSource->Validate())
	{
		// As in the engine, a missing file is refused without an error.
		UE_LOG(LogMediaAssets, Verbose, TEXT("%s: cannot open '%s': %s"), *GetName(),
		    FileSource ? *FileSource->FilePath : *SourceUrl, FileSource ? TEXT("no such file") : TEXT("not a URL"));
		return false;
	}
	// Asked after Validate, so a missing file is refused quietly and does not also log a plug-in
	// refusal.
	if (!IsTakenByAPlayer(SourceUrl))
	{
		return false;
	}
	if (FileSource)
	{
		PathOrUrl = FileSource->GetFullPath();
	}
	else
	{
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
			// A scheme a plug-in takes but FFmpeg cannot read is accepted all the same, and fails on the tick.
			PathOrUrl = SourceUrl;
		}
	}

	MediaAssets::RouteFFmpegLog();
	FMediaOpenOptions Options;
	Options.TimeoutSeconds = TimeoutSecondsOf(OpenTimeout);
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Opened;
	{
		// The scope keeps a pointer to SourceUrl, not a copy, so the string must outlive it. The
		// braces limit it to the open call.
		const MediaAssets::FFFmpegLogScope LogScope(SourceUrl);
		Opened = FFFmpegMediaSource::Open(PathOrUrl.ToUtf8(), Options, Error);
	}
	if (!Opened)
	{
		// Accepted all the same: as with the engine's players, what the media holds is known later.
		UE_LOG(LogMediaAssets, Error, TEXT("%s: %s"), *GetName(), *FString::FromUtf8(Error));
	}
	// May be null: Preparing without an OpeningSource is how FinishOpening recognises a failed
	// open.
	OpeningSource = std::move(Opened);
	Url = SourceUrl;
	State = EPlayerState::Preparing;
	OpeningStartTicks = StartTime.GetTicks();
	bPlayWhenOpen = bPlayWhenOpened;
	// Raised on each accepted open and on each close of media, so a value remembered from before
	// no longer matches.
	++MediaSerial;
	return true;
}

// Second half of an open: takes the player from Preparing to Paused, or back to Closed when FFmpeg
// could not open the media.
void UMediaPlayer::FinishOpening()
{
	if (!OpeningSource)
	{
		// Copied before CloseMedia empties Url, because the event has to name what failed.
		const FString FailedUrl = Url;
		const bool bPlay = bPlayWhenOpen;
		// No Closed event here: OpenFailed stands for it. The play list and its index are kept.
		CloseMedia(false);
		QueueEvent(EQueuedEvent::OpenFailed, bPlay);
		QueuedEvents.Last().EventUrl = FailedUrl;
		return;
	}

	Source = std::move(OpeningSource);
	const FMediaInfo& Info = Source->GetInfo();
	DurationTicks = Info.DurationTicks;
	// A start time outside the media is clamped, where Seek would refuse it. In media of 10 s, -1
	// s becomes 0 and 15 s becomes 10 s. Media that cannot seek starts at 0.
	TimeTicks = Info.bIsSeekable ? std::min(std::max(OpeningStartTicks, int64(0)), DurationTicks) : 0;
	Rate = 1.0f;
	State = EPlayerState::Paused;
	SoundFrameCarry = 0.0;
	UE_LOG(LogMediaAssets, Log, TEXT("%s: opened %s (%s, %.3f s%s%s%s)"), *GetName(), *Url,
	    *FString::FromUtf8(Info.FormatName), FTimespan(DurationTicks).GetTotalSeconds(),
	    Info.bHasVideo ? TEXT(", video") : TEXT(""), Info.bHasAudio ? TEXT(", audio") : TEXT(""),
	    Info.bIsSeekable ? TEXT(", seekable") : TEXT(""));
	// The media is Paused at this point even if it is to play; that wish goes along with the
	// event.
	QueueEvent(EQueuedEvent::Opened, bPlayWhenOpen);
	QueuedEvents.Last().EventUrl = Url;
}

bool UMediaPlayer::OpenFollowingItem(bool bPlay)
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	// A looping list of one item has no following item; this method does not repeat it.
	const bool bHasNext = PlaylistIndex + 1 < Count || (Loop && Count > 1);
	if (!bHasNext)
	{
		return false;
	}
	// Without looping only the items up to the end are left; looping, every other one.
	const int32 Attempts = Loop ? Count - 1 : Count - 1 - PlaylistIndex;
	// With five items and index 2, this is two attempts without looping (items 3 and 4) and four
	// with it, which leaves out the current item.
	return OpenFirstTakenItem(Attempts, bPlay, &UMediaPlaylist::GetNext);
}

// Walks the play list with Step, which is GetNext or GetPrevious, until an open is accepted.
// Accepted does not mean readable: a later OpenFailed is still possible. If all attempts are
// refused, the player is left closed with PlaylistIndex at the last item tried.
bool UMediaPlayer::OpenFirstTakenItem(int32 Attempts, bool bPlay, UMediaSource* (UMediaPlaylist::*Step)(int32&))
{
	UMediaPlaylist* const List = Playlist;
	int32 Index = PlaylistIndex;
	// Index only has meaning in the list the walk began with, so the walk ends if an open replaces
	// Playlist.
	for (int32 Attempt = 0; Attempt < Attempts && Playlist == List; ++Attempt)
	{
		(List->*Step)(Index);
		if (OpenPlaylistItem(Index, bPlay))
		{
			return true;
		}
	}
	return false;
}

void UMediaPlayer::Close()
{
	CloseMedia(true);
	// Replaced, not emptied: after OpenPlaylistIndex this is the caller's own list, which must
	// keep its items. This happens even when no media was open.
	Playlist = NewObject<UMediaPlaylist>(this);
	PlaylistIndex = INDEX_NONE;
}

// Drops the media but keeps the play list and index, which moving between items relies on. On a
// closed player it does nothing, so closing twice queues one Closed event.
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
	if (bRaiseClosed)
	{
		QueueEvent(EQueuedEvent::Closed);
	}
}

// =============================================================================
// [SECTION] Transport
// =============================================================================

bool UMediaPlayer::Play()
{
	// Resumes at normal speed, whatever rate was in use before the pause.
	return SetRate(1.0f);
}

bool UMediaPlayer::Pause()
{
	return SetRate(0.0f);
}

// Queues its event without checking for a change; SetRate calls it only when the state really
// changes.
void UMediaPlayer::SetPlaying(bool bInPlaying)
{
	State = bInPlaying ? EPlayerState::Playing : EPlayerState::Paused;
	QueueEvent(bInPlaying ? EQueuedEvent::Resumed : EQueuedEvent::Suspended);
}

bool UMediaPlayer::Rewind()
{
	return Seek(FTimespan::Zero());
}

// Only moves the player's time: the picture is read when GetVideoFrame next asks for that time.
// Both ends are valid, so media of 10 s takes 0 and 10 s but not 10.1 s.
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
	if (Time.GetTicks() < 0 || Time.GetTicks() > DurationTicks)
	{
		// As the engine's Windows player: a time outside the media is no seek at all.
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: cannot seek to %s in %s: invalid seek time (the media lasts %s)"),
		    *GetName(), *Time.ToString(), *Url, *FTimespan(DurationTicks).ToString());
		return false;
	}
	TimeTicks = Time.GetTicks();
	QueueEvent(EQueuedEvent::SeekCompleted);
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
	// IsPlaying is read before the first open closes the media, so a playing player goes on
	// playing with the new item even when PlayOnOpen is off. Count bounds the walk when every item
	// is refused.
	return OpenFirstTakenItem(Count, IsPlaying(), &UMediaPlaylist::GetNext);
}

bool UMediaPlayer::Previous()
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (Count == 0)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Previous refused: the play list is empty"), *GetName());
		return false;
	}
	return OpenFirstTakenItem(Count, IsPlaying(), &UMediaPlaylist::GetPrevious);
}

bool UMediaPlayer::SetRate(float InRate)
{
	if (!IsReady())
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: rate %g refused: %s"), *GetName(), InRate,
		    IsPreparing() ? TEXT("the media is still opening") : TEXT("no media is open"));
		return false;
	}
	// Written as a negated range so that NaN, which fails both comparisons, is refused too.
	if (!(InRate >= 0.0f && InRate <= MaxRate))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: rate %g is not supported: rates are 0 (paused) to %g"), *GetName(),
		    InRate, MaxRate);
		return false;
	}
	// Rate 0 is paused and any other rate plays, as the engine's players take it.
	if (InRate == 0.0f)
	{
		// Pausing a player that is already paused succeeds without another event.
		if (State == EPlayerState::Playing)
		{
			SetPlaying(false);
		}
		return true;
	}
	// Changing the rate during playback takes effect here and queues no event.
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

// In these states Source is set: FinishOpening fills it before Paused, and CloseMedia clears it
// together with the state. SupportsSeeking and GetVideoFrame use Source on the strength of this
// check alone.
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
	// The stored Rate is kept through a pause, so it must not be reported while nothing plays.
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
	// One video track with one format is known, addressed by 0 or INDEX_NONE. Any other index gets
	// a zero size.
	const bool bTrackKnown =
	    (TrackIndex == 0 || TrackIndex == INDEX_NONE) && (FormatIndex == 0 || FormatIndex == INDEX_NONE);
	if (!bTrackKnown || !Source || !Source->GetInfo().bHasVideo)
	{
		return FIntPoint::ZeroValue;
	}
	const FMediaInfo& Info = Source->GetInfo();
	// Clamped: a damaged file may state any ratio.
	const double Width = (double)Info.VideoWidth * Info.VideoPixelAspectRatio;
	// Width as shown with square pixels, rounded to the nearest: 720x480 with a pixel ratio of
	// 32/27 is 853.33 wide and gives 853x480. The upper limit of 1.0e9 still fits an int32.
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
	// Taken from the unrounded width, so 720x480 at 32/27 gives 1.7778 and not the 1.7771 of
	// 853/480.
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
	// Without a source the span covers all times, so no time falls outside it.
	OutFromTicks = std::numeric_limits<int64>::min();
	OutToTicks = std::numeric_limits<int64>::max();
	if (Source)
	{
		// int64 and int64_t can be distinct types of the same width, and a reference binds only to
		// its own type, so the values pass through locals.
		int64_t From = 0;
		int64_t To = 0;
		Source->GetShownFrameSpan(From, To);
		OutFromTicks = From;
		OutToTicks = To;
	}
}
