#include "Containers/UnrealString.h"

#include "Math/UnrealMathUtility.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

// [SECTION] Formatting

namespace
{
	std::wstring WidenAscii(const char* Text)
	{
		std::wstring Result;
		for (const char* It = Text; *It; ++It)
		{
			Result += (wchar_t)(unsigned char)*It;
		}
		return Result;
	}

	/**
	 * %d without a precision, written straight into Out: the clock and the counters of a frame go
	 * through here, so it avoids the C library and every temporary string.
	 */
	void AppendSignedDecimal(std::wstring& Out, long long Value, int32 Width, const std::string& Flags)
	{
		const bool bLeftJustify = Flags.find('-') != std::string::npos;
		const bool bZeroPad = !bLeftJustify && Flags.find('0') != std::string::npos;
		const wchar_t Sign = Value < 0                              ? L'-'
		                     : Flags.find('+') != std::string::npos ? L'+'
		                     : Flags.find(' ') != std::string::npos ? L' '
		                                                            : 0;
		// Magnitude as unsigned, so the most negative value does not overflow.
		unsigned long long Magnitude = Value < 0 ? 0ull - (unsigned long long)Value : (unsigned long long)Value;
		wchar_t Digits[24];
		int32 NumDigits = 0;
		do
		{
			Digits[NumDigits++] = (wchar_t)(L'0' + Magnitude % 10);
			Magnitude /= 10;
		} while (Magnitude != 0);
		const int32 Length = NumDigits + (Sign ? 1 : 0);
		const int32 Padding = Width > Length ? Width - Length : 0;
		if (Padding > 0 && !bLeftJustify && !bZeroPad)
		{
			Out.append((size_t)Padding, L' ');
		}
		if (Sign)
		{
			Out += Sign;
		}
		if (bZeroPad)
		{
			Out.append((size_t)Padding, L'0');
		}
		while (NumDigits > 0)
		{
			Out += Digits[--NumDigits];
		}
		if (Padding > 0 && bLeftJustify)
		{
			Out.append((size_t)Padding, L' ');
		}
	}

	/** A '*' width or precision, from whichever integer kind the argument came as. */
	int32 WholeNumberOf(const StringFormatPrivate::FFormatArg& Arg)
	{
		return Arg.Kind == StringFormatPrivate::FFormatArg::Unsigned ? (int32)Arg.Unsigned64 : (int32)Arg.Signed64;
	}

	void AppendPadded(std::wstring& Out, const std::wstring& Body, int32 Width, bool bLeftJustify)
	{
		const int32 Padding = Width - (int32)Body.size();
		if (Padding > 0 && !bLeftJustify)
		{
			Out.append((size_t)Padding, L' ');
		}
		Out += Body;
		if (Padding > 0 && bLeftJustify)
		{
			Out.append((size_t)Padding, L' ');
		}
	}
}

std::wstring StringFormatPrivate::Format(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs)
{
	std::wstring Out;
	if (!Fmt)
	{
		return Out;
	}
	Out.reserve(std::wcslen(Fmt) + 16);
	int32 ArgIndex = 0;
	for (const TCHAR* It = Fmt; *It; ++It)
	{
		if (*It != L'%')
		{
			Out += *It;
			continue;
		}
		const TCHAR* SpecStart = It++;
		if (*It == L'%')
		{
			Out += L'%';
			continue;
		}
		std::string Flags;
		while (*It == L'-' || *It == L'+' || *It == L' ' || *It == L'#' || *It == L'0')
		{
			Flags += (char)*It++;
		}
		int32 Width = -1;
		if (*It == L'*')
		{
			Width = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
			++It;
		}
		else if (*It >= L'0' && *It <= L'9')
		{
			Width = 0;
			while (*It >= L'0' && *It <= L'9')
			{
				Width = Width * 10 + (*It++ - L'0');
			}
		}
		int32 Precision = -1;
		if (*It == L'.')
		{
			++It;
			Precision = 0;
			if (*It == L'*')
			{
				Precision = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
				++It;
			}
			while (*It >= L'0' && *It <= L'9')
			{
				Precision = Precision * 10 + (*It++ - L'0');
			}
		}
		// Length modifiers change nothing here: every argument arrives with its own type.
		while (*It == L'h' || *It == L'l' || *It == L'L' || *It == L'z' || *It == L'j' || *It == L't' || *It == L'q')
		{
			++It;
		}
		const TCHAR Conversion = *It;
		if (Conversion == 0)
		{
			Out.append(SpecStart, It);
			break;
		}
		if (ArgIndex >= NumArgs)
		{
			// A format asking for more arguments than given prints the directive as written.
			Out.append(SpecStart, It + 1);
			continue;
		}
		const FFormatArg& Arg = Args[ArgIndex++];
		const bool bLeftJustify = Flags.find('-') != std::string::npos;

		// The directive as the C library reads it, for the conversions handed to it.
		std::string Spec;
		if ((Conversion != L'd' && Conversion != L'i') || Precision >= 0 || Flags.find('#') != std::string::npos)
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
			case L'd':
			case L'i':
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
				Out += WidenAscii(Buffer);
				break;
			}
			case L'u':
			case L'x':
			case L'X':
			case L'o':
			{
				const unsigned long long SignedMask =
				    Arg.IntegerBytes >= 8 ? ~0ull : (1ull << (8 * Arg.IntegerBytes)) - 1;
				const unsigned long long Value = Arg.Kind == FFormatArg::Signed
				                                     ? (unsigned long long)Arg.Signed64 & SignedMask
				                                 : Arg.Kind == FFormatArg::Floating ? (unsigned long long)Arg.Double
				                                                                    : Arg.Unsigned64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + "ll" + (char)Conversion).c_str(), Value);
				Out += WidenAscii(Buffer);
				break;
			}
			case L'f':
			case L'F':
			case L'e':
			case L'E':
			case L'g':
			case L'G':
			{
				const double Value = Arg.Kind == FFormatArg::Floating   ? Arg.Double
				                     : Arg.Kind == FFormatArg::Unsigned ? (double)Arg.Unsigned64
				                                                        : (double)Arg.Signed64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + (char)Conversion).c_str(), Value);
				Out += WidenAscii(Buffer);
				break;
			}
			case L'c':
				AppendPadded(Out,
				    std::wstring(1, (wchar_t)(Arg.Kind == FFormatArg::Unsigned ? (int64)Arg.Unsigned64 : Arg.Signed64)),
				    Width, bLeftJustify);
				break;
			case L'p':
				std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.Ptr);
				AppendPadded(Out, WidenAscii(Buffer), Width, bLeftJustify);
				break;
			case L's':
			case L'S':
			{
				std::wstring Body;
				if (Arg.Kind == FFormatArg::WideString)
				{
					Body = Arg.Wide ? Arg.Wide : L"(null)";
				}
				else if (Arg.Kind == FFormatArg::NarrowString)
				{
					Body = Arg.Narrow ? FString(Arg.Narrow).GetStdString() : L"(null)";
				}
				else
				{
					Body = L"(null)";
				}
				if (Precision >= 0 && (int32)Body.size() > Precision)
				{
					Body.resize((size_t)Precision);
				}
				AppendPadded(Out, Body, Width, bLeftJustify);
				break;
			}
			default:
				Out.append(SpecStart, It + 1);
				break;
		}
	}
	return Out;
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

	std::string ToUtf8String(const wchar_t* Text, size_t Length)
	{
		std::string Out;
		Out.reserve(Length);
		for (size_t Index = 0; Index < Length; ++Index)
		{
			uint32 Code = (uint32)Text[Index];
			if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
			{
				Code = 0xFFFD;
			}
			AppendUtf8(Out, Code);
		}
		return Out;
	}

	std::wstring FromUtf8String(const char* Text, size_t Length)
	{
		const unsigned char* Bytes = (const unsigned char*)Text;
		// File paths are mostly ASCII: widen that run in one pass before decoding the rest.
		size_t AsciiRun = 0;
		while (AsciiRun < Length && Bytes[AsciiRun] < 0x80)
		{
			++AsciiRun;
		}
		std::wstring Out(Bytes, Bytes + AsciiRun);
		if (AsciiRun == Length)
		{
			return Out;
		}
		Out.reserve(Length);
		size_t Index = AsciiRun;
		while (Index < Length)
		{
			const unsigned char Lead = Bytes[Index];
			uint32 Code = 0;
			int32 Extra = 0;
			if (Lead < 0x80)
			{
				Code = Lead;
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
				Out += (wchar_t)0xFFFD;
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
			// Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not characters.
			static const uint32 SmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
			if (bValid && (Code < SmallestOfLength[Extra] || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF))
			{
				Out += (wchar_t)0xFFFD;
				Index += (size_t)Extra + 1;
				continue;
			}
			if (!bValid)
			{
				Out += (wchar_t)0xFFFD;
				++Index;
				continue;
			}
			Out += (wchar_t)Code;
			Index += (size_t)Extra + 1;
		}
		return Out;
	}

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

FString::FString(const ANSICHAR* Str)
{
	if (Str)
	{
		Data = FromUtf8String(Str, std::strlen(Str));
	}
}

std::string FString::ToUtf8() const
{
	return ToUtf8String(Data.data(), Data.size());
}

FString FString::FromUtf8(const char* Utf8, SIZE_T Length)
{
	return FString(FromUtf8String(Utf8, Length));
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source) : Converted(Source ? ToUtf8String(Source, std::wcslen(Source)) : "") {}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
    : Converted(Source ? FromUtf8String(Source, std::strlen(Source)) : L"")
{
}

// [SECTION] Comparison and search

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Data.size() == Other.Data.size() && RangeEquals(Data.data(), Other.Data.data(), Data.size(), SearchCase);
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
	const int32 Length = Len();
	if (SubLen > Length)
	{
		return INDEX_NONE;
	}
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE ? 0 : FMath::Max(StartPosition, 0);
		for (int32 Index = First; Index + SubLen <= Length; ++Index)
		{
			if (RangeEquals(Data.data() + Index, SubStr, (size_t)SubLen, SearchCase))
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
			if (RangeEquals(Data.data() + Index, SubStr, (size_t)SubLen, SearchCase))
			{
				return Index;
			}
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR C, int32& Index) const
{
	const size_t Found = Data.find(C);
	Index = Found == std::wstring::npos ? INDEX_NONE : (int32)Found;
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR C, int32& Index) const
{
	const size_t Found = Data.rfind(C);
	Index = Found == std::wstring::npos ? INDEX_NONE : (int32)Found;
	return Index != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const size_t PrefixLen = Prefix ? std::wcslen(Prefix) : 0;
	return PrefixLen > 0 && PrefixLen <= Data.size() && RangeEquals(Data.data(), Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const size_t SuffixLen = Suffix ? std::wcslen(Suffix) : 0;
	return SuffixLen > 0 && SuffixLen <= Data.size() &&
	       RangeEquals(Data.data() + (Data.size() - SuffixLen), Suffix, SuffixLen, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	Data.erase(0, std::wcslen(Prefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	Data.resize(Data.size() - std::wcslen(Suffix));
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
	// Copy first: an output may be this very string.
	const std::wstring Whole = Data;
	if (LeftS)
	{
		LeftS->Data = Whole.substr(0, (size_t)Index);
	}
	if (RightS)
	{
		RightS->Data = Whole.substr((size_t)(Index + InS.Len()));
	}
	return true;
}

// [SECTION] Pieces and transformations

FString FString::Left(int32 Count) const
{
	return FString(Data.substr(0, (size_t)FMath::Clamp(Count, 0, Len())));
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Len() - FMath::Max(Count, 0));
}

FString FString::Right(int32 Count) const
{
	const int32 Keep = FMath::Clamp(Count, 0, Len());
	return FString(Data.substr((size_t)(Len() - Keep)));
}

FString FString::RightChop(int32 Count) const
{
	return FString(Data.substr((size_t)FMath::Clamp(Count, 0, Len())));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int32 First = FMath::Clamp(Start, 0, Len());
	const int64 End = FMath::Clamp<int64>((int64)Start + (int64)FMath::Max(Count, 0), (int64)First, (int64)Len());
	return FString(Data.substr((size_t)First, (size_t)(End - First)));
}

FString FString::ToUpper() const
{
	std::wstring Result = Data;
	for (wchar_t& C : Result)
	{
		C = FCString::ToUpper(C);
	}
	return FString(std::move(Result));
}

FString FString::ToLower() const
{
	std::wstring Result = Data;
	for (wchar_t& C : Result)
	{
		C = FCString::ToLower(C);
	}
	return FString(std::move(Result));
}

FString FString::TrimStart() const
{
	size_t First = 0;
	while (First < Data.size() && FChar::IsWhitespace(Data[First]))
	{
		++First;
	}
	return FString(Data.substr(First));
}

FString FString::TrimEnd() const
{
	size_t End = Data.size();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return FString(Data.substr(0, End));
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
	std::wstring Result;
	int32 Count = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		if (Index + FromLen <= Len() && RangeEquals(Data.data() + Index, From, (size_t)FromLen, SearchCase))
		{
			Result += To ? To : L"";
			Index += FromLen;
			++Count;
		}
		else
		{
			Result += Data[(size_t)Index++];
		}
	}
	Data = std::move(Result);
	return Count;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Empty();
	const size_t DelimLen = Delim ? std::wcslen(Delim) : 0;
	if (DelimLen == 0)
	{
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	size_t Start = 0;
	while (true)
	{
		const size_t Found = Data.find(Delim, Start);
		const std::wstring Piece = Data.substr(Start, Found == std::wstring::npos ? std::wstring::npos : Found - Start);
		if (!bCullEmpty || !Piece.empty())
		{
			OutArray.Add(FString(Piece));
		}
		if (Found == std::wstring::npos)
		{
			break;
		}
		Start = Found + DelimLen;
	}
	return OutArray.Num();
}

bool FString::IsNumeric() const
{
	if (IsEmpty())
	{
		return false;
	}
	size_t Index = (Data[0] == L'-' || Data[0] == L'+') ? 1 : 0;
	bool bSeenDot = false;
	bool bSeenDigit = false;
	for (; Index < Data.size(); ++Index)
	{
		if (Data[Index] == L'.' && !bSeenDot)
		{
			bSeenDot = true;
		}
		else if (FChar::IsDigit(Data[Index]))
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
			if (*Pattern == L'*')
			{
				StarPattern = ++Pattern;
				StarText = Text;
			}
			else if (*Pattern == L'?' || (*Pattern && CharsEqual(*Pattern, *Text, SearchCase)))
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
		while (*Pattern == L'*')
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
	if (Data.empty())
	{
		Data = Str.Data;
		return *this;
	}
	while (!Data.empty() && (Data.back() == L'/' || Data.back() == L'\\'))
	{
		Data.pop_back();
	}
	size_t First = 0;
	while (First < Str.Data.size() && Str.Data[First] == L'/')
	{
		++First;
	}
	Data += L'/';
	Data.append(Str.Data, First, std::wstring::npos);
	return *this;
}

FString FString::FromInt(int32 Num)
{
	return FString(std::to_wstring(Num));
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
	for (wchar_t C : S.GetStdString())
	{
		Hash = (Hash ^ (uint32)FCString::ToLower(C)) * 16777619u;
	}
	return Hash;
}
