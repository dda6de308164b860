// Where a slider's thumb travels: its width less half the thumb at each end, so the thumb never overhangs.
#pragma once

#include "CoreMinimal.h"

namespace UMGPrivate
{
	/** The thumb's width in local units: the boundary draws a plain thumb this wide. */
	constexpr float SliderThumbWidth = 10.0f;

	/** The thumb's width on a slider Width wide: never wider than the slider. */
	inline float SliderThumbWidthFor(float Width)
	{
		return FMath::Clamp(Width, 0.0f, SliderThumbWidth);
	}

	/** The fraction of the range, 0 to 1, that a pointer at LocalX of a slider Width wide points at. */
	inline float SliderFractionAt(float LocalX, float Width)
	{
		const float Thumb = SliderThumbWidthFor(Width);
		const float Travel = Width - Thumb;
		return Travel > 0.0f ? FMath::Clamp((LocalX - Thumb * 0.5f) / Travel, 0.0f, 1.0f) : 0.0f;
	}

	/** Where on a slider Width wide the thumb's centre stands for Fraction (0 to 1) of the range. */
	inline float SliderThumbCentreAt(float Fraction, float Width)
	{
		const float Thumb = SliderThumbWidthFor(Width);
		return Thumb * 0.5f + FMath::Clamp(Fraction, 0.0f, 1.0f) * (Width - Thumb);
	}
}
