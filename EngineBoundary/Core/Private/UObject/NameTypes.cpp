/*
 * Interns names so that an FName needs only two table indices and a number. The constructors split
 * off or take a number and look the text up, adding it if needed; ToString joins text and number
 * again. Entries are only ever added, under one mutex, so an index stays valid once handed out.
 */
#include "UObject/NameTypes.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	/** Interned names: one entry per written form, one comparison entry per lower-case form. */
	struct FNameTable
	{
		std::mutex Mutex;
		// Entry 0 is "None" in all four containers, matching the index 0 that empty text receives.
		std::vector<std::u16string> DisplayStrings{TEXT("None")};
		std::unordered_map<std::u16string, int32> DisplayIndices{{TEXT("None"), 0}};
		std::unordered_map<std::u16string, int32> ComparisonIndices{{TEXT("none"), 0}};
		// Runs parallel to DisplayStrings and holds the index of the first spelling with the same
		// lower-case form. In a fresh table "Foo" gets display 1 and "FOO" display 2, and both
		// have comparison index 1.
		std::vector<int32> ComparisonOfDisplay{0};

		static FNameTable& Get()
		{
			static FNameTable* Table = new FNameTable();
			return *Table;
		}
	};

	std::u16string LowerCase(std::u16string_view Text)
	{
		std::u16string Result(Text);
		for (TCHAR& C : Result)
		{
			C = FCString::ToLower(C);
		}
		return Result;
	}

	/**
	 * Splits a "_N" suffix off Text into a name number (N + 1). A suffix with a leading zero, one too
	 * large for the number, or an underscore with nothing before it stays part of the text, so the
	 * text comes back exactly as written.
	 */
	bool SplitNumber(std::u16string_view Text, size_t& OutPlainLength, int32& OutNumber)
	{
		size_t Digits = 0;
		while (Digits < Text.size() && Text[Text.size() - 1 - Digits] >= '0' && Text[Text.size() - 1 - Digits] <= '9')
		{
			++Digits;
		}
		// Digits + 2 demands an underscore and at least one character before it, so "_5" is
		// refused. Testing it first also keeps the index from wrapping when the text is all
		// digits.
		if (Digits == 0 || Digits + 2 > Text.size() || Text[Text.size() - 1 - Digits] != '_')
		{
			return false;
		}
		const size_t FirstDigit = Text.size() - Digits;
		// Ten digits at most means the 64-bit sum cannot overflow. A lone "0" is allowed.
		if ((Digits > 1 && Text[FirstDigit] == '0') || Digits > 10)
		{
			return false;
		}
		int64 Value = 0;
		for (size_t Index = FirstDigit; Index < Text.size(); ++Index)
		{
			Value = Value * 10 + (Text[Index] - '0');
		}
		// Value + 1 must fit in an int32, so the largest suffix taken is 2147483646.
		if (Value >= (int64)INT32_MAX)
		{
			return false;
		}
		// "Actor_5" gives length 5 and number 6, which leaves 0 free to mean no number.
		OutPlainLength = FirstDigit - 1;
		OutNumber = (int32)(Value + 1);
		return true;
	}

	/** Finds or adds the entry for Written; false when it is absent and only finding was asked. */
	bool FindOrAddEntry(std::u16string_view Written, EFindName FindType, int32& OutComparison, int32& OutDisplay)
	{
		if (Written.empty())
		{
			OutComparison = 0;
			OutDisplay = 0;
			return true;
		}
		FNameTable& Table = FNameTable::Get();
		std::lock_guard<std::mutex> Lock(Table.Mutex);
		const std::u16string WrittenString(Written);
		auto Found = Table.DisplayIndices.find(WrittenString);
		if (Found != Table.DisplayIndices.end())
		{
			OutDisplay = Found->second;
			OutComparison = Table.ComparisonOfDisplay[(size_t)OutDisplay];
			return true;
		}
		const std::u16string Lower = LowerCase(Written);
		auto FoundComparison = Table.ComparisonIndices.find(Lower);
		// A find fails only if no spelling of the name is known. If another casing exists, the new
		// spelling is added even for a find.
		if (FindType == FNAME_Find && FoundComparison == Table.ComparisonIndices.end())
		{
			return false;
		}
		const int32 NewDisplay = (int32)Table.DisplayStrings.size();
		const int32 Comparison =
		    FoundComparison != Table.ComparisonIndices.end() ? FoundComparison->second : NewDisplay;
		// DisplayStrings and ComparisonOfDisplay must grow together, since one display index is
		// used for both.
		Table.DisplayStrings.push_back(WrittenString);
		Table.DisplayIndices.emplace(WrittenString, NewDisplay);
		Table.ComparisonOfDisplay.push_back(Comparison);
		if (FoundComparison == Table.ComparisonIndices.end())
		{
			Table.ComparisonIndices.emplace(Lower, Comparison);
		}
		OutDisplay = NewDisplay;
		OutComparison = Comparison;
		return true;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	if (!Name || !*Name)
	{
		return;
	}
	std::u16string_view Written(Name);
	size_t PlainLength = 0;
	int32 ParsedNumber = 0;
	if (SplitNumber(Written, PlainLength, ParsedNumber))
	{
		Written = Written.substr(0, PlainLength);
	}
	// When a find fails, the number is not set either, so a parsed suffix never ends up on a name
	// that was not found.
	if (FindOrAddEntry(Written, FindType, ComparisonIndex, DisplayIndex))
	{
		Number = ParsedNumber;
	}
}

// Does not split the text, so "A_5" stays whole. InNumber is the stored form, one above the
// printed suffix: "Foo" with 3 prints "Foo_2".
FName::FName(const TCHAR* Name, int32 InNumber, EFindName FindType)
{
	if (FindOrAddEntry(
	        Name ? std::u16string_view(Name) : std::u16string_view(), FindType, ComparisonIndex, DisplayIndex))
	{
		Number = InNumber;
	}
}

FName::FName(const ANSICHAR* Name, EFindName FindType) : FName(*FString(Name), FindType) {}

FString FName::GetPlainNameString() const
{
	FNameTable& Table = FNameTable::Get();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return FString(std::u16string_view(Table.DisplayStrings[(size_t)DisplayIndex]));
}

FString FName::ToString() const
{
	std::u16string Text;
	{
		FNameTable& Table = FNameTable::Get();
		std::lock_guard<std::mutex> Lock(Table.Mutex);
		Text = Table.DisplayStrings[(size_t)DisplayIndex];
	}
	if (Number != 0)
	{
		// A uint32 has at most ten digits, so 16 is enough. They are produced lowest first and
		// then read back in reverse.
		TCHAR Digits[16];
		int32 Count = 0;
		uint32 Suffix = (uint32)(Number - 1);
		do
		{
			Digits[Count++] = (TCHAR)('0' + Suffix % 10);
			Suffix /= 10;
		} while (Suffix != 0);
		Text.push_back('_');
		while (Count > 0)
		{
			Text.push_back(Digits[--Count]);
		}
	}
	return FString(std::u16string_view(Text));
}

bool FName::LexicalLess(const FName& Other) const
{
	// Compares the full text, so "Foo_10" sorts before "Foo_9". Each call builds two strings and
	// locks the table twice, which adds up in large sorts.
	return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase) < 0;
}
