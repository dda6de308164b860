// Per-module boilerplate: every module's own global new and delete go to the engine allocator,
// so memory can be allocated on one side of a library boundary and freed on the other.
#pragma once

#include "HAL/UnrealMemory.h"
#include <new>

// Expand at global scope and only once per library: a second expansion defines the same operators
// twice. IMPLEMENT_MODULE already includes it. A request for zero bytes becomes one byte, because
// new must return a non-null pointer even then. Plain new turns a null from Malloc into bad_alloc,
// and new[] does the same by forwarding to it; the nothrow forms return the null instead. Each
// delete form must end in FMemory::Free to match Malloc, and the sized ones ignore the size. The
// nothrow deletes run when a constructor throws inside a nothrow new expression.
#define REPLACEMENT_OPERATOR_NEW_AND_DELETE                                                                            \
	void* operator new(std::size_t Size)                                                                               \
	{                                                                                                                  \
		void* Ptr = FMemory::Malloc(Size ? Size : 1);                                                                  \
		if (!Ptr)                                                                                                      \
		{                                                                                                              \
			throw std::bad_alloc();                                                                                    \
		}                                                                                                              \
		return Ptr;                                                                                                    \
	}                                                                                                                  \
	void* operator new[](std::size_t Size)                                                                             \
	{                                                                                                                  \
		return ::operator new(Size);                                                                                   \
	}                                                                                                                  \
	void* operator new(std::size_t Size, const std::nothrow_t&) noexcept                                               \
	{                                                                                                                  \
		return FMemory::Malloc(Size ? Size : 1);                                                                       \
	}                                                                                                                  \
	void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept                                             \
	{                                                                                                                  \
		return FMemory::Malloc(Size ? Size : 1);                                                                       \
	}                                                                                                                  \
	void operator delete(void* Ptr) noexcept                                                                           \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}                                                                                                                  \
	void operator delete[](void* Ptr) noexcept                                                                         \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}                                                                                                                  \
	void operator delete(void* Ptr, std::size_t) noexcept                                                              \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}                                                                                                                  \
	void operator delete[](void* Ptr, std::size_t) noexcept                                                            \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}                                                                                                                  \
	void operator delete(void* Ptr, const std::nothrow_t&) noexcept                                                    \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}                                                                                                                  \
	void operator delete[](void* Ptr, const std::nothrow_t&) noexcept                                                  \
	{                                                                                                                  \
		FMemory::Free(Ptr);                                                                                            \
	}
