/*
 * Finds the first player controller through the given world, or the instance's own if null.
 */
#include "Engine/GameInstance.h"

#include "Engine/World.h"

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	const UWorld* FromWorld = InWorld ? InWorld : World;
	return FromWorld ? FromWorld->GetFirstPlayerController() : nullptr;
}
