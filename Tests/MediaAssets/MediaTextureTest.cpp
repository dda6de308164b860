// The media texture: the frame at the player's current time when it is drawn, black with nothing to
// show, nothing decoded while nothing draws; and its asset file.
#include "MediaTestSupport.h"
#include "MediaTexture.h"

#include "Components/Image.h"
#include "Components/ScaleBox.h"
#include "Engine/GameViewportClient.h"
#include "Misc/Paths.h"
#include "Rendering/ViewportRenderer.h"
#include "UObject/ContentLoader.h"

#include <fstream>
#include <functional>
#include <utility>

namespace
{
	/**
	 * The top two thirds of ffmpeg's smptebars (video.mp4): seven bars of 75% colour, left to right.
	 * After H.264 and 4:2:0 chroma the values drift a little, so they are read with a tolerance.
	 */
	const FColor SmpteBars[7] = {FColor(191, 191, 191), FColor(191, 191, 0), FColor(0, 191, 191), FColor(0, 191, 0),
	    FColor(191, 0, 191), FColor(191, 0, 0), FColor(0, 0, 191)};

	::testing::AssertionResult NearColour(const FColor& Actual, const FColor& Expected, int32 Tolerance)
	{
		// The byte channels are promoted to int before the subtraction, so 180 against 191 gives
		// -11 and then 11 instead of wrapping round. Alpha gets no tolerance: it must be exactly
		// 255.
		if (FMath::Abs(Actual.R - Expected.R) <= Tolerance && FMath::Abs(Actual.G - Expected.G) <= Tolerance &&
		    FMath::Abs(Actual.B - Expected.B) <= Tolerance && Actual.A == 255)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
		       << "(" << (int)Actual.R << ", " << (int)Actual.G << ", " << (int)Actual.B << ", " << (int)Actual.A
		       << ") is not about (" << (int)Expected.R << ", " << (int)Expected.G << ", " << (int)Expected.B << ")";
	}

	/** The bars read across a picture of any size, one sample in the middle of each, a third of the way down. */
	void ExpectSmpteBars(const FSlateImage& Picture, const FSlatePixelRect& Area)
	{
		for (int32 Bar = 0; Bar < 7; ++Bar)
		{
			// The added half moves the sample to the middle of the bar: across 160 pixels bar 0 is
			// read at x 11 and bar 6 at x 148.
			const int32 X = Area.Left + (int32)((Bar + 0.5f) * Area.GetWidth() / 7.0f);
			// A third of the way down is well inside the top two thirds that the bars fill.
			const int32 Y = Area.Top + Area.GetHeight() / 3;
			EXPECT_TRUE(NearColour(Picture.GetPixel(X, Y), SmpteBars[Bar], 24))
			    << "bar " << Bar << " at " << X << "," << Y;
		}
	}

	bool IsAllBlack(const FSlateImage& Picture)
	{
		// Steps through the bytes one pixel at a time. Alpha must be 255, so a transparent picture
		// does not count as black; a picture without pixels does.
		for (int32 Index = 0; Index < Picture.Rgba.Num(); Index += 4)
		{
			if (Picture.Rgba[Index] != 0 || Picture.Rgba[Index + 1] != 0 || Picture.Rgba[Index + 2] != 0 ||
			    Picture.Rgba[Index + 3] != 255)
			{
				return false;
			}
		}
		return true;
	}

	// Adds a rooted texture that reads the base fixture's player, and an image that a test may put
	// on the engine's viewport. Tests either ask the texture for a picture directly or draw it
	// through the image.
	class FMediaTextureTest : public FMediaPlayerTest
	{
	protected:
		void SetUp() override
		{
			FMediaPlayerTest::SetUp();
			Texture = NewObject<UMediaTexture>();
			Texture->AddToRoot();
			Texture->SetMediaPlayer(Player);
		}

		void TearDown() override
		{
			if (Image)
			{
				// The viewport belongs to the engine and outlives the test, so the image must come
				// off or it would still be there for the next one.
				GEngine->GameViewport->RemoveViewportWidgetContent(Image);
			}
			// Unrooted before the base TearDown runs, because that is where garbage is collected.
			Texture->RemoveFromRoot();
			FMediaPlayerTest::TearDown();
		}

		/** An image on the viewport whose brush names the texture, at Rect. */
		void ShowImage(const FSlatePixelRect& Rect)
		{
			Image = NewObject<UImage>();
			FSlateBrush Brush;
			Brush.SetResourceObject(Texture);
			Image->SetBrush(Brush);
			// The viewport is not told the rect; it is kept for RenderImage and for the tests that
			// sample its picture.
			ImageRect = Rect;
			GEngine->GameViewport->AddViewportWidgetContent(Image);
		}

		/** The viewport with the image (the viewport lays it over the whole screen; the rect is where it draws). */
		FSlateImage RenderImage()
		{
			// The picture runs from the origin to the rect's right and bottom edges. A rect of
			// (40, 20, 360, 260) gives 360 x 260 pixels, with a margin of 40 on the left and 20
			// above in which nothing may be drawn.
			FSlateImage Out(ImageRect.Right, ImageRect.Bottom);
			FViewportRenderer::RenderWidget(Image,
			    FGeometry(FVector2D((float)ImageRect.Left, (float)ImageRect.Top),
			        FVector2D((float)ImageRect.GetWidth(), (float)ImageRect.GetHeight())),
			    Out, Out.GetBounds());
			return Out;
		}

		UMediaTexture* Texture = nullptr;
		UImage* Image = nullptr;
		FSlatePixelRect ImageRect;
	};
}

TEST_F(FMediaTextureTest, AFrameOfTheBarsVideoShowsItsBarsAtAnyDrawnSize)
{
	OpenTestFile("video.mp4");
	// The video's own size, a larger one of another shape, and a small one where each bar is just
	// 10 pixels wide.
	const std::pair<int32, int32> Sizes[] = {{160, 120}, {1280, 720}, {70, 30}};
	for (const std::pair<int32, int32>& Size : Sizes)
	{
		SCOPED_TRACE(::testing::Message() << Size.first << "x" << Size.second);
		const FSlateImage* Frame = Texture->GetBrushImage(Size.first, Size.second);
		ASSERT_NE(Frame, nullptr);
		EXPECT_EQ(Frame->Width, Size.first);
		EXPECT_EQ(Frame->Height, Size.second);
		ExpectSmpteBars(*Frame, Frame->GetBounds());
	}
}

TEST_F(FMediaTextureTest, ItShowsBlackWithNothingOpenSoundOnlyMediaOrNoPlayer)
{
	struct FCase
	{
		const char* Name;
		std::function<void(UMediaPlayer&, UMediaTexture&)> Prepare;
	};
	const FCase Cases[] = {
	    {"nothing opened yet",
	        [](UMediaPlayer&, UMediaTexture&) {
	        }},
	    {"sound-only media",
	        [](UMediaPlayer& P, UMediaTexture&)
	        {
		        // A failed ASSERT in here leaves the lambda only; the loop still goes on to its
		        // own checks.
		        ASSERT_TRUE(P.OpenFile(MediaPath("audio.m4a")));
	        }},
	    {"closed after video",
	        [](UMediaPlayer& P, UMediaTexture& T)
	        {
		        ASSERT_TRUE(P.OpenFile(MediaPath("video.mp4")));
		        TickEngine(1.0f / 60.0f);
		        // Shows that the video was visible before the close, so the black found afterwards
		        // comes from closing it.
		        ASSERT_FALSE(IsAllBlack(*T.GetBrushImage(64, 48)));
		        P.Close();
	        }},
	    {"a file that does not open",
	        [](UMediaPlayer& P, UMediaTexture&)
	        {
		        P.OpenFile(MediaPath("notmedia.mp4"));
	        }},
	    {"no player",
	        [](UMediaPlayer&, UMediaTexture& T)
	        {
		        T.SetMediaPlayer(nullptr);
	        }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FLogCapture Quiet;
		// The case before may have left media open, so each one starts from a closed player
		// attached to the texture.
		Player->Close();
		Texture->SetMediaPlayer(Player);
		Case.Prepare(*Player, *Texture);
		const FSlateImage* Frame = Texture->GetBrushImage(64, 48);
		ASSERT_NE(Frame, nullptr);
		EXPECT_EQ(Frame->Width, 64);
		EXPECT_EQ(Frame->Height, 48);
		EXPECT_TRUE(IsAllBlack(*Frame));
	}
	// The last case left the texture without a player, and 64 x 48 still gave a black picture, so
	// the null here is due to the size alone.
	EXPECT_EQ(Texture->GetBrushImage(0, 48), nullptr) << "nothing to draw into";
	EXPECT_EQ(Texture->GetBrushImage(64, -1), nullptr);
}

TEST_F(FMediaTextureTest, TheFrameFollowsThePlayersTimeAndStaysWhilePaused)
{
	OpenTestFile("av.mp4");
	// The tick in OpenTestFile plays at most 1/60 s, less than the 1/25 s that the first frame
	// lasts. The player is therefore paused on the first frame, which is why the seek to 0 at the
	// end can expect the same pixels.
	ASSERT_TRUE(Player->Pause());
	// The pixels are copied, so later comparisons hold even if the texture draws into the same
	// picture again.
	const std::vector<uint8> AtStart = Texture->GetBrushImage(160, 120)->Rgba.GetStdVector();
	EXPECT_EQ(Texture->GetBrushImage(160, 120)->Rgba.GetStdVector(), AtStart) << "paused: the same frame";
	TickEngine(1.0f / 60.0f, 30);
	EXPECT_EQ(Texture->GetBrushImage(160, 120)->Rgba.GetStdVector(), AtStart) << "paused and ticked: still the same";

	ASSERT_TRUE(Player->Play());
	// 45 ticks are 0.75 s, about 18 frames further on.
	TickEngine(1.0f / 60.0f, 45);
	const std::vector<uint8> Later = Texture->GetBrushImage(160, 120)->Rgba.GetStdVector();
	EXPECT_NE(Later, AtStart) << "playing: the clock and the picture moved on";

	// No tick follows the seek: the texture takes the player's time when it is asked for a
	// picture, so the first frame is back at once.
	ASSERT_TRUE(Player->Seek(FTimespan(0)));
	EXPECT_EQ(Texture->GetBrushImage(160, 120)->Rgba.GetStdVector(), AtStart) << "back at the start: its frame again";
}

TEST_F(FMediaTextureTest, ItKnowsWithoutDecodingWhenTheNextVideoFrameIsDue)
{
	OpenTestFile("av.mp4");
	ASSERT_TRUE(Player->Pause());
	EXPECT_FALSE(Texture->IsBrushImageCurrent(160, 120)) << "nothing drawn yet";
	std::vector<uint8> Shown = Texture->GetBrushImage(160, 120)->Rgba.GetStdVector();
	EXPECT_TRUE(Texture->IsBrushImageCurrent(160, 120));
	TickEngine(1.0f / 60.0f, 30);
	EXPECT_TRUE(Texture->IsBrushImageCurrent(160, 120)) << "paused: the same frame";
	EXPECT_FALSE(Texture->IsBrushImageCurrent(80, 60)) << "another size is another picture";

	// A second of 25 frames a second video in 60 ticks: due 25 times, and each time a new picture.
	ASSERT_TRUE(Player->Play());
	int32 Due = 0;
	for (int32 Tick = 0; Tick < 60; ++Tick)
	{
		TickEngine(1.0f / 60.0f, 1);
		// Asked before drawing, because GetBrushImage makes the picture current again. Both
		// answers are then checked against the pixels: a due frame must differ from the one shown,
		// and a frame that is not due must equal it, so neither a needless repaint nor a missed
		// frame goes unnoticed.
		if (!Texture->IsBrushImageCurrent(160, 120))
		{
			++Due;
			const std::vector<uint8> Next = Texture->GetBrushImage(160, 120)->Rgba.GetStdVector();
			EXPECT_NE(Next, Shown) << "tick " << Tick;
			Shown = Next;
		}
		else
		{
			EXPECT_EQ(Texture->GetBrushImage(160, 120)->Rgba.GetStdVector(), Shown) << "tick " << Tick;
		}
	}
	// A frame lasts 2.4 ticks, so one falls due after two or three of them. The margin of 1 covers
	// where in a frame the count starts and ends.
	EXPECT_NEAR(Due, 25, 1);

	ASSERT_TRUE(Player->Pause());
	ASSERT_TRUE(Player->Seek(FTimespan(0)));
	EXPECT_FALSE(Texture->IsBrushImageCurrent(160, 120)) << "a seek shows another frame";
	// Drawn only to make the picture current, so that the next false can come from nothing but the
	// close.
	Texture->GetBrushImage(160, 120);
	Player->Close();
	EXPECT_FALSE(Texture->IsBrushImageCurrent(160, 120)) << "closed: black from now on";
	EXPECT_TRUE(IsAllBlack(*Texture->GetBrushImage(160, 120)));
	// Black is kept like a video frame: once drawn it stays current and need not be painted again.
	EXPECT_TRUE(Texture->IsBrushImageCurrent(160, 120));
}

TEST_F(FMediaTextureTest, AnImageNamingTheTextureDrawsTheVideoButTickingNeverDecodes)
{
	OpenTestFile("video.mp4");
	ShowImage(FSlatePixelRect(40, 20, 360, 260));
	const uint64 Rendered = FViewportRenderer::GetRenderedFrameCount();
	TickEngine(1.0f / 60.0f, 30);
	// The width stays 0 until a frame has been drawn, so it tells whether the 30 ticks decoded
	// anything, even with the image on the viewport.
	EXPECT_EQ(Texture->GetWidth(), 0) << "a run that draws nothing decodes no video";
	EXPECT_EQ(FViewportRenderer::GetRenderedFrameCount(), Rendered);

	const FSlateImage Out = RenderImage();
	EXPECT_EQ(Texture->GetWidth(), 160) << "the video's size, whatever size it was drawn at";
	EXPECT_EQ(Texture->GetHeight(), 120);
	ExpectSmpteBars(Out, ImageRect);
	EXPECT_EQ(Out.GetPixel(39, 100), FColor(0, 0, 0, 255)) << "nothing left of the image";

	// The image's tint multiplies the frame: a half-opaque image shows the bars at half strength.
	Image->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
	const FSlateImage Half = RenderImage();
	// The middle of the first bar: 40 + 320 / 14 = 62 across and 20 + 240 / 3 = 100 down. Its 191
	// at half opacity over black comes to about 96.
	const FColor White =
	    Half.GetPixel(ImageRect.Left + ImageRect.GetWidth() / 14, ImageRect.Top + ImageRect.GetHeight() / 3);
	EXPECT_TRUE(NearColour(White, FColor(96, 96, 96), 16));
}

TEST_F(FMediaTextureTest, AKeptPictureIsPaintedAgainForEachNewFrameAndAlwaysShowsTheFrameNow)
{
	OpenTestFile("av.mp4");
	// The rect stays empty because this test draws through the viewport and never calls
	// RenderImage.
	ShowImage(FSlatePixelRect());
	GEngine->GameViewport->SetViewportSize(FVector2D(160.0f, 120.0f));
	FViewportPicture Picture;
	TArray<FSlatePixelRect> Repainted;
	// The first update paints the picture as it stands and is left out of the count below.
	Picture.Update(*GEngine->GameViewport, Repainted);
	FSlateImage Whole;
	// A second of 25 frames a second video in 60 frames: painted again 25 times, each time as a whole render.
	int32 Painted = 0;
	for (int32 Tick = 0; Tick < 60; ++Tick)
	{
		TickEngine(1.0f / 60.0f, 1);
		Picture.Update(*GEngine->GameViewport, Repainted);
		// Counts updates that painted something, not the rectangles they painted.
		Painted += Repainted.Num() > 0 ? 1 : 0;
		// The full render is the reference. It comes after the update, so the kept picture has to
		// notice a new frame by itself; the check after the loop turns this order round.
		FViewportRenderer::RenderViewport(*GEngine->GameViewport, Whole);
		ASSERT_EQ(Picture.GetImage().Rgba.GetStdVector(), Whole.Rgba.GetStdVector()) << "tick " << Tick;
	}
	EXPECT_NEAR(Painted, 25, 1);

	// Another render decoding the next frame in between: the kept picture still moves on to it.
	TickEngine(1.0f / 60.0f, 3);
	// Three ticks are 0.05 s, longer than the 0.04 s of one frame, so a new one is due. This
	// render fetches it first, which makes the texture's own picture current; the kept picture
	// must still find that it is behind.
	FViewportRenderer::RenderViewport(*GEngine->GameViewport, Whole);
	Picture.Update(*GEngine->GameViewport, Repainted);
	EXPECT_GT(Repainted.Num(), 0);
	EXPECT_EQ(Picture.GetImage().Rgba.GetStdVector(), Whole.Rgba.GetStdVector());
}

// [SECTION] The asset file

// [SECTION] The video's size

TEST_F(FMediaTextureTest, TheVideosSizeIsAsShownWithItsSampleAspectRatioAndZeroUntilDrawn)
{
	struct FCase
	{
		const char* Name;
		FIntPoint Dimensions;
		float AspectRatio;
	};
	const FCase Cases[] = {
	    {"white-4x3.mp4", FIntPoint(160, 120), 4.0f / 3.0f},
	    {"white-anamorphic.mp4", FIntPoint(213, 120), 16.0f / 9.0f}, // 160 x 120 stored, each pixel 4:3 wide
	    {"audio.m4a", FIntPoint(0, 0), 0.0f},
	};
	EXPECT_EQ(Player->GetVideoTrackDimensions(INDEX_NONE, INDEX_NONE), FIntPoint(0, 0)) << "nothing open";
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A texture that has never drawn, so the zero size before the first picture can be checked
		// in each case.
		UMediaTexture* Fresh = NewObject<UMediaTexture>();
		Fresh->SetMediaPlayer(Player);
		OpenTestFile(Case.Name);
		EXPECT_EQ(Player->GetVideoTrackDimensions(INDEX_NONE, INDEX_NONE), Case.Dimensions);
		EXPECT_EQ(Player->GetVideoTrackDimensions(0, 0), Case.Dimensions);
		// The player's ratio is the exact one, 16:9 for the anamorphic file, and does not come
		// from the rounded width of 213.
		EXPECT_NEAR(Player->GetVideoTrackAspectRatio(INDEX_NONE, INDEX_NONE), Case.AspectRatio, 1e-4f);
		EXPECT_EQ(Player->GetVideoTrackDimensions(1, 0), FIntPoint(0, 0)) << "no second video track";
		EXPECT_EQ(Player->GetVideoTrackAspectRatio(0, 1), 0.0f) << "no second format";

		EXPECT_EQ(Fresh->GetWidth(), 0) << "nothing drawn yet";
		EXPECT_EQ(Fresh->GetAspectRatio(), 0.0f);
		// Sound-only media gives a picture too, a black one, while the size checked next stays 0 x
		// 0.
		ASSERT_NE(Fresh->GetBrushImage(64, 64), nullptr);
		EXPECT_EQ(Fresh->GetWidth(), Case.Dimensions.X);
		EXPECT_EQ(Fresh->GetHeight(), Case.Dimensions.Y);
		// The texture's ratio comes from whole pixels, so 213 / 120 gives 1.775 where the player
		// says 1.778. The test on the height avoids dividing by zero for sound-only media.
		EXPECT_NEAR(Fresh->GetAspectRatio(),
		    Case.Dimensions.Y ? (float)Case.Dimensions.X / (float)Case.Dimensions.Y : 0.0f, 1e-6f);
	}
}

TEST_F(FMediaTextureTest, AScaleBoxSizedByTheVideoKeepsItsAspectInsideA16By9BoxWithBars)
{
	// A 16:9 box, 320 x 180, holding an image of the texture whose desired size is the video's.
	UScaleBox* Box = NewObject<UScaleBox>();
	UImage* Video = NewObject<UImage>();
	FSlateBrush Brush;
	Brush.SetResourceObject(Texture);
	Video->SetBrush(Brush);
	Box->SetContent(Video);
	const FGeometry BoxGeometry(FVector2D(0.0f, 0.0f), FVector2D(320.0f, 180.0f));
	const FColor Black(0, 0, 0, 255);

	struct FCase
	{
		const char* Name;
		bool bBars;
	};
	for (const FCase& Case : {FCase{"white-4x3.mp4", true}, FCase{"white-anamorphic.mp4", false}})
	{
		SCOPED_TRACE(Case.Name);
		OpenTestFile(Case.Name);
		const FIntPoint Size = Player->GetVideoTrackDimensions(INDEX_NONE, INDEX_NONE);
		// The brush size gives the image its desired size, from which the box works out its scale.
		// 160 x 120 grows by the smaller of 320 / 160 and 180 / 120, which is 1.5, to 240 x 180.
		// 213 x 120 also grows by 1.5, to 319.5 x 180, practically the whole box.
		Video->Brush.ImageSize = FVector2D((float)Size.X, (float)Size.Y);
		FSlateImage Out(320, 180);
		FViewportRenderer::RenderWidget(Box, BoxGeometry, Out, Out.GetBounds());

		// 4:3 in 16:9: 240 x 180 in the middle, 40-pixel bars left and right.
		EXPECT_TRUE(NearColour(Out.GetPixel(160, 90), FColor(255, 255, 255), 8));
		EXPECT_TRUE(NearColour(Out.GetPixel(41, 10), FColor(255, 255, 255), 8)) << "the picture starts at x 40";
		EXPECT_TRUE(NearColour(Out.GetPixel(278, 170), FColor(255, 255, 255), 8)) << "and ends at x 280";
		// 38 and 282 lie just outside the picture's edges at 40 and 280, and 0 and 319 are the
		// box's outermost columns.
		for (const int32 X : {0, 20, 38, 282, 300, 319})
		{
			if (Case.bBars)
			{
				// A bar must be exactly black because nothing is drawn there; the tolerance is for
				// decoded video.
				EXPECT_EQ(Out.GetPixel(X, 90), Black) << "a bar at x " << X;
			}
			else
			{
				EXPECT_TRUE(NearColour(Out.GetPixel(X, 90), FColor(255, 255, 255), 8)) << "16:9 fills it at x " << X;
			}
		}
		EXPECT_TRUE(NearColour(Out.GetPixel(160, 0), FColor(255, 255, 255), 8)) << "no bars above or below";
		EXPECT_TRUE(NearColour(Out.GetPixel(160, 179), FColor(255, 255, 255), 8));
	}
}

// Gives each test a project that already holds a player asset, which the texture files can name as
// /Game/Media/Player.
class FMediaTextureAssetTest : public FMediaProjectTest
{
protected:
	void SetUp() override
	{
		// Must come first: WriteContent builds its path from the project folder made here.
		FMediaProjectTest::SetUp();
		WriteContent("Media/Player.uasset", R"({"Class": "MediaPlayer", "Properties": {"PlayOnOpen": false}})");
	}
};

TEST_F(FMediaTextureAssetTest, LoadsWithItsPlayerAndRefusesAMalformedFileNamingIt)
{
	WriteContent(
	    "Media/Texture.uasset", R"({"Class": "MediaTexture", "Properties": {"MediaPlayer": "/Game/Media/Player"}})");
	UMediaTexture* Texture =
	    Cast<UMediaTexture>(StaticLoadObject(UMediaTexture::StaticClass(), nullptr, TEXT("/Game/Media/Texture")));
	ASSERT_NE(Texture, nullptr);
	ASSERT_NE(Texture->GetMediaPlayer(), nullptr);
	// Loading the path again returns the object already loaded, so equal pointers show that the
	// texture refers to the shared player and not to a copy.
	EXPECT_EQ(
	    Texture->GetMediaPlayer(), StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Media/Player")));

	struct FCase
	{
		const char* File;
		const char* Text;
		// Text that the logged error must contain, together with the file's name.
		const char* Says;
	};
	const FCase Cases[] = {
	    {"Extra", R"({"Class": "MediaTexture", "Colour": 1, "Properties": {}})", "unknown member \"Colour\""},
	    {"BadValue", R"({"Class": "MediaTexture", "Properties": {"MediaPlayer": 12}})", "MediaPlayer"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		// Each case has a file name of its own, so no load can be answered by an earlier one and
		// the log shows which file was refused.
		WriteContent(std::string("Media/") + Case.File + ".uasset", Case.Text);
		FLogCapture Log;
		const FString Path = FString(TEXT("/Game/Media/")) + FString::FromUtf8(Case.File);
		EXPECT_EQ(StaticLoadObject(UMediaTexture::StaticClass(), nullptr, *Path), nullptr);
		EXPECT_LOGGED(Log, "LogUObject", ELogVerbosity::Error,
		    {FString::FromUtf8(Case.File) + TEXT(".uasset"), FString::FromUtf8(Case.Says)})
		    << Log.Text();
	}

	// A player that does not load leaves the texture without one (it shows black), as a missing import does.
	WriteContent(
	    "Media/NoPlayer.uasset", R"({"Class": "MediaTexture", "Properties": {"MediaPlayer": "/Game/Media/Absent"}})");
	FLogCapture Log;
	UMediaTexture* Orphan =
	    Cast<UMediaTexture>(StaticLoadObject(UMediaTexture::StaticClass(), nullptr, TEXT("/Game/Media/NoPlayer")));
	ASSERT_NE(Orphan, nullptr);
	// A missing player costs the texture only that reference and logs a warning, whereas a value
	// of the wrong type, as in BadValue, makes the whole load fail with an error.
	EXPECT_EQ(Orphan->GetMediaPlayer(), nullptr);
	EXPECT_LOGGED(Log, "LogUObject", ELogVerbosity::Warning, {TEXT("NoPlayer.uasset"), TEXT("/Game/Media/Absent")})
	    << Log.Text();
}
