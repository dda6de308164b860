// A project folder as the host reads it: NAME.uproject's modules and plug-ins, and the module
// libraries to load for them, in the order the engine loads them.
#pragma once

#include "CoreMinimal.h"

struct FHostModuleDescriptor
{
	FString Name;
	/** Runtime, Editor, ... as the .uproject writes it. */
	FString Type;
	/** Default, PostEngineInit, ... (Default when the .uproject leaves it out). */
	FString LoadingPhase;
};

struct FHostPluginReference
{
	FString Name;
	bool bEnabled = true;
};

struct FHostProjectDescriptor
{
	/** Absolute, with "/" separators and a trailing "/". */
	FString ProjectDir;
	/** NAME of NAME.uproject. */
	FString ProjectName;
	FString ProjectFile;
	TArray<FHostModuleDescriptor> Modules;
	TArray<FHostPluginReference> Plugins;
	/** "TargetPlatforms" as written ("WindowsNoEditor", "LinuxNoEditor", ...); often none. */
	TArray<FString> TargetPlatforms;
	/**
	 * The ini platform the game runs as ("Windows", "Linux", ...): LoadHostProject sets the first target
	 * platform's, or Linux when there is none, and leaves it empty when the host cannot run as that one;
	 * SelectHostPlatform puts the command line's choice here.
	 */
	FString Platform;
	/** The game's screen, from Config/DefaultGameUserSettings.ini (ResolutionSizeX, ResolutionSizeY); 1280 x 720
	 * without. */
	int32 ResolutionX = 1280;
	int32 ResolutionY = 720;
};

/** The most pixels a game window may have (16384 x 4096): as many as a picture may, so every window can be
 * snapshotted. */
constexpr int64 MaxHostWindowPixels = 64 * 1024 * 1024;

/** The largest .uproject or .ini file read: far above any real one. */
constexpr int64 MaxHostProjectFileBytes = 16 * 1024 * 1024;

/**
 * Reads PROJECT_DIR/NAME.uproject. False with OutError naming the folder or file and what is wrong:
 * a missing folder, no or several .uproject files, JSON syntax (with line and column), or a module or
 * plug-in entry without its fields.
 */
bool LoadHostProject(const FString& ProjectDir, FHostProjectDescriptor& OutProject, FString& OutError);

/** One "Key=Value" line of an .ini text; Key keeps its +, -, . or ! and both sides are trimmed. */
struct FHostIniEntry
{
	/** The name inside the brackets of the section above the line ("/Script/Engine.GameUserSettings"). */
	FString Section;
	FString Key;
	FString Value;
	int32 Line = 0;
};

/** The entries of an .ini text in order; blank lines, comments (; or #) and lines without "=" are left out. */
TArray<FHostIniEntry> ParseHostIni(const FString& Text);

/**
 * Reads the resolution of the game's user settings ([/Script/Engine.GameUserSettings] ResolutionSizeX
 * and ResolutionSizeY) from an .ini text; other sections and keys are left alone. False with OutError
 * ("FILE:LINE: ...") for a size that is not a whole number from 1 to 16384, or ("FILE: ...") for a window of
 * more than MaxHostWindowPixels.
 */
bool ParseHostGameUserSettings(
    const FString& Text, const FString& FileName, FHostProjectDescriptor& InOutProject, FString& OutError);

/** Parses the text of a .uproject; FileName is only for messages. */
bool ParseHostProject(
    const FString& Text, const FString& FileName, FHostProjectDescriptor& OutProject, FString& OutError);

/** The ini platform name of a TargetPlatforms entry ("WindowsNoEditor" gives "Windows"); empty for one the host
 * cannot run as. */
FString GetIniPlatformOfTarget(const FString& TargetPlatform);

/**
 * Sets InOutProject.Platform to Requested, an ini platform name, when it is given; otherwise keeps what
 * LoadHostProject chose. False with OutError for a name that is no platform, or with no platform at all.
 */
bool SelectHostPlatform(FHostProjectDescriptor& InOutProject, const FString& Requested, FString& OutError);

/** The engine's loading phases, earliest first: EarliestPossible ... Default ... PostEngineInit, None. */
namespace EHostLoadingPhase
{
	const int32 PostEngineInit = 8; // modules of this phase load once the engine exists
	const int32 None = 9;           // never loaded
}

/** The index of a loading phase by its name, or INDEX_NONE. */
int32 FindHostLoadingPhase(const FString& Name);

/** Whether Name is a module type; bOutLoadedByHost says whether the host loads modules of it. */
bool FindHostModuleType(const FString& Name, bool& bOutLoadedByHost);
