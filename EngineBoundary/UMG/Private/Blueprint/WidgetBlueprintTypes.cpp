// The widget types a widget blueprint's layout can name, and the widget classes its paths name.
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
#include "WidgetBlueprint.h"
#include "WidgetBlueprintLoading.h"

// [SECTION] The widget types a layout can name

using UMGPrivate::FWidgetTypeDescriptor;

namespace
{
	// One row per widget type a layout can place. MaxChildren and the slot class go together: a
	// row with 0 children has a null slot class, and a row that takes children names one. The
	// classes are held as StaticClass function pointers, so building the table calls none of them.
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

	// Matches a layout's "Type" by exact case, so "button" does not find "Button". Null means the
	// text is no short name and may still be a class path.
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

	// Compares for the identical class, not for a parent, so a native subclass of UButton finds no
	// row here.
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

	// Lists the names in table order for the unknown-type error, so a new row shows up in that
	// message by itself.
	FString KnownTypeNames()
	{
		TArray<FString> Names;
		for (const FWidgetTypeDescriptor& Descriptor : GWidgetTypes)
		{
			Names.Add(Descriptor.TypeName);
		}
		return FString::Join(Names, TEXT(", "));
	}
}

// [SECTION] Class references

UClass* UMGPrivate::ResolveUserWidgetClass(const FString& Path, FString& OutError)
{
	// The path's prefix picks the lookup, and both branches then share the user widget check at
	// the end. Each failing return sets OutError first.
	UClass* Class = nullptr;
	if (Path.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive))
	{
		// This finds a class that is already registered and loads nothing, hence the question
		// about the module in the error.
		Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Path));
		if (!Class)
		{
			OutError = FString::Printf(TEXT("no native class \"%s\" (is its module loaded?)"), *Path);
			return nullptr;
		}
	}
	else if (Path.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive))
	{
		// A blueprint asset stands for the class it generates. Anything else that loads must
		// itself be a class, or Class stays null.
		UObject* Loaded = StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Loaded))
		{
			Class = *Blueprint->GeneratedClass;
		}
		else
		{
			Class = Cast<UClass>(Loaded);
		}
		// The loading list is searched by package name, so an object suffix is cut off:
		// "/Game/UI/A.A" becomes "/Game/UI/A". A path without a dot is used whole.
		FString PackageName = Path;
		FString ObjectPart;
		Path.Split(TEXT("."), &PackageName, &ObjectPart);
		const TArray<FString>& Loading = FContentLoader::GetPackagesBeingLoaded();
		// A failed load of a package that is still being loaded means the blueprints refer to each
		// other in a ring, which gets its own message.
		if (!Class && Loading.Contains(PackageName))
		{
			// Drops the packages before the repeated one and closes the ring with it. While A, B
			// and C are loading, a reference to B reports "B -> C -> B".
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
	// The class exists by now, but a path can also name a class of another kind, such as a plain
	// widget or an actor.
	if (!Class->IsChildOf(UUserWidget::StaticClass()))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a user widget class"), *Path);
		return nullptr;
	}
	return Class;
}

// Tries the short names first, then native widget classes that have a descriptor, then user widget
// classes. OutDescriptor is left null for a user widget, so callers must go by the returned class
// there.
UClass* UMGPrivate::ResolveWidgetType(
    const FString& Type, const FWidgetTypeDescriptor*& OutDescriptor, FString& OutError)
{
	OutDescriptor = FindDescriptorByName(Type);
	if (OutDescriptor)
	{
		return OutDescriptor->StaticClassFunc();
	}
	if (Type.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive))
	{
		// A native class that is missing, is no widget or is a user widget falls through to
		// ResolveUserWidgetClass, which accepts it or writes the error.
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Type));
		if (Class && Class->IsChildOf(UWidget::StaticClass()) && !Class->IsChildOf(UUserWidget::StaticClass()))
		{
			// A native widget named by path needs a table row too, since the row says how many
			// children it takes and which slot they get.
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
		// Abstractness is tested here and not in ResolveUserWidgetClass, because it matters for
		// placing an instance and not for naming a class.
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
