// Canvas slots and the viewport lay children out by anchors, offsets, alignment and auto size; each
// case is checked where painting and the pointer find the child, so the two cannot drift apart.
#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "EngineFixture.h"

namespace
{
	/** A red child to place, and a see-through 120 x 80 sizer that gives the canvas its desired size. */
	const std::string Canvas = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [
			{"Type": "Image", "Name": "Sizer", "Slot": {"Position": [0, 0], "Size": [120, 80]},
			 "Properties": {"Visibility": "HitTestInvisible", "ColorAndOpacity": {"R": 0, "G": 0, "B": 0, "A": 0}}},
			{"Type": "Image", "Name": "Child",
			 "Properties": {"Brush": {"ImageSize": {"X": 64, "Y": 32}}, "ColorAndOpacity": {"R": 1, "G": 0, "B": 0, "A": 1}}}
		]
	}
})json";

	// Pixels are compared exactly with these two. Black is what the picture holds where nothing
	// was painted, and the sizer has zero alpha, so it leaves the black as it is.
	const FColor Red(255, 0, 0, 255);
	const FColor Black(0, 0, 0, 255);
	// The expected rectangles in both tables are worked out for this size; changing it means
	// working them out again.
	const FVector2D ViewportSize(400.0f, 300.0f);

	struct FRect
	{
		float X, Y, W, H;
	};

	// SetUp creates the widget but leaves it off the screen. Tests set the slot or the viewport
	// placement first and then call AddToViewport themselves; those that just read values back
	// never add it.
	class LayoutTest : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			Engine->GameViewport->SetViewportSize(ViewportSize);
			Project->WriteContent(TEXT("UI/WBP_Canvas.uasset"), Canvas);
			UClass* Class = Cast<UClass>(
			    StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Canvas.WBP_Canvas_C")));
			ASSERT_NE(Class, nullptr);
			Widget = CreateWidget<UUserWidget>(World, Class);
			ASSERT_NE(Widget, nullptr);
			Child = Cast<UImage>(Widget->GetWidgetFromName(TEXT("Child")));
			ASSERT_NE(Child, nullptr);
			// The slot's class follows from the parent panel, so the cast holds only while Child
			// sits directly in a canvas panel.
			ChildSlot = Cast<UCanvasPanelSlot>(Child->Slot);
			ASSERT_NE(ChildSlot, nullptr);
		}

		/** Where the pointer's search finds Target; for the red child, that the picture and the hit test agree. */
		void ExpectPlacedAt(UWidget* Target, const FRect& Expected, bool bPaintedAndHit)
		{
			FGeometry Geometry;
			ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Target, Geometry));
			EXPECT_EQ(Geometry.GetAbsolutePosition(), FVector2D(Expected.X, Expected.Y));
			// Local size equals pixels here, because nothing in this widget scales its children.
			EXPECT_EQ(Geometry.GetLocalSize(), FVector2D(Expected.W, Expected.H));
			// A rectangle under two pixels has no separate corners to sample. Callers also pass
			// false for a user widget, since the pointer finds the image inside it and not the
			// widget itself.
			if (!bPaintedAndHit || Expected.W < 2.0f || Expected.H < 2.0f)
			{
				return;
			}
			const FVector2D Centre(Expected.X + Expected.W * 0.5f, Expected.Y + Expected.H * 0.5f);
			EXPECT_EQ(FSlateApplication::Get().LocateWidgetAt(Centre), Target) << "the pointer finds it at its centre";
			FSlateImage Image;
			FViewportRenderer::RenderViewport(*Engine->GameViewport, Image);
			const int32 Left = (int32)Expected.X;
			const int32 Top = (int32)Expected.Y;
			// Right and Bottom lie one past the last painted pixel. {10, 20, 100, 50} gives 110
			// and 70, so (109, 69) must be red while (9, 20) and (10, 70) are black.
			const int32 Right = (int32)(Expected.X + Expected.W);
			const int32 Bottom = (int32)(Expected.Y + Expected.H);
			EXPECT_EQ(Image.GetPixel(Left, Top), Red) << "top-left corner";
			EXPECT_EQ(Image.GetPixel(Right - 1, Bottom - 1), Red) << "bottom-right corner";
			// A child flush with the left or bottom edge of the viewport has no pixel beyond it,
			// so that neighbour is skipped.
			if (Left > 0)
			{
				EXPECT_EQ(Image.GetPixel(Left - 1, Top), Black) << "left of it";
			}
			if (Bottom < (int32)ViewportSize.Y)
			{
				EXPECT_EQ(Image.GetPixel(Left, Bottom), Black) << "below it";
			}
		}

		UUserWidget* Widget = nullptr;
		UImage* Child = nullptr;
		UCanvasPanelSlot* ChildSlot = nullptr;
	};

	// [SECTION] Canvas slots

	struct FSlotCase
	{
		const char* Label;
		FAnchors Anchors;
		// Read per axis. Where the anchors meet in a point, Left or Top is a position and Right or
		// Bottom a size; where they are stretched, the pair are margins from the two anchors.
		FMargin Offsets;
		FVector2D Alignment;
		bool bAutoSize;
		FRect Expected; // in the 400 x 300 viewport the canvas fills
	};
	void PrintTo(const FSlotCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// A point anchor gives anchor + offset - alignment * size: at the bottom right, 400 - 10 - 100
	// = 290 and 300 - 10 - 50 = 240. A stretched axis subtracts its margins from the anchored
	// span: 400 - 10 - 30 = 360. Auto size swaps in the brush's 64 x 32 on point axes only, so a
	// stretched width stays 400 - 10 - 10 = 380. Margins that overlap, 400 - 300 - 300, stop at 0
	// instead of going negative.
	const FSlotCase GSlotCases[] = {
	    {"PointTopLeft", FAnchors(0, 0), FMargin(10, 20, 100, 50), FVector2D(0, 0), false, {10, 20, 100, 50}},
	    {"PointCentreAlignedOnItsMiddle", FAnchors(0.5f, 0.5f), FMargin(0, 0, 100, 50), FVector2D(0.5f, 0.5f), false,
	        {150, 125, 100, 50}},
	    {"PointBottomRightAlignedOnItsCorner", FAnchors(1, 1), FMargin(-10, -10, 100, 50), FVector2D(1, 1), false,
	        {290, 240, 100, 50}},
	    {"StretchBothTakesMarginsAndIgnoresAlignment", FAnchors(0, 0, 1, 1), FMargin(10, 20, 30, 40),
	        FVector2D(0.5f, 0.5f), false, {10, 20, 360, 240}},
	    {"StretchAlongTheBottom", FAnchors(0, 1, 1, 1), FMargin(20, -60, 20, 40), FVector2D(0, 0), false,
	        {20, 240, 360, 40}},
	    {"StretchDownTheRightSide", FAnchors(1, 0, 1, 1), FMargin(-80, 0, 80, 0), FVector2D(0, 0), false,
	        {320, 0, 80, 300}},
	    {"StretchOverPartOfTheCanvas", FAnchors(0.25f, 0.5f, 0.75f, 1), FMargin(0, 0, 0, 0), FVector2D(0, 0), false,
	        {100, 150, 200, 150}},
	    {"AutoSizeTakesTheDesiredSize", FAnchors(1, 0), FMargin(0, 0, 100, 50), FVector2D(1, 0), true,
	        {336, 0, 64, 32}},
	    {"AutoSizeKeepsAStretchedAxis", FAnchors(0, 0, 1, 0), FMargin(10, 5, 10, 50), FVector2D(0, 0), true,
	        {10, 5, 380, 32}},
	    {"OverlappingMarginsGiveNoSize", FAnchors(0, 0, 1, 1), FMargin(300, 0, 300, 0), FVector2D(0, 0), false,
	        {300, 0, 0, 300}},
	};

	class CanvasSlotLayout : public LayoutTest, public ::testing::WithParamInterface<FSlotCase>
	{
	};
}

TEST_P(CanvasSlotLayout, PlacesTheChildWherePaintAndPointerFindIt)
{
	const FSlotCase& Case = GetParam();
	ChildSlot->SetAnchors(Case.Anchors);
	ChildSlot->SetOffsets(Case.Offsets);
	ChildSlot->SetAlignment(Case.Alignment);
	ChildSlot->SetAutoSize(Case.bAutoSize);
	// The slot is complete before the widget is first shown, so the first layout already uses the
	// case's values.
	Widget->AddToViewport();
	ExpectPlacedAt(Child, Case.Expected, true);

	// Laid out again in another viewport size: anchors follow it, offsets do not.
	if (Case.Expected.W == 0.0f || Case.Expected.H == 0.0f)
	{
		// A size held at 0 does not grow in step with the viewport: margins of 300 and 300 leave
		// 200 of an 800 wide one, while the sum below would expect 0 + 400.
		return;
	}
	// Doubling adds exactly one ViewportSize to each axis, so the expected growth and shift below
	// are plain fractions of it.
	Engine->GameViewport->SetViewportSize(ViewportSize * 2.0f);
	FGeometry Geometry;
	ASSERT_TRUE(FSlateApplication::Get().FindWidgetGeometry(Child, Geometry));
	// Holds 1 for a stretched axis and 0 for a point one, whose size must not change with the
	// viewport.
	const FVector2D Stretch(
	    Case.Anchors.IsStretchedHorizontal() ? 1.0f : 0.0f, Case.Anchors.IsStretchedVertical() ? 1.0f : 0.0f);
	// For anchors 0.25 to 0.75 across and 0.5 to 1 down, 200 x 150 grows by 400 * 0.5 and 300 *
	// 0.5 to 400 x 300.
	EXPECT_EQ(Geometry.GetLocalSize(), FVector2D(Case.Expected.W, Case.Expected.H) +
	                                       ViewportSize * (Case.Anchors.Maximum - Case.Anchors.Minimum) * Stretch);
	// The position moves with the minimum anchor alone: the same case goes from (100, 150) to (100
	// + 100, 150 + 150) = (200, 300).
	EXPECT_EQ(Geometry.GetAbsolutePosition(),
	    FVector2D(Case.Expected.X, Case.Expected.Y) + ViewportSize * Case.Anchors.Minimum);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasSlotLayout, ::testing::ValuesIn(GSlotCases),
    [](const ::testing::TestParamInfo<FSlotCase>& Info) { return std::string(Info.param.Label); });

TEST_F(LayoutTest, SetPositionAndSetSizeAreTheOffsetsOfAPointAnchor)
{
	// Four different values, so that a setter which missed its pair of sides would leave one of
	// them visible in the checks below.
	ChildSlot->SetOffsets(FMargin(1, 2, 3, 4));
	ChildSlot->SetPosition(FVector2D(30, 40));
	ChildSlot->SetSize(FVector2D(50, 60));
	EXPECT_EQ(ChildSlot->GetOffsets(), FMargin(30, 40, 50, 60));
	EXPECT_EQ(ChildSlot->GetPosition(), FVector2D(30, 40));
	EXPECT_EQ(ChildSlot->GetSize(), FVector2D(50, 60));
	EXPECT_EQ(ChildSlot->GetAnchors(), FAnchors(0, 0)) << "a new slot hangs from the top-left corner";

	// Until the next call the minimum's Y of 1 lies beyond the maximum's 0. The setters have to
	// accept that, or the pair read back would differ.
	ChildSlot->SetMinimum(FVector2D(0, 1));
	ChildSlot->SetMaximum(FVector2D(1, 1));
	EXPECT_EQ(ChildSlot->GetAnchors(), FAnchors(0, 1, 1, 1));
	// Held by value, so resetting the slot leaves it intact and it can be put back whole, anchors,
	// offsets and alignment together.
	const FAnchorData Layout = ChildSlot->GetLayout();
	ChildSlot->SetLayout(FAnchorData());
	EXPECT_EQ(ChildSlot->GetOffsets(), FMargin(0, 0, 100, 30)) << "the engine's default offsets";
	ChildSlot->SetLayout(Layout);
	EXPECT_EQ(ChildSlot->GetLayout(), Layout);
}

// [SECTION] The viewport

namespace
{
	struct FViewportCase
	{
		const char* Label;
		// Runs before the widget is added to the viewport, so the placement has to be remembered
		// until then.
		void (*Place)(UUserWidget&);
		FRect Expected;
	};
	void PrintTo(const FViewportCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// Where only a position is given, the size comes from the canvas's desired size, which is the
	// sizer's 120 x 80.
	const FViewportCase GViewportCases[] = {
	    {"FillsTheViewportByDefault", [](UUserWidget&) {}, {0, 0, 400, 300}},
	    {"APositionAloneTakesTheDesiredSize",
	        [](UUserWidget& Widget) { Widget.SetPositionInViewport(FVector2D(50, 60)); }, {50, 60, 120, 80}},
	    {"PositionAndSize",
	        [](UUserWidget& Widget)
	        {
		        Widget.SetPositionInViewport(FVector2D(50, 60));
		        Widget.SetDesiredSizeInViewport(FVector2D(200, 100));
	        },
	        {50, 60, 200, 100}},
	    {"ASizeAloneStopsFillingTheScreen",
	        [](UUserWidget& Widget) { Widget.SetDesiredSizeInViewport(FVector2D(200, 100)); }, {0, 0, 200, 100}},
	    {"CentredByAnchorsAndAlignment",
	        [](UUserWidget& Widget)
	        {
		        // The size goes first because setting it returns the anchors to the top-left
		        // point. Anchored and aligned at the middle, x is 400 * 0.5 - 200 * 0.5 = 100 and
		        // y is 300 * 0.5 - 100 * 0.5 = 100.
		        Widget.SetDesiredSizeInViewport(FVector2D(200, 100));
		        Widget.SetAnchorsInViewport(FAnchors(0.5f, 0.5f));
		        Widget.SetAlignmentInViewport(FVector2D(0.5f, 0.5f));
	        },
	        {100, 100, 200, 100}},
	    {"APositionForcesPointAnchorsAfterStretchedOnes",
	        [](UUserWidget& Widget)
	        {
		        // The position call below undoes this stretch. Had the anchors stayed, the widget
		        // would not take its 120 x 80 desired size.
		        Widget.SetAnchorsInViewport(FAnchors(0, 0, 1, 1));
		        Widget.SetPositionInViewport(FVector2D(10, 10));
	        },
	        {10, 10, 120, 80}},
	    {"StretchedAnchorsMakeTheSizeMargins",
	        [](UUserWidget& Widget)
	        {
		        // Under stretched anchors these become the right and bottom margins: 400 - 100 =
		        // 300 and 300 - 50 = 250.
		        Widget.SetDesiredSizeInViewport(FVector2D(100, 50));
		        Widget.SetAnchorsInViewport(FAnchors(0, 0, 1, 1));
	        },
	        {0, 0, 300, 250}},
	};

	class ViewportLayout : public LayoutTest, public ::testing::WithParamInterface<FViewportCase>
	{
	};
}

TEST_P(ViewportLayout, PlacesTheUserWidgetWherePaintAndPointerFindIt)
{
	// The child fills the widget, so the widget's own rectangle is what is painted and hit.
	ChildSlot->SetAnchors(FAnchors(0, 0, 1, 1));
	ChildSlot->SetOffsets(FMargin(0));
	GetParam().Place(*Widget);
	Widget->AddToViewport();
	// Geometry only: at its centre the pointer finds the child, which the next line checks in
	// full.
	ExpectPlacedAt(Widget, GetParam().Expected, false);
	ExpectPlacedAt(Child, GetParam().Expected, true);

	// Ticks get the same geometry.
	TickFrames(1);
	// The cached geometry comes from the frame's tick and not from the searches above, hence the
	// tick before this check.
	EXPECT_EQ(Widget->GetCachedGeometry().GetLocalSize(), FVector2D(GetParam().Expected.W, GetParam().Expected.H));
}

INSTANTIATE_TEST_SUITE_P(Table, ViewportLayout, ::testing::ValuesIn(GViewportCases),
    [](const ::testing::TestParamInfo<FViewportCase>& Info) { return std::string(Info.param.Label); });

TEST_F(LayoutTest, ViewportAnchorsAndAlignmentReadBack)
{
	// Read before any setter: a user widget starts out stretched over the whole viewport.
	EXPECT_EQ(Widget->GetAnchorsInViewport(), FAnchors(0, 0, 1, 1));
	EXPECT_EQ(Widget->GetAlignmentInViewport(), FVector2D(0, 0));
	Widget->SetAnchorsInViewport(FAnchors(1, 0));
	Widget->SetAlignmentInViewport(FVector2D(1, 0));
	EXPECT_EQ(Widget->GetAnchorsInViewport(), FAnchors(1, 0));
	EXPECT_EQ(Widget->GetAlignmentInViewport(), FVector2D(1, 0));
	// A size needs point anchors to mean a size, so this call replaces the top-right anchor set
	// above with the top-left one.
	Widget->SetDesiredSizeInViewport(FVector2D(10, 10));
	EXPECT_EQ(Widget->GetAnchorsInViewport(), FAnchors(0, 0));
}

// [SECTION] The content format

TEST_F(LayoutTest, ALayoutGivesAnchorsOffsetsAlignmentInShortOrFullForm)
{
	// One child per way of writing a slot: position and size, four-number anchors with offsets,
	// two-number point anchors, and the nested LayoutData object.
	Project->WriteContent(TEXT("UI/WBP_Anchored.uasset"), R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [
			{"Type": "Image", "Name": "Old", "Slot": {"Position": [5, 6], "Size": [70, 80]}},
			{"Type": "Image", "Name": "Bar", "Slot": {"Anchors": [0, 1, 1, 1], "Offsets": [20, -60, 20, 40], "ZOrder": 2}},
			{"Type": "Image", "Name": "Badge", "Slot": {"Anchors": [1, 0], "Position": [-8, 8], "Alignment": [1, 0], "bAutoSize": true}},
			{"Type": "Image", "Name": "Full", "Slot": {"LayoutData": {"Anchors": {"Minimum": {"X": 0, "Y": 0}, "Maximum": {"X": 1, "Y": 1}},
			 "Offsets": {"Left": 1, "Top": 2, "Right": 3, "Bottom": 4}}}}
		]
	}
})json");
	UClass* Class =
	    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Anchored.WBP_Anchored_C")));
	ASSERT_NE(Class, nullptr);
	UUserWidget* Anchored = CreateWidget<UUserWidget>(World, Class);
	ASSERT_NE(Anchored, nullptr);
	// Looks the slot up by widget name. The names must match the layout above, as the result is
	// used without a null check.
	auto SlotOf = [Anchored](const TCHAR* Name)
	{
		return Cast<UCanvasPanelSlot>(Anchored->GetWidgetFromName(Name)->Slot);
	};

	// The extra parentheses keep the commas inside the braces from being read as further macro
	// arguments.
	EXPECT_EQ(SlotOf(TEXT("Old"))->GetLayout(), (FAnchorData{FMargin(5, 6, 70, 80), FAnchors(0, 0), FVector2D(0, 0)}))
	    << "a position and size alone hang from the top-left corner";
	EXPECT_EQ(SlotOf(TEXT("Bar"))->GetLayout(),
	    (FAnchorData{FMargin(20, -60, 20, 40), FAnchors(0, 1, 1, 1), FVector2D(0, 0)}));
	EXPECT_EQ(SlotOf(TEXT("Bar"))->GetZOrder(), 2);
	// The layout gives no size, so Right and Bottom keep a new slot's 100 and 30; auto size is a
	// separate flag and does not alter them.
	EXPECT_EQ(
	    SlotOf(TEXT("Badge"))->GetLayout(), (FAnchorData{FMargin(-8, 8, 100, 30), FAnchors(1, 0), FVector2D(1, 0)}));
	EXPECT_TRUE(SlotOf(TEXT("Badge"))->GetAutoSize());
	EXPECT_EQ(
	    SlotOf(TEXT("Full"))->GetLayout(), (FAnchorData{FMargin(1, 2, 3, 4), FAnchors(0, 0, 1, 1), FVector2D(0, 0)}));
}
