// Plays a parsed scenario in the running engine: the world, the viewport, the pointer and the clock.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Math/Vector2D.h"
#include "Scenario/ScenarioParser.h"
#include "Scenario/ScenarioResolver.h"
#include "ScenarioObserver.h"

class FHostTrace;
struct FGeometry;
struct FScenarioCommandDescriptor;
class UWidget;
class UWorld;

/** What the commands act on; each command of the table gets the runner and its line. */
class COURSEREELHOST_API FScenarioRunner
{
public:
	/** Needs GEngine (UEngine::CreateGlobalEngine). */
	FScenarioRunner(FHostTrace& InTrace, double InFramesPerSecond);
	~FScenarioRunner();
	FScenarioRunner(const FScenarioRunner&) = delete;
	FScenarioRunner& operator=(const FScenarioRunner&) = delete;

	/**
	 * Plays the lines in order. Expectations count in the trace; a command that cannot be carried
	 * out (an unknown child, an argument that does not fit, ...) ends the scenario: false.
	 */
	bool Run(const FScenarioScript& Script);

	// [SECTION] For the commands

	FHostTrace& Trace;
	FScenarioResolver Resolver;
	FScenarioObserver Observer;
	double FramesPerSecond;
	/** Why the command that returned false could not go on. */
	FString Error;
	/** Where snapshot writes a relative FILE; empty: the current directory. */
	FString OutputDir;

	UWorld* GetWorld() const;
	/** Runs engine frames at the fixed frame time, tracing what happens in them. */
	void TickFrames(int64 Frames);
	/** The widget a reference reaches; false with Error. */
	bool ResolveWidget(const FScenarioArg& Arg, UWidget*& OutWidget);
	/**
	 * Where a hand points at a shown widget: the centre of its part inside the viewport; false with Error when it
	 * is not shown or lies wholly outside the viewport.
	 */
	bool FindCentre(UWidget* Widget, const FString& What, FVector2D& OutCentre);
	/** The centre of the part of Geometry inside the viewport; false with Error naming What when none is. */
	bool FindCentreInViewport(const FGeometry& Geometry, const FString& What, FVector2D& OutCentre);
	/** Whether a hand can give input at Position: the window has none from outside its viewport. */
	bool IsInViewport(const FVector2D& Position) const;
	/** The game viewport's size, (0, 0) without one. */
	FVector2D GetViewportSize() const;
	/** Traces where the pointer is and what it is over. */
	void TracePointer(const FVector2D& Position);

private:
	/** The command's run; an exception it throws is an error of its line, in Error. */
	bool RunCommandCatchingExceptions(const FScenarioCommandDescriptor& Command, const FScenarioLine& Line);

	FDelegateHandle ScreenMessageHandle;
};
