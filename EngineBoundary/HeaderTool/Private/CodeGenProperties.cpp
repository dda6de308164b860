// The property tables of the generated module file: members of classes and structs, and the parameters of
// functions and delegates.
#include "CodeGenInternal.h"

namespace HeaderTool
{
	// Turns resolved property and parameter types into the text of FPropertyParams tables. Members
	// go through WriteMemberRows and parameters through WriteParamsStatics; both fill an
	// FPropertyRow with C++ expressions for offset, size and dimension, left for the generated
	// file's compiler to evaluate, and hand it to WriteRows. WriteRows emits the row through
	// WriteRow and then the rows that must directly follow it. WriteRow also records in References
	// the construct functions a row points to. Declarations and definitions are written
	// separately, so the conditions guarding them must stay in step.
	void FModuleWriter::WriteRow(std::ostringstream& Out, const FPropertyRow& Row)
	{
		// Type must be set by now: WriteRows does it, and the underlying integer's row sets it by
		// hand.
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
				// The row takes this function's address, so the symbol is recorded too. Repeats
				// overwrite the same map entry.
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
				// DelegateConstruct answers "nullptr" for a delegate the registry does not know.
				// That text must get neither an ampersand nor an entry in References.
				if (SignatureFunc != "nullptr")
				{
					Reference(SignatureFunc, "UFunction*");
					SignatureFunc = "&" + SignatureFunc;
				}
				break;
			default:
				break;
		}
		// A byte may carry an enum name as well. With an empty name EnumFunc stays nullptr.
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
		// The entry is a positional initializer, so a field moved or left out here shifts all that
		// follow it.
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
		// Follow-up rows are tied to their owner by position alone. An array of enums gives three
		// rows: the array, its element under the same name, then UnderlyingType from the recursive
		// call.
		Row.Type = &Type;
		WriteRow(Out, Row);
		if (Type.Kind == EPropertyKind::Array)
		{
			const FResolvedType& Inner = *Type.Inner;
			// The element starts from a fresh row, so the container's flags, dimension, SetBit and
			// metadata do not carry over.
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
			// Written directly, since a plain integer has no follow-up. Underlying is a local,
			// which is enough because the row becomes text before it goes out of scope.
			WriteRow(Out, UnderlyingRow);
		}
	}

	void FModuleWriter::WriteMetaArray(std::ostringstream& Out, const std::string& Qualified, const FMetaData& Meta)
	{
		// Qualified includes the Statics name, as this defines a static member outside its struct.
		// Keys and values land inside string literals, so both are escaped.
		Out << "const " << Gen << "FMetaDataPairParam " << Qualified << "[] = {\n";
		for (const auto& Pair : Meta)
		{
			Out << "\t{\"" << EscapeCString(Pair.first) << "\", \"" << EscapeCString(Pair.second) << "\"},\n";
		}
		Out << "};\n";
	}

	// Each declaration here needs its definition from WriteMemberRows; both apply the same tests
	// to Meta, bBitfield and the empty list, and must change together.
	void FModuleWriter::WriteMemberStaticsDecls(std::ostringstream& Out, const std::vector<FPropertyDecl>& Properties)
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
				Out << "__attribute__((no_sanitize(\"vptr\"))) void " << StaticsName << "::NewProp_" << Property.Name
				    << "_SetBit(void* Obj)\n{\n\t((" << Owner << "*)Obj)->" << Property.Name << " = 1;\n}\n";
			}
		}
		// The initializer of a static member is looked up in the scope of its struct, so the rows
		// can name SetBit functions and metadata arrays without the Statics prefix.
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
				// sizeof cannot be applied to a bitfield, so its declared type is measured: uint8
				// bOpen : 1 gives sizeof(uint8), which is 1.
				Row.Size = "sizeof(" + Property.Type.Name + ")";
				Row.SetBit = "&NewProp_" + Property.Name + "_SetBit";
			}
			else
			{
				Row.Offset = "STRUCT_OFFSET(" + Owner + ", " + Property.Name + ")";
				// Size covers one element and ArrayDim holds the count. For int32 Slots[4] these
				// come to 4 and 4, together the 16 bytes of the member.
				Row.Size = Property.ArrayDim.empty() ? "sizeof(" + Member + ")" : "sizeof(" + Member + "[0])";
			}
			if (!Property.ArrayDim.empty())
			{
				Row.ArrayDim = "(int32)UE_ARRAY_COUNT(" + Member + ")";
			}
			// For a fixed array decltype would name the whole array, while Size describes one
			// element, so the element's stored type is used.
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
		// Decls gathers what belongs inside the Statics struct and is returned; Out gets the
		// definitions that must come after it.
		std::ostringstream Decls;
		const uint64_t Parm = GetPropertyFlagValue("CPF_Parm");
		std::vector<const FParamDecl*> WithMeta;
		for (const FParamDecl& Param : Params)
		{
			FPropertyRow Row;
			Row.Name = Param.Name;
			Row.Flags = Parm | GetTypePropertyFlags(Param.Resolved, Registry);
			// The first match wins: a const reference gets the const and reference flags from this
			// chain, but not CPF_OutParm.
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
			// A const value such as const int32 Count gets only the flag above; const references
			// and const pointers also get a NativeConst metadata entry.
			if (Param.bConstRef || (Param.bConst && Param.Type.PointerDepth > 0))
			{
				Row.MetaArray = "NewProp_" + Param.Name + "_MetaData";
				WithMeta.push_back(&Param);
			}
			// The copied row still points at Param.Resolved, so Params must outlive OutRows.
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
				Decls << "\tstatic const " << Gen << "FMetaDataPairParam NewProp_" << Param->Name << "_MetaData[];\n";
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
				// One parameter can yield several entries, so the table's length is not
				// OutRows.size(); the generated code counts it with UE_ARRAY_COUNT.
				WriteRows(Out, *Row.Type, Row);
			}
			Out << "};\n";
		}
		return Decls.str();
	}

	// Member names must equal those WriteParamsStatics puts into STRUCT_OFFSET and sizeof,
	// ReturnValue included. The struct must also come before those tables in the generated file. A
	// null ReturnType adds no member.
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
}
