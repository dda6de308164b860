// FString: the engine's string of TCHARs, UTF-16 code units in one allocation.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include <string>
#include <string_view>
#include <type_traits>

// Holds text as a terminated buffer with a stored length, so its helpers can work on a pointer and
// a count. Overloads that take a raw TCHAR pointer measure the text first and then join the same
// private routines as the FString overloads. One FString owns each buffer: copying duplicates the
// text, while moving takes the buffer and leaves the source empty. Printf picks a kind for each
// argument at compile time, packs the values into an array and hands it to a single non-template
// formatter. The two converter structs at the end own the text that the conversion macros point
// into.
class FString;

namespace StringFormatPrivate
{
	/** One argument of a printf-style format, kept with its kind so the formatter is type safe. */
	struct FFormatArg
	{
		enum EKind
		{
			Signed,
			Unsigned,
			Floating,
			WideString,
			NarrowString,
			Pointer,
			Character
		};
		// Says which value field below is meaningful; the others keep their zero defaults. Signed
		// and Character both use Signed64.
		EKind Kind;
		int64 Signed64 = 0;
		uint64 Unsigned64 = 0;
		double Double = 0.0;
		const TCHAR* Wide = nullptr;
		const ANSICHAR* Narrow = nullptr;
		const void* Ptr = nullptr;
		/** The integer's own size: %x and %u show a negative int32 in 32 bits, as C does. */
		int32 IntegerBytes = 8;
	};

	template<typename T>
	inline FFormatArg MakeArg(const T& Value)
	{
		typedef typename std::decay<T>::type DecayedType;
		static_assert(!std::is_same<DecayedType, FString>::value,
		    "Pass *String for %s: the engine's Printf takes TCHAR pointers, not FString");
		FFormatArg Arg;
		// The order of the branches matters. To the language bool and TCHAR are integral types
		// too, so they must be caught before the integral branches, and string pointers before the
		// general pointer branch; otherwise a TCHAR would be tagged as a number and a string as an
		// address.
		if constexpr (std::is_same<DecayedType, bool>::value)
		{
			Arg.Kind = FFormatArg::Signed;
			Arg.Signed64 = Value ? 1 : 0;
		}
		else if constexpr (std::is_same<DecayedType, TCHAR>::value)
		{
			Arg.Kind = FFormatArg::Character;
			Arg.Signed64 = (int64)Value;
		}
		else if constexpr (std::is_enum<DecayedType>::value)
		{
			Arg.Kind = FFormatArg::Signed;
			Arg.Signed64 = (int64)Value;
		}
		else if constexpr (std::is_integral<DecayedType>::value && std::is_signed<DecayedType>::value)
		{
			Arg.Kind = FFormatArg::Signed;
			Arg.Signed64 = (int64)Value;
			// An int32 of -1 is widened to 64 set bits in Signed64. The 4 recorded here lets the
			// formatter show it as ffffffff and not as sixteen digits.
			Arg.IntegerBytes = (int32)sizeof(DecayedType);
		}
		else if constexpr (std::is_integral<DecayedType>::value)
		{
			Arg.Kind = FFormatArg::Unsigned;
			// Widening an unsigned value adds only zero bits, so the default size of 8 gives the
			// same digits: a uint8 of 255 stays 255.
			Arg.Unsigned64 = (uint64)Value;
		}
		else if constexpr (std::is_floating_point<DecayedType>::value)
		{
			Arg.Kind = FFormatArg::Floating;
			Arg.Double = (double)Value;
		}
		else if constexpr (std::is_same<DecayedType, const TCHAR*>::value || std::is_same<DecayedType, TCHAR*>::value)
		{
			Arg.Kind = FFormatArg::WideString;
			Arg.Wide = Value;
		}
		else if constexpr (std::is_same<DecayedType, const wchar_t*>::value ||
		                   std::is_same<DecayedType, wchar_t*>::value)
		{
			// The condition is false for every type but depends on T, so it fires only when this
			// branch is chosen. A plain false could stop the build for arguments that never come
			// here.
			static_assert(!std::is_same<DecayedType, DecayedType>::value,
			    "%s takes TCHAR strings: write TEXT(\"...\"), not a wide literal");
		}
		else if constexpr (std::is_same<DecayedType, const ANSICHAR*>::value ||
		                   std::is_same<DecayedType, ANSICHAR*>::value)
		{
			Arg.Kind = FFormatArg::NarrowString;
			Arg.Narrow = Value;
		}
		else if constexpr (std::is_pointer<DecayedType>::value || std::is_null_pointer<DecayedType>::value)
		{
			Arg.Kind = FFormatArg::Pointer;
			Arg.Ptr = (const void*)Value;
		}
		else
		{
			// Pointers were handled above, so this fails for whatever type reaches it, such as a
			// class passed by value.
			static_assert(std::is_pointer<DecayedType>::value, "Unsupported argument type for FString::Printf");
		}
		return Arg;
	}

	CORE_API FString Format(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs);
}

class CORE_API FString
{
public:
	typedef TCHAR ElementType;

	FString() = default;
	FString(const FString& Other) { AssignChars(Other.Chars, Other.Length); }
	FString(FString&& Other) noexcept : Chars(Other.Chars), Length(Other.Length), Capacity(Other.Capacity)
	{
		Other.Chars = nullptr;
		Other.Length = 0;
		Other.Capacity = 0;
	}
	FString& operator=(const FString& Other)
	{
		if (this != &Other)
		{
			AssignChars(Other.Chars, Other.Length);
		}
		return *this;
	}
	FString& operator=(FString&& Other) noexcept
	{
		if (this != &Other)
		{
			FreeChars();
			Chars = Other.Chars;
			Length = Other.Length;
			Capacity = Other.Capacity;
			Other.Chars = nullptr;
			Other.Length = 0;
			Other.Capacity = 0;
		}
		return *this;
	}
	~FString()
	{
		// Moved-from strings are the many in a growing array: they have nothing to free.
		if (Chars)
		{
			FreeChars();
		}
	}

	FString(const TCHAR* Str) { AssignChars(Str, CountOf(Str)); }
	// A null Str or a Count of zero or less gives an empty string. Str needs no terminator, but
	// Count units must be readable from it.
	FString(int32 Count, const TCHAR* Str) { AssignChars(Str, Str && Count > 0 ? Count : 0); }
	/** Narrow text is read as UTF-8. */
	FString(const ANSICHAR* Str);
	explicit FString(std::u16string_view Str) { AssignChars(Str.data(), (int32)Str.size()); }
	FString& operator=(const TCHAR* Str)
	{
		// Str may point into this string.
		FString Copy(Str);
		// Takes over the buffer of Copy, so the text is copied once, and the old buffer is
		// released only after it was read.
		return *this = std::move(Copy);
	}

	const TCHAR* operator*() const { return Chars ? Chars : TEXT(""); }
	int32 Len() const { return Length; }
	bool IsEmpty() const { return Length == 0; }
	void Empty(int32 Slack = 0);
	void Reset(int32 Slack = 0);
	void Reserve(int32 CharacterCount);
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	TCHAR& operator[](int32 Index)
	{
		if (!Chars)
		{
			Grow(0);
		}
		return Chars[Index];
	}
	// An empty string owns no buffer: every index of it reads the one terminator rather than past a literal.
	const TCHAR& operator[](int32 Index) const { return Chars ? Chars[Index] : *TEXT(""); }

	FString& AppendChars(const TCHAR* Str, int32 Count);
	FString& Append(const FString& Text) { return AppendChars(Text.Chars, Text.Length); }
	FString& Append(const TCHAR* Text) { return AppendChars(Text, CountOf(Text)); }
	FString& AppendChar(TCHAR C)
	{
		// Writes in place while there is room. With Capacity 4 and Length 3 the character goes to
		// unit 3 and the terminator to unit 4, the last of the five allocated.
		if (Chars && Length < Capacity)
		{
			Chars[Length++] = C;
			Chars[Length] = 0;
			return *this;
		}
		// C is a parameter held by value, so growing the buffer cannot invalidate it, even when
		// the caller passed a character of this same string.
		return AppendChars(&C, 1);
	}
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(TCHAR C) { return AppendChar(C); }
	/** Path join: exactly one "/" between the two parts. */
	FString& operator/=(const FString& Str);
	FString& operator/=(const TCHAR* Str) { return *this /= FString(Str); }

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		// Only the pointer is passed on, not the length, so a search text with a zero unit inside
		// counts only up to that zero. The other FString overloads that forward *String behave
		// alike.
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR C, int32& Index) const;
	bool FindLastChar(TCHAR C, int32& Index) const;

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*Prefix, SearchCase);
	}
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*Suffix, SearchCase);
	}

	/** Splits at InS; false, with both outputs untouched, when InS does not occur. */
	bool Split(const FString& InS, FString* LeftS, FString* RightS,
	    ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	FString ToUpper() const;
	FString ToLower() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	bool IsNumeric() const;
	/** Wildcards * and ? over the whole string. */
	bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	template<typename FmtType, typename... Types>
	static FString Printf(const FmtType& Fmt, Types... Args)
	{
		// The extra empty element keeps the array from having zero size when there are no
		// arguments. It is left out of the count passed below.
		const StringFormatPrivate::FFormatArg FormatArgs[] = {StringFormatPrivate::MakeArg(Args)..., {}};
		return StringFormatPrivate::Format(Fmt, FormatArgs, (int32)sizeof...(Args));
	}
	static FString FromInt(int32 Num);
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString Chr(TCHAR C) { return FString(1, &C); }
	static FString Join(const TArray<FString>& Items, const TCHAR* Separator);

	/** Boundary extensions: UTF-8 for the file system, and the code units as a standard view. */
	std::string ToUtf8() const;
	static FString FromUtf8(const char* Utf8, SIZE_T Length);
	static FString FromUtf8(const std::string& Utf8) { return FromUtf8(Utf8.data(), Utf8.size()); }
	/** For messages about names the file system holds: like FromUtf8, but each byte that starts no character is
	 *  shown as \xNN instead of U+FFFD, so the name can be told apart from another. */
	static FString FromUtf8Escaped(const char* Utf8, SIZE_T Length);
	static FString FromUtf8Escaped(const std::string& Utf8) { return FromUtf8Escaped(Utf8.data(), Utf8.size()); }
	/** Prefix followed by FromUtf8 of the bytes, made in one allocation, of its final size when the bytes are ASCII:
	 *  how a listing makes a path from its folder's UTF-16 and an entry's name. */
	static FString FromUtf8AfterPrefix(const TCHAR* Prefix, int32 PrefixLength, const char* Utf8, SIZE_T Length);
	/** True when every byte belongs to a UTF-8 character as FromUtf8 reads it (nothing would become U+FFFD). */
	static bool IsValidUtf8(const char* Utf8, SIZE_T Length);
	std::u16string_view GetView() const { return std::u16string_view(**this, (size_t)Length); }

	friend FString operator+(const FString& A, const FString& B)
	{
		// Chars may be null here, always together with a length of 0, so Concat has to accept that
		// pair.
		return Concat(A.Chars, A.Length, B.Chars, B.Length);
	}
	friend FString operator+(const FString& A, const TCHAR* B) { return Concat(A.Chars, A.Length, B, CountOf(B)); }
	friend FString operator+(const TCHAR* A, const FString& B) { return Concat(A, CountOf(A), B.Chars, B.Length); }
	friend FString operator+(FString&& A, const FString& B)
	{
		// The left side is a temporary, so its buffer is extended instead of building a third
		// string. In a chain of three strings the second + reuses the result of the first.
		A.Append(B);
		// A named rvalue reference counts as an lvalue, so std::move is what hands the buffer on
		// instead of copying it.
		return std::move(A);
	}
	friend FString operator+(FString&& A, const TCHAR* B)
	{
		A.Append(B);
		return std::move(A);
	}
	friend FString operator/(const FString& A, const FString& B)
	{
		FString Result(A);
		Result /= B;
		return Result;
	}
	friend FString operator/(const FString& A, const TCHAR* B) { return A / FString(B); }
	friend FString operator/(const TCHAR* A, const FString& B) { return FString(A) / B; }

	// Equality and ordering ignore case, as the engine's operators do.
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	// Builds a temporary FString for the raw text, so comparing one pointer against many strings
	// is cheaper with an FString made once.
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
	friend bool operator==(const TCHAR* A, const FString& B) { return B.Equals(FString(A), ESearchCase::IgnoreCase); }
	// Defined through ==, so the two can't disagree about case. Equals called directly is case
	// sensitive by default: "Abc" == "abc" is true, while Equals gives false.
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(A == B); }
	// Uses the same case rule as ==, so "abc" and "ABC" are equal and neither sorts before the
	// other.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

private:
	static int32 CountOf(const TCHAR* Str) { return FCString::Strlen(Str); }
	static FString Concat(const TCHAR* A, int32 LengthA, const TCHAR* B, int32 LengthB);
	/** Replaces the contents with Count units (Str may point into this string). */
	void AssignChars(const TCHAR* Str, int32 Count);
	/** Room for at least Count units and the terminator; the contents stay. */
	void Grow(int32 Count);
	void FreeChars();
	// NewLength must not exceed Capacity, since the terminator is written at that index. Without a
	// buffer only 0 makes sense, and then there is nothing to terminate.
	void SetLength(int32 NewLength)
	{
		Length = NewLength;
		if (Chars)
		{
			Chars[NewLength] = 0;
		}
	}

	// Null while nothing was ever stored; otherwise Capacity + 1 units with a terminator after Length.
	// Sixteen bytes as in the engine, since a listing of a million paths holds a million of them.
	TCHAR* Chars = nullptr;
	// Counts UTF-16 units without the terminator, not characters: a character outside the basic
	// plane takes two.
	int32 Length = 0;
	// Leaves out the terminator too, so a Capacity of 15 stands for 16 allocated units, or 32
	// bytes.
	int32 Capacity = 0;
};

// Has to ignore case because operator== does. TMap compares keys only within one hash, so if "Abc"
// and "abc" hashed apart, one could not be found by the other.
CORE_API uint32 GetTypeHash(const FString& S);

/** Temporary UTF-8 copy of a TCHAR string, alive until the end of the full expression. */
struct CORE_API FTCHARToUTF8
{
	explicit FTCHARToUTF8(const TCHAR* Source);
	// Points into Converted, so it is valid only as long as this object lives.
	const ANSICHAR* Get() const { return Converted.c_str(); }
	// Counts bytes, not TCHARs: a single accented letter such as U+00E9 is one TCHAR but two
	// bytes.
	int32 Length() const { return (int32)Converted.size(); }
	std::string Converted;
};

struct CORE_API FUTF8ToTCHAR
{
	explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	const TCHAR* Get() const { return *Converted; }
	int32 Length() const { return Converted.Len(); }
	FString Converted;
};

// The converter is a temporary, so use the result within the same statement, as a call argument. A
// pointer stored in a variable dangles at the next line. For an FString pass *String.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
// The same conversion under another name: the result is UTF-8, and text beyond ASCII takes several
// bytes per character.
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
