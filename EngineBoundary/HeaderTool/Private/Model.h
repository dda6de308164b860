// What HeaderTool knows about a module: its headers and the reflected declarations in them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HeaderTool
{
	/** Metadata keys in the order the generated tables list them (sorted). */
	typedef std::map<std::string, std::string> FMetaData;

	enum class EAccess
	{
		Public,
		Protected,
		Private
	};

	/** A type as written: a possibly qualified name, template arguments and declarator marks. */
	struct FTypeRef
	{
		std::string Name;           // "int32", "TArray", "ESelectInfo::Type", "UComboBoxString::FOnX"
		std::vector<FTypeRef> Args; // template arguments
		bool bConst = false;        // const on the value (or on the pointee of a pointer)
		bool bConstPointer = false; // "T* const"
		int PointerDepth = 0;
		bool bRef = false;
		bool bRValueRef = false;
		bool bElaborated = false; // written "class UFoo*"
		int Line = 0;

		/** The type without const and references: how a parameter struct stores it. */
		std::string GetDecayedText() const;
		/** The type as declared, const and references included. */
		std::string GetDeclaredText() const;
	};

	/** The reflected kind of a type, as the runtime's property tables name them. */
	enum class EPropertyKind
	{
		Byte,
		Int8,
		Int16,
		Int,
		Int64,
		UInt16,
		UInt32,
		UInt64,
		Float,
		Double,
		Bool,
		Str,
		Name,
		Text,
		Object,
		WeakObject,
		Class,
		Struct,
		Enum,
		Array,
		Delegate,
	};

	/** A type resolved against the known types. */
	struct FResolvedType
	{
		EPropertyKind Kind = EPropertyKind::Int;
		std::string StoredType;    // C++ spelling of the stored value: "int32", "UButton*", "TEnumAsByte<E::Type>"
		std::string ClassName;     // Object, WeakObject: the class; Class: "UClass"
		std::string MetaClassName; // Class: the class of TSubclassOf<T>
		std::string StructName;    // Struct
		std::string EnumName;      // Enum, and Byte holding an enumeration
		std::string EnumCppName;   // "ESelectInfo::Type" / "EFoo": how code names the enumeration type
		bool bEnumAsByteWrapper = false;    // written as TEnumAsByte<E>
		bool bEnumNeedsByteStorage = false; // a non-class enumeration passed by value: stored as TEnumAsByte
		std::string DelegateName;           // Delegate: the qualified delegate type
		EPropertyKind UnderlyingKind = EPropertyKind::Byte; // Enum: the underlying integer
		std::string UnderlyingType;                         // Enum: "uint8"
		std::shared_ptr<FResolvedType> Inner;               // Array: the element
		bool bInstancedClass = false;                       // Object whose class is instanced by default
	};

	struct FPropertyDecl
	{
		std::string Name;
		FTypeRef Type;
		FResolvedType Resolved;
		int Line = 0;
		EAccess Access = EAccess::Public;
		bool bBitfield = false;
		std::string ArrayDim; // "" for a single value, else the C++ extent
		uint64_t Flags = 0;
		FMetaData Meta;
		bool bInstanced = false; // Instanced specifier
	};

	struct FParamDecl
	{
		std::string Name;
		FTypeRef Type;
		FResolvedType Resolved;
		std::string DefaultValue; // as written, "" when none
		std::string DeclaredText; // type and name, without the default value
		bool bOut = false;        // non-const reference
		bool bConstRef = false;
		bool bConst = false; // const value or pointee
		int Line = 0;
	};

	struct FFunctionDecl
	{
		std::string Name;
		int Line = 0;
		EAccess Access = EAccess::Public;
		std::vector<FParamDecl> Params;
		bool bHasReturn = false;
		FTypeRef ReturnType;
		FResolvedType ResolvedReturn;
		std::string ReturnDeclaredText; // as written, for the generated event body
		bool bConst = false;
		bool bStatic = false;
		bool bNative = true;       // has an exec thunk
		bool bEvent = false;       // BlueprintImplementableEvent or BlueprintNativeEvent
		bool bNativeEvent = false; // BlueprintNativeEvent: the thunk calls Name_Implementation
		bool bCustomThunk = false;
		uint32_t Flags = 0;
		FMetaData Meta;
	};

	struct FDelegateDecl
	{
		std::string Name;       // "FOnSelectionChangedEvent"
		std::string OuterClass; // the class it is nested in, "" at namespace scope
		int Line = 0;           // line of the macro name
		int EndLine = 0;        // line of its closing parenthesis
		std::vector<FParamDecl> Params;
		FMetaData Meta;

		std::string GetQualifiedName() const { return OuterClass.empty() ? Name : OuterClass + "::" + Name; }
	};

	struct FHeader;

	struct FClassDecl
	{
		std::string Name;
		std::string ParentName;
		std::string ApiMacro; // "" when not exported
		int Line = 0;
		int GeneratedBodyLine = 0;
		std::vector<FPropertyDecl> Properties;
		std::vector<FFunctionDecl> Functions;
		std::vector<std::string> DeclaredImplementations; // "Foo_Implementation" declared by hand
		bool bHasObjectInitializerConstructor = false;
		bool bHasDefaultConstructor = false;
		bool bHasDestructor = false;
		uint32_t OwnFlags = 0;     // from the class's own specifiers
		uint32_t ClearedFlags = 0; // inherited flags its specifiers switch off
		uint32_t Flags = 0;        // complete
		std::string ConfigName;
		FMetaData Meta;
		const FHeader* Header = nullptr;
	};

	struct FStructDecl
	{
		std::string Name;
		std::string ParentName;
		int Line = 0;
		int GeneratedBodyLine = 0;
		std::vector<FPropertyDecl> Properties;
		uint32_t StructFlags = 0x00000001u; // STRUCT_Native
		FMetaData Meta;
		const FHeader* Header = nullptr;
	};

	enum class EEnumForm
	{
		Regular,
		Namespaced,
		EnumClass
	};

	struct FEnumeratorDecl
	{
		std::string Name;
		int Line = 0;
	};

	struct FEnumDecl
	{
		std::string Name;
		EEnumForm Form = EEnumForm::EnumClass;
		std::string UnderlyingType; // "" when not written
		int Line = 0;
		std::vector<FEnumeratorDecl> Enumerators;
		FMetaData Meta;
		const FHeader* Header = nullptr;

		std::string GetCppType() const { return Form == EEnumForm::Namespaced ? Name + "::Type" : Name; }
	};

	struct FIncludeDirective
	{
		std::string Path;
		int Line = 0;
	};

	struct FHeader
	{
		std::string Path;               // as given on the command line
		std::string ModuleRelativePath; // "Public/Tutoria/UI_TutoriaList.h"
		std::string IncludePath;        // "Tutoria/UI_TutoriaList.h"
		std::string BaseName;           // "UI_TutoriaList"
		std::string FileId;             // "FID_Coursereel_Public_Tutoria_UI_TutoriaList_h"
		std::vector<FIncludeDirective> Includes;
		std::vector<std::unique_ptr<FClassDecl>> Classes;
		std::vector<std::unique_ptr<FStructDecl>> Structs;
		std::vector<std::unique_ptr<FEnumDecl>> Enums;
		std::vector<std::unique_ptr<FDelegateDecl>> Delegates; // nested ones included
		int FirstMarkerLine = 0;

		bool HasReflectedTypes() const
		{
			return !Classes.empty() || !Structs.empty() || !Enums.empty() || !Delegates.empty();
		}
		bool IncludesOwnGeneratedHeader() const;
	};

	// [SECTION] Flag values shared with the runtime (the engine's).

	namespace ClassFlags
	{
		constexpr uint32_t Abstract = 0x00000001u;
		constexpr uint32_t DefaultConfig = 0x00000002u;
		constexpr uint32_t Config = 0x00000004u;
		constexpr uint32_t Transient = 0x00000008u;
		constexpr uint32_t MatchedSerializers = 0x00000020u;
		constexpr uint32_t ProjectUserConfig = 0x00000040u;
		constexpr uint32_t Native = 0x00000080u;
		constexpr uint32_t NoExport = 0x00000100u;
		constexpr uint32_t NotPlaceable = 0x00000200u;
		constexpr uint32_t PerObjectConfig = 0x00000400u;
		constexpr uint32_t EditInlineNew = 0x00001000u;
		constexpr uint32_t CollapseCategories = 0x00002000u;
		constexpr uint32_t CustomConstructor = 0x00008000u;
		constexpr uint32_t Const = 0x00010000u;
		constexpr uint32_t MinimalAPI = 0x00080000u;
		constexpr uint32_t RequiredAPI = 0x00100000u;
		constexpr uint32_t DefaultToInstanced = 0x00200000u;
		constexpr uint32_t HasInstancedReference = 0x00800000u;
		constexpr uint32_t Hidden = 0x01000000u;
		constexpr uint32_t Deprecated = 0x02000000u;
		constexpr uint32_t HideDropDown = 0x04000000u;
		constexpr uint32_t GlobalUserConfig = 0x08000000u;
		constexpr uint32_t ConfigDoNotCheckDefaults = 0x40000000u;

		/** What a class passes on to its children. */
		constexpr uint32_t Inherit = Transient | DefaultConfig | Config | PerObjectConfig | ConfigDoNotCheckDefaults |
		                             NotPlaceable | Const | HasInstancedReference | Deprecated | DefaultToInstanced |
		                             GlobalUserConfig | ProjectUserConfig | EditInlineNew | CollapseCategories;
	}

	namespace FunctionFlags
	{
		constexpr uint32_t Final = 0x00000001u;
		constexpr uint32_t BlueprintAuthorityOnly = 0x00000004u;
		constexpr uint32_t BlueprintCosmetic = 0x00000008u;
		constexpr uint32_t Exec = 0x00000200u;
		constexpr uint32_t Native = 0x00000400u;
		constexpr uint32_t Event = 0x00000800u;
		constexpr uint32_t Static = 0x00002000u;
		constexpr uint32_t MulticastDelegate = 0x00010000u;
		constexpr uint32_t Public = 0x00020000u;
		constexpr uint32_t Private = 0x00040000u;
		constexpr uint32_t Protected = 0x00080000u;
		constexpr uint32_t Delegate = 0x00100000u;
		constexpr uint32_t HasOutParms = 0x00400000u;
		constexpr uint32_t HasDefaults = 0x00800000u;
		constexpr uint32_t BlueprintCallable = 0x04000000u;
		constexpr uint32_t BlueprintEvent = 0x08000000u;
		constexpr uint32_t BlueprintPure = 0x10000000u;
		constexpr uint32_t Const = 0x40000000u;
	}

	/** Property flags by name and value; generated tables spell them by name. */
	struct FPropertyFlagInfo
	{
		const char* Name;
		uint64_t Value;
	};
	const std::vector<FPropertyFlagInfo>& GetPropertyFlagInfos();
	uint64_t GetPropertyFlagValue(const char* Name);
}
