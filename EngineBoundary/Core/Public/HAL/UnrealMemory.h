// The engine allocator. Modules route their global new and delete here so memory crosses
// library boundaries safely.
#pragma once

#include "CoreTypes.h"
#include <cstring>

struct CORE_API FMemory
{
	enum
	{
		DEFAULT_ALIGNMENT = 0
	};
	static void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void Free(void* Original);
	static void* MallocZeroed(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return std::memcpy(Dest, Src, Count); }
	static void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return std::memmove(Dest, Src, Count); }
	static void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return std::memset(Dest, Char, Count); }
	static void* Memzero(void* Dest, SIZE_T Count) { return std::memset(Dest, 0, Count); }
	static int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return std::memcmp(A, B, Count); }

	/** Boundary extension: live allocation count, so tests can see that the allocator is really used. */
	static int64 GetLiveAllocationCount();
	/** Boundary extension: lets a test make the next allocations fail. */
	static void SetFailAllocationsForTest(bool bFail);
};
