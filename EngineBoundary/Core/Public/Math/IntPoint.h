// A point or size in whole pixels.
#pragma once

#include "CoreTypes.h"

struct CORE_API FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;

	FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}

	bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }
	// Picks the larger of the two coordinates: (3, 7) gives 7, and GetMin gives 3. Equal
	// coordinates give that shared value.
	int32 GetMax() const { return X > Y ? X : Y; }
	int32 GetMin() const { return X < Y ? X : Y; }
};
