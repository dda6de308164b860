// A blueprint asset: the class it compiles to and the class it derives from.
#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintCore.h"
#include "Blueprint.generated.h"

UCLASS()
class ENGINE_API UBlueprint : public UBlueprintCore
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TSubclassOf<UObject> ParentClass;
};
