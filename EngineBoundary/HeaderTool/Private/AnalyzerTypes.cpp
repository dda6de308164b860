// The types a declaration may use, resolved against the registry, and the property flags they imply.
#include "Analyzer.h"

#include "AnalyzerInternal.h"

namespace HeaderTool
{
	namespace
	{
		struct FBuiltinKind
		{
			const char* Name;
			EPropertyKind Kind;
		};

		// Searches the table by exact spelling and returns a pointer into static storage, so it
		// stays valid after the call; null means the name is no built-in. "int" and "int32" share
		// one kind.
		const FBuiltinKind* FindBuiltin(const std::string& Name)
		{
			static const FBuiltinKind Kinds[] = {
			    {"bool", EPropertyKind::Bool},
			    {"int8", EPropertyKind::Int8},
			    {"int16", EPropertyKind::Int16},
			    {"int32", EPropertyKind::Int},
			    {"int", EPropertyKind::Int},
			    {"int64", EPropertyKind::Int64},
			    {"uint8", EPropertyKind::Byte},
			    {"uint16", EPropertyKind::UInt16},
			    {"uint32", EPropertyKind::UInt32},
			    {"uint64", EPropertyKind::UInt64},
			    {"float", EPropertyKind::Float},
			    {"double", EPropertyKind::Double},
			    {"FString", EPropertyKind::Str},
			    {"FName", EPropertyKind::Name},
			    {"FText", EPropertyKind::Text},
			};
			for (const FBuiltinKind& Kind : Kinds)
			{
				if (Name == Kind.Name)
				{
					return &Kind;
				}
			}
			return nullptr;
		}
	}

	// OutKind is written only on success. Non-integers are ruled out by name, so a new non-integer
	// entry in the built-in table must be added to this test too, or it would pass as an enum's
	// underlying type. "uint8" gives Byte; "float" gives false.
	bool GetUnderlyingKind(const std::string& Type, EPropertyKind& OutKind)
	{
		const FBuiltinKind* Builtin = FindBuiltin(Type.empty() ? "int32" : Type);
		if (!Builtin || Builtin->Kind == EPropertyKind::Bool || Builtin->Kind == EPropertyKind::Float ||
		    Builtin->Kind == EPropertyKind::Double || Builtin->Kind == EPropertyKind::Str ||
		    Builtin->Kind == EPropertyKind::Name || Builtin->Kind == EPropertyKind::Text)
		{
			return false;
		}
		OutKind = Builtin->Kind;
		return true;
	}

	// [SECTION] Types

	namespace
	{
		// Returns false in every case, so a caller can set the error and fail in a single return
		// statement.
		bool UnknownType(const FTypeRef& Type, std::string& OutError)
		{
			OutError = "unknown property type '" + Type.GetDecayedText() + "'";
			return false;
		}

		/** "E::Type" names the enum E written as a namespace. */
		bool HasTypeSuffix(const std::string& Name)
		{
			// The strict comparison refuses a bare "::Type", so callers that cut six characters
			// keep at least one. "EMode::Type" has 11 characters: the last six match and "EMode"
			// remains.
			return Name.size() > 6 && Name.compare(Name.size() - 6, 6, "::Type") == 0;
		}
	}

	// Tries the kinds in a fixed order: built-ins, known templates, object pointers, structs,
	// enums, delegates. bInner is true for an array's element. An lvalue reference is not looked
	// at here, so each caller decides whether to accept one.
	bool FTypeRegistry::ResolveType(const FTypeRef& Type, const FResolveContext& Context, bool bInner,
	    FResolvedType& Out, std::string& OutError) const
	{
		if (Type.bRValueRef)
		{
			OutError = "rvalue reference '" + Type.GetDeclaredText() + "' cannot be reflected";
			return false;
		}
		// From here on the depth is 0 or 1, which the pointer test further down relies on.
		if (Type.PointerDepth > 1)
		{
			return UnknownType(Type, OutError);
		}
		// A built-in name matches only when bare. "int32*" skips this block and goes on to
		// ResolveObjectPointer, which accepts only known classes.
		if (Type.Args.empty() && Type.PointerDepth == 0)
		{
			if (const FBuiltinKind* Builtin = FindBuiltin(Type.Name))
			{
				Out.Kind = Builtin->Kind;
				// Keeps the spelling of the declaration: "int" stays "int" although its kind is
				// the same as that of "int32".
				Out.StoredType = Type.Name;
				return true;
			}
		}
		if (Type.Name == "TArray")
		{
			return ResolveArray(Type, Context, Out, OutError);
		}
		if (Type.Name == "TSubclassOf" || Type.Name == "TWeakObjectPtr")
		{
			return ResolveClassTemplate(Type, Out, OutError);
		}
		if (Type.Name == "TEnumAsByte")
		{
			return ResolveEnumAsByte(Type, Out, OutError);
		}
		// The supported templates have returned by now, so arguments left here belong to a
		// template that cannot be reflected.
		if (!Type.Args.empty())
		{
			return UnknownType(Type, OutError);
		}
		// Must come before the struct and enum lookups, which ignore the pointer: a pointer to a
		// known struct is refused here instead of resolving as the struct itself.
		if (Type.PointerDepth == 1)
		{
			return ResolveObjectPointer(Type, Out, OutError);
		}
		if (const FKnownStruct* Struct = FindStruct(Type.Name))
		{
			Out.Kind = EPropertyKind::Struct;
			Out.StructName = Struct->Name;
			Out.StoredType = Type.Name;
			return true;
		}
		const bool bTypeSuffix = HasTypeSuffix(Type.Name);
		// The registry knows a namespaced enum by its bare name, so "EMode::Type" is looked up as
		// "EMode". ResolveEnum then checks that the spelling suits the enum's form.
		if (const FKnownEnum* Enum = FindEnum(bTypeSuffix ? Type.Name.substr(0, Type.Name.size() - 6) : Type.Name))
		{
			return ResolveEnum(Type, *Enum, bTypeSuffix, Context, Out, OutError);
		}
		// Delegates are tried last and only for an outermost type. They are stored under their
		// qualified name, not under the name as written.
		if (!bInner)
		{
			if (const FKnownDelegate* Delegate = FindDelegate(Type.Name, Context.OwnerClass))
			{
				Out.Kind = EPropertyKind::Delegate;
				Out.DelegateName = Delegate->GetQualifiedName();
				Out.StoredType = Delegate->GetQualifiedName();
				return true;
			}
		}
		return UnknownType(Type, OutError);
	}

	bool FTypeRegistry::ResolveArray(
	    const FTypeRef& Type, const FResolveContext& Context, FResolvedType& Out, std::string& OutError) const
	{
		if (Type.Args.size() != 1 || Type.PointerDepth != 0)
		{
			return UnknownType(Type, OutError);
		}
		const std::string Written = Type.GetDecayedText();
		auto Inner = std::make_shared<FResolvedType>();
		FResolveContext InnerContext = Context;
		// Only the array is the parameter, not its element. Clearing this makes ResolveEnum refuse
		// a raw enum element even in a parameter list, so the element must be written as
		// TEnumAsByte.
		InnerContext.bParam = false;
		if (!ResolveType(Type.Args[0], InnerContext, true, *Inner, OutError))
		{
			return false;
		}
		if (Inner->Kind == EPropertyKind::Bool)
		{
			OutError = "TArray<bool> is not supported; use TArray<uint8> or a bitfield";
			return false;
		}
		// The recursive call accepts an array as an element type, so nesting is caught here, once
		// the inner array has resolved.
		if (Inner->Kind == EPropertyKind::Array)
		{
			OutError = "nested arrays '" + Written + "' are not supported";
			return false;
		}
		if (Inner->Kind == EPropertyKind::Delegate)
		{
			OutError = "arrays of delegates '" + Written + "' are not supported";
			return false;
		}
		Out.Kind = EPropertyKind::Array;
		// Composed from the element's stored type, so any change made while resolving the element
		// carries over to the array.
		Out.StoredType = "TArray<" + Inner->StoredType + ">";
		Out.Inner = Inner;
		return true;
	}

	bool FTypeRegistry::ResolveClassTemplate(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const
	{
		// The argument is the bare class name: TSubclassOf<UFoo> resolves if UFoo is registered,
		// while TSubclassOf<UFoo*> is refused.
		if (Type.Args.size() != 1 || Type.PointerDepth != 0 || Type.Args[0].PointerDepth != 0 ||
		    !FindClass(Type.Args[0].Name))
		{
			return UnknownType(Type, OutError);
		}
		if (Type.Name == "TSubclassOf")
		{
			Out.Kind = EPropertyKind::Class;
			// A class reference points at a UClass object, so the class that limits its values
			// goes in MetaClassName. For a weak pointer, ClassName is the pointed-to class itself.
			Out.ClassName = "UClass";
			Out.MetaClassName = Type.Args[0].Name;
		}
		else
		{
			Out.Kind = EPropertyKind::WeakObject;
			Out.ClassName = Type.Args[0].Name;
		}
		Out.StoredType = Type.Name + "<" + Type.Args[0].Name + ">";
		return true;
	}

	bool FTypeRegistry::ResolveEnumAsByte(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const
	{
		if (Type.Args.size() != 1 || Type.PointerDepth != 0 || !Type.Args[0].Args.empty())
		{
			return UnknownType(Type, OutError);
		}
		const std::string& Inner = Type.Args[0].Name;
		const bool bTypeSuffix = HasTypeSuffix(Inner);
		const FKnownEnum* Enum = FindEnum(bTypeSuffix ? Inner.substr(0, Inner.size() - 6) : Inner);
		// The suffix must be there exactly when the enum is namespaced: TEnumAsByte<EMode::Type>
		// passes for a namespaced EMode and fails for a regular one. An enum class is refused in
		// either spelling.
		if (!Enum || (Enum->Form == EEnumForm::Namespaced) != bTypeSuffix || Enum->Form == EEnumForm::EnumClass)
		{
			return UnknownType(Type, OutError);
		}
		Out.Kind = EPropertyKind::Byte;
		Out.EnumName = Enum->Name;
		Out.EnumCppName = Inner;
		// Records that the declaration itself uses the wrapper, unlike bEnumNeedsByteStorage,
		// which marks a raw enum whose stored type differs from the declared one.
		Out.bEnumAsByteWrapper = true;
		Out.StoredType = "TEnumAsByte<" + Inner + ">";
		return true;
	}

	bool FTypeRegistry::ResolveObjectPointer(const FTypeRef& Type, FResolvedType& Out, std::string& OutError) const
	{
		const FKnownClass* Class = FindClass(Type.Name);
		if (!Class)
		{
			return UnknownType(Type, OutError);
		}
		// A bare UClass* accepts any class, so it becomes a Class property limited to UObject, and
		// GetTypePropertyFlags gives it no wrapper flag.
		if (Type.Name == "UClass")
		{
			Out.Kind = EPropertyKind::Class;
			Out.ClassName = "UClass";
			Out.MetaClassName = "UObject";
		}
		else
		{
			Out.Kind = EPropertyKind::Object;
			Out.ClassName = Type.Name;
			// ResolveProperty reads this to treat the reference as instanced even when the
			// property does not say so.
			Out.bInstancedClass = (Class->Flags & ClassFlags::DefaultToInstanced) != 0;
		}
		Out.StoredType = Type.Name + "*";
		return true;
	}

	bool FTypeRegistry::ResolveEnum(const FTypeRef& Type, const FKnownEnum& Enum, bool bTypeSuffix,
	    const FResolveContext& Context, FResolvedType& Out, std::string& OutError) const
	{
		// Two mismatches end here: a namespaced enum without the suffix, which gets a hint on how
		// to write it, and any other enum with the suffix, which is reported as unknown.
		if ((Enum.Form == EEnumForm::Namespaced) != bTypeSuffix)
		{
			OutError = Enum.Form == EEnumForm::Namespaced
			               ? "namespaced enum '" + Enum.Name + "' must be written '" + Enum.Name + "::Type'"
			               : "unknown property type '" + Type.GetDecayedText() + "'";
			return false;
		}
		Out.EnumName = Enum.Name;
		Out.EnumCppName = Type.Name;
		if (Enum.Form == EEnumForm::EnumClass)
		{
			Out.Kind = EPropertyKind::Enum;
			// An enum class with no written type has int as its underlying type in C++, hence
			// int32.
			Out.UnderlyingType = Enum.UnderlyingType.empty() ? "int32" : Enum.UnderlyingType;
			GetUnderlyingKind(Out.UnderlyingType, Out.UnderlyingKind);
			Out.StoredType = Type.Name;
			return true;
		}
		if (!Context.bParam)
		{
			OutError = "raw enum '" + Type.Name + "' cannot be a member: use TEnumAsByte<" + Type.Name +
			           "> or an enum class with an explicit underlying type";
			return false;
		}
		// A parameter of a plain or namespaced enum travels as a byte, as the engine stores it.
		Out.Kind = EPropertyKind::Byte;
		// Tells ResolveParams that the stored type is not the declared one, which matters when the
		// parameter is a reference.
		Out.bEnumNeedsByteStorage = true;
		Out.StoredType = "TEnumAsByte<" + Type.Name + ">";
		return true;
	}

	// Describes the outermost value only: an array gets the array's flags, whatever its element
	// is. The switch has no default label, so compiler warnings can point out a kind that was
	// added but not handled.
	uint64_t GetTypePropertyFlags(const FResolvedType& Type, const FTypeRegistry& Registry)
	{
		const uint64_t PlainData =
		    PropertyFlag("CPF_ZeroConstructor") | PropertyFlag("CPF_IsPlainOldData") | PropertyFlag("CPF_NoDestructor");
		const uint64_t Hash = PropertyFlag("CPF_HasGetValueTypeHash");
		switch (Type.Kind)
		{
			case EPropertyKind::Byte:
			case EPropertyKind::Int8:
			case EPropertyKind::Int16:
			case EPropertyKind::Int:
			case EPropertyKind::Int64:
			case EPropertyKind::UInt16:
			case EPropertyKind::UInt32:
			case EPropertyKind::UInt64:
			case EPropertyKind::Float:
			case EPropertyKind::Double:
			case EPropertyKind::Bool:
			case EPropertyKind::Enum:
			case EPropertyKind::Name:
			case EPropertyKind::Object:
				return PlainData | Hash;
			case EPropertyKind::Class:
				// A meta class other than UObject can only come from TSubclassOf, which is a
				// wrapper object and not a raw pointer.
				return PlainData | Hash | (Type.MetaClassName == "UObject" ? 0 : PropertyFlag("CPF_UObjectWrapper"));
			case EPropertyKind::WeakObject:
				// Not zero-constructible here: an empty weak pointer holds the index INDEX_NONE.
				return Hash | PropertyFlag("CPF_UObjectWrapper");
			case EPropertyKind::Str:
				// FString wraps a standard string, which zero-filled memory is not.
				return Hash;
			case EPropertyKind::Struct:
			{
				const FKnownStruct* Struct = Registry.FindStruct(Type.StructName);
				// Only core structs count as plain data. Any other struct, or one the registry
				// does not find, gets no flags, and no struct gets the hash flag.
				return Struct && Struct->bCore ? PlainData : 0;
			}
			case EPropertyKind::Text:
			case EPropertyKind::Array:
			case EPropertyKind::Delegate:
				return 0;
		}
		return 0;
	}

	// Stops at the first problem, reports it and returns false; Property.Resolved may already be
	// filled by then. Context.File must not be null, since each report dereferences it.
	bool FTypeRegistry::ResolveProperty(
	    FPropertyDecl& Property, const FResolveContext& Context, FDiagnostics& Diagnostics) const
	{
		std::string Error;
		if (!ResolveType(Property.Type, Context, false, Property.Resolved, Error))
		{
			Diagnostics.Error(*Context.File, Property.Line, Error);
			return false;
		}
		FResolvedType& Resolved = Property.Resolved;
		if (Property.Type.bRef)
		{
			Diagnostics.Error(
			    *Context.File, Property.Line, "reference member '" + Property.Name + "' cannot be a UPROPERTY");
			return false;
		}
		if (Property.bBitfield && Resolved.Kind != EPropertyKind::UInt32 && Resolved.Kind != EPropertyKind::Byte &&
		    Resolved.Kind != EPropertyKind::Bool)
		{
			Diagnostics.Error(*Context.File, Property.Line,
			    "bitfield '" + Property.Name + "' must be declared uint8 or uint32 (or bool)");
			return false;
		}
		// Done after the check of the declared type and before the array check, so "uint32 bFlag :
		// 1" is from here on a Bool whose StoredType is still "uint32".
		if (Property.bBitfield)
		{
			Resolved.Kind = EPropertyKind::Bool; // the storage word stays in StoredType
		}
		if (!Property.ArrayDim.empty() &&
		    (Resolved.Kind == EPropertyKind::Array || Resolved.Kind == EPropertyKind::Delegate ||
		        Resolved.Kind == EPropertyKind::Bool))
		{
			Diagnostics.Error(*Context.File, Property.Line, "'" + Property.Name + "' cannot be a fixed-size array");
			return false;
		}

		// Adds to the flags the property already has, so those set earlier survive.
		Property.Flags |= GetTypePropertyFlags(Resolved, *this);
		const uint64_t InstancedFlags = PropertyFlag("CPF_ExportObject") | PropertyFlag("CPF_InstancedReference");
		// ResolveArray sets Inner whenever it yields an Array, so testing the kind first makes the
		// dereference valid.
		const bool bObjectElement =
		    Resolved.Kind == EPropertyKind::Array && Resolved.Inner->Kind == EPropertyKind::Object;
		if (Property.bInstanced)
		{
			if (Resolved.Kind != EPropertyKind::Object && !bObjectElement)
			{
				Diagnostics.Error(*Context.File, Property.Line,
				    "Instanced is only for object references, not '" + Property.Type.GetDecayedText() + "'");
				return false;
			}
			if (bObjectElement)
			{
				// The element is the instanced reference; the array only contains one.
				Property.Flags &= ~(InstancedFlags | PropertyFlag("CPF_PersistentInstance"));
				Property.Flags |= PropertyFlag("CPF_ContainsInstancedReference");
				// Moves the instanced mark to the element, since the flags that carried it were
				// just removed from the array.
				Resolved.Inner->bInstancedClass = true;
			}
		}
		else if (Resolved.Kind == EPropertyKind::Object && Resolved.bInstancedClass)
		{
			// The class is instanced by default, so a property without the Instanced specifier
			// gets the same treatment.
			Property.Flags |= InstancedFlags;
			Property.Meta["EditInline"] = "true";
		}
		else if (bObjectElement && Resolved.Inner->bInstancedClass)
		{
			// As with an explicit Instanced, the array is only marked as a container;
			// bInstancedClass on the element says the rest.
			Property.Flags |= PropertyFlag("CPF_ContainsInstancedReference");
			Property.Meta["EditInline"] = "true";
		}

		switch (Property.Access)
		{
			case EAccess::Public:
				Property.Flags |= PropertyFlag("CPF_NativeAccessSpecifierPublic");
				break;
			case EAccess::Protected:
				Property.Flags |= PropertyFlag("CPF_NativeAccessSpecifierProtected") | PropertyFlag("CPF_Protected");
				break;
			case EAccess::Private:
				Property.Flags |= PropertyFlag("CPF_NativeAccessSpecifierPrivate");
				break;
		}
		return true;
	}

	// Unlike ResolveProperty, goes on after an error, so one run reports every bad parameter.
	// Owner is used only in messages. An empty list succeeds.
	bool FTypeRegistry::ResolveParams(std::vector<FParamDecl>& Params, const FResolveContext& Context,
	    const std::string& Owner, FDiagnostics& Diagnostics) const
	{
		bool bOk = true;
		for (FParamDecl& Param : Params)
		{
			std::string Error;
			if (!ResolveType(Param.Type, Context, false, Param.Resolved, Error))
			{
				Diagnostics.Error(
				    *Context.File, Param.Line, Error + " of parameter '" + Param.Name + "' in '" + Owner + "'");
				bOk = false;
				// Param.Resolved cannot be relied on after a failure, so the checks below are
				// skipped.
				continue;
			}
			const FResolvedType& Resolved = Param.Resolved;
			if (Resolved.Kind == EPropertyKind::Delegate)
			{
				Diagnostics.Error(*Context.File, Param.Line,
				    "delegate parameter '" + Param.Name + "' in '" + Owner + "' is not supported");
				bOk = false;
			}
			else if (Param.bOut && Resolved.bEnumNeedsByteStorage)
			{
				// The value is held as a TEnumAsByte, which a reference to the raw enum cannot
				// bind to. Written as TEnumAsByte<EMode>&, the parameter resolves through
				// ResolveEnumAsByte, which leaves bEnumNeedsByteStorage alone, and passes.
				Diagnostics.Error(*Context.File, Param.Line,
				    "reference parameter '" + Param.Name + "' in '" + Owner + "' must be written TEnumAsByte<" +
				        Param.Type.Name + ">&");
				bOk = false;
			}
			else if (Param.bOut &&
			         (Resolved.Kind == EPropertyKind::Class || Resolved.Kind == EPropertyKind::WeakObject) &&
			         Param.Type.PointerDepth == 0)
			{
				// The depth test limits this to the wrappers: TSubclassOf<UFoo>& and
				// TWeakObjectPtr<UFoo>& are refused, while UClass*& has depth 1 and is accepted.
				Diagnostics.Error(*Context.File, Param.Line,
				    "reference parameter '" + Param.Name + "' of type '" + Param.Type.GetDecayedText() + "' in '" +
				        Owner + "' is not supported");
				bOk = false;
			}
		}
		return bOk;
	}
}
