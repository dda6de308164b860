// An object placed in a world.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	/** The world this actor was spawned into (its outer), or null. */
	UWorld* GetWorld() const override;
};
