#include "MediaSoundComponent.h"

#include "UObject/ObjectChangeNotes.h"

#include "MediaAudioSink.h"
#include "MediaPlayer.h"

UMediaSoundComponent::UMediaSoundComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MediaPlayer = nullptr;
	// The tick is where a player let go of stops being heard.
	PrimaryComponentTick.bCanEverTick = true;
}

void UMediaSoundComponent::SetMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	if (MediaPlayer == NewMediaPlayer)
	{
		return;
	}
	if (!NewMediaPlayer && IsValid(MediaPlayer))
	{
		// As in the engine: the player's sound keeps coming until the component's next tick lets go of it,
		// and the component's link to that player stays spent.
		ReleasingPlayer = MediaPlayer;
		ReleasedPlayer = MediaPlayer;
		MediaPlayer = nullptr;
		return;
	}
	if (IsValid(MediaPlayer))
	{
		MediaPlayer->RemoveSoundComponent(this);
	}
	FObjectChangeNotes::NoteChanged(this);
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

void UMediaSoundComponent::TickComponent(
    float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (UMediaPlayer* Releasing = ReleasingPlayer.Get())
	{
		if (Releasing != MediaPlayer)
		{
			Releasing->RemoveSoundComponent(this);
		}
	}
	ReleasingPlayer.Reset();
}

bool UMediaSoundComponent::IsListeningTo(const UMediaPlayer* Player) const
{
	const bool bHears =
	    Player && (Player == ReleasingPlayer.Get() || (Player == MediaPlayer && Player != ReleasedPlayer.Get()));
	return bHears && IsSounding() && FMediaAudioSink::IsAttached();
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
