// Compiles a widget blueprint .uasset (the boundary's JSON format) into a UWidgetBlueprint and its
// UWidgetBlueprintGeneratedClass. Everything is checked before anything is made: a wrong file is a
// list of errors naming the file and the fault, and leaves no class behind.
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

#include <cfloat>

// [SECTION] The widget types a layout can name

namespace
{
	/**
	 * One entry per "Type" a layout names. A type may also be a class path: "/Script/Module.Class" for
	 * a native widget class, "/Game/Path/WBP_Name" for another widget blueprint's class.
	 */
	struct FWidgetTypeDescriptor
	{
		const TCHAR* TypeName;        // what "Type" says
		UClass* (*StaticClassFunc)(); // the class every instance gets
		int32 MaxChildren;            // -1: any number, 1: one content widget, 0: none
		UClass* (*SlotClassFunc)();   // the slot its children get (null without children); "Slot" sets its properties
		const TCHAR* Fields;          // the properties a layout usually sets on it (any reflected property may be set)
	};

	const FWidgetTypeDescriptor GWidgetTypes[] = {
	    {TEXT("CanvasPanel"), &UCanvasPanel::StaticClass, -1, &UCanvasPanelSlot::StaticClass,
	        TEXT("Visibility, RenderOpacity; each child's Slot: Anchors [x, y] or [minX, minY, maxX, maxY], "
	             "Position [x, y], Size [w, h] or Offsets [l, t, r, b], Alignment [x, y], ZOrder, bAutoSize")},
	    {TEXT("ScrollBox"), &UScrollBox::StaticClass, -1, &UScrollBoxSlot::StaticClass,
	        TEXT("Visibility; each child's Slot: Padding {Left, Top, Right, Bottom}")},
	    {TEXT("ScaleBox"), &UScaleBox::StaticClass, 1, &UPanelSlot::StaticClass,
	        TEXT("Stretch (ScaleToFit), StretchDirection (Both), UserSpecifiedScale")},
	    {TEXT("SizeBox"), &USizeBox::StaticClass, 1, &UPanelSlot::StaticClass,
	        TEXT("WidthOverride, HeightOverride, MinDesiredWidth, MaxDesiredWidth, MinDesiredHeight, MaxDesiredHeight, "
	             "MinAspectRatio, MaxAspectRatio, each with its bOverride_ flag")},
	    {TEXT("Button"), &UButton::StaticClass, 1, &UPanelSlot::StaticClass, TEXT("bIsEnabled, BackgroundColor")},
	    {TEXT("CheckBox"), &UCheckBox::StaticClass, 1, &UPanelSlot::StaticClass,
	        TEXT("CheckedState: \"Unchecked\", \"Checked\" or \"Undetermined\"")},
	    {TEXT("Slider"), &USlider::StaticClass, 0, nullptr, TEXT("Value, MinValue, MaxValue, StepSize, bLocked")},
	    {TEXT("ComboBoxString"), &UComboBoxString::StaticClass, 0, nullptr,
	        TEXT("DefaultOptions [strings], SelectedOption (one of them)")},
	    {TEXT("TextBlock"), &UTextBlock::StaticClass, 0, nullptr, TEXT("Text, ColorAndOpacity, FontSize")},
	    {TEXT("Image"), &UImage::StaticClass, 0, nullptr, TEXT("Brush {ImageSize, TintColor, ...}, ColorAndOpacity")},
	    {TEXT("ProgressBar"), &UProgressBar::StaticClass, 0, nullptr, TEXT("Percent, FillColorAndOpacity, bIsMarquee")},
	};

	const FWidgetTypeDescriptor* FindDescriptorByName(const FString& TypeName)
	{
		for (const FWidgetTypeDescriptor& Descriptor : GWidgetTypes)
		{
			if (TypeName.Equals(Descriptor.TypeName, ESearchCase::CaseSensitive))
			{
				return &Descriptor;
			}
		}
		return nullptr;
	}

	const FWidgetTypeDescriptor* FindDescriptorByClass(const UClass* Class)
	{
		for (const FWidgetTypeDescriptor& Descriptor : GWidgetTypes)
		{
			if (Descriptor.StaticClassFunc() == Class)
			{
				return &Descriptor;
			}
		}
		return nullptr;
	}

	FString KnownTypeNames()
	{
		TArray<FString> Names;
		for (const FWidgetTypeDescriptor& Descriptor : GWidgetTypes)
		{
			Names.Add(Descriptor.TypeName);
		}
		return FString::Join(Names, TEXT(", "));
	}

	FString JsonTypeName(const nlohmann::json& Json)
	{
		return FString(Json.type_name());
	}

	FString Utf8(const std::string& Text)
	{
		return FString::FromUtf8(Text);
	}
}

// [SECTION] Class references

namespace
{
	/** A user widget class named by a class path; null with OutError when it names none. */
	UClass* ResolveUserWidgetClass(const FString& Path, FString& OutError)
	{
		UClass* Class = nullptr;
		if (Path.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive))
		{
			Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Path));
			if (!Class)
			{
				OutError = FString::Printf(TEXT("no native class \"%s\" (is its module loaded?)"), *Path);
				return nullptr;
			}
		}
		else if (Path.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive))
		{
			UObject* Loaded = StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
			if (UBlueprint* Blueprint = Cast<UBlueprint>(Loaded))
			{
				Class = *Blueprint->GeneratedClass;
			}
			else
			{
				Class = Cast<UClass>(Loaded);
			}
			FString PackageName = Path;
			FString ObjectPart;
			Path.Split(TEXT("."), &PackageName, &ObjectPart);
			const TArray<FString>& Loading = FContentLoader::GetPackagesBeingLoaded();
			if (!Class && Loading.Contains(PackageName))
			{
				TArray<FString> Cycle(Loading);
				Cycle.RemoveAt(0, Loading.IndexOfByKey(PackageName));
				Cycle.Add(PackageName);
				OutError = FString::Printf(TEXT("\"%s\" is being loaded: the classes make a cycle (%s)"), *Path,
				    *FString::Join(Cycle, TEXT(" -> ")));
				return nullptr;
			}
			if (!Class)
			{
				OutError = FString::Printf(TEXT("cannot load the widget blueprint \"%s\""), *Path);
				return nullptr;
			}
		}
		else
		{
			OutError =
			    FString::Printf(TEXT("\"%s\" is not a class path (/Script/Module.Class or /Game/Path/Asset)"), *Path);
			return nullptr;
		}
		if (!Class->IsChildOf(UUserWidget::StaticClass()))
		{
			OutError = FString::Printf(TEXT("\"%s\" is not a user widget class"), *Path);
			return nullptr;
		}
		return Class;
	}

	/** The class of a widget "Type": a descriptor's name or a class path. */
	UClass* ResolveWidgetType(const FString& Type, const FWidgetTypeDescriptor*& OutDescriptor, FString& OutError)
	{
		OutDescriptor = FindDescriptorByName(Type);
		if (OutDescriptor)
		{
			return OutDescriptor->StaticClassFunc();
		}
		if (Type.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive))
		{
			UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Type));
			if (Class && Class->IsChildOf(UWidget::StaticClass()) && !Class->IsChildOf(UUserWidget::StaticClass()))
			{
				OutDescriptor = FindDescriptorByClass(Class);
				if (!OutDescriptor)
				{
					OutError = FString::Printf(TEXT("native widget class \"%s\" cannot be placed in a layout"), *Type);
					return nullptr;
				}
				return Class;
			}
		}
		if (Type.StartsWith(TEXT("/")))
		{
			UClass* Class = ResolveUserWidgetClass(Type, OutError);
			if (Class && Class->HasAnyClassFlags(CLASS_Abstract))
			{
				OutError = FString::Printf(TEXT("\"%s\" is abstract and cannot be placed"), *Type);
				return nullptr;
			}
			return Class;
		}
		OutError = FString::Printf(
		    TEXT("unknown widget type \"%s\" (known types: %s, or a class path)"), *Type, *KnownTypeNames());
		return nullptr;
	}
}

DEFINE_LOG_CATEGORY_STATIC(LogWidgetBlueprint, Log, All);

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
			if (!Json.contains("Name") || !Json["Name"].is_string() || Json["Name"].get<std::string>().empty())
			{
				Error(Where, TEXT("every widget needs a \"Name\" string"));
				return false;
			}
			const FString Name = Utf8(Json["Name"].get<std::string>());
			const FString Here = FString::Printf(TEXT("widget \"%s\""), *Name);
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
			const FWidgetTypeDescriptor* Descriptor = nullptr;
			FString Message;
			OutNode.WidgetClass = ResolveWidgetType(Type, Descriptor, Message);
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
			if (Json.contains("Children"))
			{
				const nlohmann::json& Children = Json["Children"];
				const int32 MaxChildren = Descriptor ? Descriptor->MaxChildren : 0;
				if (!Children.is_array())
				{
					Error(
					    Here, FString::Printf(TEXT("\"Children\" must be an array, not %s"), *JsonTypeName(Children)));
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

	UClass* FindWidgetClass(const TArray<TPair<FName, UClass*>>& Widgets, FName Name)
	{
		const TPair<FName, UClass*>* Found =
		    Widgets.FindByPredicate([Name](const TPair<FName, UClass*>& Entry) { return Entry.Key == Name; });
		return Found ? Found->Value : nullptr;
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

// [SECTION] Animations

namespace
{
	struct FParsedAnimation
	{
		FString Name;
		float Length = 0.0f;
		TArray<FWidgetAnimationTrack> Tracks;
	};

	bool ParseAnimations(const nlohmann::json& Json, UClass* ParentClass, const TArray<TPair<FName, UClass*>>& Widgets,
	    FContentLoadContext& Context, TArray<FParsedAnimation>& OutAnimations)
	{
		bool bOk = true;
		auto Error = [&Context, &bOk](const FString& Message)
		{
			Context.Error(Message);
			bOk = false;
		};
		if (!Json.is_array())
		{
			Error(FString::Printf(TEXT("\"Animations\" must be an array, not %s"), *JsonTypeName(Json)));
			return false;
		}
		for (size_t Index = 0; Index < Json.size(); ++Index)
		{
			const nlohmann::json& Entry = Json[Index];
			const FString Where = FString::Printf(TEXT("animation %d"), (int32)Index);
			if (!Entry.is_object() || !Entry.contains("Name") || !Entry["Name"].is_string() ||
			    Entry["Name"].get<std::string>().empty())
			{
				Error(Where + TEXT(": an animation is an object with a \"Name\" string"));
				continue;
			}
			FParsedAnimation Animation;
			Animation.Name = Utf8(Entry["Name"].get<std::string>());
			const FString Here = FString::Printf(TEXT("animation \"%s\""), *Animation.Name);
			for (auto It = Entry.begin(); It != Entry.end(); ++It)
			{
				if (It.key() != "Name" && It.key() != "Length" && It.key() != "Tracks")
				{
					Error(FString::Printf(TEXT("%s: unknown field \"%s\" (an animation has Name, Length, Tracks)"),
					    *Here, *Utf8(It.key())));
				}
			}
			if (OutAnimations.ContainsByPredicate(
			        [&Animation](const FParsedAnimation& Other) { return Other.Name.Equals(Animation.Name); }))
			{
				Error(Here + TEXT(": another animation has this name"));
				continue;
			}
			float LastKeyTime = 0.0f;
			if (Entry.contains("Tracks"))
			{
				const nlohmann::json& Tracks = Entry["Tracks"];
				if (!Tracks.is_array())
				{
					Error(Here + TEXT(": \"Tracks\" must be an array"));
					continue;
				}
				for (size_t TrackIndex = 0; TrackIndex < Tracks.size(); ++TrackIndex)
				{
					const nlohmann::json& TrackJson = Tracks[TrackIndex];
					const FString TrackWhere = FString::Printf(TEXT("%s, track %d"), *Here, (int32)TrackIndex);
					if (!TrackJson.is_object() || !TrackJson.contains("Property") ||
					    !TrackJson["Property"].is_string() || !TrackJson.contains("Keys"))
					{
						Error(TrackWhere +
						      TEXT(": a track is an object with \"Property\" and \"Keys\" (and \"Widget\")"));
						continue;
					}
					FWidgetAnimationTrack Track;
					UClass* TargetClass = ParentClass;
					if (TrackJson.contains("Widget"))
					{
						if (!TrackJson["Widget"].is_string())
						{
							Error(TrackWhere + TEXT(": \"Widget\" must be a widget name"));
							continue;
						}
						const FString WidgetName = Utf8(TrackJson["Widget"].get<std::string>());
						if (!WidgetName.IsEmpty())
						{
							Track.WidgetName = FName(*WidgetName);
							TargetClass = FindWidgetClass(Widgets, Track.WidgetName);
							if (!TargetClass)
							{
								Error(FString::Printf(
								    TEXT("%s: no widget \"%s\" in the widget tree"), *TrackWhere, *WidgetName));
								continue;
							}
						}
					}
					const FString PropertyName = Utf8(TrackJson["Property"].get<std::string>());
					Track.PropertyName = FName(*PropertyName);
					if (!CastField<FFloatProperty>(TargetClass->FindPropertyByName(Track.PropertyName)))
					{
						Error(FString::Printf(TEXT("%s: %s has no float property \"%s\" to animate"), *TrackWhere,
						    *TargetClass->GetName(), *PropertyName));
						continue;
					}
					const nlohmann::json& Keys = TrackJson["Keys"];
					bool bKeysOk = Keys.is_array() && !Keys.empty();
					for (size_t KeyIndex = 0; bKeysOk && KeyIndex < Keys.size(); ++KeyIndex)
					{
						const nlohmann::json& Key = Keys[KeyIndex];
						if (!Key.is_array() || Key.size() != 2 || !Key[0].is_number() || !Key[1].is_number())
						{
							bKeysOk = false;
							break;
						}
						FWidgetAnimationKey ParsedKey;
						ParsedKey.Time = Key[0].get<float>();
						ParsedKey.Value = Key[1].get<float>();
						if (ParsedKey.Time < 0.0f || (Track.Keys.Num() > 0 && ParsedKey.Time < Track.Keys.Last().Time))
						{
							Error(TrackWhere + TEXT(": key times must be 0 or more and never decrease"));
							bKeysOk = false;
							break;
						}
						Track.Keys.Add(ParsedKey);
						LastKeyTime = FMath::Max(LastKeyTime, ParsedKey.Time);
					}
					if (!bKeysOk)
					{
						if (Track.Keys.Num() == 0 || Keys.is_array())
						{
							Error(TrackWhere + TEXT(": \"Keys\" must be a non-empty array of [time, value] pairs"));
						}
						continue;
					}
					Animation.Tracks.Add(Track);
				}
			}
			Animation.Length = LastKeyTime;
			if (Entry.contains("Length"))
			{
				if (!Entry["Length"].is_number() || Entry["Length"].get<float>() < 0.0f)
				{
					Error(Here + TEXT(": \"Length\" must be a number of seconds, 0 or more"));
					continue;
				}
				Animation.Length = Entry["Length"].get<float>();
			}
			OutAnimations.Add(Animation);
		}
		return bOk;
	}
}

// [SECTION] The factory

namespace
{
	void CopyInheritedDefaults(UClass* ParentClass, UObject* ParentDefaults, UObject* Defaults)
	{
		// What a parent blueprint set on its defaults is this blueprint's starting point.
		for (FProperty* Property : ParentClass->GetAllProperties())
		{
			if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_InstancedReference) ||
			    Property->ContainsObjectReference() || CastField<FMulticastInlineDelegateProperty>(Property))
			{
				continue;
			}
			Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(Defaults),
			    Property->ContainerPtrToValuePtr<void>(ParentDefaults));
		}
	}

	UObject* CreateWidgetBlueprint(FContentLoadContext& Context)
	{
		const nlohmann::json& Document = *Context.Document;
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

		TArray<FParsedAnimation> Animations;
		if (Document.contains("Animations"))
		{
			bOk = ParseAnimations(Document["Animations"], ParentClass, Widgets, Context, Animations) && bOk;
		}

		if (Document.contains("Properties"))
		{
			const nlohmann::json& Properties = Document["Properties"];
			if (!Properties.is_object())
			{
				Context.Error(
				    FString::Printf(TEXT("\"Properties\" must be an object, not %s"), *JsonTypeName(Properties)));
				bOk = false;
			}
			else
			{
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
			}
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
		if (!ParentClass->IsNative())
		{
			if (UObject* ParentDefaults = ParentClass->GetDefaultObject())
			{
				CopyInheritedDefaults(ParentClass, ParentDefaults, Defaults);
			}
		}
		if (Document.contains("Properties"))
		{
			const nlohmann::json& Properties = Document["Properties"];
			// Missing references were reported by the check above.
			TArray<FString> MissingReferences;
			for (auto It = Properties.begin(); It != Properties.end(); ++It)
			{
				if (!UMGPrivate::ImportDesignValue(
				        Class, Defaults, Utf8(It.key()), It.value(), Message, MissingReferences))
				{
					Context.Error(FString::Printf(TEXT("Properties: %s"), *Message));
					return nullptr;
				}
			}
		}

		for (const FParsedAnimation& Parsed : Animations)
		{
			const FName ObjectName(*(Parsed.Name + TEXT("_INST")));
			// Object names ignore case: an animation whose name differs from an earlier one only in case
			// lives in the package instead, so both keep their names.
			UObject* Outer =
			    StaticFindObjectFast(nullptr, Class, ObjectName) ? (UObject*)Context.Package : (UObject*)Class;
			if (StaticFindObjectFast(nullptr, Outer, ObjectName))
			{
				Context.Error(
				    FString::Printf(TEXT("animation \"%s\": too many animations share this name"), *Parsed.Name));
				return nullptr;
			}
			UWidgetAnimation* Animation = NewObject<UWidgetAnimation>(Outer, ObjectName, RF_Public);
			Animation->SetDisplayLabel(Parsed.Name);
			Animation->SetRange(0.0f, Parsed.Length);
			for (const FWidgetAnimationTrack& Track : Parsed.Tracks)
			{
				Animation->AddTrack(Track);
			}
			Class->Animations.Add(Animation);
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
