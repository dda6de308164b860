// The media player's engine tick: the clock, the end of an item, and the sound each frame mixes.
// [SECTION] Tick and sound

#include "MediaPlayer.h"

#include "FFmpeg/FFmpegMediaSource.h"
#include "MediaAssetsPrivate.h"
#include "MediaAudioSink.h"
#include "MediaPlaylist.h"
#include "MediaSoundComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr int64 TicksPerSecond = ETimespan::TicksPerSecond;
	// A frame that moves the clock further than this is not heard: its sound would be a burst
	// nobody plays at that speed, and decoding it would stall the frame.
	constexpr int64 MaxSoundSpanTicks = 10 * TicksPerSecond;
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
	return (IsPlaying() || IsPreparing() || QueuedEvents.Num() > 0) &&
	       !HasAnyFlags(RF_ClassDefaultObject | RF_BeginDestroyed);
}

void UMediaPlayer::QueueEvent(EQueuedEvent Type, bool bPlay, bool bFollow)
{
	QueuedEvents.Add({Type, MediaSerial, bPlay, bFollow, FString(), Playlist});
}

void UMediaPlayer::Tick(float DeltaTime)
{
	// An open asked for before this frame has its result now; one a handler asks for below waits a frame.
	if (IsPreparing())
	{
		FinishOpening();
	}
	else
	{
		AdvanceClock(DeltaTime);
	}
	// Drained as the engine's facade drains its queue: what a handler queues meanwhile is raised this frame too.
	while (QueuedEvents.Num() > 0)
	{
		const FQueuedEvent Event = QueuedEvents[0];
		QueuedEvents.RemoveAt(0);
		RaiseQueuedEvent(Event);
	}
}

void UMediaPlayer::RaiseQueuedEvent(const FQueuedEvent& Event)
{
	switch (Event.Type)
	{
		case EQueuedEvent::Closed:
			OnMediaClosed.Broadcast();
			break;
		case EQueuedEvent::Opened:
			OnMediaOpened.Broadcast(Event.EventUrl);
			// A handler may have closed or replaced the media; play-on-open was for this one.
			if (Event.bPlay && MediaSerial == Event.Serial)
			{
				SetPlaying(true);
			}
			break;
		case EQueuedEvent::OpenFailed:
			OnMediaOpenFailed.Broadcast(Event.EventUrl);
			// A broken item of a play list is skipped; a looping list whose items all fail goes round, as the engine's.
			if (MediaSerial == Event.Serial)
			{
				OpenFollowingItem(Event.bPlay);
			}
			break;
		case EQueuedEvent::EndReached:
			OnEndReached.Broadcast();
			// A handler that closed (and so emptied the play list) or opened other media has the last word.
			if (Event.bFollow && MediaSerial == Event.Serial && Playlist == Event.EndedList)
			{
				OpenFollowingItem(true);
			}
			break;
		case EQueuedEvent::Resumed:
			OnPlaybackResumed.Broadcast();
			break;
		case EQueuedEvent::Suspended:
			OnPlaybackSuspended.Broadcast();
			break;
		case EQueuedEvent::SeekCompleted:
			OnSeekCompleted.Broadcast();
			break;
	}
}

void UMediaPlayer::AdvanceClock(float DeltaTime)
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
	const int32 Count = Playlist ? Playlist->Num() : 0;
	if (Loop && Count <= 1)
	{
		// The media itself loops, and every pass through its end is an end reached.
		TimeTicks = To % DurationTicks;
		PlaySound(From, To, std::llround(RealTicks));
		QueueEvent(EQueuedEvent::EndReached);
		return;
	}
	PlaySound(From, DurationTicks, std::llround(double(DurationTicks - From) / Rate));
	TimeTicks = 0;
	State = EPlayerState::Stopped;
	QueueEvent(EQueuedEvent::EndReached, false, true);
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
		bAny |= Each->IsListeningTo(this);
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
		if (Component && Component->IsListeningTo(this))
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
