/*
 * Maps the engine's unique pointer to std::unique_ptr, which frees its object with delete.
 */
#pragma once

#include <memory>

template<typename T>
using TUniquePtr = std::unique_ptr<T>;

template<typename T, typename... ArgTypes>
inline TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return std::make_unique<T>(std::forward<ArgTypes>(Args)...);
}
