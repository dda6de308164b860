// A component with a place in the world.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "SceneComponent.generated.h"

UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	/** Whether the component (and what it renders or plays) is visible. */
	bool IsVisible() const { return bVisible; }
	void SetVisibility(bool bNewVisibility) { bVisible = bNewVisibility; }

private:
	UPROPERTY(EditAnywhere, Category = Rendering)
	bool bVisible = true;
};
