// What places a widget in its parent panel; panels with layout data use a subclass.
#pragma once

#include "CoreMinimal.h"
#include "Components/Visual.h"
#include "PanelSlot.generated.h"

class UPanelWidget;
class UWidget;

UCLASS()
class UMG_API UPanelSlot : public UVisual
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	UPanelWidget* Parent = nullptr;

	UPROPERTY(Transient)
	UWidget* Content = nullptr;
};
