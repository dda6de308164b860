// The UMG module's one registration point: the widget blueprint asset factory and the viewport's widget tick.
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Layout/AnchoredLayout.h"
#include "Rendering/WidgetPainters.h"

namespace UMGPrivate
{
	using UMGRendering::FPaintState;

	void RegisterWidgetBlueprintFactory();

	/** What the paint pass carries down: the clip, and for a tracked frame the opacity and enabled state. */
	struct FPassContext
	{
		FSlatePixelRect Clip;
		float Opacity;
		bool bEnabled;
	};

	/**
	 * Slate's paint pass, which ticks the widgets it reaches: those shown and not culled, each before
	 * its children. It runs every frame whether or not a picture is made of it, as the engine paints
	 * its windows every frame; the renderer walks the same widgets when it draws. With State, it also
	 * notes what the renderer would paint them from, once each subtree has ticked.
	 */
	void TickWidgetTree(
	    UWidget* Widget, const FGeometry& Geometry, const FPassContext& Context, float DeltaTime, FPaintState* State)
	{
		if (!IsValid(Widget) || !Widget->IsVisible())
		{
			return;
		}
		Widget->SetCachedGeometry(Geometry);
		UUserWidget* UserWidget = Cast<UUserWidget>(Widget);
		if (UserWidget)
		{
			UserWidget->TickWidget(Geometry, DeltaTime);
		}
		const FSlatePixelRect Rect = UMGRendering::PixelRectOf(Geometry);
		FPassContext ChildContext{UMGRendering::ClipForChildren(*Widget, Rect, Context.Clip), Context.Opacity,
		    Context.bEnabled && Widget->GetIsEnabled()};
		if (State)
		{
			ChildContext.Opacity *= FMath::Clamp(Widget->GetRenderOpacity(), 0.0f, 1.0f);
			if (UserWidget)
			{
				ChildContext.Opacity *= FMath::Clamp(UserWidget->ColorAndOpacity.A, 0.0f, 1.0f);
			}
		}
		// A subtree faded out paints nothing, whatever changes in it; it still ticks.
		FPaintState* ChildState = State && ChildContext.Opacity > 0.0f ? State : nullptr;
		// Arranged after the widget's own tick, which may have changed its layout.
		TArray<FArrangedUWidget> Children;
		UMGRendering::ArrangeUnculledChildren(*Widget, Geometry, ChildContext.Clip, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			TickWidgetTree(Child.Widget, Child.Geometry, ChildContext, DeltaTime, ChildState);
		}
		if (ChildState)
		{
			ChildState->Add((uint64)(UPTRINT)Widget);
			ChildState->Add(Rect);
			ChildState->Add(Geometry.GetAccumulatedLayoutTransformScale());
			ChildState->Add(ChildContext.Opacity);
			ChildState->Add(((uint64)ChildContext.bEnabled << 1) | (uint64)Widget->IsHovered());
			if (const UMGRendering::FWidgetPainter* Painter = UMGRendering::FindWidgetPainter(Widget->GetClass()))
			{
				if (Painter->AddPaintState)
				{
					Painter->AddPaintState(*Widget, Rect, *ChildState);
				}
			}
		}
	}

	void TickViewportWidgets(UGameViewportClient* Viewport, float DeltaTime)
	{
		FVector2D ViewportSize;
		Viewport->GetViewportSize(ViewportSize);
		// The picture's bounds, as the renderer clips to them.
		const FPassContext Context{FSlatePixelRect(0, 0, FMath::Max(0, FMath::RoundToInt(ViewportSize.X)),
		                               FMath::Max(0, FMath::RoundToInt(ViewportSize.Y))),
		    1.0f, true};
		FPaintState State;
		FPaintState* Tracked = UMGRendering::IsTrackingPaintChanges() ? &State : nullptr;
		if (Tracked)
		{
			State.Add(Context.Clip);
		}
		// A widget's tick may add widgets to the viewport or remove them: tick those shown when the frame began.
		const TArray<UObject*> Shown = Viewport->GetViewportWidgets();
		for (UObject* Object : Shown)
		{
			UWidget* Widget = Cast<UWidget>(Object);
			if (Widget && Viewport->HasViewportWidgetContent(Widget))
			{
				TickWidgetTree(Widget, GetViewportWidgetGeometry(*Viewport, *Widget), Context, DeltaTime, Tracked);
			}
		}
		if (Tracked)
		{
			UMGRendering::AddOnScreenMessagesState(State);
			UMGRendering::EndFramePaintState(State);
		}
	}

	struct FModuleRegistration
	{
		FModuleRegistration()
		{
			RegisterWidgetBlueprintFactory();
			UGameViewportClient::OnTickViewportWidgets().AddLambda(
			    [](UGameViewportClient* Viewport, float DeltaTime) { TickViewportWidgets(Viewport, DeltaTime); });
		}
	};
	FModuleRegistration GModuleRegistration;
}
