#include "CoreGlobals.h"

#include <atomic>

namespace
{
	// Lock-free, so that a signal handler may set it.
	std::atomic<bool> GEngineExitRequested{false};
	static_assert(std::atomic<bool>::is_always_lock_free, "the exit request is set from signal handlers");
}

bool IsEngineExitRequested()
{
	return GEngineExitRequested.load(std::memory_order_relaxed);
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	GEngineExitRequested.store(true, std::memory_order_relaxed);
}
