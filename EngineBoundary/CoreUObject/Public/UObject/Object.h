// UObject: the base of every reflected, garbage-collected object.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UFunction;
class UPackage;
class UWorld;
class FReferenceCollector;
class FObjectInitializer;
struct FFrame;

/** The part of an object the object system keeps: flags, slot in the object array, class, name, outer. */
class COREUOBJECT_API UObjectBase
{
public:
	UObjectBase();
	virtual ~UObjectBase();

	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }
	int32 GetUniqueID() const { return InternalIndex; }
	int32 GetInternalIndex() const { return InternalIndex; }
	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	bool IsValidLowLevel() const;

	/** Boundary: set by the object system while it builds class objects before their packages exist. */
	void SetClassPrivate(UClass* InClass) { ClassPrivate = InClass; }
	void SetOuterPrivate(UObject* InOuter) { OuterPrivate = InOuter; }
	void SetNamePrivate(FName InName) { NamePrivate = InName; }

private:
	friend class FUObjectOuterIndex;

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;
	/** Links among the objects of the same outer, so leaving the outer's list costs no search. */
	UObjectBase* PrevInOuter;
	UObjectBase* NextInOuter;
};

class COREUOBJECT_API UObject : public UObjectBase
{
	// UObject's class is written by hand: it is the root of every class the generator describes.
public:
	typedef UObject Super;
	typedef UObject ThisClass;
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }
	static constexpr uint32 StaticClassFlags =
	    CLASS_Abstract | CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI;
	static EClassCastFlags StaticClassCastFlags() { return CASTCLASS_None; }
	static void __DefaultConstructor(const FObjectInitializer& X);

	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	// [SECTION] Names and hierarchy
	FString GetName() const { return GetFName().ToString(); }
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const;
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	template<class T>
	T* GetTypedOuter() const
	{
		for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
		{
			if (Outer->IsA(T::StaticClass()))
			{
				return (T*)Outer;
			}
		}
		return nullptr;
	}
	bool IsIn(const UObject* SomeOuter) const;
	virtual UWorld* GetWorld() const;

	// [SECTION] Class tests
	bool IsA(const UClass* SomeBase) const;
	template<class T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;

	// [SECTION] Lifetime
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const;
	bool IsPendingKillOrUnreachable() const { return IsPendingKill() || IsUnreachable(); }
	bool IsUnreachable() const;
	bool HasAnyInternalFlags(EInternalObjectFlags Flags) const;
	virtual void PostInitProperties() {}
	virtual void PostLoad() {}
	virtual void BeginDestroy();
	virtual void FinishDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	bool HasBegunDestroy() const { return HasAnyFlags(RF_BeginDestroyed); }
	/** Objects a class holds natively, beyond its reflected members, are reported here. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector) {}

	// [SECTION] Reflected calls
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	/** Calls a reflected function with its parameters laid out as the function's parameter struct. */
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	UObject* GetArchetype() const;
};

COREUOBJECT_API FString GetNameSafe(const UObject* Object);
COREUOBJECT_API FString GetPathNameSafe(const UObject* Object);

/** True when Object is non-null, not pending kill and not unreachable. */
COREUOBJECT_API bool IsValid(const UObject* Object);

template<class T>
void InternalConstructor(const FObjectInitializer& X)
{
	T::__DefaultConstructor(X);
}

template<class T>
void InternalAddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	T::AddReferencedObjects(InThis, Collector);
}

typedef void (*FClassConstructorPtr)(const FObjectInitializer&);
typedef void (*FClassAddReferencedObjectsPtr)(UObject*, FReferenceCollector&);

/** Creates (once) the class object behind a StaticClass; the generated IMPLEMENT_CLASS calls it. */
COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
    void (*RegisterNativeFunc)(), uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags,
    EClassCastFlags InClassCastFlags, FClassConstructorPtr InClassConstructor,
    FClassAddReferencedObjectsPtr InClassAddReferencedObjects, UClass* (*InSuperClassFn)());
