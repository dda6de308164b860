// Output files are rewritten only when their content changes, so unchanged reflection code does
// not trigger recompiles of everything that includes it.
#pragma once

#include <string>

namespace HeaderTool
{
	enum class EWriteResult
	{
		Unchanged,
		Written,
		Failed
	};

	/** Writes Content to Path through a temporary file and a rename; a no-op when the file already holds it. */
	EWriteResult WriteFileIfChanged(const std::string& Path, const std::string& Content, std::string& OutError);

	bool ReadFile(const std::string& Path, std::string& OutContent);
}
