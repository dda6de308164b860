#include "Containers/UnrealString.h"

#include "Math/UnrealMathUtility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

// [SECTION] Formatting

namespace
{
	void AppendAscii(FString& Out, const char* Text)
	{
		for (const char* It = Text; *It; ++It)
		{
			Out.AppendChar((TCHAR)(unsigned char)*It);
		}
	}

	void AppendRepeated(FString& Out, int32 Count, TCHAR C)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out.AppendChar(C);
		}
	}

	/**
	 * %d without a precision, written straight into Out: the clock and the counters of a frame go
	 * through here, so it avoids the C library and every temporary string.
	 */
	void AppendSignedDecimal(FString& Out, long long Value, int32 Width, const std::string& Flags)
	{
		const bool bLeftJustify = Flags.find('-') != std::string::npos;
		const bool bZeroPad = !bLeftJustify && Flags.find('0') != std::string::npos;
		const TCHAR Sign = Value < 0                              ? TEXT('-')
		                   : Flags.find('+') != std::string::npos ? TEXT('+')
		                   : Flags.find(' ') != std::string::npos ? TEXT(' ')
		                                                          : 0;
		// Magnitude as unsigned, so the most negative value does not overflow.
		unsigned long long Magnitude = Value < 0 ? 0ull - (unsigned long long)Value : (unsigned long long)Value;
		// Written from the end, so the digits come out in order and go in with one append.
		TCHAR Digits[24];
		int32 First = (int32)UE_ARRAY_COUNT(Digits);
		do
		{
			Digits[--First] = (TCHAR)(TEXT('0') + Magnitude % 10);
			Magnitude /= 10;
		} while (Magnitude != 0);
		const int32 NumDigits = (int32)UE_ARRAY_COUNT(Digits) - First;
		const int32 Length = NumDigits + (Sign ? 1 : 0);
		const int32 Padding = Width > Length ? Width - Length : 0;
		if (Padding > 0 && !bLeftJustify && !bZeroPad)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
		if (Sign)
		{
			Out.AppendChar(Sign);
		}
		if (bZeroPad)
		{
			AppendRepeated(Out, Padding, TEXT('0'));
		}
		Out.AppendChars(Digits + First, NumDigits);
		if (Padding > 0 && bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
	}

	/** A '*' width or precision, from whichever integer kind the argument came as. */
	int32 WholeNumberOf(const StringFormatPrivate::FFormatArg& Arg)
	{
		return Arg.Kind == StringFormatPrivate::FFormatArg::Unsigned ? (int32)Arg.Unsigned64 : (int32)Arg.Signed64;
	}

	void AppendPadded(FString& Out, const TCHAR* Body, int32 BodyLength, int32 Width, bool bLeftJustify)
	{
		const int32 Padding = Width - BodyLength;
		if (Padding > 0 && !bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
		Out.AppendChars(Body, BodyLength);
		if (Padding > 0 && bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
	}

	/** A code point as UTF-16: a pair past U+FFFF, a unit of its own below it, the replacement character past U+10FFFF.
	 */
	int32 EncodeUtf16(uint32 Code, TCHAR* Out)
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
}

FString StringFormatPrivate::Format(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs)
{
	FString Out;
	if (!Fmt)
	{
		return Out;
	}
	Out.Reserve(FCString::Strlen(Fmt) + 16);
	int32 ArgIndex = 0;
	for (const TCHAR* It = Fmt; *It; ++It)
	{
		if (*It != TEXT('%'))
		{
			const TCHAR* RunStart = It;
			while (It[1] != 0 && It[1] != TEXT('%'))
			{
				++It;
			}
			Out.AppendChars(RunStart, (int32)(It + 1 - RunStart));
			continue;
		}
		const TCHAR* SpecStart = It++;
		if (*It == TEXT('%'))
		{
			Out.AppendChar(TEXT('%'));
			continue;
		}
		std::string Flags;
		while (*It == TEXT('-') || *It == TEXT('+') || *It == TEXT(' ') || *It == TEXT('#') || *It == TEXT('0'))
		{
			Flags += (char)*It++;
		}
		int32 Width = -1;
		if (*It == TEXT('*'))
		{
			Width = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
			++It;
		}
		else if (*It >= TEXT('0') && *It <= TEXT('9'))
		{
			Width = 0;
			while (*It >= TEXT('0') && *It <= TEXT('9'))
			{
				Width = Width * 10 + (*It++ - TEXT('0'));
			}
		}
		int32 Precision = -1;
		if (*It == TEXT('.'))
		{
			++It;
			Precision = 0;
			if (*It == TEXT('*'))
			{
				Precision = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
				++It;
			}
			while (*It >= TEXT('0') && *It <= TEXT('9'))
			{
				Precision = Precision * 10 + (*It++ - TEXT('0'));
			}
		}
		// Length modifiers change nothing here: every argument arrives with its own type.
		while (*It == TEXT('h') || *It == TEXT('l') || *It == TEXT('L') || *It == TEXT('z') || *It == TEXT('j') ||
		       *It == TEXT('t') || *It == TEXT('q'))
		{
			++It;
		}
		const TCHAR Conversion = *It;
		if (Conversion == 0)
		{
			Out.AppendChars(SpecStart, (int32)(It - SpecStart));
			break;
		}
		if (ArgIndex >= NumArgs)
		{
			// A format asking for more arguments than given prints the directive as written.
			Out.AppendChars(SpecStart, (int32)(It + 1 - SpecStart));
			continue;
		}
		const FFormatArg& Arg = Args[ArgIndex++];
		const bool bLeftJustify = Flags.find('-') != std::string::npos;

		// The directive as the C library reads it, for the conversions handed to it.
		std::string Spec;
		if ((Conversion != TEXT('d') && Conversion != TEXT('i')) || Precision >= 0 ||
		    Flags.find('#') != std::string::npos)
		{
			Spec = "%" + Flags;
			if (Width >= 0)
			{
				Spec += std::to_string(Width);
			}
			if (Precision >= 0)
			{
				Spec += "." + std::to_string(Precision);
			}
		}
		char Buffer[512];
		switch (Conversion)
		{
			case TEXT('d'):
			case TEXT('i'):
			{
				const long long Value = Arg.Kind == FFormatArg::Unsigned   ? (long long)Arg.Unsigned64
				                        : Arg.Kind == FFormatArg::Floating ? (long long)Arg.Double
				                                                           : (long long)Arg.Signed64;
				if (Precision < 0 && Flags.find('#') == std::string::npos)
				{
					AppendSignedDecimal(Out, Value, Width, Flags);
					break;
				}
				std::snprintf(Buffer, sizeof(Buffer), (Spec + "lld").c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
			case TEXT('u'):
			case TEXT('x'):
			case TEXT('X'):
			case TEXT('o'):
			{
				const unsigned long long SignedMask =
				    Arg.IntegerBytes >= 8 ? ~0ull : (1ull << (8 * Arg.IntegerBytes)) - 1;
				const unsigned long long Value = Arg.Kind == FFormatArg::Signed
				                                     ? (unsigned long long)Arg.Signed64 & SignedMask
				                                 : Arg.Kind == FFormatArg::Floating ? (unsigned long long)Arg.Double
				                                                                    : Arg.Unsigned64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + "ll" + (char)Conversion).c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
			case TEXT('f'):
			case TEXT('F'):
			case TEXT('e'):
			case TEXT('E'):
			case TEXT('g'):
			case TEXT('G'):
			{
				const double Value = Arg.Kind == FFormatArg::Floating   ? Arg.Double
				                     : Arg.Kind == FFormatArg::Unsigned ? (double)Arg.Unsigned64
				                                                        : (double)Arg.Signed64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + (char)Conversion).c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
			case TEXT('c'):
			{
				TCHAR Units[2];
				const int64 Code = Arg.Kind == FFormatArg::Unsigned ? (int64)Arg.Unsigned64 : Arg.Signed64;
				const int32 NumUnits =
				    EncodeUtf16(Code < 0 ? 0xFFFD : (uint32)FMath::Min<int64>(Code, 0x110000), Units);
				AppendPadded(Out, Units, NumUnits, Width, bLeftJustify);
				break;
			}
			case TEXT('p'):
			{
				std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.Ptr);
				const FString Body(Buffer);
				AppendPadded(Out, *Body, Body.Len(), Width, bLeftJustify);
				break;
			}
			case TEXT('s'):
			case TEXT('S'):
			{
				FString Narrowed;
				const TCHAR* Body = TEXT("(null)");
				if (Arg.Kind == FFormatArg::WideString && Arg.Wide)
				{
					Body = Arg.Wide;
				}
				else if (Arg.Kind == FFormatArg::NarrowString && Arg.Narrow)
				{
					Narrowed = FString(Arg.Narrow);
					Body = *Narrowed;
				}
				int32 BodyLength = FCString::Strlen(Body);
				if (Precision >= 0 && BodyLength > Precision)
				{
					BodyLength = Precision;
				}
				AppendPadded(Out, Body, BodyLength, Width, bLeftJustify);
				break;
			}
			default:
				Out.AppendChars(SpecStart, (int32)(It + 1 - SpecStart));
				break;
		}
	}
	return Out;
}

// [SECTION] Storage

void FString::FreeChars()
{
	std::free(Chars);
	Chars = nullptr;
	Length = 0;
	Capacity = 0;
}

void FString::Grow(int32 Count)
{
	if (Chars && Count <= Capacity)
	{
		return;
	}
	TCHAR* Grown = (TCHAR*)std::realloc(Chars, ((size_t)Count + 1) * sizeof(TCHAR));
	check(Grown != nullptr);
	if (!Chars)
	{
		Grown[0] = 0;
	}
	Chars = Grown;
	Capacity = Count;
}

void FString::AssignChars(const TCHAR* Str, int32 Count)
{
	if (Count <= 0)
	{
		SetLength(0);
		return;
	}
	const bool bFromThis =
	    Chars && std::less_equal<const TCHAR*>()(Chars, Str) && std::less<const TCHAR*>()(Str, Chars + Length + 1);
	if (bFromThis)
	{
		std::memmove(Chars, Str, (size_t)Count * sizeof(TCHAR));
	}
	else
	{
		if (Count > Capacity || !Chars)
		{
			// Exactly the size asked: a copied string usually stays as it is.
			std::free(Chars);
			Chars = nullptr;
			Capacity = 0;
			Grow(Count);
		}
		std::memcpy(Chars, Str, (size_t)Count * sizeof(TCHAR));
	}
	SetLength(Count);
}

FString& FString::AppendChars(const TCHAR* Str, int32 Count)
{
	if (!Str || Count <= 0)
	{
		return *this;
	}
	const int32 Needed = Length + Count;
	if (!Chars || Needed > Capacity)
	{
		const bool bFromThis =
		    Chars && std::less_equal<const TCHAR*>()(Chars, Str) && std::less<const TCHAR*>()(Str, Chars + Length + 1);
		const ptrdiff_t Offset = bFromThis ? Str - Chars : 0;
		// The first append is exact; later ones leave room for more, so building a string stays linear.
		Grow(Chars ? FMath::Max(Needed, Capacity + Capacity / 2 + 8) : Needed);
		if (bFromThis)
		{
			Str = Chars + Offset;
		}
	}
	std::memmove(Chars + Length, Str, (size_t)Count * sizeof(TCHAR));
	SetLength(Needed);
	return *this;
}

void FString::Empty(int32 Slack)
{
	FreeChars();
	if (Slack > 0)
	{
		Grow(Slack);
	}
}

void FString::Reset(int32 Slack)
{
	SetLength(0);
	if (Slack > Capacity)
	{
		Grow(Slack);
	}
}

void FString::Reserve(int32 CharacterCount)
{
	if (CharacterCount > Capacity)
	{
		Grow(CharacterCount);
	}
}

FString FString::Concat(const TCHAR* A, int32 LengthA, const TCHAR* B, int32 LengthB)
{
	FString Result;
	if (LengthA + LengthB > 0)
	{
		Result.Grow(LengthA + LengthB);
		Result.AppendChars(A, LengthA);
		Result.AppendChars(B, LengthB);
	}
	return Result;
}

// [SECTION] UTF-8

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

namespace
{
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FCString::ToLower(A) == FCString::ToLower(B);
	}

	bool RangeEquals(const TCHAR* A, const TCHAR* B, size_t Count, ESearchCase::Type SearchCase)
	{
		for (size_t Index = 0; Index < Count; ++Index)
		{
			if (!CharsEqual(A[Index], B[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	}
}

// [SECTION] Comparison and search

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Length == Other.Length && RangeEquals(**this, *Other, (size_t)Length, SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
	                                                : FCString::Stricmp(**this, *Other);
}

int32 FString::Find(
    const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	if (SubLen > Length)
	{
		return INDEX_NONE;
	}
	const TCHAR* Text = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE ? 0 : FMath::Max(StartPosition, 0);
		for (int32 Index = First; Index + SubLen <= Length; ++Index)
		{
			if (RangeEquals(Text + Index, SubStr, (size_t)SubLen, SearchCase))
			{
				return Index;
			}
		}
	}
	else
	{
		// From the end, StartPosition is where the match may end at the latest.
		int32 Last = Length - SubLen;
		if (StartPosition != INDEX_NONE)
		{
			Last = FMath::Min(Last, StartPosition - SubLen);
		}
		for (int32 Index = Last; Index >= 0; --Index)
		{
			if (RangeEquals(Text + Index, SubStr, (size_t)SubLen, SearchCase))
			{
				return Index;
			}
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR C, int32& Index) const
{
	for (Index = 0; Index < Length; ++Index)
	{
		if (Chars[Index] == C)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR C, int32& Index) const
{
	for (Index = Length - 1; Index >= 0; --Index)
	{
		if (Chars[Index] == C)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return PrefixLen > 0 && PrefixLen <= Length && RangeEquals(Chars, Prefix, (size_t)PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Length &&
	       RangeEquals(Chars + (Length - SuffixLen), Suffix, (size_t)SuffixLen, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	const int32 PrefixLen = FCString::Strlen(Prefix);
	AssignChars(Chars + PrefixLen, Length - PrefixLen);
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	SetLength(Length - FCString::Strlen(Suffix));
	return true;
}

bool FString::Split(
    const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(*InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// Both pieces first: an output may be this very string.
	FString Before = Left(Index);
	FString After = RightChop(Index + InS.Len());
	if (LeftS)
	{
		*LeftS = std::move(Before);
	}
	if (RightS)
	{
		*RightS = std::move(After);
	}
	return true;
}

// [SECTION] Pieces and transformations

FString FString::Left(int32 Count) const
{
	return FString(FMath::Clamp(Count, 0, Length), **this);
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Length - FMath::Max(Count, 0));
}

FString FString::Right(int32 Count) const
{
	const int32 Keep = FMath::Clamp(Count, 0, Length);
	return FString(Keep, **this + (Length - Keep));
}

FString FString::RightChop(int32 Count) const
{
	const int32 First = FMath::Clamp(Count, 0, Length);
	return FString(Length - First, **this + First);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int32 First = FMath::Clamp(Start, 0, Length);
	const int64 End = FMath::Clamp<int64>((int64)Start + (int64)FMath::Max(Count, 0), (int64)First, (int64)Length);
	return FString((int32)(End - First), **this + First);
}

FString FString::ToUpper() const
{
	FString Result(*this);
	for (int32 Index = 0; Index < Result.Length; ++Index)
	{
		Result.Chars[Index] = FCString::ToUpper(Result.Chars[Index]);
	}
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	for (int32 Index = 0; Index < Result.Length; ++Index)
	{
		Result.Chars[Index] = FCString::ToLower(Result.Chars[Index]);
	}
	return Result;
}

FString FString::TrimStart() const
{
	int32 First = 0;
	while (First < Length && FChar::IsWhitespace(Chars[First]))
	{
		++First;
	}
	return RightChop(First);
}

FString FString::TrimEnd() const
{
	int32 End = Length;
	while (End > 0 && FChar::IsWhitespace(Chars[End - 1]))
	{
		--End;
	}
	return Left(End);
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	if (FromLen == 0)
	{
		return 0;
	}
	const int32 ToLen = FCString::Strlen(To);
	FString Result;
	int32 Count = 0;
	int32 Index = 0;
	int32 Kept = 0; // start of the text not yet copied
	while (Index + FromLen <= Length)
	{
		if (RangeEquals(Chars + Index, From, (size_t)FromLen, SearchCase))
		{
			Result.AppendChars(Chars + Kept, Index - Kept);
			Result.AppendChars(To, ToLen);
			Index += FromLen;
			Kept = Index;
			++Count;
		}
		else
		{
			++Index;
		}
	}
	if (Count > 0)
	{
		Result.AppendChars(Chars + Kept, Length - Kept);
		*this = std::move(Result);
	}
	return Count;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Empty();
	const int32 DelimLen = FCString::Strlen(Delim);
	if (DelimLen == 0)
	{
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	const std::u16string_view Text = GetView();
	const std::u16string_view Separator(Delim, (size_t)DelimLen);
	size_t Start = 0;
	while (true)
	{
		const size_t Found = Text.find(Separator, Start);
		const size_t End = Found == std::u16string_view::npos ? Text.size() : Found;
		if (!bCullEmpty || End > Start)
		{
			OutArray.Add(FString(Text.substr(Start, End - Start)));
		}
		if (Found == std::u16string_view::npos)
		{
			break;
		}
		Start = Found + (size_t)DelimLen;
	}
	return OutArray.Num();
}

bool FString::IsNumeric() const
{
	if (IsEmpty())
	{
		return false;
	}
	int32 Index = (Chars[0] == TEXT('-') || Chars[0] == TEXT('+')) ? 1 : 0;
	bool bSeenDot = false;
	bool bSeenDigit = false;
	for (; Index < Length; ++Index)
	{
		if (Chars[Index] == TEXT('.') && !bSeenDot)
		{
			bSeenDot = true;
		}
		else if (FChar::IsDigit(Chars[Index]))
		{
			bSeenDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bSeenDigit;
}

namespace
{
	bool WildcardMatch(const TCHAR* Text, const TCHAR* Pattern, ESearchCase::Type SearchCase)
	{
		// Iterative matcher with one backtrack point for the last '*'.
		const TCHAR* StarPattern = nullptr;
		const TCHAR* StarText = nullptr;
		while (*Text)
		{
			if (*Pattern == TEXT('*'))
			{
				StarPattern = ++Pattern;
				StarText = Text;
			}
			else if (*Pattern == TEXT('?') || (*Pattern && CharsEqual(*Pattern, *Text, SearchCase)))
			{
				++Pattern;
				++Text;
			}
			else if (StarPattern)
			{
				Pattern = StarPattern;
				Text = ++StarText;
			}
			else
			{
				return false;
			}
		}
		while (*Pattern == TEXT('*'))
		{
			++Pattern;
		}
		return *Pattern == 0;
	}
}

bool FString::MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase) const
{
	return WildcardMatch(**this, *Wildcard, SearchCase);
}

FString& FString::operator/=(const FString& Str)
{
	if (IsEmpty())
	{
		return *this = Str;
	}
	int32 Kept = Length;
	while (Kept > 0 && (Chars[Kept - 1] == TEXT('/') || Chars[Kept - 1] == TEXT('\\')))
	{
		--Kept;
	}
	int32 First = 0;
	while (First < Str.Length && Str.Chars[First] == TEXT('/'))
	{
		++First;
	}
	// Str may be this string: take what is needed of it before changing anything.
	const FString Tail = Str.RightChop(First);
	SetLength(Kept);
	AppendChar(TEXT('/'));
	return Append(Tail);
}

FString FString::FromInt(int32 Num)
{
	return Printf(TEXT("%d"), Num);
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	char Buffer[64];
	std::snprintf(Buffer, sizeof(Buffer), "%f", InFloat);
	std::string Text = Buffer;
	const size_t Dot = Text.find('.');
	if (Dot != std::string::npos)
	{
		size_t End = Text.size();
		while (End > Dot + 1 + (size_t)FMath::Max(InMinFractionalDigits, 0) && Text[End - 1] == '0')
		{
			--End;
		}
		if (End == Dot + 1 && InMinFractionalDigits <= 0)
		{
			End = Dot;
		}
		Text.resize(End);
	}
	return FString(Text.c_str());
}

FString FString::Join(const TArray<FString>& Items, const TCHAR* Separator)
{
	FString Result;
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += Separator;
		}
		Result += Items[Index];
	}
	return Result;
}

uint32 GetTypeHash(const FString& S)
{
	// Case-insensitive, matching the string's equality operator.
	uint32 Hash = 2166136261u;
	for (const TCHAR C : S.GetView())
	{
		Hash = (Hash ^ (uint32)FCString::ToLower(C)) * 16777619u;
	}
	return Hash;
}
