/*
 * Defines the shared vector, point and colour constants and converts colours between byte and
 * float channels.
 */
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"

#include <cmath>

const FVector2D FVector2D::ZeroVector(0.0f, 0.0f);
const FIntPoint FIntPoint::ZeroValue(0, 0);
const FVector2D FVector2D::UnitVector(1.0f, 1.0f);

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);

const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f, 1.0f);

// Maps 0..255 linearly to 0..1, with no gamma step.
FLinearColor::FLinearColor(const FColor& Color)
    : R(Color.R / 255.0f), G(Color.G / 255.0f), B(Color.B / 255.0f), A(Color.A / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	auto ToByte = [](float Value)
	{
		// Clamping keeps the value within a byte, and rounding sends 0.5 (127.5) to 128. It also
		// brings a byte divided by 255 back to the same byte.
		return (uint8)std::lround(FMath::Clamp(Value, 0.0f, 1.0f) * 255.0f);
	};
	return FColor(ToByte(R), ToByte(G), ToByte(B), ToByte(A));
}
