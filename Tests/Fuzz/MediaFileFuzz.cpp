// A media file of any kind: opened by a media player, played with its sound through a media sound component, and
// its frames drawn through a media texture.
#include "FuzzSupport.h"

#include "Engine/Engine.h"
#include "MediaPlayer.h"
#include "MediaSoundComponent.h"
#include "MediaTexture.h"
#include "UObject/Package.h"

#include <unistd.h>

namespace
{
	struct FMediaRig
	{
		UMediaPlayer* Player = nullptr;
		UMediaTexture* Texture = nullptr;
		UMediaSoundComponent* Sound = nullptr;

		FMediaRig()
		{
			CoursereelFuzz::StartEngine();
			Player = NewObject<UMediaPlayer>();
			Player->AddToRoot();
			Texture = NewObject<UMediaTexture>();
			Texture->AddToRoot();
			Texture->SetMediaPlayer(Player);
			Sound = NewObject<UMediaSoundComponent>(Player);
			Sound->AddToRoot();
			Sound->RegisterComponentWithWorld(GEngine->GetGameWorld());
			Sound->SetMediaPlayer(Player);
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FMediaRig Rig;
	static const std::string File = CoursereelFuzz::GetScratchProject() + "Media/fuzz.media";
	CoursereelFuzz::WriteFile(File, Data, Size);
	if (Rig.Player->OpenFile(FString::FromUtf8(File)))
	{
		// Opening may finish on a later tick; then a few frames of play, each drawn as an image brush draws it.
		for (int32 Frame = 0; Frame < 6; ++Frame)
		{
			GEngine->Tick(1.0f / 30.0f);
			Rig.Texture->GetBrushImage(32, 18);
		}
		Rig.Player->Seek(FTimespan::FromSeconds(0.5));
		GEngine->Tick(1.0f / 30.0f);
		Rig.Texture->GetBrushImage(32, 18);
	}
	Rig.Player->Close();
	GEngine->Tick(1.0f / 30.0f);
	return 0;
}
