/*
 * Calls, from another module, the function ProviderApi.h declares without PROVIDER_API.
 */
#include "ProviderApi.h"

USESUNEXPORTED_API int32 UsesUnexportedAnswer()
{
	return UnexportedAnswer();
}
