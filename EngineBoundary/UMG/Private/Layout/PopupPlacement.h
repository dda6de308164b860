// Where a menu (a combo box's list) opens beside its anchor, fitted into the window's client area.
#pragma once

#include "CoreMinimal.h"

namespace UMGPrivate
{
	/**
	 * The top-left corner of a popup of PopupSize for an anchor at AnchorPosition of AnchorSize, in a client area
	 * from (0, 0) to ClientSize, all in the same space: below the anchor if it fits there, else above it if it fits
	 * there, else beside it (right, or left when the right has no room); then shifted into the client area on both
	 * axes. A popup larger than the client area keeps its top-left corner in it.
	 */
	FVector2D PlacePopupFitInRect(const FVector2D& AnchorPosition, const FVector2D& AnchorSize,
	    const FVector2D& PopupSize, const FVector2D& ClientSize);
}
