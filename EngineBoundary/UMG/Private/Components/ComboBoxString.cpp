/*
 * Keeps a combo box's options and selection, and works out where its dropped-down list and rows
 * lie on screen. The selection is held as an index and a string, and removing an option moves the
 * index along with the entry it points to. A press and release over the box toggles the list,
 * after which the Slate application asks for the row under the next press and hands it to
 * HandleSelectionChanged. List geometry is worked out afresh for each query from the cached box
 * geometry, so that has to be current.
 */
#include "Components/ComboBoxString.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Layout/PopupPlacement.h"
#include "UObject/ObjectChangeNotes.h"

#include <limits>

void UComboBoxString::PostLoad()
{
	Super::PostLoad();
	for (const FString& Option : DefaultOptions)
	{
		AddOption(Option);
	}
	// The designer's selection is taken as it is, without an event.
	SelectedIndex = SelectedOption.IsEmpty() ? INDEX_NONE : FindOptionIndex(SelectedOption);
	// A saved selection that matches no option is dropped, so the string is not left set beside an
	// index of INDEX_NONE.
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
		// Entries after the removed one move down by one: with index 3 selected, removing index 1
		// makes it 2. The selected entry is still the same, so no event is raised.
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
	FObjectChangeNotes::NoteChanged(this);
	SelectedIndex = INDEX_NONE;
	SelectedOption.Empty();
}

void UComboBoxString::SetSelectedOption(FString Option)
{
	// Text that matches no option gives INDEX_NONE, which SetSelectedIndex ignores, so the old
	// selection stays.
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
	// Read through the index, as SelectedOption may differ in letter case from the matching option
	// after PostLoad. INDEX_NONE gives an empty string.
	return GetOptionAtIndex(SelectedIndex);
}

void UComboBoxString::HandleSelectionChanged(int32 NewIndex, ESelectInfo::Type SelectionType)
{
	FObjectChangeNotes::NoteChanged(this);
	if (NewIndex == SelectedIndex)
	{
		return;
	}
	// Both fields are set before the broadcast, so a handler that queries the box sees the new
	// selection.
	SelectedIndex = NewIndex;
	SelectedOption = GetOptionAtIndex(NewIndex);
	OnSelectionChanged.Broadcast(SelectedOption, SelectionType);
}

// [SECTION] The dropped-down list

namespace
{
	/** A row's text sits this far in from each side of the row. */
	constexpr float RowTextInset = 6.0f;

	/** The game window's client area, which the list is fitted into; unbounded without a game viewport. */
	FVector2D GetClientAreaSize()
	{
		FVector2D Size(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
		if (const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport : nullptr)
		{
			Viewport->GetViewportSize(Size);
		}
		return Size;
	}

	/** The part of A inside B, both in screen space; false when they do not overlap. */
	bool IntersectGeometry(const FGeometry& A, const FGeometry& B, FGeometry& OutOverlap)
	{
		const FVector2D AEnd = A.GetAbsolutePosition() + A.GetAbsoluteSize();
		const FVector2D BEnd = B.GetAbsolutePosition() + B.GetAbsoluteSize();
		const FVector2D Min(FMath::Max(A.GetAbsolutePosition().X, B.GetAbsolutePosition().X),
		    FMath::Max(A.GetAbsolutePosition().Y, B.GetAbsolutePosition().Y));
		const FVector2D Max(FMath::Min(AEnd.X, BEnd.X), FMath::Min(AEnd.Y, BEnd.Y));
		if (Max.X <= Min.X || Max.Y <= Min.Y)
		{
			return false;
		}
		// The geometry is built from a local size and a scale, so an overlap 60 pixels wide at
		// scale 2 is stored as 30.
		const float Scale = A.GetAccumulatedLayoutTransformScale();
		OutOverlap = FGeometry(Min, (Max - Min) / Scale, Scale);
		return true;
	}
}

FGeometry UComboBoxString::GetListGeometry() const
{
	const FGeometry& Box = GetCachedGeometry();
	const FVector2D BoxSize = Box.GetLocalSize();
	// The longest option measured as a text block measures its text: half the font size a character, at the
	// font the rows are drawn with (0.45 of their height).
	int32 LongestOption = 0;
	for (const FString& Option : Options)
	{
		LongestOption = FMath::Max(LongestOption, Option.Len());
	}
	// At a row height of 40, 20 characters need 20 * 40 * 0.45 * 0.5 = 180, plus 12 for the
	// insets, so 192. A wider box keeps its own width.
	const float ContentWidth = (float)LongestOption * BoxSize.Y * 0.45f * 0.5f + 2.0f * RowTextInset;
	const FVector2D ListSize(FMath::Max(BoxSize.X, ContentWidth),
	    FMath::Max(0.0f, FMath::Min(MaxListHeight, BoxSize.Y * (float)Options.Num())));
	const float Scale = Box.GetAccumulatedLayoutTransformScale();
	// Placement compares screen-space sizes, hence the scaled ListSize; the returned geometry
	// keeps the local size beside the scale.
	const FVector2D Corner = UMGPrivate::PlacePopupFitInRect(
	    Box.GetAbsolutePosition(), Box.GetAbsoluteSize(), ListSize * Scale, GetClientAreaSize());
	return FGeometry(Corner, ListSize, Scale);
}

FGeometry UComboBoxString::GetOptionRowGeometry(int32 Index) const
{
	const float RowHeight = GetCachedGeometry().GetLocalSize().Y;
	const FGeometry List = GetListGeometry();
	return List.MakeChild(FVector2D(0.0f, RowHeight * (float)Index), FVector2D(List.GetLocalSize().X, RowHeight));
}

bool UComboBoxString::GetShownOptionRow(int32 Index, FGeometry& OutShown) const
{
	if (!Options.IsValidIndex(Index))
	{
		return false;
	}
	// Rows can reach past a list cut off by MaxListHeight, and the list past the client area, so
	// the row is clipped by both.
	FGeometry InList;
	return IntersectGeometry(GetOptionRowGeometry(Index), GetListGeometry(), InList) &&
	       IntersectGeometry(InList, FGeometry(FVector2D(0.0f, 0.0f), GetClientAreaSize()), OutShown);
}

int32 UComboBoxString::GetOptionRowAt(const FVector2D& ScreenPosition) const
{
	if (!bOpen)
	{
		return INDEX_NONE;
	}
	// Rows stack from the list's top, so the row under a point is found from its height alone.
	const FGeometry List = GetListGeometry();
	const float RowHeight = GetCachedGeometry().GetAbsoluteSize().Y;
	if (RowHeight <= 0.0f || !List.IsUnderLocation(ScreenPosition))
	{
		return INDEX_NONE;
	}
	// With the list's top at 100 and rows 30 high on screen, a Y of 175 gives floor(2.5), so row
	// 2.
	const int32 Index = FMath::FloorToInt((ScreenPosition.Y - List.GetAbsolutePosition().Y) / RowHeight);
	FGeometry Shown;
	return GetShownOptionRow(Index, Shown) && Shown.IsUnderLocation(ScreenPosition) ? Index : INDEX_NONE;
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
	// A release counts only after a press on this box. If the pointer has left the box by then,
	// the release is handled but toggles nothing.
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	bPressed = false;
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		SetCachedGeometry(MyGeometry);
		// Handlers run before the list is toggled open, so options they add are already there when
		// it is laid out.
		if (!bOpen)
		{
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
