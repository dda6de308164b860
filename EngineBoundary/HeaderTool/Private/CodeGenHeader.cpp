// The generated header of one reflected header, X.generated.h: forward declarations and the
// GENERATED_BODY macros of its structs and classes.
#include "CodeGen.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace HeaderTool
{
	namespace
	{
		/** "COURSEREEL_UI_TutoriaSystem_generated_h" */
		std::string GuardName(const FModule& Module, const FHeader& Header)
		{
			std::string Guard;
			for (char C : Module.Name)
			{
				Guard += (char)std::toupper((unsigned char)C);
			}
			Guard += "_";
			for (char C : Header.BaseName)
			{
				Guard += std::isalnum((unsigned char)C) ? C : '_';
			}
			return Guard + "_generated_h";
		}

		void WriteMacro(std::ostringstream& Out, const std::string& Name, const std::vector<std::string>& Lines)
		{
			Out << "#define " << Name;
			for (const std::string& Line : Lines)
			{
				Out << " \\\n" << Line;
			}
			Out << "\n\n";
		}

		/** Classes that functions take or return, and enums with a fixed underlying type, declared up front. */
		void WriteForwardDeclarations(std::ostringstream& Out, const FModule& Module, const FHeader& Header)
		{
			// Classes that functions take or return, declared so the generated bodies compile on their own.
			std::set<std::string> Forward;
			auto NoteClass = [&](const FResolvedType& Type)
			{
				if (Type.Kind == EPropertyKind::Object || Type.Kind == EPropertyKind::WeakObject)
				{
					Forward.insert(Type.ClassName);
				}
				else if (Type.Kind == EPropertyKind::Class)
				{
					Forward.insert(Type.MetaClassName);
				}
			};
			for (const std::unique_ptr<FClassDecl>& Class : Header.Classes)
			{
				for (const FFunctionDecl& Function : Class->Functions)
				{
					for (const FParamDecl& Param : Function.Params)
					{
						NoteClass(Param.Resolved);
					}
					if (Function.bHasReturn)
					{
						NoteClass(Function.ResolvedReturn);
					}
				}
			}
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header.Delegates)
			{
				for (const FParamDecl& Param : Delegate->Params)
				{
					NoteClass(Param.Resolved);
				}
			}
			for (const std::string& Name : Forward)
			{
				Out << "class " << Name << ";\n";
			}
			if (!Forward.empty())
			{
				Out << "\n";
			}

			bool bAnyEnumDecl = false;
			for (const std::unique_ptr<FEnumDecl>& Enum : Header.Enums)
			{
				// Only an enum with a fixed underlying type can be declared before its definition.
				if (Enum->Form == EEnumForm::Namespaced ||
				    (Enum->Form == EEnumForm::Regular && Enum->UnderlyingType.empty()))
				{
					continue;
				}
				if (!bAnyEnumDecl)
				{
					Out << "class UEnum;\ntemplate<typename T>\nUEnum* StaticEnum();\n";
					bAnyEnumDecl = true;
				}
				Out << (Enum->Form == EEnumForm::EnumClass ? "enum class " : "enum ") << Enum->Name
				    << (Enum->UnderlyingType.empty() ? "" : " : " + Enum->UnderlyingType) << ";\n";
				Out << "template<>\n" << Module.ApiMacro << " UEnum* StaticEnum<" << Enum->Name << ">();\n";
			}
			if (bAnyEnumDecl)
			{
				Out << "\n";
			}
		}

		/** The GENERATED_BODY of a class: its natives, registration, constructors and access as it leaves them. */
		std::vector<std::string> GetClassBodyLines(const FModule& Module, const FClassDecl& Class)
		{
			std::vector<std::string> Lines;
			std::vector<const FFunctionDecl*> Functions;
			for (const FFunctionDecl& Function : Class.Functions)
			{
				Functions.push_back(&Function);
			}
			std::sort(Functions.begin(), Functions.end(),
			    [](const FFunctionDecl* A, const FFunctionDecl* B) { return A->Name < B->Name; });
			Lines.push_back("public:");
			for (const FFunctionDecl* Function : Functions)
			{
				if (Function->bNative && !Function->bCustomThunk)
				{
					Lines.push_back("\tDECLARE_FUNCTION(exec" + Function->Name + ");");
				}
			}
			for (const FFunctionDecl* Function : Functions)
			{
				const std::string Implementation = Function->Name + "_Implementation";
				if (Function->bNativeEvent &&
				    std::find(Class.DeclaredImplementations.begin(), Class.DeclaredImplementations.end(),
				        Implementation) == Class.DeclaredImplementations.end())
				{
					std::string Params;
					for (const FParamDecl& Param : Function->Params)
					{
						Params += (Params.empty() ? "" : ", ") + Param.DeclaredText;
					}
					Lines.push_back("\tvirtual " + Function->ReturnDeclaredText + " " + Implementation + "(" + Params +
					                ")" + (Function->bConst ? " const" : "") + ";");
				}
			}
			if (Lines.size() == 1)
			{
				Lines.clear(); // no native functions: nothing public before the registration section
			}
			Lines.push_back("private:");
			Lines.push_back("\tstatic void StaticRegisterNatives" + Class.Name + "();");
			Lines.push_back("\tfriend struct " + GetClassConstructName(Class.Name) + "_Statics;");
			Lines.push_back("public:");
			const std::string Api = Class.ApiMacro.empty() ? "NO_API" : Class.ApiMacro;
			char Flags[16];
			std::snprintf(Flags, sizeof(Flags), "0x%08Xu", Class.Flags);
			Lines.push_back("\tDECLARE_CLASS(" + Class.Name + ", " + Class.ParentName + ", " + Flags +
			                ", CASTCLASS_None, TEXT(\"" + Module.Package + "\"), " + Api + ")");
			if (Class.bHasObjectInitializerConstructor || !Class.bHasDefaultConstructor)
			{
				Lines.push_back("\tDEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(" + Class.Name + ")");
			}
			else
			{
				Lines.push_back("\tDEFINE_DEFAULT_CONSTRUCTOR_CALL(" + Class.Name + ")");
			}
			if (!Class.bHasObjectInitializerConstructor && !Class.bHasDefaultConstructor)
			{
				Lines.push_back("\tNO_API " + Class.Name +
				                "(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : "
				                "Super(ObjectInitializer) {}");
			}
			Lines.push_back("private:");
			Lines.push_back("\tNO_API " + Class.Name + "(" + Class.Name + "&&);");
			Lines.push_back("\tNO_API " + Class.Name + "(const " + Class.Name + "&);");
			if (!Class.bHasDestructor)
			{
				Lines.push_back("public:");
				Lines.push_back("\tNO_API virtual ~" + Class.Name + "();");
			}
			Lines.push_back("private:");
			return Lines;
		}
	}

	std::string GenerateHeaderFile(const FModule& Module, const FHeader& Header, const FTypeRegistry& Registry)
	{
		std::ostringstream Out;
		const std::string Guard = GuardName(Module, Header);
		Out << "// Reflection declarations of " << Header.ModuleRelativePath << " (module " << Module.Name
		    << "), generated by HeaderTool. Do not edit.\n";
		Out << "#include \"UObject/ObjectMacros.h\"\n#include \"UObject/ScriptMacros.h\"\n\n";
		Out << "#ifdef " << Guard << "\n#error \"" << Header.BaseName
		    << ".generated.h already included, missing '#pragma once' in " << Header.BaseName
		    << ".h\"\n#endif\n#define " << Guard << "\n\n";

		WriteForwardDeclarations(Out, Module, Header);
		for (const std::unique_ptr<FStructDecl>& Struct : Header.Structs)
		{
			WriteMacro(Out, Header.FileId + "_" + std::to_string(Struct->GeneratedBodyLine) + "_GENERATED_BODY",
			    {"\tfriend struct " + GetStructConstructName(Struct->Name) + "_Statics;",
			        "\tstatic class UScriptStruct* StaticStruct();"});
		}

		for (const std::unique_ptr<FClassDecl>& Class : Header.Classes)
		{
			WriteMacro(Out, Header.FileId + "_" + std::to_string(Class->GeneratedBodyLine) + "_GENERATED_BODY",
			    GetClassBodyLines(Module, *Class));
		}
		(void)Registry;

		Out << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << Header.FileId << "\n";
		return Out.str();
	}
}
