// Scale boxes and size boxes: where their child ends up for each stretch rule and each override,
// read where painting and the pointer find it.
#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Components/ScaleBox.h"
#include "Components/SizeBox.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "EngineFixture.h"

namespace
{
	/** A scale box over the whole 400 x 300 canvas, and an auto-sized size box; each holds a red 200 x 100 image. */
	const std::string Boxes = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root", "Properties": {"Visibility": "SelfHitTestInvisible"},
		"Children": [
			{"Type": "ScaleBox", "Name": "Scale", "Slot": {"Anchors": [0, 0, 1, 1], "Offsets": [0, 0, 0, 0]},
			 "Children": [{"Type": "Image", "Name": "Scaled",
			  "Properties": {"Brush": {"ImageSize": {"X": 200, "Y": 100}}, "ColorAndOpacity": {"R": 1, "G": 0, "B": 0, "A": 1}}}]},
			{"Type": "SizeBox", "Name": "Sized", "Slot": {"Position": [0, 0], "bAutoSize": true},
			 "Properties": {"Visibility": "Collapsed"},
			 "Children": [{"Type": "Image", "Name": "Inner",
			  "Properties": {"Brush": {"ImageSize": {"X": 200, "Y": 100}}, "ColorAndOpacity": {"R": 0, "G": 1, "B": 0, "A": 1}}}]}
		]
	}
})json";

	// Position and size in viewport pixels. X and Y go negative when a child is larger than its
	// box and overflows it on both sides.
	struct FRect
	{
		float X, Y, W, H;
	};

	// SetUp puts the widget on screen before the test body runs, so each test changes boxes that
	// are already showing and reads the new layout straight away, with no tick in between.
	class BoxLayout : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			// The scale box fills the canvas, so this size is the 400 x 300 area from which the
			// expected rectangles are worked out.
			Engine->GameViewport->SetViewportSize(FVector2D(400.0f, 300.0f));
			Project->WriteContent(TEXT("UI/WBP_Boxes.uasset"), Boxes);
			UClass* Class =
			    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Boxes.WBP_Boxes_C")));
			ASSERT_NE(Class, nullptr);
			Widget = CreateWidget<UUserWidget>(World, Class);
			ASSERT_NE(Widget, nullptr);
			// A wrong name or a wrong widget type ends up as null here, and the asserts below then
			// keep the test body from running.
			Scale = Cast<UScaleBox>(Widget->GetWidgetFromName(TEXT("Scale")));
			Sized = Cast<USizeBox>(Widget->GetWidgetFromName(TEXT("Sized")));
			ASSERT_NE(Scale, nullptr);
			ASSERT_NE(Sized, nullptr);
			Widget->AddToViewport();
		}

		/** The rectangle Target is painted and hit in, checked at its centre and just outside its left edge. */
		void ExpectOnScreenAt(const TCHAR* Name, const FRect& Expected, const FColor& Colour)
		{
			UWidget* Target = Widget->GetWidgetFromName(Name);
			FGeometry Geometry;
			// A failed assert leaves this helper only; the calling test carries on with its next
			// line.
			ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Target, Geometry));
			EXPECT_EQ(Geometry.GetAbsolutePosition(), FVector2D(Expected.X, Expected.Y));
			// The absolute size includes the scale a scale box applies: a 200 x 100 image fitted
			// into the canvas is 400 x 200 here, while its local size stays 200 x 100.
			EXPECT_EQ(Geometry.GetAbsoluteSize(), FVector2D(Expected.W, Expected.H));
			// The centre stays inside the picture even when the child overflows it: {-100, 0, 600,
			// 300} gives (200, 150), whereas its left edge lies off the screen.
			const FVector2D Centre(Expected.X + Expected.W * 0.5f, Expected.Y + Expected.H * 0.5f);
			EXPECT_EQ(FSlateApplication::Get().LocateWidgetAt(Centre), Target);
			FSlateImage Image;
			FViewportRenderer::RenderViewport(*Engine->GameViewport, Image);
			EXPECT_EQ(Image.GetPixel((int32)Centre.X, (int32)Centre.Y), Colour);
			// With the left edge at 0 or below there is no pixel column beside it to read.
			if (Expected.X >= 1.0f)
			{
				EXPECT_EQ(Image.GetPixel((int32)Expected.X - 1, (int32)Centre.Y), FColor(0, 0, 0, 255))
				    << "a bar left of it";
				// Null is expected because the root canvas is SelfHitTestInvisible in the layout,
				// so the empty bar has nothing that answers the pointer.
				EXPECT_EQ(FSlateApplication::Get().LocateWidgetAt(FVector2D(Expected.X - 1.0f, Centre.Y)), nullptr);
			}
		}

		UUserWidget* Widget = nullptr;
		UScaleBox* Scale = nullptr;
		USizeBox* Sized = nullptr;
	};

	// [SECTION] Scale box

	struct FScaleCase
	{
		const char* Label;
		EStretch::Type Stretch;
		EStretchDirection::Type Direction;
		FVector2D ImageSize;
		FRect Expected; // a 200 x 100 image in the 400 x 300 box unless ImageSize says otherwise
	};
	// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
	// FScaleCase. Failures then show the label instead of raw bytes.
	void PrintTo(const FScaleCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// Fit takes the smaller ratio and fill the larger. For 200 x 100 in 400 x 300 the ratios are 2
	// and 3: fit gives 400 x 200 at y (300 - 200) / 2 = 50, fill gives 600 x 300 at x (400 - 600)
	// / 2 = -100. DownOnly caps the scale at 1 and UpOnly keeps it at 1 or more, so 800 x 400 with
	// a fitting ratio of 0.5 stays full size at (-200, -50).
	const FScaleCase GScaleCases[] = {
	    {"ScaleToFitLetterboxes", EStretch::ScaleToFit, EStretchDirection::Both, {200, 100}, {0, 50, 400, 200}},
	    {"ScaleToFitPillarboxesATallChild", EStretch::ScaleToFit, EStretchDirection::Both, {100, 200},
	        {125, 0, 150, 300}},
	    {"ScaleToFillCoversAndOverflows", EStretch::ScaleToFill, EStretchDirection::Both, {200, 100},
	        {-100, 0, 600, 300}},
	    {"ScaleToFitX", EStretch::ScaleToFitX, EStretchDirection::Both, {200, 100}, {0, 50, 400, 200}},
	    {"ScaleToFitY", EStretch::ScaleToFitY, EStretchDirection::Both, {200, 100}, {-100, 0, 600, 300}},
	    {"NoneKeepsTheDesiredSizeCentred", EStretch::None, EStretchDirection::Both, {200, 100}, {100, 100, 200, 100}},
	    {"FillStretches", EStretch::Fill, EStretchDirection::Both, {200, 100}, {0, 0, 400, 300}},
	    {"DownOnlyNeverGrows", EStretch::ScaleToFit, EStretchDirection::DownOnly, {200, 100}, {100, 100, 200, 100}},
	    {"DownOnlyShrinks", EStretch::ScaleToFit, EStretchDirection::DownOnly, {800, 400}, {0, 50, 400, 200}},
	    {"UpOnlyNeverShrinks", EStretch::ScaleToFit, EStretchDirection::UpOnly, {800, 400}, {-200, -50, 800, 400}},
	    {"NothingDesiredIsNothingShown", EStretch::ScaleToFit, EStretchDirection::Both, {0, 0}, {200, 150, 0, 0}},
	};

	class ScaleBoxLayout : public BoxLayout, public ::testing::WithParamInterface<FScaleCase>
	{
	};
}

TEST_P(ScaleBoxLayout, PutsTheChildWherePaintAndPointerFindIt)
{
	const FScaleCase& Case = GetParam();
	// Has to come before the setters. GoogleTest builds a new fixture for each row, so the value
	// read here was not left by an earlier case.
	EXPECT_EQ(Scale->Stretch, EStretch::ScaleToFit) << "the engine's default";
	Scale->SetStretch(Case.Stretch);
	Scale->SetStretchDirection(Case.Direction);
	UImage* Scaled = Cast<UImage>(Widget->GetWidgetFromName(TEXT("Scaled")));
	// Written straight into the brush, with no setter call: the layout read below has to pick up
	// the new size by itself.
	Scaled->Brush.ImageSize = Case.ImageSize;
	// A child without area has no pixel to compare and no point to hit, so this row checks the
	// size alone. Its geometry must still be found.
	if (Case.Expected.W == 0.0f)
	{
		FGeometry Geometry;
		ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Scaled, Geometry));
		EXPECT_EQ(Geometry.GetAbsoluteSize(), FVector2D(0, 0));
		return;
	}
	ExpectOnScreenAt(TEXT("Scaled"), Case.Expected, FColor(255, 0, 0, 255));
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScaleBoxLayout, ::testing::ValuesIn(GScaleCases),
    [](const ::testing::TestParamInfo<FScaleCase>& Info) { return std::string(Info.param.Label); });

TEST_F(BoxLayout, AUserSpecifiedScaleScalesTextWithIt)
{
	Scale->SetStretch(EStretch::UserSpecified);
	Scale->SetUserSpecifiedScale(0.5f);
	// Half of 200 x 100 is 100 x 50, centred at ((400 - 100) / 2, (300 - 50) / 2) = (150, 125).
	ExpectOnScreenAt(TEXT("Scaled"), {150, 125, 100, 50}, FColor(255, 0, 0, 255));
	FGeometry Geometry;
	ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Widget->GetWidgetFromName(TEXT("Scaled")), Geometry));
	EXPECT_EQ(Geometry.GetLocalSize(), FVector2D(200, 100)) << "scaled, not resized: its painters scale with it";
	EXPECT_EQ(Geometry.GetAccumulatedLayoutTransformScale(), 0.5f);
}

// [SECTION] Size box

namespace
{
	struct FSizeCase
	{
		const char* Label;
		// A plain function pointer: the lambdas in the table convert to it as long as they capture
		// nothing.
		void (*Configure)(USizeBox&);
		FRect Expected; // the inner 200 x 100 image, the box auto-sized at the canvas's top-left corner
	};
	void PrintTo(const FSizeCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	const FSizeCase GSizeCases[] = {
	    {"TheChildsSizeWithoutOverrides", [](USizeBox&) {}, {0, 0, 200, 100}},
	    {"WidthAndHeightOverrides",
	        [](USizeBox& Box)
	        {
		        Box.SetWidthOverride(50);
		        Box.SetHeightOverride(70);
	        },
	        {0, 0, 50, 70}},
	    {"AMinimumGrows", [](USizeBox& Box) { Box.SetMinDesiredWidth(300); }, {0, 0, 300, 100}},
	    {"AMaximumShrinks", [](USizeBox& Box) { Box.SetMaxDesiredHeight(40); }, {0, 0, 200, 40}},
	    {"TheMaximumWinsWhenTheyCross",
	        [](USizeBox& Box)
	        {
		        // The minimum lifts the child's 200 to 300, then the maximum cuts that to 250.
		        Box.SetMinDesiredWidth(300);
		        Box.SetMaxDesiredWidth(250);
	        },
	        {0, 0, 250, 100}},
	    {"AnOverrideWinsOverTheBounds",
	        [](USizeBox& Box)
	        {
		        // The override replaces the bounded width altogether: 20 stands although the
		        // minimum asks for 300.
		        Box.SetMinDesiredWidth(300);
		        Box.SetWidthOverride(20);
	        },
	        {0, 0, 20, 100}},
	    {"AClearedOverrideIsOff",
	        [](USizeBox& Box)
	        {
		        Box.SetWidthOverride(20);
		        Box.ClearWidthOverride();
	        },
	        {0, 0, 200, 100}},
	    {"AMaximumAspectNarrowsTheChildsArea",
	        [](USizeBox& Box)
	        {
		        // 400 x 100 has an aspect of 4, above the maximum of 2, so the child gets 100 * 2
		        // = 200 of the width, centred at x (400 - 200) / 2 = 100.
		        Box.SetWidthOverride(400);
		        Box.SetHeightOverride(100);
		        Box.SetMaxAspectRatio(2.0f);
	        },
	        {100, 0, 200, 100}},
	    {"AMinimumAspectLowersIt",
	        [](USizeBox& Box)
	        {
		        // 100 x 300 has an aspect of a third, below the minimum of 1, so the child's
		        // height drops to 100 / 1 = 100, centred at y (300 - 100) / 2 = 100.
		        Box.SetWidthOverride(100);
		        Box.SetHeightOverride(300);
		        Box.SetMinAspectRatio(1.0f);
	        },
	        {0, 100, 100, 100}},
	};

	class SizeBoxLayout : public BoxLayout, public ::testing::WithParamInterface<FSizeCase>
	{
	};
}

TEST_P(SizeBoxLayout, SizesTheChildWherePaintAndPointerFindIt)
{
	// Left showing, its red image would cover x 0 to 400 and y 50 to 250, and the maximum aspect
	// case would find red at (99, 50) where it expects a black bar.
	Scale->SetVisibility(ESlateVisibility::Collapsed);
	// The layout starts this box collapsed. It must show its child without taking the pointer
	// itself, or the bar beside a narrowed child would hit the box instead of nothing.
	Sized->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	GetParam().Configure(*Sized);
	ExpectOnScreenAt(TEXT("Inner"), GetParam().Expected, FColor(0, 255, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(Table, SizeBoxLayout, ::testing::ValuesIn(GSizeCases),
    [](const ::testing::TestParamInfo<FSizeCase>& Info) { return std::string(Info.param.Label); });

TEST_F(BoxLayout, EachSetterTurnsItsOverrideOnAndALayoutValueIsOn)
{
	// The value and its flag are separate fields: the setter writes both, the clear call drops the
	// flag alone, and the minimum's flag is untouched.
	Sized->SetMaxAspectRatio(1.5f);
	EXPECT_TRUE(Sized->bOverride_MaxAspectRatio);
	EXPECT_FALSE(Sized->bOverride_MinAspectRatio);
	Sized->ClearMaxAspectRatio();
	EXPECT_FALSE(Sized->bOverride_MaxAspectRatio);
	EXPECT_EQ(Sized->MaxAspectRatio, 1.5f) << "cleared, the value stays for the next time it is turned on";

	// This layout gives three values but just one flag, to check that loading a value switches its
	// override on unless the layout sets the flag itself.
	Project->WriteContent(TEXT("UI/WBP_Sized.uasset"), R"json({
	"Class": "WidgetBlueprint", "ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {"Type": "SizeBox", "Name": "Box",
		"Properties": {"WidthOverride": 64, "MaxDesiredHeight": 10, "HeightOverride": 5, "bOverride_HeightOverride": false}}
})json");
	UClass* Class =
	    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Sized.WBP_Sized_C")));
	ASSERT_NE(Class, nullptr);
	USizeBox* Box = Cast<USizeBox>(CreateWidget<UUserWidget>(World, Class)->GetWidgetFromName(TEXT("Box")));
	ASSERT_NE(Box, nullptr);
	EXPECT_TRUE(Box->bOverride_WidthOverride);
	EXPECT_TRUE(Box->bOverride_MaxDesiredHeight);
	EXPECT_FALSE(Box->bOverride_HeightOverride) << "a flag the layout sets itself is kept";
	// The width override gives 64. There is no child to give a height, the maximum of 10 only
	// caps, and the height override of 5 is switched off, so the height is 0.
	EXPECT_EQ(Box->GetDesiredSize(), FVector2D(64, 0));
}
