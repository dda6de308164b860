/*
 * Reads whole files and replaces outputs through a ".tmp" file beside the target, so a write that
 * fails midway leaves the old file intact.
 */
#include "OutputFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace HeaderTool
{
	bool ReadFile(const std::string& Path, std::string& OutContent)
	{
		std::ifstream Stream(Path, std::ios::binary);
		if (!Stream)
		{
			return false;
		}
		std::ostringstream Buffer;
		// An empty file sets the fail state on Buffer, not on Stream, so it still counts as read.
		Buffer << Stream.rdbuf();
		OutContent = Buffer.str();
		return !Stream.bad();
	}

	EWriteResult WriteFileIfChanged(const std::string& Path, const std::string& Content, std::string& OutError)
	{
		std::string Existing;
		// An unreadable or absent file counts as changed.
		if (ReadFile(Path, Existing) && Existing == Content)
		{
			return EWriteResult::Unchanged;
		}
		const std::string Temporary = Path + ".tmp";
		{
			std::ofstream Stream(Temporary, std::ios::binary | std::ios::trunc);
			if (!Stream)
			{
				OutError = "cannot write '" + Temporary + "': " + std::strerror(errno);
				return EWriteResult::Failed;
			}
			Stream << Content;
			// Buffered bytes may fail to reach the disk as late as close, so the check follows it.
			Stream.close();
			if (!Stream)
			{
				OutError = "cannot write '" + Temporary + "'";
				std::remove(Temporary.c_str());
				return EWriteResult::Failed;
			}
		}
		if (std::rename(Temporary.c_str(), Path.c_str()) != 0)
		{
			OutError = "cannot replace '" + Path + "': " + std::strerror(errno);
			std::remove(Temporary.c_str());
			return EWriteResult::Failed;
		}
		return EWriteResult::Written;
	}
}
