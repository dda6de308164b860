// A widget blueprint's layout as the loader compiled it: what each instance's tree is built from.
#pragma once

#include "CoreMinimal.h"
#include <nlohmann/json.hpp>

class UClass;

/** One widget of the layout. The JSON values were checked against their properties when the blueprint loaded. */
struct FWidgetDesignNode
{
	FName Name;
	/** A native widget class, or a user widget class (native or compiled from another blueprint). */
	UClass* WidgetClass = nullptr;
	/** Property name to value, applied to the new widget. */
	nlohmann::json Properties = nlohmann::json::object();
	/** Values for the slot that places this widget in its parent panel. */
	nlohmann::json Slot = nlohmann::json::object();
	TArray<FWidgetDesignNode> Children;
};

struct FWidgetBlueprintDesign
{
	/** The .uasset file, for messages. */
	FString SourceFile;
	bool bHasRoot = false;
	FWidgetDesignNode Root;
	/** Every user widget class the layout places, so the collector keeps them while this design exists. */
	TArray<UClass*> ReferencedClasses;
};

class UObject;
class UUserWidget;
class UWidget;
class UWidgetTree;

namespace UMGPrivate
{
	/**
	 * Writes Value into the property Key of Container, an object of Class (a widget or a slot). A
	 * canvas slot also takes "Position", "Size" and "Alignment" as [x, y]. With a null Container the
	 * value is only checked. False, with OutError saying what is wrong, for an unknown key or a value
	 * the property cannot take; delegates and instanced references (widgets, slots) are not settable.
	 * A referenced asset that cannot be loaded leaves the reference empty and is described in
	 * OutMissingReferences (the engine keeps a layout whose texture is missing).
	 */
	bool ImportDesignValue(UClass* Class, UObject* Container, const FString& Key, const nlohmann::json& Value,
	    FString& OutError, TArray<FString>& OutMissingReferences);

	/** Makes the widget of Node (and its children) inside Tree; null when its class cannot be instanced. */
	UWidget* BuildDesignNode(const FWidgetDesignNode& Node, UWidgetTree& Tree, const FString& SourceFile);

	/** Fills Widget's BindWidget and BindWidgetOptional properties from its tree, by name and class. */
	void BindWidgets(UUserWidget* Widget);
}
