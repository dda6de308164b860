/*
 * Returns 42 through an exported function that forwards to an unexported one.
 */
#include "ProviderApi.h"

int32 ExportedAnswer()
{
	return UnexportedAnswer();
}

int32 UnexportedAnswer()
{
	return 42;
}
