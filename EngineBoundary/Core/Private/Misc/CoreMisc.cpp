/*
 * Supplies the fatal exit for failed checks, the ids of delegate handles and the operator new and
 * delete replacement.
 */
#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/IDelegateInstance.h"
#include "Modules/Boilerplate/ModuleBoilerplate.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

void BoundaryCheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message)
{
	std::fprintf(stderr, "Assertion failed: %s [%s:%d] %s\n", Expression, File, Line,
	    Message ? FString(Message).ToUtf8().c_str() : "");
	std::fflush(stderr);
	std::abort();
}

FDelegateHandle::FDelegateHandle(EGenerateNewHandleType)
{
	// Ids start at 1, and the atomic increment keeps two threads from drawing the same one.
	static std::atomic<uint64> NextId{1};
	ID = NextId.fetch_add(1);
}

REPLACEMENT_OPERATOR_NEW_AND_DELETE
