// A horizontal slider: a user's drag sets its value from the pointer; code sets it silently.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectChangeNotes.h"
#include "Components/Widget.h"
#include "Slider.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMouseCaptureBeginEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMouseCaptureEndEvent);

UCLASS()
class UMG_API USlider : public UWidget
{
	GENERATED_BODY()

public:
	/** In MinValue to MaxValue. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	float Value = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	float MinValue = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	float MaxValue = 1.0f;

	/** The step of keyboard and gamepad changes; a pointer drag is not stepped. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Interaction)
	float StepSize = 0.01f;

	/** A locked slider ignores the pointer. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Interaction)
	bool bLocked = false;

	/** Raised for each value a user's press or drag commits, also an unchanged one; never for a value set from code. */
	UPROPERTY(BlueprintAssignable, Category = "Widget Event")
	FOnFloatValueChangedEvent OnValueChanged;

	/** The user pressed the slider; raised before the press changes the value. */
	UPROPERTY(BlueprintAssignable, Category = "Widget Event")
	FOnMouseCaptureBeginEvent OnMouseCaptureBegin;

	/** The user released the slider (or lost it). */
	UPROPERTY(BlueprintAssignable, Category = "Widget Event")
	FOnMouseCaptureEndEvent OnMouseCaptureEnd;

	float GetValue() const { return Value; }
	/**
	 * Silent: does not raise OnValueChanged. Stored as given (only the drawn thumb keeps to the range), except
	 * that it stays finite: NaN is ignored, an infinity becomes the largest float. So do the range's setters.
	 */
	void SetValue(float InValue);
	/** The value as a fraction of the range, 0 to 1. */
	float GetNormalizedValue() const;
	void SetMinValue(float InValue);
	void SetMaxValue(float InValue);
	void SetStepSize(float InValue)
	{
		StepSize = InValue;
		FObjectChangeNotes::NoteChanged(this);
	}
	void SetLocked(bool InLocked)
	{
		bLocked = InLocked;
		FObjectChangeNotes::NoteChanged(this);
	}
	/** True while a user's drag holds the slider. */
	bool IsDragging() const { return bDragging; }

	FVector2D GetDesiredSize() const override { return FVector2D(100.0f, 16.0f); }

	/** Boundary: the screen point of the slider laid out at Geometry that a press maps to Fraction of the range. */
	static FVector2D GetTrackPoint(const FGeometry& Geometry, float Fraction);

protected:
	FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseCaptureLost() override;
	bool SlateWantsCaptureAfterPress() const override { return true; }

private:
	float ValueFromPosition(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;
	/** A user's value: stored and broadcast. */
	void CommitValue(float NewValue);
	void EndDrag();
	bool bDragging = false;
};
