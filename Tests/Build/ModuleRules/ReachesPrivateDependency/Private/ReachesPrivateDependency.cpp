/*
 * Calls Provider directly as well as through Middle: 43 + 42 gives 85.
 */
#include "MiddleApi.h"
#include "ProviderApi.h"

REACHESPRIVATEDEPENDENCY_API int32 ReachesPrivateDependencyAnswer()
{
	return MiddleAnswer() + ExportedAnswer();
}
