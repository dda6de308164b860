// The media player on the FFmpeg core.
// [SECTION] Construction  [SECTION] Opening  [SECTION] Transport  [SECTION] State  [SECTION] Tick and sound

#include "MediaPlayer.h"

#include "FFmpeg/FFmpegMediaSource.h"
#include "MediaAssetsPrivate.h"
#include "MediaAudioSink.h"
#include "MediaPlaylist.h"
#include "MediaSoundComponent.h"
#include "Misc/Paths.h"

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
	TimeTicks = 0;
	DurationTicks = 0;
	Rate = 1.0f;
	NativeVolume = 1.0f;
	bPlaying = false;
	MediaSerial = 0;
	bOpenOverridesPlayOnOpen = false;
	bPlayAfterOpen = false;
	SoundFrameCarry = 0.0;
}

UMediaPlayer::~UMediaPlayer() = default;

void UMediaPlayer::BeginDestroy()
{
	// Handlers of objects dying with this one must not run: close without events.
	CloseMedia(false);
	SoundComponents.Empty();
	Super::BeginDestroy();
}

// =============================================================================
// [SECTION] Opening
// =============================================================================

bool UMediaPlayer::OpenFile(const FString& FilePath)
{
	FString Path = FilePath;
	FPaths::NormalizeFilename(Path);
	// GetUrl's "file://" form comes back here from hosts that hand one player's media to another.
	if (Path.StartsWith(TEXT("file://"), ESearchCase::IgnoreCase))
	{
		Path = Path.RightChop(7);
		if (Path.StartsWith(TEXT("localhost/"), ESearchCase::IgnoreCase))
		{
			Path = Path.RightChop(9);
		}
		if (!Path.StartsWith(TEXT("/")))
		{
			UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open '%s': the file URL names another host"), *GetName(),
			    *FilePath);
			return FailOpen(FilePath);
		}
	}
	if (Path.IsEmpty())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open a file: no path given"), *GetName());
		return FailOpen(FilePath);
	}
	const FString FullPath = FPaths::ConvertRelativePathToFull(Path);
	return OpenMedia(FullPath, TEXT("file://") + FullPath);
}

bool UMediaPlayer::OpenUrl(const FString& InUrl)
{
	const FString Scheme = MediaAssets::GetUrlScheme(InUrl);
	if (Scheme == TEXT("file") || (Scheme.IsEmpty() && InUrl.StartsWith(TEXT("/"))))
	{
		return OpenFile(InUrl);
	}
	if (Scheme.IsEmpty())
	{
		UE_LOG(LogMediaAssets, Error,
		    TEXT("%s: cannot open '%s': not a URL (write scheme://...; OpenFile takes paths)"), *GetName(), *InUrl);
		return FailOpen(InUrl);
	}
	return OpenMedia(InUrl, InUrl);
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

bool UMediaPlayer::OpenPlaylist(UMediaPlaylist* InPlaylist)
{
	return OpenPlaylistIndex(InPlaylist, 0);
}

bool UMediaPlayer::OpenPlaylistIndex(UMediaPlaylist* InPlaylist, int32 Index)
{
	if (!InPlaylist)
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: cannot open a play list: none given"), *GetName());
		return false;
	}
	Playlist = InPlaylist;
	PlaylistIndex = INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		return true;
	}
	if (Index < 0 || Index >= InPlaylist->Num())
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: play list %s has no entry %d (it has %d)"), *GetName(),
		    *InPlaylist->GetName(), Index, InPlaylist->Num());
		return false;
	}
	return OpenPlaylistEntry(Index, false);
}

bool UMediaPlayer::OpenPlaylistEntry(int32 Index, bool bKeepPlayingState)
{
	const FString Entry = Playlist->Get(Index);
	// An entry that fails is still the one stepped past, so a broken file cannot block the list.
	PlaylistIndex = Index;
	bOpenOverridesPlayOnOpen = bKeepPlayingState;
	bPlayAfterOpen = IsPlaying();
	const bool bOpened = MediaAssets::HasUrlScheme(Entry) ? OpenUrl(Entry) : OpenFile(Entry);
	bOpenOverridesPlayOnOpen = false;
	return bOpened;
}

bool UMediaPlayer::FailOpen(const FString& ReportedUrl)
{
	bOpenOverridesPlayOnOpen = false;
	CloseMedia(true);
	OnMediaOpenFailed.Broadcast(ReportedUrl);
	return false;
}

bool UMediaPlayer::OpenMedia(const FString& PathOrUrl, const FString& ReportedUrl)
{
	// Taken now: handlers of the events below may open other media.
	const bool bPlay = bOpenOverridesPlayOnOpen ? bPlayAfterOpen : PlayOnOpen;
	bOpenOverridesPlayOnOpen = false;
	CloseMedia(true);
	MediaAssets::RouteFFmpegLog();

	FMediaOpenOptions Options;
	Options.TimeoutSeconds = TimeoutSecondsOf(OpenTimeout);
	std::string Error;
	std::unique_ptr<FFFmpegMediaSource> Opened;
	{
		const MediaAssets::FFFmpegLogScope LogScope(ReportedUrl);
		Opened = FFFmpegMediaSource::Open(PathOrUrl.ToUtf8(), Options, Error);
	}
	if (!Opened)
	{
		UE_LOG(LogMediaAssets, Error, TEXT("%s: %s"), *GetName(), *FString::FromUtf8(Error));
		OnMediaOpenFailed.Broadcast(ReportedUrl);
		return false;
	}

	Source = std::move(Opened);
	const FMediaInfo& Info = Source->GetInfo();
	Url = ReportedUrl;
	TimeTicks = 0;
	DurationTicks = Info.DurationTicks;
	Rate = 1.0f;
	bPlaying = false;
	SoundFrameCarry = 0.0;
	const uint32 Serial = ++MediaSerial;
	UE_LOG(LogMediaAssets, Log, TEXT("%s: opened %s (%s, %.3f s%s%s%s)"), *GetName(), *Url,
	    *FString::FromUtf8(Info.FormatName), FTimespan(DurationTicks).GetTotalSeconds(),
	    Info.bHasVideo ? TEXT(", video") : TEXT(""), Info.bHasAudio ? TEXT(", audio") : TEXT(""),
	    Info.bIsSeekable ? TEXT(", seekable") : TEXT(""));

	OnMediaOpened.Broadcast(Url);
	// A handler may have closed or replaced the media; play-on-open was for this one.
	if (bPlay && MediaSerial == Serial)
	{
		SetPlaying(true);
	}
	return true;
}

void UMediaPlayer::Close()
{
	CloseMedia(true);
}

void UMediaPlayer::CloseMedia(bool bBroadcast)
{
	if (!Source)
	{
		return;
	}
	Source.reset();
	Url.Empty();
	TimeTicks = 0;
	DurationTicks = 0;
	Rate = 1.0f;
	bPlaying = false;
	++MediaSerial;
	if (bBroadcast)
	{
		OnMediaClosed.Broadcast();
	}
}

// =============================================================================
// [SECTION] Transport
// =============================================================================

bool UMediaPlayer::Play()
{
	if (!Source)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Play refused: no media is open"), *GetName());
		return false;
	}
	// As in the engine, playing is a rate: Play plays at normal speed, whatever rate was set before.
	return SetRate(1.0f);
}

bool UMediaPlayer::Pause()
{
	if (!Source)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Pause refused: no media is open"), *GetName());
		return false;
	}
	return SetRate(0.0f);
}

void UMediaPlayer::SetPlaying(bool bInPlaying)
{
	bPlaying = bInPlaying;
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
	if (!Source)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Seek refused: no media is open"), *GetName());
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
	const int32 Index = PlaylistIndex == INDEX_NONE ? 0 : PlaylistIndex + 1;
	if (Index >= Count)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Next refused: %s"), *GetName(),
		    Count == 0 ? TEXT("the play list is empty") : TEXT("at the end of the play list"));
		return false;
	}
	return OpenPlaylistEntry(Index, true);
}

bool UMediaPlayer::Previous()
{
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (PlaylistIndex == INDEX_NONE || PlaylistIndex <= 0 || PlaylistIndex - 1 >= Count)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: Previous refused: %s"), *GetName(),
		    PlaylistIndex == INDEX_NONE ? TEXT("no play list entry was opened")
		                                : TEXT("at the start of the play list"));
		return false;
	}
	return OpenPlaylistEntry(PlaylistIndex - 1, true);
}

bool UMediaPlayer::SetRate(float InRate)
{
	if (!Source)
	{
		UE_LOG(LogMediaAssets, Log, TEXT("%s: SetRate refused: no media is open"), *GetName());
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
		if (bPlaying)
		{
			SetPlaying(false);
		}
		return true;
	}
	Rate = InRate;
	if (!bPlaying)
	{
		if (DurationTicks > 0 && TimeTicks >= DurationTicks)
		{
			TimeTicks = 0;
		}
		SetPlaying(true);
	}
	return true;
}

bool UMediaPlayer::SetNativeVolume(float Volume)
{
	if (std::isnan(Volume))
	{
		UE_LOG(LogMediaAssets, Warning, TEXT("%s: volume refused: not a number"), *GetName());
		return false;
	}
	NativeVolume = std::min(std::max(Volume, 0.0f), 1.0f);
	return true;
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
	return Source && bPlaying;
}

bool UMediaPlayer::IsPaused() const
{
	return Source && !bPlaying;
}

bool UMediaPlayer::IsReady() const
{
	return Source != nullptr;
}

bool UMediaPlayer::IsClosed() const
{
	return Source == nullptr;
}

bool UMediaPlayer::IsLooping() const
{
	return Loop != 0;
}

bool UMediaPlayer::SupportsSeeking() const
{
	return Source && Source->GetInfo().bIsSeekable;
}

FTimespan UMediaPlayer::GetTime() const
{
	return Source ? FTimespan(TimeTicks) : FTimespan::Zero();
}

FTimespan UMediaPlayer::GetDuration() const
{
	return Source ? FTimespan(DurationTicks) : FTimespan::Zero();
}

const FString& UMediaPlayer::GetUrl() const
{
	return Url;
}

float UMediaPlayer::GetRate() const
{
	return bPlaying ? Rate : 0.0f;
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
	if (!Source)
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
	return IsPlaying() && !HasAnyFlags(RF_ClassDefaultObject | RF_BeginDestroyed);
}

void UMediaPlayer::Tick(float DeltaTime)
{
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
	if (Loop)
	{
		TimeTicks = To % DurationTicks;
		PlaySound(From, To, std::llround(RealTicks));
		return;
	}
	TimeTicks = DurationTicks;
	bPlaying = false;
	PlaySound(From, DurationTicks, std::llround(double(DurationTicks - From) / Rate));
	OnEndReached.Broadcast();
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
			Component->ReceiveAudio(Heard, int32(Frames), NativeVolume);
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
