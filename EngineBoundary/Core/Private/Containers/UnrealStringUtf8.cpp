// FString's UTF-8 conversions, both ways: what the engine reads and writes as bytes goes through here.
#include "Containers/UnrealString.h"

#include "Containers/UnrealStringPrivate.h"

#include <cstring>
#include <string>

using UnrealStringPrivate::EncodeUtf16;

namespace
{
	void AppendUtf8(std::string& Out, uint32 Code)
	{
		if (Code < 0x80)
		{
			Out += (char)Code;
		}
		else if (Code < 0x800)
		{
			Out += (char)(0xC0 | (Code >> 6));
			Out += (char)(0x80 | (Code & 0x3F));
		}
		else if (Code < 0x10000)
		{
			Out += (char)(0xE0 | (Code >> 12));
			Out += (char)(0x80 | ((Code >> 6) & 0x3F));
			Out += (char)(0x80 | (Code & 0x3F));
		}
		else
		{
			Out += (char)(0xF0 | (Code >> 18));
			Out += (char)(0x80 | ((Code >> 12) & 0x3F));
			Out += (char)(0x80 | ((Code >> 6) & 0x3F));
			Out += (char)(0x80 | (Code & 0x3F));
		}
	}

	bool IsHighSurrogate(uint32 Unit)
	{
		return Unit >= 0xD800 && Unit <= 0xDBFF;
	}

	bool IsLowSurrogate(uint32 Unit)
	{
		return Unit >= 0xDC00 && Unit <= 0xDFFF;
	}

	std::string ToUtf8String(const TCHAR* Text, size_t Length)
	{
		std::string Out;
		Out.reserve(Length);
		for (size_t Index = 0; Index < Length; ++Index)
		{
			uint32 Code = (uint32)Text[Index];
			if (Code < 0x80)
			{
				Out += (char)Code;
				continue;
			}
			if (IsHighSurrogate(Code) && Index + 1 < Length && IsLowSurrogate((uint32)Text[Index + 1]))
			{
				Code = 0x10000 + ((Code - 0xD800) << 10) + ((uint32)Text[Index + 1] - 0xDC00);
				++Index;
			}
			else if (IsHighSurrogate(Code) || IsLowSurrogate(Code))
			{
				// Half of a pair on its own is no character.
				Code = 0xFFFD;
			}
			AppendUtf8(Out, Code);
		}
		return Out;
	}
}

FString FString::FromUtf8(const char* Utf8, SIZE_T Length)
{
	FString Out;
	if (!Utf8 || Length == 0)
	{
		return Out;
	}
	const unsigned char* Bytes = (const unsigned char*)Utf8;
	// Never more units than bytes: a four-byte sequence gives two units, every other sequence one.
	Out.Grow((int32)Length);
	TCHAR* Write = Out.Chars;
	// File paths are mostly ASCII: widen that run in one pass before decoding the rest.
	size_t Index = 0;
	while (Index < Length && Bytes[Index] < 0x80)
	{
		Write[Index] = (TCHAR)Bytes[Index];
		++Index;
	}
	Write += Index;
	while (Index < Length)
	{
		const unsigned char Lead = Bytes[Index];
		uint32 Code = 0;
		int32 Extra = 0;
		if (Lead < 0x80)
		{
			*Write++ = (TCHAR)Lead;
			++Index;
			continue;
		}
		else if ((Lead & 0xE0) == 0xC0)
		{
			Code = Lead & 0x1F;
			Extra = 1;
		}
		else if ((Lead & 0xF0) == 0xE0)
		{
			Code = Lead & 0x0F;
			Extra = 2;
		}
		else if ((Lead & 0xF8) == 0xF0)
		{
			Code = Lead & 0x07;
			Extra = 3;
		}
		else
		{
			// A stray continuation or invalid lead byte becomes the replacement character.
			*Write++ = (TCHAR)0xFFFD;
			++Index;
			continue;
		}
		// A sequence cut short by the end is one replacement character; what follows it still decodes.
		bool bValid = Index + (size_t)Extra < Length;
		for (int32 Continuation = 1; bValid && Continuation <= Extra; ++Continuation)
		{
			const unsigned char Byte = Bytes[Index + (size_t)Continuation];
			if ((Byte & 0xC0) != 0x80)
			{
				bValid = false;
				break;
			}
			Code = (Code << 6) | (Byte & 0x3F);
		}
		if (!bValid)
		{
			*Write++ = (TCHAR)0xFFFD;
			++Index;
			continue;
		}
		// Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not characters.
		static const uint32 SmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
		if (Code < SmallestOfLength[Extra] || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
		{
			Code = 0xFFFD;
		}
		Write += EncodeUtf16(Code, Write);
		Index += (size_t)Extra + 1;
	}
	Out.SetLength((int32)(Write - Out.Chars));
	return Out;
}

FString::FString(const ANSICHAR* Str)
{
	if (Str)
	{
		*this = FromUtf8(Str, std::strlen(Str));
	}
}

std::string FString::ToUtf8() const
{
	return ToUtf8String(**this, (size_t)Length);
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source)
    : Converted(Source ? ToUtf8String(Source, (size_t)FCString::Strlen(Source)) : std::string())
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
    : Converted(Source ? FString::FromUtf8(Source, std::strlen(Source)) : FString())
{
}
