// FName: an interned, case-insensitive name that keeps the letter case it was written with.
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

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	bool IsNone() const { return ComparisonIndex == 0; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return ComparisonIndex; }
	int32 GetDisplayIndex() const { return DisplayIndex; }
	/** Letter-case sensitive comparison of the written names. */
	bool IsEqual(const FName& Other, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return SearchCase == ESearchCase::IgnoreCase ? ComparisonIndex == Other.ComparisonIndex
		                                             : DisplayIndex == Other.DisplayIndex;
	}

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
	bool operator!=(const FName& Other) const { return ComparisonIndex != Other.ComparisonIndex; }
	bool operator==(EName) const { return ComparisonIndex == 0; }
	bool operator!=(EName) const { return ComparisonIndex != 0; }
	/** Orders by text, ignoring case. */
	bool LexicalLess(const FName& Other) const;
	bool FastLess(const FName& Other) const { return ComparisonIndex < Other.ComparisonIndex; }

private:
	int32 ComparisonIndex = 0;
	int32 DisplayIndex = 0;
};

inline uint32 GetTypeHash(const FName& Name)
{
	return (uint32)Name.GetComparisonIndex();
}

namespace std
{
	template<>
	struct hash<FName>
	{
		size_t operator()(const FName& Name) const { return (size_t)Name.GetComparisonIndex(); }
	};
}
