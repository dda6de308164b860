// Creating, finding, loading and collecting objects.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class UPackageMap;
class FObjectInstancingGraph;
struct FLinkerInstancingContext;

/** What a constructor receives: the object under construction and the template it starts from. */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer();
	FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults = false,
	    bool bInShouldInitializeProps = true);
	~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const;
	UObject* GetArchetype() const { return ObjectArchetype; }
	/** The initializer of the object being constructed on this thread, innermost first. */
	static FObjectInitializer& Get();

	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const;

private:
	UObject* Obj;
	UObject* ObjectArchetype;
	FObjectInitializer* PreviousInitializer;
};

struct COREUOBJECT_API FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
COREUOBJECT_API UPackage* GetTransientPackage();
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);

template<class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
    UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
    FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	if (!Class)
	{
		return nullptr;
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return (T*)StaticConstructObject_Internal(Params);
}

template<class T>
T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	FStaticConstructObjectParameters Params(T::StaticClass());
	Params.Outer = Outer;
	return (T*)StaticConstructObject_Internal(Params);
}

template<class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	FStaticConstructObjectParameters Params(T::StaticClass());
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return (T*)StaticConstructObject_Internal(Params);
}

template<class TReturnType>
TReturnType* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient) const
{
	return NewObject<TReturnType>(Outer, SubobjectName, RF_DefaultSubObject);
}

/**
 * "Search every package" as an outer. A sentinel no object can have as its address, aligned as an object is: it is
 * converted to UObject* when passed on, and a misaligned pointer may not be.
 */
#define ANY_PACKAGE ((UPackage*)~(UPTRINT)15)

/** Finds an object by class, outer and name ("Name", "Outer.Name" or a full path when Outer is null). */
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false);

/**
 * Loads an object from a package path: "/Game/Dir/Asset.Asset", or "/Game/Dir/Asset" meaning the
 * package's asset of the same short name. "/Game/" maps to the project's Content folder. Null, with
 * a logged error naming the file and the fault, when the asset cannot be loaded or is not a Class.
 */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name,
    const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr,
    bool bAllowObjectReconciliation = true, const FLinkerInstancingContext* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name,
    const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr);

template<class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObject(T::StaticClass(), Outer, Name, ExactClass);
}

template<class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
    UPackageMap* Sandbox = nullptr)
{
	return (T*)StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

template<class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
    UPackageMap* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

/** Builds every class, struct and enum handed to deferred registration since the last call. */
COREUOBJECT_API void ProcessNewlyLoadedUObjects(FName Package = NAME_None, bool bCanProcessNewlyLoadedObjects = true);

/** Mark and sweep from the root set; objects flagged with KeepFlags count as roots too. */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();

/** Receives the object references a class reports beyond its reflected members. */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

	template<class UObjectType>
	void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*(UObject**)&Object, ReferencingObject);
	}
	template<class UObjectType>
	void AddReferencedObjects(TArray<UObjectType*>& ObjectArray, const UObject* ReferencingObject = nullptr)
	{
		for (UObjectType*& Object : ObjectArray)
		{
			HandleObjectReference(*(UObject**)&Object, ReferencingObject);
		}
	}
};

/** Native objects that hold UObjects report them to the collector through this. */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	virtual ~FGCObject();
	FGCObject(const FGCObject&);
	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const { return TEXT("FGCObject"); }
};

/** Boundary: the records deferred registration received, in order (for diagnostics and tests). */
struct FCompiledInClassRecord
{
	FString PrefixedClassName;
	FString PackageName;
	UClass* (*BuildFunc)();
	SIZE_T InstanceSize;
	uint32 DeclarationHash;
};
COREUOBJECT_API const TArray<FCompiledInClassRecord>& GetCompiledInClassRecords();
