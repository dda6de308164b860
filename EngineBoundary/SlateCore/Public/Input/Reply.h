// What an event handler answers: whether it consumed the event.
#pragma once

#include "CoreMinimal.h"

class SLATECORE_API FReply
{
public:
	/** The event was consumed: it goes no further up the widget path. */
	static FReply Handled() { return FReply(true); }
	/** The event goes on to the next widget up the path. */
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

private:
	explicit FReply(bool bInIsHandled) : bIsHandled(bInIsHandled) {}
	bool bIsHandled;
};
