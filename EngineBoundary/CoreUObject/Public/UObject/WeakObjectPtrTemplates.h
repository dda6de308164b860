/*
 * A typed view of an untyped weak pointer: it adds no data of its own and casts on the way in and
 * out. The object can go away between two calls, so fetch it once with Get, test the result and
 * use that pointer.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

template<class T, class TWeakObjectPtrBase>
struct TWeakObjectPtr : private TWeakObjectPtrBase
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template<class U>
	TWeakObjectPtr(U* Object) : TWeakObjectPtrBase((const UObject*)(T*)Object)
	{
	}
	TWeakObjectPtr& operator=(T* Object)
	{
		TWeakObjectPtrBase::operator=((const UObject*)Object);
		return *this;
	}
	T* Get(bool bEvenIfPendingKill = false) const { return (T*)TWeakObjectPtrBase::Get(bEvenIfPendingKill); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	bool IsValid(bool bEvenIfPendingKill = false) const { return TWeakObjectPtrBase::IsValid(bEvenIfPendingKill); }
	bool IsStale(bool bIncludingIfPendingKill = true) const
	{
		return TWeakObjectPtrBase::IsStale(bIncludingIfPendingKill);
	}
	explicit operator bool() const { return IsValid(); }
	void Reset() { TWeakObjectPtrBase::Reset(); }
	bool operator==(const TWeakObjectPtr& Other) const { return TWeakObjectPtrBase::operator==(Other); }
	bool operator!=(const TWeakObjectPtr& Other) const { return !(*this == Other); }
	/* Get(true) still matches an object that is pending kill, while a destroyed one compares equal
	   to null. */
	bool operator==(const T* Other) const { return Get(true) == Other; }
};
