// The software renderer on a widget blueprint in the viewport: slots and z-order, visibility and
// opacity, each control's look following its state, clipping, pictures, and no drawing in a tick.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/ProgressBar.h"
#include "Components/ScrollBox.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/SlateImageFileCache.h"
#include "Rendering/ViewportRenderer.h"
#include "EngineFixture.h"
#include "ShippingForm.h"

#include <functional>

namespace
{
	/** One of every look on a 320 x 240 canvas; the comments give what the tests read where. */
	const std::string Gallery = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [
			{"Type": "Image", "Name": "Red", "Slot": {"Position": [10, 10], "Size": [40, 40], "ZOrder": 1},
			 "Properties": {"ColorAndOpacity": {"R": 1, "G": 0, "B": 0, "A": 1}}},
			{"Type": "Image", "Name": "Blue", "Slot": {"Position": [30, 30], "Size": [40, 40]},
			 "Properties": {"ColorAndOpacity": {"R": 0, "G": 0, "B": 1, "A": 1}}},
			{"Type": "CanvasPanel", "Name": "Group", "Slot": {"Position": [100, 10], "Size": [60, 60]},
			 "Children": [
				{"Type": "Image", "Name": "Inner", "Slot": {"Position": [0, 0], "Size": [60, 60]},
				 "Properties": {"ColorAndOpacity": {"R": 0, "G": 1, "B": 0, "A": 1}}}
			 ]},
			{"Type": "TextBlock", "Name": "Label", "Slot": {"Position": [180, 10], "Size": [130, 40]},
			 "Properties": {"Text": "Hello", "FontSize": 18, "ColorAndOpacity": {"R": 1, "G": 1, "B": 0, "A": 1}}},
			{"Type": "CheckBox", "Name": "Box", "Slot": {"Position": [10, 100], "Size": [20, 20]}},
			{"Type": "CheckBox", "Name": "Toggle", "Slot": {"Position": [40, 100], "Size": [60, 24]},
			 "Children": [{"Type": "TextBlock", "Name": "ToggleLabel", "Properties": {"Text": "Full", "FontSize": 12}}]},
			{"Type": "Slider", "Name": "Slide", "Slot": {"Position": [10, 140], "Size": [200, 16]}},
			{"Type": "ProgressBar", "Name": "Bar", "Slot": {"Position": [10, 170], "Size": [200, 10]},
			 "Properties": {"FillColorAndOpacity": {"R": 1, "G": 0, "B": 0, "A": 1}}},
			{"Type": "ScrollBox", "Name": "Scroll", "Slot": {"Position": [220, 100], "Size": [80, 60]},
			 "Children": [
				{"Type": "Image", "Name": "Row0", "Properties": {"Brush": {"ImageSize": {"X": 80, "Y": 40}},
				 "ColorAndOpacity": {"R": 1, "G": 0, "B": 1, "A": 1}}},
				{"Type": "Image", "Name": "Row1", "Properties": {"Brush": {"ImageSize": {"X": 80, "Y": 40}},
				 "ColorAndOpacity": {"R": 0, "G": 1, "B": 1, "A": 1}}},
				{"Type": "Image", "Name": "Row2", "Properties": {"Brush": {"ImageSize": {"X": 80, "Y": 40}},
				 "ColorAndOpacity": {"R": 1, "G": 1, "B": 1, "A": 1}}}
			 ]},
			{"Type": "ComboBoxString", "Name": "Combo", "Slot": {"Position": [120, 190], "Size": [90, 24]},
			 "Properties": {"DefaultOptions": ["Alpha", "Beta"], "SelectedOption": "Alpha"}},
			{"Type": "Image", "Name": "Cover", "Slot": {"Position": [120, 214], "Size": [90, 26]},
			 "Properties": {"ColorAndOpacity": {"R": 1, "G": 1, "B": 1, "A": 1}}}
		]
	},
	"Animations": [
		{"Name": "CloseBar", "Length": 0.5,
		 "Tracks": [{"Widget": "Group", "Property": "RenderOpacity", "Keys": [[0, 1], [0.5, 0]]}]}
	]
})json";

	/** A white screen, to lie below or above the gallery in the viewport. */
	const std::string Sheet = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [{"Type": "Image", "Name": "White", "Slot": {"Position": [0, 0], "Size": [320, 240]}}]
	}
})json";

	// What a render leaves where nothing is painted; the tests take any other colour as paint.
	const FColor Black(0, 0, 0, 255);

	// The area is cut to the picture first, so one reaching past the edge counts just the pixels
	// that exist.
	int32 CountPixels(
	    const FSlateImage& Image, const FSlatePixelRect& Area, const std::function<bool(const FColor&)>& Test)
	{
		int32 Count = 0;
		const FSlatePixelRect Inside = Area.Intersect(Image.GetBounds());
		for (int32 Y = Inside.Top; Y < Inside.Bottom; ++Y)
		{
			for (int32 X = Inside.Left; X < Inside.Right; ++X)
			{
				Count += Test(Image.GetPixel(X, Y)) ? 1 : 0;
			}
		}
		return Count;
	}

	int32 CountNotBlack(const FSlateImage& Image, const FSlatePixelRect& Area)
	{
		return CountPixels(Image, Area, [](const FColor& Pixel) { return !(Pixel == Black); });
	}

	// The pixels of an area, row by row, as bytes to compare with ==. Alpha is left out, and the
	// area is not cut to the picture, so it must lie inside it. The result is a copy, which a
	// later render into the same image leaves alone.
	std::vector<uint8> Crop(const FSlateImage& Image, const FSlatePixelRect& Area)
	{
		std::vector<uint8> Bytes;
		for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
		{
			for (int32 X = Area.Left; X < Area.Right; ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				Bytes.insert(Bytes.end(), {Pixel.R, Pixel.G, Pixel.B});
			}
		}
		return Bytes;
	}

	// SetUp shows the gallery at z-order 0; a test changes a widget found by name, renders and
	// reads pixels. The viewport is as large as the gallery's canvas, so a slot's position and
	// size are also its pixels in the picture.
	class ViewportRenderer : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			Engine->GameViewport->SetViewportSize(FVector2D(320.0f, 240.0f));
			Project->WriteContent(TEXT("UI/WBP_Gallery.uasset"), Gallery);
			// The sheet is only written here; the tests that need it show it themselves, below or
			// above the gallery.
			Project->WriteContent(TEXT("UI/WBP_Sheet.uasset"), Sheet);
			Widget = Show(TEXT("/Game/UI/WBP_Gallery.WBP_Gallery_C"));
			ASSERT_NE(Widget, nullptr);
		}

		// Gives null when the class does not load, so callers assert on the result before they use
		// it. It does not touch Widget, which stays the gallery.
		UUserWidget* Show(const TCHAR* ClassPath, int32 ZOrder = 0)
		{
			UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, ClassPath));
			UUserWidget* Shown = Class ? CreateWidget<UUserWidget>(World, Class) : nullptr;
			if (Shown)
			{
				Shown->AddToViewport(ZOrder);
			}
			return Shown;
		}

		// Looks in the gallery alone, not in other widgets shown. A wrong name or type gives null,
		// and most tests use the result at once, so the names must match the gallery's text.
		template<typename T>
		T* Find(const TCHAR* Name) const
		{
			return Cast<T>(Widget->GetWidgetFromName(Name));
		}

		// The reference returned is to the one Image of the fixture: the next call overwrites what
		// it shows. Tests that compare two renders keep a Crop of the first.
		const FSlateImage& Render()
		{
			FViewportRenderer::RenderViewport(*Engine->GameViewport, Image);
			return Image;
		}

		UWidgetAnimation* FindAnimation(const FString& Name) const
		{
			for (UWidgetAnimation* Animation : Cast<UWidgetBlueprintGeneratedClass>(Widget->GetClass())->Animations)
			{
				// The generated class keeps its animations under their name with _INST added, so
				// "CloseBar" is found as "CloseBar_INST".
				if (Animation->GetFName().ToString() == Name + TEXT("_INST"))
				{
					return Animation;
				}
			}
			return nullptr;
		}

		UUserWidget* Widget = nullptr;
		FSlateImage Image;
	};

	// The slot of Group, 60 x 60 from (100, 10). Inner fills it, so when both show at full opacity
	// all its 3600 pixels are green.
	const FSlatePixelRect GroupRect(100, 10, 160, 70);
}

// [SECTION] Layout and order

TEST_F(ViewportRenderer, PaintsCanvasChildrenAtTheirSlotsInZOrder)
{
	const FSlateImage& Out = Render();
	EXPECT_EQ(Out.Width, 320);
	EXPECT_EQ(Out.Height, 240);
	EXPECT_EQ(Out.GetPixel(5, 5), Black) << "nothing there";
	EXPECT_EQ(Out.GetPixel(10, 10), FColor(255, 0, 0, 255)) << "the slot's top-left pixel";
	EXPECT_EQ(Out.GetPixel(9, 10), Black);
	// Blue covers 30 to 70 both ways and Red 10 to 50, so (65, 65) is blue alone, while (40, 40)
	// lies in both and shows their order.
	EXPECT_EQ(Out.GetPixel(65, 65), FColor(0, 0, 255, 255));
	EXPECT_EQ(Out.GetPixel(70, 65), Black) << "the slot's right edge is outside it";
	EXPECT_EQ(Out.GetPixel(40, 40), FColor(255, 0, 0, 255)) << "the higher z-order is above, though listed first";

	// Blue has no z-order in its slot and so stays at 0; -1 puts Red under it.
	Cast<UCanvasPanelSlot>(Find<UImage>(TEXT("Red"))->Slot)->SetZOrder(-1);
	EXPECT_EQ(Render().GetPixel(40, 40), FColor(0, 0, 255, 255));
}

TEST_F(ViewportRenderer, ViewportWidgetsStackByTheirZOrder)
{
	UUserWidget* Below = Show(TEXT("/Game/UI/WBP_Sheet.WBP_Sheet_C"), -1);
	ASSERT_NE(Below, nullptr);
	// The gallery's canvas has no background of its own, so the sheet shows through where no
	// widget lies.
	EXPECT_EQ(Render().GetPixel(5, 5), FColor(255, 255, 255, 255));
	EXPECT_EQ(Image.GetPixel(20, 20), FColor(255, 0, 0, 255));

	// With the lower sheet gone, white at (20, 20), where Red was, can only come from the sheet
	// placed above.
	Below->RemoveFromParent();
	ASSERT_NE(Show(TEXT("/Game/UI/WBP_Sheet.WBP_Sheet_C"), 5), nullptr);
	EXPECT_EQ(Render().GetPixel(20, 20), FColor(255, 255, 255, 255));
}

// [SECTION] Visibility and opacity

TEST_F(ViewportRenderer, CollapsedAndHiddenWidgetsAndTheirChildrenPaintNothing)
{
	struct FCase
	{
		ESlateVisibility Visibility;
		bool bPaints;
	};
	const FCase Cases[] = {
	    {ESlateVisibility::Visible, true},
	    {ESlateVisibility::HitTestInvisible, true},
	    {ESlateVisibility::SelfHitTestInvisible, true},
	    {ESlateVisibility::Collapsed, false},
	    {ESlateVisibility::Hidden, false},
	};
	// Group shows that a panel's visibility reaches its child; Inner shows that a widget's own
	// counts.
	for (const TCHAR* Target : {TEXT("Group"), TEXT("Inner")})
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(::testing::Message() << FString(Target).ToUtf8() << " " << (int)Case.Visibility);
			Find<UWidget>(Target)->SetVisibility(Case.Visibility);
			const int32 Painted = CountNotBlack(Render(), GroupRect);
			// Either the full 60 x 60 = 3600 pixels or none: a partly painted group fails both
			// ways.
			EXPECT_EQ(Painted, Case.bPaints ? GroupRect.GetWidth() * GroupRect.GetHeight() : 0);
			// Put back before the next case: a Group left hidden would blank each of Inner's
			// cases, whatever Inner's own visibility.
			Find<UWidget>(Target)->SetVisibility(ESlateVisibility::Visible);
		}
	}
	// A hidden text block and check box leave their areas as they were, too.
	Find<UWidget>(TEXT("Label"))->SetVisibility(ESlateVisibility::Hidden);
	Find<UWidget>(TEXT("Toggle"))->SetVisibility(ESlateVisibility::Collapsed);
	Render();
	// Wider than the label's slot, so text spilling over its edges would be counted too.
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(170, 0, 320, 60)), 0);
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(40, 100, 100, 124)), 0);
}

TEST_F(ViewportRenderer, RenderOpacityMultipliesDownTheTree)
{
	// One combination of the three factors and the green it leaves of 255: 0.5 x 0.5 x 1 gives
	// 63.75, listed as 64. The comparison allows 2 for rounding on the way.
	struct FCase
	{
		float GroupOpacity;
		float InnerOpacity;
		float WidgetAlpha;
		int32 Green;
	};
	const FCase Cases[] = {
	    {1.0f, 1.0f, 1.0f, 255},
	    {0.5f, 1.0f, 1.0f, 128},
	    {1.0f, 0.5f, 1.0f, 128},
	    {0.5f, 0.5f, 1.0f, 64},
	    {1.0f, 1.0f, 0.5f, 128},
	    {0.0f, 1.0f, 1.0f, 0},
	    {1.0f, 0.0f, 1.0f, 0},
	    {1.0f, 1.0f, 0.0f, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(
		    ::testing::Message() << Case.GroupOpacity << " x " << Case.InnerOpacity << " x " << Case.WidgetAlpha);
		Find<UWidget>(TEXT("Group"))->SetRenderOpacity(Case.GroupOpacity);
		Find<UWidget>(TEXT("Inner"))->SetRenderOpacity(Case.InnerOpacity);
		// The user widget's own alpha is a third factor, above the canvas and so above both
		// opacities.
		Widget->ColorAndOpacity.A = Case.WidgetAlpha;
		const FColor Pixel = Render().GetPixel(130, 40);
		EXPECT_NEAR(Pixel.G, Case.Green, 2);
		EXPECT_EQ(Pixel.R, 0);
		// One pixel is not enough to show that nothing is left, so at zero the whole group is
		// looked at.
		if (Case.Green == 0)
		{
			EXPECT_EQ(CountNotBlack(Image, GroupRect), 0);
		}
	}
}

TEST_F(ViewportRenderer, AFadeAnimationOnRenderOpacityFadesTheBarOutAndBackIn)
{
	UWidgetAnimation* CloseBar = FindAnimation(TEXT("CloseBar"));
	ASSERT_NE(CloseBar, nullptr);
	Widget->PlayAnimation(CloseBar);
	// 15 frames are 0.25 s of the 0.5 s fade, so opacity is near a half and green near 128. The
	// wide limits only ask that it is neither open nor closed, whatever the curve between the
	// keys.
	TickFrames(15, 1.0f / 60.0f);
	const int32 Midway = Render().GetPixel(130, 40).G;
	EXPECT_GT(Midway, 60);
	EXPECT_LT(Midway, 200);
	// Together 45 frames, 0.75 s: the animation is over, and its last value has to stay on the
	// widget.
	TickFrames(30, 1.0f / 60.0f);
	EXPECT_EQ(CountNotBlack(Render(), GroupRect), 0) << "closed: nothing of the bar shows";

	Widget->PlayAnimation(CloseBar, 0.0f, 1, EUMGSequencePlayMode::Reverse);
	// 40 frames are 0.67 s, enough for the 0.5 s to run back to the key at 0, where opacity is 1.
	TickFrames(40, 1.0f / 60.0f);
	EXPECT_EQ(Render().GetPixel(130, 40), FColor(0, 255, 0, 255)) << "open again";
}

// [SECTION] Each control's look follows its state

TEST_F(ViewportRenderer, CheckBoxesLookDifferentInEachState)
{
	struct FCase
	{
		const TCHAR* Name;
		FSlatePixelRect Area;
	};
	// The areas are the two slots. Toggle has a label inside and Box has none, so both forms of
	// the control are covered.
	const FCase Cases[] = {
	    {TEXT("Box"), FSlatePixelRect(10, 100, 30, 120)},
	    {TEXT("Toggle"), FSlatePixelRect(40, 100, 100, 124)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Name).ToUtf8());
		UCheckBox* CheckBox = Find<UCheckBox>(Case.Name);
		CheckBox->SetCheckedState(ECheckBoxState::Unchecked);
		const std::vector<uint8> Unchecked = Crop(Render(), Case.Area);
		CheckBox->SetCheckedState(ECheckBoxState::Checked);
		const std::vector<uint8> Checked = Crop(Render(), Case.Area);
		CheckBox->SetCheckedState(ECheckBoxState::Undetermined);
		const std::vector<uint8> Undetermined = Crop(Render(), Case.Area);
		// All three pairs are compared, since two states that look alike would still each differ
		// from the third.
		EXPECT_NE(Checked, Unchecked);
		EXPECT_NE(Undetermined, Unchecked);
		EXPECT_NE(Undetermined, Checked);
		// Looks at the last render, undetermined: over half of the area must be painted, 200 of
		// Box's 400 pixels and 720 of Toggle's 1440.
		EXPECT_GT(CountNotBlack(Image, Case.Area), Case.Area.GetWidth() * Case.Area.GetHeight() / 2);
	}
}

TEST_F(ViewportRenderer, TheSliderThumbSitsFurtherRightAtAHigherValue)
{
	USlider* Slider = Find<USlider>(TEXT("Slide"));
	// The slider's top row holds only the thumb: the track runs through its middle.
	const int32 TopRow = 140;
	// Below any column, so the first value passes the comparison with the one before it.
	int32 LastCentre = -1;
	for (float Value : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
	{
		SCOPED_TRACE(Value);
		Slider->SetValue(Value);
		Render();
		int32 Sum = 0;
		int32 Count = 0;
		// Stops at 215 because the scroll box begins at x 220 and also crosses row 140; its pixels
		// would pull the mean to the right.
		for (int32 X = 0; X < 215; ++X)
		{
			if (!(Image.GetPixel(X, TopRow) == Black))
			{
				Sum += X;
				++Count;
			}
		}
		// Has to stop the test here: with no thumb found, the mean below would divide by zero.
		ASSERT_GT(Count, 0);
		const int32 Centre = Sum / Count;
		EXPECT_GT(Centre, LastCentre);
		EXPECT_GE(Centre, 10);
		EXPECT_LT(Centre, 210) << "the thumb stays on the slider";
		LastCentre = Centre;
	}
}

TEST_F(ViewportRenderer, TheProgressBarFillGrowsWithThePercentAndStopsAtItsEnds)
{
	UProgressBar* Bar = Find<UProgressBar>(TEXT("Bar"));
	// One row of pixels through the bar, which lies from y 170 to 180. No other widget crosses it,
	// so a count on it is a width.
	const FSlatePixelRect Row(0, 175, 320, 176);
	struct FCase
	{
		float Percent;
		int32 Filled;
	};
	// The bar is 200 wide, so 0.25 fills 50 pixels. The values below 0 and above 1 show that the
	// fill is held to 0 and 200.
	const FCase Cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.25f, 50}, {0.5f, 100}, {1.0f, 200}, {3.0f, 200}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Percent);
		Bar->SetPercent(Case.Percent);
		// Just the exact fill colour counts, so the background under it is not taken for fill.
		EXPECT_EQ(CountPixels(Render(), Row, [](const FColor& Pixel) { return Pixel == FColor(255, 0, 0, 255); }),
		    Case.Filled);
		EXPECT_EQ(CountNotBlack(Image, Row), 200) << "the bar's background is drawn under the fill";
	}
}

TEST_F(ViewportRenderer, WidgetsSizedNearTheFloatLimitPaintOnlyWhatShows)
{
	// Moves a gallery widget by its canvas slot; each name passed must be a direct child of the
	// root canvas.
	auto Place = [this](const TCHAR* Name, const FVector2D& Position, const FVector2D& Size)
	{
		UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(Find<UWidget>(Name)->Slot);
		CanvasSlot->SetPosition(Position);
		CanvasSlot->SetSize(Size);
	};
	// A marquee bar reaching far off both sides still shows its stripes, about half of each period lit.
	Find<UProgressBar>(TEXT("Bar"))->bIsMarquee = true;
	// The bar runs from -1e38 to 2e38, both within a float's range of about 3.4e38, while a pixel
	// is far below what such numbers can tell apart.
	Place(TEXT("Bar"), FVector2D(-1.0e38f, 170.0f), FVector2D(3.0e38f, 10.0f));
	// A combo box as large as a float goes fills the rest of the screen; its arrow is far off it.
	Place(TEXT("Combo"), FVector2D(120.0f, 190.0f), FVector2D(3.0e38f, 3.0e38f));
	// The cover lies over part of the area counted for the combo box and would pass for it, so it
	// is shrunk to nothing.
	Place(TEXT("Cover"), FVector2D(0.0f, 0.0f), FVector2D(0.0f, 0.0f));
	// Text that starts left of the picture shows its end.
	Place(TEXT("Label"), FVector2D(-20.0f, 10.0f), FVector2D(130.0f, 40.0f));
	Render();
	const int32 Lit =
	    CountPixels(Image, FSlatePixelRect(0, 175, 320, 176), [](const FColor& Pixel) { return Pixel.R == 255; });
	// Half of the 320 pixels would be 160; the limits leave room for a stripe cut at either edge.
	EXPECT_GT(Lit, 100);
	EXPECT_LT(Lit, 220);
	// From the combo box's corner at (120, 190) to the corner of the picture is 200 x 50, and each
	// of those pixels must be painted.
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(120, 190, 320, 240)), 200 * 50);
	// The red image also lies in this area, but its green is 0, so only the yellow text passes.
	EXPECT_GT(CountPixels(Image, FSlatePixelRect(0, 10, 40, 50),
	              [](const FColor& Pixel) { return Pixel.R > 128 && Pixel.G > 128 && Pixel.B < 64; }),
	    0);
}

TEST_F(ViewportRenderer, AScrollBoxStacksItsChildrenAndClipsThemToItsArea)
{
	// The box shows 60 of its rows' 3 * 40 = 120 units. Unscrolled, y 110 is 10 units into the
	// first row, and y 150 is 50 units down, in the second.
	const FSlatePixelRect Box(220, 100, 300, 160);
	Render();
	EXPECT_EQ(Image.GetPixel(250, 110), FColor(255, 0, 255, 255)) << "the first row at the top";
	EXPECT_EQ(Image.GetPixel(250, 150), FColor(0, 255, 255, 255)) << "the second row below it";
	// Begins at x 215 because the combo box and the cover, both below y 160, end at 210.
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(215, 160, 320, 240)), 0) << "rows past the bottom are cut";

	// The end of the content, 120 - 60. The box then shows units 60 to 120: the second row's last
	// 20 above y 120 and the third row's 40 below it.
	Find<UScrollBox>(TEXT("Scroll"))->SetScrollOffset(60.0f);
	Render();
	EXPECT_EQ(Image.GetPixel(250, 105), FColor(0, 255, 255, 255)) << "scrolled: the second row's lower part at the top";
	EXPECT_EQ(Image.GetPixel(250, 130), FColor(255, 255, 255, 255));
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(215, 60, 320, 100)), 0) << "rows scrolled above are cut";
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(215, 160, 320, 240)), 0);
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(300, 100, 320, 160)), 0);
}

TEST_F(ViewportRenderer, TextBlocksPaintTheirTextInTheirColourAndSize)
{
	auto Yellow = [](const FColor& Pixel)
	{
		return Pixel.R > 200 && Pixel.G > 200 && Pixel.B < 60;
	};
	// Larger than the slot to catch text that spills, yet clear of the group, which ends at x 160,
	// and of the scroll box, which begins at y 100.
	const FSlatePixelRect Near(170, 0, 320, 100);
	const int32 At18 = CountPixels(Render(), Near, Yellow);
	EXPECT_GT(At18, 20);
	EXPECT_EQ(CountNotBlack(Image, FSlatePixelRect(170, 0, 180, 100)), 0) << "nothing left of the slot";

	UTextBlock* Label = Find<UTextBlock>(TEXT("Label"));
	Label->FontSize = 30;
	// Ink grows with the square of the size: (30 / 18) squared is about 2.8, so twice is a limit
	// that passes with room to spare.
	EXPECT_GT(CountPixels(Render(), Near, Yellow), At18 * 2);

	Label->ColorAndOpacity = FLinearColor(0.0f, 1.0f, 1.0f, 1.0f);
	// Cyan has no red and so fails the yellow test: none of the old colour may be left.
	EXPECT_EQ(CountPixels(Render(), Near, Yellow), 0);
	EXPECT_GT(CountPixels(Image, Near, [](const FColor& Pixel) { return Pixel == FColor(0, 255, 255, 255); }), 20);

	Label->SetText(FText::FromString(TEXT("")));
	EXPECT_EQ(CountNotBlack(Render(), Near), 0);
}

TEST_F(ViewportRenderer, AButtonCentresALabelThatIsAUserWidgetsRootAsItCentresATextBlock)
{
	Project->WriteContent(TEXT("UI/WBP_Label.uasset"), R"json({
	"Class": "WidgetBlueprint", "ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {"Type": "TextBlock", "Name": "Text", "Properties": {"Text": "Pause", "FontSize": 16}}
})json");
	// Nested names the label's blueprint as its type, so both files must be in place before Show
	// loads this one.
	Project->WriteContent(TEXT("UI/WBP_Buttons.uasset"), R"json({
	"Class": "WidgetBlueprint", "ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
		{"Type": "Button", "Name": "Plain", "Slot": {"Position": [10, 10], "Size": [72, 36]},
		 "Children": [{"Type": "TextBlock", "Name": "Text", "Properties": {"Text": "Pause", "FontSize": 16}}]},
		{"Type": "Button", "Name": "Nested", "Slot": {"Position": [10, 60], "Size": [72, 36]},
		 "Children": [{"Type": "/Game/UI/WBP_Label", "Name": "Label"}]}
	]}
})json");
	// The gallery has widgets where the two buttons go and would be drawn into the areas compared.
	Widget->RemoveFromParent();
	ASSERT_NE(Show(TEXT("/Game/UI/WBP_Buttons.WBP_Buttons_C")), nullptr);
	Render();
	// Two empty areas would be equal as well, so the first button must be seen to paint something.
	EXPECT_GT(CountNotBlack(Image, FSlatePixelRect(10, 10, 82, 46)), 0);
	// The two buttons have the same size and differ in y alone, so if the labels are centred alike
	// the areas match byte for byte.
	EXPECT_EQ(Crop(Image, FSlatePixelRect(10, 10, 82, 46)), Crop(Image, FSlatePixelRect(10, 60, 82, 96)));
}

TEST_F(ViewportRenderer, AComboBoxShowsItsSelectionAndItsOpenListLiesAboveLaterWidgets)
{
	// Room below the combo box, so that its list opens down over the cover.
	Engine->GameViewport->SetViewportSize(FVector2D(320.0f, 300.0f));
	// The gallery starts it on "Alpha", which is the look kept below for comparison.
	UComboBoxString* Combo = Find<UComboBoxString>(TEXT("Combo"));
	const FSlatePixelRect Face(120, 190, 210, 214);
	const std::vector<uint8> WithAlpha = Crop(Render(), Face);
	Combo->SetSelectedOption(TEXT("Beta"));
	EXPECT_NE(Crop(Render(), Face), WithAlpha) << "another option, another label";

	const FSlatePixelRect Below(120, 214, 210, 240);
	auto White = [](const FColor& Pixel)
	{
		return Pixel == FColor(255, 255, 255, 255);
	};
	// Reads the render made for the comparison above, while the list is still closed.
	EXPECT_EQ(CountPixels(Image, Below, White), Below.GetWidth() * Below.GetHeight()) << "closed: the cover shows";
	Combo->SetIsOpen(true);
	// Two rows of 24 reach from 214 to 262 and so over all 26 pixel rows of the cover. The quarter
	// allowed leaves room for white the list itself may draw.
	EXPECT_LT(CountPixels(Render(), Below, White), Below.GetWidth() * Below.GetHeight() / 4)
	    << "open: the list covers the widget listed after it";
	Combo->SetIsOpen(false);
	Find<UWidget>(TEXT("Combo"))->SetVisibility(ESlateVisibility::Hidden);
	// Opened while hidden: the list is painted apart from its box, above later widgets, so it must
	// heed the box's visibility by itself.
	Combo->SetIsOpen(true);
	EXPECT_EQ(CountPixels(Render(), Below, White), Below.GetWidth() * Below.GetHeight())
	    << "a hidden combo box drops no list";
}

// [SECTION] Pictures

TEST_F(ViewportRenderer, AnImageDrawsThePictureFileItsBrushNamesAndNothingForABadOne)
{
	SKIP_IN_SHIPPING("a bad picture is not logged");
	// Two pixels stretched over the 40 x 40 slot at (10, 10): the first fills x 10 to 30 and the
	// second x 30 to 50.
	FSlateImage Picture(2, 1);
	Picture.SetPixel(0, 0, FColor(255, 128, 0, 255));
	Picture.SetPixel(1, 0, FColor(0, 128, 255, 255));
	FString Error;
	ASSERT_TRUE(Picture.SavePng(Project->GetDir() / TEXT("Content/UI/Pic.png"), Error)) << Error.ToUtf8();
	// The cache outlives a single test; emptied, it has to read the file just written.
	FSlateImageFileCache::Get().Empty();

	UImage* Red = Find<UImage>(TEXT("Red"));
	// The image's colour multiplies the picture's, so the red tint from the gallery would take out
	// green and blue; white leaves the picture as it is.
	Red->ColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	FSlateBrush Brush;
	Brush.ResourceName = FName(TEXT("/Game/UI/Pic.png"));
	Red->SetBrush(Brush);
	Render();
	EXPECT_EQ(Image.GetPixel(15, 20), FColor(255, 128, 0, 255)) << "the left half of the slot";
	EXPECT_EQ(Image.GetPixel(45, 20), FColor(0, 128, 255, 255)) << "the right half (above the blue image)";

	// Named without /Game, unlike the picture above; the log line expected below shows that it too
	// is looked for under Content.
	Brush.ResourceName = FName(TEXT("UI/Missing.png"));
	Red->SetBrush(Brush);
	FLogCapture Log;
	Render();
	// The second render must not try and log again: one line for two renders means the failure is
	// remembered.
	Render();
	EXPECT_EQ(Image.GetPixel(15, 20), Black) << "a picture that does not load draws nothing";
	int32 Lines = 0;
	for (const FLogLine& Line : Log.Lines)
	{
		Lines += Line.Message.Contains(TEXT("Content/UI/Missing.png")) ? 1 : 0;
	}
	EXPECT_EQ(Lines, 1) << "logged once, naming the file:\n" << Log.Text();
	// Leaves neither this project's picture nor the remembered failure to later tests.
	FSlateImageFileCache::Get().Empty();
}

// [SECTION] Only an asked-for render draws

TEST_F(ViewportRenderer, TickingTheEngineNeverDraws)
{
	// The count belongs to the renderer as a whole and includes earlier tests' renders, so only
	// the difference means something.
	const uint64 Before = FViewportRenderer::GetRenderedFrameCount();
	TickFrames(30);
	EXPECT_EQ(FViewportRenderer::GetRenderedFrameCount(), Before);
	Render();
	EXPECT_EQ(FViewportRenderer::GetRenderedFrameCount(), Before + 1);
}

TEST_F(ViewportRenderer, WithTrackingAFrameCountsAsChangedExactlyWhenItsPictureChanges)
{
	// One change and whether it may be seen. The flag is checked against the pixels as well as
	// against the counter, so a wrong entry in the table shows up too.
	struct FCase
	{
		const char* What;
		std::function<void()> Change;
		bool bChanges;
	};
	FSlateApplication& Slate = FSlateApplication::Get();
	// The cases build on each other and their order matters: the same text is "again" only after
	// the new one, and the change inside the group is unseen only because the case before it faded
	// the group out. A slider value of 0.001 moves the thumb 0.2 of a pixel on a 200 pixel slider.
	const FCase Cases[] = {
	    {"nothing", [] {}, false},
	    {"new text", [this] { Find<UTextBlock>(TEXT("Label"))->SetText(FText::FromString(TEXT("Bye"))); }, true},
	    {"the same text again", [this] { Find<UTextBlock>(TEXT("Label"))->SetText(FText::FromString(TEXT("Bye"))); },
	        false},
	    {"a slider value less than a pixel on", [this] { Find<USlider>(TEXT("Slide"))->SetValue(0.001f); }, false},
	    {"a slider value pixels on", [this] { Find<USlider>(TEXT("Slide"))->SetValue(0.5f); }, true},
	    {"a fuller progress bar", [this] { Find<UProgressBar>(TEXT("Bar"))->SetPercent(0.5f); }, true},
	    {"a checked check box", [this] { Find<UCheckBox>(TEXT("Box"))->SetCheckedState(ECheckBoxState::Checked); },
	        true},
	    {"a hidden image", [this] { Find<UImage>(TEXT("Red"))->SetVisibility(ESlateVisibility::Hidden); }, true},
	    {"the pointer over the check box", [&Slate] { Slate.ProcessMouseMove(FVector2D(15.0f, 105.0f)); }, true},
	    {"the pointer on within it", [&Slate] { Slate.ProcessMouseMove(FVector2D(16.0f, 106.0f)); }, false},
	    {"a scrolled box", [this] { Find<UScrollBox>(TEXT("Scroll"))->SetScrollOffset(30.0f); }, true},
	    {"an open combo box", [this] { Find<UComboBoxString>(TEXT("Combo"))->SetIsOpen(true); }, true},
	    {"a panel faded out", [this] { Find<UWidget>(TEXT("Group"))->SetRenderOpacity(0.0f); }, true},
	    {"a change inside what is faded out",
	        [this] { Find<UImage>(TEXT("Inner"))->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)); }, false},
	};
	FViewportRenderer::SetPaintChangeTracking(true);
	// One frame under tracking before the first case, so that there is a picture to compare the
	// next frame with.
	TickFrames(1);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Render();
		// Copied before the change, since the render after it goes into the same Image.
		const std::vector<uint8> Before = Crop(Image, Image.GetBounds());
		const uint64 Changes = FViewportRenderer::GetPaintChangeCount();
		Case.Change();
		// The tick is what counts a change; the render after it serves the pixel comparison.
		TickFrames(1);
		Render();
		EXPECT_EQ(Crop(Image, Image.GetBounds()) != Before, Case.bChanges) << "the picture itself";
		EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Changes, Case.bChanges ? 1u : 0u);
		// A second tick without a change: a change must be counted once, not in each frame that
		// still shows it.
		TickFrames(1);
		EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Changes, Case.bChanges ? 1u : 0u)
		    << "a frame after the change, nothing new";
	}
	// The on-screen messages are drawn over the viewport: one coming or going is a change too. Shipping shows none.
	const uint64 Changes = FViewportRenderer::GetPaintChangeCount();
	// 0.05 s is three frames at 60 a second: the first tick below sees the message come, and the
	// five after it run past its end.
	Engine->AddOnScreenDebugMessage(-1, 0.05f, FColor::Red, TEXT("Hi"));
	TickFrames(1);
	EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Changes, UE_BUILD_SHIPPING ? 0u : 1u);
	TickFrames(5);
	EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Changes, UE_BUILD_SHIPPING ? 0u : 2u) << "and its going";
	// Tracking is the renderer's own setting, not the fixture's, and would stay on for the tests
	// that follow.
	FViewportRenderer::SetPaintChangeTracking(false);
}

TEST_F(ViewportRenderer, WithTrackingEveryFrameOfAnAnimationCountsAndNothingAfterIt)
{
	FViewportRenderer::SetPaintChangeTracking(true);
	TickFrames(1);
	const uint64 Before = FViewportRenderer::GetPaintChangeCount();
	// Fades Group from 1 to 0 over 30 frames, about 255 / 30 = 8.5 levels of green a frame, so
	// each step is a visible change.
	Widget->PlayAnimation(FindAnimation(TEXT("CloseBar")));
	// Half a second at 60 frames a second: each frame a step of the fade, the last one at 0 included.
	TickFrames(30);
	EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Before, 30u);
	// Past the end the opacity rests at 0, so these frames look alike and must add nothing.
	TickFrames(10);
	EXPECT_EQ(FViewportRenderer::GetPaintChangeCount() - Before, 30u);
	FViewportRenderer::SetPaintChangeTracking(false);
}

// [SECTION] A picture kept from frame to frame

TEST_F(ViewportRenderer, AKeptPictureRepaintsOnlyWhereSomethingChangedAndShowsWhatAWholeRenderShows)
{
	// One change and the area it may touch. The rectangles are limits: a repaint may be smaller,
	// but not reach outside.
	struct FCase
	{
		const char* What;
		std::function<void()> Change;
		/** Every rectangle repainted lies in it; empty when nothing may be. */
		FSlatePixelRect Within;
	};
	FSlateApplication& Slate = FSlateApplication::Get();
	// The viewport is 240 high here, so the combo box's two rows of 24 do not fit below it (214 +
	// 48 = 262). They go above, from 190 - 48 = 142, while the box itself is repainted down to
	// 214.
	const FSlatePixelRect Whole(0, 0, 320, 240);
	// The combo box at the window's bottom opens its list above it.
	const FSlatePixelRect Combo(120, 142, 210, 214);
	// Each change on top of the ones before, as frames follow each other.
	const FCase Cases[] = {
	    {"nothing", [] {}, FSlatePixelRect()},
	    {"a slider value pixels on", [this] { Find<USlider>(TEXT("Slide"))->SetValue(0.5f); },
	        FSlatePixelRect(10, 140, 210, 156)},
	    {"a slider value less than a pixel on", [this] { Find<USlider>(TEXT("Slide"))->SetValue(0.501f); },
	        FSlatePixelRect()},
	    {"text running past its slot",
	        [this] { Find<UTextBlock>(TEXT("Label"))->SetText(FText::FromString(TEXT("Hello, everyone"))); },
	        FSlatePixelRect(170, 0, 320, 70)},
	    {"shorter text", [this] { Find<UTextBlock>(TEXT("Label"))->SetText(FText::FromString(TEXT("Hi"))); },
	        FSlatePixelRect(170, 0, 320, 70)},
	    {"two images trading places in the paint order",
	        [this] { Cast<UCanvasPanelSlot>(Find<UImage>(TEXT("Red"))->Slot)->SetZOrder(-1); },
	        FSlatePixelRect(10, 10, 70, 70)},
	    {"a panel half faded", [this] { Find<UWidget>(TEXT("Group"))->SetRenderOpacity(0.5f); }, GroupRect},
	    {"a panel faded out", [this] { Find<UWidget>(TEXT("Group"))->SetRenderOpacity(0.0f); }, GroupRect},
	    {"a change inside what is faded out",
	        [this] { Find<UImage>(TEXT("Inner"))->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)); },
	        FSlatePixelRect()},
	    {"the panel back", [this] { Find<UWidget>(TEXT("Group"))->SetRenderOpacity(1.0f); }, GroupRect},
	    {"a hidden image", [this] { Find<UImage>(TEXT("Blue"))->SetVisibility(ESlateVisibility::Hidden); },
	        FSlatePixelRect(30, 30, 70, 70)},
	    {"a checked check box", [this] { Find<UCheckBox>(TEXT("Box"))->SetCheckedState(ECheckBoxState::Checked); },
	        FSlatePixelRect(10, 100, 30, 120)},
	    {"the pointer over the check box", [&Slate] { Slate.ProcessMouseMove(FVector2D(15.0f, 105.0f)); },
	        FSlatePixelRect(10, 100, 30, 120)},
	    {"a scrolled box", [this] { Find<UScrollBox>(TEXT("Scroll"))->SetScrollOffset(30.0f); },
	        FSlatePixelRect(220, 100, 300, 160)},
	    {"an open combo box over the bar", [this] { Find<UComboBoxString>(TEXT("Combo"))->SetIsOpen(true); }, Combo},
	    {"the pointer over a row of its list", [&Slate] { Slate.ProcessMouseMove(FVector2D(150.0f, 150.0f)); },
	        FSlatePixelRect(10, 100, 210, 240)},
	    {"the combo box closed", [this] { Find<UComboBoxString>(TEXT("Combo"))->SetIsOpen(false); }, Combo},
	    // Shipping shows no on-screen message: nothing changes.
	    {"an on-screen message", [this] { Engine->AddOnScreenDebugMessage(-1, 60.0f, FColor::Red, TEXT("Hi")); },
	        UE_BUILD_SHIPPING ? FSlatePixelRect() : Whole},
	    {"a smaller viewport", [this] { Engine->GameViewport->SetViewportSize(FVector2D(300.0f, 200.0f)); },
	        FSlatePixelRect(0, 0, 300, 200)},
	};
	FViewportPicture Picture;
	// Read after each update as the rectangles of that update alone, so none may be left over from
	// the one before.
	TArray<FSlatePixelRect> Repainted;
	Picture.Update(*Engine->GameViewport, Repainted);
	ASSERT_EQ(Repainted.Num(), 1);
	EXPECT_EQ(Repainted[0], Whole) << "the first picture is painted whole";
	// The case that moves the pointer onto the list has limits starting at (10, 100): the pointer
	// leaves the check box there, which loses its hovered look in the same frame.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Case.Change();
		TickFrames(1);
		Picture.Update(*Engine->GameViewport, Repainted);
		// A whole render into the fixture's Image, independent of the kept picture, gives the
		// pixels the kept one is held to.
		Render();
		EXPECT_EQ(Picture.GetImage().Width, Image.Width);
		EXPECT_EQ(Picture.GetImage().Height, Image.Height);
		// The comparison sits inside EXPECT_TRUE, so a failure prints the message and not the
		// bytes of two pictures.
		EXPECT_TRUE(Crop(Picture.GetImage(), Picture.GetImage().GetBounds()) == Crop(Image, Image.GetBounds()))
		    << "the kept picture differs from a whole render";
		// Checks both ways: a change that shows must repaint something, and one that does not must
		// repaint nothing.
		EXPECT_EQ(Repainted.Num() > 0, !Case.Within.IsEmpty());
		for (int32 Index = 0; Index < Repainted.Num(); ++Index)
		{
			const FSlatePixelRect& Rect = Repainted[Index];
			// Cutting a rectangle to the limits leaves it unchanged only if it lies wholly inside
			// them.
			EXPECT_EQ(Rect.Intersect(Case.Within), Rect) << "(" << Rect.Left << ", " << Rect.Top << ", " << Rect.Right
			                                             << ", " << Rect.Bottom << ") is outside what changed";
			// Starts after Index, so each pair is compared once and no rectangle with itself.
			for (int32 Other = Index + 1; Other < Repainted.Num(); ++Other)
			{
				EXPECT_TRUE(Rect.Intersect(Repainted[Other]).IsEmpty()) << "no pixel is painted twice";
			}
		}
	}
}

TEST_F(ViewportRenderer, RenderWidgetPaintsOneSubtreeInsideItsClipAndOpacity)
{
	FSlateImage Out(100, 100, Black);
	// Takes the place of the group's slot: the subtree is painted from (0, 0), not from (100, 10)
	// as in the viewport.
	const FGeometry Geometry(FVector2D(0.0f, 0.0f), FVector2D(60.0f, 60.0f));
	// The clip ends at x 30, inside the 60 wide widget, but reaches y 100, below it. So (40, 10)
	// tests the clip and (10, 70) the widget's own edge, while the opacity of 0.5 halves the green
	// to about 128.
	FViewportRenderer::RenderWidget(Find<UWidget>(TEXT("Group")), Geometry, Out, FSlatePixelRect(0, 0, 30, 100), 0.5f);
	EXPECT_NEAR(Out.GetPixel(10, 10).G, 128, 2);
	EXPECT_EQ(Out.GetPixel(40, 10), Black) << "outside the clip";
	EXPECT_EQ(Out.GetPixel(10, 70), Black) << "outside the widget";
}
