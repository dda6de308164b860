// Reflection objects: structs, classes, functions and enums.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Script.h"

class FProperty;
class FField;
class UFunction;
namespace UECodeGen_Private
{
	struct FTypeOps;
}

/** Key/value metadata, as the editor keeps it for reflected types and members. */
class COREUOBJECT_API FMetaDataMap
{
public:
	void SetMetaData(const FName& Key, const FString& Value);
	bool HasMetaData(const FName& Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const TMap<FName, FString>& GetAll() const { return Values; }

private:
	TMap<FName, FString> Values;
};

// Hand-written class boilerplate for the object system's own intrinsic classes.
#define DECLARE_INTRINSIC_CLASS(TClass, TSuperClass, TStaticFlags)                                                     \
	DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, CASTCLASS_None, TEXT("/Script/CoreUObject"), COREUOBJECT_API)     \
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass)                                                         \
	static void StaticRegisterNatives##TClass() {}

class COREUOBJECT_API UField : public UObject
{
	DECLARE_INTRINSIC_CLASS(
	    UField, UObject, CLASS_Abstract | CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UField() = default;
	explicit UField(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

	// [SECTION] Metadata
	void SetMetaData(const TCHAR* Key, const TCHAR* Value) { MetaData.SetMetaData(Key, Value); }
	bool HasMetaData(const TCHAR* Key) const { return MetaData.HasMetaData(Key); }
	bool HasMetaData(const FName& Key) const { return MetaData.HasMetaData(Key); }
	const FString& GetMetaData(const TCHAR* Key) const { return MetaData.GetMetaData(Key); }
	const FString& GetMetaData(const FName& Key) const { return MetaData.GetMetaData(Key); }
	const FMetaDataMap& GetMetaDataMap() const { return MetaData; }

private:
	FMetaDataMap MetaData;
};

class COREUOBJECT_API UStruct : public UField
{
	DECLARE_INTRINSIC_CLASS(UStruct, UField, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UStruct() = default;
	explicit UStruct(const FObjectInitializer& ObjectInitializer) : UField(ObjectInitializer) {}
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	/** Reflexive: a struct is a child of itself. */
	bool IsChildOf(const UStruct* SomeBase) const;
	template<class T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	/** Own properties in declaration order; the struct owns them. */
	const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	void AddOwnedProperty(FProperty* Property);
	/** Own and inherited properties, parents' first. */
	TArray<FProperty*> GetAllProperties() const;
	FProperty* FindPropertyByName(FName InName) const;
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size) { PropertiesSize = Size; }
	void SetMinAlignment(int32 Alignment) { MinAlignment = Alignment; }

	/** Runs each property's constructor, destructor or copy over a value of this struct. */
	void InitializeStruct(void* Dest) const;
	void DestroyStruct(void* Dest) const;
	void CopyStructProperties(void* Dest, const void* Src) const;

	/** Children functions (for classes) in the order they were added. */
	const TArray<UFunction*>& GetChildFunctions() const { return ChildFunctions; }
	void AddChildFunction(UFunction* Function) { ChildFunctions.Add(Function); }

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> OwnProperties;
	TArray<UFunction*> ChildFunctions;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
};

enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0x00000000,
	STRUCT_Native = 0x00000001,
	STRUCT_Atomic = 0x00000010,
	STRUCT_Immutable = 0x00000020,
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UScriptStruct, UStruct, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UScriptStruct() = default;
	explicit UScriptStruct(const FObjectInitializer& ObjectInitializer) : UStruct(ObjectInitializer) {}

	const UECodeGen_Private::FTypeOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(const UECodeGen_Private::FTypeOps* Ops) { CppStructOps = Ops; }
	uint32 StructFlags = STRUCT_NoFlags;

	/** Construct, destroy, copy a value through the C++ type. */
	void InitializeValue(void* Dest) const;
	void DestroyValue(void* Dest) const;
	void CopyValue(void* Dest, const void* Src) const;
	bool CompareValues(const void* A, const void* B) const;

	/** Optional text form of a value (e.g. "00:01:30" for a time span); false when the text is not one. */
	typedef bool (*FImportTextFunc)(const FString& Text, void* Value, FString& OutError);
	typedef FString (*FExportTextFunc)(const void* Value);
	FImportTextFunc ImportTextFunc = nullptr;
	FExportTextFunc ExportTextFunc = nullptr;

private:
	const UECodeGen_Private::FTypeOps* CppStructOps = nullptr;
};

class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UFunction, UStruct, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UFunction() = default;
	explicit UFunction(const FObjectInitializer& ObjectInitializer) : UStruct(ObjectInitializer) {}

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = 0xFFFF;
	FNativeFuncPtr Func = nullptr;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;
	/** Parameters (not the return value) in declaration order. */
	TArray<FProperty*> GetParameters() const;
	void Invoke(UObject* Obj, FFrame& Stack, void* const Z_Param__Result);
};

class COREUOBJECT_API UEnum : public UField
{
	DECLARE_INTRINSIC_CLASS(UEnum, UField, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass
	};

	UEnum() = default;
	explicit UEnum(const FObjectInitializer& ObjectInitializer) : UField(ObjectInitializer) {}

	void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, const FString& InCppType);
	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Key : FName(); }
	int64 GetValueByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE; }
	/** "Checked" for the enumerator ECheckBoxState::Checked. */
	FString GetNameStringByValue(int64 InValue) const;
	FString GetNameStringByIndex(int32 Index) const;
	/** Accepts "Checked" and "ECheckBoxState::Checked", ignoring case; INDEX_NONE when unknown. */
	int64 GetValueByNameString(const FString& SearchString) const;
	bool IsValidEnumValue(int64 InValue) const;
	ECppForm GetCppForm() const { return CppForm; }
	const FString& CppType() const { return CppTypeName; }

private:
	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::Regular;
	FString CppTypeName;
};

/** One native function of a class's table, by name. */
struct FNativeFunctionLookup
{
	FName Name;
	FNativeFuncPtr Pointer;
};

class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UClass, UStruct, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UClass() = default;
	explicit UClass(const FObjectInitializer& ObjectInitializer) : UStruct(ObjectInitializer) {}

	EClassFlags ClassFlags = CLASS_None;
	EClassCastFlags ClassCastFlags = CASTCLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	FClassConstructorPtr ClassConstructor = nullptr;
	FClassAddReferencedObjectsPtr ClassAddReferencedObjects = nullptr;
	/** The native functions registered for this class, in registration order. */
	TArray<FNativeFunctionLookup> NativeFunctionLookupTable;

	UClass* GetSuperClass() const { return (UClass*)SuperStruct; }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	/** The nearest class in the parent chain made by native code (this one when it is). */
	UClass* GetNativeParentClass() const;

	UObject* GetDefaultObject(bool bCreateIfNeeded = true);
	template<class T>
	T* GetDefaultObject()
	{
		return (T*)GetDefaultObject();
	}
	UObject* GetDefaultObjectIfExists() const { return ClassDefaultObject; }

	void AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer);
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	FNativeFuncPtr FindNativeFunction(FName InName) const;

	/**
	 * Makes this runtime class (a blueprint's generated class) a child of Parent: size, constructor,
	 * reference reporting and inheritable flags come from the parent.
	 */
	void InitializeAsChildOf(UClass* Parent, EClassFlags ExtraFlags);

	/** Boundary: what deferred registration handed over for this class (0 for runtime classes). */
	SIZE_T RegisteredInstanceSize = 0;
	uint32 RegisteredDeclarationHash = 0;
	void (*RegisterNativesFunc)() = nullptr;
	bool bNativesRegistered = false;
	bool bConstructed = false;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	TMap<FName, UFunction*> FuncMap;
	UObject* ClassDefaultObject = nullptr;
};

/** Registers a class's table of native functions (the generated StaticRegisterNatives calls it). */
struct COREUOBJECT_API FNativeFunctionRegistrar
{
	static void RegisterFunction(UClass* Class, const ANSICHAR* InName, FNativeFuncPtr InPointer);
	static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions);
};

template<typename T>
UEnum* StaticEnum();
template<typename T>
UScriptStruct* StaticStruct()
{
	return T::StaticStruct();
}
