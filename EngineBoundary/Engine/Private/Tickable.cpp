/*
 * Keeps one process-wide list of tickable objects, which the base constructor and destructor
 * maintain, and ticks them from it. TickObjects and IsAnyObjectTickable read the same tick kinds,
 * so a host can learn whether a further frame has work to do.
 */
#include "Tickable.h"

namespace
{
	TArray<FTickableGameObject*>& TickableObjects()
	{
		// Allocated once and never deleted, so objects destroyed during program exit can still
		// unregister.
		static TArray<FTickableGameObject*>* Objects = new TArray<FTickableGameObject*>();
		return *Objects;
	}
}

FTickableGameObject::FTickableGameObject()
{
	TickableObjects().Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
	TickableObjects().RemoveSingle(this);
}

void FTickableGameObject::TickObjects(UWorld* World, int32 TickType, bool bIsPaused, float DeltaSeconds)
{
	// Iterates over a copy because a tick may create or destroy tickable objects, which changes
	// the registered list.
	const TArray<FTickableGameObject*> Snapshot = TickableObjects();
	for (FTickableGameObject* Object : Snapshot)
	{
		// Destroyed by an earlier object's tick: its pointer is no longer registered.
		if (!TickableObjects().Contains(Object))
		{
			continue;
		}
		const ETickableTickType TickKind = Object->GetTickableTickType();
		if (TickKind == ETickableTickType::Never ||
		    (TickKind == ETickableTickType::Conditional && !Object->IsTickable()) ||
		    (bIsPaused && !Object->IsTickableWhenPaused()))
		{
			continue;
		}
		Object->Tick(DeltaSeconds);
	}
}

int32 FTickableGameObject::GetNumTickableObjects()
{
	return TickableObjects().Num();
}

bool FTickableGameObject::IsAnyObjectTickable()
{
	for (const FTickableGameObject* Object : TickableObjects())
	{
		const ETickableTickType TickKind = Object->GetTickableTickType();
		if (TickKind == ETickableTickType::Always ||
		    (TickKind == ETickableTickType::Conditional && Object->IsTickable()))
		{
			return true;
		}
	}
	return false;
}
