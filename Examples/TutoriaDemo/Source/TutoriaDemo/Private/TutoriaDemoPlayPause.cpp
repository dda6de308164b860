/*
 * Looks the media player up once at initialization, then polls it on every tick and writes on the
 * label what a click would do next.
 */
#include "TutoriaDemoPlayPause.h"

#include "Components/TextBlock.h"
#include "MediaPlayer.h"

UTutoriaDemoPlayPause::UTutoriaDemoPlayPause(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTutoriaDemoPlayPause::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	MediaPlayer = LoadObject<UMediaPlayer>(nullptr, *MediaPlayerPath);
}

void UTutoriaDemoPlayPause::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (!Label)
	{
		return;
	}
	// The weak pointer tests invalid when the asset failed to load or was destroyed since, and the
	// label then reads Play.
	const FText Action = MediaPlayer.IsValid() && MediaPlayer->IsPlaying() ? NSLOCTEXT("TutoriaDemo", "Pause", "Pause")
	                                                                       : NSLOCTEXT("TutoriaDemo", "Play", "Play");
	// Set only when it changes, so that the trace and the picture change only then.
	if (!Label->GetText().EqualTo(Action))
	{
		Label->SetText(Action);
	}
}
