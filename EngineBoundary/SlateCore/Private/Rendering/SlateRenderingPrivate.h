// What SlateCore's rendering files share.
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogSlateRendering, Log, All);
