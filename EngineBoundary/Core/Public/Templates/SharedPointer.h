/*
 * Maps the engine's shared pointers to the standard ones; TSharedRef is a shared_ptr too, so its
 * type does not exclude null.
 */
#pragma once

#include <memory>

template<typename T>
using TSharedPtr = std::shared_ptr<T>;
template<typename T>
using TSharedRef = std::shared_ptr<T>;
template<typename T>
using TWeakPtr = std::weak_ptr<T>;

template<typename T, typename... ArgTypes>
inline TSharedPtr<T> MakeShared(ArgTypes&&... Args)
{
	return std::make_shared<T>(std::forward<ArgTypes>(Args)...);
}
