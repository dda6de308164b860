#include "CodeGen.h"

#include "Crc32.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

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

	namespace
	{
		const char* const Gen = "UECodeGen_Private::";

		/** A typed construct function where the tables store an object one: an adapter, never a cast pointer. */
		std::string AsObjectConstruct(const std::string& ObjectType, const std::string& ConstructName)
		{
			return std::string("&") + Gen + "TConstructAsObject<" + ObjectType + ", &" + ConstructName + ">";
		}
		const char* const PropertyObjectFlags = "RF_Public | RF_Transient | RF_MarkAsNative";

		bool AnyPropertyHasMeta(const std::vector<FPropertyDecl>& Properties)
		{
			return std::any_of(Properties.begin(), Properties.end(),
			    [](const FPropertyDecl& Property) { return !Property.Meta.empty(); });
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

		std::string NoRegister(const std::string& ClassName)
		{
			return GetClassConstructName(ClassName) + "_NoRegister";
		}

		/** The gen.cpp being assembled: its sections and the construct functions it refers to. */
		class FModuleWriter
		{
		public:
			FModuleWriter(const FModule& InModule, const FTypeRegistry& InRegistry)
			    : Module(InModule), Registry(InRegistry)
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
			void WriteExecThunk(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function);
			void WriteEventBody(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function);
			void WriteMemberRows(std::ostringstream& Out, const std::string& Owner, const std::string& StaticsName,
			    const std::vector<FPropertyDecl>& Properties);
			void WriteMemberStaticsDecls(std::ostringstream& Out, const std::vector<FPropertyDecl>& Properties);
		};

		void FModuleWriter::WriteRow(std::ostringstream& Out, const FPropertyRow& Row)
		{
			const FResolvedType& Type = *Row.Type;
			std::string ClassFunc = "nullptr";
			std::string MetaClassFunc = "nullptr";
			std::string StructFunc = "nullptr";
			std::string EnumFunc = "nullptr";
			std::string SignatureFunc = "nullptr";
			std::string TypeOps = "nullptr";
			switch (Type.Kind)
			{
				case EPropertyKind::Object:
				case EPropertyKind::WeakObject:
					ClassFunc = "&" + NoRegister(Type.ClassName);
					Reference(NoRegister(Type.ClassName), "UClass*");
					break;
				case EPropertyKind::Class:
					ClassFunc = "&" + NoRegister("UClass");
					MetaClassFunc = "&" + NoRegister(Type.MetaClassName);
					Reference(NoRegister("UClass"), "UClass*");
					Reference(NoRegister(Type.MetaClassName), "UClass*");
					break;
				case EPropertyKind::Struct:
					StructFunc = "&" + GetStructConstructName(Type.StructName);
					Reference(GetStructConstructName(Type.StructName), "UScriptStruct*");
					break;
				case EPropertyKind::Delegate:
					SignatureFunc = DelegateConstruct(Type.DelegateName);
					if (SignatureFunc != "nullptr")
					{
						Reference(SignatureFunc, "UFunction*");
						SignatureFunc = "&" + SignatureFunc;
					}
					break;
				default:
					break;
			}
			if (!Type.EnumName.empty() && (Type.Kind == EPropertyKind::Enum || Type.Kind == EPropertyKind::Byte))
			{
				const std::string Construct = GetEnumConstructName(EnumModule(Type.EnumName), Type.EnumName);
				EnumFunc = "&" + Construct;
				Reference(Construct, "UEnum*");
			}
			if (NeedsTypeOps(Type.Kind) && !Row.TypeOpsType.empty())
			{
				TypeOps = std::string(Gen) + "TTypeOps<" + Row.TypeOpsType + ">::Get()";
			}
			Out << "\t{\"" << Row.Name << "\", " << PropertyFlagsText(Row.Flags) << ",\n";
			Out << "\t\t" << Gen << "EPropertyGenFlags::" << KindName(Type.Kind) << ", " << PropertyObjectFlags << ", "
			    << Row.ArrayDim << ",\n";
			Out << "\t\t" << Row.Offset << ", " << Row.Size << ",\n";
			Out << "\t\t" << Row.SetBit << ", " << ClassFunc << ", " << MetaClassFunc << ", " << StructFunc << ", "
			    << EnumFunc << ", " << SignatureFunc << ", " << TypeOps << ",\n";
			Out << "\t\t" << (Row.MetaArray.empty() ? "METADATA_PARAMS(nullptr, 0)" : MetaArrayParams(Row.MetaArray))
			    << "},\n";
		}

		/** A value's row and its follow-ups: an array's element, an enum's underlying integer. */
		void FModuleWriter::WriteRows(std::ostringstream& Out, const FResolvedType& Type, FPropertyRow Row)
		{
			Row.Type = &Type;
			WriteRow(Out, Row);
			if (Type.Kind == EPropertyKind::Array)
			{
				const FResolvedType& Inner = *Type.Inner;
				FPropertyRow InnerRow;
				InnerRow.Name = Row.Name;
				if (Inner.Kind == EPropertyKind::Object && Inner.bInstancedClass)
				{
					InnerRow.Flags =
					    GetPropertyFlagValue("CPF_ExportObject") | GetPropertyFlagValue("CPF_InstancedReference");
				}
				InnerRow.Offset = "0";
				InnerRow.Size = "sizeof(" + Inner.StoredType + ")";
				InnerRow.TypeOpsType = Inner.StoredType;
				WriteRows(Out, Inner, InnerRow);
			}
			else if (Type.Kind == EPropertyKind::Enum)
			{
				FResolvedType Underlying;
				Underlying.Kind = Type.UnderlyingKind;
				FPropertyRow UnderlyingRow;
				UnderlyingRow.Name = "UnderlyingType";
				UnderlyingRow.Offset = "0";
				UnderlyingRow.Size = "sizeof(" + Type.UnderlyingType + ")";
				UnderlyingRow.Type = &Underlying;
				WriteRow(Out, UnderlyingRow);
			}
		}

		void FModuleWriter::WriteMetaArray(std::ostringstream& Out, const std::string& Qualified, const FMetaData& Meta)
		{
			Out << "const " << Gen << "FMetaDataPairParam " << Qualified << "[] = {\n";
			for (const auto& Pair : Meta)
			{
				Out << "\t{\"" << EscapeCString(Pair.first) << "\", \"" << EscapeCString(Pair.second) << "\"},\n";
			}
			Out << "};\n";
		}

		void FModuleWriter::WriteMemberStaticsDecls(
		    std::ostringstream& Out, const std::vector<FPropertyDecl>& Properties)
		{
			if (AnyPropertyHasMeta(Properties))
			{
				Out << "#if WITH_EDITORONLY_DATA\n";
				for (const FPropertyDecl& Property : Properties)
				{
					if (!Property.Meta.empty())
					{
						Out << "\tstatic const " << Gen << "FMetaDataPairParam NewProp_" << Property.Name
						    << "_MetaData[];\n";
					}
				}
				Out << "#endif\n";
			}
			for (const FPropertyDecl& Property : Properties)
			{
				if (Property.bBitfield)
				{
					Out << "\tstatic void NewProp_" << Property.Name << "_SetBit(void* Obj);\n";
				}
			}
			if (!Properties.empty())
			{
				Out << "\tstatic const " << Gen << "FPropertyParams PropParams[];\n";
			}
		}

		void FModuleWriter::WriteMemberRows(std::ostringstream& Out, const std::string& Owner,
		    const std::string& StaticsName, const std::vector<FPropertyDecl>& Properties)
		{
			if (Properties.empty())
			{
				return;
			}
			if (AnyPropertyHasMeta(Properties))
			{
				Out << "#if WITH_EDITORONLY_DATA\n";
				for (const FPropertyDecl& Property : Properties)
				{
					if (!Property.Meta.empty())
					{
						WriteMetaArray(Out, StaticsName + "::NewProp_" + Property.Name + "_MetaData", Property.Meta);
					}
				}
				Out << "#endif\n";
			}
			for (const FPropertyDecl& Property : Properties)
			{
				if (Property.bBitfield)
				{
					// The owner is zeroed memory, not yet an object: the sanitizer's type check must not look at it.
					Out << "__attribute__((no_sanitize(\"vptr\"))) void " << StaticsName << "::NewProp_"
					    << Property.Name << "_SetBit(void* Obj)\n{\n\t((" << Owner << "*)Obj)->" << Property.Name
					    << " = 1;\n}\n";
				}
			}
			Out << "const " << Gen << "FPropertyParams " << StaticsName << "::PropParams[] = {\n";
			for (const FPropertyDecl& Property : Properties)
			{
				FPropertyRow Row;
				Row.Name = Property.Name;
				Row.Flags = Property.Flags;
				const std::string Member = Owner + "::" + Property.Name;
				if (Property.bBitfield)
				{
					// A bitfield has no address: the runtime finds its bit through SetBit on a zeroed owner.
					Row.Offset = "0";
					Row.Size = "sizeof(" + Property.Type.Name + ")";
					Row.SetBit = "&NewProp_" + Property.Name + "_SetBit";
				}
				else
				{
					Row.Offset = "STRUCT_OFFSET(" + Owner + ", " + Property.Name + ")";
					Row.Size = Property.ArrayDim.empty() ? "sizeof(" + Member + ")" : "sizeof(" + Member + "[0])";
				}
				if (!Property.ArrayDim.empty())
				{
					Row.ArrayDim = "(int32)UE_ARRAY_COUNT(" + Member + ")";
				}
				Row.TypeOpsType = Property.ArrayDim.empty() ? "decltype(" + Member + ")" : Property.Resolved.StoredType;
				if (!Property.Meta.empty())
				{
					Row.MetaArray = "NewProp_" + Property.Name + "_MetaData";
				}
				WriteRows(Out, Property.Resolved, Row);
			}
			Out << "};\n";
		}

		/** Declares and defines the parameter table of a function or delegate; returns the Statics body. */
		std::string FModuleWriter::WriteParamsStatics(std::ostringstream& Out, const std::string& StaticsName,
		    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType,
		    std::vector<FPropertyRow>& OutRows)
		{
			std::ostringstream Decls;
			const uint64_t Parm = GetPropertyFlagValue("CPF_Parm");
			std::vector<const FParamDecl*> WithMeta;
			for (const FParamDecl& Param : Params)
			{
				FPropertyRow Row;
				Row.Name = Param.Name;
				Row.Flags = Parm | GetTypePropertyFlags(Param.Resolved, Registry);
				if (Param.bConstRef)
				{
					Row.Flags |= GetPropertyFlagValue("CPF_ConstParm") | GetPropertyFlagValue("CPF_ReferenceParm");
				}
				else if (Param.bOut)
				{
					Row.Flags |= GetPropertyFlagValue("CPF_OutParm") | GetPropertyFlagValue("CPF_ReferenceParm");
				}
				else if (Param.bConst)
				{
					Row.Flags |= GetPropertyFlagValue("CPF_ConstParm");
				}
				Row.Type = &Param.Resolved;
				Row.Offset = "STRUCT_OFFSET(" + ParmsName + ", " + Param.Name + ")";
				Row.Size = "sizeof(" + ParmsName + "::" + Param.Name + ")";
				Row.TypeOpsType = "decltype(" + ParmsName + "::" + Param.Name + ")";
				if (Param.bConstRef || (Param.bConst && Param.Type.PointerDepth > 0))
				{
					Row.MetaArray = "NewProp_" + Param.Name + "_MetaData";
					WithMeta.push_back(&Param);
				}
				OutRows.push_back(Row);
			}
			if (ReturnType)
			{
				FPropertyRow Row;
				Row.Name = "ReturnValue";
				Row.Flags = Parm | GetPropertyFlagValue("CPF_OutParm") | GetPropertyFlagValue("CPF_ReturnParm") |
				            GetTypePropertyFlags(*ReturnType, Registry);
				Row.Type = ReturnType;
				Row.Offset = "STRUCT_OFFSET(" + ParmsName + ", ReturnValue)";
				Row.Size = "sizeof(" + ParmsName + "::ReturnValue)";
				Row.TypeOpsType = "decltype(" + ParmsName + "::ReturnValue)";
				OutRows.push_back(Row);
			}
			if (!WithMeta.empty())
			{
				Decls << "#if WITH_EDITORONLY_DATA\n";
				for (const FParamDecl* Param : WithMeta)
				{
					Decls << "\tstatic const " << Gen << "FMetaDataPairParam NewProp_" << Param->Name
					      << "_MetaData[];\n";
				}
				Decls << "#endif\n";
				Out << "#if WITH_EDITORONLY_DATA\n";
				for (const FParamDecl* Param : WithMeta)
				{
					WriteMetaArray(Out, StaticsName + "::NewProp_" + Param->Name + "_MetaData", {{"NativeConst", ""}});
				}
				Out << "#endif\n";
			}
			if (!OutRows.empty())
			{
				Decls << "\tstatic const " << Gen << "FPropertyParams PropParams[];\n";
				Out << "const " << Gen << "FPropertyParams " << StaticsName << "::PropParams[] = {\n";
				for (const FPropertyRow& Row : OutRows)
				{
					WriteRows(Out, *Row.Type, Row);
				}
				Out << "};\n";
			}
			return Decls.str();
		}

		std::string ParmsStructText(
		    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType)
		{
			std::ostringstream Out;
			Out << "struct " << ParmsName << "\n{\n";
			for (const FParamDecl& Param : Params)
			{
				Out << "\t" << Param.Resolved.StoredType << " " << Param.Name << ";\n";
			}
			if (ReturnType)
			{
				Out << "\t" << ReturnType->StoredType << " ReturnValue;\n";
			}
			Out << "};\n";
			return Out.str();
		}

		void FModuleWriter::WriteFunctionConstruct(std::ostringstream& Out, const std::string& ConstructName,
		    const std::string& OuterType, const std::string& OuterConstruct, const std::string& FunctionName,
		    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType,
		    uint32_t Flags, const FMetaData& Meta)
		{
			const std::string StaticsName = ConstructName + "_Statics";
			const bool bHasParms = !Params.empty() || ReturnType;
			std::ostringstream Definitions;
			std::vector<FPropertyRow> Rows;
			const std::string ParamDecls =
			    bHasParms ? WriteParamsStatics(Definitions, StaticsName, ParmsName, Params, ReturnType, Rows) : "";

			Out << "struct " << StaticsName << "\n{\n" << ParamDecls;
			Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
			    << "FMetaDataPairParam Function_MetaDataParams[];\n#endif\n";
			Out << "\tstatic const " << Gen << "FFunctionParams FuncParams;\n};\n";
			Out << Definitions.str();
			Out << "#if WITH_EDITORONLY_DATA\n";
			WriteMetaArray(Out, StaticsName + "::Function_MetaDataParams", Meta);
			Out << "#endif\n";
			Out << "const " << Gen << "FFunctionParams " << StaticsName << "::FuncParams = {"
			    << AsObjectConstruct(OuterType, OuterConstruct) << ", nullptr, \"" << FunctionName << "\",\n";
			if (bHasParms)
			{
				Out << "\tPropParams, UE_ARRAY_COUNT(PropParams), sizeof(" << ParmsName << "), ";
			}
			else
			{
				Out << "\tnullptr, 0, 0, ";
			}
			Out << "(EFunctionFlags)" << Hex32(Flags) << ",\n\t" << MetaArrayParams("Function_MetaDataParams")
			    << "};\n";
			Out << "UFunction* " << ConstructName << "()\n{\n\tstatic UFunction* ReturnFunction = nullptr;\n"
			    << "\tif (!ReturnFunction)\n\t{\n\t\t" << Gen << "ConstructUFunction(ReturnFunction, " << StaticsName
			    << "::FuncParams);\n\t}\n\treturn ReturnFunction;\n}\n";
		}

		std::string FModuleWriter::WriteDelegate(const FDelegateDecl& Delegate)
		{
			std::ostringstream Out;
			const std::string Construct = GetDelegateConstructName(Module.Name, Delegate.OuterClass, Delegate.Name);
			const std::string Outer = Delegate.OuterClass.empty() ? GetPackageConstructName(Module.Package)
			                                                      : GetClassConstructName(Delegate.OuterClass);
			const std::string ParmsName =
			    (Delegate.OuterClass.empty() ? "_Script_" + Module.Name : StripPrefix(Delegate.OuterClass)) + "_event" +
			    StripPrefix(Delegate.Name) + "_Parms";
			Out << "// Delegate " << Delegate.GetQualifiedName() << "\n";
			if (!Delegate.Params.empty())
			{
				Out << ParmsStructText(ParmsName, Delegate.Params, nullptr);
			}
			WriteFunctionConstruct(Out, Construct, Delegate.OuterClass.empty() ? "UPackage" : "UClass", Outer,
			    StripPrefix(Delegate.Name) + "__DelegateSignature", ParmsName, Delegate.Params, nullptr,
			    FunctionFlags::MulticastDelegate | FunctionFlags::Public | FunctionFlags::Delegate, Delegate.Meta);
			return Out.str();
		}

		std::string FModuleWriter::WriteEnum(const FEnumDecl& Enum)
		{
			std::ostringstream Out;
			const std::string Construct = GetEnumConstructName(Module.Name, Enum.Name);
			const std::string CppType = Enum.GetCppType();
			const std::string Scope = Enum.Form == EEnumForm::Regular ? "" : Enum.Name + "::";
			Out << "// Enum " << Enum.Name << "\n";
			Out << "UEnum* " << Construct << "()\n{\n\tstatic UEnum* ReturnEnum = nullptr;\n\tif (!ReturnEnum)\n\t{\n";
			if (!Enum.Enumerators.empty())
			{
				Out << "\t\tstatic const " << Gen << "FEnumeratorParam Enumerators[] = {\n";
				for (const FEnumeratorDecl& Enumerator : Enum.Enumerators)
				{
					Out << "\t\t\t{\"" << Scope << Enumerator.Name << "\", (int64)" << Scope << Enumerator.Name
					    << "},\n";
				}
				Out << "\t\t};\n";
			}
			Out << "#if WITH_EDITORONLY_DATA\n\t\tstatic const " << Gen
			    << "FMetaDataPairParam Enum_MetaDataParams[] = {\n";
			for (const auto& Pair : Enum.Meta)
			{
				Out << "\t\t\t{\"" << EscapeCString(Pair.first) << "\", \"" << EscapeCString(Pair.second) << "\"},\n";
			}
			Out << "\t\t};\n#endif\n";
			Out << "\t\tstatic const " << Gen << "FEnumParams EnumParams = {"
			    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ", \"" << Enum.Name
			    << "\", \"" << CppType << "\",\n";
			if (Enum.Enumerators.empty())
			{
				Out << "\t\t\tnullptr, 0, ";
			}
			else
			{
				Out << "\t\t\tEnumerators, UE_ARRAY_COUNT(Enumerators), ";
			}
			Out << Gen << "EEnumCppForm::"
			    << (Enum.Form == EEnumForm::Regular         ? "Regular"
			           : Enum.Form == EEnumForm::Namespaced ? "Namespaced"
			                                                : "EnumClass")
			    << ",\n\t\t\t" << MetaArrayParams("Enum_MetaDataParams") << "};\n";
			Out << "\t\t" << Gen << "ConstructUEnum(ReturnEnum, EnumParams);\n\t}\n\treturn ReturnEnum;\n}\n";
			Out << "template<>\nUEnum* StaticEnum<" << CppType << ">()\n{\n\treturn " << Construct << "();\n}\n";
			Out << "static FRegisterCompiledInStruct Z_CompiledInDefer_UEnum_" << Enum.Name << "(TEXT(\"" << Enum.Name
			    << "\"), TEXT(\"" << Module.Package << "\"),\n\t" << AsObjectConstruct("UEnum", Construct) << ");\n";
			return Out.str();
		}

		std::string FModuleWriter::WriteStruct(const FStructDecl& Struct)
		{
			std::ostringstream Out;
			const std::string Construct = GetStructConstructName(Struct.Name);
			const std::string StaticsName = Construct + "_Statics";
			Out << "// Struct " << Struct.Name << "\n";
			Out << "UScriptStruct* " << Struct.Name << "::StaticStruct()\n{\n\treturn " << Construct << "();\n}\n";
			Out << "struct " << StaticsName << "\n{\n";
			Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
			    << "FMetaDataPairParam Struct_MetaDataParams[];\n#endif\n";
			WriteMemberStaticsDecls(Out, Struct.Properties);
			Out << "\tstatic const " << Gen << "FStructParams StructParams;\n};\n";
			Out << "#if WITH_EDITORONLY_DATA\n";
			WriteMetaArray(Out, StaticsName + "::Struct_MetaDataParams", Struct.Meta);
			Out << "#endif\n";
			WriteMemberRows(Out, Struct.Name, StaticsName, Struct.Properties);
			std::string Super = "nullptr";
			if (!Struct.ParentName.empty())
			{
				Super = "&" + GetStructConstructName(Struct.ParentName);
				Reference(GetStructConstructName(Struct.ParentName), "UScriptStruct*");
			}
			Out << "const " << Gen << "FStructParams " << StaticsName << "::StructParams = {"
			    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ", " << Super << ",\n\t"
			    << Gen << "TTypeOps<" << Struct.Name << ">::Get(), \"" << StripPrefix(Struct.Name) << "\",\n\t";
			if (Struct.Properties.empty())
			{
				Out << "nullptr, 0, ";
			}
			else
			{
				Out << "PropParams, UE_ARRAY_COUNT(PropParams), ";
			}
			Out << Hex32(Struct.StructFlags) << "u, " << MetaArrayParams("Struct_MetaDataParams") << "};\n";
			Out << "UScriptStruct* " << Construct << "()\n{\n\tstatic UScriptStruct* ReturnStruct = nullptr;\n"
			    << "\tif (!ReturnStruct)\n\t{\n\t\t" << Gen << "ConstructUScriptStruct(ReturnStruct, " << StaticsName
			    << "::StructParams);\n\t}\n\treturn ReturnStruct;\n}\n";
			Out << "static FRegisterCompiledInStruct Z_CompiledInDefer_UScriptStruct_" << Struct.Name << "(TEXT(\""
			    << Struct.Name << "\"), TEXT(\"" << Module.Package << "\"),\n\t"
			    << AsObjectConstruct("UScriptStruct", Construct) << ");\n";
			return Out.str();
		}

		/** How the thunk reads one parameter, and how it passes the local on. */
		void ParamAccess(const FParamDecl& Param, std::string& OutRead, std::string& OutArg)
		{
			const FResolvedType& Type = Param.Resolved;
			const bool bRef = Param.bOut;
			const std::string Local =
			    (bRef || (Param.bConstRef && (Type.Kind == EPropertyKind::Struct || Type.Kind == EPropertyKind::Array)))
			        ? "Z_Param_Out_" + Param.Name
			        : "Z_Param_" + Param.Name;
			OutArg = Local;
			switch (Type.Kind)
			{
				case EPropertyKind::Bool:
					OutRead = bRef ? "P_GET_UBOOL_REF(" + Local + ")" : "P_GET_UBOOL(" + Local + ")";
					break;
				case EPropertyKind::Object:
				{
					const std::string Class = Param.Type.Name;
					OutRead = (bRef ? "P_GET_OBJECT_REF(" : "P_GET_OBJECT(") + Class + ", " + Local + ")";
					break;
				}
				case EPropertyKind::Class:
					OutRead = "P_GET_OBJECT(UClass, " + Local + ")";
					break;
				case EPropertyKind::WeakObject:
					// Spelled out: the runtime's parameter macros have no weak-pointer form.
					OutRead = Type.StoredType + " " + Local + ";\n\tStack.StepCompiledIn<FWeakObjectProperty>(&" +
					          Local + ")";
					break;
				case EPropertyKind::Struct:
					OutRead = (bRef || Param.bConstRef ? "P_GET_STRUCT_REF(" : "P_GET_STRUCT(") + Type.StructName +
					          ", " + Local + ")";
					break;
				case EPropertyKind::Array:
					OutRead = (bRef || Param.bConstRef ? "P_GET_TARRAY_REF(" : "P_GET_TARRAY(") +
					          Type.Inner->StoredType + ", " + Local + ")";
					break;
				case EPropertyKind::Enum:
					if (bRef)
					{
						OutRead = "P_GET_ENUM_REF(" + Type.EnumCppName + ", " + Local + ")";
					}
					else
					{
						OutRead = "P_GET_ENUM(" + Type.EnumCppName + ", " + Local + ")";
						OutArg = Type.EnumCppName + "(" + Local + ")";
					}
					break;
				case EPropertyKind::Byte:
					if (bRef)
					{
						OutRead = "P_GET_PROPERTY_REF(FByteProperty, " + Local + ")";
						if (Type.bEnumAsByteWrapper)
						{
							OutArg = "(" + Type.StoredType + "&)(" + Local + ")";
						}
					}
					else
					{
						OutRead = "P_GET_PROPERTY(FByteProperty, " + Local + ")";
						if (Type.bEnumAsByteWrapper)
						{
							OutArg = Type.StoredType + "(" + Local + ")";
						}
						else if (Type.bEnumNeedsByteStorage)
						{
							OutArg = Type.EnumCppName + "(" + Local + ")";
						}
					}
					break;
				default:
					OutRead = (bRef ? "P_GET_PROPERTY_REF(" : "P_GET_PROPERTY(") +
					          std::string(PropertyClassName(Type.Kind)) + ", " + Local + ")";
					break;
			}
		}

		void FModuleWriter::WriteExecThunk(
		    std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function)
		{
			Out << "DEFINE_FUNCTION(" << Class.Name << "::exec" << Function.Name << ")\n{\n";
			std::string Args;
			for (const FParamDecl& Param : Function.Params)
			{
				std::string Read;
				std::string Arg;
				ParamAccess(Param, Read, Arg);
				Out << "\t" << Read << ";\n";
				Args += (Args.empty() ? "" : ", ") + Arg;
			}
			Out << "\tP_FINISH;\n\tP_NATIVE_BEGIN;\n\t";
			if (Function.bHasReturn)
			{
				Out << "*(" << Function.ResolvedReturn.StoredType << "*)Z_Param__Result = ";
			}
			Out << (Function.bStatic ? "ThisClass::" : "P_THIS->") << Function.Name
			    << (Function.bNativeEvent ? "_Implementation" : "") << "(" << Args << ");\n";
			Out << "\tP_NATIVE_END;\n}\n";
		}

		std::string ParamListText(const FFunctionDecl& Function)
		{
			std::string Text;
			for (const FParamDecl& Param : Function.Params)
			{
				Text += (Text.empty() ? "" : ", ") + Param.DeclaredText;
			}
			return Text;
		}

		void FModuleWriter::WriteEventBody(
		    std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function)
		{
			const std::string ParmsName = StripPrefix(Class.Name) + "_event" + Function.Name + "_Parms";
			const bool bHasParms = !Function.Params.empty() || Function.bHasReturn;
			Out << Function.ReturnDeclaredText << " " << Class.Name << "::" << Function.Name << "("
			    << ParamListText(Function) << ")" << (Function.bConst ? " const" : "") << "\n{\n";
			if (bHasParms)
			{
				Out << "\t" << ParmsName << " Parms{};\n";
				for (const FParamDecl& Param : Function.Params)
				{
					Out << "\tParms." << Param.Name << " = " << Param.Name << ";\n";
				}
			}
			Out << "\t" << (Function.bConst ? "const_cast<" + Class.Name + "*>(this)->" : std::string())
			    << "ProcessEvent(FindFunctionChecked(FName(TEXT(\"" << Function.Name << "\"))), "
			    << (bHasParms ? "&Parms" : "nullptr") << ");\n";
			for (const FParamDecl& Param : Function.Params)
			{
				if (Param.bOut)
				{
					Out << "\t" << Param.Name << " = Parms." << Param.Name << ";\n";
				}
			}
			if (Function.bHasReturn)
			{
				Out << "\treturn Parms.ReturnValue;\n";
			}
			Out << "}\n";
		}

		std::string FModuleWriter::WriteClass(const FClassDecl& Class, uint32_t& OutHash)
		{
			std::ostringstream Out;
			const std::string Construct = GetClassConstructName(Class.Name);
			const std::string StaticsName = Construct + "_Statics";
			const std::string NoPrefix = StripPrefix(Class.Name);
			Out << "// Class " << Class.Name << "\n";
			Out << "UClass* " << NoRegister(Class.Name) << "()\n{\n\treturn " << Class.Name << "::StaticClass();\n}\n";

			std::vector<const FFunctionDecl*> Functions;
			for (const FFunctionDecl& Function : Class.Functions)
			{
				Functions.push_back(&Function);
			}
			std::sort(Functions.begin(), Functions.end(),
			    [](const FFunctionDecl* A, const FFunctionDecl* B) { return A->Name < B->Name; });

			for (const FFunctionDecl* Function : Functions)
			{
				const std::string ParmsName = NoPrefix + "_event" + Function->Name + "_Parms";
				const FResolvedType* Return = Function->bHasReturn ? &Function->ResolvedReturn : nullptr;
				if (!Function->Params.empty() || Return)
				{
					Out << ParmsStructText(ParmsName, Function->Params, Return);
				}
				WriteFunctionConstruct(Out, "Z_Construct_UFunction_" + Class.Name + "_" + Function->Name, "UClass",
				    Construct, Function->Name, ParmsName, Function->Params, Return, Function->Flags, Function->Meta);
			}
			for (const FFunctionDecl* Function : Functions)
			{
				if (Function->bNative && !Function->bCustomThunk)
				{
					WriteExecThunk(Out, Class, *Function);
				}
			}
			for (const FFunctionDecl* Function : Functions)
			{
				if (Function->bEvent)
				{
					WriteEventBody(Out, Class, *Function);
				}
			}

			Out << "void " << Class.Name << "::StaticRegisterNatives" << Class.Name << "()\n{\n";
			std::vector<const FFunctionDecl*> Natives;
			for (const FFunctionDecl* Function : Functions)
			{
				if (Function->bNative)
				{
					Natives.push_back(Function);
				}
			}
			if (!Natives.empty())
			{
				Out << "\tUClass* Class = " << Class.Name << "::StaticClass();\n";
				Out << "\tstatic const FNameNativePtrPair Funcs[] = {\n";
				for (const FFunctionDecl* Function : Natives)
				{
					Out << "\t\t{\"" << Function->Name << "\", &" << Class.Name << "::exec" << Function->Name << "},\n";
				}
				Out << "\t};\n\tFNativeFunctionRegistrar::RegisterFunctions(Class, Funcs, "
				       "(int32)UE_ARRAY_COUNT(Funcs));\n";
			}
			Out << "}\n";
			Out << "IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(" << Class.Name << ")\n";

			// Class statics
			Out << "struct " << StaticsName << "\n{\n";
			Out << "\tstatic UObject* (*const DependentSingletons[])();\n";
			if (!Functions.empty())
			{
				Out << "\tstatic const " << Gen << "FClassFunctionLinkInfo FuncInfo[];\n";
			}
			Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
			    << "FMetaDataPairParam Class_MetaDataParams[];\n#endif\n";
			WriteMemberStaticsDecls(Out, Class.Properties);
			Out << "\tstatic const " << Gen << "FClassParams ClassParams;\n};\n";

			const FKnownClass* Parent = Registry.FindClass(Class.ParentName);
			Reference(GetClassConstructName(Class.ParentName), "UClass*");
			Out << "UObject* (*const " << StaticsName << "::DependentSingletons[])() = {\n\t"
			    << AsObjectConstruct("UClass", GetClassConstructName(Class.ParentName)) << ",\n\t"
			    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ",\n};\n";
			(void)Parent;
			if (!Functions.empty())
			{
				Out << "const " << Gen << "FClassFunctionLinkInfo " << StaticsName << "::FuncInfo[] = {\n";
				for (const FFunctionDecl* Function : Functions)
				{
					Out << "\t{&Z_Construct_UFunction_" << Class.Name << "_" << Function->Name << ", \""
					    << Function->Name << "\"},\n";
				}
				Out << "};\n";
			}
			Out << "#if WITH_EDITORONLY_DATA\n";
			WriteMetaArray(Out, StaticsName + "::Class_MetaDataParams", Class.Meta);
			Out << "#endif\n";
			WriteMemberRows(Out, Class.Name, StaticsName, Class.Properties);
			Out << "const " << Gen << "FClassParams " << StaticsName << "::ClassParams = {&" << Class.Name
			    << "::StaticClass, " << (Class.ConfigName.empty() ? "nullptr" : "\"" + Class.ConfigName + "\"")
			    << ",\n\tDependentSingletons, UE_ARRAY_COUNT(DependentSingletons),\n\t"
			    << (Functions.empty() ? "nullptr, 0" : "FuncInfo, UE_ARRAY_COUNT(FuncInfo)") << ",\n\t"
			    << (Class.Properties.empty() ? "nullptr, 0" : "PropParams, UE_ARRAY_COUNT(PropParams)") << ",\n\t"
			    << Hex32(Class.Flags) << "u,\n\t" << MetaArrayParams("Class_MetaDataParams") << "};\n";
			Out << "UClass* " << Construct
			    << "()\n{\n\tstatic UClass* OuterClass = nullptr;\n\tif (!OuterClass)\n\t{\n\t\t" << Gen
			    << "ConstructUClass(OuterClass, " << StaticsName << "::ClassParams);\n\t}\n\treturn OuterClass;\n}\n";
			if (!Class.bHasDestructor)
			{
				Out << Class.Name << "::~" << Class.Name << "()\n{\n}\n";
			}
			const std::string Text = Out.str();
			OutHash = Crc32(Text);
			return Text;
		}

		std::string FModuleWriter::Run()
		{
			std::vector<std::string> Sections;
			std::vector<const FHeader*> Headers;
			for (const std::unique_ptr<FHeader>& Header : Module.Headers)
			{
				if (Header->HasReflectedTypes())
				{
					Headers.push_back(Header.get());
				}
			}
			// Own construct functions are declared up front with the module's export macro.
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
			std::vector<std::string> ClassRecords;
			for (const FClassDecl* Class : Module.ClassOrder)
			{
				uint32_t Hash = 0;
				Sections.push_back(WriteClass(*Class, Hash));
				ClassRecords.push_back("static FRegisterCompiledInClass Z_CompiledInDefer_UClass_" + Class->Name +
				                       "(TEXT(\"" + Class->Name + "\"), TEXT(\"" + Module.Package + "\"), &" +
				                       GetClassConstructName(Class->Name) + ", sizeof(" + Class->Name + "), " +
				                       Hex32(Hash) + "u);");
			}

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
					Out << Reference.second << " " << Reference.first << "();\n";
				}
			}

			Out << "\n// [SECTION] Package\n";
			Out << "UPackage* " << GetPackageConstructName(Module.Package) << "()\n{\n"
			    << "\tstatic UPackage* ReturnPackage = nullptr;\n\tif (!ReturnPackage)\n\t{\n"
			    << "\t\tstatic const " << Gen << "FPackageParams PackageParams = {\"" << Module.Package
			    << "\", PKG_CompiledIn, " << Hex32(Crc32(Body)) << "u, " << Hex32(Crc32(Declarations))
			    << "u,\n\t\t\tMETADATA_PARAMS(nullptr, 0)};\n"
			    << "\t\t" << Gen
			    << "ConstructUPackage(ReturnPackage, PackageParams);\n\t}\n\treturn ReturnPackage;\n}\n";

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

		for (const std::unique_ptr<FStructDecl>& Struct : Header.Structs)
		{
			WriteMacro(Out, Header.FileId + "_" + std::to_string(Struct->GeneratedBodyLine) + "_GENERATED_BODY",
			    {"\tfriend struct " + GetStructConstructName(Struct->Name) + "_Statics;",
			        "\tstatic class UScriptStruct* StaticStruct();"});
		}

		for (const std::unique_ptr<FClassDecl>& ClassPtr : Header.Classes)
		{
			const FClassDecl& Class = *ClassPtr;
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
			WriteMacro(Out, Header.FileId + "_" + std::to_string(Class.GeneratedBodyLine) + "_GENERATED_BODY", Lines);
		}
		(void)Registry;

		Out << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << Header.FileId << "\n";
		return Out.str();
	}

	std::string GenerateModuleFile(const FModule& Module, const FTypeRegistry& Registry)
	{
		FModuleWriter Writer(Module, Registry);
		return Writer.Run();
	}
}
