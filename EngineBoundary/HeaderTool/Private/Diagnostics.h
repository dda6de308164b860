// Error collection: every fault is reported as "FILE:LINE: error: message" and the run goes on,
// so one invocation shows all the faults of a module at once.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace HeaderTool
{
	class FDiagnostics
	{
	public:
		explicit FDiagnostics(std::ostream& InStream) : Stream(InStream) {}

		void Error(const std::string& File, int Line, const std::string& Message)
		{
			Stream << File << ":" << Line << ": error: " << Message << "\n";
			++NumErrors;
		}
		/** Faults that belong to no file (the command line). */
		void ToolError(const std::string& Message)
		{
			Stream << "HeaderTool: error: " << Message << "\n";
			++NumErrors;
		}
		int GetNumErrors() const { return NumErrors; }
		bool HasErrors() const { return NumErrors > 0; }

	private:
		std::ostream& Stream;
		int NumErrors = 0;
	};
}
