/*
 * Turns the specifiers read from a marker into flags and metadata on the declaration that follows
 * it. One Apply function per kind of declaration looks up the list's items in a const table, adds
 * what the matching row records and reports an unknown name without stopping, so one run shows the
 * later ones too. Metadata is written in layers where a later write replaces an earlier one under
 * the same key: specifier rows first, then the entries of Specs.Meta, then the header's paths.
 * Functions get one more step, GetDeclarationFlags, which needs the full list and an already
 * parsed declaration.
 */
#include "HeaderParserMarkerTables.h"

namespace HeaderTool
{
	namespace
	{
		/** A metadata entry a specifier always records the same way; a null Key records nothing. */
		struct FFixedMeta
		{
			const char* Key;
			const char* Value;
		};

		void AddFixedMeta(const FFixedMeta& Entry, FMetaData& Meta)
		{
			// Table rows that leave out their metadata are zero-initialized, so Key is null there
			// and must not be turned into a map key.
			if (Entry.Key)
			{
				Meta[Entry.Key] = Entry.Value;
			}
		}

		/** The specifier's row of Table, matched without regard to case; null for an unknown one. */
		template<typename TInfo, size_t Count>
		const TInfo* FindSpecifier(const TInfo (&Table)[Count], const std::string& Key)
		{
			// A linear scan in which the first match wins: a second row with the same name would
			// never be reached. The result points into the table, so the table has to outlive the
			// caller's use of it.
			for (const TInfo& Info : Table)
			{
				if (EqualsNoCase(Key, Info.Name))
				{
					return &Info;
				}
			}
			return nullptr;
		}

		/** "Value" or "(A, B)" as one space-separated list. */
		std::string JoinValues(const FSpecifier& Item)
		{
			// Starts from the single value and appends the list, with a space only between
			// entries. With an empty Value and Values {A, B}, List goes from "" to "A" to "A B".
			std::string List = Item.Value;
			for (const std::string& Value : Item.Values)
			{
				List += (List.empty() ? "" : " ") + Value;
			}
			return List;
		}

		// Runs after the specifier loop, so an entry written out in the marker replaces one that a
		// specifier recorded under the same key.
		void CopyMarkerMeta(const FSpecifierList& Specs, FMetaData& Meta)
		{
			for (const auto& Pair : Specs.Meta)
			{
				Meta[Pair.first] = Pair.second;
			}
		}

		// [SECTION] UCLASS

		enum class EClassSpecifierValue
		{
			// Must stay first: a row that names no Value is zero-initialized to this enumerator. A
			// value given to such a specifier is dropped without a message.
			Ignored,
			ConfigName, // the class's config file, which must be named
			ListMeta,   // the values joined into the metadata ListKey
		};

		// Set and Clear go to different fields of the class, OwnFlags and ClearedFlags, and do not
		// cancel each other here.
		struct FClassSpecifierInfo
		{
			const char* Name;
			uint32_t Set;
			uint32_t Clear; // inherited flags the specifier switches off
			// Two slots because Blueprintable records two entries; slots a row leaves out have a
			// null Key and are skipped by AddFixedMeta.
			FFixedMeta Meta[2];
			EClassSpecifierValue Value;
			// Read for ListMeta rows alone, where it must be given; it is null in the others.
			const char* ListKey;
		};

		// A row with zero flags, no metadata and no value kind still matters: it makes the
		// specifier known, so it is accepted without effect instead of being reported. The list
		// key may differ from the specifier: ClassGroup=(A, B) is stored as "A B" under
		// ClassGroupNames.
		const FClassSpecifierInfo ClassSpecifiers[] = {
		    {"Abstract", ClassFlags::Abstract, 0},
		    {"EditInlineNew", ClassFlags::EditInlineNew, 0},
		    {"NotEditInlineNew", 0, ClassFlags::EditInlineNew},
		    {"DefaultToInstanced", ClassFlags::DefaultToInstanced, 0},
		    {"NotPlaceable", ClassFlags::NotPlaceable, 0},
		    {"Placeable", 0, ClassFlags::NotPlaceable},
		    {"Transient", ClassFlags::Transient, 0},
		    {"NonTransient", 0, ClassFlags::Transient},
		    {"Const", ClassFlags::Const, 0},
		    {"Deprecated", ClassFlags::Deprecated | ClassFlags::NotPlaceable, 0},
		    {"MinimalAPI", ClassFlags::MinimalAPI, 0},
		    {"DefaultConfig", ClassFlags::DefaultConfig, 0},
		    {"GlobalUserConfig", ClassFlags::GlobalUserConfig, 0},
		    {"ProjectUserConfig", ClassFlags::ProjectUserConfig, 0},
		    {"PerObjectConfig", ClassFlags::PerObjectConfig, 0},
		    {"ConfigDoNotCheckDefaults", ClassFlags::ConfigDoNotCheckDefaults, 0},
		    {"CollapseCategories", ClassFlags::CollapseCategories, 0},
		    {"DontCollapseCategories", 0, ClassFlags::CollapseCategories},
		    {"HideDropdown", ClassFlags::HideDropDown, 0},
		    {"CustomConstructor", ClassFlags::CustomConstructor, 0},
		    // Editor presentation only: recorded as metadata or not at all.
		    {"BlueprintType", 0, 0, {{"BlueprintType", "true"}}},
		    {"NotBlueprintType", 0, 0, {{"NotBlueprintType", "true"}}},
		    {"Blueprintable", 0, 0, {{"IsBlueprintBase", "true"}, {"BlueprintType", "true"}}},
		    {"NotBlueprintable", 0, 0, {{"IsBlueprintBase", "false"}}},
		    {"ClassGroup", 0, 0, {}, EClassSpecifierValue::ListMeta, "ClassGroupNames"},
		    {"HideCategories", 0, 0, {}, EClassSpecifierValue::ListMeta, "HideCategories"},
		    {"ShowCategories", 0, 0, {}, EClassSpecifierValue::ListMeta, "ShowCategories"},
		    {"AutoExpandCategories", 0, 0, {}, EClassSpecifierValue::ListMeta, "AutoExpandCategories"},
		    {"AutoCollapseCategories", 0, 0, {}, EClassSpecifierValue::ListMeta, "AutoCollapseCategories"},
		    {"DontAutoCollapseCategories", 0, 0},
		    {"AdvancedClassDisplay", 0, 0},
		    {"HideFunctions", 0, 0, {}, EClassSpecifierValue::ListMeta, "HideFunctions"},
		    {"ShowFunctions", 0, 0},
		    {"ConversionRoot", 0, 0},
		    {"ComponentWrapperClass", 0, 0},
		    {"Experimental", 0, 0},
		    {"EarlyAccessPreview", 0, 0},
		    {"Within", 0, 0},
		    {"DependsOn", 0, 0},
		    {"Config", ClassFlags::Config, 0, {}, EClassSpecifierValue::ConfigName},
		};

		// [SECTION] USTRUCT and UENUM

		struct FTypeSpecifierInfo
		{
			const char* Name;
			// ORed into the struct's flags; ApplyEnumSpecifiers does not read it, so enum rows
			// leave it 0.
			uint32_t StructFlags;
			FFixedMeta Meta;
		};

		// Immutable contains the Atomic bit, so listing both gives the same result as Immutable
		// alone: 0x10 | 0x30 = 0x30.
		const FTypeSpecifierInfo StructSpecifiers[] = {
		    {"BlueprintType", 0, {"BlueprintType", "true"}},
		    {"Atomic", 0x00000010u},    // STRUCT_Atomic
		    {"Immutable", 0x00000030u}, // STRUCT_Atomic | STRUCT_Immutable
		    {"NoExport", 0},
		    {"HasDefaults", 0},
		    {"HasNoOpConstructor", 0},
		    {"IsAlwaysAccessible", 0},
		    {"IsCoreType", 0},
		};

		const FTypeSpecifierInfo EnumSpecifiers[] = {
		    {"BlueprintType", 0, {"BlueprintType", "true"}},
		    {"Flags", 0, {"Bitflags", ""}},
		};

		// [SECTION] UPROPERTY

		enum class EPropertySpecifierValue
		{
			// Must stay first, since rows without an explicit Value are zero-initialized to it.
			Ignored,
			// Stored in the same way as OptionalMeta; the one difference is the error for a
			// missing or empty value.
			RequiredMeta, // the value goes to the metadata of the specifier's name and must be given
			OptionalMeta, // the value goes to the metadata of the specifier's name
		};

		struct FPropertySpecifierInfo
		{
			const char* Name;
			uint64_t Flags;
			FFixedMeta Meta;
			EPropertySpecifierValue Value;
			// True for the Instanced row alone; other rows leave it out and get false.
			bool bInstanced;
		};

		// Fetches the bit by its CPF name, so the table below repeats no numeric values.
		uint64_t PropertyFlags(const char* Name)
		{
			return GetPropertyFlagValue(Name);
		}

		const FPropertySpecifierInfo* FindPropertySpecifier(const std::string& Name)
		{
			// A function-local static is built on the first call and then kept, so the flag
			// lookups do not run during static initialization and the returned row pointers stay
			// valid. Specifiers are combinations of bits: VisibleAnywhere is CPF_Edit plus
			// CPF_EditConst, and GlobalConfig brings CPF_Config with it. NonPIETransient sets the
			// same bit as NonPIEDuplicateTransient.
			static const FPropertySpecifierInfo PropertySpecifiers[] = {
			    {"EditAnywhere", PropertyFlags("CPF_Edit")},
			    {"EditInstanceOnly", PropertyFlags("CPF_Edit") | PropertyFlags("CPF_DisableEditOnTemplate")},
			    {"EditDefaultsOnly", PropertyFlags("CPF_Edit") | PropertyFlags("CPF_DisableEditOnInstance")},
			    {"VisibleAnywhere", PropertyFlags("CPF_Edit") | PropertyFlags("CPF_EditConst")},
			    {"VisibleInstanceOnly", PropertyFlags("CPF_Edit") | PropertyFlags("CPF_EditConst") |
			                                PropertyFlags("CPF_DisableEditOnTemplate")},
			    {"VisibleDefaultsOnly", PropertyFlags("CPF_Edit") | PropertyFlags("CPF_EditConst") |
			                                PropertyFlags("CPF_DisableEditOnInstance")},
			    {"BlueprintReadWrite", PropertyFlags("CPF_BlueprintVisible")},
			    {"BlueprintReadOnly", PropertyFlags("CPF_BlueprintVisible") | PropertyFlags("CPF_BlueprintReadOnly")},
			    {"BlueprintAssignable", PropertyFlags("CPF_BlueprintAssignable")},
			    {"BlueprintCallable", PropertyFlags("CPF_BlueprintCallable")},
			    {"BlueprintAuthorityOnly", PropertyFlags("CPF_BlueprintAuthorityOnly")},
			    {"Transient", PropertyFlags("CPF_Transient")},
			    {"DuplicateTransient", PropertyFlags("CPF_DuplicateTransient")},
			    {"TextExportTransient", PropertyFlags("CPF_TextExportTransient")},
			    {"NonPIEDuplicateTransient", PropertyFlags("CPF_NonPIEDuplicateTransient")},
			    {"NonPIETransient", PropertyFlags("CPF_NonPIEDuplicateTransient")},
			    {"Config", PropertyFlags("CPF_Config")},
			    {"GlobalConfig", PropertyFlags("CPF_GlobalConfig") | PropertyFlags("CPF_Config")},
			    {"Export", PropertyFlags("CPF_ExportObject")},
			    {"Instanced",
			        PropertyFlags("CPF_PersistentInstance") | PropertyFlags("CPF_ExportObject") |
			            PropertyFlags("CPF_InstancedReference"),
			        {"EditInline", "true"}, EPropertySpecifierValue::Ignored, true},
			    {"SaveGame", PropertyFlags("CPF_SaveGame")},
			    {"NoClear", PropertyFlags("CPF_NoClear")},
			    {"EditFixedSize", PropertyFlags("CPF_EditFixedSize")},
			    {"Interp",
			        PropertyFlags("CPF_Edit") | PropertyFlags("CPF_BlueprintVisible") | PropertyFlags("CPF_Interp")},
			    {"NonTransactional", PropertyFlags("CPF_NonTransactional")},
			    {"SimpleDisplay", PropertyFlags("CPF_SimpleDisplay")},
			    {"AdvancedDisplay", PropertyFlags("CPF_AdvancedDisplay")},
			    {"AssetRegistrySearchable", PropertyFlags("CPF_AssetRegistrySearchable")},
			    {"SkipSerialization", PropertyFlags("CPF_SkipSerialization")},
			    {"Replicated", PropertyFlags("CPF_Net")},
			    {"ReplicatedUsing", PropertyFlags("CPF_Net") | PropertyFlags("CPF_RepNotify")},
			    {"NotReplicated", PropertyFlags("CPF_RepSkip")},
			    {"RepRetry", 0},
			    {"ExposeOnSpawn", PropertyFlags("CPF_ExposeOnSpawn"), {"ExposeOnSpawn", "true"}},
			    {"Category", 0, {}, EPropertySpecifierValue::RequiredMeta},
			    {"BlueprintGetter", PropertyFlags("CPF_BlueprintVisible"), {}, EPropertySpecifierValue::OptionalMeta},
			    {"BlueprintSetter", PropertyFlags("CPF_BlueprintVisible"), {}, EPropertySpecifierValue::OptionalMeta},
			};
			return FindSpecifier(PropertySpecifiers, Name);
		}

		// [SECTION] UFUNCTION

		enum class EFunctionSpecifierUse
		{
			Flags,              // its flags and fixed metadata only
			Pure,               // BlueprintPure, which "=false" turns into a plain callable function
			ImplementableEvent, // an event that blueprints implement
			NativeEvent,        // an event with a native default, Name_Implementation
			Category,           // metadata that must be given
			CustomThunk,        // the module writes the exec thunk itself
			Network,            // replication, which the off-engine build does not have
		};

		// Flags and Meta are applied for whichever row matches; Use then selects the extra work in
		// the switch of ApplyFunctionSpecifiers.
		struct FFunctionSpecifierInfo
		{
			const char* Name;
			uint32_t Flags;
			EFunctionSpecifierUse Use;
			FFixedMeta Meta;
		};

		// The network specifiers have rows so that they get their own "not supported" message
		// rather than being called unknown. SealedEvent, BlueprintGetter and BlueprintSetter are
		// accepted and record nothing.
		const FFunctionSpecifierInfo FunctionSpecifiers[] = {
		    {"BlueprintCallable", FunctionFlags::BlueprintCallable, EFunctionSpecifierUse::Flags},
		    {"BlueprintPure", 0, EFunctionSpecifierUse::Pure},
		    {"BlueprintImplementableEvent", 0, EFunctionSpecifierUse::ImplementableEvent},
		    {"BlueprintNativeEvent", 0, EFunctionSpecifierUse::NativeEvent},
		    {"BlueprintAuthorityOnly", FunctionFlags::BlueprintAuthorityOnly, EFunctionSpecifierUse::Flags},
		    {"BlueprintCosmetic", FunctionFlags::BlueprintCosmetic, EFunctionSpecifierUse::Flags},
		    {"Exec", FunctionFlags::Exec, EFunctionSpecifierUse::Flags},
		    {"CallInEditor", 0, EFunctionSpecifierUse::Flags, {"CallInEditor", "true"}},
		    {"Category", 0, EFunctionSpecifierUse::Category},
		    {"CustomThunk", 0, EFunctionSpecifierUse::CustomThunk},
		    {"SealedEvent", 0, EFunctionSpecifierUse::Flags},
		    {"BlueprintGetter", 0, EFunctionSpecifierUse::Flags},
		    {"BlueprintSetter", 0, EFunctionSpecifierUse::Flags},
		    {"Server", 0, EFunctionSpecifierUse::Network},
		    {"Client", 0, EFunctionSpecifierUse::Network},
		    {"NetMulticast", 0, EFunctionSpecifierUse::Network},
		    {"Reliable", 0, EFunctionSpecifierUse::Network},
		    {"Unreliable", 0, EFunctionSpecifierUse::Network},
		    {"WithValidation", 0, EFunctionSpecifierUse::Network},
		};

		/** The flags that follow from the declaration and from the event specifiers read before. */
		uint32_t GetDeclarationFlags(FFunctionDecl& Function, bool bPureExplicitlyOff, uint32_t Flags,
		    const FHeader& Header, FDiagnostics& Diagnostics)
		{
			// BlueprintCallable on a const function thus ends up callable and pure, while
			// BlueprintPure=false on the same function leaves it callable only.
			if (Function.bConst && (Flags & FunctionFlags::BlueprintCallable) && !bPureExplicitlyOff)
			{
				Flags |= FunctionFlags::BlueprintPure; // a const callable function is pure unless told otherwise
			}
			if (Function.bEvent)
			{
				// An implementable event has no native body, so bNative follows bNativeEvent:
				// false for BlueprintImplementableEvent, true for BlueprintNativeEvent.
				Function.bNative = Function.bNativeEvent;
				Flags |= FunctionFlags::Event | FunctionFlags::BlueprintEvent;
				if (Function.bNativeEvent)
				{
					Flags |= FunctionFlags::Native;
				}
				// The fault is only reported; the flags are still completed, so the declaration
				// stays consistent for the rest of the run.
				if (Function.bStatic)
				{
					Diagnostics.Error(
					    Header.Path, Function.Line, "blueprint event '" + Function.Name + "' cannot be static");
				}
			}
			else
			{
				Flags |= FunctionFlags::Native | FunctionFlags::Final;
			}
			// Exactly one access flag is set; an access that is neither public nor protected
			// counts as private.
			Flags |= Function.Access == EAccess::Public      ? FunctionFlags::Public
			         : Function.Access == EAccess::Protected ? FunctionFlags::Protected
			                                                 : FunctionFlags::Private;
			if (Function.bStatic)
			{
				Flags |= FunctionFlags::Static;
			}
			if (Function.bConst)
			{
				Flags |= FunctionFlags::Const;
			}
			// Visits the whole list without an early exit, because each default value needs its
			// own metadata entry. A parameter Count whose DefaultValue is 5 gives
			// CPP_Default_Count = "5".
			for (const FParamDecl& Param : Function.Params)
			{
				if (Param.bOut)
				{
					Flags |= FunctionFlags::HasOutParms;
				}
				if (!Param.DefaultValue.empty())
				{
					Flags |= FunctionFlags::HasDefaults;
					Function.Meta["CPP_Default_" + Param.Name] = Param.DefaultValue;
				}
			}
			return Flags;
		}
	}

	void ApplyClassSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FClassDecl& Class, FDiagnostics& Diagnostics)
	{
		// A repeated specifier is applied again: its flags change nothing, but for Config and the
		// list specifiers the last value replaces the earlier one.
		for (const FSpecifier& Item : Specs.Items)
		{
			const FClassSpecifierInfo* Info = FindSpecifier(ClassSpecifiers, Item.Key);
			if (!Info)
			{
				Diagnostics.Error(Header.Path, Item.Line, "unknown UCLASS specifier '" + Item.Key + "'");
				continue;
			}
			// Collected apart from ClearedFlags, so the order of the specifiers in the marker does
			// not affect either set.
			Class.OwnFlags |= Info->Set;
			Class.ClearedFlags |= Info->Clear;
			for (const FFixedMeta& Entry : Info->Meta)
			{
				AddFixedMeta(Entry, Class.Meta);
			}
			if (Info->Value == EClassSpecifierValue::ConfigName)
			{
				// Config=Game sets the Config flag through the row and ConfigName to "Game" below.
				// Without a value the error is reported and the loop goes on to the next
				// specifier.
				if (!Item.bHasValue || Item.Value.empty())
				{
					Diagnostics.Error(
					    Header.Path, Item.Line, "UCLASS specifier Config needs a value, as in Config=Game");
				}
				Class.ConfigName = Item.Value;
			}
			else if (Info->Value == EClassSpecifierValue::ListMeta)
			{
				Class.Meta[Info->ListKey] = JoinValues(Item);
			}
		}
		CopyMarkerMeta(Specs, Class.Meta);
		// Written last, so an entry of the same name in the marker cannot replace the header's
		// real paths.
		Class.Meta["IncludePath"] = Header.IncludePath;
		Class.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
	}

	void ApplyStructSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FStructDecl& Struct, FDiagnostics& Diagnostics)
	{
		for (const FSpecifier& Item : Specs.Items)
		{
			const FTypeSpecifierInfo* Info = FindSpecifier(StructSpecifiers, Item.Key);
			if (!Info)
			{
				Diagnostics.Error(Header.Path, Item.Line, "unknown USTRUCT specifier '" + Item.Key + "'");
				continue;
			}
			// Bits accumulate over the list, so the order of struct specifiers makes no
			// difference.
			Struct.StructFlags |= Info->StructFlags;
			AddFixedMeta(Info->Meta, Struct.Meta);
		}
		CopyMarkerMeta(Specs, Struct.Meta);
		Struct.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
	}

	void ApplyEnumSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FEnumDecl& Enum, FDiagnostics& Diagnostics)
	{
		for (const FSpecifier& Item : Specs.Items)
		{
			const FTypeSpecifierInfo* Info = FindSpecifier(EnumSpecifiers, Item.Key);
			if (!Info)
			{
				Diagnostics.Error(Header.Path, Item.Line, "unknown UENUM specifier '" + Item.Key + "'");
				continue;
			}
			// Enums take metadata alone from their rows; there is no flag field to fill.
			AddFixedMeta(Info->Meta, Enum.Meta);
		}
		CopyMarkerMeta(Specs, Enum.Meta);
		Enum.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
	}

	void ApplyPropertySpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FPropertyDecl& Property, FDiagnostics& Diagnostics)
	{
		for (const FSpecifier& Item : Specs.Items)
		{
			const FPropertySpecifierInfo* Info = FindPropertySpecifier(Item.Key);
			if (!Info)
			{
				Diagnostics.Error(Header.Path, Item.Line, "unknown UPROPERTY specifier '" + Item.Key + "'");
				continue;
			}
			Property.Flags |= Info->Flags;
			// Accumulated with OR, so a specifier after Instanced cannot switch it off again.
			Property.bInstanced = Property.bInstanced || Info->bInstanced;
			AddFixedMeta(Info->Meta, Property.Meta);
			// The message and the metadata key below use the table's spelling, not the header's:
			// category=Stats is stored under "Category".
			if (Info->Value == EPropertySpecifierValue::RequiredMeta && (!Item.bHasValue || Item.Value.empty()))
			{
				Diagnostics.Error(
				    Header.Path, Item.Line, std::string("UPROPERTY specifier ") + Info->Name + " needs a value");
			}
			if (Info->Value != EPropertySpecifierValue::Ignored)
			{
				Property.Meta[Info->Name] = Item.Value;
			}
		}
		CopyMarkerMeta(Specs, Property.Meta);
		Property.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
	}

	void ApplyFunctionSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FFunctionDecl& Function, FDiagnostics& Diagnostics)
	{
		// Gathered locally because the declaration's own flags depend on the finished set;
		// Function.Flags is assigned once, after the loop.
		uint32_t Flags = 0;
		bool bPureExplicitlyOff = false;
		for (const FSpecifier& Item : Specs.Items)
		{
			const FFunctionSpecifierInfo* Info = FindSpecifier(FunctionSpecifiers, Item.Key);
			if (!Info)
			{
				Diagnostics.Error(Header.Path, Item.Line, "unknown UFUNCTION specifier '" + Item.Key + "'");
				continue;
			}
			Flags |= Info->Flags;
			AddFixedMeta(Info->Meta, Function.Meta);
			switch (Info->Use)
			{
				case EFunctionSpecifierUse::Flags:
					break;
				case EFunctionSpecifierUse::Pure:
					// The comparison ignores case, and a value other than "false" still means
					// pure. Both branches add BlueprintCallable, so a pure function is callable as
					// well.
					if (Item.bHasValue && EqualsNoCase(Item.Value, "false"))
					{
						bPureExplicitlyOff = true;
						Flags |= FunctionFlags::BlueprintCallable;
					}
					else
					{
						Flags |= FunctionFlags::BlueprintPure | FunctionFlags::BlueprintCallable;
					}
					break;
				case EFunctionSpecifierUse::ImplementableEvent:
					Function.bEvent = true;
					break;
				case EFunctionSpecifierUse::NativeEvent:
					// Both fields are needed: GetDeclarationFlags looks at bNativeEvent only when
					// bEvent is set.
					Function.bEvent = true;
					Function.bNativeEvent = true;
					break;
				case EFunctionSpecifierUse::Category:
					if (!Item.bHasValue || Item.Value.empty())
					{
						Diagnostics.Error(Header.Path, Item.Line, "UFUNCTION specifier Category needs a value");
					}
					Function.Meta["Category"] = Item.Value;
					break;
				case EFunctionSpecifierUse::CustomThunk:
					Function.bCustomThunk = true;
					break;
				case EFunctionSpecifierUse::Network:
					Diagnostics.Error(
					    Header.Path, Item.Line, "network UFUNCTION specifier '" + Item.Key + "' is not supported");
					break;
			}
		}
		// Has to follow the loop. In "BlueprintCallable, BlueprintPure=false" the second item
		// decides whether a const function becomes pure, so nothing can be settled while items
		// remain.
		Function.Flags = GetDeclarationFlags(Function, bPureExplicitlyOff, Flags, Header, Diagnostics);
		// Also after GetDeclarationFlags, so a CPP_Default_ entry given in the marker takes
		// precedence over the one derived from the parameter.
		CopyMarkerMeta(Specs, Function.Meta);
		Function.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
	}
}
