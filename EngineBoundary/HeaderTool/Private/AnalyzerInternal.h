// What the analyzer's source files share: Analyzer.cpp (names, the registry, classes),
// AnalyzerTypes.cpp (type resolution) and Manifest.cpp (manifests).
#pragma once

#include "Model.h"

#include <string>

namespace HeaderTool
{
	/** The integer kind of an enum class's underlying type ("" is int32); false for one that is not an integer. */
	bool GetUnderlyingKind(const std::string& Type, EPropertyKind& OutKind);

	inline uint64_t PropertyFlag(const char* Name)
	{
		return GetPropertyFlagValue(Name);
	}
}
