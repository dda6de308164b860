// Culling as Slate does it: what lies outside a scroll box's visible area (and the screen) is neither
// ticked by the frame nor painted by the renderer, while layout, scrolling and hit tests see it all.
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Components/ScrollBox.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/ViewportRenderer.h"
#include "TestWidgets.h"
#include "EngineFixture.h"

namespace
{
	constexpr int32 NumRows = 20;
	constexpr float RowHeight = 20.0f;
	// The box shows five rows; its culling rectangle reaches 100 / 8 = 12 pixels past each edge.
	constexpr float BoxTop = 200.0f;
	constexpr float BoxHeight = 100.0f;

	/** A screen with a scroll box of twenty rows, each a user widget that counts its ticks and draws. */
	class Culling : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			Screen = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
			UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
			Screen->WidgetTree->RootWidget = Canvas;
			Box = Screen->WidgetTree->ConstructWidget<UScrollBox>();
			UCanvasPanelSlot* BoxSlot = Canvas->AddChildToCanvas(Box);
			BoxSlot->SetPosition(FVector2D(100.0f, BoxTop));
			BoxSlot->SetSize(FVector2D(200.0f, BoxHeight));
			Source = NewObject<UTestBrushSource>();
			for (int32 Index = 0; Index < NumRows; ++Index)
			{
				UTestEventWidget* Row = CreateWidget<UTestEventWidget>(Screen, UTestEventWidget::StaticClass());
				UImage* Picture = Row->WidgetTree->ConstructWidget<UImage>();
				FSlateBrush Brush;
				Brush.SetImageSize(FVector2D(200.0f, RowHeight));
				Brush.SetResourceObject(Source);
				Picture->SetBrush(Brush);
				Row->WidgetTree->RootWidget = Picture;
				Box->AddChild(Row);
				Rows.Add(Row);
			}
			Screen->AddToViewport();
		}

		/** The rows the last frames ticked, by index. */
		TArray<int32> TickedRows() const
		{
			TArray<int32> Ticked;
			for (int32 Index = 0; Index < Rows.Num(); ++Index)
			{
				if (Rows[Index]->TickCount > 0)
				{
					Ticked.Add(Index);
				}
			}
			return Ticked;
		}

		void ForgetTicks()
		{
			for (UTestEventWidget* Row : Rows)
			{
				Row->TickCount = 0;
			}
		}

		static TArray<int32> Span(int32 First, int32 Last)
		{
			TArray<int32> Indices;
			for (int32 Index = First; Index <= Last; ++Index)
			{
				Indices.Add(Index);
			}
			return Indices;
		}

		UTestEventWidget* Screen = nullptr;
		UScrollBox* Box = nullptr;
		UTestBrushSource* Source = nullptr;
		TArray<UTestEventWidget*> Rows;
	};
}

TEST_F(Culling, OnlyRowsNearTheVisibleAreaTickWhileWhatShowsIsDrawnAndHitTested)
{
	struct FCase
	{
		float ScrollOffset;
		// Rows 0-4 show at offset 0; row 5 starts at the bottom edge, within the culling slack.
		int32 FirstTicked;
		int32 LastTicked;
		int32 NumShown;
	};
	const FCase Cases[] = {{0.0f, 0, 5, 5}, {200.0f, 9, 15, 5}, {300.0f, 14, 19, 5}, {7.0f, 0, 5, 6}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.ScrollOffset);
		Box->SetScrollOffset(Case.ScrollOffset);
		ForgetTicks();
		TickFrames(1);
		EXPECT_EQ(TickedRows(), Span(Case.FirstTicked, Case.LastTicked));
		EXPECT_EQ(Screen->TickCount > 0, true) << "what holds the box still ticks";

		Source->DrawCount = 0;
		FSlateImage Image;
		FViewportRenderer::RenderViewport(*Engine->GameViewport, Image);
		EXPECT_EQ(Source->DrawCount, Case.NumShown) << "every row that shows, even in part, is drawn";

		// The hit test reaches the row under the pointer, whichever rows are culled.
		const int32 RowAtTop = (int32)(Case.ScrollOffset / RowHeight);
		UWidget* Hit = FSlateApplication::Get().LocateWidgetAt(FVector2D(150.0f, BoxTop + 1.0f));
		EXPECT_EQ(Hit, Rows[RowAtTop]->GetRootWidget());
	}
}

TEST_F(Culling, TheBoxLaysOutAndScrollsEveryRowAndTicksWhatScrollsIn)
{
	TickFrames(1);
	EXPECT_FLOAT_EQ(Box->GetScrollOffsetOfEnd(), NumRows * RowHeight - BoxHeight);
	Box->ScrollToEnd();
	ForgetTicks();
	TickFrames(1);
	EXPECT_TRUE(TickedRows().Contains(NumRows - 1)) << "the last row scrolled into view ticks";
	EXPECT_FALSE(TickedRows().Contains(0));

	// A row that leaves the box by layout rather than by scrolling stops ticking too.
	Rows[NumRows - 1]->SetVisibility(ESlateVisibility::Collapsed);
	ForgetTicks();
	TickFrames(1);
	EXPECT_FALSE(TickedRows().Contains(NumRows - 1));
}

TEST_F(Culling, WidgetsOffTheScreenDoNotTickButThoseInTheSlackDo)
{
	// The 1280 x 720 screen's culling rectangle reaches 160 pixels past its sides and 90 past its top and bottom.
	struct FCase
	{
		FVector2D Position;
		bool bTicks;
	};
	const FCase Cases[] = {
	    {FVector2D(-150.0f - 100.0f, 10.0f), true},
	    {FVector2D(-170.0f - 100.0f, 10.0f), false},
	    {FVector2D(1280.0f + 150.0f, 10.0f), true},
	    {FVector2D(1280.0f + 170.0f, 10.0f), false},
	    {FVector2D(10.0f, 720.0f + 100.0f), false},
	    {FVector2D(10.0f, -100.0f - 80.0f), true},
	};
	UCanvasPanel* Canvas = Cast<UCanvasPanel>(Screen->GetRootWidget());
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Position.X << ", " << Case.Position.Y);
		UTestEventWidget* Outside = CreateWidget<UTestEventWidget>(Screen, UTestEventWidget::StaticClass());
		UCanvasPanelSlot* OutsideSlot = Canvas->AddChildToCanvas(Outside);
		OutsideSlot->SetPosition(Case.Position);
		OutsideSlot->SetSize(FVector2D(100.0f, 100.0f));
		TickFrames(1);
		EXPECT_EQ(Outside->TickCount > 0, Case.bTicks);
		Canvas->RemoveChild(Outside);
	}
}

TEST_F(Culling, TheScrollBarOfALongListCatchesUpWithARowThatChangesOutOfView)
{
	UScrollBox* Long = Screen->WidgetTree->ConstructWidget<UScrollBox>();
	TArray<UImage*> Lines;
	const int32 NumLines = 1000;
	for (int32 Index = 0; Index < NumLines; ++Index)
	{
		UImage* Line = Screen->WidgetTree->ConstructWidget<UImage>();
		FSlateBrush Brush;
		Brush.SetImageSize(FVector2D(10.0f, 10.0f));
		Line->SetBrush(Brush);
		Long->AddChild(Line);
		Lines.Add(Line);
	}
	EXPECT_FLOAT_EQ(Long->GetScrollBarContentHeight(), 10000.0f);

	Lines[900]->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_FLOAT_EQ(Long->GetContentHeight(), 9990.0f) << "the layout knows at once";
	const int32 CallsForAllRows = (NumLines + UScrollBox::RowsMeasuredPerCall - 1) / UScrollBox::RowsMeasuredPerCall;
	for (int32 Call = 0; Call < CallsForAllRows; ++Call)
	{
		Long->GetScrollBarContentHeight();
	}
	EXPECT_FLOAT_EQ(Long->GetScrollBarContentHeight(), 9990.0f) << "the bar once every row was measured again";

	Long->AddChild(Screen->WidgetTree->ConstructWidget<UImage>());
	EXPECT_FLOAT_EQ(Long->GetScrollBarContentHeight(), 9990.0f + 32.0f) << "a new row counts at once";

	// A short list is measured whole every time.
	Rows[3]->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_FLOAT_EQ(Box->GetScrollBarContentHeight(), (NumRows - 1) * RowHeight);
}
