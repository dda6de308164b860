#include "Tutoria/UI_TutoriaSlot.h"
#include "Components/Button.h"

UUI_TutoriaSlot::UUI_TutoriaSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UUI_TutoriaSlot::NativeConstruct()
{
	Super::NativeConstruct();

	PlayButton->OnClicked.AddUniqueDynamic(this, &UUI_TutoriaSlot::Play);
}

void UUI_TutoriaSlot::Play()
{
	// The entry knows no player: it asks whichever one was constructed last, and only while that one still
	// exists. What the player makes of the path is its own business.
	if (SlotPlayRequest.IsBound())
	{
		SlotPlayRequest.Execute(TutoriaPath);
	}
}

bool UUI_TutoriaSlot::IsIndexValid()
{
	return !TutoriaPath.IsEmpty();
}
