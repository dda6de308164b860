// Space around the four sides of a widget or a slot.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Margin.generated.h"

// Four independent sides in plain floats; no constructor or operator clamps them, so negative
// values are kept and count in the sums.
USTRUCT(BlueprintType)
struct SLATECORE_API FMargin
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Left = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Top = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Right = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	float Bottom = 0.0f;

	FMargin() = default;
	// Not explicit, so a bare number converts to a margin: 4 puts 4 on each side and takes 8 x 8
	// in total.
	FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin)
	{
	}
	// Each value goes to both opposite sides, so (10, 5) takes 20 across and 10 down.
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(float InLeft, float InTop, float InRight, float InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	/** The width and height the margin takes. */
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	// One axis of GetDesiredSize: sides (1, 2, 3, 4) give 4 horizontally and 6 vertically.
	float GetTotalSpaceAlong(bool bHorizontal) const { return bHorizontal ? Left + Right : Top + Bottom; }

	FMargin operator+(const FMargin& Other) const
	{
		return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom);
	}
	// Works side by side and may go below zero: 2 minus 5 leaves -3.
	FMargin operator-(const FMargin& Other) const
	{
		return FMargin(Left - Other.Left, Top - Other.Top, Right - Other.Right, Bottom - Other.Bottom);
	}
	FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	bool operator==(const FMargin& Other) const
	{
		// Exact float comparison without tolerance, so margins that differ only by rounding are
		// unequal.
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	bool operator!=(const FMargin& Other) const { return !(*this == Other); }
};
