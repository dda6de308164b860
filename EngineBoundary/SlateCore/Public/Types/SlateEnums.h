// Enumerations shared by Slate's widgets.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateEnums.generated.h"

/** How a selection was made. */
UENUM(BlueprintType)
namespace ESelectInfo
{
	enum Type
	{
		OnKeyPress,   // a key press moved the selection
		OnNavigation, // keyboard or gamepad navigation
		OnMouseClick, // the user clicked an item
		Direct,       // code set the selection
	};
}

/** How a scale box scales its content into its area. */
UENUM(BlueprintType)
namespace EStretch
{
	enum Type
	{
		None,            // the content's desired size, unscaled
		Fill,            // stretched to the whole area, its aspect lost
		ScaleToFit,      // as large as fits whole, keeping its aspect: bars where the aspects differ
		ScaleToFitX,     // as wide as the area, keeping its aspect
		ScaleToFitY,     // as high as the area, keeping its aspect
		ScaleToFill,     // covers the whole area, keeping its aspect: the overflow is cut by what clips it
		ScaleBySafeZone, // by the platform's safe zone scale (1 off-engine)
		UserSpecified,   // by the box's UserSpecifiedScale
	};
}

/** Which way a scale box may scale its content. */
UENUM(BlueprintType)
namespace EStretchDirection
{
	enum Type
	{
		Both,     // up and down
		DownOnly, // only smaller than its desired size
		UpOnly,   // only larger
	};
}
