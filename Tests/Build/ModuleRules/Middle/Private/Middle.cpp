/*
 * Calls Provider's exported function and adds one: 42 becomes 43.
 */
#include "MiddleApi.h"
#include "ProviderApi.h"

int32 MiddleAnswer()
{
	return ExportedAnswer() + 1;
}
