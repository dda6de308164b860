// TArray: the engine's dynamic array, over std::vector.
#pragma once

#include "CoreTypes.h"
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Presents std::vector through int32 counts and indices, with INDEX_NONE for a failed search.
// Pointers, references and iterators follow the vector's rules: growth may invalidate them all,
// and removal invalidates those from the removed position on. Element access, Insert and RemoveAt
// check their indices; Pop, Append, Reserve and SetNum pass their arguments on unchecked.
template<typename InElementType>
class TArray
{
public:
	typedef InElementType ElementType;
	typedef int32 SizeType;

	TArray() = default;
	TArray(std::initializer_list<InElementType> Init) : Data(Init) {}
	// Copies the elements, so the source need not outlive the array; Ptr must have at least Count
	// of them.
	TArray(const InElementType* Ptr, int32 Count) : Data(Ptr, Ptr + Count) {}

	int32 Num() const { return (int32)Data.size(); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	InElementType* GetData() { return Data.data(); }
	const InElementType* GetData() const { return Data.data(); }
	SIZE_T GetTypeSize() const { return sizeof(InElementType); }

	InElementType& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Data[(size_t)Index];
	}
	const InElementType& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data[(size_t)Index];
	}
	// Counts back from the end: with five elements, 1 selects index 3. On an empty array the index
	// becomes -1 and fails the check.
	InElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[Num() - IndexFromTheEnd - 1]; }
	const InElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[Num() - IndexFromTheEnd - 1]; }
	InElementType& Top() { return Last(); }

	// Returns the new element's index. Item may refer to an element of this array, since push_back
	// copes with that even when it reallocates.
	int32 Add(const InElementType& Item)
	{
		Data.push_back(Item);
		return Num() - 1;
	}
	int32 Add(InElementType&& Item)
	{
		Data.push_back(std::move(Item));
		return Num() - 1;
	}
	template<typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		Data.emplace_back(std::forward<ArgsType>(Args)...);
		return Num() - 1;
	}
	// The reference holds only until the array next reallocates.
	InElementType& AddDefaulted_GetRef()
	{
		Data.emplace_back();
		return Data.back();
	}
	// Returns the index of the first new element. resize value-initializes, so plain numbers and
	// pointers start as zero.
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = Num();
		Data.resize(Data.size() + (size_t)Count);
		return Index;
	}
	// Relies on that value-initialization; a type with its own default constructor gets what the
	// constructor sets, not zero bytes.
	int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
	// Searches linearly, so filling a large array this way takes quadratic time.
	int32 AddUnique(const InElementType& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	void Insert(const InElementType& Item, int32 Index)
	{
		// Index may equal Num(), which appends.
		check(Index >= 0 && Index <= Num());
		Data.insert(Data.begin() + Index, Item);
	}
	// Other must be a different array, because vector's insert does not accept a range from
	// itself.
	void Append(const TArray& Other) { Data.insert(Data.end(), Other.Data.begin(), Other.Data.end()); }
	void Append(const InElementType* Ptr, int32 Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	// Later elements move down in order. The capacity stays as it was whatever bAllowShrinking
	// says; Shrink is the way to give memory back.
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
	}
	// Goes through RemoveAt, so the order is kept and later elements are shifted instead of the
	// last ones being swapped in.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true) { RemoveAt(Index, Count); }
	// Removes every equal element and returns how many: 3 from {3, 1, 3} returns 2. Item must not
	// refer into this array, since elements are moved while it is still being compared.
	int32 Remove(const InElementType& Item)
	{
		const size_t Before = Data.size();
		Data.erase(std::remove(Data.begin(), Data.end(), Item), Data.end());
		return (int32)(Before - Data.size());
	}
	// Removes only the first match, returning 1 or 0.
	int32 RemoveSingle(const InElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	template<typename PredicateType>
	int32 RemoveAll(PredicateType Predicate)
	{
		const size_t Before = Data.size();
		Data.erase(std::remove_if(Data.begin(), Data.end(), Predicate), Data.end());
		return (int32)(Before - Data.size());
	}
	// Needs a non-empty array, as back() on an empty vector is undefined.
	InElementType Pop(bool bAllowShrinking = true)
	{
		InElementType Result = std::move(Data.back());
		Data.pop_back();
		return Result;
	}
	void Push(const InElementType& Item) { Add(Item); }

	// clear keeps the existing capacity, so Slack can only raise it, never lower it.
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		if (Slack > 0)
		{
			Data.reserve((size_t)Slack);
		}
	}
	void Reset(int32 NewSize = 0) { Empty(NewSize); }
	void Reserve(int32 Number) { Data.reserve((size_t)Number); }
	// A smaller number drops elements from the end; a larger one adds value-initialized ones.
	void SetNum(int32 NewNum, bool bAllowShrinking = true) { Data.resize((size_t)NewNum); }
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true) { Data.resize((size_t)NewNum); }
	void Shrink() { Data.shrink_to_fit(); }

	int32 Find(const InElementType& Item) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Data[(size_t)Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Index is written in both cases, as INDEX_NONE when nothing matches.
	bool Find(const InElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	// Key can be any type the element compares to with ==, so no full element has to be built for
	// a search.
	template<typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Data[(size_t)Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template<typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Predicate(Data[(size_t)Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Returns null when nothing matches. The pointer leads into the array's storage, so use it
	// before the array changes.
	template<typename PredicateType>
	InElementType* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : &Data[(size_t)Index];
	}
	template<typename PredicateType>
	const InElementType* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : &Data[(size_t)Index];
	}
	bool Contains(const InElementType& Item) const { return Find(Item) != INDEX_NONE; }
	template<typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	// The sorts here are all stable: equal elements keep their relative order. A predicate must
	// act as a strict "less than", returning false for equal elements.
	void Sort() { std::stable_sort(Data.begin(), Data.end()); }
	template<typename PredicateType>
	void Sort(PredicateType Predicate)
	{
		std::stable_sort(Data.begin(), Data.end(), Predicate);
	}
	template<typename PredicateType>
	void StableSort(PredicateType Predicate)
	{
		std::stable_sort(Data.begin(), Data.end(), Predicate);
	}

	bool operator==(const TArray& Other) const { return Data == Other.Data; }
	bool operator!=(const TArray& Other) const { return Data != Other.Data; }

	typename std::vector<InElementType>::iterator begin() { return Data.begin(); }
	typename std::vector<InElementType>::iterator end() { return Data.end(); }
	typename std::vector<InElementType>::const_iterator begin() const { return Data.begin(); }
	typename std::vector<InElementType>::const_iterator end() const { return Data.end(); }

	/** Boundary extension: the standard container underneath. */
	std::vector<InElementType>& GetStdVector() { return Data; }
	const std::vector<InElementType>& GetStdVector() const { return Data; }

private:
	// The array's whole state. GetStdVector hands out this same vector, so changes made through it
	// are changes to the array.
	std::vector<InElementType> Data;
};
