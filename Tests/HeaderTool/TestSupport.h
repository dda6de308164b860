// Helpers of the HeaderTool tests: scratch folders, files, running the tool in-process, line diffs.
#pragma once

#include "TempFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace HeaderToolTest
{
	/** The Tests/HeaderTool folder (inputs and golden files). */
	std::filesystem::path GetTestDir();

	/** A fresh folder under the system's temporary folder, removed with the object. */
	class FScratchDir : public FTempFolder
	{
	public:
		FScratchDir() : FTempFolder("headertool-test") {}
	};

	std::string ReadText(const std::filesystem::path& Path);
	void WriteText(const std::filesystem::path& Path, const std::string& Text);
	/** Every regular file under Dir, by path relative to it. */
	std::map<std::string, std::string> ReadTree(const std::filesystem::path& Dir);
	/** The headers under Dir, sorted, as absolute paths. */
	std::vector<std::string> FindHeaders(const std::filesystem::path& Dir);

	struct FRunResult
	{
		int ExitCode = 0;
		std::string Errors;
	};
	FRunResult RunTool(const std::vector<std::string>& Args);

	/** A unified-style diff of two texts by lines, for failure messages; "" when equal. */
	std::string DiffLines(const std::string& Expected, const std::string& Actual);
}
