#include "GameFramework/Actor.h"

#include "Templates/Casts.h"

#include "Engine/World.h"

UWorld* AActor::GetWorld() const
{
	// Actors are spawned with their world (or something inside it) as outer.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UWorld* World = Cast<UWorld>(Outer))
		{
			return World;
		}
	}
	return nullptr;
}
