/*
 * Climbs panel slots to find the user widget that owns a widget, and descends panels to find the
 * user widgets below one. Content entering or leaving a panel uses both: it is constructed or
 * destructed only while the panel's owner is itself constructed.
 */
#include "WidgetHierarchy.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Templates/Casts.h"

UUserWidget* UMGPrivate::GetOwningUserWidget(const UWidget* Widget)
{
	const UWidget* Top = Widget;
	while (Top && Top->Slot && Top->Slot->Parent)
	{
		Top = Top->Slot->Parent;
	}
	if (!Top)
	{
		return nullptr;
	}
	// The climb ended at a widget with no parent panel. It must also be its tree's root: a
	// detached widget may still have the tree as its outer, yet belongs to no user widget.
	UWidgetTree* Tree = Cast<UWidgetTree>(Top->GetOuter());
	if (!Tree || Tree->RootWidget != Top)
	{
		return nullptr;
	}
	return Cast<UUserWidget>(Tree->GetOuter());
}

void UMGPrivate::ForEachUserWidgetInSubtree(UWidget* Root, const TFunction<void(UUserWidget*)>& Callback)
{
	if (!Root)
	{
		return;
	}
	if (UUserWidget* UserWidget = Cast<UUserWidget>(Root))
	{
		Callback(UserWidget);
		return;
	}
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Root))
	{
		// The callback may change the panel (a construction that adds children): walk a snapshot.
		const TArray<UWidget*> Children = Panel->GetAllChildren();
		for (UWidget* Child : Children)
		{
			ForEachUserWidgetInSubtree(Child, Callback);
		}
	}
}

void UMGPrivate::ConstructIfShown(UWidget* Panel, UWidget* Content)
{
	UUserWidget* Owner = GetOwningUserWidget(Panel);
	if (Owner && Owner->IsConstructed())
	{
		ForEachUserWidgetInSubtree(Content, [](UUserWidget* UserWidget) { UserWidget->ConditionalNativeConstruct(); });
	}
}

void UMGPrivate::DestructIfShown(UWidget* Panel, UWidget* Content)
{
	// Looked up from Panel, not Content, so the owner is found even if Content has already left
	// its slot.
	UUserWidget* Owner = GetOwningUserWidget(Panel);
	if (Owner && Owner->IsConstructed())
	{
		ForEachUserWidgetInSubtree(Content, [](UUserWidget* UserWidget) { UserWidget->ConditionalNativeDestruct(); });
	}
}
