// Golden-test input: a namespaced enumeration, as the widget toolkit declares selection causes.
#pragma once

#include "CoreMinimal.h"
#include "SlateEnums.generated.h"

UENUM()
namespace ESelectInfo
{
	enum Type
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct
	};
}
