// The UMG module's one registration point: the widget blueprint asset factory and the viewport's widget tick.
#include "Blueprint/UserWidget.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/WidgetPainters.h"

namespace UMGPrivate
{
	void RegisterWidgetBlueprintFactory();

	/**
	 * Slate's paint pass, which ticks the widgets it reaches: those shown and not culled, each before
	 * its children. It runs every frame whether or not a picture is made of it, as the engine paints
	 * its windows every frame; the renderer walks the same widgets when it draws.
	 */
	void TickWidgetTree(UWidget* Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, float DeltaTime)
	{
		if (!IsValid(Widget) || !Widget->IsVisible())
		{
			return;
		}
		Widget->SetCachedGeometry(Geometry);
		if (UUserWidget* UserWidget = Cast<UUserWidget>(Widget))
		{
			UserWidget->TickWidget(Geometry, DeltaTime);
		}
		const FSlatePixelRect ChildClip =
		    UMGRendering::ClipForChildren(*Widget, UMGRendering::PixelRectOf(Geometry), Clip);
		// Arranged after the widget's own tick, which may have changed its layout.
		TArray<FArrangedUWidget> Children;
		UMGRendering::ArrangeUnculledChildren(*Widget, Geometry, ChildClip, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			TickWidgetTree(Child.Widget, Child.Geometry, ChildClip, DeltaTime);
		}
	}

	void TickViewportWidgets(UGameViewportClient* Viewport, float DeltaTime)
	{
		FVector2D ViewportSize;
		Viewport->GetViewportSize(ViewportSize);
		const FGeometry ViewportGeometry(FVector2D(0.0f, 0.0f), ViewportSize);
		// The picture's bounds, as the renderer clips to them.
		const FSlatePixelRect ViewportClip(
		    0, 0, FMath::Max(0, FMath::RoundToInt(ViewportSize.X)), FMath::Max(0, FMath::RoundToInt(ViewportSize.Y)));
		// A widget's tick may add widgets to the viewport or remove them: tick those shown when the frame began.
		const TArray<UObject*> Shown = Viewport->GetViewportWidgets();
		for (UObject* Object : Shown)
		{
			UWidget* Widget = Cast<UWidget>(Object);
			if (Widget && Viewport->HasViewportWidgetContent(Widget))
			{
				TickWidgetTree(Widget, ViewportGeometry, ViewportClip, DeltaTime);
			}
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
