#include "Tutoria/UI_TutoriaList.h"
#include "Animation/WidgetAnimation.h"
#include "Components/ScrollBox.h"

void UUI_TutoriaList::Add(UWidget* InWidget)
{
	// The scroll box's children are the list; there is nothing to hold the entry before it exists.
	if (ScrollMediaList)
	{
		ScrollMediaList->AddChild(InWidget);
	}
}

void UUI_TutoriaList::NativeConstruct()
{
	Super::NativeConstruct();

	OpenPlayListAnimation = GetNameWidgetAnimation(TEXT("OpenPlayList"));
	ClosePlayListAnimation = GetNameWidgetAnimation(TEXT("ClosePlayList"));
}

// The panel's open and shut look lives in its animations. Each pointer crossing restarts the matching one from
// its start, whatever the other is doing; the base handlers, and with them the blueprint's own pointer events,
// are skipped on purpose.
void UUI_TutoriaList::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	if (OpenPlayListAnimation)
	{
		PlayAnimation(OpenPlayListAnimation, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false);
	}
}

void UUI_TutoriaList::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	if (ClosePlayListAnimation)
	{
		PlayAnimation(ClosePlayListAnimation, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false);
	}
}
