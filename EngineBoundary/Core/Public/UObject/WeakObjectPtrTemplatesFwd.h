/*
 * Forward declarations that also fix the default template arguments, which may not be repeated
 * elsewhere.
 */
#pragma once

struct FWeakObjectPtr;

template<class T = class UObject, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr;
