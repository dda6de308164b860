#include "Core/UI_TutoriaBase.h"
#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"

FSlotPlayRequest SlotPlayRequest;

UWidgetAnimation* UUI_TutoriaBase::GetNameWidgetAnimation(const FString& InWidgetAnimationName) const
{
	// Only a widget blueprint's class holds animations.
	const UWidgetBlueprintGeneratedClass* WidgetClass = Cast<UWidgetBlueprintGeneratedClass>(GetClass());
	if (!WidgetClass)
	{
		return nullptr;
	}

	// The blueprint compiler names each animation object after the animation with this suffix. Only the
	// class's own list is searched, not those of its parents.
	const FString WantedName = InWidgetAnimationName + TEXT("_INST");
	for (UWidgetAnimation* Animation : WidgetClass->Animations)
	{
		if (Animation && Animation->GetFName().ToString() == WantedName)
		{
			return Animation;
		}
	}
	return nullptr;
}
