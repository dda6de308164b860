/*
 * Wraps one child and reports a size that overrides, minimums and maximums can change. Each limit
 * is a value paired with a flag, and the value counts only while its flag is on. GetDesiredSize
 * applies the width and height limits to what the box asks for, while ArrangeChildren applies only
 * the aspect limits to the space actually allotted.
 */
#include "Components/SizeBox.h"

#include "UObject/ObjectChangeNotes.h"

USizeBox::USizeBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// The box itself takes no pointer hits, but its content still can.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
	bOverride_WidthOverride = 0;
	bOverride_HeightOverride = 0;
	bOverride_MinDesiredWidth = 0;
	bOverride_MinDesiredHeight = 0;
	bOverride_MaxDesiredWidth = 0;
	bOverride_MaxDesiredHeight = 0;
	bOverride_MinAspectRatio = 0;
	bOverride_MaxAspectRatio = 0;
}

// [SECTION] Setters: each turns its override on

void USizeBox::SetWidthOverride(float InWidthOverride)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_WidthOverride = 1;
	WidthOverride = InWidthOverride;
}

// Clearing switches only the flag off; the stored number stays behind, unused by the layout. The
// other Clear methods work the same way.
void USizeBox::ClearWidthOverride()
{
	bOverride_WidthOverride = 0;
}

void USizeBox::SetHeightOverride(float InHeightOverride)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_HeightOverride = 1;
	HeightOverride = InHeightOverride;
}

void USizeBox::ClearHeightOverride()
{
	bOverride_HeightOverride = 0;
}

void USizeBox::SetMinDesiredWidth(float InMinDesiredWidth)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MinDesiredWidth = 1;
	MinDesiredWidth = InMinDesiredWidth;
}

void USizeBox::ClearMinDesiredWidth()
{
	bOverride_MinDesiredWidth = 0;
}

void USizeBox::SetMinDesiredHeight(float InMinDesiredHeight)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MinDesiredHeight = 1;
	MinDesiredHeight = InMinDesiredHeight;
}

void USizeBox::ClearMinDesiredHeight()
{
	bOverride_MinDesiredHeight = 0;
}

void USizeBox::SetMaxDesiredWidth(float InMaxDesiredWidth)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MaxDesiredWidth = 1;
	MaxDesiredWidth = InMaxDesiredWidth;
}

void USizeBox::ClearMaxDesiredWidth()
{
	bOverride_MaxDesiredWidth = 0;
}

void USizeBox::SetMaxDesiredHeight(float InMaxDesiredHeight)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MaxDesiredHeight = 1;
	MaxDesiredHeight = InMaxDesiredHeight;
}

void USizeBox::ClearMaxDesiredHeight()
{
	bOverride_MaxDesiredHeight = 0;
}

void USizeBox::SetMinAspectRatio(float InMinAspectRatio)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MinAspectRatio = 1;
	MinAspectRatio = InMinAspectRatio;
}

void USizeBox::ClearMinAspectRatio()
{
	bOverride_MinAspectRatio = 0;
}

void USizeBox::SetMaxAspectRatio(float InMaxAspectRatio)
{
	FObjectChangeNotes::NoteChanged(this);
	bOverride_MaxAspectRatio = 1;
	MaxAspectRatio = InMaxAspectRatio;
}

void USizeBox::ClearMaxAspectRatio()
{
	bOverride_MaxAspectRatio = 0;
}

// [SECTION] Layout

namespace
{
	// Works out one axis. Content of 50 with a minimum of 80 and a maximum of 60 gives 80, then
	// 60.
	float DesiredAlong(float Content, bool bOverride, float Override, bool bMin, float Min, bool bMax, float Max)
	{
		// A fixed size skips both the minimum and the maximum.
		if (bOverride)
		{
			return Override;
		}
		float Size = Content;
		if (bMin)
		{
			Size = FMath::Max(Size, Min);
		}
		// The maximum wins over the minimum when the two cross.
		if (bMax)
		{
			Size = FMath::Min(Size, Max);
		}
		return Size;
	}
}

FVector2D USizeBox::GetDesiredSize() const
{
	const UWidget* Content = GetContent();
	// Without content the size starts at zero, so an override or minimum can still make an empty
	// box take up room.
	const FVector2D Desired = Content ? Content->GetDesiredSize() : FVector2D(0.0f, 0.0f);
	return FVector2D(DesiredAlong(Desired.X, bOverride_WidthOverride, WidthOverride, bOverride_MinDesiredWidth,
	                     MinDesiredWidth, bOverride_MaxDesiredWidth, MaxDesiredWidth),
	    DesiredAlong(Desired.Y, bOverride_HeightOverride, HeightOverride, bOverride_MinDesiredHeight, MinDesiredHeight,
	        bOverride_MaxDesiredHeight, MaxDesiredHeight));
}

void USizeBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	UWidget* Content = GetContent();
	if (!Content)
	{
		return;
	}
	FVector2D Size = AllottedGeometry.GetLocalSize();
	// A zero height would divide by zero below, so an empty area skips the aspect limits.
	if (Size.X > 0.0f && Size.Y > 0.0f)
	{
		const float Aspect = Size.X / Size.Y;
		if (bOverride_MaxAspectRatio && MaxAspectRatio > 0.0f && Aspect > MaxAspectRatio)
		{
			// Too wide: 400 by 100 with a maximum of 2 shrinks to 200 by 100.
			Size.X = Size.Y * MaxAspectRatio;
		}
		else if (bOverride_MinAspectRatio && MinAspectRatio > 0.0f && Aspect < MinAspectRatio)
		{
			// Too tall: 100 by 400 with a minimum of 0.5 shrinks to 100 by 200. Both cases only
			// shrink, so the child stays within the allotted area.
			Size.Y = Size.X / MinAspectRatio;
		}
	}
	// Half of the space left over goes on each side, which centres the child: 400 wide with a
	// child of 200 gives an offset of 100.
	const FVector2D Offset = (AllottedGeometry.GetLocalSize() - Size) * 0.5f;
	OutChildren.Add({Content, AllottedGeometry.MakeChild(Offset, Size)});
}
