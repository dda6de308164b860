// Finds and loads the module libraries of a project.
#include "Host/HostModules.h"

#include "MediaPlayerPlugins.h"
#include "Modules/ModuleManager.h"

#include <algorithm>
#include <filesystem>

#ifndef COURSEREEL_HOST_LIBRARY_SUFFIX
#define COURSEREEL_HOST_LIBRARY_SUFFIX ""
#endif

namespace
{
	/** The plug-ins the host can provide: their modules are built beside it. */
	struct FKnownPlugin
	{
		const TCHAR* Name;
		const TCHAR* Module;
		const TCHAR* LoadingPhase;
	};
	const FKnownPlugin GKnownPlugins[] = {
	    {TEXT("Coursereel"), TEXT("Coursereel"), TEXT("Default")},
	};

	/** Why a game module's library is not there: nothing to build it from, or not built yet. */
	FString DescribeMissingModule(const FHostProjectDescriptor& Project, const FString& Module, const FString& Searched)
	{
		// Where the build looks for a module's rules, too.
		const FString Rules = FString::Printf(TEXT("Source/%s/%s.Build.cs"), *Module, *Module);
		// The error_code form does not throw: a path that cannot be examined counts as having no
		// rules file.
		std::error_code Error;
		if (!std::filesystem::is_regular_file((Project.ProjectDir / Rules).ToUtf8(), Error))
		{
			return FString::Printf(
			    TEXT("%s: module %s: the project has no %s, so no build makes it (is the module's name right?)"),
			    *Project.ProjectFile, *Module, *Rules);
		}
		return FString::Printf(TEXT("%s: module %s: %s is not in %s (build the project first)"), *Project.ProjectFile,
		    *Module, *GetModuleLibraryFileName(Module), *Searched);
	}
}

FString GetModuleLibraryFileName(const FString& ModuleName)
{
	// This name is both what the planner looks for and what its errors print, so it has to match
	// what the build writes. A module Lesson gives libUE4Editor-Lesson, then the suffix, then .so.
	return FString::Printf(TEXT("libUE4Editor-%s%s.so"), *ModuleName, TEXT(COURSEREEL_HOST_LIBRARY_SUFFIX));
}

FString GetHostBinariesDir()
{
	std::error_code Error;
	// On Linux this link leads to the running executable, so the result does not depend on the
	// current folder. Only when the link cannot be read does the current folder stand in.
	const std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
	if (Error)
	{
		return FString(TEXT("./"));
	}
	return FString::FromUtf8(Exe.parent_path().string() + "/");
}

// Turns the project's plug-ins and modules into a sorted list of libraries, loading none of them.
// The first fault stops it with OutError set, and OutLoads may then hold part of a plan, so use
// the list only after true.
bool PlanHostModuleLoads(const FHostProjectDescriptor& Project, const FString& BinariesDir,
    TArray<FHostModuleLoad>& OutLoads, FString& OutError)
{
	OutLoads.Empty();
	auto Find = [](const TArray<FString>& Dirs, const FString& Module, FString& OutPath, FString& OutSearched)
	{
		const FString FileName = GetModuleLibraryFileName(Module);
		// The first folder holding the file wins. Folders that failed are gathered in OutSearched,
		// so the error can name each place tried.
		for (const FString& Dir : Dirs)
		{
			const FString Path = Dir / FileName;
			std::error_code Error;
			if (std::filesystem::is_regular_file(Path.ToUtf8(), Error))
			{
				OutPath = Path;
				return true;
			}
			OutSearched += (OutSearched.IsEmpty() ? TEXT("") : TEXT(", ")) + Dir;
		}
		return false;
	};

	TArray<FString> PluginDirs = {BinariesDir};
	for (const FKnownPlugin& Known : GKnownPlugins)
	{
		// A known plug-in the project does not mention counts as enabled; if it is listed more
		// than once, the last entry decides.
		bool bEnabled = true;
		for (const FHostPluginReference& Plugin : Project.Plugins)
		{
			if (Plugin.Name.Equals(Known.Name, ESearchCase::IgnoreCase))
			{
				bEnabled = Plugin.bEnabled;
			}
		}
		if (!bEnabled)
		{
			continue;
		}
		FHostModuleLoad Load;
		Load.ModuleName = Known.Module;
		Load.Phase = FindHostLoadingPhase(Known.LoadingPhase);
		Load.bPlugin = true;
		FString Searched;
		if (!Find(PluginDirs, Load.ModuleName, Load.LibraryPath, Searched))
		{
			OutError = FString::Printf(TEXT("plug-in %s: %s is not in %s (build the project first)"), Known.Name,
			    *GetModuleLibraryFileName(Load.ModuleName), *Searched);
			return false;
		}
		OutLoads.Add(Load);
	}
	for (const FHostPluginReference& Plugin : Project.Plugins)
	{
		// The engine's media player plug-ins have no module here: the media player asks their rules itself.
		bool bKnown = MediaPlayerPlugins::Find(Plugin.Name) != nullptr;
		for (const FKnownPlugin& Known : GKnownPlugins)
		{
			bKnown = bKnown || Plugin.Name.Equals(Known.Name, ESearchCase::IgnoreCase);
		}
		// A disabled plug-in that the host lacks is no error, since nothing would have to be
		// loaded for it.
		if (Plugin.bEnabled && !bKnown)
		{
			OutError = FString::Printf(TEXT("%s: the plug-in %s is enabled, but the host has no such plug-in"),
			    *Project.ProjectFile, *Plugin.Name);
			return false;
		}
	}

	// The project's own build comes first, so it is preferred to a library of the same name beside
	// the host.
	const TArray<FString> ModuleDirs = {Project.ProjectDir / TEXT("Binaries/Linux"), BinariesDir};
	for (const FHostModuleDescriptor& Module : Project.Modules)
	{
		bool bLoadedByHost = false;
		const bool bKnownType = FindHostModuleType(Module.Type, bLoadedByHost);
		const int32 Phase = FindHostLoadingPhase(Module.LoadingPhase);
		if (!bKnownType || Phase == INDEX_NONE)
		{
			OutError = FString::Printf(
			    TEXT("%s: module %s has an unknown type or loading phase"), *Project.ProjectFile, *Module.Name);
			return false;
		}
		// Skipped before the search, so a module that the host would not load, such as one of type
		// Program, may lack its library.
		if (!bLoadedByHost || Phase == EHostLoadingPhase::None)
		{
			continue;
		}
		FHostModuleLoad Load;
		Load.ModuleName = Module.Name;
		Load.Phase = Phase;
		Load.bAfterEngine = Phase >= EHostLoadingPhase::PostEngineInit;
		FString Searched;
		if (!Find(ModuleDirs, Module.Name, Load.LibraryPath, Searched))
		{
			OutError = DescribeMissingModule(Project, Module.Name, Searched);
			return false;
		}
		OutLoads.Add(Load);
	}
	// Orders by phase, with plug-ins before game modules within a phase. The sort is stable, so
	// game modules of one phase keep their order in the project file. Given Coursereel and a
	// module A in Default and a module B in PreDefault, the order is B, Coursereel, A.
	std::stable_sort(OutLoads.begin(), OutLoads.end(),
	    [](const FHostModuleLoad& A, const FHostModuleLoad& B)
	    { return A.Phase != B.Phase ? A.Phase < B.Phase : (A.bPlugin && !B.bPlugin); });
	return true;
}

// Loads the part of the plan whose bAfterEngine matches the argument, so a whole plan takes one
// call with false and one with true. Modules already loaded are skipped. The first failure ends
// the call, and modules loaded before it stay loaded.
bool LoadHostModules(const TArray<FHostModuleLoad>& Loads, bool bAfterEngine, FString& OutError)
{
	for (const FHostModuleLoad& Load : Loads)
	{
		if (Load.bAfterEngine != bAfterEngine || FModuleManager::Get().IsModuleLoaded(FName(*Load.ModuleName)))
		{
			continue;
		}
		FString Error;
		if (!FModuleManager::Get().LoadModuleFromLibrary(FName(*Load.ModuleName), Load.LibraryPath, Error))
		{
			OutError = FString::Printf(TEXT("module %s: %s"), *Load.ModuleName, *Error);
			return false;
		}
	}
	return true;
}
