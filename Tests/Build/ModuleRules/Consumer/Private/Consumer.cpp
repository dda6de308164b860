/*
 * Adds Provider's answer to Middle's: 42 + 43 gives 85.
 */
#include "MiddleApi.h"
#include "ProviderApi.h"

CONSUMER_API int32 ConsumerAnswer()
{
	return ExportedAnswer() + MiddleAnswer();
}
