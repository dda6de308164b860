// The widget blueprint asset "WBP_X" of package "/Game/.../WBP_X"; its class is "WBP_X_C".
#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "WidgetBlueprint.generated.h"

UCLASS()
class UMG_API UWidgetBlueprint : public UBlueprint
{
	GENERATED_BODY()
};
