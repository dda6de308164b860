// HeaderTool's entry point, callable in-process so tests can run it without a child process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace HeaderTool
{
	/**
	 * Runs HeaderTool with the command-line arguments Args (without the program name):
	 *   --module NAME --package /Script/NAME --api NAME_API --module-root DIR --out GENDIR
	 *   [--manifest-out FILE] [--manifest DEP.reflection.json ...] HEADER...
	 * Faults go to ErrorStream as "FILE:LINE: error: message". Returns 0 on success, 1 on any fault
	 * (then no output is written). Outputs whose content is unchanged are left untouched.
	 */
	int RunHeaderTool(const std::vector<std::string>& Args, std::ostream& ErrorStream);
}
