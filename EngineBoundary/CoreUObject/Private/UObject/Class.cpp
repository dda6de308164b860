// Reflection objects, class objects of native classes, and deferred registration.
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

const FString& FMetaDataMap::GetMetaData(const FName& Key) const
{
	static const FString Empty;
	const FString* Found = Values.Find(Key);
	return Found ? *Found : Empty;
}

// [SECTION] UStruct

UStruct::~UStruct()
{
	for (FProperty* Property : OwnProperties)
	{
		delete Property;
	}
}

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
		Property->CopyCompleteValue(
		    Property->ContainerPtrToValuePtr<void>(Dest), Property->ContainerPtrToValuePtr<void>(Src));
	}
}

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
	return Cast<UClass>(GetOuter());
}

TArray<FProperty*> UFunction::GetParameters() const
{
	TArray<FProperty*> Result;
	for (FProperty* Property : OwnProperties)
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Result.Add(Property);
		}
	}
	return Result;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, void* const Z_Param__Result)
{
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
	return Full.Split(TEXT("::"), nullptr, &Short, ESearchCase::CaseSensitive, ESearchDir::FromEnd) ? Short : Full;
}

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
	if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		// Parents' defaults first: a child's default object starts from its parent's.
		if (UClass* Parent = GetSuperClass())
		{
			Parent->GetDefaultObject(true);
		}
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		ClassDefaultObject = StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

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
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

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

void UClass::InitializeAsChildOf(UClass* Parent, EClassFlags ExtraFlags)
{
	SetSuperStruct(Parent);
	ClassConstructor = Parent->ClassConstructor;
	ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
	SetPropertiesSize(Parent->GetPropertiesSize());
	SetMinAlignment(Parent->GetMinAlignment());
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
	struct FPendingOuter
	{
		UObjectBase* Object;
		FString PackageName;
	};
	TArray<FPendingOuter>& PendingOuters()
	{
		static TArray<FPendingOuter>* List = new TArray<FPendingOuter>();
		return *List;
	}
	int32 GStaticClassDepth = 0;

	TArray<FCompiledInClassRecord>& PendingClassRecords()
	{
		static TArray<FCompiledInClassRecord>* List = new TArray<FCompiledInClassRecord>();
		return *List;
	}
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

	void MarkNative(UObject* Object)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Object->GetInternalIndex());
		Item->SetFlags(EInternalObjectFlags::Native);
		Item->SetFlags(EInternalObjectFlags::RootSet);
	}

	UPackage* FindOrCreateScriptPackage(const FString& PackageName)
	{
		UPackage* Package = CreatePackage(*PackageName);
		Package->SetPackageFlags(PKG_CompiledIn);
		MarkNative(Package);
		return Package;
	}

	/** Class objects made while packages could not be made yet get their package now. */
	void ResolvePendingOuters()
	{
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
				UObjectPrivate::RemoveFromNameHash(Entry.Object);
				Entry.Object->SetOuterPrivate(Package);
				UObjectPrivate::AddToNameHash(Entry.Object);
			}
		}
	}
}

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
	UClass* ClassClass = UClass::StaticClass();
	Header.Class = ClassClass;
	UObjectPrivate::SetPendingHeader(Header);
	new (Memory) UClass();
	ReturnClass->SetClassPrivate(ClassClass);
	MarkNative(ReturnClass);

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
		if (Super != ReturnClass)
		{
			ReturnClass->SetSuperStruct(Super);
		}
	}
	PendingOuters().Add(FPendingOuter{ReturnClass, PackageName});
	--GStaticClassDepth;
	ResolvePendingOuters();
}

UClass* UObject::StaticClass()
{
	static UClass* PrivateStaticClass = nullptr;
	if (!PrivateStaticClass)
	{
		GetPrivateStaticClassBody(StaticPackage(), TEXT("Object"), PrivateStaticClass, nullptr, sizeof(UObject),
		    alignof(UObject), (EClassFlags)StaticClassFlags, CASTCLASS_None, InternalConstructor<UObject>,
		    InternalAddReferencedObjects<UObject>, nullptr);
	}
	return PrivateStaticClass;
}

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
	bDone = true;
	UClass* Intrinsics[] = {UObject::StaticClass(), UField::StaticClass(), UStruct::StaticClass(),
	    UScriptStruct::StaticClass(), UFunction::StaticClass(), UEnum::StaticClass(), UClass::StaticClass(),
	    UPackage::StaticClass()};
	ResolvePendingOuters();
	for (UClass* Class : Intrinsics)
	{
		Class->bConstructed = true;
		Class->bNativesRegistered = true;
	}
	GetTransientPackage();
}

// [SECTION] Deferred registration

FRegisterCompiledInClass::FRegisterCompiledInClass(const TCHAR* PrefixedClassName, const TCHAR* PackageName,
    UClass* (*BuildFunc)(), SIZE_T InstanceSize, uint32 DeclarationHash)
{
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

void ProcessNewlyLoadedUObjects(FName Package, bool bCanProcessNewlyLoadedObjects)
{
	UObjectPrivate::RegisterIntrinsicClasses();
	while (PendingStructBuilders().Num() > 0 || PendingClassRecords().Num() > 0)
	{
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
	struct FProcessLoadedObjectsBinding
	{
		FProcessLoadedObjectsBinding()
		{
			FModuleManager::Get().OnProcessLoadedObjectsCallback().AddLambda(
			    [](FName Package, bool bCanProcess) { ProcessNewlyLoadedUObjects(Package, bCanProcess); });
		}
	} GProcessLoadedObjectsBinding;
}

// [SECTION] Building from generated tables

namespace
{
	void AddMetaData(UField* Field, const UECodeGen_Private::FMetaDataPairParam* Array, int32 Num)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Field->SetMetaData(*FString(Array[Index].NameUTF8), *FString(Array[Index].ValueUTF8));
		}
	}

	void AddMetaData(FField* Field, const UECodeGen_Private::FMetaDataPairParam* Array, int32 Num)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Field->SetMetaData(*FString(Array[Index].NameUTF8), *FString(Array[Index].ValueUTF8));
		}
	}

	/** Builds the property of Params[Index] and the follow-up entries it consumes. */
	FProperty* CreateProperty(
	    UStruct* Owner, const UECodeGen_Private::FPropertyParams* Params, int32 NumParams, int32& Index)
	{
		using namespace UECodeGen_Private;
		const FPropertyParams& P = Params[Index++];
		const FName Name(P.NameUTF8);
		FProperty* Result = nullptr;
		switch (P.Kind)
		{
			case EPropertyGenFlags::Byte:
			{
				FByteProperty* Byte = new FByteProperty(Owner, Name, P.PropertyFlags, P.Offset, 1, P.ArrayDim);
				Byte->Enum = P.EnumFunc ? P.EnumFunc() : nullptr;
				Result = Byte;
				break;
			}
			case EPropertyGenFlags::Int8:
				Result = new FInt8Property(Owner, Name, P.PropertyFlags, P.Offset, 1, P.ArrayDim);
				break;
			case EPropertyGenFlags::Int16:
				Result = new FInt16Property(Owner, Name, P.PropertyFlags, P.Offset, 2, P.ArrayDim);
				break;
			case EPropertyGenFlags::Int:
				Result = new FIntProperty(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
				break;
			case EPropertyGenFlags::Int64:
				Result = new FInt64Property(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
				break;
			case EPropertyGenFlags::UInt16:
				Result = new FUInt16Property(Owner, Name, P.PropertyFlags, P.Offset, 2, P.ArrayDim);
				break;
			case EPropertyGenFlags::UInt32:
				Result = new FUInt32Property(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
				break;
			case EPropertyGenFlags::UInt64:
				Result = new FUInt64Property(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
				break;
			case EPropertyGenFlags::Float:
				Result = new FFloatProperty(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
				break;
			case EPropertyGenFlags::Double:
				Result = new FDoubleProperty(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
				break;
			case EPropertyGenFlags::Bool:
			{
				if (P.SetBitFunc)
				{
					// Find the bit the way the compiler laid it out: set it in a zeroed owner.
					const int32 OwnerSize = FMath::Max(Owner->GetPropertiesSize(), P.Offset + P.ElementSize);
					TArray<uint8> Scratch;
					Scratch.SetNumZeroed(OwnerSize + 16);
					P.SetBitFunc(Scratch.GetData());
					int32 ByteOffset = 0;
					uint8 Mask = 0;
					for (int32 Byte = 0; Byte < Scratch.Num(); ++Byte)
					{
						if (Scratch[Byte] != 0)
						{
							ByteOffset = Byte;
							Mask = Scratch[Byte];
							break;
						}
					}
					Result = new FBoolProperty(Owner, Name, P.PropertyFlags, ByteOffset, Mask, P.ElementSize, false);
				}
				else
				{
					Result = new FBoolProperty(Owner, Name, P.PropertyFlags, P.Offset, 0xFF, 1, true);
				}
				break;
			}
			case EPropertyGenFlags::Str:
				Result = new FStrProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FString), P.ArrayDim);
				break;
			case EPropertyGenFlags::Name:
				Result = new FNameProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FName), P.ArrayDim);
				break;
			case EPropertyGenFlags::Text:
				Result = new FTextProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FText), P.ArrayDim);
				break;
			case EPropertyGenFlags::Object:
			{
				FObjectProperty* Object =
				    new FObjectProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(UObject*), P.ArrayDim);
				Object->PropertyClass = P.ClassFunc ? P.ClassFunc() : UObject::StaticClass();
				Result = Object;
				break;
			}
			case EPropertyGenFlags::Class:
			{
				FClassProperty* Class =
				    new FClassProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(UObject*), P.ArrayDim);
				Class->PropertyClass = UClass::StaticClass();
				Class->MetaClass = P.MetaClassFunc ? P.MetaClassFunc() : UObject::StaticClass();
				Result = Class;
				break;
			}
			case EPropertyGenFlags::WeakObject:
			{
				FWeakObjectProperty* Weak =
				    new FWeakObjectProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FWeakObjectPtr), P.ArrayDim);
				Weak->PropertyClass = P.ClassFunc ? P.ClassFunc() : UObject::StaticClass();
				Result = Weak;
				break;
			}
			case EPropertyGenFlags::Struct:
				Result = new FStructProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize,
				    P.StructFunc ? P.StructFunc() : nullptr, P.ArrayDim);
				break;
			case EPropertyGenFlags::Enum:
			{
				FEnumProperty* Enum =
				    new FEnumProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.ArrayDim);
				Enum->Enum = P.EnumFunc ? P.EnumFunc() : nullptr;
				Result = Enum;
				break;
			}
			case EPropertyGenFlags::Array:
				Result = new FArrayProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.TypeOps);
				break;
			case EPropertyGenFlags::InlineMulticastDelegate:
			{
				FMulticastInlineDelegateProperty* Delegate = new FMulticastInlineDelegateProperty(
				    Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.TypeOps);
				Delegate->SignatureFunction = P.SignatureFunc ? P.SignatureFunc() : nullptr;
				Result = Delegate;
				break;
			}
		}
		checkf(Result, TEXT("Unknown property kind in generated table"));
		AddMetaData(Result, P.MetaDataArray, P.NumMetaData);
		for (int32 FollowUp = 0; FollowUp < Result->GetNumFollowUpParams(); ++FollowUp)
		{
			checkf(Index < NumParams, TEXT("Generated table ends inside a property"));
			Result->SetFollowUp(CreateProperty(Owner, Params, NumParams, Index));
		}
		return Result;
	}

	void ConstructProperties(UStruct* Owner, const UECodeGen_Private::FPropertyParams* Params, int32 NumParams)
	{
		int32 Index = 0;
		while (Index < NumParams)
		{
			Owner->AddOwnedProperty(CreateProperty(Owner, Params, NumParams, Index));
		}
	}
}

void UECodeGen_Private::ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
{
	if (OutPackage)
	{
		return;
	}
	UObjectPrivate::RegisterIntrinsicClasses();
	UPackage* Package = FindOrCreateScriptPackage(FString(Params.NameUTF8));
	OutPackage = Package;
}

void UECodeGen_Private::ConstructUClass(UClass*& OutClass, const FClassParams& Params)
{
	if (OutClass && OutClass->bConstructed)
	{
		return;
	}
	UObjectPrivate::RegisterIntrinsicClasses();
	for (int32 Index = 0; Index < Params.NumDependencySingletons; ++Index)
	{
		Params.DependencySingletonFuncArray[Index]();
	}
	UClass* NewClass = Params.ClassNoRegisterFunc();
	OutClass = NewClass;
	if (NewClass->bConstructed)
	{
		return;
	}
	ResolvePendingOuters();
	NewClass->ClassFlags = (EClassFlags)Params.ClassFlags;
	if (!NewClass->bNativesRegistered)
	{
		NewClass->bNativesRegistered = true;
		if (NewClass->RegisterNativesFunc)
		{
			NewClass->RegisterNativesFunc();
		}
	}
	// Marked constructed before the children are made: functions look their class up again.
	NewClass->bConstructed = true;
	for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
	{
		UFunction* Function = Params.FunctionLinkArray[Index].CreateFuncPtr();
		NewClass->AddFunctionToFunctionMap(Function, Function->GetFName());
		NewClass->AddChildFunction(Function);
	}
	ConstructProperties(NewClass, Params.PropertyArray, Params.NumProperties);
	AddMetaData(NewClass, Params.MetaDataArray, Params.NumMetaData);
	NewClass->GetDefaultObject(true);
}

void UECodeGen_Private::ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params)
{
	if (OutFunction)
	{
		return;
	}
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : nullptr;
	FStaticConstructObjectParameters ConstructParams(UFunction::StaticClass());
	ConstructParams.Outer = Outer;
	ConstructParams.Name = FName(Params.NameUTF8);
	ConstructParams.SetFlags = RF_Public | RF_Transient | RF_MarkAsNative;
	UFunction* Function = (UFunction*)StaticConstructObject_Internal(ConstructParams);
	OutFunction = Function;
	MarkNative(Function);
	Function->FunctionFlags = Params.FunctionFlags;
	Function->ParmsSize = (uint16)Params.ParmsSize;
	Function->SetPropertiesSize(Params.ParmsSize);
	Function->SetMinAlignment(8);
	ConstructProperties(Function, Params.PropertyArray, Params.NumProperties);
	for (FProperty* Property : Function->GetOwnProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Function->ReturnValueOffset = (uint16)Property->GetOffset_ForInternal();
		}
		else if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			++Function->NumParms;
		}
	}
	if (UClass* OwnerClass = Cast<UClass>(Outer))
	{
		Function->Func = OwnerClass->FindNativeFunction(Function->GetFName());
		if (!Function->Func && Function->HasAnyFunctionFlags(FUNC_Native))
		{
			UE_LOG(LogUObject, Error, TEXT("Native function %s of %s has no entry in its class's native table"),
			    *Function->GetName(), *OwnerClass->GetName());
		}
	}
	AddMetaData(Function, Params.MetaDataArray, Params.NumMetaData);
}

void UECodeGen_Private::ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params)
{
	if (OutStruct)
	{
		return;
	}
	UObjectPrivate::RegisterIntrinsicClasses();
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : nullptr;
	UScriptStruct* Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
	FStaticConstructObjectParameters ConstructParams(UScriptStruct::StaticClass());
	ConstructParams.Outer = Outer;
	ConstructParams.Name = FName(Params.NameUTF8);
	ConstructParams.SetFlags = RF_Public | RF_Transient | RF_MarkAsNative;
	UScriptStruct* Struct = (UScriptStruct*)StaticConstructObject_Internal(ConstructParams);
	OutStruct = Struct;
	MarkNative(Struct);
	Struct->SetSuperStruct(Super);
	Struct->SetCppStructOps(Params.TypeOps);
	Struct->StructFlags = Params.StructFlags | STRUCT_Native;
	if (Params.TypeOps)
	{
		Struct->SetPropertiesSize(Params.TypeOps->Size);
		Struct->SetMinAlignment(Params.TypeOps->Alignment);
	}
	ConstructProperties(Struct, Params.PropertyArray, Params.NumProperties);
	AddMetaData(Struct, Params.MetaDataArray, Params.NumMetaData);
}

void UECodeGen_Private::ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params)
{
	if (OutEnum)
	{
		return;
	}
	UObjectPrivate::RegisterIntrinsicClasses();
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : nullptr;
	FStaticConstructObjectParameters ConstructParams(UEnum::StaticClass());
	ConstructParams.Outer = Outer;
	ConstructParams.Name = FName(Params.NameUTF8);
	ConstructParams.SetFlags = RF_Public | RF_Transient | RF_MarkAsNative;
	UEnum* Enum = (UEnum*)StaticConstructObject_Internal(ConstructParams);
	OutEnum = Enum;
	MarkNative(Enum);
	TArray<TPair<FName, int64>> Names;
	for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
	{
		Names.Add(
		    TPair<FName, int64>(FName(Params.EnumeratorParams[Index].NameUTF8), Params.EnumeratorParams[Index].Value));
	}
	const UEnum::ECppForm Form = Params.CppForm == EEnumCppForm::Namespaced  ? UEnum::ECppForm::Namespaced
	                             : Params.CppForm == EEnumCppForm::EnumClass ? UEnum::ECppForm::EnumClass
	                                                                         : UEnum::ECppForm::Regular;
	Enum->SetEnums(Names, Form, FString(Params.CppTypeUTF8));
	AddMetaData(Enum, Params.MetaDataArray, Params.NumMetaData);
}
