// A folder of a test's or a benchmark's own under the system's temporary folder ($TMPDIR, else /tmp), made
// with mkdtemp so that no two runs share it, and removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

class FTempFolder
{
public:
	/** Makes "<temporary folder>/<Prefix>-XXXXXX"; Prefix names what the folder is for. Throws when it cannot. */
	explicit FTempFolder(const std::string& Prefix = "coursereel-test");
	~FTempFolder();
	FTempFolder(const FTempFolder&) = delete;
	FTempFolder& operator=(const FTempFolder&) = delete;

	const std::filesystem::path& Path() const { return Root; }
	/** The folder as text, without a trailing "/". */
	std::string String() const { return Root.string(); }
	/** A path inside the folder. */
	std::filesystem::path operator/(const std::string& RelativePath) const { return Root / RelativePath; }

private:
	std::filesystem::path Root;
};
