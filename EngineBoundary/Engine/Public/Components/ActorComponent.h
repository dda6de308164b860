// The base of components: objects that register with a world to take part in its frame.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;
class FRegisterComponentContext;

UCLASS(Abstract, DefaultToInstanced)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent(const FObjectInitializer& ObjectInitializer);

	/** Ticks of this component; a derived class sets bCanEverTick in its constructor. */
	FActorComponentTickFunction PrimaryComponentTick;

	/**
	 * Registers the component with InWorld: from then on it ticks with that world (when it can) and
	 * GetWorld returns it. A null world is ignored. Registering again with another world moves it.
	 */
	void RegisterComponentWithWorld(UWorld* InWorld, FRegisterComponentContext* Context = nullptr);
	/** Registers with the owner's world. */
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	/** Makes the component active; a component with bAutoActivate does this when it registers. */
	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	bool IsActive() const { return bIsActive; }

	/** Activates the component when it registers. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Activation)
	uint8 bAutoActivate : 1;

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	AActor* GetOwner() const;
	UWorld* GetWorld() const override;
	void BeginDestroy() override;

protected:
	virtual void OnRegister() {}
	virtual void OnUnregister() {}

private:
	bool bRegistered = false;
	bool bIsActive = false;
	TWeakObjectPtr<UWorld> WorldPrivate;
};
