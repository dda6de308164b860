/*
 * Maps both engine callable wrappers to std::function, so each owns its callable.
 */
#pragma once

#include <functional>

template<typename FuncType>
using TFunction = std::function<FuncType>;

template<typename FuncType>
using TFunctionRef = std::function<FuncType>;
