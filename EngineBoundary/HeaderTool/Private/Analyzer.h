// The types a module can use (its own, earlier modules' from their manifests, and the core ones),
// and the second pass over a module: type resolution, property flags, class flags and class order.
#pragma once

#include "Diagnostics.h"
#include "Model.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HeaderTool
{
	struct FModule
	{
		std::string Name;                              // "Coursereel"
		std::string Package;                           // "/Script/Coursereel"
		std::string ApiMacro;                          // "COURSEREEL_API"
		std::vector<std::unique_ptr<FHeader>> Headers; // sorted by module-relative path
		std::vector<FClassDecl*> ClassOrder;           // each class after its parent, headers in order
	};

	struct FKnownClass
	{
		std::string Name;
		std::string Parent;
		std::string Module;
		std::string Package;
		std::string IncludePath;
		uint32_t Flags = 0;         // complete
		FClassDecl* Decl = nullptr; // set for the module being processed
	};

	struct FKnownStruct
	{
		std::string Name;
		std::string Module;
		std::string IncludePath;
		bool bCore = false; // one of the core value structs CoreUObject describes
		FStructDecl* Decl = nullptr;
	};

	struct FKnownEnum
	{
		std::string Name;
		std::string Module;
		EEnumForm Form = EEnumForm::EnumClass;
		std::string UnderlyingType;
		FEnumDecl* Decl = nullptr;
	};

	struct FKnownDelegate
	{
		std::string Name;       // "FOnSelectionChangedEvent"
		std::string OuterClass; // "UComboBoxString" or ""
		std::string Module;
		std::vector<std::pair<std::string, std::string>> Params; // declared type, name
		FDelegateDecl* Decl = nullptr;

		std::string GetQualifiedName() const { return OuterClass.empty() ? Name : OuterClass + "::" + Name; }
	};

	// [SECTION] Names of generated functions, shared by the generator and the manifests.

	std::string GetPackageConstructName(const std::string& Package);
	std::string GetClassConstructName(const std::string& ClassName);
	std::string GetStructConstructName(const std::string& StructName);
	std::string GetEnumConstructName(const std::string& Module, const std::string& EnumName);
	std::string GetDelegateConstructName(
	    const std::string& Module, const std::string& OuterClass, const std::string& DelegateName);
	/** "UI_TutoriaSystem" for "UUI_TutoriaSystem", "Timespan" for "FTimespan". */
	std::string StripPrefix(const std::string& Name);

	class FTypeRegistry
	{
	public:
		FTypeRegistry();

		/** Adds the types an earlier module's manifest lists. Faults are reported against Path. */
		bool LoadManifest(const std::string& Path, const std::string& CurrentModule, FDiagnostics& Diagnostics);
		/** Registers the module's own declarations; reports names declared twice. */
		bool AddModule(FModule& Module, FDiagnostics& Diagnostics);
		/** Resolves every type, computes flags and orders the classes. */
		bool Analyze(FModule& Module, FDiagnostics& Diagnostics);
		/** The manifest JSON text for the analysed module. */
		std::string BuildManifest(const FModule& Module) const;

		const FKnownClass* FindClass(const std::string& Name) const;
		const FKnownStruct* FindStruct(const std::string& Name) const;
		const FKnownEnum* FindEnum(const std::string& Name) const;
		/** Looks a delegate up as written inside OwnerClass (nested ones of it and its parents first). */
		const FKnownDelegate* FindDelegate(const std::string& Name, const std::string& OwnerClass) const;

	private:
		std::map<std::string, FKnownClass> Classes;
		std::map<std::string, FKnownStruct> Structs;
		std::map<std::string, FKnownEnum> Enums;
		std::map<std::string, FKnownDelegate> Delegates; // by qualified name

		struct FResolveContext
		{
			const std::string* File;
			std::string OwnerClass;
			bool bParam = false;
		};
		bool ResolveType(const FTypeRef& Type, const FResolveContext& Context, bool bInner, FResolvedType& Out,
		    std::string& OutError) const;
		bool ResolveArray(
		    const FTypeRef& Type, const FResolveContext& Context, FResolvedType& Out, std::string& OutError) const;
		/** TSubclassOf<T> and TWeakObjectPtr<T>. */
		bool ResolveClassTemplate(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const;
		bool ResolveEnumAsByte(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const;
		bool ResolveObjectPointer(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const;
		bool ResolveEnum(const FTypeRef& Type, const FKnownEnum& Enum, bool bTypeSuffix, const FResolveContext& Context,
		    FResolvedType& Out, std::string& OutError) const;
		bool ResolveProperty(FPropertyDecl& Property, const FResolveContext& Context, FDiagnostics& Diagnostics) const;
		bool ResolveParams(std::vector<FParamDecl>& Params, const FResolveContext& Context, const std::string& Owner,
		    FDiagnostics& Diagnostics) const;
		bool OrderClasses(FModule& Module, FDiagnostics& Diagnostics);
		void ComputeClassFlags(FModule& Module, bool bWithProperties);
	};

	/** Type-derived property flags (plain data, hashing, object wrappers). */
	uint64_t GetTypePropertyFlags(const FResolvedType& Type, const FTypeRegistry& Registry);
}
