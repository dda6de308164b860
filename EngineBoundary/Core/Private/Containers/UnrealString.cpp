// FString's storage, comparison and search, pieces and transformations; formatting is in
// UnrealStringFormat.cpp and UTF-8 in UnrealStringUtf8.cpp.
#include "Containers/UnrealString.h"

#include "Math/UnrealMathUtility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

// [SECTION] Storage

void FString::FreeChars()
{
	std::free(Chars);
	Chars = nullptr;
	Length = 0;
	Capacity = 0;
}

// Makes room for Count characters plus the terminator, hence the + 1 in the allocation; Capacity
// itself never counts the terminator. It only ever enlarges the buffer, and without a buffer it
// allocates even for a Count of 0.
void FString::Grow(int32 Count)
{
	if (Chars && Count <= Capacity)
	{
		return;
	}
	TCHAR* Grown = (TCHAR*)std::realloc(Chars, ((size_t)Count + 1) * sizeof(TCHAR));
	if (!Grown)
	{
		// As the standard containers do, which every other boundary container is: the host reports it and ends.
		throw std::bad_alloc();
	}
	if (!Chars)
	{
		// A fresh block holds garbage, so it is terminated at once; a reallocated one carries its
		// old text and terminator along.
		Grown[0] = 0;
	}
	Chars = Grown;
	Capacity = Count;
}

// Replaces the text with Count characters from Str, which may point into this very string, as when
// RemoveFromStart shifts the rest of the text to the front.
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
		// Source and destination share one buffer and may overlap, and a piece of the present text
		// needs no more room than there is, so nothing is reallocated.
		std::memmove(Chars, Str, (size_t)Count * sizeof(TCHAR));
	}
	else
	{
		if (Count > Capacity || !Chars)
		{
			// Exactly the size asked: a copied string usually stays as it is.
			std::free(Chars);
			// With Chars null, Grow allocates anew instead of having realloc copy text that is
			// about to be overwritten.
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
		// Growing may move the buffer and leave Str dangling when it points into this string, so
		// its position is kept as an offset and turned back into a pointer afterwards. With
		// Capacity 10 and Needed 11, the new capacity is 10 + 5 + 8 = 23.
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

// Gives the buffer back and starts a new one only for a positive Slack; Reset, in contrast, keeps
// the present buffer for reuse.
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
		// Reserving the sum first means neither append has to grow: 5 and 7 characters make one
		// allocation of 12.
		Result.Grow(LengthA + LengthB);
		Result.AppendChars(A, LengthA);
		Result.AppendChars(B, LengthB);
	}
	return Result;
}

namespace
{
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FCString::ToLower(A) == FCString::ToLower(B);
	}

	bool RangeEquals(const TCHAR* A, const TCHAR* B, size_t Count, ESearchCase::Type SearchCase)
	{
		// Searches try every position, and most fail on the first character; paths compared against lists of paths
		// are equal for long runs, which go at memory speed.
		if (SearchCase == ESearchCase::CaseSensitive)
		{
			return Count == 0 || (A[0] == B[0] && std::memcmp(A, B, Count * sizeof(TCHAR)) == 0);
		}
		for (size_t Index = 0; Index < Count; ++Index)
		{
			// Identical characters skip the case folding, which is needed only where the two
			// differ.
			if (A[Index] != B[Index] && !CharsEqual(A[Index], B[Index], SearchCase))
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
	// The lengths are compared first, so RangeEquals never reads past the shorter string.
	return Length == Other.Length && RangeEquals(**this, *Other, (size_t)Length, SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
	                                                : FCString::Stricmp(**this, *Other);
}

// Returns the index where the match begins in either direction, or INDEX_NONE. An empty SubStr
// matches at the first position tried.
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
		// A negative start counts as 0; one past the end leaves the loop without a single pass.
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
			// In "a/b/c", searching "/" from the end with StartPosition 3 gives Last = min(4, 2) =
			// 2: the slash at 3 would end at 4 and is passed over, and the one at 1 is found. A
			// negative Last means no match.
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

// Compares exactly, without case folding. Index doubles as the loop counter, so it is overwritten
// even when nothing is found, then with INDEX_NONE.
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
	// An empty prefix is no match here, unlike in Find. The length test has to come before
	// RangeEquals, which would otherwise read beyond the text.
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
	// Only the length changes; the buffer keeps its capacity.
	SetLength(Length - FCString::Strlen(Suffix));
	return true;
}

// Cuts at the first match in the search direction and drops the separator: "key=value" at "="
// gives "key" and "value". Without a match both outputs stay untouched, and either may be null.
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
	// A negative Count removes nothing, and one beyond the length becomes a negative argument that
	// Left clamps to 0.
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
	// The end is taken from the unclamped Start, so Start -2 with Count 5 yields the first 3
	// characters. The sum is 64-bit because a Count of the largest int32, meaning "to the end",
	// would overflow with a positive Start.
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

// Scans left to right without overlaps and never searches inserted text again: "aaa" with "aa"
// replaced by "b" becomes "ba", count 1. Building the result apart keeps this string unchanged
// during the scan.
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

// The delimiter is matched with case. "a,,b" at "," gives three pieces, or two when empty ones are
// culled; a trailing delimiter adds a last empty piece unless culled.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Empty();
	const int32 DelimLen = FCString::Strlen(Delim);
	if (DelimLen == 0)
	{
		if (!bCullEmpty || !IsEmpty())
		{
			// Without a delimiter there is nothing to cut at, so the whole string is the one
			// piece.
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

// Accepts an optional sign, digits and at most one dot, with at least one digit: "-1.5", ".5" and
// "5." pass, while "+", "." and "1e5" do not.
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
				// Lets the last '*' swallow one more character and retries what follows it. For
				// "abcbd" against "a*bd", "bd" fails at the first b, then at c, and matches at the
				// second b.
				Pattern = StarPattern;
				Text = ++StarText;
			}
			else
			{
				return false;
			}
		}
		// The text is used up, so only stars, which match nothing as well, may remain in the
		// pattern.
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

// Joins two path pieces with exactly one '/' between them: "Dir/" and "/File" give "Dir/File". An
// empty left side takes Str as it is, leading slash included.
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

// Prints six decimals, then strips trailing zeros down to the minimum asked: 2.0 gives "2.0" with
// a minimum of 1 and "2" with 0, where the bare dot goes too. Infinity and NaN print without a dot
// and are left alone.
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
		// Folding case before mixing gives "Abc" and "abc" the same hash; strings that compare
		// equal but hashed apart would be missed in hashed containers. The unsigned product wraps
		// by design of the type.
		Hash = (Hash ^ (uint32)FCString::ToLower(C)) * 16777619u;
	}
	return Hash;
}
