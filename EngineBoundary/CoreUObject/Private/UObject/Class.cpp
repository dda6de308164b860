// Reflection objects, class objects of native classes, and deferred registration; the objects that
// generated code describes are built in GeneratedTables.cpp.
#include "UObject/ObjectPrivate.h"
#include "UObject/GeneratedCppIncludes.h"
#include "Modules/ModuleManager.h"

// [SECTION] Metadata

void FMetaDataMap::SetMetaData(const FName& Key, const FString& Value)
{
	Values.Add(Key, Value);
}

bool FMetaDataMap::HasMetaData(const FName& Key) const
{
	return Values.Contains(Key);
}

// A missing key gives a reference to one shared empty string, so the result alone does not tell a
// missing key from an empty value; HasMetaData does.
const FString& FMetaDataMap::GetMetaData(const FName& Key) const
{
	static const FString Empty;
	const FString* Found = Values.Find(Key);
	return Found ? *Found : Empty;
}

// [SECTION] UStruct

UStruct::~UStruct()
{
	// A struct owns just the properties declared on it. Inherited ones stay in the super struct's
	// list and are deleted there.
	for (FProperty* Property : OwnProperties)
	{
		delete Property;
	}
}

// The walk starts at this struct, so a struct counts as a child of itself. A null SomeBase gives
// false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::AddOwnedProperty(FProperty* Property)
{
	OwnProperties.Add(Property);
}

// Inherited properties come first, from the root of the chain down to this struct. The array is
// built anew on each call, so keep the result when it is needed repeatedly.
TArray<FProperty*> UStruct::GetAllProperties() const
{
	TArray<FProperty*> Result;
	if (SuperStruct)
	{
		Result = SuperStruct->GetAllProperties();
	}
	Result.Append(OwnProperties);
	return Result;
}

// Searches from this struct upward, so a property declared here hides an inherited one of the same
// name.
FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FProperty* Property : Struct->OwnProperties)
		{
			if (Property->GetFName() == InName)
			{
				return Property;
			}
		}
	}
	return nullptr;
}

// Dest is the start of the struct's memory, inherited part included. A property declared as a
// fixed array has ArrayDim elements, and each is initialized separately.
void UStruct::InitializeStruct(void* Dest) const
{
	for (FProperty* Property : GetAllProperties())
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->InitializeValue(Property->ContainerPtrToValuePtr<void>(Dest, Index));
		}
	}
}

void UStruct::DestroyStruct(void* Dest) const
{
	for (FProperty* Property : GetAllProperties())
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->DestroyValue(Property->ContainerPtrToValuePtr<void>(Dest, Index));
		}
	}
}

void UStruct::CopyStructProperties(void* Dest, const void* Src) const
{
	for (FProperty* Property : GetAllProperties())
	{
		// One call per property with the address of its first element, where the functions above
		// loop over the elements themselves.
		Property->CopyCompleteValue(
		    Property->ContainerPtrToValuePtr<void>(Dest), Property->ContainerPtrToValuePtr<void>(Src));
	}
}

// Static, with the object passed in, so that it can be stored as a class's
// ClassAddReferencedObjects pointer. The properties are not reported, since the struct owns them
// and deletes them itself.
void UStruct::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UStruct* This = (UStruct*)InThis;
	Collector.AddReferencedObject(This->SuperStruct, This);
	Collector.AddReferencedObjects(This->ChildFunctions, This);
	UObject::AddReferencedObjects(InThis, Collector);
}

// [SECTION] UScriptStruct

void UScriptStruct::InitializeValue(void* Dest) const
{
	// With CppStructOps the C++ type's own constructor runs; otherwise the value is built property
	// by property. DestroyValue and CopyValue make the same choice, so a value must be destroyed
	// the way it was built.
	if (CppStructOps)
	{
		CppStructOps->Construct(Dest);
	}
	else
	{
		InitializeStruct(Dest);
	}
}

void UScriptStruct::DestroyValue(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Destruct(Dest);
	}
	else
	{
		DestroyStruct(Dest);
	}
}

void UScriptStruct::CopyValue(void* Dest, const void* Src) const
{
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src);
	}
	else
	{
		CopyStructProperties(Dest, Src);
	}
}

bool UScriptStruct::CompareValues(const void* A, const void* B) const
{
	// Identical may be unset even where CppStructOps exists, and then the properties are compared
	// one by one. The first difference ends the comparison; a struct without properties compares
	// equal.
	if (CppStructOps && CppStructOps->Identical)
	{
		return CppStructOps->Identical(A, B);
	}
	for (FProperty* Property : GetAllProperties())
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			if (!Property->Identical(
			        Property->ContainerPtrToValuePtr<void>(A, Index), Property->ContainerPtrToValuePtr<void>(B, Index)))
			{
				return false;
			}
		}
	}
	return true;
}

// [SECTION] UFunction

FProperty* UFunction::GetReturnProperty() const
{
	// Null means that the function returns nothing.
	for (FProperty* Property : OwnProperties)
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

UClass* UFunction::GetOwnerClass() const
{
	// Null when the function's outer is not a class.
	return Cast<UClass>(GetOuter());
}

TArray<FProperty*> UFunction::GetParameters() const
{
	TArray<FProperty*> Result;
	for (FProperty* Property : OwnProperties)
	{
		// The return value is left out even when it also carries CPF_Parm; GetReturnProperty finds
		// it.
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Result.Add(Property);
		}
	}
	return Result;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, void* const Z_Param__Result)
{
	// Without a bound Func the call does nothing and leaves the result memory as it was.
	if (Func)
	{
		(*Func)(Obj, Stack, Z_Param__Result);
	}
}

// [SECTION] UEnum

void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, const FString& InCppType)
{
	Names = InNames;
	CppForm = InCppForm;
	CppTypeName = InCppType;
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	FString Full = Names[Index].Key.ToString();
	FString Short;
	// Cuts at the last "::", so "EColor::Red" gives "Red"; a name without "::" is returned whole.
	return Full.Split(TEXT("::"), nullptr, &Short, ESearchCase::CaseSensitive, ESearchDir::FromEnd) ? Short : Full;
}

// When several names share a value, the first in the list is returned. An unknown value gives an
// empty string.
FString UEnum::GetNameStringByValue(int64 InValue) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return GetNameStringByIndex(Index);
		}
	}
	return FString();
}

// Accepts the full name as well as the short one. Not found is INDEX_NONE (-1), which looks the
// same as an enumerator whose value is -1.
int64 UEnum::GetValueByNameString(const FString& SearchString) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Key.ToString() == SearchString || GetNameStringByIndex(Index) == SearchString)
		{
			return Names[Index].Value;
		}
	}
	return INDEX_NONE;
}

bool UEnum::IsValidEnumValue(int64 InValue) const
{
	return Names.ContainsByPredicate([InValue](const TPair<FName, int64>& Pair) { return Pair.Value == InValue; });
}

// [SECTION] UClass

UClass* UClass::GetNativeParentClass() const
{
	// Starts at this class, so a native class returns itself.
	for (UClass* Class = const_cast<UClass*>(this); Class; Class = Class->GetSuperClass())
	{
		if (Class->IsNative())
		{
			return Class;
		}
	}
	return nullptr;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
	// Made on first request and kept from then on. A class without a ClassConstructor gives null
	// even when creation is asked for.
	if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		// Parents' defaults first: a child's default object starts from its parent's.
		if (UClass* Parent = GetSuperClass())
		{
			Parent->GetDefaultObject(true);
		}
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		// The default object sits beside its class, in the same outer, under a prefixed name: the
		// class "Object" gets "Default__Object".
		Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		ClassDefaultObject = StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

// Registering a name again replaces its pointer instead of adding a second entry. Names are
// compared as FName, so letter case makes no difference.
void UClass::AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	const FName Name(InName);
	for (FNativeFunctionLookup& Existing : NativeFunctionLookupTable)
	{
		if (Existing.Name == Name)
		{
			Existing.Pointer = InPointer;
			return;
		}
	}
	NativeFunctionLookupTable.Add(FNativeFunctionLookup{Name, InPointer});
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	FuncMap.Add(FuncName, Function);
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	// The nearest class wins, so a child's function hides its parent's. Without bIncludeSuper the
	// loop ends after this class.
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

// Looks in this class's own table only; parents are not searched.
FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
	for (const FNativeFunctionLookup& Lookup : NativeFunctionLookupTable)
	{
		if (Lookup.Name == InName)
		{
			return Lookup.Pointer;
		}
	}
	return nullptr;
}

// Sets up a class that has no C++ type of its own: its instances are made by the parent's
// constructor and start with the parent's size and alignment. Parent must not be null.
void UClass::InitializeAsChildOf(UClass* Parent, EClassFlags ExtraFlags)
{
	SetSuperStruct(Parent);
	ClassConstructor = Parent->ClassConstructor;
	ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
	SetPropertiesSize(Parent->GetPropertiesSize());
	SetMinAlignment(Parent->GetMinAlignment());
	// Parent flags outside this mask are dropped. CLASS_Abstract, for instance, is not in it, so a
	// child is abstract only when ExtraFlags says so.
	const uint32 Inherited = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig |
	                         CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const |
	                         CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced |
	                         CLASS_GlobalUserConfig | CLASS_ProjectUserConfig | CLASS_EditInlineNew;
	ClassFlags = (EClassFlags)(((uint32)Parent->ClassFlags & Inherited) | (uint32)ExtraFlags);
	bConstructed = true;
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* This = (UClass*)InThis;
	Collector.AddReferencedObject(This->ClassDefaultObject, This);
	Collector.AddReferencedObject(This->ClassWithin, This);
	UStruct::AddReferencedObjects(InThis, Collector);
}

void FNativeFunctionRegistrar::RegisterFunction(UClass* Class, const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	Class->AddNativeFunction(InName, InPointer);
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions)
{
	for (int32 Index = 0; Index < NumFunctions; ++Index)
	{
		Class->AddNativeFunction(InArray[Index].NameUTF8, InArray[Index].Pointer);
	}
}

// [SECTION] Class objects of native classes

namespace
{
	// A class object that exists already but still waits for its package to become its outer.
	struct FPendingOuter
	{
		UObjectBase* Object;
		FString PackageName;
	};
	TArray<FPendingOuter>& PendingOuters()
	{
		// Created on first use, because registrations run during static initialization, when the
		// order between source files is not fixed. It is never deleted, so it stays usable while
		// the process shuts down.
		static TArray<FPendingOuter>* List = new TArray<FPendingOuter>();
		return *List;
	}
	// How many GetPrivateStaticClassBody calls are running inside one another; packages are not
	// made until it is back to 0.
	int32 GStaticClassDepth = 0;

	TArray<FCompiledInClassRecord>& PendingClassRecords()
	{
		static TArray<FCompiledInClassRecord>* List = new TArray<FCompiledInClassRecord>();
		return *List;
	}
	// Keeps each record for good, for GetCompiledInClassRecords, while the pending list is emptied
	// as classes are built.
	TArray<FCompiledInClassRecord>& AllClassRecords()
	{
		static TArray<FCompiledInClassRecord>* List = new TArray<FCompiledInClassRecord>();
		return *List;
	}
	TArray<UObject* (*)()>& PendingStructBuilders()
	{
		static TArray<UObject* (*)()>* List = new TArray<UObject* (*)()>();
		return *List;
	}

}

// The root set keeps the object from being garbage collected. The object must already have its
// index in GUObjectArray.
void UObjectPrivate::MarkNative(UObject* Object)
{
	FUObjectItem* Item = GUObjectArray.IndexToObject(Object->GetInternalIndex());
	Item->SetFlags(EInternalObjectFlags::Native);
	Item->SetFlags(EInternalObjectFlags::RootSet);
}

UPackage* UObjectPrivate::FindOrCreateScriptPackage(const FString& PackageName)
{
	UPackage* Package = CreatePackage(*PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	MarkNative(Package);
	return Package;
}

void UObjectPrivate::ResolvePendingOuters()
{
	// Making a package needs finished class objects, so nothing happens while one is still being
	// made.
	if (GStaticClassDepth > 0 || PendingOuters().Num() == 0)
	{
		return;
	}
	// Making a package may itself make class objects; take the list first.
	while (PendingOuters().Num() > 0)
	{
		TArray<FPendingOuter> Pending = PendingOuters();
		PendingOuters().Empty();
		for (const FPendingOuter& Entry : Pending)
		{
			UPackage* Package = FindOrCreateScriptPackage(Entry.PackageName);
			// The object leaves the name hash before its outer changes and returns afterwards, so
			// that it is filed under its new outer.
			RemoveFromNameHash(Entry.Object);
			Entry.Object->SetOuterPrivate(Package);
			AddToNameHash(Entry.Object);
		}
	}
}

// Makes the class object of one native class. This can call itself, since a class needs UClass's
// class object and its super class, and either may not exist yet. Packages are therefore put off
// until the outermost call ends.
void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
    void (*RegisterNativeFunc)(), uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags,
    EClassCastFlags InClassCastFlags, FClassConstructorPtr InClassConstructor,
    FClassAddReferencedObjectsPtr InClassAddReferencedObjects, UClass* (*InSuperClassFn)())
{
	++GStaticClassDepth;
	void* Memory = FMemory::MallocZeroed(sizeof(UClass), alignof(UClass));
	// Published before anything else so a class's own StaticClass (UClass's) finds it while it is made.
	ReturnClass = (UClass*)Memory;
	UObjectPrivate::FPendingObjectHeader Header;
	Header.Name = FName(Name);
	Header.Flags = RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative;
	Header.Index = GUObjectArray.AllocateIndex((UObjectBase*)Memory);
	// Fetched before SetPendingHeader, because the call may construct UClass's own class object,
	// which sets a pending header too. Nothing may construct another object between setting the
	// header and the placement new.
	UClass* ClassClass = UClass::StaticClass();
	Header.Class = ClassClass;
	UObjectPrivate::SetPendingHeader(Header);
	new (Memory) UClass();
	ReturnClass->SetClassPrivate(ClassClass);
	UObjectPrivate::MarkNative(ReturnClass);

	ReturnClass->ClassFlags = InClassFlags;
	ReturnClass->ClassCastFlags = InClassCastFlags;
	ReturnClass->ClassConstructor = InClassConstructor;
	ReturnClass->ClassAddReferencedObjects = InClassAddReferencedObjects;
	ReturnClass->SetPropertiesSize((int32)InSize);
	ReturnClass->SetMinAlignment((int32)InAlignment);
	ReturnClass->RegisterNativesFunc = RegisterNativeFunc;
	if (InSuperClassFn)
	{
		UClass* Super = InSuperClassFn();
		// A class that names itself as its super gets none, so that walks up the super chain end
		// at null.
		if (Super != ReturnClass)
		{
			ReturnClass->SetSuperStruct(Super);
		}
	}
	PendingOuters().Add(FPendingOuter{ReturnClass, PackageName});
	// Lowered before resolving, which would otherwise return at once. If making one class made two
	// others on the way, the inner calls leave their entries in the list and the outermost call
	// handles all three.
	--GStaticClassDepth;
	UObjectPrivate::ResolvePendingOuters();
}

UClass* UObject::StaticClass()
{
	// Starts as a plain null, not from a call, so StaticClass may be entered again while the class
	// is being made; the inner call then finds the pointer already published.
	static UClass* PrivateStaticClass = nullptr;
	if (!PrivateStaticClass)
	{
		GetPrivateStaticClassBody(StaticPackage(), TEXT("Object"), PrivateStaticClass, nullptr, sizeof(UObject),
		    alignof(UObject), (EClassFlags)StaticClassFlags, CASTCLASS_None, InternalConstructor<UObject>,
		    InternalAddReferencedObjects<UObject>, nullptr);
	}
	return PrivateStaticClass;
}

// The core reflection classes do not go through the pending records; RegisterIntrinsicClasses asks
// for each of them directly.
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UField)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UStruct)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UScriptStruct)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UFunction)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UEnum)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UClass)
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UPackage)

void UObjectPrivate::RegisterIntrinsicClasses()
{
	static bool bDone = false;
	if (bDone)
	{
		return;
	}
	// Set before the work, so that a nested call returns instead of starting over.
	bDone = true;
	UClass* Intrinsics[] = {UObject::StaticClass(), UField::StaticClass(), UStruct::StaticClass(),
	    UScriptStruct::StaticClass(), UFunction::StaticClass(), UEnum::StaticClass(), UClass::StaticClass(),
	    UPackage::StaticClass()};
	ResolvePendingOuters();
	for (UClass* Class : Intrinsics)
	{
		// These classes have no build function to run, so they are marked as finished here.
		Class->bConstructed = true;
		Class->bNativesRegistered = true;
	}
	// Comes last, since a package object needs the class object of UPackage.
	GetTransientPackage();
}

// [SECTION] Deferred registration

FRegisterCompiledInClass::FRegisterCompiledInClass(const TCHAR* PrefixedClassName, const TCHAR* PackageName,
    UClass* (*BuildFunc)(), SIZE_T InstanceSize, uint32 DeclarationHash)
{
	// Runs as a static initializer when a library loads, so it only notes the record. The class is
	// built later, by ProcessNewlyLoadedUObjects.
	const FCompiledInClassRecord Record{PrefixedClassName, PackageName, BuildFunc, InstanceSize, DeclarationHash};
	PendingClassRecords().Add(Record);
	AllClassRecords().Add(Record);
}

FRegisterCompiledInStruct::FRegisterCompiledInStruct(
    const TCHAR* PrefixedName, const TCHAR* PackageName, UObject* (*BuildFunc)())
{
	PendingStructBuilders().Add(BuildFunc);
}

const TArray<FCompiledInClassRecord>& GetCompiledInClassRecords()
{
	return AllClassRecords();
}

// Builds what the loaded libraries have registered since the last call; with nothing pending, a
// repeated call does no building.
void ProcessNewlyLoadedUObjects(FName Package, bool bCanProcessNewlyLoadedObjects)
{
	UObjectPrivate::RegisterIntrinsicClasses();
	while (PendingStructBuilders().Num() > 0 || PendingClassRecords().Num() > 0)
	{
		// The list is copied and emptied before the builders run, so one that registers more
		// entries does not disturb this loop; the outer loop picks the new ones up. Structs and
		// enums of a pass are built before its classes.
		TArray<UObject* (*)()> Structs = PendingStructBuilders();
		PendingStructBuilders().Empty();
		for (UObject* (*Build)() : Structs)
		{
			Build();
		}
		TArray<FCompiledInClassRecord> Classes = PendingClassRecords();
		PendingClassRecords().Empty();
		for (const FCompiledInClassRecord& Record : Classes)
		{
			UClass* Class = Record.BuildFunc();
			// A build function may return null; its record then sets nothing.
			if (Class)
			{
				Class->RegisteredInstanceSize = Record.InstanceSize;
				Class->RegisteredDeclarationHash = Record.DeclarationHash;
			}
		}
	}
}

namespace
{
	// Its constructor runs when this library loads and hooks the object system into the module
	// manager, which can then have new classes processed without depending on this module.
	struct FProcessLoadedObjectsBinding
	{
		FProcessLoadedObjectsBinding()
		{
			FModuleManager::Get().OnProcessLoadedObjectsCallback().AddLambda(
			    [](FName Package, bool bCanProcess) { ProcessNewlyLoadedUObjects(Package, bCanProcess); });
		}
	} GProcessLoadedObjectsBinding;
}
