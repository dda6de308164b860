// TMap: key to value, iterated in insertion order.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/UnrealTemplate.h"
#include <unordered_map>

// Keeps the pairs in one array in the order they were added, and beside it a multimap from each
// key's hash to positions in that array. A lookup walks the entries that share the key's hash and
// compares the keys themselves, so different keys with one hash stay apart. Every change must keep
// both containers in step. A key type needs operator== and a GetTypeHash overload that agree with
// each other.
template<typename T>
inline uint32 GetTypeHash(T* Ptr)
{
	// Objects aligned to 16 bytes have zeros in the low four bits, so these are dropped: 0x1230
	// hashes to 0x123.
	return (uint32)(((UPTRINT)Ptr) >> 4);
}
inline uint32 GetTypeHash(int32 Value)
{
	return (uint32)Value;
}
inline uint32 GetTypeHash(uint32 Value)
{
	return Value;
}

template<typename KeyType, typename ValueType>
class TMap
{
public:
	typedef TPair<KeyType, ValueType> ElementType;

	int32 Num() const { return Pairs.Num(); }
	ValueType& Add(const KeyType& Key, const ValueType& Value)
	{
		if (ValueType* Existing = Find(Key))
		{
			*Existing = Value;
			return *Existing;
		}
		// Num() is read before the append, so it is the position the new pair will get: 3 when
		// pairs 0 to 2 exist.
		Index.emplace(HashKey(Key), Pairs.Num());
		Pairs.Add(ElementType(Key, Value));
		return Pairs.Last().Value;
	}
	ValueType& Add(const KeyType& Key) { return Add(Key, ValueType()); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Add(Key, ValueType());
	}
	// The returned pointer leads into the pair array, so a later Add or Remove can leave it
	// dangling.
	ValueType* Find(const KeyType& Key)
	{
		auto Range = Index.equal_range(HashKey(Key));
		for (auto It = Range.first; It != Range.second; ++It)
		{
			if (Pairs[It->second].Key == Key)
			{
				return &Pairs[It->second].Value;
			}
		}
		return nullptr;
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMap*>(this)->Find(Key); }
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	bool Contains(const KeyType& Key) const { return Find(Key) != nullptr; }
	ValueType& operator[](const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	int32 Remove(const KeyType& Key)
	{
		const int32 Removed = Pairs.RemoveAll([&Key](const ElementType& Pair) { return Pair.Key == Key; });
		if (Removed > 0)
		{
			// Removal shifts later pairs down: without pair 1 of four, old pairs 2 and 3 sit at 1
			// and 2, and the old index entries would miss them.
			Rebuild();
		}
		return Removed;
	}
	void Empty()
	{
		Pairs.Empty();
		Index.clear();
	}
	void GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Empty();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
	}

	// Values may be changed while iterating, but a changed key would stay indexed under its old
	// hash.
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	static uint32 HashKey(const KeyType& Key) { return GetTypeHash(Key); }
	void Rebuild()
	{
		Index.clear();
		for (int32 I = 0; I < Pairs.Num(); ++I)
		{
			Index.emplace(HashKey(Pairs[I].Key), I);
		}
	}
	TArray<ElementType> Pairs;
	std::unordered_multimap<uint32, int32> Index;
};
