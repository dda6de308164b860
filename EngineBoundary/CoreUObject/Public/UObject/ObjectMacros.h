// Reflection markers, the engine's flag words and the class boilerplate that generated code expands.
#pragma once

#include "CoreMinimal.h"

#ifndef COREUOBJECT_API
// A definition made before this header is included wins, so the module that exports these symbols
// must set the macro first. Code that sets nothing gets the import form.
#define COREUOBJECT_API DLLIMPORT
#endif

// Names alone are enough here, because this header uses these types through pointers and
// references. The constructor macros below call X.GetObj(), so a header that expands them needs
// the full FObjectInitializer by then.
class UObject;
class UClass;
class UPackage;
class FObjectInitializer;

// [SECTION] Markers read by HeaderTool; they expand to nothing in C++.

#define UCLASS(...)
// The markers take any argument list, commas included, and drop it before the compiler looks. A
// misspelled specifier therefore causes no C++ error; it can be noticed only by a tool that reads
// the header text.
#define UINTERFACE(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
// Stands after an enumerator's name, inside the enum's own list, so it has to vanish without
// leaving a comma or a value behind.
#define UMETA(...)
#define UPARAM(...)
#define UDELEGATE(...)

// Pasting with ## takes its arguments unexpanded. Called directly with CURRENT_FILE_ID and
// __LINE__, this would give the useless name CURRENT_FILE_ID___LINE___GENERATED_BODY.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
// Each generated header defines CURRENT_FILE_ID and one <FileId>_<Line>_GENERATED_BODY per class.
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
// The older spellings drop their arguments and end in the same name, since __LINE__ is still the
// line where the outer macro is written.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// [SECTION] Flag words, with the engine's values.

/** Flags of an object instance. */
enum EObjectFlags : uint32
{
	// As a mask, zero gives opposite answers in UObjectBase: HasAnyFlags(RF_NoFlags) is false for
	// each object, while HasAllFlags(RF_NoFlags) is true for each.
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,                 // visible outside its package
	RF_Standalone = 0x00000002,             // kept even when unreferenced (editor)
	RF_MarkAsNative = 0x00000004,           // made by native code at start-up
	RF_Transactional = 0x00000008,          // supports undo
	// IsTemplate's default mask joins this bit with RF_ArchetypeObject, 0x10 | 0x20 = 0x30, so
	// either bit alone is meant to count as a template.
	RF_ClassDefaultObject = 0x00000010,     // the default object of its class
	RF_ArchetypeObject = 0x00000020,        // a template for other objects
	RF_Transient = 0x00000040,              // never saved
	RF_MarkAsRootSet = 0x00000080,          // rooted when created
	RF_TagGarbageTemp = 0x00000100,         // scratch flag of utilities
	RF_NeedInitialization = 0x00000200,     // not finished initialising
	RF_NeedLoad = 0x00000400,               // needs loading
	RF_KeepForCooker = 0x00000800,          // kept for the cooker
	RF_NeedPostLoad = 0x00001000,           // needs post-load
	RF_NeedPostLoadSubobjects = 0x00002000, // subobjects need post-load
	RF_NewerVersionExists = 0x00004000,     // superseded
	// Beginning and finishing have separate bits because a class can override
	// IsReadyForFinishDestroy and hold back the second step. HasBegunDestroy tests this bit alone.
	RF_BeginDestroyed = 0x00008000,         // BeginDestroy has run
	RF_FinishDestroyed = 0x00010000,        // FinishDestroy has run
	RF_BeingRegenerated = 0x00020000,       // being regenerated
	RF_DefaultSubObject = 0x00040000,       // a default subobject
	RF_WasLoaded = 0x00080000,              // came from a package on disk
	RF_TextExportTransient = 0x00100000,    // not exported as text
	RF_LoadCompleted = 0x00200000,          // loading finished
	RF_InheritableComponentTemplate = 0x00400000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
	RF_NonPIEDuplicateTransient = 0x02000000,
	RF_Dynamic = 0x04000000,
	RF_WillBeLoaded = 0x08000000,
};
// For an unscoped enum the built-in | yields an integer, which does not convert back to the enum
// by itself. Without this overload, RF_ArchetypeObject | RF_ClassDefaultObject could not be the
// default argument of IsTemplate. The casts to uint32 inside select the built-in operator; without
// them the function would call itself.
constexpr inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B)
{
	return (EObjectFlags)((uint32)A | (uint32)B);
}
constexpr inline EObjectFlags operator&(EObjectFlags A, EObjectFlags B)
{
	return (EObjectFlags)((uint32)A & (uint32)B);
}
// Inverts all 32 bits, unnamed ones too, which makes a mask that keeps everything else. For
// ClearFlags(RF_ClassDefaultObject) the mask is 0xFFFFFFEF, and flags of 0x30 become 0x20.
constexpr inline EObjectFlags operator~(EObjectFlags A)
{
	return (EObjectFlags)(~(uint32)A);
}
// Changes A in place and returns it. The overloaded | already returns EObjectFlags, so no cast is
// needed, but that overload has to be declared first.
constexpr inline EObjectFlags& operator|=(EObjectFlags& A, EObjectFlags B)
{
	return A = A | B;
}
constexpr inline EObjectFlags& operator&=(EObjectFlags& A, EObjectFlags B)
{
	return A = A & B;
}

/** Flags the object array keeps beside each object. */
enum class EInternalObjectFlags : int32
{
	// A scoped enum, so these values do not mix with EObjectFlags by accident. It also gets no
	// operators here: joining two of them takes explicit casts to int32 and back.
	None = 0,
	// The named bits start at 23, which is 0x00800000, and leave the lower 23 bits of the word
	// without a name.
	ReachableInCluster = 1 << 23,
	ClusterRoot = 1 << 24,
	Native = 1 << 25, // a native class or its default object
	Async = 1 << 26,
	AsyncLoading = 1 << 27,
	// Being unreachable and being marked for destruction are separate states, and
	// IsPendingKillOrUnreachable asks for either. A pointer to such an object is not null, so a
	// null test does not replace IsValid.
	Unreachable = 1 << 28, // found unreachable by the collector
	PendingKill = 1 << 29, // marked for destruction
	// Bit 30 is the highest one below the sign of an int32, so each value here stays positive.
	// RF_MarkAsRootSet lives in the object's own flag word; clearing that with ClearFlags leaves
	// this bit as it was.
	RootSet = 1 << 30,     // never collected
};

/** Flags of a class. */
enum EClassFlags : uint32
{
	CLASS_None = 0x00000000u,
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Parsed = 0x00000010u,
	CLASS_MatchedSerializers = 0x00000020u,
	CLASS_ProjectUserConfig = 0x00000040u,
	CLASS_Native = 0x00000080u,
	CLASS_NoExport = 0x00000100u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_ReplicationDataIsSetUp = 0x00000800u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_CustomConstructor = 0x00008000u,
	CLASS_Const = 0x00010000u,
	CLASS_LayoutChanging = 0x00020000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_TokenStreamAssembled = 0x00400000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,
	CLASS_HideDropDown = 0x04000000u,
	CLASS_GlobalUserConfig = 0x08000000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
	// This takes the last of the 32 bits. One more class flag would need a wider type here, in
	// StaticClassFlags and in FClassParams::ClassFlags.
	CLASS_NewerVersionExists = 0x80000000u,
};
// Lets class flags be joined in constant expressions, as UObject::StaticClassFlags does: 0x1 |
// 0x80 | 0x20 | 0x100000 gives 0x001000A1. There is no overload for ~, so an inverted mask is a
// plain uint32 and must be cast back.
constexpr inline EClassFlags operator|(EClassFlags A, EClassFlags B)
{
	return (EClassFlags)((uint32)A | (uint32)B);
}
constexpr inline EClassFlags operator&(EClassFlags A, EClassFlags B)
{
	return (EClassFlags)((uint32)A & (uint32)B);
}

// No class has a bit of its own in this enum, and UObject reports CASTCLASS_None. The type is
// still needed, because StaticClassCastFlags returns it and GetPrivateStaticClassBody takes it.
enum EClassCastFlags : uint64
{
	CASTCLASS_None = 0
};

/** Flags of a function. */
enum EFunctionFlags : uint32
{
	FUNC_None = 0x00000000,
	FUNC_Final = 0x00000001,
	FUNC_RequiredAPI = 0x00000002,
	FUNC_BlueprintAuthorityOnly = 0x00000004,
	FUNC_BlueprintCosmetic = 0x00000008,
	// The values jump from 0x08 to 0x40, so the position of a name in this list does not give its
	// bit.
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_NetRequest = 0x00000100,
	FUNC_Exec = 0x00000200,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_NetResponse = 0x00001000,
	FUNC_Static = 0x00002000,
	FUNC_NetMulticast = 0x00004000,
	FUNC_UbergraphFunction = 0x00008000,
	FUNC_MulticastDelegate = 0x00010000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_Delegate = 0x00100000,
	FUNC_NetServer = 0x00200000,
	FUNC_HasOutParms = 0x00400000,
	FUNC_HasDefaults = 0x00800000,
	FUNC_NetClient = 0x01000000,
	FUNC_DLLImport = 0x02000000,
	FUNC_BlueprintCallable = 0x04000000,
	FUNC_BlueprintEvent = 0x08000000,
	FUNC_BlueprintPure = 0x10000000,
	FUNC_EditorOnly = 0x20000000,
	FUNC_Const = 0x40000000,
	// The literal needs no suffix: a hexadecimal value too large for int becomes unsigned, and it
	// fits the enum's uint32.
	FUNC_NetValidate = 0x80000000,
};
// Only | is overloaded for function flags. A test with & yields a plain uint32, which is fine in a
// condition but needs a cast before it is stored as EFunctionFlags again.
constexpr inline EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B)
{
	return (EFunctionFlags)((uint32)A | (uint32)B);
}

/** Flags of a property. */
typedef uint64 EPropertyFlags;
// Property flags are plain 64-bit numbers, so they combine without overloads, but the compiler
// also accepts a flag from another family by mistake. The ull suffix matters when a mask is
// inverted: ~0x80 in 32 unsigned bits widens to 0x00000000FFFFFF7F and would wipe each flag in the
// upper half.
#define CPF_None 0ull
#define CPF_Edit 0x0000000000000001ull
#define CPF_ConstParm 0x0000000000000002ull
#define CPF_BlueprintVisible 0x0000000000000004ull
#define CPF_ExportObject 0x0000000000000008ull
#define CPF_BlueprintReadOnly 0x0000000000000010ull
#define CPF_Net 0x0000000000000020ull
#define CPF_EditFixedSize 0x0000000000000040ull
// Parameter flags add up on one property: CPF_Parm, CPF_OutParm and CPF_ReturnParm together are
// 0x580.
#define CPF_Parm 0x0000000000000080ull
#define CPF_OutParm 0x0000000000000100ull
#define CPF_ZeroConstructor 0x0000000000000200ull
#define CPF_ReturnParm 0x0000000000000400ull
#define CPF_DisableEditOnTemplate 0x0000000000000800ull
#define CPF_Transient 0x0000000000002000ull
#define CPF_Config 0x0000000000004000ull
#define CPF_DisableEditOnInstance 0x0000000000010000ull
#define CPF_EditConst 0x0000000000020000ull
#define CPF_GlobalConfig 0x0000000000040000ull
#define CPF_InstancedReference 0x0000000000080000ull
#define CPF_DuplicateTransient 0x0000000000200000ull
#define CPF_SaveGame 0x0000000001000000ull
#define CPF_NoClear 0x0000000002000000ull
#define CPF_ReferenceParm 0x0000000008000000ull
#define CPF_BlueprintAssignable 0x0000000010000000ull
#define CPF_Deprecated 0x0000000020000000ull
#define CPF_IsPlainOldData 0x0000000040000000ull
#define CPF_RepSkip 0x0000000080000000ull
// The first flag beyond 32 bits. Passing a flag word through a uint32 loses this one and those
// after it: 0x0000000100000001 would shrink to 1, which is CPF_Edit alone.
#define CPF_RepNotify 0x0000000100000000ull
#define CPF_Interp 0x0000000200000000ull
#define CPF_NonTransactional 0x0000000400000000ull
#define CPF_EditorOnly 0x0000000800000000ull
#define CPF_NoDestructor 0x0000001000000000ull
#define CPF_AutoWeak 0x0000004000000000ull
#define CPF_ContainsInstancedReference 0x0000008000000000ull
#define CPF_AssetRegistrySearchable 0x0000010000000000ull
#define CPF_SimpleDisplay 0x0000020000000000ull
#define CPF_AdvancedDisplay 0x0000040000000000ull
#define CPF_Protected 0x0000080000000000ull
#define CPF_BlueprintCallable 0x0000100000000000ull
#define CPF_BlueprintAuthorityOnly 0x0000200000000000ull
#define CPF_TextExportTransient 0x0000400000000000ull
#define CPF_NonPIEDuplicateTransient 0x0000800000000000ull
#define CPF_ExposeOnSpawn 0x0001000000000000ull
#define CPF_PersistentInstance 0x0002000000000000ull
#define CPF_UObjectWrapper 0x0004000000000000ull
#define CPF_HasGetValueTypeHash 0x0008000000000000ull
// The three access levels are separate bits, not one number, so the type does not stop two from
// being set together. CPF_Protected above is a different bit from the protected one here.
#define CPF_NativeAccessSpecifierPublic 0x0010000000000000ull
#define CPF_NativeAccessSpecifierProtected 0x0020000000000000ull
#define CPF_NativeAccessSpecifierPrivate 0x0040000000000000ull
#define CPF_SkipSerialization 0x0080000000000000ull

/** Flags of a package. */
enum EPackageFlags : uint32
{
	// This enum has no operators of its own: two flags joined with | give a uint32, which fits
	// FPackageParams::PackageFlags directly but must be cast to become EPackageFlags.
	PKG_None = 0x00000000,
	PKG_NewlyCreated = 0x00000001,
	PKG_ClientOptional = 0x00000002,
	PKG_ServerSideOnly = 0x00000004,
	PKG_CompiledIn = 0x00000010, // holds native classes
	PKG_ForDiffing = 0x00000020,
	PKG_EditorOnly = 0x00000040,
	PKG_Developer = 0x00000080,
	PKG_ContainsMapData = 0x00004000,
	PKG_ContainsMap = 0x00020000,
	PKG_PlayInEditor = 0x00100000,
	PKG_ContainsScript = 0x00200000,
};

// Joined flags are a plain uint32 here as well: LOAD_NoWarn | LOAD_Quiet is 0x2002 and needs a
// cast where an ELoadFlags is expected.
enum ELoadFlags : uint32
{
	LOAD_None = 0x00000000,
	LOAD_Async = 0x00000001,
	LOAD_NoWarn = 0x00000002,
	LOAD_EditorOnly = 0x00000004,
	LOAD_Quiet = 0x00002000,
	LOAD_FindIfFail = 0x00004000,
	LOAD_NoVerify = 0x00080000,
};

// With a single value, an argument of this type tells a function nothing at run time; its use is
// to select an overload by type.
enum EInternal
{
	EC_InternalUseOnlyConstructor
};

// [SECTION] Class boilerplate expanded by the generated bodies.

#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TStaticCastFlags, TPackage, TRequiredAPI)                     \
private:                                                                                                               \
	TClass& operator=(TClass&&);                                                                                       \
	TClass& operator=(const TClass&);                                                                                  \
	TRequiredAPI static UClass* GetPrivateStaticClass();                                                               \
                                                                                                                       \
public:                                                                                                                \
	static constexpr uint32 StaticClassFlags = uint32(TStaticFlags);                                                   \
	typedef TSuperClass Super;                                                                                         \
	typedef TClass ThisClass;                                                                                          \
	inline static UClass* StaticClass()                                                                                \
	{                                                                                                                  \
		return GetPrivateStaticClass();                                                                                \
	}                                                                                                                  \
	inline static const TCHAR* StaticPackage()                                                                         \
	{                                                                                                                  \
		return TPackage;                                                                                               \
	}                                                                                                                  \
	inline static EClassCastFlags StaticClassCastFlags()                                                               \
	{                                                                                                                  \
		return TStaticCastFlags;                                                                                       \
	}

/** The function the class object calls to construct an instance in zero-filled memory. */
#define DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass)                                                     \
	static void __DefaultConstructor(const FObjectInitializer& X)                                                      \
	{                                                                                                                  \
		new ((void*)X.GetObj()) TClass(X);                                                                             \
	}

// For classes whose constructor takes no initializer; X still supplies the memory, and placement
// new builds the object there without allocating. A class expands one of the two macros, since
// both define __DefaultConstructor. With neither, InternalConstructor would find the function
// inherited from the parent and build a parent object in the memory meant for this class.
#define DEFINE_DEFAULT_CONSTRUCTOR_CALL(TClass)                                                                        \
	static void __DefaultConstructor(const FObjectInitializer& X)                                                      \
	{                                                                                                                  \
		new ((void*)X.GetObj()) TClass();                                                                              \
	}

/**
 * Defines StaticClass's body: the class object is created on first use with the class's size,
 * flags, native-function registration and constructor, then filled in by its Z_Construct function. The class is
 * named without its prefix letter (UButton is "Button").
 */
#define IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(TClass)                                                                   \
	UClass* TClass::GetPrivateStaticClass()                                                                            \
	{                                                                                                                  \
		static UClass* PrivateStaticClass = nullptr;                                                                   \
		if (!PrivateStaticClass)                                                                                       \
		{                                                                                                              \
			GetPrivateStaticClassBody(StaticPackage(), &TEXT(#TClass)[1], PrivateStaticClass,                          \
			    StaticRegisterNatives##TClass, sizeof(TClass), alignof(TClass), (EClassFlags)TClass::StaticClassFlags, \
			    TClass::StaticClassCastFlags(), InternalConstructor<TClass>, InternalAddReferencedObjects<TClass>,     \
			    &TClass::Super::StaticClass);                                                                          \
		}                                                                                                              \
		return PrivateStaticClass;                                                                                     \
	}

// Dynamic delegates and weak pointers are part of every reflected header's vocabulary.
#include "UObject/ScriptDelegates.h"
#include "UObject/WeakObjectPtrTemplates.h"
