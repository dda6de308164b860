// Reads one header's reflected declarations. Types are only recorded here; they are resolved
// against the known types once every header of the module has been read.
#pragma once

#include "Diagnostics.h"
#include "Model.h"
#include "Tokenizer.h"

#include <string>

namespace HeaderTool
{
	/** Fills OutHeader's declarations from Source. False when a fault was reported. */
	bool ParseHeader(const std::string& Source, FHeader& OutHeader, FDiagnostics& Diagnostics);

	/** Comment and ToolTip metadata of a doc comment, as the engine records them. */
	void AddCommentMetaData(const std::string& RawComment, FMetaData& Meta);
}
