/*
 * Walks the live objects of a class by first collecting the matches into an array and then
 * stepping an index through it, so objects created during the loop are not visited.
 */
#pragma once

#include "UObject/Object.h"
#include "UObject/Class.h"

/** Boundary: every live object, in object-array order. */
COREUOBJECT_API void GetObjectsOfClass(
    const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true);
COREUOBJECT_API int32 GetNumLiveObjects();

template<class T>
class TObjectIterator
{
public:
	TObjectIterator() { GetObjectsOfClass(T::StaticClass(), Objects, true); }
	explicit operator bool() const { return Index < Objects.Num(); }
	TObjectIterator& operator++()
	{
		++Index;
		return *this;
	}
	/* Index is not checked here, so test the iterator's bool conversion before dereferencing. */
	T* operator*() const { return (T*)Objects[Index]; }
	T* operator->() const { return (T*)Objects[Index]; }

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};
