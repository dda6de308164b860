// The generated module file, <Module>.gen.cpp: its layout, and the text helpers of the generator.
#include "CodeGen.h"

#include "CodeGenInternal.h"
#include "Crc32.h"

#include <algorithm>
#include <cstdio>

namespace HeaderTool
{
	std::string EscapeCString(const std::string& Text)
	{
		std::string Result;
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			const unsigned char C = (unsigned char)Text[Index];
			switch (C)
			{
				case '\\':
					Result += "\\\\";
					break;
				case '"':
					Result += "\\\"";
					break;
				case '\n':
					Result += "\\n";
					break;
				case '\t':
					Result += "\\t";
					break;
				case '\r':
					Result += "\\r";
					break;
				case '?':
					// Keeps "??x" from reading as a trigraph under older language modes.
					Result += (Index + 1 < Text.size() && Text[Index + 1] == '?') ? "?\\" : "?";
					break;
				default:
					if (C < 0x20 || C == 0x7F)
					{
						char Octal[8];
						std::snprintf(Octal, sizeof(Octal), "\\%03o", C);
						Result += Octal;
					}
					else
					{
						Result += (char)C;
					}
					break;
			}
		}
		return Result;
	}

	/** A typed construct function where the tables store an object one: an adapter, never a cast pointer. */
	std::string AsObjectConstruct(const std::string& ObjectType, const std::string& ConstructName)
	{
		return std::string("&") + Gen + "TConstructAsObject<" + ObjectType + ", &" + ConstructName + ">";
	}
	bool AnyPropertyHasMeta(const std::vector<FPropertyDecl>& Properties)
	{
		return std::any_of(
		    Properties.begin(), Properties.end(), [](const FPropertyDecl& Property) { return !Property.Meta.empty(); });
	}

	std::string Hex32(uint32_t Value)
	{
		char Buffer[16];
		std::snprintf(Buffer, sizeof(Buffer), "0x%08X", Value);
		return Buffer;
	}

	std::string PropertyFlagsText(uint64_t Flags)
	{
		std::string Text;
		for (const FPropertyFlagInfo& Info : GetPropertyFlagInfos())
		{
			if (Flags & Info.Value)
			{
				Text += (Text.empty() ? "" : " | ") + std::string(Info.Name);
			}
		}
		return Text.empty() ? "CPF_None" : Text;
	}

	const char* KindName(EPropertyKind Kind)
	{
		switch (Kind)
		{
			case EPropertyKind::Byte:
				return "Byte";
			case EPropertyKind::Int8:
				return "Int8";
			case EPropertyKind::Int16:
				return "Int16";
			case EPropertyKind::Int:
				return "Int";
			case EPropertyKind::Int64:
				return "Int64";
			case EPropertyKind::UInt16:
				return "UInt16";
			case EPropertyKind::UInt32:
				return "UInt32";
			case EPropertyKind::UInt64:
				return "UInt64";
			case EPropertyKind::Float:
				return "Float";
			case EPropertyKind::Double:
				return "Double";
			case EPropertyKind::Bool:
				return "Bool";
			case EPropertyKind::Str:
				return "Str";
			case EPropertyKind::Name:
				return "Name";
			case EPropertyKind::Text:
				return "Text";
			case EPropertyKind::Object:
				return "Object";
			case EPropertyKind::WeakObject:
				return "WeakObject";
			case EPropertyKind::Class:
				return "Class";
			case EPropertyKind::Struct:
				return "Struct";
			case EPropertyKind::Enum:
				return "Enum";
			case EPropertyKind::Array:
				return "Array";
			case EPropertyKind::Delegate:
				return "InlineMulticastDelegate";
		}
		return "Int";
	}

	/** The property class whose P_GET_PROPERTY reads a value of a plain kind. */
	const char* PropertyClassName(EPropertyKind Kind)
	{
		switch (Kind)
		{
			case EPropertyKind::Byte:
				return "FByteProperty";
			case EPropertyKind::Int8:
				return "FInt8Property";
			case EPropertyKind::Int16:
				return "FInt16Property";
			case EPropertyKind::Int:
				return "FIntProperty";
			case EPropertyKind::Int64:
				return "FInt64Property";
			case EPropertyKind::UInt16:
				return "FUInt16Property";
			case EPropertyKind::UInt32:
				return "FUInt32Property";
			case EPropertyKind::UInt64:
				return "FUInt64Property";
			case EPropertyKind::Float:
				return "FFloatProperty";
			case EPropertyKind::Double:
				return "FDoubleProperty";
			case EPropertyKind::Str:
				return "FStrProperty";
			case EPropertyKind::Name:
				return "FNameProperty";
			case EPropertyKind::Text:
				return "FTextProperty";
			default:
				return "FProperty";
		}
	}

	/** Values the runtime cannot treat as plain bytes get their C++ operations. */
	bool NeedsTypeOps(EPropertyKind Kind)
	{
		return Kind == EPropertyKind::Array || Kind == EPropertyKind::Delegate || Kind == EPropertyKind::Str ||
		       Kind == EPropertyKind::Text || Kind == EPropertyKind::Struct || Kind == EPropertyKind::WeakObject;
	}

	std::string MetaArrayParams(const std::string& ArrayName)
	{
		return "METADATA_PARAMS(" + ArrayName + ", UE_ARRAY_COUNT(" + ArrayName + "))";
	}

	std::string NoRegister(const std::string& ClassName)
	{
		return GetClassConstructName(ClassName) + "_NoRegister";
	}

	std::string FModuleWriter::Run()
	{
		std::vector<const FHeader*> Headers;
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			if (Header->HasReflectedTypes())
			{
				Headers.push_back(Header.get());
			}
		}
		const std::vector<std::pair<std::string, std::string>> OwnDecls = CollectOwnDeclarations(Headers);
		std::vector<std::string> Sections;
		std::vector<std::string> ClassRecords;
		WriteSections(Headers, Sections, ClassRecords);

		std::string Body;
		for (const std::string& Section : Sections)
		{
			Body += Section;
		}
		std::string Declarations;
		for (const FHeader* Header : Headers)
		{
			Declarations += GenerateHeaderFile(Module, *Header, Registry);
		}

		std::ostringstream Out;
		Out << "// Reflection data of module " << Module.Name << ", generated by HeaderTool. Do not edit.\n";
		Out << "#include \"UObject/GeneratedCppIncludes.h\"\n";
		for (const FHeader* Header : Headers)
		{
			Out << "#include \"" << Header->IncludePath << "\"\n";
		}
		Out << "\n#ifdef __GNUC__\n"
		    << "// Member offsets of UObject classes come from offsetof, which GCC flags for classes with "
		       "virtuals.\n"
		    << "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n#endif\n\n";
		Out << "void EmptyLinkFunctionForGeneratedCode" << Module.Name << "()\n{\n}\n\n";
		WriteConstructDeclarations(Out, OwnDecls);

		Out << "\n// [SECTION] Package\n";
		Out << "UPackage* " << GetPackageConstructName(Module.Package) << "()\n{\n"
		    << "\tstatic UPackage* ReturnPackage = nullptr;\n\tif (!ReturnPackage)\n\t{\n"
		    << "\t\tstatic const " << Gen << "FPackageParams PackageParams = {\"" << Module.Package
		    << "\", PKG_CompiledIn, " << Hex32(Crc32(Body)) << "u, " << Hex32(Crc32(Declarations))
		    << "u,\n\t\t\tMETADATA_PARAMS(nullptr, 0)};\n"
		    << "\t\t" << Gen << "ConstructUPackage(ReturnPackage, PackageParams);\n\t}\n\treturn ReturnPackage;\n}\n";

		for (const std::string& Section : Sections)
		{
			Out << "\n" << Section;
		}
		if (!ClassRecords.empty())
		{
			Out << "\n// [SECTION] Deferred registration, each class after its parent\n";
			for (const std::string& Record : ClassRecords)
			{
				Out << Record << "\n";
			}
		}
		return Out.str();
	}

	/** The construct functions the module defines, with their return types; they go in OwnSymbols too. */
	std::vector<std::pair<std::string, std::string>> FModuleWriter::CollectOwnDeclarations(
	    const std::vector<const FHeader*>& Headers)
	{
		std::vector<std::pair<std::string, std::string>> OwnDecls;
		for (const FHeader* Header : Headers)
		{
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header->Delegates)
			{
				OwnDecls.push_back(
				    {"UFunction*", GetDelegateConstructName(Module.Name, Delegate->OuterClass, Delegate->Name)});
			}
			for (const std::unique_ptr<FEnumDecl>& Enum : Header->Enums)
			{
				OwnDecls.push_back({"UEnum*", GetEnumConstructName(Module.Name, Enum->Name)});
			}
			for (const std::unique_ptr<FStructDecl>& Struct : Header->Structs)
			{
				OwnDecls.push_back({"UScriptStruct*", GetStructConstructName(Struct->Name)});
			}
		}
		for (const FClassDecl* Class : Module.ClassOrder)
		{
			OwnDecls.push_back({"UClass*", NoRegister(Class->Name)});
			OwnDecls.push_back({"UClass*", GetClassConstructName(Class->Name)});
		}
		for (const auto& Decl : OwnDecls)
		{
			OwnSymbols.insert(Decl.second);
		}
		return OwnDecls;
	}

	/** Delegates, enums, structs, then classes in their order; a class's deferred registration goes to ClassRecords. */
	void FModuleWriter::WriteSections(const std::vector<const FHeader*>& Headers, std::vector<std::string>& Sections,
	    std::vector<std::string>& ClassRecords)
	{
		for (const FHeader* Header : Headers)
		{
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header->Delegates)
			{
				Sections.push_back(WriteDelegate(*Delegate));
			}
		}
		for (const FHeader* Header : Headers)
		{
			for (const std::unique_ptr<FEnumDecl>& Enum : Header->Enums)
			{
				Sections.push_back(WriteEnum(*Enum));
			}
		}
		for (const FHeader* Header : Headers)
		{
			for (const std::unique_ptr<FStructDecl>& Struct : Header->Structs)
			{
				Sections.push_back(WriteStruct(*Struct));
			}
		}
		for (const FClassDecl* Class : Module.ClassOrder)
		{
			uint32_t Hash = 0;
			Sections.push_back(WriteClass(*Class, Hash));
			ClassRecords.push_back("static FRegisterCompiledInClass Z_CompiledInDefer_UClass_" + Class->Name +
			                       "(TEXT(\"" + Class->Name + "\"), TEXT(\"" + Module.Package + "\"), &" +
			                       GetClassConstructName(Class->Name) + ", sizeof(" + Class->Name + "), " +
			                       Hex32(Hash) + "u);");
		}
	}

	/** The module's own construct functions, exported, then the other modules' it refers to, imported: a module
	 * sees another's functions only through that module's exports. */
	void FModuleWriter::WriteConstructDeclarations(
	    std::ostringstream& Out, const std::vector<std::pair<std::string, std::string>>& OwnDecls) const
	{
		Out << "// [SECTION] Construct functions of this module\n";
		Out << Module.ApiMacro << " UPackage* " << GetPackageConstructName(Module.Package) << "();\n";
		for (const auto& Decl : OwnDecls)
		{
			Out << Module.ApiMacro << " " << Decl.first << " " << Decl.second << "();\n";
		}
		bool bAnyForeign = false;
		for (const auto& Reference : References)
		{
			if (!OwnSymbols.count(Reference.first))
			{
				if (!bAnyForeign)
				{
					Out << "\n// [SECTION] Construct functions of other modules\n";
					bAnyForeign = true;
				}
				Out << "DLLIMPORT " << Reference.second << " " << Reference.first << "();\n";
			}
		}
	}

	std::string GenerateModuleFile(const FModule& Module, const FTypeRegistry& Registry)
	{
		FModuleWriter Writer(Module, Registry);
		return Writer.Run();
	}
}
