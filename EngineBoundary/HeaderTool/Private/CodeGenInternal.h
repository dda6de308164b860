// What the generator's source files share: the module file's writer, FModuleWriter, whose parts are in
// CodeGen.cpp (the file's layout), CodeGenProperties.cpp (property and parameter tables) and
// CodeGenTypes.cpp (functions, delegates, enums, structs and classes), and the text helpers they use.
#pragma once

#include "Analyzer.h"
#include "CodeGen.h"
#include "Model.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace HeaderTool
{
	/** The namespace of the runtime's construction parameters, as the generated tables name it. */
	inline constexpr const char* Gen = "UECodeGen_Private::";
	inline constexpr const char* PropertyObjectFlags = "RF_Public | RF_Transient | RF_MarkAsNative";

	/** A typed construct function where the tables store an object one: an adapter, never a cast pointer. */
	std::string AsObjectConstruct(const std::string& ObjectType, const std::string& ConstructName);
	bool AnyPropertyHasMeta(const std::vector<FPropertyDecl>& Properties);
	std::string Hex32(uint32_t Value);
	std::string PropertyFlagsText(uint64_t Flags);
	const char* KindName(EPropertyKind Kind);
	/** The property class whose P_GET_PROPERTY reads a value of a plain kind. */
	const char* PropertyClassName(EPropertyKind Kind);
	/** Values the runtime cannot treat as plain bytes get their C++ operations. */
	bool NeedsTypeOps(EPropertyKind Kind);
	std::string MetaArrayParams(const std::string& ArrayName);
	std::string NoRegister(const std::string& ClassName);
	/** The C++ struct a function's or delegate's parameters travel in. */
	std::string ParmsStructText(
	    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType);

	/** One row of a property table before it is written out. */
	struct FPropertyRow
	{
		std::string Name;
		uint64_t Flags = 0;
		const FResolvedType* Type = nullptr;
		std::string ArrayDim = "1";
		std::string Offset;
		std::string Size;
		std::string SetBit = "nullptr";
		std::string TypeOpsType; // the C++ type TTypeOps is instantiated with
		std::string MetaArray;   // "" when none
	};

	/** The gen.cpp being assembled: its sections and the construct functions it refers to. */
	class FModuleWriter
	{
	public:
		FModuleWriter(const FModule& InModule, const FTypeRegistry& InRegistry) : Module(InModule), Registry(InRegistry)
		{
		}

		std::string Run();

	private:
		const FModule& Module;
		const FTypeRegistry& Registry;
		// Construct functions referred to, by name, with their return type.
		std::map<std::string, std::string> References;
		std::set<std::string> OwnSymbols;

		void Reference(const std::string& Symbol, const char* ReturnType) { References[Symbol] = ReturnType; }

		std::string EnumModule(const std::string& EnumName) const
		{
			const FKnownEnum* Enum = Registry.FindEnum(EnumName);
			return Enum ? Enum->Module : Module.Name;
		}

		std::string DelegateConstruct(const std::string& QualifiedName) const
		{
			const FKnownDelegate* Delegate = Registry.FindDelegate(QualifiedName, std::string());
			return Delegate ? GetDelegateConstructName(Delegate->Module, Delegate->OuterClass, Delegate->Name)
			                : std::string("nullptr");
		}

		void WriteRow(std::ostringstream& Out, const FPropertyRow& Row);
		void WriteRows(std::ostringstream& Out, const FResolvedType& Type, FPropertyRow Row);
		void WriteMetaArray(std::ostringstream& Out, const std::string& Qualified, const FMetaData& Meta);
		std::string WriteParamsStatics(std::ostringstream& Out, const std::string& StaticsName,
		    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType,
		    std::vector<FPropertyRow>& OutRows);
		void WriteFunctionConstruct(std::ostringstream& Out, const std::string& ConstructName,
		    const std::string& OuterType, const std::string& OuterConstruct, const std::string& FunctionName,
		    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType,
		    uint32_t Flags, const FMetaData& Meta);

		std::string WriteDelegate(const FDelegateDecl& Delegate);
		std::string WriteEnum(const FEnumDecl& Enum);
		std::string WriteStruct(const FStructDecl& Struct);
		std::string WriteClass(const FClassDecl& Class, uint32_t& OutHash);
		void WriteClassFunctions(std::ostringstream& Out, const FClassDecl& Class,
		    const std::vector<const FFunctionDecl*>& Functions, const std::string& Construct);
		void WriteClassStatics(std::ostringstream& Out, const FClassDecl& Class,
		    const std::vector<const FFunctionDecl*>& Functions, const std::string& Construct);
		void WriteExecThunk(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function);
		void WriteEventBody(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function);
		void WriteMemberRows(std::ostringstream& Out, const std::string& Owner, const std::string& StaticsName,
		    const std::vector<FPropertyDecl>& Properties);
		void WriteMemberStaticsDecls(std::ostringstream& Out, const std::vector<FPropertyDecl>& Properties);

		std::vector<std::pair<std::string, std::string>> CollectOwnDeclarations(
		    const std::vector<const FHeader*>& Headers);
		void WriteSections(const std::vector<const FHeader*>& Headers, std::vector<std::string>& Sections,
		    std::vector<std::string>& ClassRecords);
		void WriteConstructDeclarations(
		    std::ostringstream& Out, const std::vector<std::pair<std::string, std::string>>& OwnDecls) const;
	};
}
