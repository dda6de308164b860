/*
 * Ties the volume multiplier to bHasOutput, which OnRegister raises and OnUnregister clears, so a
 * multiplier set outside that span is ignored and the getter then reports 0.
 */
#include "Components/SynthComponent.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogAudioMixer, Log, All);

USynthComponent::USynthComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bAutoActivate = true;
}

void USynthComponent::SetVolumeMultiplier(float VolumeMultiplier)
{
	if (!bHasOutput)
	{
		// As in the engine: the multiplier lives on the output, which registration has not made yet.
		return;
	}
	// Tested before the clamp, since std::max(NaN, 0.0f) returns its first argument and would
	// store the NaN.
	if (std::isnan(VolumeMultiplier))
	{
		UE_LOG(LogAudioMixer, Warning, TEXT("%s: volume multiplier refused: not a number"), *GetName());
		return;
	}
	// Negative values become silence, so -0.5 is stored as 0; there is no upper limit.
	OutputVolumeMultiplier = std::max(VolumeMultiplier, 0.0f);
}

float USynthComponent::GetOutputVolumeMultiplier() const
{
	return bHasOutput ? OutputVolumeMultiplier : 0.0f;
}

bool USynthComponent::IsSounding() const
{
	return bHasOutput && IsRegistered() && IsActive();
}

void USynthComponent::OnRegister()
{
	Super::OnRegister();
	bHasOutput = true;
	OutputVolumeMultiplier = 1.0f;
}

void USynthComponent::OnUnregister()
{
	bHasOutput = false;
	OutputVolumeMultiplier = 1.0f;
	Super::OnUnregister();
}
