// Compiles a widget blueprint .uasset (the boundary's JSON format) into a UWidgetBlueprint and its
// UWidgetBlueprintGeneratedClass. Everything is checked before anything is made: a wrong file is a
// list of errors naming the file and the fault, and leaves no class behind. The widget types and classes
// a file can name are in WidgetBlueprintTypes.cpp, animations in WidgetBlueprintAnimations.cpp.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/PanelSlot.h"
#include "Components/ProgressBar.h"
#include "Components/ScrollBox.h"
#include "Components/ScaleBox.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "UObject/ContentLoader.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include "WidgetBlueprintDesign.h"
#include "WidgetBlueprintLoading.h"

#include <cfloat>

using UMGPrivate::FindWidgetClass;
using UMGPrivate::FWidgetTypeDescriptor;
using UMGPrivate::JsonTypeName;
using UMGPrivate::ResolveUserWidgetClass;
using UMGPrivate::ResolveWidgetType;
using UMGPrivate::Utf8;

DEFINE_LOG_CATEGORY_STATIC(LogWidgetBlueprint, Log, All);

UClass* UMGPrivate::FindWidgetClass(const TArray<TPair<FName, UClass*>>& Widgets, FName Name)
{
	const TPair<FName, UClass*>* Found =
	    Widgets.FindByPredicate([Name](const TPair<FName, UClass*>& Entry) { return Entry.Key == Name; });
	return Found ? Found->Value : nullptr;
}

// [SECTION] The layout

namespace
{
	/** A layout naming an asset that does not load still loads, as the engine's does, with the gap logged. */
	void WarnOfMissingReferences(
	    const FContentLoadContext& Context, const FString& Where, const TArray<FString>& MissingReferences)
	{
		for (const FString& Missing : MissingReferences)
		{
			UE_LOG(LogWidgetBlueprint, Warning, TEXT("%s: %s: %s; the reference is left empty"), *Context.FilePath,
			    *Where, *Missing);
		}
	}

	/** Limits of a layout, far above any real one: a tree is parsed, built and painted by recursion. */
	constexpr int32 MaxWidgetDepth = 100;
	constexpr int32 MaxWidgetCount = 10000;

	/**
	 * Widget values a layout may not set beyond their type's range: each would otherwise be taken and misdrawn
	 * (a negative font size, a negative step).
	 */
	struct FDesignValueLimit
	{
		UClass* (*StaticClassFunc)();
		const char* Property;
		double Min;
		double Max;
	};

	const FDesignValueLimit GDesignValueLimits[] = {
	    {&UTextBlock::StaticClass, "FontSize", 1.0, 1000.0},
	    {&USlider::StaticClass, "StepSize", 0.0, FLT_MAX},
	};

	/** The number a layout gives a property, or the class default when it gives none (or not a number). */
	double DesignNumber(const nlohmann::json& Values, UClass* Class, const char* Name)
	{
		const auto Found = Values.find(Name);
		if (Found != Values.end() && Found->is_number())
		{
			return Found->get<double>();
		}
		const FFloatProperty* Property = CastField<FFloatProperty>(Class->FindPropertyByName(FName(Name)));
		return Property ? Property->GetPropertyValue_InContainer(Class->GetDefaultObject()) : 0.0;
	}

	struct FLayoutParser
	{
		FContentLoadContext& Context;
		FWidgetBlueprintDesign& Design;
		/** Name to class of every widget of the tree, in tree order. */
		TArray<TPair<FName, UClass*>> Widgets;
		bool bOk = true;

		void Error(const FString& Where, const FString& Message)
		{
			Context.Error(FString::Printf(TEXT("%s: %s"), *Where, *Message));
			bOk = false;
		}

		/** Two fields of one canvas slot that set the same values: the layout would depend on which came last. */
		void CheckCanvasSlotOverlap(const nlohmann::json& Values, UClass* SlotClass, const FString& Where)
		{
			if (!Values.is_object() || !SlotClass->IsChildOf(UCanvasPanelSlot::StaticClass()))
			{
				return;
			}
			static const char* const Overlaps[][2] = {{"Offsets", "Position"}, {"Offsets", "Size"},
			    {"LayoutData", "Offsets"}, {"LayoutData", "Position"}, {"LayoutData", "Size"},
			    {"LayoutData", "Anchors"}, {"LayoutData", "Alignment"}};
			for (const auto& Pair : Overlaps)
			{
				if (Values.contains(Pair[0]) && Values.contains(Pair[1]))
				{
					Error(Where, FString::Printf(TEXT("slot: \"%s\" and \"%s\" both set the slot's %s; give one"),
					                 *Utf8(Pair[0]), *Utf8(Pair[1]),
					                 std::string(Pair[0]) == "LayoutData" ? TEXT("layout") : TEXT("offsets")));
				}
			}
		}

		void CheckValues(const nlohmann::json& Values, UClass* Class, const FString& Where, const TCHAR* What)
		{
			if (!Values.is_object())
			{
				Error(Where, FString::Printf(TEXT("\"%s\" must be an object, not %s"), What, *JsonTypeName(Values)));
				return;
			}
			FString Message;
			for (auto It = Values.begin(); It != Values.end(); ++It)
			{
				TArray<FString> MissingReferences;
				if (!UMGPrivate::ImportDesignValue(
				        Class, nullptr, Utf8(It.key()), It.value(), Message, MissingReferences))
				{
					Error(Where, Message);
				}
				WarnOfMissingReferences(Context, Where, MissingReferences);
			}
			for (const FDesignValueLimit& Limit : GDesignValueLimits)
			{
				const auto Found = Values.find(Limit.Property);
				if (Found != Values.end() && Found->is_number() && Class->IsChildOf(Limit.StaticClassFunc()) &&
				    !(Found->get<double>() >= Limit.Min && Found->get<double>() <= Limit.Max))
				{
					const FString Range = Limit.Max >= FLT_MAX ? TEXT("at least ") + FString::SanitizeFloat(Limit.Min)
					                                           : FString::SanitizeFloat(Limit.Min) + TEXT(" to ") +
					                                                 FString::SanitizeFloat(Limit.Max);
					Error(Where, FString::Printf(TEXT("property \"%s\": %s is out of range (%s)"),
					                 *Utf8(Limit.Property), *Utf8(Found->dump()), *Range));
				}
			}
			if (Class->IsChildOf(USlider::StaticClass()) &&
			    (Values.contains("MinValue") || Values.contains("MaxValue")))
			{
				const double Min = DesignNumber(Values, Class, "MinValue");
				const double Max = DesignNumber(Values, Class, "MaxValue");
				if (Min > Max)
				{
					Error(Where, FString::Printf(TEXT("MinValue %s is above MaxValue %s"), *FString::SanitizeFloat(Min),
					                 *FString::SanitizeFloat(Max)));
				}
				else if (!FMath::IsFinite((float)Max - (float)Min))
				{
					// A drag maps the pointer across the span: one a float cannot hold makes the value infinite.
					Error(Where,
					    FString::Printf(
					        TEXT("the range MinValue %g to MaxValue %g spans more than a float holds"), Min, Max));
				}
			}
		}

		/** Every field of a widget is one it can have. */
		void CheckWidgetFields(const nlohmann::json& Json, const FString& Where)
		{
			for (auto It = Json.begin(); It != Json.end(); ++It)
			{
				const std::string& Key = It.key();
				if (Key != "Type" && Key != "Name" && Key != "Properties" && Key != "Slot" && Key != "Children")
				{
					Error(Where, FString::Printf(
					                 TEXT("unknown field \"%s\" (a widget has Type, Name, Properties, Slot, Children)"),
					                 *Utf8(Key)));
				}
			}
		}

		/**
		 * The widget's name, unique in the tree, and its class; OutHere names the widget in later messages.
		 * False when either is wrong, and nothing below the widget is looked at.
		 */
		bool ParseNameAndType(const nlohmann::json& Json, const FString& Where, FWidgetDesignNode& OutNode,
		    const FWidgetTypeDescriptor*& OutDescriptor, FString& OutHere)
		{
			if (!Json.contains("Name") || !Json["Name"].is_string() || Json["Name"].get<std::string>().empty())
			{
				Error(Where, TEXT("every widget needs a \"Name\" string"));
				return false;
			}
			const FString Name = Utf8(Json["Name"].get<std::string>());
			OutHere = FString::Printf(TEXT("widget \"%s\""), *Name);
			const FString& Here = OutHere;
			if (Name.Contains(TEXT(".")) || Name.Contains(TEXT(":")) || Name.Contains(TEXT("/")) ||
			    Name.Contains(TEXT(" ")))
			{
				Error(Here, TEXT("a name cannot hold '.', ':', '/' or spaces"));
				return false;
			}
			OutNode.Name = FName(*Name);
			if (Widgets.ContainsByPredicate(
			        [&OutNode](const TPair<FName, UClass*>& Entry) { return Entry.Key == OutNode.Name; }))
			{
				Error(Here, TEXT("another widget of the tree has this name"));
				return false;
			}
			if (!Json.contains("Type") || !Json["Type"].is_string())
			{
				Error(Here, TEXT("needs a \"Type\" string"));
				return false;
			}
			const FString Type = Utf8(Json["Type"].get<std::string>());
			FString Message;
			OutNode.WidgetClass = ResolveWidgetType(Type, OutDescriptor, Message);
			if (!OutNode.WidgetClass)
			{
				Error(Here, Message);
				return false;
			}
			Widgets.Add(TPair<FName, UClass*>(OutNode.Name, OutNode.WidgetClass));
			if (OutNode.WidgetClass->IsChildOf(UUserWidget::StaticClass()))
			{
				Design.ReferencedClasses.AddUnique(OutNode.WidgetClass);
			}
			return true;
		}

		/** "Properties" of the widget's class and "Slot" of the slot its parent gives it. */
		void ParseValues(
		    const nlohmann::json& Json, const FString& Here, UClass* ParentSlotClass, FWidgetDesignNode& OutNode)
		{
			if (Json.contains("Properties"))
			{
				CheckValues(Json["Properties"], OutNode.WidgetClass, Here, TEXT("Properties"));
				if (Json["Properties"].is_object())
				{
					OutNode.Properties = Json["Properties"];
				}
			}
			if (Json.contains("Slot"))
			{
				if (!ParentSlotClass)
				{
					Error(Here, TEXT("the root widget has no parent panel, so it has no \"Slot\""));
				}
				else
				{
					CheckValues(Json["Slot"], ParentSlotClass, Here, TEXT("Slot"));
					CheckCanvasSlotOverlap(Json["Slot"], ParentSlotClass, Here);
					if (Json["Slot"].is_object())
					{
						OutNode.Slot = Json["Slot"];
					}
				}
			}
		}

		/** The widget's "Children", as many as its type holds; Depth is the widget's own. */
		void ParseChildren(const nlohmann::json& Children, const FString& Here, const FWidgetTypeDescriptor* Descriptor,
		    FWidgetDesignNode& OutNode, int32 Depth)
		{
			const int32 MaxChildren = Descriptor ? Descriptor->MaxChildren : 0;
			if (!Children.is_array())
			{
				Error(Here, FString::Printf(TEXT("\"Children\" must be an array, not %s"), *JsonTypeName(Children)));
			}
			else if (MaxChildren == 0 && !Children.empty())
			{
				Error(Here, FString::Printf(TEXT("a %s has no children%s"), *OutNode.WidgetClass->GetName(),
				                OutNode.WidgetClass->IsChildOf(UUserWidget::StaticClass())
				                    ? TEXT(": a user widget's widgets come from its own blueprint")
				                    : TEXT("")));
			}
			else if (MaxChildren == 1 && Children.size() > 1)
			{
				Error(Here, FString::Printf(TEXT("a %s holds one content widget, not %d"),
				                *OutNode.WidgetClass->GetName(), (int32)Children.size()));
			}
			else
			{
				UClass* SlotClass = Descriptor && Descriptor->SlotClassFunc ? Descriptor->SlotClassFunc() : nullptr;
				for (size_t Index = 0; Index < Children.size(); ++Index)
				{
					FWidgetDesignNode Child;
					if (ParseNode(Children[Index], FString::Printf(TEXT("%s, child %d"), *Here, (int32)Index),
					        SlotClass, Child, Depth + 1))
					{
						OutNode.Children.Add(MoveTemp(Child));
					}
					else if (!bOk && (Depth + 1 > MaxWidgetDepth || Widgets.Num() >= MaxWidgetCount))
					{
						// Said once, where it happened: the levels above need not repeat it.
						break;
					}
				}
			}
		}

		/** Parses one widget; ParentSlotClass is the slot its parent gives it (null at the root). */
		bool ParseNode(const nlohmann::json& Json, const FString& Where, UClass* ParentSlotClass,
		    FWidgetDesignNode& OutNode, int32 Depth = 1)
		{
			// Checked before going deeper, so that no tree costs more stack than the limit allows.
			if (Depth > MaxWidgetDepth)
			{
				Error(Where, FString::Printf(TEXT("widgets nested deeper than %d levels"), MaxWidgetDepth));
				return false;
			}
			if (Widgets.Num() >= MaxWidgetCount)
			{
				Error(Where, FString::Printf(TEXT("more than %d widgets in one layout"), MaxWidgetCount));
				return false;
			}
			if (!Json.is_object())
			{
				Error(Where, FString::Printf(TEXT("a widget must be an object, not %s"), *JsonTypeName(Json)));
				return false;
			}
			CheckWidgetFields(Json, Where);
			const FWidgetTypeDescriptor* Descriptor = nullptr;
			FString Here;
			if (!ParseNameAndType(Json, Where, OutNode, Descriptor, Here))
			{
				return false;
			}
			ParseValues(Json, Here, ParentSlotClass, OutNode);
			if (Json.contains("Children"))
			{
				ParseChildren(Json["Children"], Here, Descriptor, OutNode, Depth);
			}
			return true;
		}
	};

	/** Name to class of every widget of a compiled design, for a child blueprint that inherits it. */
	void CollectDesignWidgets(const FWidgetDesignNode& Node, TArray<TPair<FName, UClass*>>& OutWidgets)
	{
		OutWidgets.Add(TPair<FName, UClass*>(Node.Name, Node.WidgetClass));
		for (const FWidgetDesignNode& Child : Node.Children)
		{
			CollectDesignWidgets(Child, OutWidgets);
		}
	}

	/** The nearest blueprint parent's design with a tree (a child blueprint without one uses it). */
	const FWidgetBlueprintDesign* FindInheritedDesign(UClass* ParentClass)
	{
		for (UClass* Class = ParentClass; Class; Class = Class->GetSuperClass())
		{
			UWidgetBlueprintGeneratedClass* BlueprintClass = Cast<UWidgetBlueprintGeneratedClass>(Class);
			if (!BlueprintClass)
			{
				return nullptr;
			}
			if (BlueprintClass->GetDesign() && BlueprintClass->GetDesign()->bHasRoot)
			{
				return BlueprintClass->GetDesign();
			}
		}
		return nullptr;
	}

	/** A BindWidget property without its widget, or with one of another class, fails the blueprint. */
	void CheckBindings(
	    UClass* ParentClass, const TArray<TPair<FName, UClass*>>& Widgets, FContentLoadContext& Context, bool& bOk)
	{
		for (TFieldIterator<FObjectProperty> It(ParentClass); It; ++It)
		{
			FObjectProperty* Property = *It;
			const bool bRequired = Property->HasMetaData(TEXT("BindWidget"));
			const bool bOptional = Property->HasMetaData(TEXT("BindWidgetOptional"));
			if (CastField<FClassProperty>(Property) || (!bRequired && !bOptional))
			{
				continue;
			}
			const FString BoundBy =
			    Property->GetOwnerStruct() ? Property->GetOwnerStruct()->GetName() : FString(TEXT("?"));
			const FString WantedClass =
			    Property->PropertyClass ? Property->PropertyClass->GetName() : FString(TEXT("Widget"));
			UClass* Found = FindWidgetClass(Widgets, Property->GetFName());
			if (!Found)
			{
				if (bRequired)
				{
					Context.Error(FString::Printf(
					    TEXT("the widget tree lacks the widget \"%s\" (a %s) that %s binds with BindWidget"),
					    *Property->GetName(), *WantedClass, *BoundBy));
					bOk = false;
				}
				continue;
			}
			if (Property->PropertyClass && !Found->IsChildOf(Property->PropertyClass))
			{
				Context.Error(FString::Printf(TEXT("the widget \"%s\" is a %s, but %s binds it as a %s"),
				    *Property->GetName(), *Found->GetName(), *BoundBy, *WantedClass));
				bOk = false;
			}
		}
	}
}

// [SECTION] The factory

namespace
{
	/** Every field of the document is one a widget blueprint has. */
	bool CheckDocumentFields(const nlohmann::json& Document, FContentLoadContext& Context)
	{
		bool bOk = true;
		for (auto It = Document.begin(); It != Document.end(); ++It)
		{
			const std::string& Key = It.key();
			if (Key != "Class" && Key != "ParentClass" && Key != "Properties" && Key != "WidgetTree" &&
			    Key != "Animations")
			{
				Context.Error(FString::Printf(TEXT("unknown field \"%s\" (a widget blueprint has Class, ParentClass, "
				                                   "Properties, WidgetTree, Animations)"),
				    *Utf8(Key)));
				bOk = false;
			}
		}
		return bOk;
	}

	/** The blueprint's own "Properties" are ones of its parent class, with values they can take. */
	bool CheckBlueprintProperties(const nlohmann::json& Properties, UClass* ParentClass, FContentLoadContext& Context)
	{
		if (!Properties.is_object())
		{
			Context.Error(FString::Printf(TEXT("\"Properties\" must be an object, not %s"), *JsonTypeName(Properties)));
			return false;
		}
		bool bOk = true;
		FString Message;
		for (auto It = Properties.begin(); It != Properties.end(); ++It)
		{
			TArray<FString> MissingReferences;
			if (!UMGPrivate::ImportDesignValue(
			        ParentClass, nullptr, Utf8(It.key()), It.value(), Message, MissingReferences))
			{
				Context.Error(FString::Printf(TEXT("Properties: %s"), *Message));
				bOk = false;
			}
			WarnOfMissingReferences(Context, TEXT("Properties"), MissingReferences);
		}
		return bOk;
	}

	/** The blueprint's own "Properties" on its class defaults, which started from its parent's. */
	bool SetClassDefaults(UWidgetBlueprintGeneratedClass* Class, UObject* Defaults, const nlohmann::json& Document,
	    FContentLoadContext& Context)
	{
		if (Document.contains("Properties"))
		{
			const nlohmann::json& Properties = Document["Properties"];
			// Missing references were reported by the check above.
			TArray<FString> MissingReferences;
			FString Message;
			for (auto It = Properties.begin(); It != Properties.end(); ++It)
			{
				if (!UMGPrivate::ImportDesignValue(
				        Class, Defaults, Utf8(It.key()), It.value(), Message, MissingReferences))
				{
					Context.Error(FString::Printf(TEXT("Properties: %s"), *Message));
					return false;
				}
			}
		}
		return true;
	}

	UObject* CreateWidgetBlueprint(FContentLoadContext& Context)
	{
		const nlohmann::json& Document = *Context.Document;
		bool bOk = CheckDocumentFields(Document, Context);

		if (!Document.contains("ParentClass") || !Document["ParentClass"].is_string())
		{
			Context.Error(TEXT("needs a \"ParentClass\" string: a user widget class such as /Script/Module.Class or "
			                   "/Game/Path/WBP_Parent"));
			return nullptr;
		}
		FString Message;
		UClass* ParentClass = ResolveUserWidgetClass(Utf8(Document["ParentClass"].get<std::string>()), Message);
		if (!ParentClass)
		{
			Context.Error(FString::Printf(TEXT("ParentClass: %s"), *Message));
			return nullptr;
		}

		TSharedPtr<FWidgetBlueprintDesign> Design = MakeShared<FWidgetBlueprintDesign>();
		Design->SourceFile = Context.FilePath;
		FLayoutParser Parser{Context, *Design};
		if (Document.contains("WidgetTree"))
		{
			Design->bHasRoot = Parser.ParseNode(Document["WidgetTree"], TEXT("WidgetTree"), nullptr, Design->Root);
		}
		bOk = bOk && Parser.bOk;

		TArray<TPair<FName, UClass*>> Widgets = Parser.Widgets;
		if (!Document.contains("WidgetTree"))
		{
			if (const FWidgetBlueprintDesign* Inherited = FindInheritedDesign(ParentClass))
			{
				CollectDesignWidgets(Inherited->Root, Widgets);
			}
		}
		CheckBindings(ParentClass, Widgets, Context, bOk);

		TArray<UMGPrivate::FParsedAnimation> Animations;
		if (Document.contains("Animations"))
		{
			bOk = UMGPrivate::ParseAnimations(Document["Animations"], ParentClass, Widgets, Context, Animations) && bOk;
		}
		if (Document.contains("Properties"))
		{
			bOk = CheckBlueprintProperties(Document["Properties"], ParentClass, Context) && bOk;
		}
		if (!bOk)
		{
			return nullptr;
		}

		// [Everything checked] Make the class, its defaults, its animations and the blueprint asset.
		UWidgetBlueprintGeneratedClass* Class = NewObject<UWidgetBlueprintGeneratedClass>(
		    Context.Package, FName(*(Context.AssetName + TEXT("_C"))), RF_Public | RF_Standalone);
		if (!Class)
		{
			Context.Error(TEXT("cannot create the blueprint's class"));
			return nullptr;
		}
		Class->InitializeAsChildOf(ParentClass, CLASS_CompiledFromBlueprint);
		Class->SetDesign(Design);

		UObject* Defaults = Class->GetDefaultObject();
		if (!Defaults)
		{
			Context.Error(TEXT("cannot create the blueprint's class defaults"));
			return nullptr;
		}
		if (!SetClassDefaults(Class, Defaults, Document, Context) ||
		    !UMGPrivate::CreateAnimations(Class, Animations, Context))
		{
			return nullptr;
		}

		UWidgetBlueprint* Blueprint =
		    NewObject<UWidgetBlueprint>(Context.Package, FName(*Context.AssetName), RF_Public | RF_Standalone);
		Blueprint->GeneratedClass = Class;
		Blueprint->ParentClass = ParentClass;
		return Blueprint;
	}
}

namespace UMGPrivate
{
	void RegisterWidgetBlueprintFactory()
	{
		FContentLoader::RegisterFactory(TEXT("WidgetBlueprint"), &CreateWidgetBlueprint);
	}
}
