// Building instances of widget blueprint classes from their compiled design.
#include "Blueprint/WidgetBlueprintGeneratedClass.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/SizeBox.h"
#include "UObject/ContentLoader.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprintDesign.h"

// Turns a compiled layout into live widgets, using the same import code that checked the layout's
// values at load. InitializeWidget gives a user widget a fresh tree, finds the nearest design with
// a root along the class chain, builds that design recursively, then binds the user widget's
// properties to the widgets built. ImportDesignValue serves both phases: a null Container means
// check only, a live widget or slot means write. While building, a bad value or a widget that
// cannot be made is logged and skipped, so the rest of the tree still appears.
DEFINE_LOG_CATEGORY_STATIC(LogWidgetBlueprint, Log, All);

// [SECTION] Values of the design

namespace
{
	/** The numbers of a JSON array of one of the given lengths; false with OutError naming Forms otherwise. */
	bool ReadNumbers(const nlohmann::json& Value, std::initializer_list<int32> Counts, const TCHAR* Forms,
	    TArray<float>& OutNumbers, FString& OutError)
	{
		bool bCountOk = false;
		for (int32 Count : Counts)
		{
			// The array test matters because a JSON object with two members also has size 2.
			bCountOk |= Value.is_array() && (int32)Value.size() == Count;
		}
		if (bCountOk)
		{
			// A bad element stops the loop with the earlier numbers already in OutNumbers, so
			// callers read the array only after a true result.
			for (const nlohmann::json& Number : Value)
			{
				// A number past a float's range would place the widget nowhere a painter can reach.
				if (!Number.is_number() || !FMath::IsFinite(Number.get<float>()))
				{
					bCountOk = false;
					break;
				}
				OutNumbers.Add(Number.get<float>());
			}
		}
		if (!bCountOk)
		{
			OutError = FString::Printf(TEXT("expected %s (numbers within a float's range)"), Forms);
			return false;
		}
		return true;
	}

	/** A canvas slot's short forms: Position, Size, Alignment [x, y], Anchors [x, y] or [minX, minY, maxX, maxY],
	 * Offsets [left, top, right, bottom]. False when Key is none of them. */
	bool ImportCanvasSlotShortForm(
	    UCanvasPanelSlot* CanvasSlot, const FString& Key, const nlohmann::json& Value, bool& bOutOk, FString& OutError)
	{
		// The return value says whether Key is a short form, bOutOk whether its value is good. A
		// Position of [1] returns true with bOutOk false, so the caller reports the error and does
		// not go on to look for a property of that name.
		TArray<float> N;
		if (Key == TEXT("Position") || Key == TEXT("Size") || Key == TEXT("Alignment"))
		{
			bOutOk = ReadNumbers(Value, {2}, TEXT("[x, y] with two numbers"), N, OutError);
			// During the load check CanvasSlot is null: the numbers have been validated by now and
			// only the setter is skipped.
			if (bOutOk && CanvasSlot)
			{
				const FVector2D Vector(N[0], N[1]);
				if (Key == TEXT("Position"))
				{
					CanvasSlot->SetPosition(Vector);
				}
				else if (Key == TEXT("Size"))
				{
					CanvasSlot->SetSize(Vector);
				}
				else
				{
					CanvasSlot->SetAlignment(Vector);
				}
			}
		}
		else if (Key == TEXT("Anchors"))
		{
			bOutOk = ReadNumbers(Value, {2, 4}, TEXT("[x, y] (a point) or [minX, minY, maxX, maxY]"), N, OutError);
			if (bOutOk && CanvasSlot)
			{
				// Two numbers give a point: [0.5, 0.5] puts minimum and maximum both at the
				// centre, while [0, 0, 1, 1] stretches over the whole parent.
				CanvasSlot->SetAnchors(N.Num() == 2 ? FAnchors(N[0], N[1]) : FAnchors(N[0], N[1], N[2], N[3]));
			}
		}
		else if (Key == TEXT("Offsets"))
		{
			bOutOk = ReadNumbers(Value, {4}, TEXT("[left, top, right, bottom] with four numbers"), N, OutError);
			if (bOutOk && CanvasSlot)
			{
				CanvasSlot->SetOffsets(FMargin(N[0], N[1], N[2], N[3]));
			}
		}
		else
		{
			return false;
		}
		if (!bOutOk)
		{
			OutError = FString::Printf(TEXT("slot \"%s\": %s"), *Key, *OutError);
		}
		return true;
	}
}

namespace
{
	/** A size box's value set in a layout is on, as the editor turns a value's override on when it is edited. */
	void TurnOnSizeBoxOverride(UObject* Container, const FString& Key)
	{
		// The cast fails for slots and other widgets, so this can be called after any import.
		USizeBox* SizeBox = Cast<USizeBox>(Container);
		if (!SizeBox)
		{
			return;
		}
		struct FOverride
		{
			const TCHAR* Key;
			float USizeBox::*Value;
			void (USizeBox::*Set)(float);
		};
		static const FOverride Overrides[] = {
		    {TEXT("WidthOverride"), &USizeBox::WidthOverride, &USizeBox::SetWidthOverride},
		    {TEXT("HeightOverride"), &USizeBox::HeightOverride, &USizeBox::SetHeightOverride},
		    {TEXT("MinDesiredWidth"), &USizeBox::MinDesiredWidth, &USizeBox::SetMinDesiredWidth},
		    {TEXT("MinDesiredHeight"), &USizeBox::MinDesiredHeight, &USizeBox::SetMinDesiredHeight},
		    {TEXT("MaxDesiredWidth"), &USizeBox::MaxDesiredWidth, &USizeBox::SetMaxDesiredWidth},
		    {TEXT("MaxDesiredHeight"), &USizeBox::MaxDesiredHeight, &USizeBox::SetMaxDesiredHeight},
		    {TEXT("MinAspectRatio"), &USizeBox::MinAspectRatio, &USizeBox::SetMinAspectRatio},
		    {TEXT("MaxAspectRatio"), &USizeBox::MaxAspectRatio, &USizeBox::SetMaxAspectRatio},
		};
		for (const FOverride& Override : Overrides)
		{
			// The import has already stored the number in the field, so the setter receives the
			// value the field holds: a WidthOverride of 200 ends as SetWidthOverride(200).
			if (Key == Override.Key)
			{
				(SizeBox->*Override.Set)(SizeBox->*Override.Value);
			}
		}
	}
}

bool UMGPrivate::ImportDesignValue(UClass* Class, UObject* Container, const FString& Key, const nlohmann::json& Value,
    FString& OutError, TArray<FString>& OutMissingReferences)
{
	bool bShortFormOk = false;
	// Short forms are tried before reflection. Other keys of a canvas slot, such as LayoutData,
	// fall through to the property lookup below.
	if (Class->IsChildOf(UCanvasPanelSlot::StaticClass()) &&
	    ImportCanvasSlotShortForm(Cast<UCanvasPanelSlot>(Container), Key, Value, bShortFormOk, OutError))
	{
		return bShortFormOk;
	}
	FProperty* Property = Class->FindPropertyByName(FName(*Key));
	if (!Property)
	{
		OutError = FString::Printf(TEXT("%s has no property \"%s\""), *Class->GetName(), *Key);
		return false;
	}
	// Refused before Container is looked at, so the load check and the build reject the same keys.
	// A plain asset reference passes, since only instanced ones are barred.
	if (CastField<FMulticastInlineDelegateProperty>(Property) ||
	    (CastField<FObjectProperty>(Property) && Property->HasAnyPropertyFlags(CPF_InstancedReference)) ||
	    Property->HasAnyPropertyFlags(CPF_Transient))
	{
		OutError = FString::Printf(TEXT("%s.%s cannot be set in a layout"), *Class->GetName(), *Key);
		return false;
	}
	if (Container)
	{
		if (!FContentLoader::ImportPropertyValue(
		        Property, Property->ContainerPtrToValuePtr<void>(Container), Value, OutError, &OutMissingReferences))
		{
			OutError = FString::Printf(TEXT("property \"%s\": %s"), *Key, *OutError);
			return false;
		}
		// Has to follow the import, because it reads the new value back from the size box.
		TurnOnSizeBoxOverride(Container, Key);
		return true;
	}
	// Check only: import into a scratch value of the property's type.
	void* Scratch = FMemory::MallocZeroed((SIZE_T)FMath::Max<int32>(Property->GetSize(), 1), 16);
	// Zeroed memory is not yet a constructed value, so the property builds one before the import
	// and destroys it before the memory is freed. Both run whether or not the import succeeds;
	// without the destroy, a string or array would leak its own allocation.
	Property->InitializeValue(Scratch);
	const bool bOk = FContentLoader::ImportPropertyValue(Property, Scratch, Value, OutError, &OutMissingReferences);
	Property->DestroyValue(Scratch);
	FMemory::Free(Scratch);
	if (!bOk)
	{
		OutError = FString::Printf(TEXT("property \"%s\": %s"), *Key, *OutError);
	}
	return bOk;
}

// [SECTION] Building instances

UWidget* UMGPrivate::BuildDesignNode(const FWidgetDesignNode& Node, UWidgetTree& Tree, const FString& SourceFile)
{
	// The widget takes the design's name, which BindWidgets later matches against property names.
	UWidget* Widget = Tree.ConstructWidget(Node.WidgetClass, Node.Name);
	if (!Widget)
	{
		UE_LOG(
		    LogWidgetBlueprint, Error, TEXT("%s: cannot create the widget \"%s\""), *SourceFile, *Node.Name.ToString());
		// The children are not built either, so a widget that fails takes its whole subtree with
		// it.
		return nullptr;
	}
	FString Error;
	// Missing references were reported when the blueprint loaded; each instance just leaves them empty.
	TArray<FString> MissingReferences;
	for (auto It = Node.Properties.begin(); It != Node.Properties.end(); ++It)
	{
		if (!ImportDesignValue(
		        Widget->GetClass(), Widget, FString::FromUtf8(It.key()), It.value(), Error, MissingReferences))
		{
			UE_LOG(
			    LogWidgetBlueprint, Error, TEXT("%s: widget \"%s\": %s"), *SourceFile, *Node.Name.ToString(), *Error);
		}
	}
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (const FWidgetDesignNode& ChildNode : Node.Children)
		{
			// Depth first: the child comes back with its own subtree built and its PostLoad done
			// before it joins this panel.
			UWidget* Child = BuildDesignNode(ChildNode, Tree, SourceFile);
			UPanelSlot* ChildSlot = Child ? Panel->AddChild(Child) : nullptr;
			if (!ChildSlot)
			{
				continue;
			}
			// The slot exists only once AddChild has made it, so its values come last. They are
			// stored on the child's node, not the panel's.
			for (auto It = ChildNode.Slot.begin(); It != ChildNode.Slot.end(); ++It)
			{
				if (!ImportDesignValue(ChildSlot->GetClass(), ChildSlot, FString::FromUtf8(It.key()), It.value(), Error,
				        MissingReferences))
				{
					UE_LOG(LogWidgetBlueprint, Error, TEXT("%s: slot of \"%s\": %s"), *SourceFile,
					    *ChildNode.Name.ToString(), *Error);
				}
			}
		}
	}
	// Designer widgets are loaded objects: PostLoad takes their edited values (a combo box's options).
	Widget->PostLoad();
	return Widget;
}

void UMGPrivate::BindWidgets(UUserWidget* Widget)
{
	if (!Widget || !Widget->WidgetTree)
	{
		return;
	}
	// The iterator also visits inherited properties, so bindings declared in a native parent class
	// are filled too.
	for (TFieldIterator<FObjectProperty> It(Widget->GetClass()); It; ++It)
	{
		FObjectProperty* Property = *It;
		// A class property is also an object property, but it holds a class, not a widget
		// instance.
		if (CastField<FClassProperty>(Property) ||
		    (!Property->HasMetaData(TEXT("BindWidget")) && !Property->HasMetaData(TEXT("BindWidgetOptional"))))
		{
			continue;
		}
		UWidget* Found = Widget->WidgetTree->FindWidget(Property->GetFName());
		// A missing widget or one of the wrong class leaves the property as it was, without a
		// message: a text block property is not given a button of the same name.
		if (Found && (!Property->PropertyClass || Found->IsA(Property->PropertyClass)))
		{
			Property->SetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Widget), Found);
		}
	}
}

// [SECTION] UWidgetBlueprintGeneratedClass

namespace
{
	const FWidgetBlueprintDesign* FindDesignWithTree(const UClass* Class)
	{
		// The nearest blueprint in the parent chain that has a tree; native classes have none.
		for (; Class; Class = Class->GetSuperClass())
		{
			const UWidgetBlueprintGeneratedClass* BlueprintClass = Cast<UWidgetBlueprintGeneratedClass>(Class);
			if (!BlueprintClass)
			{
				return nullptr;
			}
			const FWidgetBlueprintDesign* Design = BlueprintClass->GetDesign();
			// A design without a root is passed over. If B has no tree and its parent A has one,
			// B's instances get A's design, and build errors then name A's file.
			if (Design && Design->bHasRoot)
			{
				return Design;
			}
		}
		return nullptr;
	}
}

bool UWidgetBlueprintGeneratedClass::HasWidgetTree() const
{
	return FindDesignWithTree(this) != nullptr;
}

void UWidgetBlueprintGeneratedClass::InitializeWidget(UUserWidget* Widget) const
{
	if (!Widget)
	{
		return;
	}
	UWidgetTree* Tree = NewObject<UWidgetTree>(Widget, FName(TEXT("WidgetTree")), RF_Transient);
	// Assigned even when no design is found, so the widget still has an empty tree and BindWidgets
	// does not return early.
	Widget->WidgetTree = Tree;
	// The search starts at the widget's own class, not at this one.
	if (const FWidgetBlueprintDesign* Found = FindDesignWithTree(Widget->GetClass()))
	{
		Tree->RootWidget = UMGPrivate::BuildDesignNode(Found->Root, *Tree, Found->SourceFile);
	}
	// Must come after the build, since it looks the widgets up by name in the finished tree.
	UMGPrivate::BindWidgets(Widget);
}

void UWidgetBlueprintGeneratedClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UWidgetBlueprintGeneratedClass* This = (UWidgetBlueprintGeneratedClass*)InThis;
	if (This->Design)
	{
		// The design is a plain struct, so the collector learns of the raw class pointers in it
		// only through this loop.
		for (UClass* Referenced : This->Design->ReferencedClasses)
		{
			Collector.AddReferencedObject(Referenced, This);
		}
	}
	Super::AddReferencedObjects(InThis, Collector);
}
