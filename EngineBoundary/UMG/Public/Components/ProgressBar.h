// A bar filled to a fraction.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectChangeNotes.h"
#include "Components/Widget.h"
#include "ProgressBar.generated.h"

UCLASS()
class UMG_API UProgressBar : public UWidget
{
	GENERATED_BODY()

public:
	/** The filled fraction; drawn clamped to 0 to 1, stored as given. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Progress)
	float Percent = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Appearance)
	FLinearColor FillColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	/** While marquee, the bar shows activity without a fraction. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Progress)
	bool bIsMarquee = false;

	float GetPercent() const { return Percent; }
	void SetPercent(float InPercent)
	{
		Percent = InPercent;
		FObjectChangeNotes::NoteChanged(this);
	}
	void SetFillColorAndOpacity(FLinearColor InColor)
	{
		FillColorAndOpacity = InColor;
		FObjectChangeNotes::NoteChanged(this);
	}
	void SetIsMarquee(bool InbIsMarquee)
	{
		bIsMarquee = InbIsMarquee;
		FObjectChangeNotes::NoteChanged(this);
	}

	FVector2D GetDesiredSize() const override { return FVector2D(100.0f, 12.0f); }
};
