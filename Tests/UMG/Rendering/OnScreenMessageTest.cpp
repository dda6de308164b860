// The engine's on-screen debug messages in the picture: where they are drawn, in what colour, in what
// order and for how long.
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/SlateFontRenderer.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "EngineFixture.h"
#include "ShippingForm.h"

#include <functional>

namespace
{
	// The image is the root, without a canvas to give it a size, and has to cover the whole
	// viewport: a bare black pixel would pass IsDark and be taken for shadow.
	const std::string Sheet = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {"Type": "Image", "Name": "White"}
})json";

	/** The bounding box of the pixels that pass Test; empty when none do. */
	FSlatePixelRect FindPixels(const FSlateImage& Image, const std::function<bool(const FColor&)>& Test)
	{
		// Starts inside out, so the first hit sets all four edges: a hit at (40, 105) gives (40,
		// 105, 41, 106). With no hit it stays inside out, which counts as empty.
		FSlatePixelRect Box(Image.Width, Image.Height, 0, 0);
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				if (Test(Image.GetPixel(X, Y)))
				{
					Box = FSlatePixelRect(FMath::Min(Box.Left, X), FMath::Min(Box.Top, Y), FMath::Max(Box.Right, X + 1),
					    FMath::Max(Box.Bottom, Y + 1));
				}
			}
		}
		return Box;
	}

	// The limits drop the soft edges of letters: red blended half into white is about (255, 128,
	// 128) and fails, as white itself does.
	bool IsRed(const FColor& Pixel)
	{
		return Pixel.R > 200 && Pixel.G < 60 && Pixel.B < 60;
	}

	bool IsGreen(const FColor& Pixel)
	{
		return Pixel.G > 200 && Pixel.R < 60 && Pixel.B < 60;
	}

	bool IsDark(const FColor& Pixel)
	{
		return Pixel.R < 60 && Pixel.G < 60 && Pixel.B < 60;
	}

	class OnScreenMessages : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			Engine->GameViewport->SetViewportSize(FVector2D(640.0f, 360.0f));
			// A white screen under the text, as a player showing a bright picture would be.
			Project->WriteContent(TEXT("UI/WBP_Sheet.uasset"), Sheet);
			UClass* Class =
			    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Sheet.WBP_Sheet_C")));
			ASSERT_NE(Class, nullptr);
			CreateWidget<UUserWidget>(World, Class)->AddToViewport(99);
		}

		// Draws into the shared Image and returns it, so a FindPixels on Image right after reads
		// the same picture without another render.
		const FSlateImage& Render()
		{
			FViewportRenderer::RenderViewport(*Engine->GameViewport, Image);
			return Image;
		}

		FSlateImage Image;
	};
}

TEST_F(OnScreenMessages, ARedLineIsDrawnOverTheWidgetsFrom40By100WithAShadowUntilItsTimeIsUp)
{
	SKIP_IN_SHIPPING("no on-screen message is drawn");
	EXPECT_TRUE(FindPixels(Render(), &IsRed).IsEmpty()) << "nothing to show yet";
	// The key -1 belongs to no particular message, so such a line is added and replaces none.
	Engine->AddOnScreenDebugMessage(-1, 2.0f, FColor::Red, TEXT("MediaPlayer=NULL"));

	const FSlatePixelRect Red = FindPixels(Render(), &IsRed);
	ASSERT_FALSE(Red.IsEmpty()) << "drawn above a widget at z-order 99";
	// The few pixels of play leave room for the blank margin before the first letter.
	EXPECT_GE(Red.Left, 40);
	EXPECT_LE(Red.Left, 44) << "the text starts at x 40";
	EXPECT_GE(Red.Top, 100);
	EXPECT_LE(Red.Bottom, 100 + 20) << "one line of the small font below y 100";
	EXPECT_GT(Red.GetWidth(), 60);
	const FSlatePixelRect Shadow = FindPixels(Image, &IsDark);
	ASSERT_FALSE(Shadow.IsEmpty()) << "a black shadow on the white screen";
	// The shadow is the same text moved by (1, 1), so only its right and bottom edges show where
	// it went; the rest is partly under the red.
	EXPECT_EQ(Shadow.Right, Red.Right + 1) << "one pixel right of the text";
	EXPECT_EQ(Shadow.Bottom, Red.Bottom + 1) << "and one below";

	// 119 frames are 1.983 s, just short of the 2 s; the two after them make 2.017 s.
	TickFrames(119, 1.0f / 60.0f);
	EXPECT_FALSE(FindPixels(Render(), &IsRed).IsEmpty()) << "shown for its 2 s";
	TickFrames(2, 1.0f / 60.0f);
	EXPECT_TRUE(FindPixels(Render(), &IsRed).IsEmpty()) << "gone once its time is up";
	EXPECT_TRUE(FindPixels(Image, &IsDark).IsEmpty()) << "its shadow too";
}

TEST_F(OnScreenMessages, TheNewestIsOnTopWhenAskedAndEachLineIs115TimesItsHeightBelowTheLast)
{
	SKIP_IN_SHIPPING("no on-screen message is drawn");
	// The same words in two colours, so their ink sits at the same depth in each line.
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("Lesson one"));
	// Newer on top is the default of the argument left out here, so this second line must push the
	// first one down.
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Green, TEXT("Lesson one"));
	const FSlatePixelRect Red = FindPixels(Render(), &IsRed);
	const FSlatePixelRect Green = FindPixels(Image, &IsGreen);
	ASSERT_FALSE(Red.IsEmpty());
	ASSERT_FALSE(Green.IsEmpty());
	EXPECT_LT(Green.Top, Red.Top) << "the newer line is on top";
	const int32 LineHeight = (int32)FSlateFontRenderer::Get().MeasureText(TEXT("Lesson one"), 10).Y;
	// A pixel of tolerance covers the rounding of 1.15 times the height to whole pixels.
	EXPECT_NEAR(Red.Top - Green.Top, 1.15f * (float)LineHeight, 1.0f);

	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Green, TEXT("Below"), false, FVector2D(2.0f, 2.0f));
	// A copy, not a reference to the shared Image, so it keeps this picture.
	FSlateImage Scaled = Render();
	const FSlatePixelRect AllGreen = FindPixels(Scaled, &IsGreen);
	EXPECT_GT(AllGreen.Bottom, FindPixels(Scaled, &IsRed).Bottom) << "not newer on top: below the others";
	// A line of normal size would end about 1.15 line heights lower, under the limit of 1.5; only
	// a scaled one passes.
	EXPECT_GT(AllGreen.Bottom - FindPixels(Scaled, &IsRed).Bottom, LineHeight * 3 / 2) << "twice as tall";
}

TEST_F(OnScreenMessages, NothingIsDrawnWhileTheirDisplayIsOffOrOnAnotherViewport)
{
	Engine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, TEXT("Hidden"));
	Engine->bEnableOnScreenDebugMessagesDisplay = false;
	EXPECT_TRUE(FindPixels(Render(), &IsRed).IsEmpty());
	// Switched on again, so that the viewport is the one reason left for the message not to show
	// below.
	Engine->bEnableOnScreenDebugMessagesDisplay = true;

	UGameViewportClient* Other = NewObject<UGameViewportClient>();
	Other->SetViewportSize(FVector2D(320.0f, 240.0f));
	FViewportRenderer::RenderViewport(*Other, Image);
	EXPECT_TRUE(FindPixels(Image, &IsRed).IsEmpty()) << "the messages are the game viewport's";
}
