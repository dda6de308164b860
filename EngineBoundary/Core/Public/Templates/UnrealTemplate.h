/*
 * Small value helpers under the engine's names: casts for moving and forwarding, a key/value pair
 * and a one-byte enum wrapper.
 */
#pragma once

#include "CoreTypes.h"
#include <utility>

/* Only a cast: nothing moves until a constructor or assignment takes the result. A const argument
   stays const and is usually copied. */
template<typename T>
inline typename std::remove_reference<T>::type&& MoveTemp(T&& Obj)
{
	return static_cast<typename std::remove_reference<T>::type&&>(Obj);
}

template<typename T>
inline T CopyTemp(const T& Val)
{
	return Val;
}

template<typename T>
inline T&& Forward(typename std::remove_reference<T>::type& Obj)
{
	return static_cast<T&&>(Obj);
}

template<typename T>
inline void Swap(T& A, T& B)
{
	std::swap(A, B);
}

template<typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;
	TPair() = default;
	TPair(const KeyType& InKey, const ValueType& InValue) : Key(InKey), Value(InValue) {}
	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

/** Wraps an enumeration so it is stored in one byte, as reflected enum members are. */
template<class TEnum>
class TEnumAsByte
{
public:
	typedef TEnum EnumType;
	TEnumAsByte() = default;
	/* Keeps the low eight bits only, so enumerators must lie in 0 to 255; 256 would be stored as
	   0. */
	TEnumAsByte(TEnum InValue) : Value((uint8)InValue) {}
	/* Explicit, so a plain integer does not turn into an enum value unnoticed. */
	explicit TEnumAsByte(int32 InValue) : Value((uint8)InValue) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}
	bool operator==(TEnum InValue) const { return (TEnum)Value == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	operator TEnum() const { return (TEnum)Value; }
	TEnum GetValue() const { return (TEnum)Value; }
	uint8 GetIntValue() const { return Value; }

private:
	uint8 Value = 0;
};
