/*
 * Loads shared libraries as engine modules and keeps them in load order. Loading opens the
 * library, calls its InitializeModule, records the result, then runs StartupModule and broadcasts
 * the name; unloading undoes the record, the object and the library handle. The methods here take
 * no lock on the module list.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

#include <dlfcn.h>

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

// Holds raw pointers with no destructor of its own, so dropping a record neither destroys the
// module nor closes the library; UnloadModule does both.
struct FModuleManager::FModuleInfo
{
	FName Name;
	FString LibraryPath;
	void* Handle = nullptr;
	IModuleInterface* Module = nullptr;
};

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: libraries may still be unloading while statics go away.
	static FModuleManager* Instance = new FModuleManager();
	return *Instance;
}

// Defaulted here, where FModuleInfo is complete, as destroying the unique_ptr list requires.
FModuleManager::FModuleManager() = default;
FModuleManager::~FModuleManager() = default;

IModuleInterface* FModuleManager::LoadModuleFromLibrary(FName ModuleName, const FString& LibraryPath, FString& OutError)
{
	// A name already loaded returns the existing module, and LibraryPath is not looked at.
	if (IModuleInterface* Existing = GetModule(ModuleName))
	{
		return Existing;
	}
	// RTLD_NOW reports a missing symbol here, naming it, rather than at first call. RTLD_NODELETE keeps
	// the code mapped after unload: class objects and default objects built from it live on.
	void* Handle = dlopen(LibraryPath.ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
	if (!Handle)
	{
		// Read before another dl call can replace the message; it may be null, hence the fallback
		// text.
		const char* Reason = dlerror();
		OutError = FString::Printf(TEXT("Cannot load module '%s' from '%s': %s"), *ModuleName.ToString(), *LibraryPath,
		    *FString(Reason ? Reason : "unknown error"));
		UE_LOG(LogModuleManager, Error, TEXT("%s"), *OutError);
		return nullptr;
	}
	dlerror();
	FInitializeModuleFunctionPtr Initialize = (FInitializeModuleFunctionPtr)dlsym(Handle, "InitializeModule");
	if (!Initialize)
	{
		OutError = FString::Printf(TEXT("Module library '%s' has no InitializeModule entry point"), *LibraryPath);
		UE_LOG(LogModuleManager, Error, TEXT("%s"), *OutError);
		dlclose(Handle);
		return nullptr;
	}
	IModuleInterface* Module = Initialize();
	if (!Module)
	{
		OutError = FString::Printf(TEXT("InitializeModule of '%s' returned no module object"), *LibraryPath);
		UE_LOG(LogModuleManager, Error, TEXT("%s"), *OutError);
		dlclose(Handle);
		return nullptr;
	}
	std::unique_ptr<FModuleInfo> Info(new FModuleInfo());
	Info->Name = ModuleName;
	Info->LibraryPath = LibraryPath;
	Info->Handle = Handle;
	Info->Module = Module;
	// Recorded before StartupModule, so GetModule already finds the module during its own startup.
	Modules.push_back(std::move(Info));

	Module->StartupModule();
	ProcessLoadedObjectsCallback.Broadcast(ModuleName, true);
	UE_LOG(LogModuleManager, Verbose, TEXT("Loaded module %s from %s"), *ModuleName.ToString(), *LibraryPath);
	return Module;
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
	for (auto It = Modules.begin(); It != Modules.end(); ++It)
	{
		if ((*It)->Name == ModuleName)
		{
			// The record leaves the list before ShutdownModule runs, so the module can no longer
			// be found, and changes to the list made during shutdown cannot disturb this loop,
			// which returns straight after.
			std::unique_ptr<FModuleInfo> Info = std::move(*It);
			Modules.erase(It);
			Info->Module->ShutdownModule();
			// InitializeModule built it in engine-allocator memory; it goes back the same way.
			Info->Module->~IModuleInterface();
			FMemory::Free(Info->Module);
			dlclose(Info->Handle);
			return true;
		}
	}
	return false;
}

// Unloads in reverse load order, so later modules go before the earlier ones they may rely on. The
// back is read afresh each round because a shutdown may change the list.
void FModuleManager::UnloadAllModules()
{
	while (!Modules.empty())
	{
		UnloadModule(Modules.back()->Name);
	}
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	for (const std::unique_ptr<FModuleInfo>& Info : Modules)
	{
		if (Info->Name == ModuleName)
		{
			return Info->Module;
		}
	}
	return nullptr;
}

int32 FModuleManager::GetModuleCount() const
{
	return (int32)Modules.size();
}
