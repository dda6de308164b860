/*
 * Maps points between absolute and local space as absolute = AbsolutePosition + local * Scale; hit
 * tests and child placement build on that mapping.
 */
#include "Layout/Geometry.h"

FVector2D FGeometry::AbsoluteToLocal(FVector2D AbsoluteCoordinate) const
{
	// A zero scale divides by 1, avoiding a division by zero.
	return (AbsoluteCoordinate - AbsolutePosition) / (Scale != 0.0f ? Scale : 1.0f);
}

FVector2D FGeometry::LocalToAbsolute(FVector2D LocalCoordinate) const
{
	return AbsolutePosition + LocalCoordinate * Scale;
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
{
	const FVector2D Local = AbsoluteToLocal(AbsoluteCoordinate);
	// Size is in local units; the right and bottom edges are outside.
	return Local.X >= 0.0f && Local.Y >= 0.0f && Local.X < Size.X && Local.Y < Size.Y;
}

FGeometry FGeometry::MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, float ChildScale) const
{
	// Scales multiply: at position 100, scale 2, child offset 10 lands at 120.
	return FGeometry(LocalToAbsolute(ChildOffset), ChildSize, Scale * ChildScale);
}

FString FGeometry::ToString() const
{
	return FString::Printf(
	    TEXT("[Abs=(%g, %g) Size=(%g, %g) Scale=%g]"), AbsolutePosition.X, AbsolutePosition.Y, Size.X, Size.Y, Scale);
}
