// Golden-test input: the root of a small widget hierarchy, instanced by default.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Visual.generated.h"

UCLASS(DefaultToInstanced, Abstract)
class MINIUMG_API UVisual : public UObject
{
	GENERATED_BODY()
};
