// Reflection objects built from the tables that HeaderTool generates for every reflected type.
#include "UObject/ObjectPrivate.h"
#include "UObject/GeneratedCppIncludes.h"

using UObjectPrivate::FindOrCreateScriptPackage;
using UObjectPrivate::MarkNative;
using UObjectPrivate::ResolvePendingOuters;

// [SECTION] Properties and metadata

namespace
{
	// Turns static parameter tables into live packages, classes, functions, structs and enums,
	// with their properties and metadata. Each Construct function fills a slot owned by its caller
	// and returns early when the work is already done; the slot is set before the members are
	// built, so a table that refers back to the same type finds the object. Property tables are
	// flat arrays that CreateProperty walks with one shared index, while the New helpers pick the
	// property type. Function pointers in the tables fetch related types on demand, so building
	// one type can build others in the middle of the call.
	void AddMetaData(UField* Field, const UECodeGen_Private::FMetaDataPairParam* Array, int32 Num)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Field->SetMetaData(*FString(Array[Index].NameUTF8), *FString(Array[Index].ValueUTF8));
		}
	}

	// Properties are FFields rather than UFields, so CreateProperty lands in this overload and the
	// Construct functions in the other. With Num at 0 the array is not read and may be null.
	void AddMetaData(FField* Field, const UECodeGen_Private::FMetaDataPairParam* Array, int32 Num)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Field->SetMetaData(*FString(Array[Index].NameUTF8), *FString(Array[Index].ValueUTF8));
		}
	}

	/** The numeric kinds, Byte with its enum if it has one; null for any other kind. */
	FProperty* NewNumericProperty(UStruct* Owner, const FName& Name, const UECodeGen_Private::FPropertyParams& P)
	{
		using namespace UECodeGen_Private;
		// The element sizes are the fixed widths of the kinds; P.ElementSize is not consulted
		// here.
		switch (P.Kind)
		{
			case EPropertyGenFlags::Byte:
			{
				FByteProperty* Byte = new FByteProperty(Owner, Name, P.PropertyFlags, P.Offset, 1, P.ArrayDim);
				// A byte without EnumFunc is a plain number. Calling EnumFunc may construct the
				// enum right here.
				Byte->Enum = P.EnumFunc ? P.EnumFunc() : nullptr;
				return Byte;
			}
			case EPropertyGenFlags::Int8:
				return new FInt8Property(Owner, Name, P.PropertyFlags, P.Offset, 1, P.ArrayDim);
			case EPropertyGenFlags::Int16:
				return new FInt16Property(Owner, Name, P.PropertyFlags, P.Offset, 2, P.ArrayDim);
			case EPropertyGenFlags::Int:
				return new FIntProperty(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
			case EPropertyGenFlags::Int64:
				return new FInt64Property(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
			case EPropertyGenFlags::UInt16:
				return new FUInt16Property(Owner, Name, P.PropertyFlags, P.Offset, 2, P.ArrayDim);
			case EPropertyGenFlags::UInt32:
				return new FUInt32Property(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
			case EPropertyGenFlags::UInt64:
				return new FUInt64Property(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
			case EPropertyGenFlags::Float:
				return new FFloatProperty(Owner, Name, P.PropertyFlags, P.Offset, 4, P.ArrayDim);
			case EPropertyGenFlags::Double:
				return new FDoubleProperty(Owner, Name, P.PropertyFlags, P.Offset, 8, P.ArrayDim);
			default:
				return nullptr;
		}
	}

	/** A bitfield's bool finds its byte and mask through the setter the table gives; a plain bool is a byte. */
	FProperty* NewBoolProperty(UStruct* Owner, const FName& Name, const UECodeGen_Private::FPropertyParams& P)
	{
		if (!P.SetBitFunc)
		{
			// The mask 0xFF covers the whole byte, and the final true marks a plain bool as
			// opposed to a bitfield.
			return new FBoolProperty(Owner, Name, P.PropertyFlags, P.Offset, 0xFF, 1, true);
		}
		// Find the bit the way the compiler laid it out: set it in a zeroed owner.
		const int32 OwnerSize = FMath::Max(Owner->GetPropertiesSize(), P.Offset + P.ElementSize);
		TArray<uint8> Scratch;
		// The setter writes through a pointer to the whole owner, so the buffer must span the
		// owner and not just the field. The owner's recorded size may still be too small at this
		// point, hence the maximum with the field's own end; sixteen spare bytes are added on top.
		Scratch.SetNumZeroed(OwnerSize + 16);
		P.SetBitFunc(Scratch.GetData());
		int32 ByteOffset = 0;
		uint8 Mask = 0;
		// The one changed byte gives both answers: if the setter turns on bit 2 of byte 42, the
		// scan stops with ByteOffset 42 and Mask 0x04. The buffer must start zeroed for this to
		// work.
		for (int32 Byte = 0; Byte < Scratch.Num(); ++Byte)
		{
			if (Scratch[Byte] != 0)
			{
				ByteOffset = Byte;
				Mask = Scratch[Byte];
				break;
			}
		}
		return new FBoolProperty(Owner, Name, P.PropertyFlags, ByteOffset, Mask, P.ElementSize, false);
	}

	/** Object, class and weak object references with the classes they hold; null for any other kind. */
	FProperty* NewObjectReferenceProperty(
	    UStruct* Owner, const FName& Name, const UECodeGen_Private::FPropertyParams& P)
	{
		using namespace UECodeGen_Private;
		switch (P.Kind)
		{
			case EPropertyGenFlags::Object:
			{
				FObjectProperty* Object =
				    new FObjectProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(UObject*), P.ArrayDim);
				// Without a ClassFunc the reference accepts any UObject.
				Object->PropertyClass = P.ClassFunc ? P.ClassFunc() : UObject::StaticClass();
				return Object;
			}
			case EPropertyGenFlags::Class:
			{
				FClassProperty* Class =
				    new FClassProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(UObject*), P.ArrayDim);
				// The value held is itself a class, so PropertyClass is UClass; the limit on which
				// classes may be stored goes into MetaClass.
				Class->PropertyClass = UClass::StaticClass();
				Class->MetaClass = P.MetaClassFunc ? P.MetaClassFunc() : UObject::StaticClass();
				return Class;
			}
			case EPropertyGenFlags::WeakObject:
			{
				// The element size is that of FWeakObjectPtr, because a weak reference stores a
				// handle and not a raw pointer.
				FWeakObjectProperty* Weak =
				    new FWeakObjectProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FWeakObjectPtr), P.ArrayDim);
				Weak->PropertyClass = P.ClassFunc ? P.ClassFunc() : UObject::StaticClass();
				return Weak;
			}
			default:
				return nullptr;
		}
	}

	/** The property P describes, without its metadata and follow-up entries; null for a kind not known. */
	FProperty* NewProperty(UStruct* Owner, const UECodeGen_Private::FPropertyParams& P)
	{
		using namespace UECodeGen_Private;
		const FName Name(P.NameUTF8);
		// There is no default label: a kind outside this list falls through to the null at the
		// end, which CreateProperty turns into a failed check.
		switch (P.Kind)
		{
			case EPropertyGenFlags::Byte:
			case EPropertyGenFlags::Int8:
			case EPropertyGenFlags::Int16:
			case EPropertyGenFlags::Int:
			case EPropertyGenFlags::Int64:
			case EPropertyGenFlags::UInt16:
			case EPropertyGenFlags::UInt32:
			case EPropertyGenFlags::UInt64:
			case EPropertyGenFlags::Float:
			case EPropertyGenFlags::Double:
				return NewNumericProperty(Owner, Name, P);
			case EPropertyGenFlags::Bool:
				return NewBoolProperty(Owner, Name, P);
			case EPropertyGenFlags::Str:
				return new FStrProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FString), P.ArrayDim);
			case EPropertyGenFlags::Name:
				return new FNameProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FName), P.ArrayDim);
			case EPropertyGenFlags::Text:
				return new FTextProperty(Owner, Name, P.PropertyFlags, P.Offset, sizeof(FText), P.ArrayDim);
			case EPropertyGenFlags::Object:
			case EPropertyGenFlags::Class:
			case EPropertyGenFlags::WeakObject:
				return NewObjectReferenceProperty(Owner, Name, P);
			case EPropertyGenFlags::Struct:
				// A struct's size varies by type and so comes from the table. StructFunc runs
				// first and can construct the inner struct before this property refers to it.
				return new FStructProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize,
				    P.StructFunc ? P.StructFunc() : nullptr, P.ArrayDim);
			case EPropertyGenFlags::Enum:
			{
				FEnumProperty* Enum =
				    new FEnumProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.ArrayDim);
				Enum->Enum = P.EnumFunc ? P.EnumFunc() : nullptr;
				return Enum;
			}
			case EPropertyGenFlags::Array:
				// Made without an element property: nested properties are attached afterwards, by
				// the follow-up loop in CreateProperty.
				return new FArrayProperty(Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.TypeOps);
			case EPropertyGenFlags::InlineMulticastDelegate:
			{
				FMulticastInlineDelegateProperty* Delegate = new FMulticastInlineDelegateProperty(
				    Owner, Name, P.PropertyFlags, P.Offset, P.ElementSize, P.TypeOps);
				// Stays null when the table names no signature.
				Delegate->SignatureFunction = P.SignatureFunc ? P.SignatureFunc() : nullptr;
				return Delegate;
			}
		}
		return nullptr;
	}

	/** Builds the property of Params[Index] and the follow-up entries it consumes. */
	FProperty* CreateProperty(
	    UStruct* Owner, const UECodeGen_Private::FPropertyParams* Params, int32 NumParams, int32& Index)
	{
		// Index is shared with the caller and moves on before any recursion, so nested calls start
		// at the next entry. A property at entry 3 that asks for one follow-up also takes entry 4,
		// and Index is 5 on return.
		const UECodeGen_Private::FPropertyParams& P = Params[Index++];
		FProperty* Result = NewProperty(Owner, P);
		checkf(Result, TEXT("Unknown property kind in generated table"));
		AddMetaData(Result, P.MetaDataArray, P.NumMetaData);
		for (int32 FollowUp = 0; FollowUp < Result->GetNumFollowUpParams(); ++FollowUp)
		{
			// Stops a table that is cut short from being read past its end.
			checkf(Index < NumParams, TEXT("Generated table ends inside a property"));
			// Recursive, because a follow-up may need follow-ups of its own.
			Result->SetFollowUp(CreateProperty(Owner, Params, NumParams, Index));
		}
		return Result;
	}

	void ConstructProperties(UStruct* Owner, const UECodeGen_Private::FPropertyParams* Params, int32 NumParams)
	{
		int32 Index = 0;
		// The loop has no increment of its own: each CreateProperty call consumes at least one
		// entry. Only the outermost properties are added to the owner; follow-ups belong to the
		// property that asked for them.
		while (Index < NumParams)
		{
			Owner->AddOwnedProperty(CreateProperty(Owner, Params, NumParams, Index));
		}
	}
}

// [SECTION] Packages, classes, functions, structs and enums

void UECodeGen_Private::ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
{
	if (OutPackage)
	{
		return;
	}
	// Must come first, as the package object is itself an instance of an intrinsic class.
	UObjectPrivate::RegisterIntrinsicClasses();
	UPackage* Package = FindOrCreateScriptPackage(FString(Params.NameUTF8));
	OutPackage = Package;
}

void UECodeGen_Private::ConstructUClass(UClass*& OutClass, const FClassParams& Params)
{
	// A filled slot is not enough here: the class may exist without its members, so bConstructed
	// decides.
	if (OutClass && OutClass->bConstructed)
	{
		return;
	}
	UObjectPrivate::RegisterIntrinsicClasses();
	for (int32 Index = 0; Index < Params.NumDependencySingletons; ++Index)
	{
		// Dependencies are built before this class, and one of them may lead back to it.
		Params.DependencySingletonFuncArray[Index]();
	}
	UClass* NewClass = Params.ClassNoRegisterFunc();
	OutClass = NewClass;
	// Tested again because a dependency may have finished this very class in the loop above.
	if (NewClass->bConstructed)
	{
		return;
	}
	ResolvePendingOuters();
	NewClass->ClassFlags = (EClassFlags)Params.ClassFlags;
	// The native table has to be filled before the functions are created, since ConstructUFunction
	// looks each one up there by name. The flag is set before the call, so registration runs once.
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
	// Comes last, when functions, properties and metadata are in place, because the default object
	// is made from the class as it stands at that moment.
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
	// Stored in 16 bits, so a parameter block has to stay below 65536 bytes.
	Function->ParmsSize = (uint16)Params.ParmsSize;
	// A function's properties are its parameters and return value, laid out as one block, so the
	// block's size is also the size of its properties.
	Function->SetPropertiesSize(Params.ParmsSize);
	Function->SetMinAlignment(8);
	ConstructProperties(Function, Params.PropertyArray, Params.NumProperties);
	for (FProperty* Property : Function->GetOwnProperties())
	{
		// The return value is tested first so that it is not counted as a parameter even if it
		// carries CPF_Parm too. For two int parameters and an int result at offset 8, NumParms
		// rises by 2 and ReturnValueOffset becomes 8.
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Function->ReturnValueOffset = (uint16)Property->GetOffset_ForInternal();
		}
		else if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			++Function->NumParms;
		}
	}
	// Only a class has a native table to search; under another outer, or none, Func is left
	// untouched.
	if (UClass* OwnerClass = Cast<UClass>(Outer))
	{
		Function->Func = OwnerClass->FindNativeFunction(Function->GetFName());
		// A missing native entry is logged and construction goes on with Func null. Functions
		// without FUNC_Native may lack one without complaint.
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
	// Fetched before this struct is created, so the base already exists when SetSuperStruct links
	// to it.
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
	// STRUCT_Native is added here, so a table need not list it.
	Struct->StructFlags = Params.StructFlags | STRUCT_Native;
	// The C++ type knows its true size and alignment, padding included. They are set before the
	// properties are built because NewBoolProperty sizes its scratch buffer from the owner's size.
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
	// A form other than Namespaced or EnumClass counts as Regular.
	const UEnum::ECppForm Form = Params.CppForm == EEnumCppForm::Namespaced  ? UEnum::ECppForm::Namespaced
	                             : Params.CppForm == EEnumCppForm::EnumClass ? UEnum::ECppForm::EnumClass
	                                                                         : UEnum::ECppForm::Regular;
	Enum->SetEnums(Names, Form, FString(Params.CppTypeUTF8));
	AddMetaData(Enum, Params.MetaDataArray, Params.NumMetaData);
}
