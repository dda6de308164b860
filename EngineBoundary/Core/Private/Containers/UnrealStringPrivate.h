// What FString's source files share.
#pragma once

#include "Containers/Utf8Sequence.h"
#include "CoreTypes.h"

namespace UnrealStringPrivate
{
	/** A code point as UTF-16: a pair past U+FFFF, a unit of its own below it, the replacement character past U+10FFFF.
	 */
	inline int32 EncodeUtf16(uint32 Code, TCHAR* Out)
	{
		if (Code >= 0x10000 && Code <= 0x10FFFF)
		{
			Code -= 0x10000;
			Out[0] = (TCHAR)(0xD800 + (Code >> 10));
			Out[1] = (TCHAR)(0xDC00 + (Code & 0x3FF));
			return 2;
		}
		Out[0] = (TCHAR)(Code > 0xFFFF ? 0xFFFD : Code);
		return 1;
	}

	/** Writes the UTF-16 of Length bytes of UTF-8 to Out, which has room for Length units, and returns the units
	 *  written; a byte that starts no character becomes U+FFFD. */
	int32 DecodeUtf8(const char* Utf8, size_t Length, TCHAR* Out);
}
