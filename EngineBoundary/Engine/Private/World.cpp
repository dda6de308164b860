/*
 * Advances the world's time and ticks its registered components. Components enter and leave the
 * list through their own registration calls. The list holds weak pointers, so it keeps no
 * component alive, and a tick that gets past the time-only exit first drops entries that are no
 * longer valid.
 */
#include "Engine/World.h"

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	// Time moves first, so components read this frame's values when they tick.
	DeltaTimeSeconds = DeltaSeconds;
	TimeSeconds += DeltaSeconds;
	++FrameCount;
	if (TickType == LEVELTICK_TimeOnly)
	{
		return;
	}
	// A component may register or unregister others while it ticks: tick a snapshot.
	RegisteredComponents.RemoveAll([](const TWeakObjectPtr<UActorComponent>& Entry) { return !Entry.IsValid(); });
	const TArray<TWeakObjectPtr<UActorComponent>> Snapshot = RegisteredComponents;
	for (const TWeakObjectPtr<UActorComponent>& Entry : Snapshot)
	{
		// Resolved only now, because an earlier component's tick may have destroyed or
		// unregistered this one.
		UActorComponent* Component = Entry.Get();
		if (!Component || !Component->IsRegistered() || !Component->PrimaryComponentTick.bCanEverTick ||
		    !Component->IsComponentTickEnabled())
		{
			continue;
		}
		if (TickType == LEVELTICK_PauseTick && !Component->PrimaryComponentTick.bTickEvenWhenPaused)
		{
			continue;
		}
		Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
	}
}

UGameViewportClient* UWorld::GetGameViewport() const
{
	return GEngine && GEngine->GameViewport && GEngine->GameViewport->GetWorld() == this ? GEngine->GameViewport
	                                                                                     : nullptr;
}

void UWorld::AddRegisteredComponent(UActorComponent* Component)
{
	// A second entry would make the component tick twice in a frame.
	if (Component && !IsComponentRegistered(Component))
	{
		RegisteredComponents.Add(Component);
	}
}

void UWorld::RemoveRegisteredComponent(UActorComponent* Component)
{
	// Get(true) also matches a component that is pending kill, so it can still be removed on its
	// way out.
	RegisteredComponents.RemoveAll(
	    [Component](const TWeakObjectPtr<UActorComponent>& Entry) { return Entry.Get(true) == Component; });
}

bool UWorld::IsComponentRegistered(const UActorComponent* Component) const
{
	return RegisteredComponents.ContainsByPredicate(
	    [Component](const TWeakObjectPtr<UActorComponent>& Entry) { return Entry.Get(true) == Component; });
}

int32 UWorld::GetNumRegisteredComponents() const
{
	int32 Count = 0;
	for (const TWeakObjectPtr<UActorComponent>& Entry : RegisteredComponents)
	{
		// Invalid entries can stay until the next tick, so the list's length could be too high.
		Count += Entry.IsValid() ? 1 : 0;
	}
	return Count;
}
