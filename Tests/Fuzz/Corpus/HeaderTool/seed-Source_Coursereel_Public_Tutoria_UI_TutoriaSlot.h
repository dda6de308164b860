#pragma once

#include "CoreMinimal.h"
#include "Core/UI_TutoriaBase.h"
#include "UI_TutoriaSlot.generated.h"

// Formatting stays off down to the end of the class: the class note below keeps the space on its middle
// line, which the reflection metadata carries, and clang-format would strip it.
// clang-format off

class UButton;

/**
 * 
 */
UCLASS()
class COURSEREEL_API UUI_TutoriaSlot : public UUI_TutoriaBase
{
	GENERATED_BODY()

public:
	UUI_TutoriaSlot(const FObjectInitializer& ObjectInitializer);

	UFUNCTION()
	void Play();

	/** True when the entry has a path to ask for; any non-empty path counts. */
	bool IsIndexValid();

protected:
	virtual void NativeConstruct() override;

private:
	UPROPERTY(meta = (BindWidget))
	UButton* PlayButton;

public:
	UPROPERTY()
	FString TutoriaPath;
};
// clang-format on
