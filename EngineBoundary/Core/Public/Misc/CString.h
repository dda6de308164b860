// Search options and C-string helpers of the engine's string library.
#pragma once

#include "CoreTypes.h"

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive = 0, // letters must match exactly
		IgnoreCase = 1,    // letters compare as the same case
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart = 0, // first occurrence
		FromEnd = 1,   // last occurrence
	};
}

struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	/** Stricmp of at most the first Count characters. */
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	/** The longest leading number ("1.5x" gives 1.5; white space before it is skipped), 0 when there is none. */
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	static TCHAR ToLower(TCHAR C);
	static TCHAR ToUpper(TCHAR C);
};

struct CORE_API FChar
{
	static TCHAR ToLower(TCHAR C) { return FCString::ToLower(C); }
	static TCHAR ToUpper(TCHAR C) { return FCString::ToUpper(C); }
	static bool IsWhitespace(TCHAR C)
	{
		return C == TEXT(' ') || C == TEXT('\t') || C == TEXT('\r') || C == TEXT('\n') || C == TEXT('\v') ||
		       C == TEXT('\f');
	}
	static bool IsDigit(TCHAR C) { return C >= TEXT('0') && C <= TEXT('9'); }
	static bool IsUpper(TCHAR C) { return C >= TEXT('A') && C <= TEXT('Z'); }
	static bool IsLower(TCHAR C) { return C >= TEXT('a') && C <= TEXT('z'); }
	static bool IsAlpha(TCHAR C) { return IsUpper(C) || IsLower(C); }
	static bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	static bool IsHexDigit(TCHAR C)
	{
		return IsDigit(C) || (C >= TEXT('a') && C <= TEXT('f')) || (C >= TEXT('A') && C <= TEXT('F'));
	}
	static bool IsLinebreak(TCHAR C) { return C == TEXT('\n') || C == TEXT('\r'); }
};
