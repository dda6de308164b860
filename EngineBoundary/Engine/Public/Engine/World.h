// The world: the game clock, the components registered with it and the first player controller.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "World.generated.h"

class UActorComponent;
class UGameInstance;
class UGameViewportClient;
class APlayerController;

UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	/** Advances the clock and ticks every registered component that can tick. */
	void Tick(ELevelTick TickType, float DeltaSeconds);

	float GetTimeSeconds() const { return TimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	uint64 GetFrameCount() const { return FrameCount; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	UGameViewportClient* GetGameViewport() const;
	APlayerController* GetFirstPlayerController() const { return PlayerController; }

	/** Boundary: set up by the engine when it creates the game. */
	void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
	void SetFirstPlayerController(APlayerController* InController) { PlayerController = InController; }

	/** Boundary: the components registered with this world, kept weakly (their owners keep them alive). */
	void AddRegisteredComponent(UActorComponent* Component);
	void RemoveRegisteredComponent(UActorComponent* Component);
	bool IsComponentRegistered(const UActorComponent* Component) const;
	int32 GetNumRegisteredComponents() const;

private:
	UPROPERTY()
	UGameInstance* OwningGameInstance = nullptr;

	UPROPERTY()
	APlayerController* PlayerController = nullptr;

	float TimeSeconds = 0.0f;
	float DeltaTimeSeconds = 0.0f;
	uint64 FrameCount = 0;
	TArray<TWeakObjectPtr<UActorComponent>> RegisteredComponents;
};
