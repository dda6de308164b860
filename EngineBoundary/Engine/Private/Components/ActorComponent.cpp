/*
 * Moves a component in and out of a world's list of registered components. Registering sets the
 * world and the flag and joins the list before OnRegister and activation run, so both find a
 * registered component. Unregistering calls OnUnregister first, while the world is still set.
 * BeginDestroy unregisters too, so a destroyed component doesn't stay listed.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bAutoActivate = false;
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld, FRegisterComponentContext* Context)
{
	if (!InWorld)
	{
		// As in the engine: without a world there is nothing to register with.
		return;
	}
	if (bRegistered)
	{
		if (WorldPrivate.Get() == InWorld)
		{
			return;
		}
		// Leaves the old world before joining the new one, so that two worlds don't tick the same
		// component.
		UnregisterComponent();
	}
	WorldPrivate = InWorld;
	bRegistered = true;
	PrimaryComponentTick.SetTickFunctionEnable(
	    PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.bStartWithTickEnabled);
	InWorld->AddRegisteredComponent(this);
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate(true);
	}
}

void UActorComponent::Activate(bool bReset)
{
	bIsActive = true;
}

void UActorComponent::Deactivate()
{
	bIsActive = false;
}

void UActorComponent::RegisterComponent()
{
	RegisterComponentWithWorld(GetOwner() ? GetOwner()->GetWorld() : nullptr);
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	OnUnregister();
	// Get(true) also finds a world that is pending kill, so the entry is removed there too.
	if (UWorld* World = WorldPrivate.Get(true))
	{
		World->RemoveRegisteredComponent(this);
	}
	bRegistered = false;
	PrimaryComponentTick.SetTickFunctionEnable(false);
	WorldPrivate.Reset();
}

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	if (UWorld* World = WorldPrivate.Get())
	{
		return World;
	}
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

void UActorComponent::BeginDestroy()
{
	UnregisterComponent();
	Super::BeginDestroy();
}
