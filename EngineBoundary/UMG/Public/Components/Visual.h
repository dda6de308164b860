// The base of everything a widget tree holds: widgets and the slots that place them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "Visual.generated.h"

UCLASS(Abstract, DefaultToInstanced)
class UMG_API UVisual : public UObject
{
	GENERATED_BODY()
};
