// Everything of the object system a module usually needs.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/ScriptMacros.h"
#include "UObject/UObjectIterator.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
