// The construct functions of the generated module file: functions, delegates, enums, structs and classes,
// with the exec thunks and event bodies of a class's functions.
#include "CodeGenInternal.h"

#include "Crc32.h"

#include <algorithm>

namespace HeaderTool
{
	// Writes the C++ text that builds reflection objects on first use and caches them in function
	// statics. Functions, delegates, structs and classes follow one pattern: a Statics struct
	// declaring the tables, their definitions, then the construct function; an enum keeps its
	// tables inside that function. WriteDelegate and WriteClassFunctions share
	// WriteFunctionConstruct, which gets parameter tables from WriteParamsStatics. WriteClass
	// joins its functions, native registration and statics, and hashes the result. Parent types
	// are recorded in References, which the property rows also fill. Order in the text matters:
	// parameter structs precede tables that measure them, and tables precede the params that count
	// them.
	void FModuleWriter::WriteFunctionConstruct(std::ostringstream& Out, const std::string& ConstructName,
	    const std::string& OuterType, const std::string& OuterConstruct, const std::string& FunctionName,
	    const std::string& ParmsName, const std::vector<FParamDecl>& Params, const FResolvedType* ReturnType,
	    uint32_t Flags, const FMetaData& Meta)
	{
		const std::string StaticsName = ConstructName + "_Statics";
		const bool bHasParms = !Params.empty() || ReturnType;
		// WriteParamsStatics produces declarations and definitions in one pass, but the
		// definitions may only follow the closed struct. They wait in this buffer until the struct
		// is written.
		std::ostringstream Definitions;
		std::vector<FPropertyRow> Rows;
		const std::string ParamDecls =
		    bHasParms ? WriteParamsStatics(Definitions, StaticsName, ParmsName, Params, ReturnType, Rows) : "";

		Out << "struct " << StaticsName << "\n{\n" << ParamDecls;
		Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
		    << "FMetaDataPairParam Function_MetaDataParams[];\n#endif\n";
		Out << "\tstatic const " << Gen << "FFunctionParams FuncParams;\n};\n";
		// The struct declares PropParams without a bound. Its definition supplies the size, so it
		// must come before FuncParams, which applies UE_ARRAY_COUNT to it.
		Out << Definitions.str();
		Out << "#if WITH_EDITORONLY_DATA\n";
		WriteMetaArray(Out, StaticsName + "::Function_MetaDataParams", Meta);
		Out << "#endif\n";
		Out << "const " << Gen << "FFunctionParams " << StaticsName << "::FuncParams = {"
		    << AsObjectConstruct(OuterType, OuterConstruct) << ", nullptr, \"" << FunctionName << "\",\n";
		// Without parameters or a return value neither PropParams nor the parameter struct exists,
		// so the text must not name them.
		if (bHasParms)
		{
			Out << "\tPropParams, UE_ARRAY_COUNT(PropParams), sizeof(" << ParmsName << "), ";
		}
		else
		{
			Out << "\tnullptr, 0, 0, ";
		}
		Out << "(EFunctionFlags)" << Hex32(Flags) << ",\n\t" << MetaArrayParams("Function_MetaDataParams") << "};\n";
		// The null test lets later calls skip construction and return the cached pointer.
		Out << "UFunction* " << ConstructName << "()\n{\n\tstatic UFunction* ReturnFunction = nullptr;\n"
		    << "\tif (!ReturnFunction)\n\t{\n\t\t" << Gen << "ConstructUFunction(ReturnFunction, " << StaticsName
		    << "::FuncParams);\n\t}\n\treturn ReturnFunction;\n}\n";
	}

	std::string FModuleWriter::WriteDelegate(const FDelegateDecl& Delegate)
	{
		std::ostringstream Out;
		const std::string Construct = GetDelegateConstructName(Module.Name, Delegate.OuterClass, Delegate.Name);
		// A delegate declared outside a class belongs to the module's package, one inside a class
		// to that class. The outer type passed below must agree with this choice.
		const std::string Outer = Delegate.OuterClass.empty() ? GetPackageConstructName(Module.Package)
		                                                      : GetClassConstructName(Delegate.OuterClass);
		// The prefix keeps equal delegate names in different scopes apart. In module Game, a
		// delegate without an outer class gets a name starting with _Script_Game_event.
		const std::string ParmsName =
		    (Delegate.OuterClass.empty() ? "_Script_" + Module.Name : StripPrefix(Delegate.OuterClass)) + "_event" +
		    StripPrefix(Delegate.Name) + "_Parms";
		Out << "// Delegate " << Delegate.GetQualifiedName() << "\n";
		// WriteFunctionConstruct makes the same decision from Params, as the return type passed is
		// null. The struct must therefore exist exactly when Params is not empty.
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
		// Regular enumerators are visible without a qualifier. Red in an enum class EColor is
		// written as EColor::Red, in a regular enum as Red, both in the name string and in the
		// value expression.
		const std::string Scope = Enum.Form == EEnumForm::Regular ? "" : Enum.Name + "::";
		Out << "// Enum " << Enum.Name << "\n";
		Out << "UEnum* " << Construct << "()\n{\n\tstatic UEnum* ReturnEnum = nullptr;\n\tif (!ReturnEnum)\n\t{\n";
		// C++ has no zero-length arrays, so an empty enum gets no table and passes nullptr, 0
		// below.
		if (!Enum.Enumerators.empty())
		{
			Out << "\t\tstatic const " << Gen << "FEnumeratorParam Enumerators[] = {\n";
			for (const FEnumeratorDecl& Enumerator : Enum.Enumerators)
			{
				// The value is a cast expression, not a number, so the generated file's compiler
				// works it out from the real enum.
				Out << "\t\t\t{\"" << Scope << Enumerator.Name << "\", (int64)" << Scope << Enumerator.Name << "},\n";
			}
			Out << "\t\t};\n";
		}
		// Not done through WriteMetaArray: this table is local to the function and needs static,
		// which that method does not write.
		Out << "#if WITH_EDITORONLY_DATA\n\t\tstatic const " << Gen << "FMetaDataPairParam Enum_MetaDataParams[] = {\n";
		for (const auto& Pair : Enum.Meta)
		{
			Out << "\t\t\t{\"" << EscapeCString(Pair.first) << "\", \"" << EscapeCString(Pair.second) << "\"},\n";
		}
		Out << "\t\t};\n#endif\n";
		Out << "\t\tstatic const " << Gen << "FEnumParams EnumParams = {"
		    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ", \"" << Enum.Name << "\", \""
		    << CppType << "\",\n";
		if (Enum.Enumerators.empty())
		{
			Out << "\t\t\tnullptr, 0, ";
		}
		else
		{
			Out << "\t\t\tEnumerators, UE_ARRAY_COUNT(Enumerators), ";
		}
		// Any form other than Regular and Namespaced is written as EnumClass.
		Out << Gen << "EEnumCppForm::"
		    << (Enum.Form == EEnumForm::Regular         ? "Regular"
		           : Enum.Form == EEnumForm::Namespaced ? "Namespaced"
		                                                : "EnumClass")
		    << ",\n\t\t\t" << MetaArrayParams("Enum_MetaDataParams") << "};\n";
		Out << "\t\t" << Gen << "ConstructUEnum(ReturnEnum, EnumParams);\n\t}\n\treturn ReturnEnum;\n}\n";
		// The specialization calls the same construct function, so both ways to the enum share one
		// cached object.
		Out << "template<>\nUEnum* StaticEnum<" << CppType << ">()\n{\n\treturn " << Construct << "();\n}\n";
		// A namespace-scope object: its constructor runs during static initialization and receives
		// the construct function, along with the enum's name and package.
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
		// StaticStruct forwards to the construct function, so the object is built by whichever is
		// called first.
		Out << "UScriptStruct* " << Struct.Name << "::StaticStruct()\n{\n\treturn " << Construct << "();\n}\n";
		Out << "struct " << StaticsName << "\n{\n";
		Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
		    << "FMetaDataPairParam Struct_MetaDataParams[];\n#endif\n";
		// Must receive the same property list as WriteMemberRows below, or a declared static is
		// left without a definition.
		WriteMemberStaticsDecls(Out, Struct.Properties);
		Out << "\tstatic const " << Gen << "FStructParams StructParams;\n};\n";
		Out << "#if WITH_EDITORONLY_DATA\n";
		WriteMetaArray(Out, StaticsName + "::Struct_MetaDataParams", Struct.Meta);
		Out << "#endif\n";
		// Comes before StructParams because UE_ARRAY_COUNT(PropParams) needs the array's size,
		// which only the definition gives.
		WriteMemberRows(Out, Struct.Name, StaticsName, Struct.Properties);
		std::string Super = "nullptr";
		// The table stores the parent's construct function, not the parent, so the parent need not
		// be built yet. Without a parent the field stays nullptr.
		if (!Struct.ParentName.empty())
		{
			Super = "&" + GetStructConstructName(Struct.ParentName);
			Reference(GetStructConstructName(Struct.ParentName), "UScriptStruct*");
		}
		Out << "const " << Gen << "FStructParams " << StaticsName << "::StructParams = {"
		    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ", " << Super << ",\n\t" << Gen
		    << "TTypeOps<" << Struct.Name << ">::Get(), \"" << StripPrefix(Struct.Name) << "\",\n\t";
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

	namespace
	{
		/** How the thunk reads one parameter, and how it passes the local on. */
		void ParamAccess(const FParamDecl& Param, std::string& OutRead, std::string& OutArg)
		{
			const FResolvedType& Type = Param.Resolved;
			const bool bRef = Param.bOut;
			// The Out prefix marks locals read by reference. Const references are read that way
			// only for structs and arrays: const FVector& Dir becomes Z_Param_Out_Dir, while a
			// const reference to an int32 named Count becomes Z_Param_Count and is read by value.
			const std::string Local =
			    (bRef || (Param.bConstRef && (Type.Kind == EPropertyKind::Struct || Type.Kind == EPropertyKind::Array)))
			        ? "Z_Param_Out_" + Param.Name
			        : "Z_Param_" + Param.Name;
			// The local is passed on as it is unless a case below replaces this with a cast.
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
					// Const references share the by-reference read with out parameters, which
					// spares a copy of the struct; the array case does the same.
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
						// The by-value local is converted to the enum's C++ type in the call, for
						// example EMode(Z_Param_Mode).
						OutArg = Type.EnumCppName + "(" + Local + ")";
					}
					break;
				case EPropertyKind::Byte:
					if (bRef)
					{
						OutRead = "P_GET_PROPERTY_REF(FByteProperty, " + Local + ")";
						if (Type.bEnumAsByteWrapper)
						{
							// FByteProperty works on a uint8, and a uint8 does not bind to a
							// wrapper reference. The cast views the same byte as the wrapper, so
							// what the function writes reaches the caller's storage.
							OutArg = "(" + Type.StoredType + "&)(" + Local + ")";
						}
					}
					else
					{
						OutRead = "P_GET_PROPERTY(FByteProperty, " + Local + ")";
						// By value a converted temporary is enough: the wrapper type for a wrapped
						// enum, the enum itself when it merely needs byte storage. A plain byte
						// needs no conversion.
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
					// The remaining kinds differ only in the property class that reads them.
					OutRead = (bRef ? "P_GET_PROPERTY_REF(" : "P_GET_PROPERTY(") +
					          std::string(PropertyClassName(Type.Kind)) + ", " + Local + ")";
					break;
			}
		}
	}

	void FModuleWriter::WriteExecThunk(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function)
	{
		Out << "DEFINE_FUNCTION(" << Class.Name << "::exec" << Function.Name << ")\n{\n";
		std::string Args;
		// Each read advances the script stack, so reads must follow declaration order and end
		// before P_FINISH. Locals also keep this order out of the call's argument list, where C++
		// does not fix the order of evaluation.
		for (const FParamDecl& Param : Function.Params)
		{
			std::string Read;
			std::string Arg;
			ParamAccess(Param, Read, Arg);
			Out << "\t" << Read << ";\n";
			Args += (Args.empty() ? "" : ", ") + Arg;
		}
		Out << "\tP_FINISH;\n\tP_NATIVE_BEGIN;\n\t";
		// The result goes to the address the caller supplied, cast to the stored type. A function
		// without a return value leaves it untouched.
		if (Function.bHasReturn)
		{
			Out << "*(" << Function.ResolvedReturn.StoredType << "*)Z_Param__Result = ";
		}
		// A native event's plain name is the body that goes through ProcessEvent, and calling it
		// here would lead back to this thunk. Fire is therefore called as Fire_Implementation.
		// Static functions have no object, so they are called through ThisClass.
		Out << (Function.bStatic ? "ThisClass::" : "P_THIS->") << Function.Name
		    << (Function.bNativeEvent ? "_Implementation" : "") << "(" << Args << ");\n";
		Out << "\tP_NATIVE_END;\n}\n";
	}

	namespace
	{
		std::string ParamListText(const FFunctionDecl& Function)
		{
			std::string Text;
			for (const FParamDecl& Param : Function.Params)
			{
				// The declared text is used, not the stored type, because this definition has to
				// match the signature in the header.
				Text += (Text.empty() ? "" : ", ") + Param.DeclaredText;
			}
			return Text;
		}
	}

	void FModuleWriter::WriteEventBody(std::ostringstream& Out, const FClassDecl& Class, const FFunctionDecl& Function)
	{
		// Must be built exactly as in WriteClassFunctions, which writes the struct of this name.
		const std::string ParmsName = StripPrefix(Class.Name) + "_event" + Function.Name + "_Parms";
		const bool bHasParms = !Function.Params.empty() || Function.bHasReturn;
		Out << Function.ReturnDeclaredText << " " << Class.Name << "::" << Function.Name << "("
		    << ParamListText(Function) << ")" << (Function.bConst ? " const" : "") << "\n{\n";
		if (bHasParms)
		{
			// The empty braces initialize all members, so ReturnValue has a defined value even if
			// the event does not set it.
			Out << "\t" << ParmsName << " Parms{};\n";
			for (const FParamDecl& Param : Function.Params)
			{
				Out << "\tParms." << Param.Name << " = " << Param.Name << ";\n";
			}
		}
		// ProcessEvent is not a const member, so a const event has to cast the constness of this
		// away to call it.
		Out << "\t" << (Function.bConst ? "const_cast<" + Class.Name + "*>(this)->" : std::string())
		    << "ProcessEvent(FindFunctionChecked(FName(TEXT(\"" << Function.Name << "\"))), "
		    << (bHasParms ? "&Parms" : "nullptr") << ");\n";
		// The event worked on the copies in Parms, so out parameters are copied back. For int32&
		// Left the body is: Parms.Left = Left, the ProcessEvent call, then Left = Parms.Left.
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
		Out << "// Class " << Class.Name << "\n";
		// The property rows refer to classes by this function's name, so each class defines its
		// own here.
		Out << "UClass* " << NoRegister(Class.Name) << "()\n{\n\treturn " << Class.Name << "::StaticClass();\n}\n";

		std::vector<const FFunctionDecl*> Functions;
		for (const FFunctionDecl& Function : Class.Functions)
		{
			Functions.push_back(&Function);
		}
		// Sorting pointers leaves the declaration untouched. With distinct names, the text and its
		// hash then do not depend on the order in which the header declares the functions.
		std::sort(Functions.begin(), Functions.end(),
		    [](const FFunctionDecl* A, const FFunctionDecl* B) { return A->Name < B->Name; });

		WriteClassFunctions(Out, Class, Functions, Construct);

		Out << "void " << Class.Name << "::StaticRegisterNatives" << Class.Name << "()\n{\n";
		std::vector<const FFunctionDecl*> Natives;
		for (const FFunctionDecl* Function : Functions)
		{
			// Functions with a custom thunk are registered too, although WriteClassFunctions
			// writes no thunk for them; their exec function has to be defined elsewhere.
			if (Function->bNative)
			{
				Natives.push_back(Function);
			}
		}
		// Without natives the function is still defined, with an empty body, because the class
		// macro below refers to it by name.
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

		WriteClassStatics(Out, Class, Functions, Construct);
		// A second definition would clash with a destructor the class already has, so the empty
		// one is written only when there is none.
		if (!Class.bHasDestructor)
		{
			Out << Class.Name << "::~" << Class.Name << "()\n{\n}\n";
		}
		const std::string Text = Out.str();
		// The hash covers the whole text of the class, so a change to a flag, a metadata value, a
		// parameter or the order of properties alters it.
		OutHash = Crc32(Text);
		return Text;
	}

	/** The parameter structs and construct functions of a class's functions, then their thunks and event bodies. */
	void FModuleWriter::WriteClassFunctions(std::ostringstream& Out, const FClassDecl& Class,
	    const std::vector<const FFunctionDecl*>& Functions, const std::string& Construct)
	{
		const std::string NoPrefix = StripPrefix(Class.Name);
		for (const FFunctionDecl* Function : Functions)
		{
			const std::string ParmsName = NoPrefix + "_event" + Function->Name + "_Parms";
			const FResolvedType* Return = Function->bHasReturn ? &Function->ResolvedReturn : nullptr;
			// The same test as bHasParms in WriteFunctionConstruct, whose tables use sizeof and
			// STRUCT_OFFSET on this struct; it must be written first.
			if (!Function->Params.empty() || Return)
			{
				Out << ParmsStructText(ParmsName, Function->Params, Return);
			}
			WriteFunctionConstruct(Out, "Z_Construct_UFunction_" + Class.Name + "_" + Function->Name, "UClass",
			    Construct, Function->Name, ParmsName, Function->Params, Return, Function->Flags, Function->Meta);
		}
		for (const FFunctionDecl* Function : Functions)
		{
			// A custom thunk is the class's own, and a second exec definition would collide with
			// it.
			if (Function->bNative && !Function->bCustomThunk)
			{
				WriteExecThunk(Out, Class, *Function);
			}
		}
		for (const FFunctionDecl* Function : Functions)
		{
			// Event bodies declare a local of the parameter struct, which the first loop has
			// already written. A native event gets both a thunk and a body when both flags are
			// set.
			if (Function->bEvent)
			{
				WriteEventBody(Out, Class, *Function);
			}
		}
	}

	/** The class's statics (dependencies, functions, metadata, properties) and its construct function. */
	void FModuleWriter::WriteClassStatics(std::ostringstream& Out, const FClassDecl& Class,
	    const std::vector<const FFunctionDecl*>& Functions, const std::string& Construct)
	{
		const std::string StaticsName = Construct + "_Statics";
		Out << "struct " << StaticsName << "\n{\n";
		Out << "\tstatic UObject* (*const DependentSingletons[])();\n";
		// FuncInfo is declared only if it will be defined below; ClassParams tests the same list
		// before naming it.
		if (!Functions.empty())
		{
			Out << "\tstatic const " << Gen << "FClassFunctionLinkInfo FuncInfo[];\n";
		}
		Out << "#if WITH_EDITORONLY_DATA\n\tstatic const " << Gen
		    << "FMetaDataPairParam Class_MetaDataParams[];\n#endif\n";
		WriteMemberStaticsDecls(Out, Class.Properties);
		Out << "\tstatic const " << Gen << "FClassParams ClassParams;\n};\n";

		const FKnownClass* Parent = Registry.FindClass(Class.ParentName);
		// The parent may be declared in another module, so its construct function is recorded for
		// this file.
		Reference(GetClassConstructName(Class.ParentName), "UClass*");
		// Two entries, the parent class and then the package. They are functions, so naming them
		// here builds nothing.
		Out << "UObject* (*const " << StaticsName << "::DependentSingletons[])() = {\n\t"
		    << AsObjectConstruct("UClass", GetClassConstructName(Class.ParentName)) << ",\n\t"
		    << AsObjectConstruct("UPackage", GetPackageConstructName(Module.Package)) << ",\n};\n";
		(void)Parent;
		if (!Functions.empty())
		{
			Out << "const " << Gen << "FClassFunctionLinkInfo " << StaticsName << "::FuncInfo[] = {\n";
			for (const FFunctionDecl* Function : Functions)
			{
				// The names come from the same sorted list and the same pattern
				// WriteClassFunctions used, so each address refers to a function already defined
				// above.
				Out << "\t{&Z_Construct_UFunction_" << Class.Name << "_" << Function->Name << ", \"" << Function->Name
				    << "\"},\n";
			}
			Out << "};\n";
		}
		Out << "#if WITH_EDITORONLY_DATA\n";
		WriteMetaArray(Out, StaticsName + "::Class_MetaDataParams", Class.Meta);
		Out << "#endif\n";
		WriteMemberRows(Out, Class.Name, StaticsName, Class.Properties);
		// Written last, since its counts need the complete arrays. An empty config name becomes
		// nullptr rather than an empty string, and absent functions or properties become nullptr,
		// 0.
		Out << "const " << Gen << "FClassParams " << StaticsName << "::ClassParams = {&" << Class.Name
		    << "::StaticClass, " << (Class.ConfigName.empty() ? "nullptr" : "\"" + Class.ConfigName + "\"")
		    << ",\n\tDependentSingletons, UE_ARRAY_COUNT(DependentSingletons),\n\t"
		    << (Functions.empty() ? "nullptr, 0" : "FuncInfo, UE_ARRAY_COUNT(FuncInfo)") << ",\n\t"
		    << (Class.Properties.empty() ? "nullptr, 0" : "PropParams, UE_ARRAY_COUNT(PropParams)") << ",\n\t"
		    << Hex32(Class.Flags) << "u,\n\t" << MetaArrayParams("Class_MetaDataParams") << "};\n";
		Out << "UClass* " << Construct << "()\n{\n\tstatic UClass* OuterClass = nullptr;\n\tif (!OuterClass)\n\t{\n\t\t"
		    << Gen << "ConstructUClass(OuterClass, " << StaticsName
		    << "::ClassParams);\n\t}\n\treturn OuterClass;\n}\n";
	}
}
