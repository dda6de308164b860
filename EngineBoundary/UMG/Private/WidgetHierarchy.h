// Walking widget hierarchies: the user widget a widget belongs to, and the user widgets below a widget.
#pragma once

#include "CoreMinimal.h"

class UUserWidget;
class UWidget;

namespace UMGPrivate
{
	/** The user widget whose tree holds Widget (following parent panels up to the tree's root), or null. */
	UUserWidget* GetOwningUserWidget(const UWidget* Widget);
	/**
	 * Calls Callback for every user widget in the subtree of Root (Root included), without going into
	 * those user widgets' own trees.
	 */
	void ForEachUserWidgetInSubtree(UWidget* Root, const TFunction<void(UUserWidget*)>& Callback);
	/** Runs the construction of the user widgets that Content brings into Panel when Panel is on screen. */
	void ConstructIfShown(UWidget* Panel, UWidget* Content);
	/** Runs the destruction of the user widgets that Content takes out of Panel when Panel was on screen. */
	void DestructIfShown(UWidget* Panel, UWidget* Content);
}
