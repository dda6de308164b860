// Golden-test input: a delegate nested in its class, with a namespaced-enum parameter.
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Types/SlateEnums.h"
#include "ComboBoxString.generated.h"

UCLASS()
class MINIUMG_API UComboBoxString : public UWidget
{
	GENERATED_BODY()

public:
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
	    FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type, SelectionType);

	UPROPERTY(BlueprintAssignable, Category = Events)
	FOnSelectionChangedEvent OnSelectionChanged;
};
