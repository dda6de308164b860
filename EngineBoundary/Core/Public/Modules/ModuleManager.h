// Loads module libraries, creates their module objects and unloads them again.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Modules/ModuleInterface.h"
#include "Modules/Boilerplate/ModuleBoilerplate.h"
#include "UObject/NameTypes.h"
#include <memory>

typedef IModuleInterface* (*FInitializeModuleFunctionPtr)();

class CORE_API FModuleManager
{
public:
	static FModuleManager& Get();

	/**
	 * Boundary form of the engine's module load: opens the library at LibraryPath, calls its
	 * InitializeModule, then StartupModule, then lets the object system process the classes the
	 * library registered. Null, with OutError naming the file and the reason, on failure.
	 */
	IModuleInterface* LoadModuleFromLibrary(FName ModuleName, const FString& LibraryPath, FString& OutError);
	/** ShutdownModule, destroy the module object, close the library. */
	bool UnloadModule(FName ModuleName);
	void UnloadAllModules();
	IModuleInterface* GetModule(FName ModuleName) const;
	bool IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }
	int32 GetModuleCount() const;

	/** Bound by CoreUObject: processes the classes a just-loaded library registered. */
	TMulticastDelegate<FName, bool>& OnProcessLoadedObjectsCallback() { return ProcessLoadedObjectsCallback; }

private:
	struct FModuleInfo;
	FModuleManager();
	~FModuleManager();
	std::vector<std::unique_ptr<FModuleInfo>> Modules;
	TMulticastDelegate<FName, bool> ProcessLoadedObjectsCallback;
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                  \
	extern "C" DLLEXPORT IModuleInterface* InitializeModule()                                                          \
	{                                                                                                                  \
		void* Memory = FMemory::Malloc(sizeof(ModuleImplClass));                                                       \
		if (!Memory)                                                                                                   \
		{                                                                                                              \
			return nullptr;                                                                                            \
		}                                                                                                              \
		return new (Memory) ModuleImplClass();                                                                         \
	}                                                                                                                  \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}                                                                 \
	REPLACEMENT_OPERATOR_NEW_AND_DELETE

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                           \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
