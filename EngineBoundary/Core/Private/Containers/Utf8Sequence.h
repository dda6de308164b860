// Reading UTF-8 one sequence at a time, with no engine types: FString's conversions and the directory walker's
// name check read bytes by the same rules.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Utf8Sequence
{
	/** What Read gives for bytes that are no character: above every code point. */
	constexpr uint32_t Invalid = 0xFFFFFFFF;

	/** Reads the UTF-8 sequence at the start of Bytes (Length > 0): returns the bytes it takes (at least one) and
	 *  sets OutCode to its code point, or to Invalid when they are no character (one byte for a stray or
	 *  cut-short sequence; the whole sequence for an overlong form, a surrogate or a value past U+10FFFF). */
	int Read(const unsigned char* Bytes, size_t Length, uint32_t& OutCode);

	/** How many bytes at the start are ASCII: names and paths mostly are, and need no decoding. */
	size_t CountAsciiPrefix(const char* Utf8, size_t Length);

	/** True when every byte belongs to a character. */
	bool IsValid(const char* Utf8, size_t Length);
}
