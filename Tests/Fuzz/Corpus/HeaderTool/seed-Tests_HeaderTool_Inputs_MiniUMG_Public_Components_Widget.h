// Golden-test input: a widget base class with a dynamic delegate of its own.
#pragma once

#include "CoreMinimal.h"
#include "Components/Visual.h"
#include "Widget.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);

UCLASS(Abstract, BlueprintType)
class MINIUMG_API UWidget : public UVisual
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Behavior")
	uint8 bIsEnabled : 1;
};

UCLASS()
class MINIUMG_API UButton : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonClickedEvent OnClicked;
};
