#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,       // logged, then the process stops
		Error,       // something failed
		Warning,     // something is suspicious
		Display,     // shown to the user
		Log,         // written to the log
		Verbose,     // detail, off by default
		VeryVerbose, // more detail
		All = VeryVerbose,
	};
}
