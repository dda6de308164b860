#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "UI_TutoriaBase.generated.h"

// Formatting stays off down to the end of the class: the class note below keeps the space on its middle
// line, which the reflection metadata carries, and clang-format would strip it.
// clang-format off

class UWidgetAnimation;

/** Where a player widget lives. */
enum class ETutoriaType : int32
{
	Viewport = 0, // the copy that the screen toggle adds to the viewport
	Embedded = 1, // a player placed by its owner; every player is one after construction
};

DECLARE_DELEGATE_RetVal_OneParam(bool, FSlotPlayRequest, const FString&);

/**
 * Bound by each player's construction to that player's Play, so play list entries reach the player
 * constructed last without holding a reference to it. The binding is weak.
 */
extern COURSEREEL_API FSlotPlayRequest SlotPlayRequest;

/**
 * 
 */
UCLASS()
class COURSEREEL_API UUI_TutoriaBase : public UUserWidget
{
	GENERATED_BODY()

protected:
	/**
	 * Finds the animation of this widget's blueprint named InWidgetAnimationName, ignoring case.
	 * Returns null for a widget made from a native class, or when the blueprint has no such animation.
	 */
	UWidgetAnimation* GetNameWidgetAnimation(const FString& InWidgetAnimationName) const;
};
// clang-format on
