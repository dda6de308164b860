// Mark and sweep from the root set through reflected object references.
#include "UObject/ObjectChangeNotes.h"
#include "UObject/ObjectPrivate.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	// Collects garbage in one synchronous call: it clears the marks, marks the roots, follows
	// references from a work stack until that is empty, then destroys what stayed unmarked.
	// FMarkCollector owns the stack and decides whether a reference is cleared or marked, while
	// the marks themselves live in the items of GUObjectArray. FGCObject instances list themselves
	// on construction and leave on destruction, and CollectGarbage asks each listed one for
	// references before it walks the stack.
	bool GIsGarbageCollecting = false;

	std::vector<FGCObject*>& GCObjects()
	{
		// The list is allocated on first use and not freed, so static FGCObjects can register and
		// unregister in any order at startup and exit.
		static std::vector<FGCObject*>* List = new std::vector<FGCObject*>();
		return *List;
	}

	class FMarkCollector : public FReferenceCollector
	{
	public:
		std::vector<UObject*> Stack;

		void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) override
		{
			if (!Object)
			{
				return;
			}
			FUObjectItem* Item = GUObjectArray.IndexToObject(Object->GetInternalIndex());
			// The slot must still hold this very object. If it is empty or holds another, the
			// reference is left as it is and nothing is marked.
			if (!Item || Item->Object != (UObjectBase*)Object)
			{
				return;
			}
			if (Item->HasAnyFlags(EInternalObjectFlags::PendingKill) &&
			    !Item->HasAnyFlags(EInternalObjectFlags::RootSet))
			{
				// References to objects marked for destruction are cleared, as the engine does.
				Object = nullptr;
				return;
			}
			Mark(Item, Object);
		}

		/**
		 * An object's class and outer are part of what it is, not references it could drop: they stay
		 * alive while it does, even when marked for destruction.
		 */
		void MarkStructural(UObject* Object)
		{
			if (!Object)
			{
				return;
			}
			FUObjectItem* Item = GUObjectArray.IndexToObject(Object->GetInternalIndex());
			if (Item && Item->Object == (UObjectBase*)Object)
			{
				Mark(Item, Object);
			}
		}

		void Mark(FUObjectItem* Item, UObject* Object)
		{
			if (!Item->bReachable)
			{
				// Set before the push, so cycles end: with A and B pointing at each other, each
				// goes on the stack once.
				Item->bReachable = true;
				Stack.push_back(Object);
			}
		}
	};

	/** The reference-holding properties of a class, computed once per collection. */
	const std::vector<FProperty*>& ReferenceProperties(
	    UClass* Class, std::unordered_map<UClass*, std::vector<FProperty*>>& Cache)
	{
		auto Found = Cache.find(Class);
		if (Found != Cache.end())
		{
			return Found->second;
		}
		// Creates the entry even if no property qualifies, so a class without references is also
		// scanned just once.
		std::vector<FProperty*>& Result = Cache[Class];
		for (FProperty* Property : Class->GetAllProperties())
		{
			if (Property->ContainsObjectReference())
			{
				Result.push_back(Property);
			}
		}
		return Result;
	}
}

FGCObject::FGCObject()
{
	GCObjects().push_back(this);
}

FGCObject::FGCObject(const FGCObject&)
{
	// A copy has its own address and must be listed itself, or its references would go unseen by
	// the collector.
	GCObjects().push_back(this);
}

FGCObject::~FGCObject()
{
	std::vector<FGCObject*>& List = GCObjects();
	for (auto It = List.begin(); It != List.end(); ++It)
	{
		if (*It == this)
		{
			List.erase(It);
			break;
		}
	}
}

bool IsGarbageCollecting()
{
	return GIsGarbageCollecting;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	// A call made from inside a collection, say by a destructor, returns without doing anything.
	if (GIsGarbageCollecting)
	{
		return;
	}
	GIsGarbageCollecting = true;
	FMarkCollector Collector;
	// Fixed for the whole run: objects that callbacks place at higher indices are neither reset
	// nor swept.
	const int32 Num = GUObjectArray.GetObjectArrayNum();

	// Mark: roots first.
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		Item->bReachable = false;
	}
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		if (!Item->Object)
		{
			continue;
		}
		UObject* Object = (UObject*)Item->Object;
		const bool bRoot = Item->HasAnyFlags(EInternalObjectFlags::RootSet) ||
		                   Item->HasAnyFlags(EInternalObjectFlags::Native) ||
		                   (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags));
		if (bRoot)
		{
			// Calls Mark directly, so a root stays alive even when it is marked for destruction.
			Collector.Mark(Item, Object);
		}
	}
	// Iterates over a copy, because a callback that creates an FGCObject would otherwise
	// invalidate the loop's iterators.
	for (FGCObject* Referencer : std::vector<FGCObject*>(GCObjects()))
	{
		Referencer->AddReferencedObjects(Collector);
	}

	// Mark: everything reachable from them.
	std::unordered_map<UClass*, std::vector<FProperty*>> PropertyCache;
	while (!Collector.Stack.empty())
	{
		UObject* Object = Collector.Stack.back();
		Collector.Stack.pop_back();
		UClass* Class = Object->GetClass();
		if (!Class)
		{
			continue;
		}
		Collector.MarkStructural(Class);
		Collector.MarkStructural(Object->GetOuter());
		for (FProperty* Property : ReferenceProperties(Class, PropertyCache))
		{
			for (int32 Element = 0; Element < Property->ArrayDim; ++Element)
			{
				Property->AddReferencedObjects(Property->ContainerPtrToValuePtr<void>(Object, Element), Collector);
			}
		}
		if (Class->ClassAddReferencedObjects)
		{
			Class->ClassAddReferencedObjects(Object, Collector);
		}
	}

	// Sweep: everything not marked is destroyed, in two passes so destructors see no freed object.
	std::vector<UObject*> Unreachable;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		if (Item->Object && !Item->bReachable && ((UObject*)Item->Object)->GetClass())
		{
			Item->SetFlags(EInternalObjectFlags::Unreachable);
			Unreachable.push_back((UObject*)Item->Object);
		}
	}
	// Every object begins destruction before the first one finishes, and all finish before any
	// memory is freed, so code in these two stages can still reach other unreachable objects.
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalBeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->~UObject();
		FMemory::Free(Object);
	}
	GIsGarbageCollecting = false;
	if (!Unreachable.empty())
	{
		FObjectChangeNotes::NoteStructureChanged();
	}
	UE_LOG(LogUObject, Verbose, TEXT("Collected %d objects"), (int32)Unreachable.size());
}
