/*
 * Walks, edits and fills the tree of widgets under RootWidget. Lookups and visits share one
 * depth-first list that has a parent before its children. Removal goes through the parent panel so
 * that its slots stay in step, and new widgets are created inside the tree but must still be
 * attached by the caller.
 */
#include "Blueprint/WidgetTree.h"

#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"

namespace
{
	void CollectWidgets(UWidget* Widget, TArray<UWidget*>& Widgets)
	{
		if (!Widget)
		{
			return;
		}
		Widgets.Add(Widget);
		// A nested user widget's own tree is its own business.
		if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (UWidget* Child : Panel->GetAllChildren())
			{
				CollectWidgets(Child, Widgets);
			}
		}
	}
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	TArray<UWidget*> Widgets;
	GetAllWidgets(Widgets);
	// If two widgets share a name, the first in depth-first order wins.
	for (UWidget* Widget : Widgets)
	{
		if (Widget->GetFName() == Name)
		{
			return Widget;
		}
	}
	return nullptr;
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	CollectWidgets(RootWidget, Widgets);
}

void UWidgetTree::ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const
{
	// The list is taken before the first call, so Predicate may add or remove widgets without
	// upsetting the loop. Widgets it adds are not visited.
	TArray<UWidget*> Widgets;
	GetAllWidgets(Widgets);
	for (UWidget* Widget : Widgets)
	{
		Predicate(Widget);
	}
}

bool UWidgetTree::RemoveWidget(UWidget* Widget)
{
	if (!Widget)
	{
		return false;
	}
	// The root sits in no panel of this tree, so it is dropped by clearing the pointer.
	if (Widget == RootWidget)
	{
		RootWidget = nullptr;
		return true;
	}
	if (UPanelWidget* Parent = Widget->GetParent())
	{
		return Parent->RemoveChild(Widget);
	}
	return false;
}

UWidget* UWidgetTree::ConstructWidget(TSubclassOf<UWidget> WidgetClass, FName WidgetName)
{
	UClass* Class = *WidgetClass;
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// User widgets have their own creation path; the others are plain objects with this tree as
	// their outer.
	if (Class->IsChildOf(UUserWidget::StaticClass()))
	{
		return UUserWidget::CreateWidgetInstance(*this, Class, WidgetName);
	}
	return NewObject<UWidget>(this, Class, WidgetName, RF_Transactional);
}

UWorld* UWidgetTree::GetWorld() const
{
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}
