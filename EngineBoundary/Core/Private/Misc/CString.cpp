#include "Misc/CString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{
	// A number is ASCII, so the characters the C library's readers could take are copied narrow
	// and read there; they stop at the same character as they would on the whole string.
	bool CouldBePartOfNumber(TCHAR C)
	{
		// Letters let through exponents and words such as "inf" and "nan"; parentheses and the
		// underscore serve the "nan(...)" form.
		return (C >= TEXT('0') && C <= TEXT('9')) || (C >= TEXT('a') && C <= TEXT('z')) ||
		       (C >= TEXT('A') && C <= TEXT('Z')) || C == TEXT('+') || C == TEXT('-') || C == TEXT('.') ||
		       C == TEXT('(') || C == TEXT(')') || C == TEXT('_');
	}

	// For "  42px" the spaces are skipped, "42px" is copied and strtol reads 42. A null string is
	// read as "", which gives 0.
	template<typename ReaderType>
	auto ReadLeadingNumber(const TCHAR* String, ReaderType Reader) -> decltype(Reader(""))
	{
		if (!String)
		{
			return Reader("");
		}
		while (FChar::IsWhitespace(*String))
		{
			++String;
		}
		char Small[64];
		std::string Large;
		int32 Length = 0;
		while (CouldBePartOfNumber(String[Length]))
		{
			++Length;
		}
		char* Narrow = Small;
		// Up to 63 characters fit in Small with their terminator; longer runs go to the heap.
		if (Length >= (int32)sizeof(Small))
		{
			Large.resize((size_t)Length);
			Narrow = Large.data();
		}
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Narrow[Index] = (char)String[Index];
		}
		// With Large this index equals its size, the terminator position, where writing 0 is
		// allowed.
		Narrow[Length] = 0;
		return Reader(Narrow);
	}
}

// Null counts as empty here, whereas Strcmp and Stricmp need valid pointers.
int32 FCString::Strlen(const TCHAR* String)
{
	if (!String)
	{
		return 0;
	}
	const TCHAR* End = String;
	while (*End)
	{
		++End;
	}
	return (int32)(End - String);
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		if (*A != *B)
		{
			// The first differing unit decides. A prefix sorts first because its terminator is the
			// lowest value: "ab" against "abc" gives -1.
			return *A < *B ? -1 : 1;
		}
		if (*A == 0)
		{
			return 0;
		}
	}
}

namespace
{
	TCHAR FoldCase(TCHAR C)
	{
		return (C >= TEXT('A') && C <= TEXT('Z')) ? (TCHAR)(C + (TEXT('a') - TEXT('A'))) : C;
	}

	/** Count < 0: no limit. Equal characters, the common case in sorted paths, are passed without folding. */
	int32 CompareIgnoringCase(const TCHAR* A, const TCHAR* B, int32 Count)
	{
		for (; Count != 0; ++A, ++B, --Count)
		{
			if (*A == *B)
			{
				if (*A == 0)
				{
					return 0;
				}
				continue;
			}
			const TCHAR LowerA = FoldCase(*A);
			const TCHAR LowerB = FoldCase(*B);
			if (LowerA != LowerB)
			{
				return LowerA < LowerB ? -1 : 1;
			}
		}
		return 0;
	}
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	return CompareIgnoringCase(A, B, -1);
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	return CompareIgnoringCase(A, B, Count > (SIZE_T)INT_MAX ? -1 : (int32)Count);
}

int32 FCString::Atoi(const TCHAR* String)
{
	return ReadLeadingNumber(String, [](const char* Narrow) { return (int32)std::strtol(Narrow, nullptr, 10); });
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return ReadLeadingNumber(String, [](const char* Narrow) { return (int64)std::strtoll(Narrow, nullptr, 10); });
}

float FCString::Atof(const TCHAR* String)
{
	return (float)Atod(String);
}

double FCString::Atod(const TCHAR* String)
{
	return ReadLeadingNumber(String, [](const char* Narrow) { return std::strtod(Narrow, nullptr); });
}

// Letters outside ASCII keep their case, as with the C library's default locale.
TCHAR FCString::ToLower(TCHAR C)
{
	return FoldCase(C);
}

TCHAR FCString::ToUpper(TCHAR C)
{
	return (C >= TEXT('a') && C <= TEXT('z')) ? (TCHAR)(C - (TEXT('a') - TEXT('A'))) : C;
}
