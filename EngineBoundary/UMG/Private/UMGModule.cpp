// The UMG module's one registration point: the widget blueprint asset factory and the viewport's widget tick.
#include "Blueprint/UserWidget.h"
#include "Engine/GameViewportClient.h"

namespace UMGPrivate
{
	void RegisterWidgetBlueprintFactory();

	void TickWidgetTree(UWidget* Widget, const FGeometry& Geometry, float DeltaTime)
	{
		// Collapsed and hidden widgets are not drawn, so they do not tick, as in the engine.
		if (!IsValid(Widget) || !Widget->IsVisible())
		{
			return;
		}
		Widget->SetCachedGeometry(Geometry);
		if (UUserWidget* UserWidget = Cast<UUserWidget>(Widget))
		{
			UserWidget->TickWidget(Geometry, DeltaTime);
		}
		// Arranged after the widget's own tick, which may have changed its layout.
		TArray<FArrangedUWidget> Children;
		Widget->ArrangeChildren(Geometry, Children);
		for (const FArrangedUWidget& Child : Children)
		{
			TickWidgetTree(Child.Widget, Child.Geometry, DeltaTime);
		}
	}

	void TickViewportWidgets(UGameViewportClient* Viewport, float DeltaTime)
	{
		FVector2D ViewportSize;
		Viewport->GetViewportSize(ViewportSize);
		// A widget's tick may add widgets to the viewport or remove them: tick those shown when the frame began.
		const TArray<UObject*> Shown = Viewport->GetViewportWidgets();
		for (UObject* Object : Shown)
		{
			UWidget* Widget = Cast<UWidget>(Object);
			if (Widget && Viewport->HasViewportWidgetContent(Widget))
			{
				TickWidgetTree(Widget, FGeometry(FVector2D(0.0f, 0.0f), ViewportSize), DeltaTime);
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
