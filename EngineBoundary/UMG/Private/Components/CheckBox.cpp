/*
 * Holds a three-state check mark that code sets through the setters and the user toggles with the
 * mouse. The setters note the change and raise no event, while a completed click broadcasts
 * OnCheckStateChanged.
 */
#include "Components/CheckBox.h"

#include "UObject/ObjectChangeNotes.h"

void UCheckBox::SetIsChecked(bool InIsChecked)
{
	FObjectChangeNotes::NoteChanged(this);
	// A bool cannot express Undetermined; SetCheckedState can.
	CheckedState = InIsChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
}

void UCheckBox::SetCheckedState(ECheckBoxState InCheckedState)
{
	FObjectChangeNotes::NoteChanged(this);
	CheckedState = InCheckedState;
}

FVector2D UCheckBox::GetDesiredSize() const
{
	const FVector2D ContentSize = Super::GetDesiredSize();
	// Keeps at least 16 by 16, even without content.
	return FVector2D(FMath::Max(ContentSize.X, 16.0f), FMath::Max(ContentSize.Y, 16.0f));
}

FReply UCheckBox::SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SetCachedGeometry(MyGeometry);
	bPressed = true;
	return FReply::Handled();
}

FReply UCheckBox::SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// A release counts only after a press on this box.
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	bPressed = false;
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		// Only an unchecked box checks: a checked or undetermined one unchecks, as Slate toggles it.
		CheckedState = CheckedState == ECheckBoxState::Unchecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
		// Sent after the state is stored, so a handler reads the new value. An undetermined box
		// ends up unchecked and sends false.
		OnCheckStateChanged.Broadcast(CheckedState == ECheckBoxState::Checked);
	}
	return FReply::Handled();
}

void UCheckBox::SlateOnMouseCaptureLost()
{
	bPressed = false;
}
