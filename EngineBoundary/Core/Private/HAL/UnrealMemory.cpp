/*
 * Routes engine allocations to the C heap, with a call counter and a switch that makes allocation
 * fail on demand. Blocks from malloc and posix_memalign can both go to free, so Free needs no
 * record of the alignment.
 */
#include "HAL/UnrealMemory.h"

#include <atomic>
#include <cstdlib>

namespace
{
	std::atomic<int64> GMallocCalls{0};
	std::atomic<bool> GFailAllocations{false};

	// Alignments up to this are what malloc already guarantees.
	constexpr uint32 MallocAlignment = alignof(std::max_align_t);
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	if (GFailAllocations.load(std::memory_order_relaxed))
	{
		return nullptr;
	}
	GMallocCalls.fetch_add(1, std::memory_order_relaxed);
	if (Alignment <= MallocAlignment)
	{
		// A zero count asks for one byte, so null means only failure.
		return std::malloc(Count ? Count : 1);
	}
	void* Result = nullptr;
	return posix_memalign(&Result, Alignment, Count ? Count : 1) == 0 ? Result : nullptr;
}

// On null the original block is still valid and still belongs to the caller.
void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (GFailAllocations.load(std::memory_order_relaxed))
	{
		return nullptr;
	}
	return std::realloc(Original, Count ? Count : 1);
}

void FMemory::Free(void* Original)
{
	std::free(Original);
}

void* FMemory::MallocZeroed(SIZE_T Count, uint32 Alignment)
{
	void* Result = Malloc(Count, Alignment);
	if (Result)
	{
		std::memset(Result, 0, Count);
	}
	return Result;
}

int64 FMemory::GetLiveAllocationCount()
{
	return GMallocCalls.load(std::memory_order_relaxed);
}

void FMemory::SetFailAllocationsForTest(bool bFail)
{
	GFailAllocations.store(bFail, std::memory_order_relaxed);
}
