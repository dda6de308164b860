#include "Analyzer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace HeaderTool
{
	// [SECTION] Generated names

	std::string GetPackageConstructName(const std::string& Package)
	{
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
		return "Z_Construct_UEnum_" + Module + "_" + EnumName;
	}

	std::string GetDelegateConstructName(
	    const std::string& Module, const std::string& OuterClass, const std::string& DelegateName)
	{
		return "Z_Construct_UDelegateFunction_" + (OuterClass.empty() ? Module : OuterClass) + "_" +
		       StripPrefix(DelegateName) + "__DelegateSignature";
	}

	std::string StripPrefix(const std::string& Name)
	{
		return Name.size() > 1 ? Name.substr(1) : Name;
	}

	namespace
	{
		struct FBuiltinKind
		{
			const char* Name;
			EPropertyKind Kind;
		};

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

		const char* FormName(EEnumForm Form)
		{
			return Form == EEnumForm::Regular ? "Regular" : Form == EEnumForm::Namespaced ? "Namespaced" : "EnumClass";
		}

		uint64_t Flag(const char* Name)
		{
			return GetPropertyFlagValue(Name);
		}

		char ToHex(unsigned Value)
		{
			return "0123456789ABCDEF"[Value & 15];
		}

		std::string HexFlags(uint32_t Value)
		{
			std::string Text = "0x";
			for (int Shift = 28; Shift >= 0; Shift -= 4)
			{
				Text += ToHex(Value >> Shift);
			}
			return Text;
		}

		/** Line of the byte offset Offset in Text, for reporting a JSON fault. */
		int LineOfOffset(const std::string& Text, size_t Offset)
		{
			int Line = 1;
			for (size_t Index = 0; Index < Offset && Index < Text.size(); ++Index)
			{
				if (Text[Index] == '\n')
				{
					++Line;
				}
			}
			return Line;
		}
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
		if (Name.find("::") != std::string::npos)
		{
			auto Found = Delegates.find(Name);
			return Found == Delegates.end() ? nullptr : &Found->second;
		}
		std::set<std::string> Visited;
		for (std::string Owner = OwnerClass; !Owner.empty() && Visited.insert(Owner).second;)
		{
			auto Found = Delegates.find(Owner + "::" + Name);
			if (Found != Delegates.end())
			{
				return &Found->second;
			}
			const FKnownClass* Class = FindClass(Owner);
			Owner = Class ? Class->Parent : std::string();
		}
		auto Found = Delegates.find(Name);
		return Found == Delegates.end() ? nullptr : &Found->second;
	}

	bool FTypeRegistry::LoadManifest(
	    const std::string& Path, const std::string& CurrentModule, FDiagnostics& Diagnostics)
	{
		std::ifstream Stream(Path, std::ios::binary);
		if (!Stream)
		{
			Diagnostics.Error(Path, 1, "cannot read the manifest");
			return false;
		}
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		const std::string Text = Buffer.str();
		nlohmann::json Root;
		try
		{
			Root = nlohmann::json::parse(Text);
		}
		catch (const nlohmann::json::parse_error& Fault)
		{
			// The library counts bytes from 1 and may point one past the end.
			const size_t Offset = Fault.byte > 0 ? std::min<size_t>(Fault.byte - 1, Text.size()) : 0;
			const size_t LineStart = Text.rfind('\n', Offset == 0 ? 0 : Offset - 1);
			const size_t Column = LineStart == std::string::npos ? Offset + 1 : Offset - LineStart;
			Diagnostics.Error(Path, LineOfOffset(Text, Offset),
			    "malformed manifest: invalid JSON at column " + std::to_string(Column));
			return false;
		}
		catch (const nlohmann::json::exception& Fault)
		{
			// A number beyond a double's range: the library raises it without a place.
			Diagnostics.Error(Path, 1, std::string("malformed manifest: ") + Fault.what());
			return false;
		}

		const int ErrorsBefore = Diagnostics.GetNumErrors();
		auto Fail = [&](const std::string& Message)
		{
			Diagnostics.Error(Path, 1, Message);
		};
		auto GetString = [&](const nlohmann::json& Object, const char* Key, const std::string& Where,
		                     bool bRequired) -> std::string
		{
			auto Found = Object.find(Key);
			if (Found == Object.end() || !Found->is_string())
			{
				if (bRequired)
				{
					Fail(Where + " has no string '" + Key + "'");
				}
				return std::string();
			}
			return Found->get<std::string>();
		};
		if (!Root.is_object())
		{
			Fail("the manifest is not a JSON object");
			return false;
		}
		const std::string Module = GetString(Root, "module", "the manifest", true);
		if (Module.empty())
		{
			return false;
		}
		if (Module == CurrentModule)
		{
			return true; // an old manifest of the module being generated describes nothing new
		}
		const std::string Package = GetString(Root, "package", "the manifest", false);

		auto ForEach = [&](const char* Key, const std::function<void(const nlohmann::json&, const std::string&)>& Visit)
		{
			auto Found = Root.find(Key);
			if (Found == Root.end())
			{
				return;
			}
			if (!Found->is_array())
			{
				Fail(std::string("'") + Key + "' is not an array");
				return;
			}
			for (size_t Index = 0; Index < Found->size(); ++Index)
			{
				const nlohmann::json& Entry = (*Found)[Index];
				const std::string Where = std::string(Key) + "[" + std::to_string(Index) + "]";
				if (!Entry.is_object())
				{
					Fail(Where + " is not an object");
					continue;
				}
				Visit(Entry, Where);
			}
		};

		ForEach("classes",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownClass Class;
			    Class.Name = GetString(Entry, "name", Where, true);
			    Class.Parent = GetString(Entry, "parent", Where, false);
			    Class.Module = Module;
			    Class.Package = Package;
			    Class.IncludePath = GetString(Entry, "includePath", Where, false);
			    auto FlagsValue = Entry.find("flags");
			    if (FlagsValue != Entry.end() && FlagsValue->is_number_unsigned())
			    {
				    Class.Flags = FlagsValue->get<uint32_t>();
			    }
			    else if (FlagsValue != Entry.end() && FlagsValue->is_string())
			    {
				    const std::string FlagsText = FlagsValue->get<std::string>();
				    char* End = nullptr;
				    Class.Flags = (uint32_t)std::strtoul(FlagsText.c_str(), &End, 0);
				    if (FlagsText.empty() || *End != '\0')
				    {
					    Fail(Where + " has malformed flags '" + FlagsText + "'");
				    }
			    }
			    else
			    {
				    Fail(Where + " has no 'flags'");
			    }
			    if (!Class.Name.empty())
			    {
				    Classes[Class.Name] = Class;
			    }
		    });
		ForEach("structs",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownStruct Struct;
			    Struct.Name = GetString(Entry, "name", Where, true);
			    Struct.Module = Module;
			    Struct.IncludePath = GetString(Entry, "includePath", Where, false);
			    if (!Struct.Name.empty())
			    {
				    Structs[Struct.Name] = Struct;
			    }
		    });
		ForEach("enums",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownEnum Enum;
			    Enum.Name = GetString(Entry, "name", Where, true);
			    Enum.Module = Module;
			    const std::string Form = GetString(Entry, "form", Where, true);
			    if (Form == "Regular")
			    {
				    Enum.Form = EEnumForm::Regular;
			    }
			    else if (Form == "Namespaced")
			    {
				    Enum.Form = EEnumForm::Namespaced;
			    }
			    else if (Form == "EnumClass")
			    {
				    Enum.Form = EEnumForm::EnumClass;
			    }
			    else if (!Form.empty())
			    {
				    Fail(Where + " has unknown form '" + Form + "'");
			    }
			    Enum.UnderlyingType = GetString(Entry, "underlying", Where, false);
			    if (!Enum.Name.empty())
			    {
				    Enums[Enum.Name] = Enum;
			    }
		    });
		ForEach("delegates",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownDelegate Delegate;
			    Delegate.Name = GetString(Entry, "name", Where, true);
			    Delegate.OuterClass = GetString(Entry, "outer", Where, false);
			    Delegate.Module = Module;
			    auto Params = Entry.find("params");
			    if (Params != Entry.end() && Params->is_array())
			    {
				    for (const nlohmann::json& Param : *Params)
				    {
					    if (Param.is_object())
					    {
						    Delegate.Params.push_back(
						        {GetString(Param, "type", Where, true), GetString(Param, "name", Where, true)});
					    }
				    }
			    }
			    if (!Delegate.Name.empty())
			    {
				    Delegates[Delegate.GetQualifiedName()] = Delegate;
			    }
		    });
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	bool FTypeRegistry::AddModule(FModule& Module, FDiagnostics& Diagnostics)
	{
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		// Where each name of this module was declared, to report the second declaration.
		std::map<std::string, std::pair<std::string, int>> Declared;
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
				Class = FKnownClass();
				Class.Name = Decl->Name;
				Class.Parent = Decl->ParentName;
				Class.Module = Module.Name;
				Class.Package = Module.Package;
				Class.IncludePath = Header->IncludePath;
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
					Delegate.Params.push_back({Param.Type.GetDeclaredText(), Param.Name});
				}
				Delegate.Decl = Decl.get();
			}
		}
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	// [SECTION] Types

	bool FTypeRegistry::ResolveType(const FTypeRef& Type, const FResolveContext& Context, bool bInner,
	    FResolvedType& Out, std::string& OutError) const
	{
		const std::string Written = Type.GetDecayedText();
		auto Unknown = [&]()
		{
			OutError = "unknown property type '" + Written + "'";
			return false;
		};
		if (Type.bRValueRef)
		{
			OutError = "rvalue reference '" + Type.GetDeclaredText() + "' cannot be reflected";
			return false;
		}
		if (Type.PointerDepth > 1)
		{
			return Unknown();
		}

		if (Type.Args.empty() && Type.PointerDepth == 0)
		{
			if (const FBuiltinKind* Builtin = FindBuiltin(Type.Name))
			{
				Out.Kind = Builtin->Kind;
				Out.StoredType = Type.Name;
				return true;
			}
		}

		if (Type.Name == "TArray")
		{
			if (Type.Args.size() != 1 || Type.PointerDepth != 0)
			{
				return Unknown();
			}
			auto Inner = std::make_shared<FResolvedType>();
			FResolveContext InnerContext = Context;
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
			Out.StoredType = "TArray<" + Inner->StoredType + ">";
			Out.Inner = Inner;
			return true;
		}

		if (Type.Name == "TSubclassOf" || Type.Name == "TWeakObjectPtr")
		{
			if (Type.Args.size() != 1 || Type.PointerDepth != 0 || Type.Args[0].PointerDepth != 0 ||
			    !FindClass(Type.Args[0].Name))
			{
				return Unknown();
			}
			if (Type.Name == "TSubclassOf")
			{
				Out.Kind = EPropertyKind::Class;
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

		if (Type.Name == "TEnumAsByte")
		{
			if (Type.Args.size() != 1 || Type.PointerDepth != 0 || !Type.Args[0].Args.empty())
			{
				return Unknown();
			}
			const std::string& Inner = Type.Args[0].Name;
			const bool bTypeSuffix = Inner.size() > 6 && Inner.compare(Inner.size() - 6, 6, "::Type") == 0;
			const FKnownEnum* Enum = FindEnum(bTypeSuffix ? Inner.substr(0, Inner.size() - 6) : Inner);
			if (!Enum || (Enum->Form == EEnumForm::Namespaced) != bTypeSuffix || Enum->Form == EEnumForm::EnumClass)
			{
				return Unknown();
			}
			Out.Kind = EPropertyKind::Byte;
			Out.EnumName = Enum->Name;
			Out.EnumCppName = Inner;
			Out.bEnumAsByteWrapper = true;
			Out.StoredType = "TEnumAsByte<" + Inner + ">";
			return true;
		}

		if (!Type.Args.empty())
		{
			return Unknown();
		}

		if (Type.PointerDepth == 1)
		{
			const FKnownClass* Class = FindClass(Type.Name);
			if (!Class)
			{
				return Unknown();
			}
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
				Out.bInstancedClass = (Class->Flags & ClassFlags::DefaultToInstanced) != 0;
			}
			Out.StoredType = Type.Name + "*";
			return true;
		}

		if (const FKnownStruct* Struct = FindStruct(Type.Name))
		{
			Out.Kind = EPropertyKind::Struct;
			Out.StructName = Struct->Name;
			Out.StoredType = Type.Name;
			return true;
		}

		const bool bTypeSuffix = Type.Name.size() > 6 && Type.Name.compare(Type.Name.size() - 6, 6, "::Type") == 0;
		if (const FKnownEnum* Enum = FindEnum(bTypeSuffix ? Type.Name.substr(0, Type.Name.size() - 6) : Type.Name))
		{
			if ((Enum->Form == EEnumForm::Namespaced) != bTypeSuffix)
			{
				OutError = Enum->Form == EEnumForm::Namespaced
				               ? "namespaced enum '" + Enum->Name + "' must be written '" + Enum->Name + "::Type'"
				               : "unknown property type '" + Written + "'";
				return false;
			}
			Out.EnumName = Enum->Name;
			Out.EnumCppName = Type.Name;
			if (Enum->Form == EEnumForm::EnumClass)
			{
				Out.Kind = EPropertyKind::Enum;
				Out.UnderlyingType = Enum->UnderlyingType.empty() ? "int32" : Enum->UnderlyingType;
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
			Out.bEnumNeedsByteStorage = true;
			Out.StoredType = "TEnumAsByte<" + Type.Name + ">";
			return true;
		}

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
		return Unknown();
	}

	uint64_t GetTypePropertyFlags(const FResolvedType& Type, const FTypeRegistry& Registry)
	{
		const uint64_t PlainData = Flag("CPF_ZeroConstructor") | Flag("CPF_IsPlainOldData") | Flag("CPF_NoDestructor");
		const uint64_t Hash = Flag("CPF_HasGetValueTypeHash");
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
				return PlainData | Hash | (Type.MetaClassName == "UObject" ? 0 : Flag("CPF_UObjectWrapper"));
			case EPropertyKind::WeakObject:
				// Not zero-constructible here: an empty weak pointer holds the index INDEX_NONE.
				return Hash | Flag("CPF_UObjectWrapper");
			case EPropertyKind::Str:
				// FString wraps a standard string, which zero-filled memory is not.
				return Hash;
			case EPropertyKind::Struct:
			{
				const FKnownStruct* Struct = Registry.FindStruct(Type.StructName);
				return Struct && Struct->bCore ? PlainData : 0;
			}
			case EPropertyKind::Text:
			case EPropertyKind::Array:
			case EPropertyKind::Delegate:
				return 0;
		}
		return 0;
	}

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

		Property.Flags |= GetTypePropertyFlags(Resolved, *this);
		const uint64_t InstancedFlags = Flag("CPF_ExportObject") | Flag("CPF_InstancedReference");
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
				Property.Flags &= ~(InstancedFlags | Flag("CPF_PersistentInstance"));
				Property.Flags |= Flag("CPF_ContainsInstancedReference");
				Resolved.Inner->bInstancedClass = true;
			}
		}
		else if (Resolved.Kind == EPropertyKind::Object && Resolved.bInstancedClass)
		{
			Property.Flags |= InstancedFlags;
			Property.Meta["EditInline"] = "true";
		}
		else if (bObjectElement && Resolved.Inner->bInstancedClass)
		{
			Property.Flags |= Flag("CPF_ContainsInstancedReference");
			Property.Meta["EditInline"] = "true";
		}

		switch (Property.Access)
		{
			case EAccess::Public:
				Property.Flags |= Flag("CPF_NativeAccessSpecifierPublic");
				break;
			case EAccess::Protected:
				Property.Flags |= Flag("CPF_NativeAccessSpecifierProtected") | Flag("CPF_Protected");
				break;
			case EAccess::Private:
				Property.Flags |= Flag("CPF_NativeAccessSpecifierPrivate");
				break;
		}
		return true;
	}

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
				Diagnostics.Error(*Context.File, Param.Line,
				    "reference parameter '" + Param.Name + "' in '" + Owner + "' must be written TEnumAsByte<" +
				        Param.Type.Name + ">&");
				bOk = false;
			}
			else if (Param.bOut &&
			         (Resolved.Kind == EPropertyKind::Class || Resolved.Kind == EPropertyKind::WeakObject) &&
			         Param.Type.PointerDepth == 0)
			{
				Diagnostics.Error(*Context.File, Param.Line,
				    "reference parameter '" + Param.Name + "' of type '" + Param.Type.GetDecayedText() + "' in '" +
				        Owner + "' is not supported");
				bOk = false;
			}
		}
		return bOk;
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
		std::function<void(FClassDecl*)> Visit = [&](FClassDecl* Class)
		{
			int& Current = State[Class];
			if (Current == 2)
			{
				return;
			}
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
				Visit(Parent->Decl);
			}
			State[Class] = 2;
			Module.ClassOrder.push_back(Class);
		};
		for (FClassDecl* Class : All)
		{
			const FKnownClass* Known = FindClass(Class->Name);
			if (Known && Known->Decl == Class)
			{
				Visit(Class);
			}
		}
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	void FTypeRegistry::ComputeClassFlags(FModule& Module, bool bWithProperties)
	{
		for (FClassDecl* Class : Module.ClassOrder)
		{
			const FKnownClass* Parent = FindClass(Class->ParentName);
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
				const uint64_t Instanced = Flag("CPF_InstancedReference") | Flag("CPF_ContainsInstancedReference");
				for (const FPropertyDecl& Property : Class->Properties)
				{
					if (Property.Flags & Instanced)
					{
						Flags |= ClassFlags::HasInstancedReference;
					}
				}
			}
			Class->Flags = Flags;
			Classes[Class->Name].Flags = Flags;
		}
	}

	bool FTypeRegistry::Analyze(FModule& Module, FDiagnostics& Diagnostics)
	{
		const int ErrorsBefore = Diagnostics.GetNumErrors();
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
				FResolveContext Context{&Header->Path, Delegate->OuterClass, true};
				ResolveParams(Delegate->Params, Context, Delegate->Name, Diagnostics);
			}
		}
		ComputeClassFlags(Module, true);
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	// [SECTION] Manifest

	std::string FTypeRegistry::BuildManifest(const FModule& Module) const
	{
		nlohmann::ordered_json Root;
		Root["module"] = Module.Name;
		Root["package"] = Module.Package;
		Root["api"] = Module.ApiMacro;
		Root["classes"] = nlohmann::ordered_json::array();
		for (const FClassDecl* Class : Module.ClassOrder)
		{
			nlohmann::ordered_json Entry;
			Entry["name"] = Class->Name;
			Entry["parent"] = Class->ParentName;
			Entry["flags"] = HexFlags(Class->Flags);
			Entry["module"] = Module.Name;
			Entry["package"] = Module.Package;
			Entry["includePath"] = Class->Header->IncludePath;
			Root["classes"].push_back(Entry);
		}
		Root["structs"] = nlohmann::ordered_json::array();
		Root["enums"] = nlohmann::ordered_json::array();
		Root["delegates"] = nlohmann::ordered_json::array();
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			for (const std::unique_ptr<FStructDecl>& Struct : Header->Structs)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Struct->Name;
				Entry["module"] = Module.Name;
				Entry["includePath"] = Header->IncludePath;
				Root["structs"].push_back(Entry);
			}
			for (const std::unique_ptr<FEnumDecl>& Enum : Header->Enums)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Enum->Name;
				Entry["module"] = Module.Name;
				Entry["form"] = FormName(Enum->Form);
				Entry["underlying"] = Enum->UnderlyingType;
				Entry["cppType"] = Enum->GetCppType();
				Entry["includePath"] = Header->IncludePath;
				Root["enums"].push_back(Entry);
			}
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header->Delegates)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Delegate->Name;
				Entry["outer"] = Delegate->OuterClass;
				Entry["module"] = Module.Name;
				Entry["signature"] = GetDelegateConstructName(Module.Name, Delegate->OuterClass, Delegate->Name);
				Entry["includePath"] = Header->IncludePath;
				Entry["params"] = nlohmann::ordered_json::array();
				for (const FParamDecl& Param : Delegate->Params)
				{
					Entry["params"].push_back({{"type", Param.Type.GetDeclaredText()}, {"name", Param.Name}});
				}
				Root["delegates"].push_back(Entry);
			}
		}
		return Root.dump(1, '\t') + "\n";
	}
}
