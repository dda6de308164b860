// Scalar helpers of the engine's FMath.
#pragma once

#include "CoreTypes.h"
#include <cmath>
#include <type_traits>

struct FMath
{
	template<class T>
	static constexpr T Min(const T A, const T B)
	{
		return A < B ? A : B;
	}
	template<class T>
	static constexpr T Max(const T A, const T B)
	{
		return A > B ? A : B;
	}
	template<class T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// The lower bound is tested first and so wins if the bounds are swapped: Clamp(5, 10, 0)
		// gives 10. A NaN X fails both comparisons and comes out as MaxValue.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template<class T>
	static constexpr T Abs(const T A)
	{
		return A >= T(0) ? A : -A;
	}
	template<class T, class U>
	static T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped, so values outside 0 to 1 extrapolate. The cast back to T truncates
		// for integers: Lerp(0, 10, 0.25f) computes 2.5 and returns 2.
		return (T)(A + Alpha * (B - A));
	}
	static bool IsNaN(float A) { return std::isnan(A); }
	static bool IsFinite(float A) { return std::isfinite(A); }
	// The tolerance is absolute, not relative. Neighbouring floats near 1 already differ by more
	// than the default, so larger values need a wider one.
	static bool IsNearlyEqual(float A, float B, float Tolerance = 1.e-8f) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyEqual(double A, double B, double Tolerance = 1.e-8) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyZero(float A, float Tolerance = 1.e-8f) { return Abs(A) <= Tolerance; }
	static int32 FloorToInt(float F) { return IntegerOrIndefinite(std::floor(F)); }
	static int32 CeilToInt(float F) { return IntegerOrIndefinite(std::ceil(F)); }
	// Halves round up, towards positive infinity: 2.5 gives 3, but -2.5 gives -2.
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static int32 TruncToInt(float F) { return IntegerOrIndefinite(std::trunc(F)); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static float Fmod(float X, float Y) { return std::fmod(X, Y); }
	static float Sqrt(float F) { return std::sqrt(F); }
	static float Pow(float A, float B) { return std::pow(A, B); }

private:
	/** A whole float outside int32, or NaN, gives INT32_MIN, as the SSE conversion does, never undefined behaviour. */
	static int32 IntegerOrIndefinite(float Whole)
	{
		// The upper test is strict because 2147483648 is one past the int32 maximum, which a float
		// cannot represent exactly. NaN fails both comparisons and so takes the fallback.
		return Whole >= -2147483648.0f && Whole < 2147483648.0f ? (int32)Whole : (int32)0x80000000u;
	}
};
