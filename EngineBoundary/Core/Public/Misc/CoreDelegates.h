// Process-wide events of the engine loop.
#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"

class CORE_API FCoreDelegates
{
public:
	/** Raised at the end of every engine frame, once everything of the frame has ticked. Game thread. */
	static FSimpleMulticastDelegate OnEndFrame;
};
