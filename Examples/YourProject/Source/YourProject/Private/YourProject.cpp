/*
 * Registers YourProject as the primary game module, using the default implementation class.
 */
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, YourProject, "YourProject");
