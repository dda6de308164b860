#include "Containers/Utf8Sequence.h"

#include <cstring>

int Utf8Sequence::Read(const unsigned char* Bytes, size_t Length, uint32_t& OutCode)
{
	const unsigned char Lead = Bytes[0];
	int Extra = 0;
	OutCode = Invalid;
	if (Lead < 0x80)
	{
		OutCode = Lead;
		return 1;
	}
	uint32_t Code = 0;
	if ((Lead & 0xE0) == 0xC0)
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
	// A stray continuation, an invalid lead byte or a sequence cut short is one byte that starts no character.
	if (Extra == 0 || (size_t)Extra >= Length)
	{
		return 1;
	}
	for (int Continuation = 1; Continuation <= Extra; ++Continuation)
	{
		const unsigned char Byte = Bytes[Continuation];
		if ((Byte & 0xC0) != 0x80)
		{
			return 1;
		}
		Code = (Code << 6) | (Byte & 0x3F);
	}
	// Overlong forms, UTF-16 surrogates and code points past U+10FFFF are whole sequences that are no character.
	static const uint32_t SmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
	if (Code >= SmallestOfLength[Extra] && !(Code >= 0xD800 && Code <= 0xDFFF) && Code <= 0x10FFFF)
	{
		OutCode = Code;
	}
	return Extra + 1;
}

size_t Utf8Sequence::CountAsciiPrefix(const char* Utf8, size_t Length)
{
	// Eight bytes at a time while none has its top bit set.
	size_t Index = 0;
	for (uint64_t Word = 0; Index + sizeof(Word) <= Length; Index += sizeof(Word))
	{
		std::memcpy(&Word, Utf8 + Index, sizeof(Word));
		if ((Word & 0x8080808080808080ull) != 0)
		{
			break;
		}
	}
	if (Index < Length && Length >= sizeof(uint64_t))
	{
		// The last eight bytes in one read, overlapping what was already found ASCII.
		uint64_t Last = 0;
		std::memcpy(&Last, Utf8 + Length - sizeof(Last), sizeof(Last));
		if ((Last & 0x8080808080808080ull) == 0 && Index + sizeof(Last) > Length)
		{
			return Length;
		}
	}
	while (Index < Length && (unsigned char)Utf8[Index] < 0x80)
	{
		++Index;
	}
	return Index;
}

bool Utf8Sequence::IsValid(const char* Utf8, size_t Length)
{
	const unsigned char* Bytes = (const unsigned char*)Utf8;
	for (size_t Index = CountAsciiPrefix(Utf8, Length); Index < Length;)
	{
		uint32_t Code = 0;
		Index += (size_t)Read(Bytes + Index, Length - Index, Code);
		if (Code == Invalid)
		{
			return false;
		}
	}
	return true;
}
