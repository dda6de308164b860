// A line of text.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectChangeNotes.h"
#include "Components/Widget.h"
#include "TextBlock.generated.h"

UCLASS()
class UMG_API UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UTextBlock(const FObjectInitializer& ObjectInitializer);

	// Carries no Blueprint access specifier, so blueprints cannot read or write the property
	// directly.
	UPROPERTY(EditAnywhere, Category = Content)
	FText Text;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	FLinearColor ColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	/** Font size in points; the boundary uses it only for the desired size. */
	UPROPERTY(EditAnywhere, Category = Appearance)
	int32 FontSize = 24;

	// Virtual, so a subclass can act on new text; assigning Text directly would bypass such an
	// override.
	virtual void SetText(FText InText);
	FText GetText() const { return Text; }
	void SetColorAndOpacity(FLinearColor InColorAndOpacity)
	{
		// Replaces the alpha as well, so an opacity set earlier through SetOpacity is lost.
		ColorAndOpacity = InColorAndOpacity;
		FObjectChangeNotes::NoteChanged(this);
	}
	void SetOpacity(float InOpacity)
	{
		// Red, green and blue stay as they were.
		ColorAndOpacity.A = InOpacity;
		FObjectChangeNotes::NoteChanged(this);
	}

	FVector2D GetDesiredSize() const override;
};
