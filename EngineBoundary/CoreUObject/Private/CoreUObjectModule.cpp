/*
 * Routes this library's global new and delete to the engine allocator.
 */
#include "Modules/Boilerplate/ModuleBoilerplate.h"

REPLACEMENT_OPERATOR_NEW_AND_DELETE
