// The engine started around one benchmark: a game (GEngine with its world and viewport) on a project
// folder, with the widgets the benchmark shows; everything is stopped and collected afterwards.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"

class FBenchmarkEngine
{
public:
	/** Makes ProjectDir (ending in "/") the project and starts the game; a zero ViewportSize keeps the engine's. */
	explicit FBenchmarkEngine(const FString& ProjectDir, const FVector2D& ViewportSize = FVector2D(0.0f, 0.0f));
	/** Resets the pointer, takes the viewport's widgets off it, stops the engine, unloads content, collects. */
	~FBenchmarkEngine();
	FBenchmarkEngine(const FBenchmarkEngine&) = delete;
	FBenchmarkEngine& operator=(const FBenchmarkEngine&) = delete;

	/** The class of the widget blueprint at ClassPath ("/Game/UI/WBP_Hud.WBP_Hud_C"); null when it does not load. */
	static UClass* LoadWidgetClass(const TCHAR* ClassPath);

	/** A widget of Class (a blueprint's generated class) added to the viewport; null when it cannot be made. */
	template<typename TWidget = UUserWidget>
	TWidget* Show(UClass* Class)
	{
		return Cast<TWidget>(ShowWidget(Class));
	}

	UEngine* Engine = nullptr;

private:
	UUserWidget* ShowWidget(UClass* Class);
};

/** The engine on the demo project (Examples/TutoriaDemo), whose HUD is what a player of it sees. */
class FBenchmarkDemo : public FBenchmarkEngine
{
public:
	explicit FBenchmarkDemo(const FVector2D& ViewportSize);

	/** The demo's WBP_TutoriaHud on the viewport; null when it does not load. */
	template<typename TWidget = UUserWidget>
	TWidget* ShowHud()
	{
		return Show<TWidget>(LoadWidgetClass(TEXT("/Game/Tutoria/UI/WBP_TutoriaHud.WBP_TutoriaHud_C")));
	}
};
