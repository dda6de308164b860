// The painting primitives of FSlateImage. Integer math on bytes: the renderer paints whole frames on
// one core, so the inner loops stay free of floats and branches they do not need.
#include "Rendering/SlateImage.h"

#include "SlateRenderingPrivate.h"

#include <cmath>
#include <cstring>

DEFINE_LOG_CATEGORY(LogSlateRendering);

namespace
{
	/** X / 255 rounded, for X in 0..255 * 255. */
	inline uint32 Div255(uint32 X)
	{
		X += 128;
		return (X + (X >> 8)) >> 8;
	}

	inline uint8 ToByte(float Value)
	{
		return (uint8)FMath::RoundToInt(FMath::Clamp(Value, 0.0f, 1.0f) * 255.0f);
	}

	/** Blends one source pixel of opacity Alpha (1..254) over Dest. */
	inline void BlendPixel(uint8* Dest, uint32 R, uint32 G, uint32 B, uint32 Alpha)
	{
		const uint32 Inverse = 255 - Alpha;
		Dest[0] = (uint8)Div255(R * Alpha + Dest[0] * Inverse);
		Dest[1] = (uint8)Div255(G * Alpha + Dest[1] * Inverse);
		Dest[2] = (uint8)Div255(B * Alpha + Dest[2] * Inverse);
		Dest[3] = (uint8)(Alpha + Div255(Dest[3] * Inverse));
	}

	/**
	 * The first pixel from Start on (before End) that is not fully opaque: video frames are opaque
	 * throughout, so the scan reads two pixels' alpha bytes a word at a time.
	 */
	inline int32 OpaqueRunEnd(const uint8* Pixels, int32 Start, int32 End)
	{
		static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "alpha is the top byte of each 32-bit pixel");
		constexpr uint64 BothAlphas = 0xFF000000FF000000ull;
		int32 Index = Start;
		for (; Index + 2 <= End; Index += 2)
		{
			uint64 Two;
			std::memcpy(&Two, Pixels + (size_t)Index * 4, sizeof(Two));
			if ((Two & BothAlphas) != BothAlphas)
			{
				break;
			}
		}
		while (Index < End && Pixels[(size_t)Index * 4 + 3] == 255)
		{
			++Index;
		}
		return Index;
	}

	/** Writes an opaque colour as it is, blends a translucent one and leaves the pixel for a clear one. */
	inline void PaintPixel(uint8* Dest, uint32 R, uint32 G, uint32 B, uint32 Alpha)
	{
		if (Alpha == 255)
		{
			Dest[0] = (uint8)R;
			Dest[1] = (uint8)G;
			Dest[2] = (uint8)B;
			Dest[3] = 255;
		}
		else if (Alpha != 0)
		{
			BlendPixel(Dest, R, G, B, Alpha);
		}
	}
}

// [SECTION] FSlatePixelRect

namespace
{
	/**
	 * The pixel boundary nearest to a layout coordinate. Coordinates a layout typo makes huge, infinite
	 * or not a number stay far outside any image instead of wrapping around in the conversion.
	 */
	int32 ToPixelEdge(double Value)
	{
		// A quarter of the int32 range each way, so that a width (Right - Left) cannot overflow either.
		constexpr double Limit = 1 << 29;
		if (Value != Value)
		{
			return 0;
		}
		return (int32)std::floor(FMath::Clamp(Value, -Limit, Limit) + 0.5);
	}
}

FSlatePixelRect FSlatePixelRect::FromPositionAndSize(const FVector2D& Position, const FVector2D& Size)
{
	// A pixel belongs to the rectangle when its centre does: edges round to the nearest pixel boundary.
	return FSlatePixelRect(ToPixelEdge(Position.X), ToPixelEdge(Position.Y), ToPixelEdge((double)Position.X + Size.X),
	    ToPixelEdge((double)Position.Y + Size.Y));
}

FSlatePixelRect FSlatePixelRect::Intersect(const FSlatePixelRect& Other) const
{
	FSlatePixelRect Result(FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right),
	    FMath::Min(Bottom, Other.Bottom));
	if (Result.IsEmpty())
	{
		return FSlatePixelRect();
	}
	return Result;
}

FSlatePixelRect FSlatePixelRect::Union(const FSlatePixelRect& Other) const
{
	if (Other.IsEmpty())
	{
		return IsEmpty() ? FSlatePixelRect() : *this;
	}
	if (IsEmpty())
	{
		return Other;
	}
	return FSlatePixelRect(FMath::Min(Left, Other.Left), FMath::Min(Top, Other.Top), FMath::Max(Right, Other.Right),
	    FMath::Max(Bottom, Other.Bottom));
}

// [SECTION] Pixels

FSlateImage::FSlateImage(int32 InWidth, int32 InHeight, const FColor& Fill)
{
	Init(InWidth, InHeight, Fill);
}

void FSlateImage::Init(int32 InWidth, int32 InHeight, const FColor& Fill)
{
	Width = FMath::Max(InWidth, 0);
	Height = FMath::Max(InHeight, 0);
	const size_t Count = (size_t)Width * (size_t)Height;
	std::vector<uint8>& Bytes = Rgba.GetStdVector();
	Bytes.resize(Count * 4);
	const uint8 Pixel[4] = {Fill.R, Fill.G, Fill.B, Fill.A};
	if (Fill.R == Fill.G && Fill.G == Fill.B && Fill.B == Fill.A)
	{
		std::memset(Bytes.data(), Fill.R, Bytes.size());
		return;
	}
	// One pixel, then doubling copies: a frame's clear is a handful of large memcpy calls.
	if (Count == 0)
	{
		return;
	}
	std::memcpy(Bytes.data(), Pixel, 4);
	for (size_t Done = 1; Done < Count;)
	{
		const size_t Step = FMath::Min(Done, Count - Done);
		std::memcpy(Bytes.data() + Done * 4, Bytes.data(), Step * 4);
		Done += Step;
	}
}

FColor FSlateImage::GetPixel(int32 X, int32 Y) const
{
	if (X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return FColor(0, 0, 0, 0);
	}
	const uint8* Pixel = Rgba.GetData() + ((size_t)Y * Width + X) * 4;
	return FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
}

void FSlateImage::SetPixel(int32 X, int32 Y, const FColor& Color)
{
	if (X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return;
	}
	uint8* Pixel = Rgba.GetData() + ((size_t)Y * Width + X) * 4;
	Pixel[0] = Color.R;
	Pixel[1] = Color.G;
	Pixel[2] = Color.B;
	Pixel[3] = Color.A;
}

void FSlateImage::FillPixels(const FSlatePixelRect& Rect, const FColor& Fill)
{
	const FSlatePixelRect Area = Rect.Intersect(GetBounds());
	if (Area.IsEmpty())
	{
		return;
	}
	const uint32 Pixel = (uint32)Fill.R | ((uint32)Fill.G << 8) | ((uint32)Fill.B << 16) | ((uint32)Fill.A << 24);
	uint8* const FirstRow = Rgba.GetData() + ((size_t)Area.Top * Width + Area.Left) * 4;
	for (int32 X = 0; X < Area.GetWidth(); ++X)
	{
		std::memcpy(FirstRow + (size_t)X * 4, &Pixel, 4);
	}
	for (int32 Y = Area.Top + 1; Y < Area.Bottom; ++Y)
	{
		std::memcpy(Rgba.GetData() + ((size_t)Y * Width + Area.Left) * 4, FirstRow, (size_t)Area.GetWidth() * 4);
	}
}

// [SECTION] Painting

void FSlateImage::SetPaintLimit(const FSlatePixelRect& Limit, FSlatePixelRect* PaintedBounds)
{
	PaintLimit.bLimited = true;
	PaintLimit.Rect = Limit;
	PaintLimit.PaintedBounds = PaintedBounds;
}

void FSlateImage::ClearPaintLimit()
{
	PaintLimit.bLimited = false;
	PaintLimit.Rect = FSlatePixelRect();
	PaintLimit.PaintedBounds = nullptr;
}

bool FSlateImage::LimitPaint(FSlatePixelRect& Area) const
{
	if (!PaintLimit.bLimited)
	{
		return true;
	}
	if (PaintLimit.PaintedBounds)
	{
		*PaintLimit.PaintedBounds = PaintLimit.PaintedBounds->Union(Area);
	}
	Area = Area.Intersect(PaintLimit.Rect);
	return !Area.IsEmpty();
}

void FSlateImage::FillRect(const FSlatePixelRect& Rect, const FLinearColor& Color, const FSlatePixelRect& Clip)
{
	FSlatePixelRect Area = Rect.Intersect(Clip).Intersect(GetBounds());
	const uint32 Alpha = ToByte(Color.A);
	if (Area.IsEmpty() || Alpha == 0 || !LimitPaint(Area))
	{
		return;
	}
	static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "red is the low byte of each 32-bit pixel");
	const uint32 R = ToByte(Color.R);
	const uint32 G = ToByte(Color.G);
	const uint32 B = ToByte(Color.B);
	const int32 Count = Area.GetWidth();
	const size_t RowBytes = (size_t)Count * 4;
	uint8* const FirstRow = Rgba.GetData() + ((size_t)Area.Top * Width + Area.Left) * 4;
	if (Alpha == 255)
	{
		// One row written a pixel word at a time, the others copied from it.
		const uint32 Pixel = R | (G << 8) | (B << 16) | (255u << 24);
		for (int32 X = 0; X < Count; ++X)
		{
			std::memcpy(FirstRow + (size_t)X * 4, &Pixel, 4);
		}
		for (int32 Y = Area.Top + 1; Y < Area.Bottom; ++Y)
		{
			std::memcpy(Rgba.GetData() + ((size_t)Y * Width + Area.Left) * 4, FirstRow, RowBytes);
		}
		return;
	}
	// Two pixels a word: red and blue in the 16-bit lanes of one half, green and alpha in the other's.
	// Each lane holds channel * (255 - alpha) + premultiplied colour, at most 255 * 255, so lanes never
	// carry into each other, and the division by 255 rounds exactly as Div255 does.
	constexpr uint64 LaneMask = 0x00FF00FF00FF00FFull;
	const uint64 Inverse = 255 - Alpha;
	const uint64 PreEven = (uint64)(R * Alpha) | ((uint64)(B * Alpha) << 16);
	const uint64 PreOdd = (uint64)(G * Alpha) | ((uint64)(255 * Alpha) << 16);
	const uint64 PreEvenPair = PreEven | (PreEven << 32);
	const uint64 PreOddPair = PreOdd | (PreOdd << 32);
	const auto DivideLanes = [](uint64 Lanes)
	{
		Lanes += 0x0080008000800080ull;
		return ((Lanes + ((Lanes >> 8) & LaneMask)) >> 8) & LaneMask;
	};
	for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
	{
		uint8* Row = Rgba.GetData() + ((size_t)Y * Width + Area.Left) * 4;
		int32 X = 0;
		for (; X + 2 <= Count; X += 2)
		{
			uint64 Two;
			std::memcpy(&Two, Row + (size_t)X * 4, 8);
			const uint64 Even = DivideLanes((Two & LaneMask) * Inverse + PreEvenPair);
			const uint64 Odd = DivideLanes(((Two >> 8) & LaneMask) * Inverse + PreOddPair);
			Two = Even | (Odd << 8);
			std::memcpy(Row + (size_t)X * 4, &Two, 8);
		}
		if (X < Count)
		{
			uint32 One;
			std::memcpy(&One, Row + (size_t)X * 4, 4);
			const uint64 Even = DivideLanes((One & 0x00FF00FFu) * Inverse + PreEven);
			const uint64 Odd = DivideLanes(((One >> 8) & 0x00FF00FFu) * Inverse + PreOdd);
			One = (uint32)(Even | (Odd << 8));
			std::memcpy(Row + (size_t)X * 4, &One, 4);
		}
	}
}

void FSlateImage::DrawRectOutline(
    const FSlatePixelRect& Rect, int32 Thickness, const FLinearColor& Color, const FSlatePixelRect& Clip)
{
	if (Rect.IsEmpty() || Thickness <= 0)
	{
		return;
	}
	// Four bands that never overlap, even where a thick frame fills a small rectangle: a translucent
	// frame must not be darker where two of its sides would meet.
	const int32 TopEnd = Rect.Top + FMath::Min(Thickness, Rect.GetHeight());
	const int32 BottomStart = FMath::Max(Rect.Bottom - Thickness, TopEnd);
	const int32 LeftEnd = Rect.Left + FMath::Min(Thickness, Rect.GetWidth());
	const int32 RightStart = FMath::Max(Rect.Right - Thickness, LeftEnd);
	FillRect(FSlatePixelRect(Rect.Left, Rect.Top, Rect.Right, TopEnd), Color, Clip);
	FillRect(FSlatePixelRect(Rect.Left, BottomStart, Rect.Right, Rect.Bottom), Color, Clip);
	FillRect(FSlatePixelRect(Rect.Left, TopEnd, LeftEnd, BottomStart), Color, Clip);
	FillRect(FSlatePixelRect(RightStart, TopEnd, Rect.Right, BottomStart), Color, Clip);
}

void FSlateImage::BlitScaled(
    const FSlateImage& Source, const FSlatePixelRect& DestRect, const FLinearColor& Tint, const FSlatePixelRect& Clip)
{
	FSlatePixelRect Area = DestRect.Intersect(Clip).Intersect(GetBounds());
	const uint32 TintA = ToByte(Tint.A);
	if (Area.IsEmpty() || Source.IsEmpty() || TintA == 0 || Source.Rgba.Num() < Source.Width * Source.Height * 4 ||
	    !LimitPaint(Area))
	{
		return;
	}
	const uint32 TintR = ToByte(Tint.R);
	const uint32 TintG = ToByte(Tint.G);
	const uint32 TintB = ToByte(Tint.B);
	const bool bPlainTint = TintR == 255 && TintG == 255 && TintB == 255 && TintA == 255;
	const int64 DestWidth = DestRect.GetWidth();
	const int64 DestHeight = DestRect.GetHeight();
	const int32 Count = Area.GetWidth();

	// The source column of each destination column: the one under the destination pixel's centre.
	thread_local std::vector<int32> Columns;
	Columns.resize((size_t)Count);
	for (int32 X = 0; X < Count; ++X)
	{
		const int64 Offset = (int64)(Area.Left + X - DestRect.Left) * 2 + 1;
		Columns[(size_t)X] = (int32)FMath::Min<int64>((Offset * Source.Width) / (DestWidth * 2), Source.Width - 1);
	}
	const bool bOneToOne = DestWidth == Source.Width;

	for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
	{
		const int64 Offset = (int64)(Y - DestRect.Top) * 2 + 1;
		const int32 SourceY = (int32)FMath::Min<int64>((Offset * Source.Height) / (DestHeight * 2), Source.Height - 1);
		const uint8* SourceRow = Source.Rgba.GetData() + (size_t)SourceY * Source.Width * 4;
		uint8* Row = Rgba.GetData() + ((size_t)Y * Width + Area.Left) * 4;
		if (bPlainTint && bOneToOne)
		{
			// The common case of a video frame made at the drawn size: opaque runs are copied whole.
			const uint8* From = SourceRow + (size_t)Columns[0] * 4;
			int32 X = 0;
			while (X < Count)
			{
				const int32 Run = OpaqueRunEnd(From, X, Count);
				if (Run > X)
				{
					std::memcpy(Row + X * 4, From + X * 4, (size_t)(Run - X) * 4);
					X = Run;
					continue;
				}
				const uint8* Pixel = From + X * 4;
				if (Pixel[3] != 0)
				{
					BlendPixel(Row + X * 4, Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
				}
				++X;
			}
			continue;
		}
		for (int32 X = 0; X < Count; ++X)
		{
			const uint8* Pixel = SourceRow + (size_t)Columns[(size_t)X] * 4;
			uint32 R = Pixel[0];
			uint32 G = Pixel[1];
			uint32 B = Pixel[2];
			uint32 A = Pixel[3];
			if (!bPlainTint)
			{
				R = Div255(R * TintR);
				G = Div255(G * TintG);
				B = Div255(B * TintB);
				A = Div255(A * TintA);
			}
			PaintPixel(Row + X * 4, R, G, B, A);
		}
	}
}

void FSlateImage::BlendMask(const uint8* Mask, int32 MaskWidth, int32 MaskHeight, int32 MaskPitch, int32 X, int32 Y,
    const FLinearColor& Color, const FSlatePixelRect& Clip)
{
	if (!Mask || MaskWidth <= 0 || MaskHeight <= 0)
	{
		return;
	}
	FSlatePixelRect Area = FSlatePixelRect(X, Y, X + MaskWidth, Y + MaskHeight).Intersect(Clip).Intersect(GetBounds());
	const uint32 Alpha = ToByte(Color.A);
	if (Area.IsEmpty() || Alpha == 0 || !LimitPaint(Area))
	{
		return;
	}
	const uint32 R = ToByte(Color.R);
	const uint32 G = ToByte(Color.G);
	const uint32 B = ToByte(Color.B);
	for (int32 Row = Area.Top; Row < Area.Bottom; ++Row)
	{
		const uint8* Coverage = Mask + (size_t)(Row - Y) * MaskPitch + (Area.Left - X);
		uint8* Dest = Rgba.GetData() + ((size_t)Row * Width + Area.Left) * 4;
		for (int32 Column = 0; Column < Area.GetWidth(); ++Column, Dest += 4)
		{
			PaintPixel(Dest, R, G, B, Alpha == 255 ? Coverage[Column] : Div255(Coverage[Column] * Alpha));
		}
	}
}
