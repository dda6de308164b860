// FName: an interned, case-insensitive name that keeps the letter case it was written with, plus a
// number, so "Widget_7" shares the entry "Widget" with every other numbered widget.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum EName
{
	NAME_None = 0
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add
};

class CORE_API FName
{
public:
	FName() = default;
	FName(EName) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
	/** The entry Name as written (no suffix is read from it) with InNumber; see GetNumber. */
	FName(const TCHAR* Name, int32 InNumber, EFindName FindType = FNAME_Add);
	FName(FName Other, int32 InNumber)
	    : ComparisonIndex(Other.ComparisonIndex), DisplayIndex(Other.DisplayIndex), Number(InNumber)
	{
	}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	/** The text of the entry alone, without the number's suffix. */
	FString GetPlainNameString() const;
	/** 0 for no number; otherwise the written suffix plus one, so "A_0" has the number 1. */
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 InNumber) { Number = InNumber; }
	bool IsNone() const { return ComparisonIndex == 0 && Number == 0; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return ComparisonIndex; }
	int32 GetDisplayIndex() const { return DisplayIndex; }
	/** Letter-case sensitive comparison of the written names. */
	bool IsEqual(const FName& Other, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return Number == Other.Number &&
		       (SearchCase == ESearchCase::IgnoreCase ? ComparisonIndex == Other.ComparisonIndex
		                                              : DisplayIndex == Other.DisplayIndex);
	}

	bool operator==(const FName& Other) const
	{
		return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number;
	}
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	bool operator==(EName) const { return IsNone(); }
	bool operator!=(EName) const { return !IsNone(); }
	/** Orders by text, ignoring case. */
	bool LexicalLess(const FName& Other) const;
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex
		                                                : Number < Other.Number;
	}

private:
	int32 ComparisonIndex = 0;
	int32 DisplayIndex = 0;
	int32 Number = 0;
};

inline uint32 GetTypeHash(const FName& Name)
{
	return (uint32)Name.GetComparisonIndex() * 31u + (uint32)Name.GetNumber();
}

namespace std
{
	template<>
	struct hash<FName>
	{
		size_t operator()(const FName& Name) const { return (size_t)GetTypeHash(Name); }
	};
}
