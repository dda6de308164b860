// Fundamental types, text literals and the checks every module uses.
#pragma once

#include "Misc/Build.h"

#include <cstddef>
#include <cstdint>

typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
typedef std::uint64_t uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;
typedef char ANSICHAR;
// The same type as ANSICHAR, so no overload can tell the two apart.
typedef char UTF8CHAR;
// Two bytes of UTF-16 as on every engine platform: char16_t on Linux, a two-byte wchar_t on Windows.
typedef char16_t WIDECHAR;
// char16_t is a distinct type, which lets FString's MakeArg tell a character from a uint16.
typedef WIDECHAR TCHAR;
static_assert(sizeof(TCHAR) == 2, "TCHAR is one UTF-16 code unit");
typedef std::size_t SIZE_T;
typedef std::intptr_t PTRINT;
typedef std::uintptr_t UPTRINT;

#define TEXT_PASTE(x) u##x
// The extra step expands a macro argument before u is pasted on: TEXT(__FILE__) gives a u"..."
// literal, not the name u__FILE__.
#define TEXT(x) TEXT_PASTE(x)

#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))
#define NO_API

#ifndef CORE_API
// Applies only when CORE_API is not already defined; default visibility keeps the symbols exported
// even in a build that hides others.
#define CORE_API DLLIMPORT
#endif

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
// The !! reduces a value to 0 or 1, since the hint compares for equality: a true flag test
// yielding 4 would not match the expected 1.
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define PLATFORM_LINUX 1
#define PLATFORM_WINDOWS 0
#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1
#define DO_CHECK 1

// Each of these three enums is its own type, so a constructor overload can be chosen by the tag's
// type alone.
enum EForceInit
{
	ForceInit,
	ForceInitToZero
};
enum ENoInit
{
	NoInit
};
enum EInPlace
{
	InPlace
};

CORE_API void BoundaryCheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message);

// Programmer errors only: content and user input are checked and reported, never asserted.
#define check(expr)                                                                                                    \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
		{                                                                                                              \
			BoundaryCheckFailed(#expr, __FILE__, __LINE__, TEXT(""));                                                  \
		}                                                                                                              \
	} while (0)
// Only fmt reaches the handler. The arguments after it are dropped unevaluated, so they must have
// no side effects the program needs.
#define checkf(expr, fmt, ...)                                                                                         \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
		{                                                                                                              \
			BoundaryCheckFailed(#expr, __FILE__, __LINE__, fmt);                                                       \
		}                                                                                                              \
	} while (0)
#define checkSlow(expr) check(expr)
#define checkNoEntry() BoundaryCheckFailed("unreachable", __FILE__, __LINE__, TEXT(""))
// Evaluates its expression exactly once, as check does here whatever DO_CHECK says.
#define verify(expr) check(expr)
// An ensure only tests its expression, as in Shipping: the boundary reports no failed ensure in any configuration.
#define ensure(expr) (!!(expr))
// Yields a bool, so it can stand in an if; the message arguments are never evaluated.
#define ensureMsgf(expr, ...) (!!(expr))

// Needs a true array: int32[6] gives 24 / 4 = 6, but a pointer would give its own size divided by
// the element's.
#define ARRAY_COUNT(a) (sizeof(a) / sizeof((a)[0]))
#define UE_ARRAY_COUNT(a) ARRAY_COUNT(a)
#define STRUCT_OFFSET(Struct, Member) offsetof(Struct, Member)
// Below every valid index, so FString's Contains can compare Find's result with it; the
// parentheses keep the minus sign bound to the 1 inside larger expressions.
#define INDEX_NONE (-1)
