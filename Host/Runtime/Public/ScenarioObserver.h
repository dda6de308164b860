// Watches what the screen shows for the trace: names every object there the way a scenario would
// reach it, hears its events through probes, and tells what a command changed.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <set>
#include <string>
#include <utility>

class FHostTrace;
class FScenarioResolver;
class UObject;
class UScenarioProbe;
class UUserWidget;
class UWidgetAnimation;

class COURSEREELHOST_API FScenarioObserver
{
public:
	FScenarioObserver(FHostTrace& InTrace, const FScenarioResolver& InResolver);
	~FScenarioObserver();
	FScenarioObserver(const FScenarioObserver&) = delete;
	FScenarioObserver& operator=(const FScenarioObserver&) = delete;

	/**
	 * Walks from the named objects and the viewport's widgets through widget trees, panels and object
	 * properties, labelling each object ("Hud.Player.PauseButton", "Hud.PlayList.ScrollMediaList[1]",
	 * "viewport[1]"), and puts a probe on each bound event of what it found.
	 */
	void Refresh();

	/** The label of an object (as of the last Refresh), or its name and class when it was not seen. */
	FString Label(const UObject* Object) const;

	/** The values of what was seen: reflected properties, state getters of non-widgets, child counts. */
	struct FSnapshot
	{
		std::map<std::pair<const UObject*, std::u16string>, FString> Values;
		std::set<const UObject*> Objects;
		std::map<const UObject*, FString> ObjectLabels;
	};
	FSnapshot Snapshot() const;

	/** Traces "changed: LABEL.PROPERTY: BEFORE -> AFTER" for each difference, in the order of the walk. */
	void ReportChanges(const FSnapshot& Before, const FSnapshot& After);

	/** Traces the animations of the seen user widgets that started or stopped since the last call. */
	void ReportAnimations();

	/** A probe heard its event. */
	void OnProbeHeard(UScenarioProbe* Probe, const FString& Arguments);

	/** The observer whose probes are out; probes report to it. */
	static FScenarioObserver* GetCurrent() { return Current; }

private:
	void Visit(UObject* Object, const FString& InLabel);
	void VisitWidget(UObject* Widget, const FString& OwnerLabel, const FString& PanelLabel, int32 Index);
	void AttachProbes(UObject* Object);
	void ReleaseProbes(bool bAll);
	void AddValues(const UObject* Object, FSnapshot& Out) const;

	FHostTrace& Trace;
	const FScenarioResolver& Resolver;

	std::map<const UObject*, FString> Labels;
	/** Seen objects in walk order, with the label they had. */
	TArray<FWeakObjectPtr> Order;

	std::map<std::pair<const UObject*, std::u16string>, UScenarioProbe*> Probes;
	/** Whether each animation of each seen user widget was playing at the last ReportAnimations. */
	std::map<std::pair<const UObject*, const UObject*>, bool> Playing;

	static FScenarioObserver* Current;
};
