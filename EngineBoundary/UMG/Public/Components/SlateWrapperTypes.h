// Types that UMG widgets share with their blueprints.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateWrapperTypes.generated.h"

/** Whether a widget is shown, takes space in its panel and takes pointer hits. */
UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
	Visible,              // shown, and it and its children take hits
	Collapsed,            // not shown and takes no space
	Hidden,               // not shown but takes its space
	HitTestInvisible,     // shown; neither it nor its children take hits
	SelfHitTestInvisible, // shown; its children take hits, it does not
};
