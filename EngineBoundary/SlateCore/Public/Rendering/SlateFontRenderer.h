// Text through FreeType: one font face (DejaVu Sans by default), glyphs rendered once per size and kept.
#pragma once

#include "CoreMinimal.h"

struct FSlateImage;
struct FSlatePixelRect;

/**
 * Sizes are font sizes in points at Slate's 96 dots per inch, so 12 points are 16 pixels. Lines break
 * at '\n'. Used from the game thread.
 */
class SLATECORE_API FSlateFontRenderer
{
public:
	/** Debian's fonts-dejavu-core. */
	static const TCHAR* const DefaultFontFile;

	static FSlateFontRenderer& Get();

	/**
	 * Uses the font file at Path from now on and forgets the glyphs of the old one. False, with the
	 * fault logged and the old font kept, when FreeType cannot read it.
	 */
	bool SetFontFile(const FString& Path);
	/** Whether a font is loaded; without one, text measures and draws as nothing (the fault was logged). */
	bool IsAvailable();

	/** Width of the widest line and height of all lines, in pixels. */
	FVector2D MeasureText(const FString& Text, int32 FontSize);
	/** Pixels from one line's top to the next line's. */
	int32 GetLineHeight(int32 FontSize);

	/** Draws Text with the top-left corner of its first line at TopLeft, blended in Color. */
	void DrawText(FSlateImage& Target, const FString& Text, const FVector2D& TopLeft, int32 FontSize,
	    const FLinearColor& Color, const FSlatePixelRect& Clip);

	/** Glyphs rendered so far, over every size. */
	int32 GetCachedGlyphCount() const;

private:
	FSlateFontRenderer();
	~FSlateFontRenderer();
	struct FImpl;
	FImpl* Impl;
};
