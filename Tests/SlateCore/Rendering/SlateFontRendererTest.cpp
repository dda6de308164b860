// Text through FreeType and the DejaVu font: it paints in its colour, inside the box it measures, and
// a larger size covers more; a font that does not load is refused and the old one kept.
#include "Rendering/SlateFontRenderer.h"
#include "Rendering/SlateImage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
	struct FInk
	{
		/** Pixels that changed. */
		int32 Count = 0;
		/** Pixels exactly in the text's colour (fully covered by a glyph). */
		int32 Solid = 0;
		/** Every changed pixel's bounds. */
		FSlatePixelRect Bounds;
	};

	FInk InkOf(const FSlateImage& Image, const FColor& Background, const FColor& Colour)
	{
		FInk Ink;
		Ink.Bounds = FSlatePixelRect(Image.Width, Image.Height, 0, 0);
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				if (Pixel == Background)
				{
					continue;
				}
				++Ink.Count;
				Ink.Solid += Pixel == Colour ? 1 : 0;
				Ink.Bounds.Left = FMath::Min(Ink.Bounds.Left, X);
				Ink.Bounds.Top = FMath::Min(Ink.Bounds.Top, Y);
				Ink.Bounds.Right = FMath::Max(Ink.Bounds.Right, X + 1);
				Ink.Bounds.Bottom = FMath::Max(Ink.Bounds.Bottom, Y + 1);
			}
		}
		return Ink;
	}

	class SlateFontRenderer : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FSlateFontRenderer& Font = FSlateFontRenderer::Get();
			ASSERT_TRUE(Font.SetFontFile(FSlateFontRenderer::DefaultFontFile)) << "install Debian's fonts-dejavu-core";
		}
	};

	const FColor Black(0, 0, 0, 255);
}

TEST_F(SlateFontRenderer, TextPaintsItsColourInsideTheBoxItMeasures)
{
	struct FCase
	{
		const TCHAR* Text;
		int32 Size;
		FLinearColor Colour;
	};
	const FCase Cases[] = {
	    {TEXT("Play"), 16, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)},
	    {TEXT("00:01:02/00:03:04"), 12, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f)},
	    {TEXT("Leçon d'été"), 20, FLinearColor(1.0f, 1.0f, 0.0f, 1.0f)},
	    {TEXT("two\nlines"), 14, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)},
	};
	FSlateFontRenderer& Font = FSlateFontRenderer::Get();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Text).ToUtf8());
		FSlateImage Image(400, 120, Black);
		const FVector2D TopLeft(30.0f, 20.0f);
		Font.DrawText(Image, Case.Text, TopLeft, Case.Size, Case.Colour, Image.GetBounds());
		const FColor Colour = Case.Colour.ToFColor(false);
		const FInk Ink = InkOf(Image, Black, Colour);
		EXPECT_GT(Ink.Solid, 10) << "glyphs cover some pixels fully, in the text's own colour";
		const FVector2D Size = Font.MeasureText(Case.Text, Case.Size);
		const FSlatePixelRect Box = FSlatePixelRect::FromPositionAndSize(TopLeft, Size);
		// A glyph may reach a pixel past its advance (italics, "j"), never further.
		const FSlatePixelRect Allowed(Box.Left - 2, Box.Top, Box.Right + 2, Box.Bottom);
		EXPECT_EQ(Ink.Bounds.Intersect(Allowed), Ink.Bounds)
		    << "ink " << Ink.Bounds.Left << "," << Ink.Bounds.Top << " to " << Ink.Bounds.Right << ","
		    << Ink.Bounds.Bottom << "; box " << Box.Left << "," << Box.Top << " to " << Box.Right << "," << Box.Bottom;
		EXPECT_GT(Ink.Bounds.GetWidth(), Box.GetWidth() / 2);
	}
}

TEST_F(SlateFontRenderer, ALargerSizeMeasuresAndCoversMore)
{
	FSlateFontRenderer& Font = FSlateFontRenderer::Get();
	int32 LastInk = 0;
	FVector2D LastSize(0.0f, 0.0f);
	for (int32 Size : {8, 12, 16, 24, 32})
	{
		SCOPED_TRACE(Size);
		FSlateImage Image(400, 80, Black);
		Font.DrawText(Image, TEXT("Replay"), FVector2D(4.0f, 4.0f), Size, FLinearColor(1, 1, 1, 1), Image.GetBounds());
		const FInk Ink = InkOf(Image, Black, FColor(255, 255, 255, 255));
		const FVector2D Measured = Font.MeasureText(TEXT("Replay"), Size);
		EXPECT_GT(Ink.Count, LastInk);
		EXPECT_GT(Measured.X, LastSize.X);
		EXPECT_GT(Measured.Y, LastSize.Y);
		LastInk = Ink.Count;
		LastSize = Measured;
	}
	// Slate's 96 dots per inch: 12 points are 16 pixels, so a line is a little taller than that.
	EXPECT_GE(Font.GetLineHeight(12), 16);
	EXPECT_LE(Font.GetLineHeight(12), 22);
	EXPECT_EQ(Font.MeasureText(TEXT("a\nb\nc"), 12).Y, 3.0f * Font.GetLineHeight(12));
}

TEST_F(SlateFontRenderer, TextIsClippedTranslucentOrAbsentAsAsked)
{
	FSlateFontRenderer& Font = FSlateFontRenderer::Get();
	const FSlatePixelRect Clip(0, 0, 40, 80);
	FSlateImage Clipped(200, 80, Black);
	Font.DrawText(Clipped, TEXT("WWWWWWWW"), FVector2D(4.0f, 4.0f), 24, FLinearColor(1, 1, 1, 1), Clip);
	const FInk ClippedInk = InkOf(Clipped, Black, FColor(255, 255, 255, 255));
	EXPECT_GT(ClippedInk.Count, 0);
	EXPECT_LE(ClippedInk.Bounds.Right, 40);

	FSlateImage Half(200, 80, Black);
	Font.DrawText(Half, TEXT("WWWW"), FVector2D(4.0f, 4.0f), 24, FLinearColor(1, 1, 1, 0.5f), Half.GetBounds());
	int32 Brightest = 0;
	for (int32 Index = 0; Index < Half.Rgba.Num(); Index += 4)
	{
		Brightest = FMath::Max<int32>(Brightest, Half.Rgba[Index]);
	}
	EXPECT_GT(Brightest, 100);
	EXPECT_LE(Brightest, 129) << "half-transparent text never reaches full white";

	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		int32 Size;
		float Alpha;
	};
	const FCase Nothing[] = {
	    {"empty text", TEXT(""), 16, 1.0f},
	    {"zero size", TEXT("Play"), 0, 1.0f},
	    {"negative size", TEXT("Play"), -5, 1.0f},
	    {"transparent", TEXT("Play"), 16, 0.0f},
	    {"only spaces", TEXT("   "), 16, 1.0f},
	};
	for (const FCase& Case : Nothing)
	{
		SCOPED_TRACE(Case.Name);
		FSlateImage Image(100, 40, Black);
		Font.DrawText(
		    Image, Case.Text, FVector2D(0.0f, 0.0f), Case.Size, FLinearColor(1, 1, 1, Case.Alpha), Image.GetBounds());
		EXPECT_EQ(InkOf(Image, Black, Black).Count, 0);
	}
	EXPECT_EQ(Font.MeasureText(TEXT("Play"), 0), FVector2D(0.0f, 0.0f));
	// A layout typo of a huge size draws at the largest size rather than rendering giant glyphs.
	FSlateImage Huge(64, 64, Black);
	Font.DrawText(Huge, TEXT("W"), FVector2D(0.0f, 0.0f), 1000000, FLinearColor(1, 1, 1, 1), Huge.GetBounds());
	EXPECT_LE(Font.MeasureText(TEXT("W"), 1000000).X, Font.MeasureText(TEXT("W"), 400).X);
}

TEST_F(SlateFontRenderer, AFontThatDoesNotLoadIsRefusedAndTheOldOneKept)
{
	FSlateFontRenderer& Font = FSlateFontRenderer::Get();
	const FVector2D Before = Font.MeasureText(TEXT("Volume"), 16);
	const FTempFolder Folder("coursereel-font");
	const std::string NotAFont = (Folder / "not-a-font.ttf").string();
	std::ofstream(NotAFont) << "not a font";
	EXPECT_FALSE(Font.SetFontFile(FString::FromUtf8((Folder / "no-such-font.ttf").string())));
	EXPECT_FALSE(Font.SetFontFile(FString::FromUtf8(NotAFont)));
	EXPECT_TRUE(Font.IsAvailable());
	EXPECT_EQ(Font.MeasureText(TEXT("Volume"), 16), Before);
}

TEST_F(SlateFontRenderer, ASurrogatePairIsOneCharacterAndHalfOfOneTheReplacementCharacter)
{
	// U+1D538 (double-struck A) is in DejaVu Sans, beyond the Basic Multilingual Plane. The glyph cache
	// shows which characters were looked up: the pair's one, then U+FFFD for every lone half.
	FSlateFontRenderer& Font = FSlateFontRenderer::Get();
	const int32 Size = 41; // no other test uses it, so these glyphs are new
	const int32 Before = Font.GetCachedGlyphCount();
	const FVector2D Pair = Font.MeasureText(TEXT("𝔸"), Size);
	EXPECT_EQ(Before + 1, Font.GetCachedGlyphCount());
	Font.MeasureText(FString(u"\xD835"), Size);
	Font.MeasureText(FString(u"\xDD38\xD835"), Size);
	EXPECT_EQ(Before + 2, Font.GetCachedGlyphCount());
	EXPECT_EQ(Font.MeasureText(FString(u"\xFFFD\xFFFD"), Size), Font.MeasureText(FString(u"\xDD38\xD835"), Size));

	FSlateImage Image(120, 80, Black);
	Font.DrawText(Image, TEXT("𝔸"), FVector2D(4.0f, 4.0f), Size, FLinearColor(1, 1, 1, 1), Image.GetBounds());
	const FInk Ink = InkOf(Image, Black, FColor(255, 255, 255, 255));
	EXPECT_GT(Ink.Count, 0);
	EXPECT_LE(Ink.Bounds.Right - 4, (int32)Pair.X + 2);
}
