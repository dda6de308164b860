/*
 * Holds the padding that a scroll box adds around one child when it stacks and measures its rows.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "ScrollBoxSlot.generated.h"

UCLASS()
class UMG_API UScrollBoxSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Layout)
	FMargin Padding;

	void SetPadding(FMargin InPadding) { Padding = InPadding; }
};
