// Tick kinds and tick settings shared by the world and its components.
#pragma once

#include "CoreMinimal.h"

/** What a world tick updates. */
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,      // only the clock advances
	LEVELTICK_ViewportsOnly = 1, // the clock and the viewports
	LEVELTICK_All = 2,           // everything
	LEVELTICK_PauseTick = 3,     // the game is paused
};

/** Whether and how a component ticks with its world. */
struct FActorComponentTickFunction
{
	/** The component wants ticks at all; set in its constructor. */
	bool bCanEverTick = false;
	/** Ticking starts enabled when the component registers. */
	bool bStartWithTickEnabled = true;
	/** Ticks run while the game is paused. */
	bool bTickEvenWhenPaused = false;
	/** Seconds between ticks; 0 ticks every frame. */
	float TickInterval = 0.0f;

	bool IsTickFunctionEnabled() const { return bTickEnabled; }
	void SetTickFunctionEnable(bool bInEnabled) { bTickEnabled = bInEnabled; }

private:
	bool bTickEnabled = false;
};
