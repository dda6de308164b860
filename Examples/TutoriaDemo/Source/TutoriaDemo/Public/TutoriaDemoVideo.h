// The demo's video picture: an image of a media texture that asks for the video's own size, so the
// scale box around it letterboxes a lesson of any aspect ratio.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "TutoriaDemoVideo.generated.h"

class UImage;

/**
 * The native class of WBP_TutoriaVideo. Its layout holds an image named VideoImage whose brush shows
 * a media texture; every frame the image's size follows the video the texture's player has open.
 */
UCLASS()
class TUTORIADEMO_API UTutoriaDemoVideo : public UUserWidget
{
	GENERATED_BODY()

public:
	UTutoriaDemoVideo(const FObjectInitializer& ObjectInitializer);

protected:
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	UPROPERTY(meta = (BindWidget))
	UImage* VideoImage;
};
