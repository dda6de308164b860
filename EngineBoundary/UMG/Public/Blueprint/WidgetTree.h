// The widgets of a user widget, from its root down.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "Components/Widget.h"
#include "WidgetTree.generated.h"

UCLASS()
class UMG_API UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	UWidget* RootWidget = nullptr;

	/** The widget named Name anywhere in the tree (nested user widgets' trees not included), or null. */
	UWidget* FindWidget(const FName& Name) const;
	template<class WidgetT>
	WidgetT* FindWidget(const FName& Name) const
	{
		return Cast<WidgetT>(FindWidget(Name));
	}
	/** Every widget of the tree, parents before their children. */
	void GetAllWidgets(TArray<UWidget*>& Widgets) const;
	void ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const;
	/** Takes Widget out of the tree (out of its panel, or off the root). */
	bool RemoveWidget(UWidget* Widget);

	/** A new widget of WidgetClass inside this tree; user widget classes get their own tree built. */
	UWidget* ConstructWidget(TSubclassOf<UWidget> WidgetClass, FName WidgetName = NAME_None);
	template<class WidgetT>
	WidgetT* ConstructWidget(TSubclassOf<UWidget> WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		return Cast<WidgetT>(ConstructWidget(WidgetClass, WidgetName));
	}

	UWorld* GetWorld() const override;
};
