// The widget walk of the software renderer: visibility, opacity, clipping and paint order, with each
// widget's own look taken from the painter table.
#include "Rendering/ViewportRenderer.h"

#include "Blueprint/UserWidget.h"
#include "Components/ComboBoxString.h"
#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Layout/AnchoredLayout.h"
#include "Rendering/SlateFontRenderer.h"
#include "WidgetPainters.h"

#include <atomic>

namespace
{
	std::atomic<uint64> GRenderedFrames{0};
	bool GTrackPaintChanges = false;
	uint64 GPaintChanges = 0;
	uint64 GLastPaintHash = 0;

	struct FOpenList
	{
		const UComboBoxString* Combo;
		float Opacity;
	};

	/** What one render collects on its way down: the combo box lists to paint once the widgets are done. */
	struct FRenderPass
	{
		FSlateImage& Out;
		TArray<FOpenList> OpenLists;
	};

	void PaintTree(UWidget* Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, float ParentOpacity,
	    bool bParentEnabled, FRenderPass& Pass)
	{
		if (!IsValid(Widget) || !Widget->IsVisible())
		{
			return;
		}
		float Opacity = ParentOpacity * FMath::Clamp(Widget->GetRenderOpacity(), 0.0f, 1.0f);
		if (const UUserWidget* UserWidget = Cast<UUserWidget>(Widget))
		{
			Opacity *= FMath::Clamp(UserWidget->ColorAndOpacity.A, 0.0f, 1.0f);
		}
		// Fully faded out: nothing of the subtree can show.
		if (Opacity <= 0.0f)
		{
			return;
		}
		const bool bEnabled = bParentEnabled && Widget->GetIsEnabled();
		const UMGRendering::FWidgetPaintContext Context{Pass.Out, Geometry,
		    FSlatePixelRect::FromPositionAndSize(Geometry.GetAbsolutePosition(), Geometry.GetAbsoluteSize()), Clip,
		    bEnabled ? Opacity : Opacity * 0.5f, bEnabled};

		const UMGRendering::FWidgetPainter* Painter = UMGRendering::FindWidgetPainter(Widget->GetClass());
		if (Painter && Painter->PaintBelowChildren)
		{
			Painter->PaintBelowChildren(*Widget, Context);
		}
		const FSlatePixelRect ChildClip = UMGRendering::ClipForChildren(*Widget, Context.Rect, Clip);
		TArray<FArrangedUWidget> Children;
		UMGRendering::ArrangeUnculledChildren(*Widget, Geometry, ChildClip, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			PaintTree(Child.Widget, Child.Geometry, ChildClip, Opacity, bEnabled, Pass);
		}
		if (Painter && Painter->PaintAboveChildren)
		{
			Painter->PaintAboveChildren(*Widget, Context);
		}
		if (const UComboBoxString* Combo = Cast<UComboBoxString>(Widget))
		{
			if (Combo->IsOpen())
			{
				// The list's rows hang from the box's cached geometry, as the hit test reads them: paint them
				// under the box as laid out now, even when no tick or hit test has reached it yet.
				Widget->SetCachedGeometry(Geometry);
				Pass.OpenLists.Add({Combo, Opacity});
			}
		}
	}

	void PaintOpenLists(FRenderPass& Pass)
	{
		for (const FOpenList& List : Pass.OpenLists)
		{
			UMGRendering::PaintComboBoxList(*List.Combo, Pass.Out, List.Opacity);
		}
	}

	// [SECTION] On-screen debug messages, drawn as the engine draws them in a game: from (40, 100), each line
	// 1.15 times its height below the last, in the small font with a black shadow, above the widgets so a
	// player that covers the screen does not hide why it is empty.

	constexpr float MessageLeft = 40.0f;
	constexpr float MessageTop = 100.0f;
	constexpr float MessageLineSpacing = 1.15f;
	/** The engine's small font, in points. */
	constexpr int32 MessageFontSize = 10;

#if (defined(UE_BUILD_SHIPPING) && UE_BUILD_SHIPPING) || (defined(UE_BUILD_TEST) && UE_BUILD_TEST)
	constexpr bool bDrawOnScreenMessages = false;
#else
	constexpr bool bDrawOnScreenMessages = true;
#endif

	void PaintOnScreenMessages(const UGameViewportClient& Viewport, FSlateImage& Out)
	{
		// The messages belong to the game's viewport, not to any other one drawn.
		if (!bDrawOnScreenMessages || !GEngine || !GEngine->bEnableOnScreenDebugMessagesDisplay ||
		    GEngine->GameViewport != &Viewport)
		{
			return;
		}
		const TArray<FScreenMessageString> Lines = GEngine->GetOnScreenDebugMessages();
		if (Lines.Num() == 0)
		{
			return;
		}
		FSlateFontRenderer& Font = FSlateFontRenderer::Get();
		const FSlatePixelRect Clip = Out.GetBounds();
		float Y = MessageTop;
		for (const FScreenMessageString& Line : Lines)
		{
			// One scale for both axes: the font renderer draws glyphs of one size.
			const float Scale = FMath::IsFinite(Line.TextScale.Y) ? FMath::Clamp(Line.TextScale.Y, 0.0f, 64.0f) : 1.0f;
			const int32 FontSize = FMath::RoundToInt((float)MessageFontSize * Scale);
			if (FontSize <= 0)
			{
				continue;
			}
			if (Y >= (float)Out.Height)
			{
				break;
			}
			Font.DrawText(Out, Line.ScreenMessage, FVector2D(MessageLeft + 1.0f, Y + 1.0f), FontSize,
			    FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), Clip);
			Font.DrawText(
			    Out, Line.ScreenMessage, FVector2D(MessageLeft, Y), FontSize, FLinearColor(Line.DisplayColor), Clip);
			Y += MessageLineSpacing * Font.MeasureText(Line.ScreenMessage, FontSize).Y;
		}
	}
}

void FViewportRenderer::RenderViewport(const UGameViewportClient& Viewport, FSlateImage& Out)
{
	FVector2D Size;
	Viewport.GetViewportSize(Size);
	Out.Init(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y), FColor(0, 0, 0, 255));
	FRenderPass Pass{Out, {}};
	for (UObject* Shown : Viewport.GetViewportWidgets())
	{
		// Placed as the Slate application hit-tests it.
		if (UWidget* Widget = Cast<UWidget>(Shown))
		{
			PaintTree(
			    Widget, UMGPrivate::GetViewportWidgetGeometry(Viewport, *Widget), Out.GetBounds(), 1.0f, true, Pass);
		}
	}
	PaintOpenLists(Pass);
	PaintOnScreenMessages(Viewport, Out);
	++GRenderedFrames;
}

void FViewportRenderer::RenderWidget(
    UWidget* Widget, const FGeometry& Geometry, FSlateImage& Out, const FSlatePixelRect& Clip, float ParentOpacity)
{
	FRenderPass Pass{Out, {}};
	PaintTree(Widget, Geometry, Clip.Intersect(Out.GetBounds()), FMath::Clamp(ParentOpacity, 0.0f, 1.0f), true, Pass);
	PaintOpenLists(Pass);
}

bool FViewportRenderer::SaveViewportPng(const UGameViewportClient& Viewport, const FString& Path, FString& OutError)
{
	FSlateImage Image;
	RenderViewport(Viewport, Image);
	return Image.SavePng(Path, OutError);
}

uint64 FViewportRenderer::GetRenderedFrameCount()
{
	return GRenderedFrames.load();
}

void FViewportRenderer::SetPaintChangeTracking(bool bTrack)
{
	if (bTrack && !GTrackPaintChanges)
	{
		// Nothing is known of the frames before: the next one counts as changed.
		++GPaintChanges;
		GLastPaintHash = 0;
	}
	GTrackPaintChanges = bTrack;
}

uint64 FViewportRenderer::GetPaintChangeCount()
{
	return GPaintChanges;
}

namespace UMGRendering
{
	bool IsTrackingPaintChanges()
	{
		return GTrackPaintChanges;
	}

	void EndFramePaintState(const FPaintState& State)
	{
		if (State.bChanged || State.Hash != GLastPaintHash)
		{
			++GPaintChanges;
		}
		GLastPaintHash = State.Hash;
	}
}
