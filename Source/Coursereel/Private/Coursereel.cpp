#include "Coursereel.h"

// The widget classes register themselves with the engine, so the module has nothing to set up or tear down.
void FCoursereelModule::StartupModule() {}

void FCoursereelModule::ShutdownModule() {}

IMPLEMENT_MODULE(FCoursereelModule, Coursereel)
