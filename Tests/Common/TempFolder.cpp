/*
 * Makes a uniquely named folder and deletes it on destruction.
 */
#include "TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

FTempFolder::FTempFolder(const std::string& Prefix)
{
	const std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
	// mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
	std::vector<char> Name(Template.begin(), Template.end());
	Name.push_back('\0');
	if (!mkdtemp(Name.data()))
	{
		throw std::runtime_error("cannot make a temporary folder " + Template + ": " + std::strerror(errno));
	}
	Root = Name.data();
}

FTempFolder::~FTempFolder()
{
	// With an error_code, a failed removal does not throw from the destructor.
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}
