// An RGBA picture in memory and the primitives the software renderer paints with: filled rectangles,
// scaled pictures and coverage masks (glyphs), each blended over what is there and clipped.
#pragma once

#include "CoreMinimal.h"

/** A rectangle of whole pixels; Right and Bottom are outside it. */
struct SLATECORE_API FSlatePixelRect
{
	int32 Left = 0;
	int32 Top = 0;
	int32 Right = 0;
	int32 Bottom = 0;

	FSlatePixelRect() = default;
	FSlatePixelRect(int32 InLeft, int32 InTop, int32 InRight, int32 InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	/** The pixels whose centres lie inside the rectangle at Position with Size (local units as pixels). */
	static FSlatePixelRect FromPositionAndSize(const FVector2D& Position, const FVector2D& Size);

	int32 GetWidth() const { return Right > Left ? Right - Left : 0; }
	int32 GetHeight() const { return Bottom > Top ? Bottom - Top : 0; }
	bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
	bool Contains(int32 X, int32 Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
	/** The pixels in both; empty when they do not meet. */
	FSlatePixelRect Intersect(const FSlatePixelRect& Other) const;
	/** The smallest rectangle holding both; an empty one adds nothing. */
	FSlatePixelRect Union(const FSlatePixelRect& Other) const;

	bool operator==(const FSlatePixelRect& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	bool operator!=(const FSlatePixelRect& Other) const { return !(*this == Other); }
};

/**
 * Boundary: where an image's primitives may change pixels, and where they note what they paint. A
 * copy of an image starts without one.
 */
struct SLATECORE_API FSlatePaintLimit
{
	bool bLimited = false;
	FSlatePixelRect Rect;
	FSlatePixelRect* PaintedBounds = nullptr;

	FSlatePaintLimit() = default;
	FSlatePaintLimit(const FSlatePaintLimit&) {}
	FSlatePaintLimit& operator=(const FSlatePaintLimit&) { return *this; }
};

/**
 * Width x Height pixels, top row first, four bytes each in the order red, green, blue, alpha (alpha not
 * premultiplied). Colours given as FLinearColor are taken as display values, as FLinearColor::ToFColor
 * takes them. Blending is "over" with the source's alpha; the colour math assumes an opaque image
 * underneath, as a viewport is.
 */
struct SLATECORE_API FSlateImage
{
	int32 Width = 0;
	int32 Height = 0;
	TArray<uint8> Rgba;

	FSlateImage() = default;
	FSlateImage(int32 InWidth, int32 InHeight, const FColor& Fill = FColor(0, 0, 0, 255));

	/** Resizes to InWidth x InHeight (negative sizes count as 0), every pixel Fill; keeps the memory that fits. */
	void Init(int32 InWidth, int32 InHeight, const FColor& Fill = FColor(0, 0, 0, 255));
	bool IsEmpty() const { return Width <= 0 || Height <= 0; }
	FSlatePixelRect GetBounds() const { return FSlatePixelRect(0, 0, Width, Height); }

	/** Transparent black outside the image. */
	FColor GetPixel(int32 X, int32 Y) const;
	/** Does nothing outside the image. */
	void SetPixel(int32 X, int32 Y, const FColor& Color);

	/**
	 * Boundary: from now on the primitives below change only the pixels inside Limit, and with
	 * PaintedBounds each call also grows *PaintedBounds by every pixel it paints, inside Limit or not
	 * (an empty Limit paints nothing and only measures). The renderer repaints parts of a frame so.
	 */
	void SetPaintLimit(const FSlatePixelRect& Limit, FSlatePixelRect* PaintedBounds = nullptr);
	/** The primitives paint the whole image again and note nothing. */
	void ClearPaintLimit();
	/** Sets Rect's pixels (clipped to the image, not to the paint limit) to Fill. */
	void FillPixels(const FSlatePixelRect& Rect, const FColor& Fill);

	// [SECTION] Painting. Every primitive touches only pixels inside both the image and Clip.

	/** Blends Color (its alpha the opacity) over Rect. */
	void FillRect(const FSlatePixelRect& Rect, const FLinearColor& Color, const FSlatePixelRect& Clip);
	/** A frame Thickness pixels wide just inside Rect. */
	void DrawRectOutline(
	    const FSlatePixelRect& Rect, int32 Thickness, const FLinearColor& Color, const FSlatePixelRect& Clip);
	/**
	 * Blends Source stretched over DestRect (nearest pixel), each pixel multiplied by Tint (alpha
	 * included). A 1:1 opaque copy with a white tint is a plain copy.
	 */
	void BlitScaled(const FSlateImage& Source, const FSlatePixelRect& DestRect, const FLinearColor& Tint,
	    const FSlatePixelRect& Clip);
	/**
	 * Blends Color through an 8-bit coverage mask (a glyph: 255 covers the pixel) whose top-left
	 * pixel lands at X, Y. MaskPitch is the bytes from one mask row to the next.
	 */
	void BlendMask(const uint8* Mask, int32 MaskWidth, int32 MaskHeight, int32 MaskPitch, int32 X, int32 Y,
	    const FLinearColor& Color, const FSlatePixelRect& Clip);

	// [SECTION] Files, through FFmpeg's libavcodec.

	/** Writes the image as an RGBA PNG file; false with OutError naming the file and the fault. */
	bool SavePng(const FString& Path, FString& OutError) const;
	/** Reads a PNG or JPEG file; false, OutImage emptied and OutError naming the file and the fault. */
	static bool LoadFile(const FString& Path, FSlateImage& OutImage, FString& OutError);
	/** Decodes PNG or JPEG bytes; Name says in OutError what the bytes were. */
	static bool LoadFromMemory(
	    const uint8* Data, int32 Size, const FString& Name, FSlateImage& OutImage, FString& OutError);

private:
	/** Notes Area (what a primitive would paint) and narrows it to the paint limit; false when nothing is left. */
	bool LimitPaint(FSlatePixelRect& Area) const;

	FSlatePaintLimit PaintLimit;
};
