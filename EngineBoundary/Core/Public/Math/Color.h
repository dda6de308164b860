/*
 * Represents colours in two forms, four floats or four bytes, and converts between them. An
 * FLinearColor can be built implicitly from an FColor, and ToFColor goes back, with a flag for
 * sRGB. In both types a default-constructed colour has zero alpha, while leaving alpha out of the
 * component constructor makes it opaque.
 */
#pragma once

#include "CoreTypes.h"

struct FColor;

struct CORE_API FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	FLinearColor(const FColor& Color);
	FColor ToFColor(bool bSRGB) const;
	// Exact float comparison without a tolerance, so values that went through arithmetic may
	// differ by rounding.
	bool operator==(const FLinearColor& O) const { return R == O.R && G == O.G && B == O.B && A == O.A; }
	bool operator!=(const FLinearColor& O) const { return !(*this == O); }

	static const FLinearColor White;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
};

struct CORE_API FColor
{
	// Stored as the engine stores it on little-endian machines.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	FColor() = default;
	// Arguments come in R, G, B, A order although the members are laid out B, G, R, A; brace or
	// memory initialisation by position would swap red and blue.
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// Built by shifts, so the value does not depend on byte order: FColor(255, 0, 0) gives
	// 0xFFFF0000.
	uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
	bool operator==(const FColor& O) const { return R == O.R && G == O.G && B == O.B && A == O.A; }
	bool operator!=(const FColor& O) const { return !(*this == O); }

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
};
