#pragma once

#include "CoreTypes.h"

PROVIDER_API int32 ExportedAnswer();
/** Declared without PROVIDER_API: usable inside Provider only. */
int32 UnexportedAnswer();
