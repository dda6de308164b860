// Internals shared by the object system's source files.
#pragma once

#include "CoreUObject.h"
#include "UObject/UObjectArray.h"

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All);

namespace UObjectPrivate
{
	/** What the next UObjectBase constructor on this thread takes as its identity. */
	struct FPendingObjectHeader
	{
		UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FName Name;
		EObjectFlags Flags = RF_NoFlags;
		int32 Index = INDEX_NONE;
	};
	void SetPendingHeader(const FPendingObjectHeader& Header);

	void AddToNameHash(UObjectBase* Object);
	void RemoveFromNameHash(UObjectBase* Object);
	UObject* FindInNameHash(UObject* Outer, FName Name, const UClass* Class, bool bExactClass);
	/** Every object directly inside Outer. */
	void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results);

	/**
	 * Starts every property of a new object from its archetype's value, object and class references included;
	 * references to the archetype's own subobjects are left to the new object's constructor.
	 */
	void InitPropertiesFromArchetype(UObject* Object, UObject* Archetype);
	/** What a new default object of Class starts from: its parent's default object for a runtime class, else null. */
	UObject* GetInheritedDefaults(UClass* Class);

	/** Registers the object system's own classes before anything else is built. */
	void RegisterIntrinsicClasses();

	/** Marks an object that compiled-in code made as native, and roots it. */
	void MarkNative(UObject* Object);
	/** The package of compiled-in types named PackageName, made the first time it is asked for. */
	UPackage* FindOrCreateScriptPackage(const FString& PackageName);
	/** Class objects made while packages could not be made yet get their package now. */
	void ResolvePendingOuters();
}
