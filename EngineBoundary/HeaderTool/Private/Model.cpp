/*
 * Turns parsed types back into C++ text and keeps the table that ties property flag names to their
 * bits. GetDecayedText and GetDeclaredText share one recursive renderer and differ in a single
 * switch, which drops the outermost const and reference marks. GetPropertyFlagValue searches the
 * table that GetPropertyFlagInfos hands out, so a flag added there is known to both.
 */
#include "Model.h"

namespace HeaderTool
{
	namespace
	{
		// For const FString& the decayed text is "FString" and the declared text "const FString&".
		// For const UFoo* const the decayed text is "const UFoo*".
		std::string RenderType(const FTypeRef& Type, bool bDecayed)
		{
			std::string Text;
			// const in front of a pointer belongs to the pointee and thus to the type, so decaying
			// removes it just when PointerDepth is 0.
			if (Type.bConst && (!bDecayed || Type.PointerDepth > 0))
			{
				Text += "const ";
			}
			Text += Type.Name;
			if (!Type.Args.empty())
			{
				Text += "<";
				for (size_t Index = 0; Index < Type.Args.size(); ++Index)
				{
					// Decay reaches the outer type alone. A const or reference inside the angle
					// brackets selects a different template instance, so it has to stay.
					Text += (Index ? ", " : "") + RenderType(Type.Args[Index], false);
				}
				Text += ">";
			}
			for (int Index = 0; Index < Type.PointerDepth; ++Index)
			{
				Text += "*";
			}
			if (Type.bConstPointer && !bDecayed)
			{
				Text += " const";
			}
			if (!bDecayed)
			{
				Text += Type.bRef ? "&" : Type.bRValueRef ? "&&" : "";
			}
			return Text;
		}
	}

	std::string FTypeRef::GetDecayedText() const
	{
		return RenderType(*this, true);
	}

	std::string FTypeRef::GetDeclaredText() const
	{
		return RenderType(*this, false);
	}

	bool FHeader::IncludesOwnGeneratedHeader() const
	{
		// For BaseName "UI_TutoriaList" this is "UI_TutoriaList.generated.h". The comparison is
		// exact, so a path with a directory in front or in different letter case does not count.
		const std::string Wanted = BaseName + ".generated.h";
		for (const FIncludeDirective& Include : Includes)
		{
			if (Include.Path == Wanted)
			{
				return true;
			}
		}
		return false;
	}

	// The table is built on the first call and lives until the program ends, so callers may keep
	// the reference.
	const std::vector<FPropertyFlagInfo>& GetPropertyFlagInfos()
	{
		// In bit order, so a flags word always renders the same way.
		static const std::vector<FPropertyFlagInfo> Infos = {
		    {"CPF_Edit", 0x0000000000000001ull},
		    {"CPF_ConstParm", 0x0000000000000002ull},
		    {"CPF_BlueprintVisible", 0x0000000000000004ull},
		    {"CPF_ExportObject", 0x0000000000000008ull},
		    {"CPF_BlueprintReadOnly", 0x0000000000000010ull},
		    {"CPF_Net", 0x0000000000000020ull},
		    {"CPF_EditFixedSize", 0x0000000000000040ull},
		    {"CPF_Parm", 0x0000000000000080ull},
		    {"CPF_OutParm", 0x0000000000000100ull},
		    {"CPF_ZeroConstructor", 0x0000000000000200ull},
		    {"CPF_ReturnParm", 0x0000000000000400ull},
		    {"CPF_DisableEditOnTemplate", 0x0000000000000800ull},
		    {"CPF_Transient", 0x0000000000002000ull},
		    {"CPF_Config", 0x0000000000004000ull},
		    {"CPF_DisableEditOnInstance", 0x0000000000010000ull},
		    {"CPF_EditConst", 0x0000000000020000ull},
		    {"CPF_GlobalConfig", 0x0000000000040000ull},
		    {"CPF_InstancedReference", 0x0000000000080000ull},
		    {"CPF_DuplicateTransient", 0x0000000000200000ull},
		    {"CPF_SaveGame", 0x0000000001000000ull},
		    {"CPF_NoClear", 0x0000000002000000ull},
		    {"CPF_ReferenceParm", 0x0000000008000000ull},
		    {"CPF_BlueprintAssignable", 0x0000000010000000ull},
		    {"CPF_Deprecated", 0x0000000020000000ull},
		    {"CPF_IsPlainOldData", 0x0000000040000000ull},
		    {"CPF_RepSkip", 0x0000000080000000ull},
		    {"CPF_RepNotify", 0x0000000100000000ull},
		    {"CPF_Interp", 0x0000000200000000ull},
		    {"CPF_NonTransactional", 0x0000000400000000ull},
		    {"CPF_EditorOnly", 0x0000000800000000ull},
		    {"CPF_NoDestructor", 0x0000001000000000ull},
		    {"CPF_AutoWeak", 0x0000004000000000ull},
		    {"CPF_ContainsInstancedReference", 0x0000008000000000ull},
		    {"CPF_AssetRegistrySearchable", 0x0000010000000000ull},
		    {"CPF_SimpleDisplay", 0x0000020000000000ull},
		    {"CPF_AdvancedDisplay", 0x0000040000000000ull},
		    {"CPF_Protected", 0x0000080000000000ull},
		    {"CPF_BlueprintCallable", 0x0000100000000000ull},
		    {"CPF_BlueprintAuthorityOnly", 0x0000200000000000ull},
		    {"CPF_TextExportTransient", 0x0000400000000000ull},
		    {"CPF_NonPIEDuplicateTransient", 0x0000800000000000ull},
		    {"CPF_ExposeOnSpawn", 0x0001000000000000ull},
		    {"CPF_PersistentInstance", 0x0002000000000000ull},
		    {"CPF_UObjectWrapper", 0x0004000000000000ull},
		    {"CPF_HasGetValueTypeHash", 0x0008000000000000ull},
		    {"CPF_NativeAccessSpecifierPublic", 0x0010000000000000ull},
		    {"CPF_NativeAccessSpecifierProtected", 0x0020000000000000ull},
		    {"CPF_NativeAccessSpecifierPrivate", 0x0040000000000000ull},
		    {"CPF_SkipSerialization", 0x0080000000000000ull},
		};
		return Infos;
	}

	// Compares by content, case included. An unknown name gives 0, which no entry uses, so a
	// caller can tell it from a real flag.
	uint64_t GetPropertyFlagValue(const char* Name)
	{
		for (const FPropertyFlagInfo& Info : GetPropertyFlagInfos())
		{
			if (std::string(Info.Name) == Name)
			{
				return Info.Value;
			}
		}
		return 0;
	}
}
