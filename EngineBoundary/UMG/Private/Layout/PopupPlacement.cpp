/*
 * Places a popup below its anchor, else above, else beside it, and finally shifts it into the
 * client area.
 */
#include "Layout/PopupPlacement.h"

namespace
{
	float ShiftedInto(float Position, float Size, float ClientSize)
	{
		// The outer Max wins for a popup too big to fit: size 500 in 400 gives at most -100,
		// raised to 0.
		return FMath::Max(0.0f, FMath::Min(Position, ClientSize - Size));
	}
}

FVector2D UMGPrivate::PlacePopupFitInRect(const FVector2D& AnchorPosition, const FVector2D& AnchorSize,
    const FVector2D& PopupSize, const FVector2D& ClientSize)
{
	FVector2D Corner(AnchorPosition.X, AnchorPosition.Y + AnchorSize.Y);
	if (Corner.Y + PopupSize.Y > ClientSize.Y)
	{
		Corner.Y = AnchorPosition.Y - PopupSize.Y;
		if (Corner.Y < 0.0f)
		{
			const float Right = AnchorPosition.X + AnchorSize.X;
			Corner = FVector2D(
			    Right + PopupSize.X <= ClientSize.X ? Right : AnchorPosition.X - PopupSize.X, AnchorPosition.Y);
		}
	}
	return FVector2D(
	    ShiftedInto(Corner.X, PopupSize.X, ClientSize.X), ShiftedInto(Corner.Y, PopupSize.Y, ClientSize.Y));
}
