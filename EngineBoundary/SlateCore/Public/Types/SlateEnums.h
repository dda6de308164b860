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
