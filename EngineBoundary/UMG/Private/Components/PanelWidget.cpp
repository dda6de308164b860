/*
 * Holds a panel's children through slot objects: the panel lists the slots, each slot points to
 * its content and its panel, and the content points back to its slot. AddChild sets up these links
 * and RemoveChildAt undoes them; the other removal methods go through it. UContentWidget allows a
 * single child, so new content can only go in once the old is cleared.
 */
#include "Components/PanelWidget.h"
#include "UObject/ObjectChangeNotes.h"

#include "Components/ContentWidget.h"
#include "Components/PanelSlot.h"
#include "WidgetHierarchy.h"

// [SECTION] UPanelWidget

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	if (!Content || Content == this)
	{
		return nullptr;
	}
	// Checked before Content leaves its old parent, so a full single-child panel refuses the
	// widget without detaching it from where it is.
	if (!bCanHaveMultipleChildren && Slots.Num() > 0)
	{
		return nullptr;
	}
	// A widget lives in one panel at a time.
	Content->RemoveFromParent();

	UPanelSlot* PanelSlot =
	    NewObject<UPanelSlot>(this, GetSlotClass(), NAME_None, HasAnyFlags(RF_Transient) ? RF_Transient : RF_NoFlags);
	if (!PanelSlot)
	{
		return nullptr;
	}
	PanelSlot->Content = Content;
	PanelSlot->Parent = this;
	Content->Slot = PanelSlot;
	Slots.Add(PanelSlot);
	FObjectChangeNotes::NoteChanged(this);
	FObjectChangeNotes::NoteStructureChanged(this);
	// The links are complete by now, so the hook and the construction see the child in place.
	OnSlotAdded(PanelSlot);
	UMGPrivate::ConstructIfShown(this, Content);
	return PanelSlot;
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content : nullptr;
}

// Null and empty slots are skipped, so a position in this array can differ from the index
// GetChildAt takes.
TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	TArray<UWidget*> Children;
	for (UPanelSlot* PanelSlot : Slots)
	{
		if (PanelSlot && PanelSlot->Content)
		{
			Children.Add(PanelSlot->Content);
		}
	}
	return Children;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Slots[Index] && Slots[Index]->Content == Content)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return false;
	}
	UPanelSlot* PanelSlot = Slots[Index];
	Slots.RemoveAt(Index);
	FObjectChangeNotes::NoteChanged(this);
	FObjectChangeNotes::NoteStructureChanged(this);
	UWidget* Content = PanelSlot ? PanelSlot->Content : nullptr;
	if (PanelSlot)
	{
		// Called while the slot still has its Content and Parent, though it has already left
		// Slots.
		OnSlotRemoved(PanelSlot);
		PanelSlot->Content = nullptr;
		PanelSlot->Parent = nullptr;
	}
	if (Content)
	{
		Content->Slot = nullptr;
		UMGPrivate::DestructIfShown(this, Content);
	}
	return true;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	const int32 Index = GetChildIndex(Content);
	return Index != INDEX_NONE && RemoveChildAt(Index);
}

void UPanelWidget::ClearChildren()
{
	// Goes from last to first, so a removal does not shift the indices still to be visited.
	for (int32 Index = Slots.Num() - 1; Index >= 0; --Index)
	{
		RemoveChildAt(Index);
	}
}

void UPanelWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	// A plain panel overlays its children on its whole area.
	for (UWidget* Child : GetAllChildren())
	{
		OutChildren.Add({Child, AllottedGeometry.MakeChild(FVector2D(0.0f, 0.0f), AllottedGeometry.GetLocalSize())});
	}
}

// [SECTION] UContentWidget

UContentWidget::UContentWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bCanHaveMultipleChildren = false;
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	// Without this AddChild would refuse the new content. Passing null just empties the widget and
	// returns null.
	ClearChildren();
	return AddChild(Content);
}

FVector2D UContentWidget::GetDesiredSize() const
{
	const UWidget* Content = GetContent();
	return Content ? Content->GetDesiredSize() : FVector2D(0.0f, 0.0f);
}
