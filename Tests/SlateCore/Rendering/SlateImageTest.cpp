// FSlateImage: its painting primitives clip and blend, pictures stretch by nearest pixel, and PNG files
// round-trip, with clear errors for files that are not pictures.
#include "Rendering/SlateImage.h"
#include "Rendering/SlateImageFileCache.h"

#include "LogCapture.h"
#include "Logging/LogMacros.h"
#include "TempFolder.h"
#include "ShippingForm.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <functional>
#include <string>

namespace
{
	// Three different channel values, none of them 0 or 255, so a swapped channel or a pixel left
	// unpainted shows up. ChangedArea compares against this colour, so a test that uses it must
	// paint something else.
	const FColor Background(10, 20, 30, 255);

	/** A temporary folder of the test's own, removed with the object. */
	class FTempDir
	{
	public:
		// Only joins the names and creates nothing, so a name with missing parent folders can be
		// passed to test a failing save.
		FString File(const char* Name) const { return FString::FromUtf8((Folder / Name).string()); }
		void Write(const char* Name, const std::string& Bytes) const
		{
			// The stream is a temporary, so it is flushed and closed when this statement ends and
			// the file is complete before a test loads it. The std::string carries its own length,
			// so zero bytes inside it are written too.
			std::ofstream(Folder / Name, std::ios::binary) << Bytes;
		}
		// Must stay declared before Path, which is initialised from it: members are built in
		// declaration order.
		FTempFolder Folder{"coursereel-slateimage"};
		const std::string Path = Folder.String();
	};

	/** Every pixel that differs from Background, as a bounding rectangle (empty when none does). */
	FSlatePixelRect ChangedArea(const FSlateImage& Image)
	{
		// Starts inside out, with left and top at their largest and right and bottom at 0, so the
		// first changed pixel sets all four edges. A single changed pixel at (3, 4) gives (3, 4, 5
		// - 1, 5), that is left 3, top 4, right 4, bottom 5.
		FSlatePixelRect Area(Image.Width, Image.Height, 0, 0);
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				if (!(Image.GetPixel(X, Y) == Background))
				{
					Area.Left = FMath::Min(Area.Left, X);
					Area.Top = FMath::Min(Area.Top, Y);
					// Right and bottom are exclusive, hence the 1 added to the pixel's own
					// position.
					Area.Right = FMath::Max(Area.Right, X + 1);
					Area.Bottom = FMath::Max(Area.Bottom, Y + 1);
				}
			}
		}
		// With no changed pixel the rect is still inside out, so it is swapped for the default one
		// and callers get a single form of "empty".
		return Area.IsEmpty() ? FSlatePixelRect() : Area;
	}

	::testing::AssertionResult Near(const FColor& Actual, int32 R, int32 G, int32 B, int32 Tolerance = 1)
	{
		// The byte channels widen to int before the subtraction, so a difference may go below zero
		// without wrapping. Alpha is not compared; a test that cares about it has to check it
		// separately.
		if (FMath::Abs(Actual.R - R) <= Tolerance && FMath::Abs(Actual.G - G) <= Tolerance &&
		    FMath::Abs(Actual.B - B) <= Tolerance)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
		       << "pixel is (" << (int)Actual.R << ", " << (int)Actual.G << ", " << (int)Actual.B
		       << "), expected about (" << R << ", " << G << ", " << B << ")";
	}

	/** A 2 x 2 picture: red, green on top; blue, white below. */
	FSlateImage Quadrants()
	{
		// Four different opaque colours, so any stretched pixel tells which source pixel it was
		// taken from.
		FSlateImage Picture(2, 2);
		Picture.SetPixel(0, 0, FColor(255, 0, 0, 255));
		Picture.SetPixel(1, 0, FColor(0, 255, 0, 255));
		Picture.SetPixel(0, 1, FColor(0, 0, 255, 255));
		Picture.SetPixel(1, 1, FColor(255, 255, 255, 255));
		return Picture;
	}

	// Gives every painting call the same signature, so one loop can run them all with the same
	// checks. A case with fixed inputs of its own may ignore the rects it is handed.
	struct FPrimitiveCase
	{
		const char* Name;
		std::function<void(FSlateImage&, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)> Paint;
	};

	const FPrimitiveCase PrimitiveCases[] = {
	    {"FillRect",
	        [](FSlateImage& Image, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)
	        {
		        Image.FillRect(Rect, FLinearColor(1, 1, 1, 1), Clip);
	        }},
	    {"DrawRectOutline",
	        [](FSlateImage& Image, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)
	        {
		        // A thickness of 100 is more than the 40 x 40 rect can hold, so the outline fills
		        // it. A thin frame would lie along x -10 and 29 and y -10 and 29, wholly outside
		        // the clip, and the case would paint nothing to check.
		        Image.DrawRectOutline(Rect, 100, FLinearColor(1, 1, 1, 1), Clip);
	        }},
	    {"BlitScaled",
	        [](FSlateImage& Image, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)
	        {
		        Image.BlitScaled(Quadrants(), Rect, FLinearColor(1, 1, 1, 1), Clip);
	        }},
	    {"BlitScaledTinted",
	        [](FSlateImage& Image, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)
	        {
		        // Half opacity makes the blit blend instead of replacing pixels, and the clip has
		        // to hold there as well.
		        Image.BlitScaled(Quadrants(), Rect, FLinearColor(1, 1, 1, 0.5f), Clip);
	        }},
	    {"BlendMask",
	        [](FSlateImage& Image, const FSlatePixelRect& Rect, const FSlatePixelRect& Clip)
	        {
		        // The mask is 40 x 40 but only 1 row in 40 is inside; every row of it is "full".
		        static uint8 Mask[40 * 40];
		        // Full coverage everywhere, so each mask pixel that lands inside the clip changes
		        // the image. With the mask's corner at (-10, -10), image pixel (5, 8) lies under
		        // mask column 15, row 18.
		        std::memset(Mask, 255, sizeof(Mask));
		        Image.BlendMask(Mask, 40, 40, 40, Rect.Left, Rect.Top, FLinearColor(1, 1, 1, 1), Clip);
	        }},
	};
}

// [SECTION] Clipping

TEST(SlateImage, EveryPrimitivePaintsOnlyInsideTheClipAndTheImage)
{
	// A 40 x 40 shape at (-10, -10): partly off the image, and cut again by a clip from (5, 8) to (20, 25).
	const FSlatePixelRect Rect(-10, -10, 30, 30);
	const FSlatePixelRect Clip(5, 8, 20, 25);
	for (const FPrimitiveCase& Case : PrimitiveCases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh image for each case, so paint from one primitive cannot hide what the next one
		// does.
		FSlateImage Image(32, 32, Background);
		Case.Paint(Image, Rect, Clip);
		const FSlatePixelRect Changed = ChangedArea(Image);
		// Painting nothing would also stay inside the clip, so first require that something
		// changed.
		EXPECT_FALSE(Changed.IsEmpty());
		// A rect equals its intersection with the clip only when it lies wholly inside it. The
		// changed area may be smaller than the clip; it may not reach past it.
		EXPECT_EQ(Changed.Intersect(Clip), Changed)
		    << "changed " << Changed.Left << "," << Changed.Top << " to " << Changed.Right << "," << Changed.Bottom;
	}
}

TEST(SlateImage, PrimitivesWhollyOutsideTheImageOrWithEmptyInputsPaintNothing)
{
	const FSlatePixelRect All(0, 0, 32, 32);
	// Each lambda brings its own rects and leaves the two it is passed unnamed. They capture All
	// by reference, which is fine because they run before this function returns.
	const FPrimitiveCase Cases[] = {
	    {"rect right of the image",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        I.FillRect(FSlatePixelRect(40, 0, 60, 10), FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"negative-size rect",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        // Right and bottom lie before left and top, so width and height are both -15. This
		        // must count as empty, not be turned round into a 15 x 15 square.
		        I.FillRect(FSlatePixelRect(20, 20, 5, 5), FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"empty clip",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        // A default rect is empty, and an empty clip means "paint nothing", not "no clip".
		        I.FillRect(All, FLinearColor(1, 1, 1, 1), FSlatePixelRect());
	        }},
	    {"transparent colour",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        I.FillRect(All, FLinearColor(1, 1, 1, 0), All);
	        }},
	    {"empty source picture",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        I.BlitScaled(FSlateImage(), All, FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"picture whose pixels are missing",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        FSlateImage Broken;
		        // The size fields are set by hand while the pixel array stays empty. A blit that
		        // believed the size alone would read past the end of the array.
		        Broken.Width = 100;
		        Broken.Height = 100;
		        I.BlitScaled(Broken, All, FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"null mask",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        // The size is not zero here, so only a check of the pointer itself keeps the mask
		        // from being read.
		        I.BlendMask(nullptr, 10, 10, 10, 0, 0, FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"mask below the image",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        const uint8 Mask[4] = {255, 255, 255, 255};
		        // Row 32 is the first one below a 32 high image, so this catches a bound that is
		        // off by one.
		        I.BlendMask(Mask, 2, 2, 2, 0, 32, FLinearColor(1, 1, 1, 1), All);
	        }},
	    {"zero-thickness outline",
	        [&](FSlateImage& I, const FSlatePixelRect&, const FSlatePixelRect&)
	        {
		        I.DrawRectOutline(All, 0, FLinearColor(1, 1, 1, 1), All);
	        }},
	};
	for (const FPrimitiveCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FSlateImage Image(32, 32, Background);
		Case.Paint(Image, All, All);
		EXPECT_TRUE(ChangedArea(Image).IsEmpty());
	}
}

TEST(SlateImage, RectsFromLayoutValuesRoundToPixelsAndStayFiniteForAbsurdOnes)
{
	struct FCase
	{
		FVector2D Position;
		FVector2D Size;
		FSlatePixelRect Expected;
	};
	// The edges are rounded, not the size. In the second row left is 10.4, giving 10, and right is
	// 10.4 + 0.2 = 10.6, giving 11, so a width that would round to 0 by itself still covers one
	// pixel. Top and bottom, 20.6 and 21.6, become 21 and 22.
	const FCase Cases[] = {
	    {FVector2D(10.0f, 20.0f), FVector2D(30.0f, 40.0f), FSlatePixelRect(10, 20, 40, 60)},
	    {FVector2D(10.4f, 20.6f), FVector2D(0.2f, 1.0f), FSlatePixelRect(10, 21, 11, 22)},
	    {FVector2D(-5.0f, -5.0f), FVector2D(10.0f, 10.0f), FSlatePixelRect(-5, -5, 5, 5)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FSlatePixelRect::FromPositionAndSize(Case.Position, Case.Size), Case.Expected);
	}
	// A typo in a layout (a size of 1e12, or not a number) must give some rect, never undefined conversions.
	const FSlatePixelRect Huge = FSlatePixelRect::FromPositionAndSize(FVector2D(0.0f, 0.0f), FVector2D(1e12f, 1e12f));
	// Only a lower bound of 1048576 is asked for, so the exact limit used for absurd sizes may
	// change without breaking this test.
	EXPECT_GT(Huge.Right, 1 << 20);
	EXPECT_GT(Huge.Bottom, 1 << 20);
	const FSlatePixelRect Nan = FSlatePixelRect::FromPositionAndSize(
	    FVector2D(NAN, 0.0f), FVector2D(10.0f, std::numeric_limits<float>::infinity()));
	FSlateImage Image(8, 8, Background);
	// No particular rect is expected for the NaN input; the fill just has to cope with it. The
	// huge fill that follows covers the whole image, so the final check holds whatever this one
	// painted.
	Image.FillRect(Nan, FLinearColor(1, 1, 1, 1), Image.GetBounds());
	Image.FillRect(Huge, FLinearColor(1, 1, 1, 1), Image.GetBounds());
	EXPECT_EQ(ChangedArea(Image), Image.GetBounds());
}

// [SECTION] Blending

TEST(SlateImage, TranslucentPaintBlendsOverWhatIsThere)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FSlateImage&)> Paint;
		int32 R, G, B;
	};
	const FSlatePixelRect All(0, 0, 4, 4);
	// 128 of 255 is the nearest byte to half coverage, so this should give the same result as an
	// opacity of 0.5.
	const uint8 HalfMask[16] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
	// The expected values come from Background (10, 20, 30). Half white gives (255 + 10) / 2 =
	// 132.5, so 133, and likewise 138 and 143. In the opaque case 0.5 becomes 128, so the colour
	// is scaled straight to bytes with no gamma curve.
	const FCase Cases[] = {
	    {"opaque fill replaces", [&](FSlateImage& I) { I.FillRect(All, FLinearColor(1, 0.5f, 0, 1), All); }, 255, 128,
	        0},
	    {"half fill mixes", [&](FSlateImage& I) { I.FillRect(All, FLinearColor(1, 1, 1, 0.5f), All); }, 133, 138, 143},
	    {"two half fills",
	        [&](FSlateImage& I)
	        {
		        // The second fill blends over the result of the first, not over the background:
		        // 133 moves half way to 255 and becomes 194, with 197 and 199 for the other
		        // channels.
		        I.FillRect(All, FLinearColor(1, 1, 1, 0.5f), All);
		        I.FillRect(All, FLinearColor(1, 1, 1, 0.5f), All);
	        },
	        194, 197, 199},
	    {"half-tinted picture",
	        [&](FSlateImage& I)
	        { I.BlitScaled(FSlateImage(1, 1, FColor(255, 255, 255, 255)), All, FLinearColor(1, 1, 1, 0.5f), All); },
	        133, 138, 143},
	    {"colour-tinted picture",
	        [&](FSlateImage& I)
	        { I.BlitScaled(FSlateImage(1, 1, FColor(255, 255, 255, 255)), All, FLinearColor(1, 0, 0, 1), All); },
	        255, 0, 0},
	    {"half-transparent picture pixel",
	        [&](FSlateImage& I)
	        { I.BlitScaled(FSlateImage(1, 1, FColor(255, 255, 255, 128)), All, FLinearColor(1, 1, 1, 1), All); },
	        133, 138, 143},
	    {"half-covering mask",
	        [&](FSlateImage& I) { I.BlendMask(HalfMask, 4, 4, 4, 0, 0, FLinearColor(1, 1, 1, 1), All); }, 133, 138,
	        143},
	    {"full mask in a half colour",
	        [&](FSlateImage& I)
	        {
		        // The mask leaves the opacity to the colour alone. Coverage and colour alpha
		        // multiply, so full coverage at 0.5 matches half coverage in an opaque colour.
		        const uint8 Full[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
		        I.BlendMask(Full, 4, 4, 4, 0, 0, FLinearColor(1, 1, 1, 0.5f), All);
	        },
	        133, 138, 143},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FSlateImage Image(4, 4, Background);
		Case.Paint(Image);
		for (int32 Y = 0; Y < 4; ++Y)
		{
			for (int32 X = 0; X < 4; ++X)
			{
				// One step of tolerance per channel, since the paths may round differently. The
				// fill's exact rounding is pinned by the next test.
				EXPECT_TRUE(Near(Image.GetPixel(X, Y), Case.R, Case.G, Case.B)) << "at " << X << "," << Y;
				EXPECT_EQ(Image.GetPixel(X, Y).A, 255) << "an opaque viewport stays opaque";
			}
		}
	}
}

TEST(SlateImage, ATranslucentFillBlendsEveryChannelOfEveryPixelOnItsOwn)
{
	// Pixels of every byte value in every channel, so that a blend done two pixels a word would show
	// a channel leaking into its neighbour; odd widths leave a last pixel on its own.
	for (const int32 Width : {1, 2, 7, 64})
	{
		// These become the alpha bytes 1, 64, 128, 204 and 254. The first and last are the closest
		// to fully transparent and fully opaque that still need a real blend.
		for (const float Opacity : {1.0f / 255.0f, 0.25f, 0.5f, 0.8f, 254.0f / 255.0f})
		{
			SCOPED_TRACE(testing::Message() << Width << " wide at " << Opacity);
			FSlateImage Image(Width, 3);
			for (int32 Index = 0; Index < Image.Rgba.Num(); ++Index)
			{
				// The cast wraps at 256, so the bytes run 11, 48, 85, 122 and so on. As 37 is odd,
				// 256 bytes in a row take 256 different values. Alpha bytes vary too, so the
				// destination is not opaque here.
				Image.Rgba[Index] = (uint8)(Index * 37 + 11);
			}
			// A copy taken before the fill, because the expected bytes depend on what was there
			// and the fill overwrites it.
			const TArray<uint8> Before = Image.Rgba;
			const FLinearColor Color(0.9f, 0.2f, 0.6f, Opacity);
			Image.FillRect(Image.GetBounds(), Color, Image.GetBounds());
			const uint32 Alpha = (uint32)FMath::RoundToInt(Opacity * 255.0f);
			// The last entry is 255, not the alpha byte: the alpha channel moves toward opaque by
			// the same formula that moves the colours toward the fill colour.
			const uint32 Source[4] = {(uint32)FMath::RoundToInt(0.9f * 255.0f),
			    (uint32)FMath::RoundToInt(0.2f * 255.0f), (uint32)FMath::RoundToInt(0.6f * 255.0f), 255};
			for (int32 Index = 0; Index < Image.Rgba.Num(); ++Index)
			{
				// "Over", rounded to the nearest byte.
				const uint32 Mixed = Source[Index % 4] * Alpha + Before[Index] * (255 - Alpha);
				// Adding 127 before dividing by 255 rounds to the nearest, and as 255 is odd there
				// are no ties. Source 51 at alpha 128 over 48 gives 6528 + 6096 = 12624, then
				// 12751 / 255 = 50. An ASSERT is used so that one broken blend does not report
				// hundreds of bytes.
				ASSERT_EQ(Image.Rgba[Index], (uint8)((Mixed + 127) / 255)) << "byte " << Index;
			}
		}
	}
}

TEST(SlateImage, AnOutlineBlendsEachOfItsPixelsOnce)
{
	// Rects too small for the frame's thickness: the bands meet, and a translucent frame must not be
	// darker where they do.
	for (const FSlatePixelRect& Rect :
	    {FSlatePixelRect(1, 1, 4, 4), FSlatePixelRect(1, 1, 2, 6), FSlatePixelRect(0, 0, 7, 5)})
	{
		SCOPED_TRACE(::testing::Message() << Rect.GetWidth() << "x" << Rect.GetHeight());
		FSlateImage Image(8, 8, FColor(0, 0, 0, 255));
		// With a thickness of 3, opposite bands overlap in each of these rects. In the 7 x 5 one
		// the top and bottom bands need 6 rows and have 5, so no hole is left and the whole rect
		// is painted.
		Image.DrawRectOutline(Rect, 3, FLinearColor(1, 1, 1, 0.5f), Image.GetBounds());
		for (int32 Y = 0; Y < 8; ++Y)
		{
			for (int32 X = 0; X < 8; ++X)
			{
				// Half white over black is 128 after one blend and about 192 after two, so a pixel
				// painted by two bands fails. The comparison is exact on purpose.
				const uint8 Expected = Rect.Contains(X, Y) ? 128 : 0;
				EXPECT_EQ(Image.GetPixel(X, Y).R, Expected) << "at " << X << "," << Y;
			}
		}
	}
}

TEST(SlateImage, AnOutlineLeavesTheInsideOfALargeRectUntouched)
{
	FSlateImage Image(20, 20, Background);
	// The frame lies inside the rect: columns 2 and 3 on the left, 16 and 17 on the right, and the
	// same for rows.
	Image.DrawRectOutline(FSlatePixelRect(2, 2, 18, 18), 2, FLinearColor(1, 1, 1, 1), Image.GetBounds());
	EXPECT_TRUE(Near(Image.GetPixel(2, 10), 255, 255, 255));
	EXPECT_TRUE(Near(Image.GetPixel(3, 10), 255, 255, 255));
	// The last pixel of the rect, since its right and bottom of 18 are exclusive.
	EXPECT_TRUE(Near(Image.GetPixel(17, 17), 255, 255, 255));
	// The first column inside the frame; a band one pixel too thick would reach it.
	EXPECT_EQ(Image.GetPixel(4, 10), Background);
	EXPECT_EQ(Image.GetPixel(10, 10), Background);
	// The column just outside the rect, which a frame centred on the edge would paint.
	EXPECT_EQ(Image.GetPixel(1, 10), Background);
}

// [SECTION] Stretching

TEST(SlateImage, BlitScaledStretchesByNearestPixelWhereverTheClipCutsIt)
{
	struct FCase
	{
		const char* Name;
		FSlatePixelRect Dest;
		FSlatePixelRect Clip;
	};
	// The clip must not shift the picture. In the second case the colours still change at 5, the
	// middle of Dest, and not at the middle of the clip. In the third the middle is at 0, so only
	// the white quarter is on the image.
	const FCase Cases[] = {
	    {"whole", FSlatePixelRect(0, 0, 10, 10), FSlatePixelRect(0, 0, 10, 10)},
	    {"clipped to the lower right", FSlatePixelRect(0, 0, 10, 10), FSlatePixelRect(3, 4, 10, 10)},
	    {"hanging off the top left", FSlatePixelRect(-10, -10, 10, 10), FSlatePixelRect(0, 0, 10, 10)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FSlateImage Image(10, 10, Background);
		Image.BlitScaled(Quadrants(), Case.Dest, FLinearColor(1, 1, 1, 1), Case.Clip);
		const int32 MidX = (Case.Dest.Left + Case.Dest.Right) / 2;
		const int32 MidY = (Case.Dest.Top + Case.Dest.Bottom) / 2;
		for (int32 Y = 0; Y < 10; ++Y)
		{
			for (int32 X = 0; X < 10; ++X)
			{
				FColor Expected = Background;
				if (Case.Clip.Contains(X, Y))
				{
					// Two source pixels share each side of Dest, so the nearest one changes
					// exactly at the middle: columns 0 to 4 take the left pixel and 5 to 9 the
					// right one in the first two cases.
					Expected = Y < MidY ? (X < MidX ? FColor(255, 0, 0, 255) : FColor(0, 255, 0, 255))
					                    : (X < MidX ? FColor(0, 0, 255, 255) : FColor(255, 255, 255, 255));
				}
				EXPECT_EQ(Image.GetPixel(X, Y), Expected) << "at " << X << "," << Y;
			}
		}
	}
}

TEST(SlateImage, AOneToOneCopyKeepsWhatIsUnderTransparentPixels)
{
	// The fast path copies opaque runs whole: the transparent and translucent pixels between them blend.
	FSlateImage Picture(6, 1, FColor(200, 0, 0, 255));
	// One clear and one half-clear pixel, side by side, with opaque runs on both sides of them.
	Picture.SetPixel(2, 0, FColor(0, 0, 0, 0));
	Picture.SetPixel(3, 0, FColor(255, 255, 255, 128));
	FSlateImage Image(8, 1, Background);
	// Dest is as wide as the picture and the tint is plain white, so pixels map one to one. The
	// picture starts at x 1, so its pixel 2 lands on image pixel 3.
	Image.BlitScaled(Picture, FSlatePixelRect(1, 0, 7, 1), FLinearColor(1, 1, 1, 1), Image.GetBounds());
	EXPECT_EQ(Image.GetPixel(0, 0), Background);
	EXPECT_EQ(Image.GetPixel(1, 0), FColor(200, 0, 0, 255));
	EXPECT_EQ(Image.GetPixel(2, 0), FColor(200, 0, 0, 255));
	// A clear pixel whose stored colour is black: copying it with its run would leave a black or
	// see-through hole.
	EXPECT_EQ(Image.GetPixel(3, 0), Background);
	EXPECT_TRUE(Near(Image.GetPixel(4, 0), 133, 138, 143));
	EXPECT_EQ(Image.GetPixel(5, 0), FColor(200, 0, 0, 255));
	EXPECT_EQ(Image.GetPixel(6, 0), FColor(200, 0, 0, 255));
	// Pixels 0 and 7 lie just outside Dest, so a run that is one pixel too long shows here.
	EXPECT_EQ(Image.GetPixel(7, 0), Background);
}

// [SECTION] Files

TEST(SlateImage, APngFileRoundTripsEveryByteAlphaIncluded)
{
	FTempDir Dir;
	FSlateImage Picture(37, 11, FColor(0, 0, 0, 255));
	for (int32 Y = 0; Y < Picture.Height; ++Y)
	{
		for (int32 X = 0; X < Picture.Width; ++X)
		{
			// Each channel follows its own formula, so swapped channels or swapped axes show.
			// Nothing wraps: X * 7 ends at 252, Y * 23 at 230, and alpha falls from 255 to 147.
			// Colours under a partial alpha must come back exactly, which multiplying them by
			// alpha on the way would spoil.
			Picture.SetPixel(X, Y, FColor((uint8)(X * 7), (uint8)(Y * 23), (uint8)(X ^ Y), (uint8)(255 - X * 3)));
		}
	}
	FString Error;
	ASSERT_TRUE(Picture.SavePng(Dir.File("round.png"), Error)) << Error.ToUtf8();

	FSlateImage Loaded;
	ASSERT_TRUE(FSlateImage::LoadFile(Dir.File("round.png"), Loaded, Error)) << Error.ToUtf8();
	EXPECT_EQ(Loaded.Width, 37);
	EXPECT_EQ(Loaded.Height, 11);
	// Compared as a single true or false, so a mismatch does not print the whole buffer.
	EXPECT_TRUE(Loaded.Rgba.GetStdVector() == Picture.Rgba.GetStdVector());
}

TEST(SlateImage, FilesThatAreNotPicturesFailWithTheFileAndTheFault)
{
	FTempDir Dir;
	FSlateImage Good(4, 4, FColor(1, 2, 3, 255));
	FString Error;
	ASSERT_TRUE(Good.SavePng(Dir.File("good.png"), Error));
	std::string GoodBytes;
	{
		// Reads back the file just saved, as the valid base from which the broken ones are made.
		std::ifstream In(Dir.Path + "/good.png", std::ios::binary);
		GoodBytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}
	Dir.Write("empty.png", "");
	Dir.Write("text.png", "Lesson notes, not a picture\n");
	// A PNG has 8 signature bytes, then 8 for the header chunk's length and type, then the width.
	// Twenty bytes therefore end before the height.
	Dir.Write("truncated.png", GoodBytes.substr(0, 20));
	std::string Damaged = GoodBytes;
	// The signature and the header chunk take the first 33 bytes and the closing chunk the last
	// 12. Both stay intact, so the file still declares a valid 4 x 4 and fails only when its
	// contents are decoded.
	for (size_t Index = 40; Index < Damaged.size() - 12; ++Index)
	{
		Damaged[Index] = (char)(Damaged[Index] ^ 0x5a);
	}
	Dir.Write("damaged.png", Damaged);
	// The length is given because the bytes contain a zero, at which a plain C string would end.
	Dir.Write("truncated.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10));
	// Sizes declared in a small file are refused before anything is decoded or allocated for them.
	auto WithDeclaredSize = [&GoodBytes](uint32 Width, uint32 Height)
	{
		std::string Bytes = GoodBytes;
		for (int32 Index = 0; Index < 4; ++Index)
		{
			// PNG stores the width at byte 16 and the height at byte 20, most significant byte
			// first: 16000 becomes 00 00 3E 80. The header's checksum is left as it was, so the
			// size has to be refused before a checksum error is reported.
			Bytes[16 + Index] = (char)(Width >> (24 - 8 * Index));
			Bytes[20 + Index] = (char)(Height >> (24 - 8 * Index));
		}
		return Bytes;
	};
	// Each side is within 16384, but the product, 256000000, is over the limit for the whole
	// picture.
	Dir.Write("huge.png", WithDeclaredSize(16000, 16000));
	// The opposite case: few pixels in all, but one side is too long.
	Dir.Write("wide.png", WithDeclaredSize(20000, 1));
	// This width is negative when read as a signed 32-bit number. The message expected below shows
	// it must be reported unsigned, as 2147483648.
	Dir.Write("negative.png", WithDeclaredSize(0x80000000u, 4));
	// A start marker, a short application segment, then a frame header giving height and width as
	// 3E 80 each, which is 16000. No image data follows, so the size must come from the header
	// alone.
	Dir.Write("huge.jpg", std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x3e\x80\x3e\x80\x03", 18));
	mkdir((Dir.Path + "/folder.png").c_str(), 0755);
	// Opening a pipe for reading in the usual way waits for a writer, and there is none here, so a
	// loader that did so would hang the test.
	mkfifo((Dir.Path + "/fifo.png").c_str(), 0644);

	struct FCase
	{
		const char* Name;
		const char* Says;
	};
	const FCase Cases[] = {
	    {"missing.png", "cannot read"},
	    {"folder.png", "cannot read"},
	    {"fifo.png", "cannot read"},
	    {"empty.png", "empty"},
	    {"text.png", "not a PNG or JPEG"},
	    {"truncated.png", "PNG"},
	    {"damaged.png", "PNG"},
	    {"truncated.jpg", "JPEG"},
	    {"huge.png", "a PNG picture of 16000x16000: each side must be 1 to 16384 pixels, and the whole at most "
	                 "67108864 pixels"},
	    {"wide.png", "a PNG picture of 20000x1"},
	    {"negative.png", "a PNG picture of 2147483648x4"},
	    {"huge.jpg", "a JPEG picture of 16000x16000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Starts with pixels in it, so the emptiness check below proves that a failed load clears
		// the caller's image.
		FSlateImage Image(3, 3);
		// Cleared so that a message left from the previous case cannot satisfy the checks.
		Error.Empty();
		EXPECT_FALSE(FSlateImage::LoadFile(Dir.File(Case.Name), Image, Error));
		EXPECT_TRUE(Image.IsEmpty());
		EXPECT_TRUE(Error.Contains(Dir.File(Case.Name))) << Error.ToUtf8();
		EXPECT_TRUE(Error.Contains(FString::FromUtf8(Case.Says))) << Error.ToUtf8();
	}
}

TEST(SlateImage, SavingFailsClearlyForNoPixelsOrAFolderThatIsNotThere)
{
	FTempDir Dir;
	FString Error;
	// An image without pixels is refused before the path matters, and the message gives its size.
	EXPECT_FALSE(FSlateImage().SavePng(Dir.File("nothing.png"), Error));
	EXPECT_TRUE(Error.Contains(TEXT("0x0"))) << Error.ToUtf8();

	// The parent folders do not exist, and saving must fail instead of creating them.
	const FString Unwritable = Dir.File("no/such/folder/out.png");
	EXPECT_FALSE(FSlateImage(2, 2).SavePng(Unwritable, Error));
	EXPECT_TRUE(Error.Contains(Unwritable)) << Error.ToUtf8();
	EXPECT_TRUE(Error.Contains(TEXT("cannot write"))) << Error.ToUtf8();
}

TEST(SlateImageFileCache, DecodesAFileOnceAndLogsABadOneOnce)
{
	SKIP_IN_SHIPPING("a bad picture is not logged");
	FTempDir Dir;
	FString Error;
	ASSERT_TRUE(FSlateImage(3, 2, FColor(9, 8, 7, 255)).SavePng(Dir.File("pic.png"), Error));
	Dir.Write("bad.png", "nope");

	FSlateImageFileCache& Cache = FSlateImageFileCache::Get();
	// The cache is one shared object, so whatever earlier tests left in it is dropped first.
	Cache.Empty();
	const FSlateImage* First = Cache.Find(Dir.File("pic.png"));
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetPixel(2, 1), FColor(9, 8, 7, 255));
	// The same address, not just equal pixels, shows that the second call reused the stored
	// picture.
	EXPECT_EQ(Cache.Find(Dir.File("pic.png")), First);

	{
		FLogCapture Log;
		EXPECT_EQ(Cache.Find(Dir.File("bad.png")), nullptr);
		// The failure is remembered too: the second call returns null again without adding a line
		// to the log.
		EXPECT_EQ(Cache.Find(Dir.File("bad.png")), nullptr);
		ASSERT_EQ(Log.Lines.Num(), 1) << Log.Text();
		EXPECT_TRUE(Log.Lines[0].Message.Contains(Dir.File("bad.png"))) << Log.Text();
	}

	// A file fixed on disc is read again once the cache is emptied.
	ASSERT_TRUE(FSlateImage(1, 1, FColor(1, 1, 1, 255)).SavePng(Dir.File("bad.png"), Error));
	// Without this the remembered failure would still be returned for the repaired file. First is
	// not used after this point.
	Cache.Empty();
	EXPECT_NE(Cache.Find(Dir.File("bad.png")), nullptr);
	// Leaves nothing behind for files that vanish with the temporary folder.
	Cache.Empty();
}
