/*
 * Runs one global engine on a project folder for as long as the object lives. Widgets are created
 * in its game world and put on the viewport; a class that failed to load passes through as null.
 */
#include "BenchmarkEngine.h"

#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

FBenchmarkEngine::FBenchmarkEngine(const FString& ProjectDir, const FVector2D& ViewportSize)
{
	// Set first, so the engine is created with this project folder already in place.
	FPaths::SetProjectDir(ProjectDir);
	Engine = UEngine::CreateGlobalEngine();
	// Both sides must be positive: 1280 by 0 changes nothing.
	if (ViewportSize.X > 0.0f && ViewportSize.Y > 0.0f)
	{
		Engine->GameViewport->SetViewportSize(ViewportSize);
	}
}

FBenchmarkEngine::~FBenchmarkEngine()
{
	FSlateApplication::Get().Reset();
	// Taken off one by one, so that each runs its destruction as it leaves the screen.
	const TArray<UObject*> OnScreen = Engine->GameViewport->GetViewportWidgets();
	// OnScreen is a copy, so removing widgets cannot disturb this loop.
	for (UObject* Widget : OnScreen)
	{
		if (UUserWidget* UserWidget = Cast<UUserWidget>(Widget))
		{
			UserWidget->RemoveFromParent();
		}
	}
	UEngine::DestroyGlobalEngine();
	FContentLoader::UnloadAllContent();
	CollectGarbage();
}

UClass* FBenchmarkEngine::LoadWidgetClass(const TCHAR* ClassPath)
{
	return Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, ClassPath));
}

UUserWidget* FBenchmarkEngine::ShowWidget(UClass* Class)
{
	UUserWidget* Widget = Class ? CreateWidget<UUserWidget>(Engine->GetGameWorld(), Class) : nullptr;
	if (Widget)
	{
		Widget->AddToViewport();
	}
	return Widget;
}

FBenchmarkDemo::FBenchmarkDemo(const FVector2D& ViewportSize)
    : FBenchmarkEngine(FString::FromUtf8(COURSEREEL_DEMO_DIR) + TEXT("/"), ViewportSize)
{
}
