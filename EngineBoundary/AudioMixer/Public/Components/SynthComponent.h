// A component that makes sound of its own and plays it through an audio component it owns.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "SynthComponent.generated.h"

/**
 * Registration gives it its audio output, at volume multiplier 1; unregistering takes the output
 * away. The volume multiplier belongs to that output: set before registration it is dropped, and a
 * new registration starts again from 1. It sounds while registered and active (it activates itself
 * on registration).
 */
UCLASS(Abstract, ClassGroup = Synth)
class AUDIOMIXER_API USynthComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	USynthComponent(const FObjectInitializer& ObjectInitializer);

	/** Scales what the component plays; needs the output that registration makes. */
	UFUNCTION(BlueprintCallable, Category = "Synth|Components|Audio")
	void SetVolumeMultiplier(float VolumeMultiplier);

	/** Boundary: the scale applied to what is heard, 0 without an output. */
	float GetOutputVolumeMultiplier() const;
	/** Boundary: registered and active, so what it plays is heard. */
	bool IsSounding() const;

protected:
	void OnRegister() override;
	void OnUnregister() override;

private:
	bool bHasOutput = false;
	float OutputVolumeMultiplier = 1.0f;
};
