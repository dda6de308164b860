#include "UObject/NameTypes.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	/** Interned names: one entry per written form, one comparison entry per lower-case form. */
	struct FNameTable
	{
		std::mutex Mutex;
		std::vector<std::u16string> DisplayStrings{TEXT("None")};
		std::unordered_map<std::u16string, int32> DisplayIndices{{TEXT("None"), 0}};
		std::unordered_map<std::u16string, int32> ComparisonIndices{{TEXT("none"), 0}};
		std::vector<int32> ComparisonOfDisplay{0};

		static FNameTable& Get()
		{
			static FNameTable* Table = new FNameTable();
			return *Table;
		}
	};

	std::u16string LowerCase(const TCHAR* Text)
	{
		std::u16string Result(Text);
		for (TCHAR& C : Result)
		{
			C = FCString::ToLower(C);
		}
		return Result;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	if (!Name || !*Name)
	{
		return;
	}
	FNameTable& Table = FNameTable::Get();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	const std::u16string Written(Name);
	auto Found = Table.DisplayIndices.find(Written);
	if (Found != Table.DisplayIndices.end())
	{
		DisplayIndex = Found->second;
		ComparisonIndex = Table.ComparisonOfDisplay[(size_t)DisplayIndex];
		return;
	}
	const std::u16string Lower = LowerCase(Name);
	auto FoundComparison = Table.ComparisonIndices.find(Lower);
	if (FindType == FNAME_Find && FoundComparison == Table.ComparisonIndices.end())
	{
		return;
	}
	const int32 NewDisplay = (int32)Table.DisplayStrings.size();
	const int32 Comparison = FoundComparison != Table.ComparisonIndices.end() ? FoundComparison->second : NewDisplay;
	Table.DisplayStrings.push_back(Written);
	Table.DisplayIndices.emplace(Written, NewDisplay);
	Table.ComparisonOfDisplay.push_back(Comparison);
	if (FoundComparison == Table.ComparisonIndices.end())
	{
		Table.ComparisonIndices.emplace(Lower, Comparison);
	}
	DisplayIndex = NewDisplay;
	ComparisonIndex = Comparison;
}

FName::FName(const ANSICHAR* Name, EFindName FindType) : FName(*FString(Name), FindType) {}

FString FName::ToString() const
{
	FNameTable& Table = FNameTable::Get();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return FString(Table.DisplayStrings[(size_t)DisplayIndex]);
}

bool FName::LexicalLess(const FName& Other) const
{
	return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase) < 0;
}
