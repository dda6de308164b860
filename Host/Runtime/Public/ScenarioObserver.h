// Watches what the screen shows for the trace: names every object there the way a scenario would
// reach it, hears its events through probes, and tells what a command changed.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

class FHostTrace;
class FScenarioResolver;
class UObject;
class UScenarioProbe;

/**
 * The objects on screen are walked again only where what hangs together changed (a panel's children,
 * the viewport's widgets, a name): each name and viewport widget is a root whose walk is kept until a
 * change is noted inside it, and only a collection walks everything. Values are read again only from
 * objects that may have changed: those the engine noted (a setter, input, an animation, a call into the
 * object), the widgets of a user widget whose code ran and what it holds, and every object that is not a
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
	struct FRoot;

	struct FSeen
	{
		FWeakObjectPtr Weak;
		FString Label;
		/** The root whose walk reached it first, and its place in that walk. */
		FRoot* Root = nullptr;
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

	/** Where a walk starts: a name (Name) or a place in the viewport (ViewportIndex). */
	struct FRootPlace
	{
		const UObject* Object = nullptr;
		const std::u16string* Name = nullptr;
		int32 ViewportIndex = INDEX_NONE;
	};

	/** A name or a viewport widget, walked from: what its walk reached first, in order. */
	struct FRoot
	{
		const UObject* Object = nullptr;
		FString Label;
		int32 ViewportIndex = INDEX_NONE;
		bool IsAt(const FRootPlace& Place) const;
		/** Place among the roots, as of the last walk. */
		int32 Position = 0;
		/** The walk that last placed it. */
		uint64 WalkStamp = 0;
		TArray<const UObject*> Objects;
		/** Those of Objects that are not widgets: components, and the rest (read at every step). */
		TArray<const UObject*> Components;
		TArray<const UObject*> Always;
		/** The user widgets with animations. */
		TArray<const UObject*> Animated;
	};

	void Walk();
	/**
	 * Pairs each root of now with the old root standing at the same place, moving it out of Old; what is left in
	 * Old went. Roots keep their order, so the lists are merged, stepping over a root that came or went.
	 */
	void MatchRoots(const TArray<FRootPlace>& Now, std::vector<std::unique_ptr<FRoot>>& Old,
	    std::vector<std::unique_ptr<FRoot>>& OutMatched) const;
	/** Walks Root again from its object; true when what it reached before was all reached again. */
	bool WalkRoot(FRoot& Root, std::unordered_map<const UObject*, FSeen>& Previous);
	/** The roots as they are now, in walk order: the names (in their order), then the viewport's other widgets. */
	TArray<FRootPlace> CollectRoots() const;
	/** Carries what the walked objects had before over, and marks what came new. */
	void SettleWalked(const TArray<const UObject*>& Walked, std::unordered_map<const UObject*, FSeen>& Previous);
	/** Every object seen, and the user widgets with animations, in walk order. */
	TArray<const UObject*> SeenInOrder() const;
	TArray<const UObject*> AnimatedInOrder() const;
	/** Whether the walk being made already reached Object; one a later root had reached is taken from it. */
	bool IsClaimed(const UObject* Object);
	/** Orders objects as the walk reached them. */
	bool IsBefore(const UObject* Left, const UObject* Right) const;
	static void OnStructureChanged(const UObject* Where);
	void Visit(UObject* Object, const FString& InLabel);
	void VisitWidget(UObject* Widget, const FString& OwnerLabel, const FString& PanelLabel, int32 Index,
	    TArray<const UObject*>* OwnWidgets);
	FSeen* FindSeen(const UObject* Object);
	/** Turns the engine's notes into dirty objects; true when a user widget holds other objects than it did (and
	 * that widget is noted as changed in structure). */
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
	/** In walk order; each root's objects follow one another in the order of their roots. */
	std::vector<std::unique_ptr<FRoot>> Roots;
	/** The root being walked, and what the walk being made reached. */
	FRoot* Walking = nullptr;
	TArray<const UObject*>* WalkedNow = nullptr;
	std::unordered_map<const UObject*, FSeen>* PreviousNow = nullptr;
	uint64 WalkStamp = 0;
	/** A walk met an object a later root had reached: the later roots are walked again. */
	bool bWalkRest = false;
	/** Seen objects whose values were never read (new since the walk before). */
	TArray<const UObject*> Unread;
	uint64 WalkedSerial = 0;
	bool bWalked = false;
	/** Where structure changed since the last walk; everywhere after a collection or before the first walk. */
	std::unordered_set<const UObject*> StructureNoted;
	bool bStructureNotedEverywhere = true;

	/** What was on screen at the baseline, kept when a walk came after it. */
	struct FBaselineObject
	{
		FWeakObjectPtr Weak;
		FString Label;
		/** Its place in the walk then: within its root, and its root's among the roots. */
		int32 Index = 0;
		int32 RootPosition = 0;
	};
	bool bBaselineKept = false;
	/** Only what a walk since the baseline reached again: the rest stood as it was. */
	std::unordered_map<const UObject*, FBaselineObject> BaselineLabels;
	/** What walks since the baseline reached, and what came new in them. */
	TArray<const UObject*> WalkedSinceBaseline;
	std::unordered_set<const UObject*> NewSinceBaseline;

	/** Objects the engine noted since the notes were last taken. */
	std::unordered_set<const UObject*> Noted;
	/** Objects marked dirty, in no order. */
	TArray<const UObject*> Dirty;
	bool bWatchEverything = false;
	/** Frames ended so far, and as of the last reading and probing of the components. */
	uint64 FramesEnded = 0;
	uint64 FramesEndedAtRead = 0;
	uint64 FramesEndedAtProbes = 0;
	uint64 FramesEndedAtAnimations = 0;
	/** Objects the engine noted since the animations were last looked at. */
	std::unordered_set<const UObject*> NotedForAnimations;
	/** The components are read at the next step whatever the frames: after the first walk or a collection. */
	bool bReadComponentsNext = true;
	FDelegateHandle EndFrameHandle;
	/** Set while the observer reads values itself: its own calls of getters are no changes. */
	bool bReading = false;

	std::map<std::pair<const UObject*, std::u16string>, UScenarioProbe*> Probes;
	/** Whether each animation of each seen user widget was playing at the last ReportAnimations. */
	std::map<std::pair<const UObject*, const UObject*>, bool> Playing;

	static FScenarioObserver* Current;
};
