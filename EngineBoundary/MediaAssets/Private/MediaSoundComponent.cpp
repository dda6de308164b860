/*
 * Ties a sound component to one media player and passes the sound that player pushes on to the
 * shared audio sink. Setting a player, registering and destroying the component keep the player's
 * list of listeners in step.
 */
#include "MediaSoundComponent.h"

#include "MediaAudioSink.h"
#include "MediaPlayer.h"

UMediaSoundComponent::UMediaSoundComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MediaPlayer = nullptr;
}

void UMediaSoundComponent::SetMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	if (MediaPlayer == NewMediaPlayer)
	{
		return;
	}
	if (IsValid(MediaPlayer))
	{
		MediaPlayer->RemoveSoundComponent(this);
	}
	MediaPlayer = NewMediaPlayer;
	if (MediaPlayer)
	{
		MediaPlayer->AddSoundComponent(this);
	}
}

UMediaPlayer* UMediaSoundComponent::GetMediaPlayer() const
{
	return MediaPlayer;
}

void UMediaSoundComponent::OnRegister()
{
	Super::OnRegister();
	// A player set through reflection or content, not SetMediaPlayer, learns of its listener here.
	if (MediaPlayer)
	{
		// AddSoundComponent skips a component it already holds, so registering again adds no
		// second entry.
		MediaPlayer->AddSoundComponent(this);
	}
}

void UMediaSoundComponent::BeginDestroy()
{
	if (IsValid(MediaPlayer))
	{
		MediaPlayer->RemoveSoundComponent(this);
	}
	Super::BeginDestroy();
}

bool UMediaSoundComponent::IsListening() const
{
	// The player asks this before reading sound, so it decodes none when no component listens.
	return IsSounding() && MediaPlayer && FMediaAudioSink::IsAttached();
}

void UMediaSoundComponent::ReceiveAudio(const float* Interleaved, int32 NumFrames)
{
	const float Volume = GetOutputVolumeMultiplier();
	if (NumFrames <= 0)
	{
		return;
	}
	const size_t Count = size_t(NumFrames) * FMediaAudioSink::NumChannels;
	// The player hands one buffer to all its listeners, so the volume is applied to a copy.
	std::vector<float>& Out = Scaled.GetStdVector();
	Out.resize(Count);
	for (size_t Index = 0; Index < Count; ++Index)
	{
		Out[Index] = Interleaved[Index] * Volume;
	}
	FMediaAudioSink::Mix(this, Out.data(), NumFrames);
}
