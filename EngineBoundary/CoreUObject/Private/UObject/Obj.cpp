/*
 * Creates objects, gives them their identity and finds them again by outer and name.
 * StaticConstructObject_Internal picks a name, allocates zeroed memory and an index, leaves a
 * pending header for the UObjectBase constructor, runs the class constructor and then copies the
 * archetype's properties. The base constructor enters the object in two shared indexes, a hash by
 * outer and name and a list per outer, and the destructor takes it out. Lookups and path names
 * rely on those indexes, so an object's name or outer may change only while it is out of them.
 */
#include "UObject/ObjectPrivate.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY(LogUObject);

// [SECTION] Object identity

namespace
{
	// Carries an object's identity from StaticConstructObject_Internal to the UObjectBase
	// constructor, since class constructors receive just an initializer. One per thread, so
	// threads do not pick up each other's header.
	thread_local UObjectPrivate::FPendingObjectHeader* GPendingHeader = nullptr;
	thread_local UObjectPrivate::FPendingObjectHeader GPendingHeaderStorage;
	// The initializer of the object being constructed on this thread, innermost first;
	// FObjectInitializer::Get returns it.
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;

	// Identifies an object by its outer's address and its name. The comparison index ignores
	// letter case, so names that differ only in case are the same key.
	struct FNameHashKey
	{
		const UObject* Outer;
		int32 Name;
		int32 Number;
		bool operator==(const FNameHashKey& Other) const
		{
			return Outer == Other.Outer && Name == Other.Name && Number == Other.Number;
		}
	};
	struct FNameHashKeyHasher
	{
		size_t operator()(const FNameHashKey& Key) const
		{
			// The differing factors matter: with equal ones, a name index and a number of the same
			// value would cancel out in the XOR, and many keys would share a bucket.
			return std::hash<const void*>()(Key.Outer) ^ (std::hash<int32>()(Key.Name) * 31) ^
			       (std::hash<int32>()(Key.Number) * 1000003);
		}
	};
	FNameHashKey MakeNameHashKey(const UObject* Outer, FName Name)
	{
		return FNameHashKey{Outer, Name.GetComparisonIndex(), Name.GetNumber()};
	}
	// A multimap, because inserting does not check for duplicates; readers must go through the
	// whole range of a key. It is not destroyed at exit, so objects destroyed late can still
	// remove themselves.
	std::unordered_multimap<FNameHashKey, UObjectBase*, FNameHashKeyHasher>& NameHash()
	{
		static auto* Hash = new std::unordered_multimap<FNameHashKey, UObjectBase*, FNameHashKeyHasher>();
		return *Hash;
	}
}

/**
 * Each outer's objects, newest first, as a list threaded through the objects themselves: an object
 * leaves it in constant time, so destroying many objects of one outer stays linear.
 */
class FUObjectOuterIndex
{
public:
	static void Add(UObjectBase* Object)
	{
		// A reference into the map, so assigning Head below updates the stored first object. For a
		// new outer the lookup creates an entry that starts as null.
		UObjectBase*& Head = Heads()[Object->GetOuter()];
		Object->PrevInOuter = nullptr;
		Object->NextInOuter = Head;
		if (Head)
		{
			Head->PrevInOuter = Object;
		}
		Head = Object;
	}

	// Unlinks the object using its current outer to find the list, so the outer must be the same
	// as when it was added. After adding A and then B the list is B, A: removing A changes B's
	// link, and removing B makes A the first.
	static void Remove(UObjectBase* Object)
	{
		if (Object->NextInOuter)
		{
			Object->NextInOuter->PrevInOuter = Object->PrevInOuter;
		}
		if (Object->PrevInOuter)
		{
			Object->PrevInOuter->NextInOuter = Object->NextInOuter;
		}
		else
		{
			auto Found = Heads().find(Object->GetOuter());
			// An object without a predecessor is either first in the list or in no list. The
			// comparison tells these apart, so removing an object twice does not drop another
			// object's entry.
			if (Found != Heads().end() && Found->second == Object)
			{
				if (Object->NextInOuter)
				{
					Found->second = Object->NextInOuter;
				}
				else
				{
					// An outer with no objects left has no entry, so the map does not collect the
					// addresses of destroyed outers.
					Heads().erase(Found);
				}
			}
		}
		Object->PrevInOuter = nullptr;
		Object->NextInOuter = nullptr;
	}

	// Appends the direct members only, not what lies inside them. The results are a copy, so a
	// caller may rename the objects while going through them, as DiscardFailedPackage does;
	// walking the links directly would break then. A null outer gives the objects that have none,
	// such as packages.
	static void Get(const UObject* Outer, TArray<UObject*>& Results)
	{
		auto Found = Heads().find(Outer);
		for (UObjectBase* It = Found != Heads().end() ? Found->second : nullptr; It; It = It->NextInOuter)
		{
			Results.Add((UObject*)It);
		}
	}

private:
	static std::unordered_map<const UObject*, UObjectBase*>& Heads()
	{
		static auto* Map = new std::unordered_map<const UObject*, UObjectBase*>();
		return *Map;
	}
};

// To be called right before the object's constructor: the next UObjectBase constructed on this
// thread takes the header, whichever object that is.
void UObjectPrivate::SetPendingHeader(const FPendingObjectHeader& Header)
{
	GPendingHeaderStorage = Header;
	GPendingHeader = &GPendingHeaderStorage;
}

UObjectBase::UObjectBase()
{
	// Objects are made by the object system only; it hands each one its identity here.
	checkf(GPendingHeader, TEXT("A UObject was constructed outside NewObject"));
	const UObjectPrivate::FPendingObjectHeader Header = *GPendingHeader;
	// Cleared at once, so one header serves one object; a second construction without a new header
	// stops at the check above.
	GPendingHeader = nullptr;
	ObjectFlags = Header.Flags;
	InternalIndex = Header.Index;
	ClassPrivate = Header.Class;
	NamePrivate = Header.Name;
	OuterPrivate = Header.Outer;
	// Last, because both indexes read the outer and the name that were just set.
	UObjectPrivate::AddToNameHash(this);
}

UObjectBase::~UObjectBase()
{
	// Runs while name and outer are still readable. The outer serves only as an address here, so
	// it may already have been destroyed.
	UObjectPrivate::RemoveFromNameHash(this);
	GUObjectArray.FreeIndex(InternalIndex);
}

bool UObjectBase::IsValidLowLevel() const
{
	FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
	// The slot must point back at this object. If the index was freed, or given to another object
	// since, the comparison fails.
	return Item && Item->Object == this && ClassPrivate != nullptr;
}

void UObjectPrivate::AddToNameHash(UObjectBase* Object)
{
	NameHash().emplace(MakeNameHashKey(Object->GetOuter(), Object->GetFName()), Object);
	FUObjectOuterIndex::Add(Object);
}

void UObjectPrivate::RemoveFromNameHash(UObjectBase* Object)
{
	// Several objects can share the key, so the entry is chosen by its pointer and not by the key
	// alone.
	auto Range = NameHash().equal_range(MakeNameHashKey(Object->GetOuter(), Object->GetFName()));
	for (auto It = Range.first; It != Range.second; ++It)
	{
		if (It->second == Object)
		{
			NameHash().erase(It);
			break;
		}
	}
	FUObjectOuterIndex::Remove(Object);
}

UObject* UObjectPrivate::FindInNameHash(UObject* Outer, FName Name, const UClass* Class, bool bExactClass)
{
	auto Range = NameHash().equal_range(MakeNameHashKey(Outer, Name));
	for (auto It = Range.first; It != Range.second; ++It)
	{
		UObject* Candidate = (UObject*)It->second;
		// Objects whose destruction has begun are skipped, which frees their names for new
		// objects. Those merely marked pending kill are still found.
		if (Candidate->HasAnyFlags(RF_BeginDestroyed))
		{
			continue;
		}
		// A null Class accepts any object, and bExactClass then has no effect.
		if (!Class || (bExactClass ? Candidate->GetClass() == Class : Candidate->IsA(Class)))
		{
			return Candidate;
		}
	}
	return nullptr;
}

void UObjectPrivate::GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results)
{
	FUObjectOuterIndex::Get(Outer, Results);
}

// [SECTION] UObject

UObject::UObject() {}

UObject::UObject(const FObjectInitializer& ObjectInitializer) {}

UObject::~UObject() {}

void UObject::__DefaultConstructor(const FObjectInitializer& X)
{
	// Builds the object in the memory the initializer points at, which
	// StaticConstructObject_Internal has allocated; no other memory is taken.
	new ((void*)X.GetObj()) UObject(X);
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	UObject* Outer = GetOuter();
	if (!Outer || Outer == StopOuter)
	{
		return GetName();
	}
	// A member of a package is "Package.Name"; anything deeper is "Outer:Name".
	const FString OuterPath = Outer->GetPathName(StopOuter);
	const bool bOuterIsPackage = Outer->GetClass() == UPackage::StaticClass();
	const bool bOuterOuterIsPackage = Outer->GetOuter() && Outer->GetOuter()->GetClass() == UPackage::StaticClass();
	// For a package P holding A, which holds B, which holds C, the paths are "P.A", "P.A:B" and
	// "P.A:B.C": the colon appears once, right below the package's direct member, and deeper
	// levels use dots again.
	return OuterPath + (bOuterIsPackage ? TEXT(".") : (bOuterOuterIsPackage ? TEXT(":") : TEXT("."))) + GetName();
}

FString UObject::GetFullName() const
{
	return (GetClass() ? GetClass()->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

// The cast is not checked. It holds because construction gives every object that is not a package
// an outer, so the top of a chain is a package.
UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return (UPackage*)Top;
}

// Starts at the outer, so an object is not in itself; callers that want to include it compare
// separately.
bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

UWorld* UObject::GetWorld() const
{
	// The world an object lives in is the one its outers live in.
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && GetClass() && GetClass()->IsChildOf(SomeBase);
}

// Looks at the outers as well, so a subobject of a template counts as a template even without the
// flag on itself.
bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	for (const UObject* Test = this; Test; Test = Test->GetOuter())
	{
		if (Test->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

namespace
{
	// The root, pending-kill and unreachable flags are kept in the global object array, not in the
	// object. The object must still own its slot, since the result is used without a null test.
	FUObjectItem* ItemOf(const UObject* Object)
	{
		return GUObjectArray.IndexToObject(Object->GetInternalIndex());
	}
}

// A flag, not a count: however often an object was added, one RemoveFromRoot takes it out.
void UObject::AddToRoot()
{
	ItemOf(this)->SetFlags(EInternalObjectFlags::RootSet);
}

void UObject::RemoveFromRoot()
{
	ItemOf(this)->ClearFlags(EInternalObjectFlags::RootSet);
}

bool UObject::IsRooted() const
{
	return ItemOf(this)->HasAnyFlags(EInternalObjectFlags::RootSet);
}

// Only sets the mark and destroys nothing. IsValid turns false from now on, while searches by name
// still find the object.
void UObject::MarkPendingKill()
{
	ItemOf(this)->SetFlags(EInternalObjectFlags::PendingKill);
}

void UObject::ClearPendingKill()
{
	ItemOf(this)->ClearFlags(EInternalObjectFlags::PendingKill);
}

bool UObject::IsPendingKill() const
{
	return ItemOf(this)->HasAnyFlags(EInternalObjectFlags::PendingKill);
}

bool UObject::IsUnreachable() const
{
	return ItemOf(this)->HasAnyFlags(EInternalObjectFlags::Unreachable);
}

bool UObject::HasAnyInternalFlags(EInternalObjectFlags Flags) const
{
	return ItemOf(this)->HasAnyFlags(Flags);
}

void UObject::BeginDestroy() {}

void UObject::FinishDestroy() {}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Set before the call, so if BeginDestroy leads back here the second call returns false
	// instead of running it twice. From this point FindInNameHash ignores the object.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	// As in ConditionalBeginDestroy, the flag comes first, so FinishDestroy runs at most once per
	// object.
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

UFunction* UObject::FindFunction(FName InName) const
{
	return GetClass() ? GetClass()->FindFunctionByName(InName) : nullptr;
}

// For callers that cannot go on without the function: a missing one stops at the check, where
// FindFunction would return null.
UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	checkf(Result, TEXT("Failed to find function"));
	return Result;
}

// Gives the class's default object, even for an object that was created from another template.
UObject* UObject::GetArchetype() const
{
	return GetClass() ? GetClass()->GetDefaultObject(false) : nullptr;
}

FString GetNameSafe(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

FString GetPathNameSafe(const UObject* Object)
{
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

// Accepts null, but a pointer that is not null must still point at an object, because its index is
// read to find the flags.
bool IsValid(const UObject* Object)
{
	return Object && !Object->IsPendingKillOrUnreachable();
}

// [SECTION] Construction

FObjectInitializer::FObjectInitializer() : Obj(nullptr), ObjectArchetype(nullptr), PreviousInitializer(nullptr) {}

// Remembers the initializer that was current and takes its place, so constructing one object
// inside another's constructor works: the outer one returns when the inner one ends.
FObjectInitializer::FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool, bool)
    : Obj(InObj), ObjectArchetype(InObjectArchetype), PreviousInitializer(GCurrentInitializer)
{
	GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
	// A default-constructed initializer was not made current, so it must not restore anything;
	// doing so would clear the one in use.
	if (Obj)
	{
		GCurrentInitializer = PreviousInitializer;
	}
}

UClass* FObjectInitializer::GetClass() const
{
	return Obj ? Obj->GetClass() : nullptr;
}

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(GCurrentInitializer, TEXT("No object is being constructed"));
	return *GCurrentInitializer;
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	// The unique names are numbers on one entry ("Class_N" is the entry "Class" with number N + 1),
	// so making one interns no text. A base that already has a number keeps it in its text.
	FName Base = BaseName;
	if (Base.IsNone())
	{
		Base = Class ? Class->GetFName() : FName(TEXT("Object"));
	}
	else if (Base.GetNumber() != 0)
	{
		// "Icon_3" becomes an entry with that whole text and no number, so the first name made
		// from it is "Icon_3_0".
		Base = FName(*Base.ToString(), 0);
	}
	// One counter per base, shared by all outers, and it only goes up. A repeated request goes on
	// from the last number instead of testing all the earlier ones again.
	static auto* Counters = new std::unordered_map<FName, int32>();
	int32& Counter = (*Counters)[Base];
	while (true)
	{
		// The first number for "Icon" is 1, which reads as "Icon_0". The loop passes over names
		// that are already taken in this outer, by an object of any class.
		const FName Candidate(Base, ++Counter);
		if (!UObjectPrivate::FindInNameHash(Outer, Candidate, nullptr, false))
		{
			return Candidate;
		}
	}
}

// Makes an object of the given class, or logs and returns null. Every test that can fail comes
// before the index is allocated, so a refused request leaves nothing to undo.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* Class = const_cast<UClass*>(Params.Class);
	if (!Class)
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject with no class"));
		return nullptr;
	}
	const bool bIsDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsDefaultObject)
	{
		UE_LOG(LogUObject, Error, TEXT("Cannot create an object of the abstract class %s"), *Class->GetName());
		return nullptr;
	}
	// A class that has not been built has no constructor or no size; going on would call a null
	// pointer or allocate too little memory.
	if (!Class->ClassConstructor || Class->GetPropertiesSize() <= 0)
	{
		UE_LOG(LogUObject, Error, TEXT("Class %s has not been built and cannot make objects"), *Class->GetName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	// Packages are the only objects that may have no outer. Exempting them also lets
	// GetTransientPackage create its own package through this function without calling itself.
	if (!Outer && Class != UPackage::StaticClass())
	{
		Outer = (UObject*)GetTransientPackage();
	}
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObjectPrivate::FindInNameHash(Outer, Name, nullptr, false))
	{
		UE_LOG(LogUObject, Warning, TEXT("An object named %s already exists in %s; the new one gets another name"),
		    *Name.ToString(), *GetPathNameSafe(Outer));
		// A taken name does not fail the request: asking for a second "Icon" in the same outer
		// gives a name such as "Icon_0". Callers that need the exact name have to check the
		// result.
		Name = MakeUniqueObjectName(Outer, Class, Name);
	}

	// The engine zero-fills object memory before the constructor runs; members the constructor
	// leaves alone read as zero.
	void* Memory = FMemory::MallocZeroed((SIZE_T)Class->GetPropertiesSize(), (uint32)Class->GetMinAlignment());
	if (!Memory)
	{
		UE_LOG(LogUObject, Error, TEXT("Out of memory creating an object of class %s"), *Class->GetName());
		return nullptr;
	}
	UObjectPrivate::FPendingObjectHeader Header;
	Header.Class = Class;
	Header.Outer = Outer;
	Header.Name = Name;
	Header.Flags = Params.SetFlags;
	// The slot points at memory whose constructor has not run yet. As the memory is zeroed, such
	// an object reads as having no class, and GetObjectsOfClass skips it.
	Header.Index = GUObjectArray.AllocateIndex((UObjectBase*)Memory);
	UObjectPrivate::SetPendingHeader(Header);

	UObject* Archetype = Params.Template;
	if (!Archetype)
	{
		Archetype = bIsDefaultObject ? UObjectPrivate::GetInheritedDefaults(Class) : Class->GetDefaultObject(false);
	}
	UObject* Result = (UObject*)Memory;
	{
		// The braces end the initializer before the properties are copied, so it is current during
		// the constructor alone.
		FObjectInitializer Initializer(Result, Archetype);
		(*Class->ClassConstructor)(Initializer);
	}
	if (Archetype)
	{
		// Done after the constructor, so the archetype's values replace those the constructor set.
		// Without an archetype, as for a native class's default object, the constructor's values
		// stay.
		UObjectPrivate::InitPropertiesFromArchetype(Result, Archetype);
	}
	// Called last, so that it sees the final property values.
	Result->PostInitProperties();
	return Result;
}

UObject* UObjectPrivate::GetInheritedDefaults(UClass* Class)
{
	// A native class's constructor gives its default object its values; a runtime class (a blueprint)
	// starts from its parent's default object, as its instances start from its own.
	UClass* Parent = Class->IsNative() ? nullptr : Class->GetSuperClass();
	return Parent ? Parent->GetDefaultObject(false) : nullptr;
}

namespace
{
	/** A reference to the archetype itself or to one of its subobjects, which the new object must not share. */
	bool RefersIntoArchetype(const FProperty* Property, const void* Value, const UObject* Archetype)
	{
		const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property);
		// A property of another kind gives a null cast, so it counts as no reference and is copied
		// as usual.
		const UObject* Referenced = ObjectProperty ? ObjectProperty->GetObjectPropertyValue(Value) : nullptr;
		return Referenced && (Referenced == Archetype || Referenced->IsIn(Archetype));
	}
}

void UObjectPrivate::InitPropertiesFromArchetype(UObject* Object, UObject* Archetype)
{
	UClass* ArchetypeClass = Archetype->GetClass();
	// Properties are copied by their offset in the archetype's class, which fits the new object
	// only if it is of that class or derives from it. Properties the object's own class adds keep
	// their constructed values.
	if (!Object->IsA(ArchetypeClass))
	{
		UE_LOG(LogUObject, Error, TEXT("%s cannot start from %s, which is not one of its classes"), *Object->GetName(),
		    *Archetype->GetName());
		return;
	}
	// Every object is made through here: walk the class chain rather than gather its properties in a list.
	for (const UStruct* Struct = ArchetypeClass; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FProperty* Property : Struct->GetOwnProperties())
		{
			const void* ArchetypeValue = Property->ContainerPtrToValuePtr<void>(Archetype);
			// A skipped property keeps what the constructor gave the new object, so its own
			// subobject is not replaced by the archetype's.
			if (!RefersIntoArchetype(Property, ArchetypeValue, Archetype))
			{
				Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(Object), ArchetypeValue);
			}
		}
	}
}

// [SECTION] Finding objects

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass)
{
	return UObjectPrivate::FindInNameHash(InOuter, InName, Class, ExactClass);
}

// Resolves a name or a path to an object already in memory and loads nothing. A null or empty
// name, or a part that is not found, gives null.
UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	FString Path(Name);
	// "Class'/Path.Name'" names are accepted for the path inside the quotes.
	int32 Quote = INDEX_NONE;
	if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")))
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	if (InOuter == ANY_PACKAGE)
	{
		InOuter = nullptr;
		// A bare name with ANY_PACKAGE is compared with every object of the class, in index order,
		// and the first match wins; this costs time in proportion to all objects. A path says
		// where to look, so it takes the quicker walk below.
		if (!Path.Contains(TEXT(".")) && !Path.Contains(TEXT("/")))
		{
			TArray<UObject*> Candidates;
			GetObjectsOfClass(Class ? Class : UObject::StaticClass(), Candidates, !ExactClass);
			for (UObject* Candidate : Candidates)
			{
				if (Candidate->GetName() == Path && !Candidate->HasAnyFlags(RF_BeginDestroyed))
				{
					return Candidate;
				}
			}
			return nullptr;
		}
	}
	// Walk "Package.Outer:Name" from the outermost part.
	UObject* Outer = InOuter;
	FString Remaining = Path;
	// "/Game/UI/Icon.Icon:Part" is taken in three steps: the package "/Game/UI/Icon" with no
	// outer, then "Icon" in it, then "Part" in that. Dots and colons are treated alike.
	while (true)
	{
		int32 Separator = INDEX_NONE;
		for (int32 Index = 0; Index < Remaining.Len(); ++Index)
		{
			if (Remaining[Index] == TEXT('.') || Remaining[Index] == TEXT(':'))
			{
				Separator = Index;
				break;
			}
		}
		if (Separator == INDEX_NONE)
		{
			return UObjectPrivate::FindInNameHash(Outer, FName(*Remaining), Class, ExactClass);
		}
		// The parts on the way may be of any class; the requested class applies to the last part
		// only.
		Outer = UObjectPrivate::FindInNameHash(Outer, FName(*Remaining.Left(Separator)), nullptr, false);
		if (!Outer)
		{
			return nullptr;
		}
		Remaining = Remaining.RightChop(Separator + 1);
	}
}

// Finds or makes the package of this name, and reads no file. Looking first matters: construction
// would give a second package of the same name another one.
UPackage* CreatePackage(const TCHAR* PackageName)
{
	const FName Name(PackageName);
	if (UObject* Existing = UObjectPrivate::FindInNameHash(nullptr, Name, UPackage::StaticClass(), false))
	{
		return (UPackage*)Existing;
	}
	FStaticConstructObjectParameters Params(UPackage::StaticClass());
	Params.Name = Name;
	Params.SetFlags = RF_Public;
	return (UPackage*)StaticConstructObject_Internal(Params);
}

UPackage* GetTransientPackage()
{
	static UPackage* TransientPackage = nullptr;
	if (!TransientPackage)
	{
		TransientPackage = CreatePackage(TEXT("/Engine/Transient"));
		TransientPackage->SetFlags(RF_Transient);
		// In the root set, so the static pointer stays valid between calls even when the package
		// holds nothing.
		TransientPackage->AddToRoot();
	}
	return TransientPackage;
}

// Appends to Results without emptying it. A null class takes every object, and objects marked
// pending kill are included, so callers that mind must test with IsValid.
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses)
{
	const int32 Num = GUObjectArray.GetObjectArrayNum();
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		// Slots of destroyed objects stay in the array as empty ones, so the loop has to pass over
		// them.
		if (!Item || !Item->Object)
		{
			continue;
		}
		UObject* Object = (UObject*)Item->Object;
		if (!Object->GetClass())
		{
			continue;
		}
		if (!ClassToLookFor ||
		    (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor))
		{
			Results.Add(Object);
		}
	}
}

// Counts the objects in use, unlike the array size used by GetObjectsOfClass, which includes empty
// slots.
int32 GetNumLiveObjects()
{
	return GUObjectArray.GetObjectArrayNumLive();
}
