// The names of generated functions, the registry of the types a module knows and the analysis of its
// classes: flags, and their order, each after its parent.
#include "Analyzer.h"

#include "AnalyzerInternal.h"

#include <functional>
#include <set>

namespace HeaderTool
{
	// [SECTION] Generated names

	std::string GetPackageConstructName(const std::string& Package)
	{
		// Each slash becomes an underscore, the leading one too, so "/Script/Game" gives
		// "Z_Construct_UPackage__Script_Game" with two underscores before Script.
		std::string Name = "Z_Construct_UPackage_";
		for (char C : Package)
		{
			Name += (C == '/') ? '_' : C;
		}
		return Name;
	}

	std::string GetClassConstructName(const std::string& ClassName)
	{
		return "Z_Construct_UClass_" + ClassName;
	}

	std::string GetStructConstructName(const std::string& StructName)
	{
		return "Z_Construct_UScriptStruct_" + StructName;
	}

	std::string GetEnumConstructName(const std::string& Module, const std::string& EnumName)
	{
		// The module is part of the name, so enums of the same name in two modules get different
		// functions. Class and struct names above carry no module.
		return "Z_Construct_UEnum_" + Module + "_" + EnumName;
	}

	std::string GetDelegateConstructName(
	    const std::string& Module, const std::string& OuterClass, const std::string& DelegateName)
	{
		// A nested delegate is qualified by its class, prefix kept, and a free one by its module.
		// FOnSelectionChangedEvent in UComboBoxString gives
		// "Z_Construct_UDelegateFunction_UComboBoxString_OnSelectionChangedEvent__DelegateSignature".
		return "Z_Construct_UDelegateFunction_" + (OuterClass.empty() ? Module : OuterClass) + "_" +
		       StripPrefix(DelegateName) + "__DelegateSignature";
	}

	std::string StripPrefix(const std::string& Name)
	{
		// Drops the first character whatever it is, so callers must pass a prefixed name. An empty
		// or one-character name comes back whole.
		return Name.size() > 1 ? Name.substr(1) : Name;
	}

	// [SECTION] Registry

	FTypeRegistry::FTypeRegistry()
	{
		// The object system's own classes are written by hand and have no manifest.
		struct FCoreClass
		{
			const char* Name;
			const char* Parent;
		};
		static const FCoreClass CoreClasses[] = {{"UObject", ""}, {"UField", "UObject"}, {"UStruct", "UField"},
		    {"UClass", "UStruct"}, {"UScriptStruct", "UStruct"}, {"UFunction", "UStruct"}, {"UEnum", "UField"},
		    {"UPackage", "UObject"}};
		for (const FCoreClass& Core : CoreClasses)
		{
			// Decl stays null for these entries, which tells OrderClasses that there is nothing to
			// visit. Their flags must be complete here, because ComputeClassFlags only goes over
			// the module's own classes.
			FKnownClass& Class = Classes[Core.Name];
			Class.Name = Core.Name;
			Class.Parent = Core.Parent;
			Class.Module = "CoreUObject";
			Class.Package = "/Script/CoreUObject";
			Class.IncludePath = "UObject/Object.h";
			Class.Flags = ClassFlags::Native | ClassFlags::MatchedSerializers | ClassFlags::RequiredAPI |
			              (std::string(Core.Name) == "UObject" ? ClassFlags::Abstract : 0u);
		}
		for (const char* Name : {"FVector2D", "FLinearColor", "FColor", "FTimespan", "FMargin"})
		{
			FKnownStruct& Struct = Structs[Name];
			Struct.Name = Name;
			Struct.Module = "CoreUObject";
			Struct.bCore = true;
		}
	}

	const FKnownClass* FTypeRegistry::FindClass(const std::string& Name) const
	{
		auto Found = Classes.find(Name);
		// The pointer refers to the map's own entry. Adding other types leaves it valid, but
		// AddModule overwrites the entry in place when it registers the same name.
		return Found == Classes.end() ? nullptr : &Found->second;
	}

	const FKnownStruct* FTypeRegistry::FindStruct(const std::string& Name) const
	{
		auto Found = Structs.find(Name);
		return Found == Structs.end() ? nullptr : &Found->second;
	}

	const FKnownEnum* FTypeRegistry::FindEnum(const std::string& Name) const
	{
		auto Found = Enums.find(Name);
		return Found == Enums.end() ? nullptr : &Found->second;
	}

	const FKnownDelegate* FTypeRegistry::FindDelegate(const std::string& Name, const std::string& OwnerClass) const
	{
		// A qualified name is looked up exactly as written: neither the parents of the named class
		// nor OwnerClass are tried.
		if (Name.find("::") != std::string::npos)
		{
			auto Found = Delegates.find(Name);
			return Found == Delegates.end() ? nullptr : &Found->second;
		}
		// Parents are stored as plain names and may form a cycle until OrderClasses has reported
		// it. The set ends the walk at the first class seen twice.
		std::set<std::string> Visited;
		// The nearest declaration wins. For a name written in UChild, whose parent is UBase, the
		// order is UChild::Name, UBase::Name, then the plain name after the loop. An empty
		// OwnerClass goes straight to the plain name.
		for (std::string Owner = OwnerClass; !Owner.empty() && Visited.insert(Owner).second;)
		{
			auto Found = Delegates.find(Owner + "::" + Name);
			if (Found != Delegates.end())
			{
				return &Found->second;
			}
			const FKnownClass* Class = FindClass(Owner);
			// An unknown class gives an empty owner, which ends the loop without an error.
			Owner = Class ? Class->Parent : std::string();
		}
		auto Found = Delegates.find(Name);
		return Found == Delegates.end() ? nullptr : &Found->second;
	}

	bool FTypeRegistry::AddModule(FModule& Module, FDiagnostics& Diagnostics)
	{
		// Success is judged by the errors added during this call, so errors already in Diagnostics
		// do not make it fail.
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		// Where each name of this module was declared, to report the second declaration.
		std::map<std::string, std::pair<std::string, int>> Declared;
		// Classes, structs and enums share one set of names, so a struct cannot reuse the name of
		// an enum. The first declaration keeps the name; a later one is reported and its caller
		// skips it, leaving the registered entry untouched.
		auto Claim = [&](const std::string& Name, const FHeader& Header, int Line) -> bool
		{
			auto Found = Declared.find(Name);
			if (Found != Declared.end())
			{
				Diagnostics.Error(Header.Path, Line,
				    "'" + Name + "' is already declared at " + Found->second.first + ":" +
				        std::to_string(Found->second.second));
				return false;
			}
			Declared[Name] = {Header.Path, Line};
			return true;
		};
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			for (const std::unique_ptr<FClassDecl>& Decl : Header->Classes)
			{
				if (!Claim(Decl->Name, *Header, Decl->Line))
				{
					continue;
				}
				FKnownClass& Class = Classes[Decl->Name];
				// Resets an entry that may already exist under this name, so no old field
				// survives. Flags are 0 from here until ComputeClassFlags fills them.
				Class = FKnownClass();
				Class.Name = Decl->Name;
				Class.Parent = Decl->ParentName;
				Class.Module = Module.Name;
				Class.Package = Module.Package;
				Class.IncludePath = Header->IncludePath;
				// This is a borrowed pointer: the module's headers own the declaration and must
				// outlive every use of Decl.
				Class.Decl = Decl.get();
			}
			for (const std::unique_ptr<FStructDecl>& Decl : Header->Structs)
			{
				if (!Claim(Decl->Name, *Header, Decl->Line))
				{
					continue;
				}
				FKnownStruct& Struct = Structs[Decl->Name];
				Struct = FKnownStruct();
				Struct.Name = Decl->Name;
				Struct.Module = Module.Name;
				Struct.IncludePath = Header->IncludePath;
				Struct.Decl = Decl.get();
			}
			for (const std::unique_ptr<FEnumDecl>& Decl : Header->Enums)
			{
				if (!Claim(Decl->Name, *Header, Decl->Line))
				{
					continue;
				}
				EPropertyKind Underlying;
				// Only the enum class form has its underlying type checked. After an error the
				// enum is still registered, so FindEnum goes on finding it.
				if (Decl->Form == EEnumForm::EnumClass && !GetUnderlyingKind(Decl->UnderlyingType, Underlying))
				{
					Diagnostics.Error(Header->Path, Decl->Line,
					    "enum '" + Decl->Name + "' has an underlying type '" + Decl->UnderlyingType +
					        "' that cannot be reflected");
				}
				FKnownEnum& Enum = Enums[Decl->Name];
				Enum = FKnownEnum();
				Enum.Name = Decl->Name;
				Enum.Module = Module.Name;
				Enum.Form = Decl->Form;
				Enum.UnderlyingType = Decl->UnderlyingType;
				Enum.Decl = Decl.get();
			}
			for (const std::unique_ptr<FDelegateDecl>& Decl : Header->Delegates)
			{
				// The qualified name is claimed, so two classes may each nest a delegate of the
				// same short name.
				if (!Claim(Decl->GetQualifiedName(), *Header, Decl->Line))
				{
					continue;
				}
				FKnownDelegate& Delegate = Delegates[Decl->GetQualifiedName()];
				Delegate = FKnownDelegate();
				Delegate.Name = Decl->Name;
				Delegate.OuterClass = Decl->OuterClass;
				Delegate.Module = Module.Name;
				for (const FParamDecl& Param : Decl->Params)
				{
					// Keeps the type as declared text, since parameters are resolved only later,
					// in Analyze.
					Delegate.Params.push_back({Param.Type.GetDeclaredText(), Param.Name});
				}
				Delegate.Decl = Decl.get();
			}
		}
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	// [SECTION] Classes

	bool FTypeRegistry::OrderClasses(FModule& Module, FDiagnostics& Diagnostics)
	{
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		std::vector<FClassDecl*> All;
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			for (const std::unique_ptr<FClassDecl>& Class : Header->Classes)
			{
				All.push_back(Class.get());
			}
		}
		std::map<const FClassDecl*, int> State; // 1 visiting, 2 done
		// Depth-first walk that appends a class after its parent. If a header declares UChild
		// before its parent UBase, visiting UChild first visits UBase, and ClassOrder becomes
		// UBase, UChild.
		std::function<void(FClassDecl*)> Visit = [&](FClassDecl* Class)
		{
			int& Current = State[Class];
			if (Current == 2)
			{
				return;
			}
			// The class was reached again while its own parents were still being visited. With UA
			// deriving from UB and UB from UA, Visit(UA) calls Visit(UB), which calls Visit(UA)
			// and stops here; without this the recursion would not end.
			if (Current == 1)
			{
				Diagnostics.Error(Class->Header->Path, Class->Line, "class '" + Class->Name + "' derives from itself");
				return;
			}
			Current = 1;
			const FKnownClass* Parent = FindClass(Class->ParentName);
			if (!Parent)
			{
				Diagnostics.Error(Class->Header->Path, Class->Line,
				    "unknown parent class '" + Class->ParentName + "' of '" + Class->Name + "'");
			}
			else if (Parent->Decl && Parent->Decl != Class)
			{
				// Only parents declared in this module have a Decl. Core classes and those of
				// earlier modules need no place in ClassOrder.
				Visit(Parent->Decl);
			}
			State[Class] = 2;
			// Appends without clearing, so ClassOrder must be empty when the ordering starts.
			Module.ClassOrder.push_back(Class);
		};
		for (FClassDecl* Class : All)
		{
			const FKnownClass* Known = FindClass(Class->Name);
			// Skips a second declaration of a name, which AddModule refused: the registry entry
			// points at the first one.
			if (Known && Known->Decl == Class)
			{
				Visit(Class);
			}
		}
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	void FTypeRegistry::ComputeClassFlags(FModule& Module, bool bWithProperties)
	{
		// Relies on ClassOrder: a parent from this module already has its new flags when its
		// children read them.
		for (FClassDecl* Class : Module.ClassOrder)
		{
			const FKnownClass* Parent = FindClass(Class->ParentName);
			// ClearedFlags removes only what would come from the parent. A flag in both OwnFlags
			// and ClearedFlags stays set.
			const uint32_t Inherited = Parent ? (Parent->Flags & ClassFlags::Inherit & ~Class->ClearedFlags) : 0;
			uint32_t Flags = Class->OwnFlags | Inherited | ClassFlags::Native | ClassFlags::MatchedSerializers;
			if (!Class->ApiMacro.empty())
			{
				Flags |= ClassFlags::RequiredAPI;
			}
			if (!Class->ConfigName.empty())
			{
				Flags |= ClassFlags::Config;
			}
			if (bWithProperties)
			{
				// This test needs resolved property flags, so Analyze asks for it only in its
				// second call.
				const uint64_t Instanced =
				    PropertyFlag("CPF_InstancedReference") | PropertyFlag("CPF_ContainsInstancedReference");
				for (const FPropertyDecl& Property : Class->Properties)
				{
					if (Property.Flags & Instanced)
					{
						Flags |= ClassFlags::HasInstancedReference;
					}
				}
			}
			Class->Flags = Flags;
			// The registry copy is the one that children read through FindClass, so it must be
			// updated before the loop moves on.
			Classes[Class->Name].Flags = Flags;
		}
	}

	bool FTypeRegistry::Analyze(FModule& Module, FDiagnostics& Diagnostics)
	{
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		// Stops early because the flag computation depends on a valid parent-first order. Later
		// errors are collected instead, so one run can report many of them.
		if (!OrderClasses(Module, Diagnostics))
		{
			return false;
		}
		// Instanced-by-default classes must be known before object properties are resolved.
		ComputeClassFlags(Module, false);

		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			for (const std::unique_ptr<FClassDecl>& Class : Header->Classes)
			{
				FResolveContext Context{&Header->Path, Class->Name, false};
				for (FPropertyDecl& Property : Class->Properties)
				{
					ResolveProperty(Property, Context, Diagnostics);
				}
				FResolveContext ParamContext{&Header->Path, Class->Name, true};
				for (FFunctionDecl& Function : Class->Functions)
				{
					ResolveParams(Function.Params, ParamContext, Function.Name, Diagnostics);
					if (Function.bHasReturn)
					{
						std::string Error;
						// Resolves a copy without the reference, so a value and a reference return
						// resolve alike while ReturnType keeps its declared form.
						FTypeRef Decayed = Function.ReturnType;
						Decayed.bRef = false;
						if (!ResolveType(Decayed, ParamContext, false, Function.ResolvedReturn, Error))
						{
							Diagnostics.Error(
							    Header->Path, Function.Line, Error + " of the return value of '" + Function.Name + "'");
						}
						else if (Function.ResolvedReturn.Kind == EPropertyKind::Delegate)
						{
							Diagnostics.Error(
							    Header->Path, Function.Line, "'" + Function.Name + "' cannot return a delegate");
						}
					}
				}
			}
			for (const std::unique_ptr<FStructDecl>& Struct : Header->Structs)
			{
				if (!Struct->ParentName.empty() && !FindStruct(Struct->ParentName))
				{
					Diagnostics.Error(Header->Path, Struct->Line,
					    "parent '" + Struct->ParentName + "' of USTRUCT '" + Struct->Name + "' is not a USTRUCT");
				}
				// A struct has no owner class, so an unqualified delegate name is looked up only
				// as a free delegate.
				FResolveContext Context{&Header->Path, std::string(), false};
				for (FPropertyDecl& Property : Struct->Properties)
				{
					ResolveProperty(Property, Context, Diagnostics);
					if (Property.Resolved.Kind == EPropertyKind::Delegate)
					{
						Diagnostics.Error(Header->Path, Property.Line,
						    "delegate member '" + Property.Name + "' in USTRUCT '" + Struct->Name +
						        "' is not supported");
					}
				}
			}
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header->Delegates)
			{
				// Parameters of a nested delegate are looked up as if written inside its outer
				// class.
				FResolveContext Context{&Header->Path, Delegate->OuterClass, true};
				ResolveParams(Delegate->Params, Context, Delegate->Name, Diagnostics);
			}
		}
		// Recomputes all flags from the start, now that properties are resolved, so classes
		// holding instanced references get their flag as well.
		ComputeClassFlags(Module, true);
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}
}
