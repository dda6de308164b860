/*
 * Provides a pair of floats with the arithmetic needed for 2D positions and sizes. The binary
 * operators return new vectors, while += and -= change the vector in place and return it for
 * chaining. Comparisons and IsZero are exact, with no tolerance for rounding.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

struct CORE_API FVector2D
{
	float X = 0.0f;
	float Y = 0.0f;

	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	/* The argument only selects this overload; the zeros come from the member initialisers. */
	explicit FVector2D(EForceInit) {}

	FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	/* Multiplies component by component and is not a dot product: (2, 3) * (4, 5) gives (8, 15). */
	FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	FVector2D operator/(float Scale) const { return FVector2D(X / Scale, Y / Scale); }
	FVector2D& operator+=(const FVector2D& V)
	{
		X += V.X;
		Y += V.Y;
		return *this;
	}
	FVector2D& operator-=(const FVector2D& V)
	{
		X -= V.X;
		Y -= V.Y;
		return *this;
	}
	bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	bool operator!=(const FVector2D& V) const { return !(*this == V); }
	bool IsZero() const { return X == 0.0f && Y == 0.0f; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
};
