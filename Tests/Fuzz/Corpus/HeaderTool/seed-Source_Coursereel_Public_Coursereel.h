/*
 * Hooks that the engine's module manager calls when it loads and unloads the module.
 */
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

class FCoursereelModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
