// A module library the module manager tests load: it records its life in the environment's counters.
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

extern "C"
{
	DLLEXPORT int32 GTestModuleStartups = 0;
}
extern "C"
{
	DLLEXPORT int32 GTestModuleShutdowns = 0;
}
extern "C"
{
	DLLEXPORT int32 GTestModuleDestructions = 0;
}

class FTestModule : public IModuleInterface
{
public:
	~FTestModule() override { ++GTestModuleDestructions; }
	void StartupModule() override { ++GTestModuleStartups; }
	void ShutdownModule() override { ++GTestModuleShutdowns; }
};

IMPLEMENT_MODULE(FTestModule, CoreTestModule)
