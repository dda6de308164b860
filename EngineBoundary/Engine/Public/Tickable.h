// Native objects that tick once per engine frame (the media players, for instance).
#pragma once

#include "CoreMinimal.h"

class UWorld;

#if __has_include("Stats/Stats.h")
#include "Stats/Stats.h"
#else
/** Identifies a cycle counter; the boundary keeps no stats. */
struct TStatId
{
};
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId()
#endif

enum ETickableTickType
{
	Conditional, // ticks while IsTickable() says so
	Always,      // ticks every frame
	Never,       // never ticks
};

/**
 * Registers itself on construction and leaves on destruction; the engine ticks every registered
 * object once per frame, before the world and the viewport's widgets.
 */
class ENGINE_API FTickableGameObject
{
public:
	FTickableGameObject();
	virtual ~FTickableGameObject();
	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual void Tick(float DeltaTime) = 0;
	virtual TStatId GetStatId() const = 0;
	virtual bool IsTickable() const { return true; }
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual bool IsTickableWhenPaused() const { return false; }
	virtual bool IsTickableInEditor() const { return false; }
	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }

	/**
	 * Ticks every registered object in registration order. An object that registers during the pass
	 * waits for the next frame; one that unregisters (or is destroyed) during it is skipped.
	 */
	static void TickObjects(UWorld* World, int32 TickType, bool bIsPaused, float DeltaSeconds);
	/** Boundary: how many objects are registered. */
	static int32 GetNumTickableObjects();
	/** Boundary: whether any registered object would tick in the next frame (outside a pause). */
	static bool IsAnyObjectTickable();
};
