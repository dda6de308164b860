/*
 * Holds the state shared by widgets and reaches the parent panel through the slot the widget sits
 * in.
 */
#include "Components/Widget.h"

#include "UObject/ObjectChangeNotes.h"

#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	FObjectChangeNotes::NoteChanged(this);
	Visibility = InVisibility;
}

bool UWidget::IsVisible() const
{
	return Visibility != ESlateVisibility::Collapsed && Visibility != ESlateVisibility::Hidden;
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	FObjectChangeNotes::NoteChanged(this);
	RenderOpacity = InOpacity;
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	FObjectChangeNotes::NoteChanged(this);
	bIsEnabled = bInIsEnabled;
}

UPanelWidget* UWidget::GetParent() const
{
	// A widget without a slot has no parent, which makes RemoveFromParent do nothing.
	return Slot ? Slot->Parent : nullptr;
}

void UWidget::RemoveFromParent()
{
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}
