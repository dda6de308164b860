/*
 * Keeps a list of options, the selected one and the open state of the drop-down. SelectedIndex and
 * SelectedOption describe the same choice, so adding, removing or clearing options has to keep
 * them in step. Changes of selection by index or text meet in HandleSelectionChanged, which raises
 * the event; loading and clearing bypass it.
 */
#include "Components/ComboBoxString.h"

#include "UObject/ObjectChangeNotes.h"

void UComboBoxString::PostLoad()
{
	Super::PostLoad();
	for (const FString& Option : DefaultOptions)
	{
		AddOption(Option);
	}
	// The designer's selection is taken as it is, without an event.
	SelectedIndex = SelectedOption.IsEmpty() ? INDEX_NONE : FindOptionIndex(SelectedOption);
	// A selection that matches no option is dropped, so the text never names an option that is
	// absent.
	if (SelectedIndex == INDEX_NONE)
	{
		SelectedOption.Empty();
	}
}

void UComboBoxString::AddOption(const FString& Option)
{
	FObjectChangeNotes::NoteChanged(this);
	Options.Add(Option);
}

bool UComboBoxString::RemoveOption(const FString& Option)
{
	FObjectChangeNotes::NoteChanged(this);
	// With duplicates, the first match is the one removed.
	const int32 Index = FindOptionIndex(Option);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Options.RemoveAt(Index);
	if (Index == SelectedIndex)
	{
		ClearSelection();
	}
	else if (Index < SelectedIndex)
	{
		// The options behind the removed one move down by one. With index 2 selected, removing
		// index 0 makes it 1, and the selected text stays the same.
		--SelectedIndex;
	}
	return true;
}

int32 UComboBoxString::FindOptionIndex(const FString& Option) const
{
	// The engine's string equality, which ignores case.
	for (int32 Index = 0; Index < Options.Num(); ++Index)
	{
		if (Options[Index] == Option)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FString UComboBoxString::GetOptionAtIndex(int32 Index) const
{
	return Options.IsValidIndex(Index) ? Options[Index] : FString();
}

void UComboBoxString::ClearOptions()
{
	FObjectChangeNotes::NoteChanged(this);
	Options.Empty();
	ClearSelection();
}

void UComboBoxString::ClearSelection()
{
	// Raises no OnSelectionChanged event.
	FObjectChangeNotes::NoteChanged(this);
	SelectedIndex = INDEX_NONE;
	SelectedOption.Empty();
}

void UComboBoxString::SetSelectedOption(FString Option)
{
	// Unknown text gives INDEX_NONE, which SetSelectedIndex ignores, so the old selection stays.
	SetSelectedIndex(FindOptionIndex(Option));
}

void UComboBoxString::SetSelectedIndex(const int32 Index)
{
	if (Options.IsValidIndex(Index))
	{
		HandleSelectionChanged(Index, ESelectInfo::Direct);
	}
}

FString UComboBoxString::GetSelectedOption() const
{
	return GetOptionAtIndex(SelectedIndex);
}

void UComboBoxString::HandleSelectionChanged(int32 NewIndex, ESelectInfo::Type SelectionType)
{
	FObjectChangeNotes::NoteChanged(this);
	// Choosing the current option again sends no event.
	if (NewIndex == SelectedIndex)
	{
		return;
	}
	// Both fields are set before the broadcast, so handlers see the new selection.
	SelectedIndex = NewIndex;
	SelectedOption = GetOptionAtIndex(NewIndex);
	OnSelectionChanged.Broadcast(SelectedOption, SelectionType);
}

FGeometry UComboBoxString::GetOptionRowGeometry(int32 Index) const
{
	// The list drops down below the box, one row per option, each as large as the box.
	const FGeometry& Box = GetCachedGeometry();
	// In a box 20 high, row 0 starts at 20 and row 2 at 60, measured from the top of the box.
	return Box.MakeChild(FVector2D(0.0f, Box.GetLocalSize().Y * (float)(Index + 1)), Box.GetLocalSize());
}

int32 UComboBoxString::GetOptionRowAt(const FVector2D& ScreenPosition) const
{
	// A closed list has no rows to hit.
	if (!bOpen)
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Options.Num(); ++Index)
	{
		if (GetOptionRowGeometry(Index).IsUnderLocation(ScreenPosition))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void UComboBoxString::SetIsOpen(bool bInOpen)
{
	FObjectChangeNotes::NoteChanged(this);
	bOpen = bInOpen;
}

FReply UComboBoxString::SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SetCachedGeometry(MyGeometry);
	bPressed = true;
	return FReply::Handled();
}

FReply UComboBoxString::SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	bPressed = false;
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		// The option rows are placed from the cached geometry, so it is refreshed before the list
		// opens.
		SetCachedGeometry(MyGeometry);
		if (!bOpen)
		{
			// Sent while the list is still closed, so a handler can fill in the options first.
			// Closing sends nothing here.
			OnOpening.Broadcast();
		}
		SetIsOpen(!bOpen);
	}
	return FReply::Handled();
}

void UComboBoxString::SlateOnMouseCaptureLost()
{
	bPressed = false;
}
