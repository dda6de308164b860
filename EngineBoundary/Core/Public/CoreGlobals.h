// Process-wide state of the engine that every module may read.
#pragma once

#include "CoreTypes.h"

/** True once something asked the engine to end (a signal, the window closing): loops and long work stop early. */
CORE_API bool IsEngineExitRequested();

/**
 * Asks the engine to end at the next point that looks. Safe in a signal handler: it only sets a flag,
 * and whoever ends the loop says why.
 */
CORE_API void RequestEngineExit(const TCHAR* ReasonString);
