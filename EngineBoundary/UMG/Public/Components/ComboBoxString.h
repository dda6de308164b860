// A drop-down list of strings. A user's pick raises OnSelectionChanged with OnMouseClick; picking from
// code raises it with Direct, and only when the selection changes.
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Types/SlateEnums.h"
#include "ComboBoxString.generated.h"

UCLASS()
class UMG_API UComboBoxString : public UWidget
{
	GENERATED_BODY()

public:
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
	    FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type, SelectionType);
	DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpeningEvent);

	/** The options a new combo box starts with. */
	UPROPERTY(EditAnywhere, Category = Content)
	TArray<FString> DefaultOptions;

	/** The option selected when the combo box is built; must be one of DefaultOptions. */
	UPROPERTY(EditAnywhere, Category = Content)
	FString SelectedOption;

	/** The dropped-down list is at most this high; the options past it are not shown. */
	UPROPERTY(EditAnywhere, Category = Content)
	float MaxListHeight = 450.0f;

	UPROPERTY(BlueprintAssignable, Category = Events)
	FOnSelectionChangedEvent OnSelectionChanged;

	UPROPERTY(BlueprintAssignable, Category = Events)
	FOnOpeningEvent OnOpening;

	void AddOption(const FString& Option);
	/** True when the option was there; removing the selected option clears the selection. */
	bool RemoveOption(const FString& Option);
	int32 FindOptionIndex(const FString& Option) const;
	FString GetOptionAtIndex(int32 Index) const;
	int32 GetOptionCount() const { return Options.Num(); }
	void ClearOptions();
	void ClearSelection();
	/** Selects Option when it is one of the options; raises OnSelectionChanged (Direct) when that changes the
	 * selection. */
	void SetSelectedOption(FString Option);
	void SetSelectedIndex(const int32 Index);
	FString GetSelectedOption() const;
	int32 GetSelectedIndex() const { return SelectedIndex; }
	/** True while the list is dropped down. */
	bool IsOpen() const { return bOpen; }

	/** Takes DefaultOptions and SelectedOption as the combo box's options and selection, silently, once. */
	void PostLoad() override;
	FVector2D GetDesiredSize() const override { return FVector2D(120.0f, 24.0f); }

	/**
	 * Boundary: the dropped-down list's rectangle in screen space, placed in the game window as Slate places a
	 * menu: below the box if it fits, else above, else beside it, shifted into the window. It is as wide as the box
	 * or its longest option, whichever is wider, one box-high row per option and at most MaxListHeight high.
	 */
	FGeometry GetListGeometry() const;
	/** Boundary: the rectangle of option Index's row, in screen space; rows past MaxListHeight lie below the list. */
	FGeometry GetOptionRowGeometry(int32 Index) const;
	/** Boundary: the part of option Index's row that is drawn (inside the list and the window); false for none. */
	bool GetShownOptionRow(int32 Index, FGeometry& OutShown) const;
	/** Boundary: the option row drawn under a screen point while open, or INDEX_NONE. */
	int32 GetOptionRowAt(const FVector2D& ScreenPosition) const;
	/** Boundary: the Slate application closes an open list when the user clicks elsewhere. */
	void SetIsOpen(bool bInOpen);

protected:
	FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseCaptureLost() override;
	bool SlateWantsCaptureAfterPress() const override { return true; }

private:
	friend class FSlateApplication;
	void HandleSelectionChanged(int32 NewIndex, ESelectInfo::Type SelectionType);

	TArray<FString> Options;
	int32 SelectedIndex = INDEX_NONE;
	bool bOpen = false;
	bool bPressed = false;
};
