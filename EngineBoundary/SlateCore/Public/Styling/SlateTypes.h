// Value types of Slate's widget styles.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateTypes.generated.h"

/** The state of a check box. */
UENUM(BlueprintType)
enum class ECheckBoxState : uint8
{
	Unchecked,    // not checked
	Checked,      // checked
	Undetermined, // neither: a tri-state box whose value is mixed
};
