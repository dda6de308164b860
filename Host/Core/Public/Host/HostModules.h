// The module libraries a project needs, found beside the host or in the project, and loaded in the
// order the engine loads them.
#pragma once

#include "CoreMinimal.h"
#include "Host/HostProject.h"

/** One library to load, and when. */
struct FHostModuleLoad
{
	FString ModuleName;
	FString LibraryPath;
	/** Index into the engine's loading phases; modules load phase by phase, plug-ins first within one. */
	int32 Phase = 0;
	bool bPlugin = false;
	/** After the engine exists (PostEngineInit), not before. */
	bool bAfterEngine = false;
};

/** libUE4Editor-<Module>.so, with the DebugGame configuration's -Linux-DebugGame when the host is built so. */
FString GetModuleLibraryFileName(const FString& ModuleName);

/** The folder of the running executable, ending in "/": where the build puts every library. */
FString GetHostBinariesDir();

/**
 * The libraries the project needs: the enabled plug-ins' modules (the plug-in Coursereel is built
 * beside the host) and the project's game modules (from PROJECT_DIR/Binaries/Linux/, then beside the
 * host), sorted by loading phase. False with OutError for an unknown module type or phase, an enabled
 * plug-in the host does not know, or a library that is not there.
 */
bool PlanHostModuleLoads(const FHostProjectDescriptor& Project, const FString& BinariesDir,
    TArray<FHostModuleLoad>& OutLoads, FString& OutError);

/** Loads the planned libraries whose bAfterEngine matches; stops at the first failure with OutError. */
bool LoadHostModules(const TArray<FHostModuleLoad>& Loads, bool bAfterEngine, FString& OutError);
