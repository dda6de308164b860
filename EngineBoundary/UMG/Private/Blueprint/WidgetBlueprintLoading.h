// What the widget blueprint loader's source files share.
#pragma once

#include "Animation/WidgetAnimation.h"
#include "CoreMinimal.h"
#include "UObject/ContentLoader.h"

#include <nlohmann/json.hpp>

class UClass;
class UWidgetBlueprintGeneratedClass;

namespace UMGPrivate
{
	inline FString JsonTypeName(const nlohmann::json& Json)
	{
		return FString(Json.type_name());
	}

	inline FString Utf8(const std::string& Text)
	{
		return FString::FromUtf8(Text);
	}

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

	/** A user widget class named by a class path; null with OutError when it names none. */
	UClass* ResolveUserWidgetClass(const FString& Path, FString& OutError);

	/** The class of a widget "Type": a descriptor's name or a class path. */
	UClass* ResolveWidgetType(const FString& Type, const FWidgetTypeDescriptor*& OutDescriptor, FString& OutError);

	/** The class of the widget Name among a tree's widgets (name to class); null if it has none of that name. */
	UClass* FindWidgetClass(const TArray<TPair<FName, UClass*>>& Widgets, FName Name);

	/** An animation as the blueprint file gives it, checked against the widget tree. */
	struct FParsedAnimation
	{
		FString Name;
		float Length = 0.0f;
		TArray<FWidgetAnimationTrack> Tracks;
	};

	/**
	 * Checks the "Animations" array: each track names a widget of Widgets (or the blueprint itself,
	 * ParentClass) and a float property of it. What is wrong goes to Context; the result says whether
	 * anything was.
	 */
	bool ParseAnimations(const nlohmann::json& Json, UClass* ParentClass, const TArray<TPair<FName, UClass*>>& Widgets,
	    FContentLoadContext& Context, TArray<FParsedAnimation>& OutAnimations);

	/** Makes the blueprint class's animation objects; false, with the error in Context, if one cannot be. */
	bool CreateAnimations(UWidgetBlueprintGeneratedClass* Class, const TArray<FParsedAnimation>& Animations,
	    FContentLoadContext& Context);
}
