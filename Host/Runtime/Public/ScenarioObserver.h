// Watches what the screen shows for the trace: names every object there the way a scenario would
// reach it, hears its events through probes, and tells what a command changed.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

class FHostTrace;
class FScenarioResolver;
class UObject;
class UScenarioProbe;

/**
 * The objects on screen are walked again only when what hangs together changed (a panel's children,
 * the viewport's widgets, a name, a collection), and values are read again only from objects that
 * may have changed: those the engine noted (a setter, input, an animation, a call into the object),
 * the widgets of a user widget whose code ran and what it holds, and every object that is not a
 * widget (a media player's state moves with time). A command's cost so follows what it touched, not
 * how much is on screen.
 */
class COURSEREELHOST_API FScenarioObserver
{
public:
	FScenarioObserver(FHostTrace& InTrace, const FScenarioResolver& InResolver);
	~FScenarioObserver();
	FScenarioObserver(const FScenarioObserver&) = delete;
	FScenarioObserver& operator=(const FScenarioObserver&) = delete;

	/**
	 * Brings the labels and probes up to date: walks from the named objects and the viewport's widgets
	 * through widget trees, panels and object properties, labelling each object ("Hud.Player.PauseButton",
	 * "Hud.PlayList.ScrollMediaList[1]", "viewport[1]"), and puts a probe on each bound event of what it
	 * found. Walks only when something changed what is reachable.
	 */
	void Refresh();

	/** The label of an object (as of the last Refresh), or its name and class when it was not seen. */
	FString Label(const UObject* Object) const;

	/** What the screen shows now is what the next ReportChanges compares with. */
	void BeginChanges();

	/**
	 * Traces "changed: LABEL.PROPERTY: BEFORE -> AFTER" for each difference since BeginChanges or the last
	 * ReportChanges, in the order of the walk, with what came on screen ("new: ...") and what went off it;
	 * what the screen shows now is then what the next call compares with.
	 */
	void ReportChanges();

	/** Traces the animations of the seen user widgets that started or stopped since the last call. */
	void ReportAnimations();

	/** A probe heard its event. */
	void OnProbeHeard(UScenarioProbe* Probe, const FString& Arguments);

	/** Stops hearing the engine's change notes: for the rest of a run whose trace tells nothing of what changes. */
	void StopWatching();

	/** Walks everything and reads every value at each step, as a check of what the notes leave out. */
	void SetWatchEverything(bool bInWatchEverything) { bWatchEverything = bInWatchEverything; }

	/** The observer whose probes are out; probes report to it. */
	static FScenarioObserver* GetCurrent() { return Current; }

private:
	using FValues = std::map<std::u16string, FString>;

	struct FSeen
	{
		FWeakObjectPtr Weak;
		FString Label;
		/** Place in the walk. */
		int32 Index = 0;
		/** Not a widget: its values are read at every step. */
		bool bAlways = false;
		/** For a user widget: the plain widgets of its own tree, which its code may write directly. */
		TArray<const UObject*> OwnWidgets;
		/** For a user widget: the objects its properties hold, in the order of its properties. */
		TArray<const UObject*> Held;
		bool bHasValues = false;
		/** Noted since its values were read. */
		bool bDirty = false;
		FValues Values;
	};

	void Walk();
	void Visit(UObject* Object, const FString& InLabel);
	void VisitWidget(UObject* Widget, const FString& OwnerLabel, const FString& PanelLabel, int32 Index,
	    TArray<const UObject*>* OwnWidgets);
	FSeen* FindSeen(const UObject* Object);
	/** Turns the engine's notes into dirty objects; true when a user widget holds other objects than it did. */
	bool TakeNotes();
	void MarkDirty(const UObject* Object);
	void AttachProbes(UObject* Object);
	void ReleaseProbes(bool bAll);
	void ReadValues(const UObject* Object, FValues& Out) const;
	/** The objects to read again, in walk order: the dirty ones and those read at every step. */
	TArray<const UObject*> TakeDirty();
	void ReadValuesOfUnread();
	/** Reads the object's values again and traces those that changed since they were read. */
	void ReportValues(const UObject* Object);
	/** After a walk since the baseline: what came on screen, the changes of what stayed, what went off it. */
	void ReportComingAndGoing(const TArray<const UObject*>& Changed);

	static void OnObjectChanged(const UObject* Object);

	FHostTrace& Trace;
	const FScenarioResolver& Resolver;

	std::unordered_map<const UObject*, FSeen> Seen;
	/** Seen objects in walk order. */
	TArray<const UObject*> Order;
	/** Seen objects that are not widgets, and user widgets with animations. */
	TArray<const UObject*> Always;
	TArray<const UObject*> Animated;
	/** Seen objects whose values were never read (new since the walk before). */
	TArray<const UObject*> Unread;
	uint64 WalkedSerial = 0;
	bool bWalked = false;

	/** What was on screen at the baseline, kept when a walk came after it. */
	struct FBaselineObject
	{
		FWeakObjectPtr Weak;
		FString Label;
		int32 Index = 0;
	};
	bool bBaselineKept = false;
	std::unordered_map<const UObject*, FBaselineObject> BaselineLabels;

	/** Objects the engine noted since the notes were last taken. */
	std::unordered_set<const UObject*> Noted;
	/** Objects marked dirty, in no order. */
	TArray<const UObject*> Dirty;
	bool bWatchEverything = false;
	/** Set while the observer reads values itself: its own calls of getters are no changes. */
	bool bReading = false;

	std::map<std::pair<const UObject*, std::u16string>, UScenarioProbe*> Probes;
	/** Whether each animation of each seen user widget was playing at the last ReportAnimations. */
	std::map<std::pair<const UObject*, const UObject*>, bool> Playing;

	static FScenarioObserver* Current;
};
