/*
 * Exports MiddleAnswer without including Provider's header, which Middle.cpp includes for itself.
 */
#pragma once

#include "CoreTypes.h"

MIDDLE_API int32 MiddleAnswer();
