/*
 * Converts object pointers by asking the object's reflected class at run time, and gives null when
 * it does not fit.
 */
#pragma once

#include "UObject/Object.h"
#include "UObject/Class.h"
#include <type_traits>

/** Null for null or for an object that is not a To. */
template<class To, class From>
To* Cast(From* Src)
{
	return Src && ((const UObject*)Src)->IsA(To::StaticClass()) ? (To*)Src : nullptr;
}

template<class To, class From>
const To* Cast(const From* Src)
{
	return Src && ((const UObject*)Src)->IsA(To::StaticClass()) ? (const To*)Src : nullptr;
}

/* Null passes through; only a non-null object of another class trips the check. */
template<class To, class From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(Result || !Src);
	return Result;
}

template<class To, class From>
To* ExactCast(From* Src)
{
	return Src && ((const UObject*)Src)->GetClass() == To::StaticClass() ? (To*)Src : nullptr;
}
