#include "Components/ScaleBox.h"

UScaleBox::UScaleBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

float UScaleBox::GetContentScale(const FVector2D& AreaSize) const
{
	const UWidget* Content = GetContent();
	const FVector2D Desired = Content ? Content->GetDesiredSize() : FVector2D(0.0f, 0.0f);
	// An axis the content asks nothing of cannot say how far to scale: the other decides, or nothing does.
	const bool bHasX = Desired.X > 0.0f;
	const bool bHasY = Desired.Y > 0.0f;
	const float ScaleX = bHasX ? AreaSize.X / Desired.X : 0.0f;
	const float ScaleY = bHasY ? AreaSize.Y / Desired.Y : 0.0f;
	float Scale = 1.0f;
	switch (Stretch)
	{
		case EStretch::ScaleToFit:
			Scale = bHasX && bHasY ? FMath::Min(ScaleX, ScaleY) : bHasX ? ScaleX : bHasY ? ScaleY : 1.0f;
			break;
		case EStretch::ScaleToFill:
			Scale = bHasX || bHasY ? FMath::Max(ScaleX, ScaleY) : 1.0f;
			break;
		case EStretch::ScaleToFitX:
			Scale = bHasX ? ScaleX : 1.0f;
			break;
		case EStretch::ScaleToFitY:
			Scale = bHasY ? ScaleY : 1.0f;
			break;
		case EStretch::UserSpecified:
			Scale = UserSpecifiedScale;
			break;
		default: // None, Fill (which sizes rather than scales) and the safe zone, whose scale is 1 off-engine
			Scale = 1.0f;
			break;
	}
	if (StretchDirection == EStretchDirection::DownOnly)
	{
		Scale = FMath::Min(Scale, 1.0f);
	}
	else if (StretchDirection == EStretchDirection::UpOnly)
	{
		Scale = FMath::Max(Scale, 1.0f);
	}
	return FMath::IsFinite(Scale) && Scale > 0.0f ? Scale : 0.0f;
}

void UScaleBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	UWidget* Content = GetContent();
	if (!Content)
	{
		return;
	}
	const FVector2D Area = AllottedGeometry.GetLocalSize();
	if (Stretch == EStretch::Fill)
	{
		OutChildren.Add({Content, AllottedGeometry.MakeChild(FVector2D(0.0f, 0.0f), Area)});
		return;
	}
	const float Scale = GetContentScale(Area);
	const FVector2D Desired = Content->GetDesiredSize();
	// Centred: the bars (or the overflow) split evenly between the two sides.
	const FVector2D Offset = (Area - Desired * Scale) * 0.5f;
	OutChildren.Add({Content, AllottedGeometry.MakeChild(Offset, Desired, Scale)});
}
