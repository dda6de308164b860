#include "Components/TextBlock.h"

#include "UObject/ObjectChangeNotes.h"

UTextBlock::UTextBlock(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Text shows through to what lies under it: it takes no pointer hits itself.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

void UTextBlock::SetText(FText InText)
{
	FObjectChangeNotes::NoteChanged(this);
	Text = InText;
}

FVector2D UTextBlock::GetDesiredSize() const
{
	// No font rendering off-engine: half the font size per character is the usual average width.
	const float Size = (float)FontSize;
	return FVector2D(Text.ToString().Len() * Size * 0.5f, Size * 1.25f);
}
