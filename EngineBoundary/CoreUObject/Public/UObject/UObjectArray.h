// The global object array: one slot per live object, with a serial number per slot for weak pointers.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObjectBase;

struct FUObjectItem
{
	UObjectBase* Object = nullptr;
	int32 Flags = 0; // EInternalObjectFlags
	int32 SerialNumber = 0;
	bool bReachable = false;

	bool HasAnyFlags(EInternalObjectFlags InFlags) const { return (Flags & (int32)InFlags) != 0; }
	void SetFlags(EInternalObjectFlags InFlags) { Flags |= (int32)InFlags; }
	void ClearFlags(EInternalObjectFlags InFlags) { Flags &= ~(int32)InFlags; }
};

class COREUOBJECT_API FUObjectArray
{
public:
	/** Takes a free slot (or a new one) and gives it a new serial number. */
	int32 AllocateIndex(UObjectBase* Object);
	void FreeIndex(int32 Index);
	FUObjectItem* IndexToObject(int32 Index);
	int32 GetObjectArrayNum() const { return (int32)Items.size(); }
	int32 GetObjectArrayNumLive() const { return NumLive; }

private:
	std::vector<FUObjectItem> Items;
	std::vector<int32> FreeIndices;
	int32 NextSerialNumber = 1;
	int32 NumLive = 0;
};

COREUOBJECT_API FUObjectArray& GetUObjectArray();
#define GUObjectArray (GetUObjectArray())
