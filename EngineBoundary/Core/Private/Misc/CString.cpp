#include "Misc/CString.h"

#include <cwctype>
#include <cstdlib>

int32 FCString::Strlen(const TCHAR* String)
{
	return String ? (int32)std::wcslen(String) : 0;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return std::wcscmp(A, B);
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const TCHAR LowerA = ToLower(*A);
		const TCHAR LowerB = ToLower(*B);
		if (LowerA != LowerB)
		{
			return LowerA < LowerB ? -1 : 1;
		}
		if (LowerA == 0)
		{
			return 0;
		}
	}
}

int32 FCString::Atoi(const TCHAR* String)
{
	return (int32)std::wcstol(String, nullptr, 10);
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return (int64)std::wcstoll(String, nullptr, 10);
}

float FCString::Atof(const TCHAR* String)
{
	return (float)std::wcstod(String, nullptr);
}

double FCString::Atod(const TCHAR* String)
{
	return std::wcstod(String, nullptr);
}

TCHAR FCString::ToLower(TCHAR C)
{
	// ASCII fast path; other letters through the C library's wide tables.
	if (C >= L'A' && C <= L'Z')
	{
		return C + (L'a' - L'A');
	}
	return C < 128 ? C : (TCHAR)std::towlower((wint_t)C);
}

TCHAR FCString::ToUpper(TCHAR C)
{
	if (C >= L'a' && C <= L'z')
	{
		return C - (L'a' - L'A');
	}
	return C < 128 ? C : (TCHAR)std::towupper((wint_t)C);
}
