// A combo box's list opens where Slate fits it into the window: each case is checked where the list is
// drawn and which option a click reaches there, so the picture and the pointer cannot drift apart.
#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/ComboBoxString.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "EngineFixture.h"

#include <vector>

namespace
{
	/** One 100 x 20 combo box on a canvas; each case places it and gives it its options. */
	const std::string Layout = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMG.UserWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [{"Type": "ComboBoxString", "Name": "Combo", "Slot": {"Position": [0, 0], "Size": [100, 20]}}]
	}
})json";

	// One click of a case, in the same coordinates as the window, box and list it is tried on.
	struct FClick
	{
		FVector2D At;
		/** The option the click picks; null when it picks none. */
		const TCHAR* Picks;
	};

	// One row of the table. Options holds plain pointers to string literals, so copying a case
	// copies no text.
	struct FComboListCase
	{
		const char* Label;
		FVector2D Window;
		FVector2D Box;
		std::vector<const TCHAR*> Options;
		// Where the list must be drawn; right and bottom lie just outside it. The longest option
		// in the table has 32 characters: 32 * 4.5 + 12 = 156 units, so from x 50 it reaches 206.
		FSlatePixelRect List;
		std::vector<FClick> Clicks;
	};
	// GoogleTest finds this overload by the argument's type; without it a failing case would be
	// printed as raw bytes.
	void PrintTo(const FComboListCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// Thirty rows of 20 want 600 units, more than the 450 allowed, so the list runs from 30 to
	// 480. A click at y 475 lies (475 - 30) / 20 = 22.25 rows down, on "Option 22".
	std::vector<const TCHAR*> ManyOptions()
	{
		static const TCHAR* const Names[] = {TEXT("Option 0"), TEXT("Option 1"), TEXT("Option 2"), TEXT("Option 3"),
		    TEXT("Option 4"), TEXT("Option 5"), TEXT("Option 6"), TEXT("Option 7"), TEXT("Option 8"), TEXT("Option 9"),
		    TEXT("Option 10"), TEXT("Option 11"), TEXT("Option 12"), TEXT("Option 13"), TEXT("Option 14"),
		    TEXT("Option 15"), TEXT("Option 16"), TEXT("Option 17"), TEXT("Option 18"), TEXT("Option 19"),
		    TEXT("Option 20"), TEXT("Option 21"), TEXT("Option 22"), TEXT("Option 23"), TEXT("Option 24"),
		    TEXT("Option 25"), TEXT("Option 26"), TEXT("Option 27"), TEXT("Option 28"), TEXT("Option 29")};
		return std::vector<const TCHAR*>(std::begin(Names), std::end(Names));
	}

	// Rows are as high as the box (20); a text of N characters wants N * 4.5 + 12 units at that height.
	const FComboListCase GComboListCases[] = {
	    {"AtTheBottomItOpensAbove", {400, 300}, {50, 270}, {TEXT("A"), TEXT("B"), TEXT("C")}, {50, 210, 150, 270},
	        {{{100, 215}, TEXT("A")}, {{100, 265}, TEXT("C")}, {{100, 295}, nullptr}}},
	    {"InTheMiddleItOpensBelowAsWideAsItsLongestOption", {400, 300}, {50, 140},
	        {TEXT("A"), TEXT("B"), TEXT("An option far longer than a box.")}, {50, 160, 206, 220},
	        {{{100, 165}, TEXT("A")}, {{200, 215}, TEXT("An option far longer than a box.")}}},
	    {"InAWindowTooShortItOpensBesideShiftedIntoTheWindow", {400, 100}, {50, 50}, {TEXT("A"), TEXT("B"), TEXT("C")},
	        {150, 40, 250, 100}, {{{200, 45}, TEXT("A")}, {{200, 95}, TEXT("C")}, {{100, 80}, nullptr}}},
	    {"InAWindowTooShortAtItsRightEdgeItOpensToTheLeft", {400, 100}, {290, 50}, {TEXT("A"), TEXT("B"), TEXT("C")},
	        {190, 40, 290, 100}, {{{240, 70}, TEXT("B")}}},
	    {"ItIsAtMost450High", {400, 600}, {50, 10}, ManyOptions(), {50, 30, 150, 480},
	        {{{100, 475}, TEXT("Option 22")}, {{100, 485}, nullptr}}},
	};

	/** The smallest rectangle holding every pixel that differs between A and B, outside Ignore. */
	FSlatePixelRect ChangedOutside(const FSlateImage& A, const FSlateImage& B, const FSlatePixelRect& Ignore)
	{
		// Stays as constructed when no pixel differs, so a list that was not drawn fails the
		// comparison with the expected rectangle.
		FSlatePixelRect Changed;
		for (int32 Y = 0; Y < A.Height; ++Y)
		{
			for (int32 X = 0; X < A.Width; ++X)
			{
				const bool bIgnored = X >= Ignore.Left && X < Ignore.Right && Y >= Ignore.Top && Y < Ignore.Bottom;
				if (!bIgnored && A.GetPixel(X, Y) != B.GetPixel(X, Y))
				{
					// A pixel counts as a 1 x 1 rectangle: a last changed pixel at (149, 269)
					// gives right 150 and bottom 270.
					Changed = Changed.Union(FSlatePixelRect(X, Y, X + 1, Y + 1));
				}
			}
		}
		return Changed;
	}

	// Both rectangles are compared as this text, so a mismatch shows the four edges of each.
	std::string Describe(const FSlatePixelRect& Rect)
	{
		return "(" + std::to_string(Rect.Left) + ", " + std::to_string(Rect.Top) + ", " + std::to_string(Rect.Right) +
		       ", " + std::to_string(Rect.Bottom) + ")";
	}

	// SetUp builds the case's window, box and options; Open drops the list through a real click,
	// so the test uses the same input path as a player.
	class ComboList : public FEngineTest, public testing::WithParamInterface<FComboListCase>
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			const FComboListCase& Case = GetParam();
			Engine->GameViewport->SetViewportSize(Case.Window);
			// Written before the load below, which looks the class up by this path: Content's
			// UI/WBP_Combo becomes /Game/UI/WBP_Combo.
			Project->WriteContent(TEXT("UI/WBP_Combo.uasset"), Layout);
			UClass* Class =
			    Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Combo.WBP_Combo_C")));
			ASSERT_NE(Class, nullptr);
			UUserWidget* Widget = CreateWidget<UUserWidget>(World, Class);
			ASSERT_NE(Widget, nullptr);
			Widget->AddToViewport();
			Combo = Cast<UComboBoxString>(Widget->GetWidgetFromName(TEXT("Combo")));
			ASSERT_NE(Combo, nullptr);
			Cast<UCanvasPanelSlot>(Combo->Slot)->SetPosition(Case.Box);
			for (const TCHAR* Option : Case.Options)
			{
				Combo->AddOption(Option);
			}
			// Half of the 100 x 20 box: one placed at (50, 270) is clicked at (100, 280).
			BoxCentre = Case.Box + FVector2D(50.0f, 10.0f);
		}

		void Open()
		{
			// The first click of a case finds the list still open from the picture taken before
			// it, and needs no second opening.
			if (!Combo->IsOpen())
			{
				FSlateApplication::Get().ProcessClick(BoxCentre);
			}
			ASSERT_TRUE(Combo->IsOpen());
		}

		UComboBoxString* Combo = nullptr;
		FVector2D BoxCentre;
	};
}

TEST_P(ComboList, IsDrawnWhereItOpensAndAClickThereReachesTheOptionDrawn)
{
	const FComboListCase& Case = GetParam();
	// The pointer already rests where the opening click will land, so the two pictures differ by
	// the opening and not by a pointer move.
	FSlateApplication::Get().ProcessMouseMove(BoxCentre);
	FSlateImage Closed;
	FViewportRenderer::RenderViewport(*Engine->GameViewport, Closed);
	Open();
	FSlateImage Opened;
	FViewportRenderer::RenderViewport(*Engine->GameViewport, Opened);
	// The box itself is left out of the comparison: its own look may change on opening, and that
	// is no part of the list.
	const FSlatePixelRect Box = FSlatePixelRect::FromPositionAndSize(Case.Box, FVector2D(100.0f, 20.0f));
	EXPECT_EQ(Describe(ChangedOutside(Closed, Opened, Box)), Describe(Case.List)) << "where the list is drawn";

	for (const FClick& Click : Case.Clicks)
	{
		// Without this, a click meant to pick nothing would still find the option picked by the
		// click before it.
		Combo->ClearSelection();
		Open();
		FSlateApplication::Get().ProcessClick(Click.At);
		EXPECT_FALSE(Combo->IsOpen());
		EXPECT_EQ(Combo->GetSelectedOption(), FString(Click.Picks ? Click.Picks : TEXT("")))
		    << "a click at (" << Click.At.X << ", " << Click.At.Y << ")";
	}
}

// The label becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ComboList, testing::ValuesIn(GComboListCases),
    [](const testing::TestParamInfo<FComboListCase>& Info) { return std::string(Info.param.Label); });
