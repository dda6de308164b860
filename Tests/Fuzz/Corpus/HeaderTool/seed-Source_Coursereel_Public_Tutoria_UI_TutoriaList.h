#pragma once

#include "CoreMinimal.h"
#include "Core/UI_TutoriaBase.h"
#include "UI_TutoriaList.generated.h"

// Formatting stays off down to the end of the class: the class note below keeps the space on its middle
// line, which the reflection metadata carries, and clang-format would strip it.
// clang-format off

class UScrollBox;
class UWidget;
class UWidgetAnimation;

/**
 * 
 */
UCLASS()
class COURSEREEL_API UUI_TutoriaList : public UUI_TutoriaBase
{
	GENERATED_BODY()

public:
	/** Appends InWidget as the last entry; does nothing while the widget tree is not built. */
	void Add(UWidget* InWidget);

protected:
	virtual void NativeConstruct() override;
	virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

private:
	UPROPERTY(meta = (BindWidget))
	UScrollBox* ScrollMediaList;

protected:
	UPROPERTY()
	UWidgetAnimation* OpenPlayListAnimation;

	UPROPERTY()
	UWidgetAnimation* ClosePlayListAnimation;
};
// clang-format on
