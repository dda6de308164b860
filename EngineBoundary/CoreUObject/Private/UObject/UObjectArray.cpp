/*
 * Keeps a table of slots for live objects and resolves weak pointers through it. A slot's index is
 * reused after its object goes, so each occupant gets a new serial number; a weak pointer stores
 * both and yields the object only while both match. Serial 0 stands for no object.
 */
#include "UObject/UObjectArray.h"

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

FUObjectArray& GetUObjectArray()
{
	// Never destroyed: objects of unloaded libraries may still refer to it at exit.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::AllocateIndex(UObjectBase* Object)
{
	int32 Index;
	if (!FreeIndices.empty())
	{
		Index = FreeIndices.back();
		FreeIndices.pop_back();
	}
	else
	{
		Index = (int32)Items.size();
		Items.emplace_back();
	}
	FUObjectItem& Item = Items[(size_t)Index];
	Item.Object = Object;
	Item.Flags = 0;
	Item.bReachable = false;
	// If slot 5 held serial 12 and is given out again with serial 40, a pointer holding 5 and 12
	// no longer resolves.
	Item.SerialNumber = NextSerialNumber++;
	++NumLive;
	return Index;
}

// Freeing an empty slot does nothing; otherwise its index would enter FreeIndices twice and be
// handed to two objects.
void FUObjectArray::FreeIndex(int32 Index)
{
	if (Index < 0 || Index >= (int32)Items.size() || !Items[(size_t)Index].Object)
	{
		return;
	}
	FUObjectItem& Item = Items[(size_t)Index];
	Item.Object = nullptr;
	Item.Flags = 0;
	// A new serial on reuse makes every weak pointer to the old occupant stale.
	Item.SerialNumber = 0;
	FreeIndices.push_back(Index);
	--NumLive;
}

FUObjectItem* FUObjectArray::IndexToObject(int32 Index)
{
	return Index >= 0 && Index < (int32)Items.size() ? &Items[(size_t)Index] : nullptr;
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (!Object)
	{
		Reset();
		return *this;
	}
	ObjectIndex = Object->GetInternalIndex();
	FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	ObjectSerialNumber = Item ? Item->SerialNumber : 0;
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber || ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	if (!bEvenIfPendingKill && Item->HasAnyFlags(EInternalObjectFlags::PendingKill))
	{
		return nullptr;
	}
	UObject* Object = (UObject*)Item->Object;
	// An object whose destruction has begun is no longer safe to call.
	if (!bEvenIfPendingKill && Object->HasAnyFlags(RF_BeginDestroyed))
	{
		return nullptr;
	}
	return Object;
}

bool FWeakObjectPtr::IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest) const
{
	return Get(bEvenIfPendingKill) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill) const
{
	// A pointer that names no slot is not stale. The flag is inverted for Get: including pending
	// kill means such objects count as gone.
	return ObjectIndex != INDEX_NONE && Get(!bIncludingIfPendingKill) == nullptr;
}
