// The local player's controller; user widgets can be created with it as their owner.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerController.generated.h"

UCLASS()
class ENGINE_API APlayerController : public AActor
{
	GENERATED_BODY()

public:
	/** The boundary's one player shows a mouse cursor. */
	UPROPERTY(EditAnywhere, Category = MouseInterface)
	bool bShowMouseCursor = true;
};
