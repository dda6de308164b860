// The running game: owns the world it plays in.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UWorld;
class APlayerController;

UCLASS()
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	UWorld* GetWorld() const override { return World; }
	/** Boundary: the engine hands the game instance its world when it starts the game. */
	void SetWorld(UWorld* InWorld) { World = InWorld; }
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld = nullptr) const;

private:
	UPROPERTY()
	UWorld* World = nullptr;
};
