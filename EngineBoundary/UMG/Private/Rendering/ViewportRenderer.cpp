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
#include <unordered_map>

namespace
{
	std::atomic<uint64> GRenderedFrames{0};
	bool GTrackPaintChanges = false;
	uint64 GPaintChanges = 0;
	uint64 GLastPaintHash = 0;

	struct FOpenList
	{
		UComboBoxString* Combo;
		float Opacity;
	};

	enum class EPaintStepKind : uint8
	{
		BelowChildren,
		AboveChildren,
		OpenList,
		ScreenMessages
	};

	/**
	 * One paint call of a frame with everything it paints from, so that a part of the frame can be
	 * painted again from the list of them, and where it painted.
	 */
	struct FPaintStep
	{
		EPaintStepKind Kind;
		/** Null for the on-screen messages. */
		UWidget* Widget;
		/** The widget's own look; null for lists and messages. */
		UMGRendering::FWidgetPaintFunc Paint;
		FGeometry Geometry;
		FSlatePixelRect Rect;
		FSlatePixelRect Clip;
		float Opacity;
		bool bEnabled;
		/** What it paints from, folded as the frame's change tracking folds it: equal hashes, equal pixels. */
		uint64 Hash = 0;
		/** The widget and the kind of call: what finds the same step in the picture before. */
		uint64 Key = 0;
		/** The same step's index in the picture before; INDEX_NONE when it had none. */
		int32 PreviousIndex = INDEX_NONE;
		/** It had no step in the picture before, or one painted from something else. */
		bool bChanged = true;
		/** Every pixel it paints, as its primitives noted them. */
		FSlatePixelRect Bounds;
	};

	/** A frame's steps in paint order, and where each one's key is. */
	struct FPaintSteps
	{
		TArray<FPaintStep> Steps;
		std::unordered_map<uint64, int32> IndexByKey;

		void Reset()
		{
			Steps.Reset();
			IndexByKey.clear();
		}
	};

	/**
	 * What one render collects on its way down: the combo box lists to paint once the widgets are
	 * done, and for a kept picture the steps.
	 */
	struct FRenderPass
	{
		FSlateImage& Out;
		const UGameViewportClient* Viewport;
		TArray<FOpenList> OpenLists;
		/** Null paints each widget as it is reached and keeps nothing. */
		FPaintSteps* Steps;
		/**
		 * The steps of the picture before: a step found there unchanged is not painted now, and a
		 * changed one only measured. Null paints (and measures) every step.
		 */
		const FPaintSteps* Previous;
	};

	void PaintOnScreenMessages(const UGameViewportClient& Viewport, FSlateImage& Out);

	/** Paints the step, inside whatever paint limit Out has. */
	void RunStep(const FPaintStep& Step, FRenderPass& Pass)
	{
		switch (Step.Kind)
		{
			case EPaintStepKind::BelowChildren:
			case EPaintStepKind::AboveChildren:
				Step.Paint(*Step.Widget, UMGRendering::FWidgetPaintContext{Pass.Out, Step.Geometry, Step.Rect,
				                             Step.Clip, Step.Opacity, Step.bEnabled});
				break;
			case EPaintStepKind::OpenList:
				UMGRendering::PaintComboBoxList(*CastChecked<UComboBoxString>(Step.Widget), Pass.Out, Step.Opacity);
				break;
			case EPaintStepKind::ScreenMessages:
				PaintOnScreenMessages(*Pass.Viewport, Pass.Out);
				break;
		}
	}

	/** Paints the step now, or for a kept picture notes it, painting or measuring it when it changed. */
	void AddStep(FRenderPass& Pass, FPaintStep&& Step, const UMGRendering::FWidgetPainter* Painter)
	{
		if (!Pass.Steps)
		{
			RunStep(Step, Pass);
			return;
		}
		UMGRendering::FPaintState State;
		State.Add((uint64)Step.Kind);
		State.Add((uint64)(UPTRINT)Step.Widget);
		State.Add(Step.Rect);
		State.Add(Step.Clip);
		State.Add(Step.Geometry.GetAccumulatedLayoutTransformScale());
		State.Add(Step.Opacity);
		if (Step.Widget)
		{
			State.Add(((uint64)Step.bEnabled << 1) | (uint64)Step.Widget->IsHovered());
			if (Painter && Painter->AddPaintState)
			{
				Painter->AddPaintState(*Step.Widget, Step.Rect, State);
			}
		}
		else
		{
			// The messages show on the game's viewport only.
			State.Add((uint64)(GEngine && GEngine->GameViewport == Pass.Viewport));
			UMGRendering::AddOnScreenMessagesState(State);
		}
		Step.Hash = State.Hash;
		Step.Key = ((uint64)(UPTRINT)Step.Widget << 2) ^ (uint64)Step.Kind;
		const FPaintStep* Before = nullptr;
		if (Pass.Previous)
		{
			const auto Found = Pass.Previous->IndexByKey.find(Step.Key);
			if (Found != Pass.Previous->IndexByKey.end())
			{
				Step.PreviousIndex = Found->second;
				Before = &Pass.Previous->Steps[Found->second];
			}
		}
		Step.bChanged = State.bChanged || !Before || Before->Hash != Step.Hash;
		Step.Bounds = FSlatePixelRect();
		if (!Step.bChanged)
		{
			Step.Bounds = Before->Bounds;
		}
		else
		{
			// Where it paints now is known once it has painted; with a picture before, the frame is
			// painted afterwards where it changed, and here the step only measures.
			Pass.Out.SetPaintLimit(Pass.Previous ? FSlatePixelRect() : Pass.Out.GetBounds(), &Step.Bounds);
			RunStep(Step, Pass);
			Pass.Out.ClearPaintLimit();
		}
		Pass.Steps->IndexByKey[Step.Key] = Pass.Steps->Steps.Num();
		Pass.Steps->Steps.Add(MoveTemp(Step));
	}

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
		const FSlatePixelRect Rect = UMGRendering::PixelRectOf(Geometry);
		const float PaintOpacity = bEnabled ? Opacity : Opacity * 0.5f;
		const UMGRendering::FWidgetPainter* Painter = UMGRendering::FindWidgetPainter(Widget->GetClass());
		if (Painter && Painter->PaintBelowChildren)
		{
			AddStep(Pass,
			    {EPaintStepKind::BelowChildren, Widget, Painter->PaintBelowChildren, Geometry, Rect, Clip, PaintOpacity,
			        bEnabled},
			    Painter);
		}
		const FSlatePixelRect ChildClip = UMGRendering::ClipForChildren(*Widget, Rect, Clip);
		TArray<FArrangedUWidget> Children;
		UMGRendering::ArrangeUnculledChildren(*Widget, Geometry, ChildClip, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			PaintTree(Child.Widget, Child.Geometry, ChildClip, Opacity, bEnabled, Pass);
		}
		if (Painter && Painter->PaintAboveChildren)
		{
			AddStep(Pass,
			    {EPaintStepKind::AboveChildren, Widget, Painter->PaintAboveChildren, Geometry, Rect, Clip, PaintOpacity,
			        bEnabled},
			    Painter);
		}
		if (UComboBoxString* Combo = Cast<UComboBoxString>(Widget))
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
			const FGeometry& Geometry = List.Combo->GetCachedGeometry();
			AddStep(Pass,
			    {EPaintStepKind::OpenList, List.Combo, nullptr, Geometry, UMGRendering::PixelRectOf(Geometry),
			        Pass.Out.GetBounds(), List.Opacity, true},
			    UMGRendering::FindWidgetPainter(List.Combo->GetClass()));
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

	void PaintViewport(const UGameViewportClient& Viewport, FRenderPass& Pass)
	{
		for (UObject* Shown : Viewport.GetViewportWidgets())
		{
			// Placed as the Slate application hit-tests it.
			if (UWidget* Widget = Cast<UWidget>(Shown))
			{
				PaintTree(Widget, UMGPrivate::GetViewportWidgetGeometry(Viewport, *Widget), Pass.Out.GetBounds(), 1.0f,
				    true, Pass);
			}
		}
		PaintOpenLists(Pass);
		AddStep(Pass,
		    {EPaintStepKind::ScreenMessages, nullptr, nullptr, FGeometry(), Pass.Out.GetBounds(), Pass.Out.GetBounds(),
		        1.0f, true},
		    nullptr);
		++GRenderedFrames;
	}

	/**
	 * Adds Rect to the rectangles to repaint; rectangles that meet become their union, so that none is
	 * painted twice and a frame keeps a handful of them.
	 */
	void AddRepaint(TArray<FSlatePixelRect>& Rects, FSlatePixelRect Rect)
	{
		if (Rect.IsEmpty())
		{
			return;
		}
		for (int32 Index = 0; Index < Rects.Num();)
		{
			const FSlatePixelRect& Other = Rects[Index];
			if (Rect.Left <= Other.Right && Other.Left <= Rect.Right && Rect.Top <= Other.Bottom &&
			    Other.Top <= Rect.Bottom)
			{
				Rect = Rect.Union(Other);
				Rects.RemoveAtSwap(Index);
				// The union may meet rectangles the parts did not: look at all of them again.
				Index = 0;
				continue;
			}
			++Index;
		}
		Rects.Add(Rect);
	}
}

void FViewportRenderer::RenderViewport(const UGameViewportClient& Viewport, FSlateImage& Out)
{
	FVector2D Size;
	Viewport.GetViewportSize(Size);
	Out.Init(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y), FColor(0, 0, 0, 255));
	FRenderPass Pass{Out, &Viewport, {}, nullptr, nullptr};
	PaintViewport(Viewport, Pass);
}

void FViewportRenderer::RenderWidget(
    UWidget* Widget, const FGeometry& Geometry, FSlateImage& Out, const FSlatePixelRect& Clip, float ParentOpacity)
{
	FRenderPass Pass{Out, nullptr, {}, nullptr, nullptr};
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

// [SECTION] A picture kept from frame to frame

struct FViewportPicture::FSteps
{
	FPaintSteps Shown;
	FPaintSteps Next;
	/** Which steps shown were found again this frame (1) or not (0). */
	TArray<uint8> Found;
};

FViewportPicture::FViewportPicture() : Steps(MakeUnique<FSteps>()) {}

FViewportPicture::~FViewportPicture() = default;

void FViewportPicture::Reset()
{
	Image = FSlateImage();
	Steps->Shown.Reset();
}

namespace
{
	/**
	 * Where the picture before and the steps now differ: a pixel outside these is painted by the same
	 * steps in the same order as before, so it is as it was.
	 */
	void FindRepaints(
	    const FPaintSteps& Shown, const FPaintSteps& Next, TArray<uint8>& Found, TArray<FSlatePixelRect>& OutRepaints)
	{
		Found.Reset();
		Found.SetNumZeroed(Shown.Steps.Num());
		bool bInOrder = true;
		int32 LastIndex = INDEX_NONE;
		for (const FPaintStep& Step : Next.Steps)
		{
			if (Step.PreviousIndex != INDEX_NONE)
			{
				Found[Step.PreviousIndex] = 1;
			}
			if (Step.bChanged)
			{
				// Where it painted before and where it paints now.
				if (Step.PreviousIndex != INDEX_NONE)
				{
					AddRepaint(OutRepaints, Shown.Steps[Step.PreviousIndex].Bounds);
				}
				AddRepaint(OutRepaints, Step.Bounds);
				continue;
			}
			bInOrder = bInOrder && Step.PreviousIndex > LastIndex;
			LastIndex = Step.PreviousIndex;
		}
		for (int32 Index = 0; Index < Shown.Steps.Num(); ++Index)
		{
			if (Found[Index] == 0)
			{
				AddRepaint(OutRepaints, Shown.Steps[Index].Bounds);
			}
		}
		if (bInOrder)
		{
			return;
		}
		// Unchanged steps that now paint in another order than before: where both paint (a z-order change).
		for (int32 Index = 0; Index < Next.Steps.Num(); ++Index)
		{
			const FPaintStep& Step = Next.Steps[Index];
			if (Step.bChanged)
			{
				continue;
			}
			for (int32 Later = Index + 1; Later < Next.Steps.Num(); ++Later)
			{
				const FPaintStep& Other = Next.Steps[Later];
				if (!Other.bChanged && Other.PreviousIndex < Step.PreviousIndex)
				{
					AddRepaint(OutRepaints, Step.Bounds.Intersect(Other.Bounds));
				}
			}
		}
	}
}

void FViewportPicture::Update(const UGameViewportClient& Viewport, TArray<FSlatePixelRect>& OutRepainted)
{
	OutRepainted.Reset();
	FVector2D Size;
	Viewport.GetViewportSize(Size);
	const int32 Width = FMath::Max(0, FMath::RoundToInt(Size.X));
	const int32 Height = FMath::Max(0, FMath::RoundToInt(Size.Y));
	const bool bWhole = Image.Width != Width || Image.Height != Height || Steps->Shown.Steps.Num() == 0;
	if (bWhole)
	{
		Image.Init(Width, Height, FColor(0, 0, 0, 255));
	}
	FPaintSteps& Next = Steps->Next;
	Next.Reset();
	FRenderPass Pass{Image, &Viewport, {}, &Next, bWhole ? nullptr : &Steps->Shown};
	PaintViewport(Viewport, Pass);
	if (bWhole)
	{
		AddRepaint(OutRepainted, Image.GetBounds());
	}
	else
	{
		FindRepaints(Steps->Shown, Next, Steps->Found, OutRepainted);
		// Each rectangle from black with every step that paints there, in order, as a whole frame is painted.
		for (const FSlatePixelRect& Rect : OutRepainted)
		{
			Image.FillPixels(Rect, FColor(0, 0, 0, 255));
			Image.SetPaintLimit(Rect);
			for (const FPaintStep& Step : Next.Steps)
			{
				if (!Step.Bounds.Intersect(Rect).IsEmpty())
				{
					RunStep(Step, Pass);
				}
			}
			Image.ClearPaintLimit();
		}
	}
	Swap(Steps->Shown, Steps->Next);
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

void UMGRendering::AddOnScreenMessagesState(FPaintState& State)
{
	if (!GEngine || !GEngine->bEnableOnScreenDebugMessagesDisplay)
	{
		return;
	}
	for (const FScreenMessageString& Message : GEngine->GetOnScreenDebugMessages())
	{
		State.Add(Message.ScreenMessage);
		State.Add((uint64)Message.DisplayColor.ToPackedARGB());
		State.Add(Message.TextScale.X);
		State.Add(Message.TextScale.Y);
	}
}
