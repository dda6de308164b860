#pragma once

#include "UObject/Class.h"

/** A class pointer limited to T and its subclasses; anything else reads as null. */
template<class T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(UClass* From) : Class(From) {}
	template<class U>
	TSubclassOf(const TSubclassOf<U>& From) : Class(*From)
	{
	}
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }
	T* GetDefaultObject() const { return Get() ? (T*)Get()->GetDefaultObject() : nullptr; }

private:
	UClass* Class = nullptr;
};
