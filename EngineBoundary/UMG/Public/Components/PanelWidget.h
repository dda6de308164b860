// A widget that holds child widgets, each in a slot of the panel's slot class.
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "PanelWidget.generated.h"

class UPanelSlot;

UCLASS(Abstract)
class UMG_API UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	/**
	 * Appends Content as the last child and returns its new slot. A widget that is in another panel
	 * leaves that panel first. Null (and nothing changes) for a null widget, or when the panel takes
	 * one child and already has it.
	 */
	UPanelSlot* AddChild(UWidget* Content);
	int32 GetChildrenCount() const { return Slots.Num(); }
	UWidget* GetChildAt(int32 Index) const;
	TArray<UWidget*> GetAllChildren() const;
	int32 GetChildIndex(const UWidget* Content) const;
	bool HasChild(UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
	bool RemoveChildAt(int32 Index);
	bool RemoveChild(UWidget* Content);
	void ClearChildren();
	bool HasAnyChildren() const { return Slots.Num() > 0; }
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
	const TArray<UPanelSlot*>& GetSlots() const { return Slots; }

	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;

protected:
	virtual UClass* GetSlotClass() const;
	virtual void OnSlotAdded(UPanelSlot* InSlot) {}
	virtual void OnSlotRemoved(UPanelSlot* InSlot) {}

	UPROPERTY(Instanced)
	TArray<UPanelSlot*> Slots;

	bool bCanHaveMultipleChildren = true;
};
