// Where a widget is on screen: its absolute position, its local size and the scale between them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Geometry.generated.h"

USTRUCT(BlueprintType)
struct SLATECORE_API FGeometry
{
	GENERATED_BODY()

public:
	FGeometry() = default;
	/** A geometry whose top-left corner is at InAbsolutePosition, InLocalSize wide and high in local units. */
	FGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InScale = 1.0f)
	    : Size(InLocalSize), Scale(InScale), AbsolutePosition(InAbsolutePosition)
	{
	}

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return Size * Scale; }
	float GetAccumulatedLayoutTransformScale() const { return Scale; }

	FVector2D AbsoluteToLocal(FVector2D AbsoluteCoordinate) const;
	FVector2D LocalToAbsolute(FVector2D LocalCoordinate) const;
	/** True when the absolute point lies inside the rectangle (left and top edges included, right and bottom not). */
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const;

	/** The geometry of a child placed at ChildOffset (local units) with ChildSize, scaled by ChildScale. */
	FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, float ChildScale = 1.0f) const;

	bool operator==(const FGeometry& Other) const
	{
		return Size == Other.Size && Scale == Other.Scale && AbsolutePosition == Other.AbsolutePosition;
	}
	bool operator!=(const FGeometry& Other) const { return !(*this == Other); }

	FString ToString() const;

private:
	FVector2D Size = FVector2D(0.0f, 0.0f);
	float Scale = 1.0f;
	FVector2D AbsolutePosition = FVector2D(0.0f, 0.0f);
};
