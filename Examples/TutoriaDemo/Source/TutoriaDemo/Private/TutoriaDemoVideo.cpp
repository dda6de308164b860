#include "TutoriaDemoVideo.h"

#include "Components/Image.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"

UTutoriaDemoVideo::UTutoriaDemoVideo(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTutoriaDemoVideo::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	UMediaTexture* Texture = VideoImage ? Cast<UMediaTexture>(VideoImage->Brush.GetResourceObject()) : nullptr;
	if (!Texture)
	{
		return;
	}
	// The player knows a new lesson's size as soon as it is open; the texture only once it drew a frame.
	UMediaPlayer* Player = Texture->GetMediaPlayer();
	FIntPoint Size = Player ? Player->GetVideoTrackDimensions(INDEX_NONE, INDEX_NONE) : FIntPoint::ZeroValue;
	if (Size.X <= 0 || Size.Y <= 0)
	{
		Size = FIntPoint(Texture->GetWidth(), Texture->GetHeight());
	}
	// Nothing open: the last size stays, so the picture does not jump while the next lesson opens.
	if (Size.X > 0 && Size.Y > 0)
	{
		VideoImage->SetBrushSize(FVector2D((float)Size.X, (float)Size.Y));
	}
}
