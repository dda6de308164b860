#include "MediaTexture.h"

#include "MediaAssetsPrivate.h"
#include "MediaPlayer.h"
#include "UObject/ContentLoader.h"

#include <limits>

UMediaTexture::UMediaTexture(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer), MediaPlayer(nullptr)
{
}

void UMediaTexture::SetMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	MediaPlayer = NewMediaPlayer;
}

UMediaPlayer* UMediaTexture::GetMediaPlayer() const
{
	return MediaPlayer;
}

void UMediaTexture::ClampDrawSize(int32& DrawWidth, int32& DrawHeight)
{
	// The largest frame the decoder makes; a larger draw stretches it.
	DrawWidth = FMath::Min(DrawWidth, 16384);
	DrawHeight = FMath::Min(DrawHeight, 16384);
}

bool UMediaTexture::IsBrushImageCurrent(int32 DrawWidth, int32 DrawHeight) const
{
	if (DrawWidth <= 0 || DrawHeight <= 0)
	{
		return true;
	}
	ClampDrawSize(DrawWidth, DrawHeight);
	UMediaPlayer* Player = IsValid(MediaPlayer) ? MediaPlayer : nullptr;
	if (Frame.Width != DrawWidth || Frame.Height != DrawHeight || FramePlayer.Get() != Player)
	{
		return false;
	}
	if (!Player)
	{
		return true;
	}
	const int64 Ticks = Player->GetTime().GetTicks();
	return bFrameOfOpenMedia == !Player->IsClosed() && FrameUrl == Player->GetUrl() && Ticks >= FrameFromTicks &&
	       Ticks < FrameToTicks;
}

uint64 UMediaTexture::GetBrushImageNumber(int32 DrawWidth, int32 DrawHeight) const
{
	return IsBrushImageCurrent(DrawWidth, DrawHeight) ? FrameNumber : FrameNumber + 1;
}

const FSlateImage* UMediaTexture::GetBrushImage(int32 DrawWidth, int32 DrawHeight)
{
	if (DrawWidth <= 0 || DrawHeight <= 0)
	{
		return nullptr;
	}
	if (IsBrushImageCurrent(DrawWidth, DrawHeight))
	{
		return &Frame;
	}
	ClampDrawSize(DrawWidth, DrawHeight);
	++FrameNumber;
	UMediaPlayer* Player = IsValid(MediaPlayer) ? MediaPlayer : nullptr;
	FramePlayer = Player;
	FrameUrl = Player ? Player->GetUrl() : FString();
	bFrameOfOpenMedia = Player && !Player->IsClosed();
	// Black without a player stays black; a closed player's black lasts until it opens media again.
	FrameFromTicks = std::numeric_limits<int64>::min();
	FrameToTicks = std::numeric_limits<int64>::max();
	if (!Player || Player->IsClosed() || !Player->GetVideoFrame(DrawWidth, DrawHeight, Frame.Rgba) ||
	    Frame.Rgba.Num() != DrawWidth * DrawHeight * 4)
	{
		// Nothing open, no picture in the media, or a frame that does not decode: black.
		Frame.Init(DrawWidth, DrawHeight, FColor(0, 0, 0, 255));
	}
	else
	{
		Frame.Width = DrawWidth;
		Frame.Height = DrawHeight;
		VideoDimensions = Player->GetVideoTrackDimensions(INDEX_NONE, INDEX_NONE);
	}
	if (bFrameOfOpenMedia)
	{
		Player->GetVideoFrameSpan(FrameFromTicks, FrameToTicks);
	}
	return &Frame;
}

// [SECTION] The content factory: {"Class": "MediaTexture", "Properties": {"MediaPlayer": "/Game/..."}}

namespace
{
	UObject* CreateMediaTexture(FContentLoadContext& Context)
	{
		const nlohmann::json& Document = *Context.Document;
		for (auto It = Document.begin(); It != Document.end(); ++It)
		{
			if (It.key() != "Class" && It.key() != "Properties")
			{
				Context.Error(FString::Printf(
				    TEXT("unknown member \"%s\": a media texture asset holds \"Class\" and \"Properties\""),
				    *FString::FromUtf8(It.key())));
			}
		}
		// The generic import checks the player's path and loads it, with the file and fault in its errors.
		return FContentLoader::CreateObjectWithProperties(Context, UMediaTexture::StaticClass());
	}

	struct FRegisterMediaTextureFactory
	{
		FRegisterMediaTextureFactory() { FContentLoader::RegisterFactory(TEXT("MediaTexture"), &CreateMediaTexture); }
	} GRegisterMediaTextureFactory;
}
