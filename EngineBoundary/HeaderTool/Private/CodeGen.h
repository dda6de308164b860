// Writes the generated code: one X.generated.h per reflected header and the module's .gen.cpp.
#pragma once

#include "Analyzer.h"
#include "Model.h"

#include <string>

namespace HeaderTool
{
	/** The text of Header's X.generated.h. */
	std::string GenerateHeaderFile(const FModule& Module, const FHeader& Header, const FTypeRegistry& Registry);
	/** The text of the module's <Module>.gen.cpp. */
	std::string GenerateModuleFile(const FModule& Module, const FTypeRegistry& Registry);
	/** A C string literal's body for Text: quotes, backslashes, control bytes and "??" escaped. */
	std::string EscapeCString(const std::string& Text);
}
