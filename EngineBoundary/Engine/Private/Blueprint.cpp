// The blueprint classes have no behaviour of their own; their code is generated.
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
