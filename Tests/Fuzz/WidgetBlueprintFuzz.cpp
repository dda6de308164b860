// A widget blueprint and its animations: loaded, made into a widget on the viewport, ticked while every animation
// plays, and painted by the software renderer.
#include "FuzzSupport.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	CoursereelFuzz::StartEngine();
	// A small viewport: the painters' cost is what the layout asks for, not the screen's size.
	GEngine->GameViewport->SetViewportSize(FVector2D(160.0f, 90.0f));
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
