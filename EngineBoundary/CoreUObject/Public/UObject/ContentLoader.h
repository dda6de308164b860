// The boundary's content: "/Game/..." packages read from JSON .uasset files under the project's Content folder.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include <nlohmann/json.hpp>

class UObject;
class UClass;
class UPackage;
class FProperty;

/** What a factory gets for one asset file, and where it reports what is wrong with it. */
struct COREUOBJECT_API FContentLoadContext
{
	FString FilePath;    // absolute path of the .uasset file
	FString PackageName; // "/Game/Tutoria/Media/MediaPlayer_BP"
	FString AssetName;   // "MediaPlayer_BP"
	UPackage* Package = nullptr;
	const nlohmann::json* Document = nullptr;
	TArray<FString> Errors;

	/** Records "FILE: message"; the load fails when any error was recorded. */
	void Error(const FString& Message);
};

/**
 * Makes the asset object(s) of one file inside Context.Package and returns the main one, named
 * Context.AssetName; null (with errors recorded) when the file's content is wrong.
 */
typedef UObject* (*FContentFactoryFunc)(FContentLoadContext& Context);

struct COREUOBJECT_API FContentLoader
{
	/** Factories by the document's "Class" (a short class name such as "MediaPlayer" or "WidgetBlueprint"). */
	static void RegisterFactory(const FString& ClassName, FContentFactoryFunc Factory);

	/** The generic factory: a new object of a native class with its "Properties" imported. */
	static UObject* CreateObjectWithProperties(FContentLoadContext& Context, UClass* Class);

	/**
	 * Writes a JSON value into a property's value; false with OutError saying what is wrong. With
	 * OutMissingReferences, an object path that cannot be loaded leaves the reference empty and is
	 * described there instead, as the engine keeps an asset whose import is missing.
	 */
	static bool ImportPropertyValue(const FProperty* Property, void* Value, const nlohmann::json& Json,
	    FString& OutError, TArray<FString>* OutMissingReferences = nullptr);
	/** Imports every member of a JSON object into the object's properties, by name. */
	static bool ImportProperties(UObject* Object, const nlohmann::json& Properties, FContentLoadContext& Context);

	/**
	 * The packages being loaded right now, outermost first: a package that names one of them (a parent class,
	 * a reference) closes a cycle, and cannot load until the outer load ends. Empty when none is.
	 */
	static const TArray<FString>& GetPackagesBeingLoaded();

	/** The largest .uasset file read: far above any real asset of this format, far below what memory takes. */
	static constexpr int64 MaxAssetFileBytes = 64 * 1024 * 1024;
	/** The deepest nesting of JSON arrays and objects read: far above any asset, far below what the stack takes. */
	static constexpr int32 MaxJsonDepth = 1000;
	/**
	 * Parses a JSON document without throwing. On a fault: false, OutByte where it is (counted from 1, as the JSON
	 * library counts) and OutFault what it is: a syntax error, a number beyond a double's range, or nesting deeper
	 * than MaxJsonDepth.
	 */
	static bool ParseJson(const std::string& Text, nlohmann::json& OutDocument, size_t& OutByte, FString& OutFault);

	/** "/Game/Dir/Asset" to its file under the project's Content folder; empty when the path is not a /Game path. */
	static FString PackageNameToFilename(const FString& PackageName);
	/** Drops every loaded /Game package from the cache and the root set (tests, project switches). */
	static void UnloadAllContent();
};
