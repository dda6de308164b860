// A check box: a user's click toggles it and raises OnCheckStateChanged; code sets it silently.
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Styling/SlateTypes.h"
#include "CheckBox.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCheckBoxComponentStateChanged, bool, bIsChecked);

UCLASS()
class UMG_API UCheckBox : public UContentWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	ECheckBoxState CheckedState = ECheckBoxState::Unchecked;

	/** Raised with the new state after a user's click, never for a state set from code. */
	UPROPERTY(BlueprintAssignable, Category = "CheckBox|Event")
	FOnCheckBoxComponentStateChanged OnCheckStateChanged;

	bool IsPressed() const { return bPressed; }
	bool IsChecked() const { return CheckedState == ECheckBoxState::Checked; }
	ECheckBoxState GetCheckedState() const { return CheckedState; }
	/** Silent: does not raise OnCheckStateChanged. */
	void SetIsChecked(bool InIsChecked);
	/** Silent: does not raise OnCheckStateChanged. */
	void SetCheckedState(ECheckBoxState InCheckedState);

	FVector2D GetDesiredSize() const override;

protected:
	FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseCaptureLost() override;
	bool SlateWantsCaptureAfterPress() const override { return true; }

private:
	bool bPressed = false;
};
