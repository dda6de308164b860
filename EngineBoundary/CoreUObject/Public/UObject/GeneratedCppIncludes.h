// What HeaderTool's generated .gen.cpp files include: the descriptor tables they fill in and the
// functions that turn those tables into packages, classes, functions, structs and enums.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/Script.h"
#include "UObject/UObjectGlobals.h"

class UScriptStruct;
class UEnum;
class UFunction;

#if WITH_EDITORONLY_DATA
#define METADATA_PARAMS(x, y) x, y
#else
#define METADATA_PARAMS(x, y)
#endif

namespace UECodeGen_Private
{
	/** The kind of a reflected property; decides which FProperty class the runtime builds. */
	enum class EPropertyGenFlags : uint8
	{
		Byte,                    // uint8, or TEnumAsByte<E> when EnumFunc is set
		Int8,                    // int8
		Int16,                   // int16
		Int,                     // int32
		Int64,                   // int64
		UInt16,                  // uint16
		UInt32,                  // uint32
		UInt64,                  // uint64
		Float,                   // float
		Double,                  // double
		Bool,                    // bool, or a one-bit bitfield when SetBitFunc is set
		Str,                     // FString
		Name,                    // FName
		Text,                    // FText
		Object,                  // UClass-derived pointer; ClassFunc gives the class
		WeakObject,              // TWeakObjectPtr<T>; ClassFunc gives T's class
		Class,                   // TSubclassOf<T> or UClass*; ClassFunc gives UClass, MetaClassFunc T's class
		Struct,                  // a USTRUCT value; StructFunc gives it
		Enum,                    // enum class E : underlying; EnumFunc gives E; the next entry is the underlying
		Array,                   // TArray<T>; TypeOps required; the next entry is the element (Offset 0)
		InlineMulticastDelegate, // a dynamic multicast delegate member; TypeOps required
	};

	/** Size, construction and copying of a C++ type, for values the runtime cannot treat as plain bytes. */
	struct FTypeOps
	{
		int32 Size;
		int32 Alignment;
		void (*Construct)(void* Dest);
		void (*Destruct)(void* Dest);
		void (*Copy)(void* Dest, const void* Src);
		bool (*Identical)(const void* A, const void* B); // may be null: compared through properties
		// Arrays only (null otherwise): element count, element storage, resize with default elements.
		int32 (*ArrayNum)(const void* Array);
		void* (*ArrayData)(void* Array);
		void (*ArrayResize)(void* Array, int32 NewNum);
	};

	template<typename T>
	struct TTypeOps
	{
		static void Construct(void* Dest) { new (Dest) T(); }
		static void Destruct(void* Dest) { ((T*)Dest)->~T(); }
		static void Copy(void* Dest, const void* Src) { *(T*)Dest = *(const T*)Src; }
		static const FTypeOps* Get()
		{
			static const FTypeOps Ops = {
			    (int32)sizeof(T), (int32)alignof(T), &Construct, &Destruct, &Copy, nullptr, nullptr, nullptr, nullptr};
			return &Ops;
		}
	};

	template<typename ElementType>
	struct TTypeOps<TArray<ElementType>>
	{
		typedef TArray<ElementType> ArrayType;
		static void Construct(void* Dest) { new (Dest) ArrayType(); }
		static void Destruct(void* Dest) { ((ArrayType*)Dest)->~ArrayType(); }
		static void Copy(void* Dest, const void* Src) { *(ArrayType*)Dest = *(const ArrayType*)Src; }
		static int32 Num(const void* Array) { return ((const ArrayType*)Array)->Num(); }
		static void* Data(void* Array) { return ((ArrayType*)Array)->GetData(); }
		static void Resize(void* Array, int32 NewNum) { ((ArrayType*)Array)->SetNum(NewNum); }
		static const FTypeOps* Get()
		{
			static const FTypeOps Ops = {(int32)sizeof(ArrayType), (int32)alignof(ArrayType), &Construct, &Destruct,
			    &Copy, nullptr, &Num, &Data, &Resize};
			return &Ops;
		}
	};

	/**
	 * Stands for a construct function of a more derived type where a table stores one that returns an object:
	 * calling the typed function through a cast pointer would call it through a pointer of another type.
	 */
	template<typename TObjectType, TObjectType* (*ConstructFunc)()>
	UObject* TConstructAsObject()
	{
		return ConstructFunc();
	}

	struct FMetaDataPairParam
	{
		const char* NameUTF8;
		const char* ValueUTF8;
	};

	/**
	 * One reflected property, of a class, struct or function parameter list. Offset is from the start
	 * of the owner (the object, the struct value or the parameter struct). An Array entry is followed by
	 * its element's entry and an Enum entry by its underlying integer's entry; those follow-up entries
	 * are not counted as members of the owner.
	 */
	struct FPropertyParams
	{
		const char* NameUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Kind;
		EObjectFlags ObjectFlags;
		int32 ArrayDim;
		int32 Offset;
		int32 ElementSize;               // sizeof the member (bitfield bools: of their storage word)
		void (*SetBitFunc)(void* Owner); // bitfield bools: sets the bit in a zeroed owner; else null
		UClass* (*ClassFunc)();          // Object, WeakObject, Class
		UClass* (*MetaClassFunc)();      // Class
		UScriptStruct* (*StructFunc)();  // Struct
		UEnum* (*EnumFunc)();            // Byte (optional), Enum
		UFunction* (*SignatureFunc)();   // InlineMulticastDelegate (optional)
		const FTypeOps* TypeOps;         // Array, InlineMulticastDelegate; optional otherwise
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FFunctionParams
	{
		UObject* (*OuterFunc)();   // the owning class's Z_Construct function
		UFunction* (*SuperFunc)(); // null
		const char* NameUTF8;
		const FPropertyParams* PropertyArray; // parameters in declaration order, then the return value
		int32 NumProperties;
		int32 ParmsSize; // sizeof the generated parameter struct (0 without parameters)
		EFunctionFlags FunctionFlags;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FClassFunctionLinkInfo
	{
		UFunction* (*CreateFuncPtr)();
		const char* FuncNameUTF8;
	};

	struct FClassParams
	{
		UClass* (*ClassNoRegisterFunc)();                  // the class's StaticClass
		const char* ClassConfigNameUTF8;                   // null: no configuration file
		UObject* (*const* DependencySingletonFuncArray)(); // parent class's and package's Z_Construct
		int32 NumDependencySingletons;
		const FClassFunctionLinkInfo* FunctionLinkArray; // alphabetical
		int32 NumFunctions;
		const FPropertyParams* PropertyArray; // declaration order
		int32 NumProperties;
		uint32 ClassFlags; // the complete class flags word
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FStructParams
	{
		UObject* (*OuterFunc)();       // the package's Z_Construct
		UScriptStruct* (*SuperFunc)(); // null without a parent struct
		const FTypeOps* TypeOps;       // required
		const char* NameUTF8;          // without the F prefix
		const FPropertyParams* PropertyArray;
		int32 NumProperties;
		uint32 StructFlags;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FEnumeratorParam
	{
		const char* NameUTF8; // as the engine names it: "ECheckBoxState::Checked"
		int64 Value;
	};

	enum class EEnumCppForm : uint8
	{
		Regular,    // enum E { A, B }
		Namespaced, // namespace E { enum Type { A, B } }
		EnumClass,  // enum class E : uint8 { A, B }
	};

	struct FEnumParams
	{
		UObject* (*OuterFunc)(); // the package's Z_Construct
		const char* NameUTF8;    // "ECheckBoxState"
		const char* CppTypeUTF8; // "ECheckBoxState" or "ESelectInfo::Type"
		const FEnumeratorParam* EnumeratorParams;
		int32 NumEnumerators;
		EEnumCppForm CppForm;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	struct FPackageParams
	{
		const char* NameUTF8; // "/Script/Coursereel"
		uint32 PackageFlags;  // PKG_CompiledIn
		uint32 BodyCRC;
		uint32 DeclarationsCRC;
		const FMetaDataPairParam* MetaDataArray;
		int32 NumMetaData;
	};

	COREUOBJECT_API void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params);
	COREUOBJECT_API void ConstructUClass(UClass*& OutClass, const FClassParams& Params);
	COREUOBJECT_API void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params);
	COREUOBJECT_API void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params);
	COREUOBJECT_API void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params);
}

/**
 * Hands a class to deferred registration at static initialisation. The object system builds every
 * registered class, in registration order, the next time it processes newly loaded classes.
 */
struct COREUOBJECT_API FRegisterCompiledInClass
{
	FRegisterCompiledInClass(const TCHAR* PrefixedClassName, const TCHAR* PackageName, UClass* (*BuildFunc)(),
	    SIZE_T InstanceSize, uint32 DeclarationHash);
};

/** Same, for reflected structs and enums: built before the classes of the same library. */
struct COREUOBJECT_API FRegisterCompiledInStruct
{
	FRegisterCompiledInStruct(const TCHAR* PrefixedName, const TCHAR* PackageName, UObject* (*BuildFunc)());
};
