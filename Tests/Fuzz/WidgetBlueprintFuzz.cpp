// A widget blueprint and its animations: loaded, made into a widget on the viewport, worked by a hand that moves,
// clicks and drags over the whole viewport, ticked while every animation plays, and painted by the software renderer.
#include "FuzzSupport.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"

namespace
{
	/**
	 * A click at each point of a coarse grid over the viewport, then a drag along each row of it from edge to
	 * edge: every control of a layout, its sliders' whole range included, is reached wherever it lies.
	 */
	void SweepTheViewport(const FVector2D& Size)
	{
		constexpr int32 Cells = 8;
		FSlateApplication& App = FSlateApplication::Get();
		for (int32 Row = 0; Row < Cells; ++Row)
		{
			const float Y = Size.Y * (Row + 0.5f) / Cells;
			for (int32 Column = 0; Column < Cells; ++Column)
			{
				App.ProcessClick(FVector2D(Size.X * (Column + 0.5f) / Cells, Y));
			}
			App.ProcessDrag(FVector2D(Size.X - 1.0f, Y), FVector2D(0.0f, Y), 3);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	CoursereelFuzz::StartEngine();
	// A small viewport: the painters' cost is what the layout asks for, not the screen's size.
	const FVector2D ViewportSize(160.0f, 90.0f);
	GEngine->GameViewport->SetViewportSize(ViewportSize);
	static int32 Count = 0;
	const FString Name = FString::Printf(TEXT("WBP_%d"), Count++);
	const std::string File = CoursereelFuzz::GetScratchProject() + "Content/FuzzUI/" + Name.ToUtf8() + ".uasset";
	CoursereelFuzz::WriteFile(File, Data, Size);
	UClass* Class = Cast<UClass>(
	    StaticLoadObject(UClass::StaticClass(), nullptr, *FString::Printf(TEXT("/Game/FuzzUI/%s.%s_C"), *Name, *Name)));
	std::remove(File.c_str());
	if (Class && Class->IsChildOf(UUserWidget::StaticClass()))
	{
		UWorld* World = GEngine->GetGameWorld();
		if (UUserWidget* Widget = CreateWidget<UUserWidget>(World, Class))
		{
			Widget->AddToViewport();
			if (const UWidgetBlueprintGeneratedClass* Blueprint = Cast<UWidgetBlueprintGeneratedClass>(Class))
			{
				for (UWidgetAnimation* Animation : Blueprint->Animations)
				{
					Widget->PlayAnimation(Animation);
				}
			}
			SweepTheViewport(ViewportSize);
			FSlateImage Picture;
			for (int32 Frame = 0; Frame < 3; ++Frame)
			{
				GEngine->Tick(0.25f);
				FViewportRenderer::RenderViewport(*GEngine->GameViewport, Picture);
			}
			Widget->RemoveFromParent();
		}
	}
	CoursereelFuzz::CollectNow(200);
	return 0;
}
