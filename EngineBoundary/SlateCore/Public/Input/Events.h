// Input events as widgets receive them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Events.generated.h"

/** A pointer (mouse) event: where the pointer is, where it was at the previous event, and the button state. */
USTRUCT(BlueprintType)
struct SLATECORE_API FPointerEvent
{
	GENERATED_BODY()

public:
	FPointerEvent() = default;
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
	    bool bInLeftMouseButtonDown = false, uint32 InPointerIndex = 0)
	    : ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InLastScreenSpacePosition),
	      CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition), PointerIndex(InPointerIndex),
	      bLeftMouseButtonDown(bInLeftMouseButtonDown)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	/** How far the pointer moved since the previous pointer event. */
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	uint32 GetPointerIndex() const { return PointerIndex; }
	uint32 GetUserIndex() const { return 0; }
	float GetWheelDelta() const { return 0.0f; }
	bool IsTouchEvent() const { return false; }
	/** The boundary's pointer has one button, the left one. */
	bool IsLeftMouseButtonDown() const { return bLeftMouseButtonDown; }

private:
	FVector2D ScreenSpacePosition = FVector2D(0.0f, 0.0f);
	FVector2D LastScreenSpacePosition = FVector2D(0.0f, 0.0f);
	FVector2D CursorDelta = FVector2D(0.0f, 0.0f);
	uint32 PointerIndex = 0;
	bool bLeftMouseButtonDown = false;
};
