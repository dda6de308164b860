// The widget walk of the software renderer: visibility, opacity, clipping and paint order, with each
// widget's own look taken from the painter table.
#include "Rendering/ViewportRenderer.h"

#include "Blueprint/UserWidget.h"
#include "Components/ComboBoxString.h"
#include "Components/Widget.h"
#include "Engine/GameViewportClient.h"
#include "Layout/AnchoredLayout.h"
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
