// FString's UTF-8 conversions, both ways: what the engine reads and writes as bytes goes through here.
#include "Containers/UnrealString.h"

#include "Containers/UnrealStringPrivate.h"

#include <cstring>
#include <string>

using UnrealStringPrivate::EncodeUtf16;

namespace
{
	// The lead byte's top bits tell how many bytes follow, and each of those carries six bits of
	// Code. U+20AC takes the third branch and gives E2 82 AC. Surrogates are not checked for here:
	// ToUtf8String replaces lone ones before it calls.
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
		// One byte per unit is exact for ASCII; other text makes the string grow further.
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
				// Each half carries ten bits above its base, counted from 0x10000: D83D DE00 gives
				// 0x10000 + 0xF400 + 0x200 = 0x1F600. The low half is consumed here, so the loop
				// must skip it as well.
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

// Out must have room for Length units; no terminator is added here, and the return value is the
// number of units written. Bytes that are no character become U+FFFD, so bad input never stops the
// decoding.
int32 UnrealStringPrivate::DecodeUtf8(const char* Utf8, size_t Length, TCHAR* Out)
{
	const unsigned char* Bytes = (const unsigned char*)Utf8;
	TCHAR* Write = Out;
	// File paths are mostly ASCII: widen that run in one pass before decoding the rest.
	const size_t Ascii = Utf8Sequence::CountAsciiPrefix(Utf8, Length);
	size_t Widened = 0;
	// Blocks of a fixed size, which the compiler widens several bytes at a time.
	for (; Widened + 8 <= Ascii; Widened += 8)
	{
		for (size_t Offset = 0; Offset < 8; ++Offset)
		{
			Write[Widened + Offset] = (TCHAR)Bytes[Widened + Offset];
		}
	}
	for (; Widened < Ascii; ++Widened)
	{
		Write[Widened] = (TCHAR)Bytes[Widened];
	}
	// An ASCII byte gives exactly one unit, so reading and writing move on by the same count.
	Write += Ascii;
	size_t Index = Ascii;
	while (Index < Length)
	{
		uint32 Code = 0;
		// Read takes at least one byte and no more than are left, so the loop ends exactly at
		// Length.
		Index += (size_t)Utf8Sequence::Read(Bytes + Index, Length - Index, Code);
		Write += EncodeUtf16(Code == Utf8Sequence::Invalid ? 0xFFFD : Code, Write);
	}
	return (int32)(Write - Out);
}

FString FString::FromUtf8(const char* Utf8, SIZE_T Length)
{
	FString Out;
	if (!Utf8 || Length == 0)
	{
		return Out;
	}
	// Never more units than bytes: a four-byte sequence gives two units, every other sequence one.
	Out.Grow((int32)Length);
	// The length is known only after decoding: the two bytes C3 A9 give one unit.
	Out.SetLength(UnrealStringPrivate::DecodeUtf8(Utf8, Length, Out.Chars));
	return Out;
}

// Saves decoding a shared folder path again for each name: Prefix is already UTF-16 and is copied
// as it is. Growing for both parts first lets the decoder write straight behind it.
FString FString::FromUtf8AfterPrefix(const TCHAR* Prefix, int32 PrefixLength, const char* Utf8, SIZE_T Length)
{
	FString Out;
	Out.Grow(PrefixLength + (int32)Length);
	std::memcpy(Out.Chars, Prefix, (size_t)PrefixLength * sizeof(TCHAR));
	Out.SetLength(PrefixLength + UnrealStringPrivate::DecodeUtf8(Utf8, Length, Out.Chars + PrefixLength));
	return Out;
}

// For text shown to people: where FromUtf8 would put U+FFFD, the bytes stay readable, so FF
// becomes the four characters \xff. A backslash already in the text is not doubled, so the result
// cannot be turned back reliably.
FString FString::FromUtf8Escaped(const char* Utf8, SIZE_T Length)
{
	static const TCHAR Hex[] = TEXT("0123456789abcdef");
	FString Out;
	const unsigned char* Bytes = (const unsigned char*)Utf8;
	for (size_t Index = 0; Utf8 && Index < Length;)
	{
		uint32 Code = 0;
		const size_t Read = (size_t)Utf8Sequence::Read(Bytes + Index, Length - Index, Code);
		if (Code != Utf8Sequence::Invalid)
		{
			TCHAR Units[2];
			Out.AppendChars(Units, UnrealStringPrivate::EncodeUtf16(Code, Units));
		}
		// Runs only for an invalid sequence, and once for each byte Read took: the overlong C0 80
		// gives \xc0\x80.
		for (size_t Byte = Index; Code == Utf8Sequence::Invalid && Byte < Index + Read; ++Byte)
		{
			const TCHAR Escape[] = {TEXT('\\'), TEXT('x'), Hex[Bytes[Byte] >> 4], Hex[Bytes[Byte] & 0xF]};
			Out.AppendChars(Escape, 4);
		}
		Index += Read;
	}
	return Out;
}

bool FString::IsValidUtf8(const char* Utf8, SIZE_T Length)
{
	return Utf8Sequence::IsValid(Utf8, Length);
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
	// The stored length is used, so a zero unit inside the string is converted too, whereas
	// FTCHARToUTF8 stops at the first one.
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
