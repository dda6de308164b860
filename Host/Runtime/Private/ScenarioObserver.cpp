// Watches the screen for the trace.
#include "ScenarioObserver.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/ActorComponent.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "HostTrace.h"
#include "Misc/CoreDelegates.h"
#include "Scenario/ScenarioResolver.h"
#include "Scenario/ScenarioValue.h"
#include "ScenarioProbe.h"
#include "UObject/ObjectChangeNotes.h"
#include "UObject/Package.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UnrealType.h"

#include <algorithm>

// Keeps a labelled list of the objects on screen, works out which of them need reading again, and
// traces their events and animations. Walk starts at the resolver's names and the viewport's
// widgets and fills Seen and Order; Label and the sorting in TakeDirty rely on both. Change notes
// arrive through a static callback, which finds the observer by this pointer and adds to Noted.
// Refresh turns the notes into Dirty and walks again when the structure or a held object changed,
// so it has to run before TakeDirty hands the list out.
FScenarioObserver* FScenarioObserver::Current = nullptr;

namespace
{
	/** "WBP_TutoriaSlot_C_0": a name the object system made up, which no scenario would write. */
	bool IsMadeUpName(const UObject* Object)
	{
		// For the class WBP_Slot_C the base is "WBP_Slot_C_": "WBP_Slot_C_0" leaves "0" and counts
		// as made up, while "WBP_Slot_C_Left" fails at the "L".
		const FString Name = Object->GetName();
		const FString Base = Object->GetClass()->GetName() + TEXT("_");
		// The length test matters because a name equal to the base would leave an empty suffix,
		// and the digit loop would then accept it.
		if (!Name.StartsWith(Base, ESearchCase::CaseSensitive) || Name.Len() == Base.Len())
		{
			return false;
		}
		const FString Suffix = Name.RightChop(Base.Len());
		for (TCHAR C : Suffix.GetView())
		{
			if (!FChar::IsDigit(C))
			{
				return false;
			}
		}
		return true;
	}

	/** Objects that widgets reference and the trace follows: media players, sound components, ... */
	bool IsFollowedReference(const UObject* Object)
	{
		// Widgets are left out because the tree walk reaches them with better labels, and probes
		// because they are the observer's own. Null gives false, so callers can pass a property's
		// value unchecked.
		return Object && !Object->IsA(UWidget::StaticClass()) && !Object->IsA(UPanelSlot::StaticClass()) &&
		       !Object->IsA(UWidgetTree::StaticClass()) && !Object->IsA(UWidgetAnimation::StaticClass()) &&
		       !Object->IsA(UField::StaticClass()) && !Object->IsA(UScenarioProbe::StaticClass());
	}

	const TArray<UWidgetAnimation*>* AnimationsOf(const UObject* Object)
	{
		// The array belongs to the class and is shared by its instances, so callers must not keep
		// or change it. Objects of other classes give null.
		const UWidgetBlueprintGeneratedClass* Class = Cast<UWidgetBlueprintGeneratedClass>(Object->GetClass());
		return Class ? &Class->Animations : nullptr;
	}
}

FScenarioObserver::FScenarioObserver(FHostTrace& InTrace, const FScenarioResolver& InResolver)
    : Trace(InTrace), Resolver(InResolver)
{
	Current = this;
	FObjectChangeNotes::SetChangedFunction(&FScenarioObserver::OnObjectChanged);
	FObjectChangeNotes::SetStructureChangedFunction(&FScenarioObserver::OnStructureChanged);
	EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([this] { ++FramesEnded; });
}

FScenarioObserver::~FScenarioObserver()
{
	FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
	ReleaseProbes(true);
	if (Current == this)
	{
		Current = nullptr;
		FObjectChangeNotes::SetChangedFunction(nullptr);
		FObjectChangeNotes::SetStructureChangedFunction(nullptr);
	}
}

void FScenarioObserver::StopWatching()
{
	if (Current == this)
	{
		FObjectChangeNotes::SetChangedFunction(nullptr);
	}
	Noted.clear();
}

void FScenarioObserver::OnObjectChanged(const UObject* Object)
{
	FScenarioObserver* Observer = Current;
	if (Observer && !Observer->bReading)
	{
		Observer->Noted.insert(Object);
		Observer->NotedForAnimations.insert(Object);
	}
}

void FScenarioObserver::OnStructureChanged(const UObject* Where)
{
	if (FScenarioObserver* Observer = Current)
	{
		if (Where)
		{
			Observer->StructureNoted.insert(Where);
		}
		else
		{
			Observer->bStructureNotedEverywhere = true;
		}
	}
}

// [SECTION] Labels

void FScenarioObserver::Refresh()
{
	const bool bHeldChanged = TakeNotes();
	if (bWatchEverything || !bWalked || bHeldChanged || WalkedSerial != FObjectChangeNotes::GetStructureSerial())
	{
		Walk();
		return;
	}
	// Events bound since the walk: only the code of what was noted (or of what is no widget) binds them.
	for (const UObject* Object : Dirty)
	{
		// The list may still name what went since it was marked.
		if (FindSeen(Object))
		{
			AttachProbes(const_cast<UObject*>(Object));
		}
	}
	const bool bComponentsToo = FramesEnded != FramesEndedAtProbes;
	FramesEndedAtProbes = FramesEnded;
	for (const std::unique_ptr<FRoot>& Root : Roots)
	{
		for (const UObject* Object : Root->Always)
		{
			AttachProbes(const_cast<UObject*>(Object));
		}
		for (const UObject* Object : bComponentsToo ? Root->Components : TArray<const UObject*>())
		{
			AttachProbes(const_cast<UObject*>(Object));
		}
	}
}

TArray<FScenarioObserver::FRootPlace> FScenarioObserver::CollectRoots() const
{
	TArray<FRootPlace> Now;
	Resolver.ForEachLivingName(
	    [&Now](const std::u16string& Name, UObject* Object) {
		    Now.Add(FRootPlace{Object, &Name, INDEX_NONE});
	    });
	std::vector<const UObject*> Named;
	Named.reserve(Now.Num());
	for (const FRootPlace& Place : Now)
	{
		Named.push_back(Place.Object);
	}
	std::sort(Named.begin(), Named.end());
	if (GEngine && GEngine->GameViewport)
	{
		const TArray<UObject*> Widgets = GEngine->GameViewport->GetViewportWidgetsInAddedOrder();
		for (int32 Index = 0; Index < Widgets.Num(); ++Index)
		{
			// A named widget is reached from its name first: its place in the viewport adds nothing to the walk.
			if (!std::binary_search(Named.begin(), Named.end(), Widgets[Index]))
			{
				Now.Add(FRootPlace{Widgets[Index], nullptr, Index});
			}
		}
	}
	return Now;
}

bool FScenarioObserver::FRoot::IsAt(const FRootPlace& Place) const
{
	return Object == Place.Object && ViewportIndex == Place.ViewportIndex &&
	       (!Place.Name || Label.GetView() == std::u16string_view(*Place.Name));
}

void FScenarioObserver::Walk()
{
	WalkedSerial = FObjectChangeNotes::GetStructureSerial();
	bWalked = true;
	++WalkStamp;
	// Roots that hold a place whose structure changed are walked again; a collection walks everything.
	std::unordered_set<const FRoot*> Stale;
	for (const UObject* Where : StructureNoted)
	{
		const auto Found = Seen.find(Where);
		if (Found != Seen.end() && Found->second.Root)
		{
			Stale.insert(Found->second.Root);
		}
	}
	StructureNoted.clear();
	bWalkRest = bWatchEverything || bStructureNotedEverywhere;
	// After a collection anything may have changed with what went.
	bReadComponentsNext = bReadComponentsNext || bStructureNotedEverywhere;
	bStructureNotedEverywhere = false;

	// Each root of now takes its old walk when it stands where it stood.
	const TArray<FRootPlace> Now = CollectRoots();
	std::vector<std::unique_ptr<FRoot>> OldRoots;
	OldRoots.swap(Roots);
	Roots.reserve(Now.Num());
	std::vector<std::unique_ptr<FRoot>> Matched;
	MatchRoots(Now, OldRoots, Matched);
	// A root that went lets go of what it reached, which a root after it may reach now: all walk again.
	for (const std::unique_ptr<FRoot>& Gone : OldRoots)
	{
		bWalkRest = bWalkRest || Gone != nullptr;
	}

	std::unordered_map<const UObject*, FSeen> Previous;
	TArray<const UObject*> Walked;
	WalkedNow = &Walked;
	PreviousNow = &Previous;
	for (int32 Index = 0; Index < Now.Num(); ++Index)
	{
		std::unique_ptr<FRoot> Root = std::move(Matched[Index]);
		const bool bKeep = Root && !bWalkRest && !Stale.count(Root.get());
		if (!Root)
		{
			Root = std::make_unique<FRoot>();
			Root->Object = Now[Index].Object;
			Root->ViewportIndex = Now[Index].ViewportIndex;
			Root->Label = Now[Index].Name ? FString(*Now[Index].Name)
			                              : FString::Printf(TEXT("viewport[%d]"), Now[Index].ViewportIndex);
		}
		Root->Position = (int32)Roots.size();
		Root->WalkStamp = WalkStamp;
		if (!bKeep && !WalkRoot(*Root, Previous))
		{
			bWalkRest = true;
		}
		Roots.push_back(std::move(Root));
	}
	// What only the roots that went had reached is off screen now.
	for (const std::unique_ptr<FRoot>& Gone : OldRoots)
	{
		for (const UObject* Object : Gone ? Gone->Objects : TArray<const UObject*>())
		{
			const auto Found = Seen.find(Object);
			if (Found != Seen.end() && Found->second.Root == Gone.get())
			{
				Previous.emplace(Object, MoveTemp(Found->second));
				Seen.erase(Found);
			}
		}
	}
	WalkedNow = nullptr;
	PreviousNow = nullptr;
	SettleWalked(Walked, Previous);
}

void FScenarioObserver::MatchRoots(const TArray<FRootPlace>& Now, std::vector<std::unique_ptr<FRoot>>& Old,
    std::vector<std::unique_ptr<FRoot>>& OutMatched) const
{
	OutMatched.resize(Now.Num());
	size_t Cursor = 0;
	std::unordered_multimap<const UObject*, size_t> ByObject;
	bool bIndexed = false;
	for (int32 Index = 0; Index < Now.Num(); ++Index)
	{
		while (Cursor < Old.size() && !Old[Cursor])
		{
			++Cursor;
		}
		const bool bAtCursor = Cursor < Old.size() && Old[Cursor]->IsAt(Now[Index]);
		if (!bAtCursor && Cursor + 1 < Old.size() && Old[Cursor + 1] && Old[Cursor + 1]->IsAt(Now[Index]))
		{
			// The root at the cursor went: it stays behind in Old.
			++Cursor;
		}
		if (bAtCursor || (Cursor < Old.size() && Old[Cursor] && Old[Cursor]->IsAt(Now[Index])))
		{
			OutMatched[Index] = std::move(Old[Cursor++]);
			continue;
		}
		if (Index + 1 < Now.Num() && Cursor < Old.size() && Old[Cursor]->IsAt(Now[Index + 1]))
		{
			// A root came new here; the one at the cursor stands at the next place.
			continue;
		}
		// Out of step: the rest is looked up by object.
		if (!bIndexed)
		{
			for (size_t Rest = Cursor; Rest < Old.size(); ++Rest)
			{
				if (Old[Rest])
				{
					ByObject.emplace(Old[Rest]->Object, Rest);
				}
			}
			bIndexed = true;
		}
		const auto Range = ByObject.equal_range(Now[Index].Object);
		for (auto It = Range.first; It != Range.second; ++It)
		{
			if (Old[It->second] && Old[It->second]->IsAt(Now[Index]))
			{
				OutMatched[Index] = std::move(Old[It->second]);
				break;
			}
		}
	}
}

bool FScenarioObserver::WalkRoot(FRoot& Root, std::unordered_map<const UObject*, FSeen>& Previous)
{
	const TArray<const UObject*> Before = MoveTemp(Root.Objects);
	for (const UObject* Object : Before)
	{
		const auto Found = Seen.find(Object);
		if (Found != Seen.end() && Found->second.Root == &Root)
		{
			Previous.emplace(Object, MoveTemp(Found->second));
			Seen.erase(Found);
		}
	}
	Root.Objects.Empty();
	Root.Always.Empty();
	Root.Components.Empty();
	Root.Animated.Empty();
	Walking = &Root;
	Visit(const_cast<UObject*>(Root.Object), Root.Label);
	Walking = nullptr;
	for (const UObject* Object : Before)
	{
		if (!Seen.count(Object))
		{
			return false;
		}
	}
	return true;
}

void FScenarioObserver::SettleWalked(
    const TArray<const UObject*>& Walked, std::unordered_map<const UObject*, FSeen>& Previous)
{
	// What was seen before keeps the values read then, as long as it is the same object under the same label:
	// values quote labels, so a label that changed makes every value worth reading again.
	bool bRelabelled = false;
	TArray<const UObject*> NewHere;
	for (const UObject* Object : Walked)
	{
		FSeen& Now = Seen[Object];
		const auto Before = Previous.find(Object);
		if (Before == Previous.end() || Before->second.Weak != Now.Weak || !Before->second.bHasValues)
		{
			Unread.Add(Object);
			NewHere.Add(Object);
			continue;
		}
		bRelabelled = bRelabelled || Before->second.Label != Now.Label;
		Now.Values = MoveTemp(Before->second.Values);
		Now.bHasValues = Before->second.bHasValues;
		Now.bDirty = Before->second.bDirty;
		if (Now.bDirty)
		{
			Dirty.Add(Object);
		}
	}
	if (bRelabelled)
	{
		for (const UObject* Object : SeenInOrder())
		{
			MarkDirty(Object);
		}
	}
	// A new user widget's code ran as it was made: what it holds may have changed with it.
	for (const UObject* Object : NewHere)
	{
		for (const UObject* Held : Seen.at(Object).Held)
		{
			MarkDirty(Held);
		}
	}
	if (!bBaselineKept)
	{
		// The first walk after the baseline remembers what it walked again as it was then.
		bBaselineKept = true;
		BaselineLabels.clear();
		WalkedSinceBaseline.Empty();
		NewSinceBaseline.clear();
	}
	for (auto& Entry : Previous)
	{
		if (!NewSinceBaseline.count(Entry.first))
		{
			BaselineLabels.emplace(
			    Entry.first, FBaselineObject{Entry.second.Weak, MoveTemp(Entry.second.Label), Entry.second.Index,
			                     Entry.second.Root ? Entry.second.Root->Position : 0});
		}
	}
	WalkedSinceBaseline.Append(Walked);
	NewSinceBaseline.insert(NewHere.begin(), NewHere.end());

	// What was seen before has its probes; its events bound since then belong to what was noted.
	if (bWatchEverything || !Previous.empty())
	{
		ReleaseProbes(false);
	}
	for (const UObject* Object : bWatchEverything ? SeenInOrder() : NewHere)
	{
		AttachProbes(const_cast<UObject*>(Object));
	}
	for (const UObject* Object : Dirty)
	{
		// The list may still name what went since it was marked.
		if (FindSeen(Object))
		{
			AttachProbes(const_cast<UObject*>(Object));
		}
	}
}

TArray<const UObject*> FScenarioObserver::AnimatedInOrder() const
{
	TArray<const UObject*> All;
	for (const std::unique_ptr<FRoot>& Root : Roots)
	{
		All.Append(Root->Animated);
	}
	return All;
}

TArray<const UObject*> FScenarioObserver::SeenInOrder() const
{
	TArray<const UObject*> All;
	for (const std::unique_ptr<FRoot>& Root : Roots)
	{
		All.Append(Root->Objects);
	}
	return All;
}

bool FScenarioObserver::IsBefore(const UObject* Left, const UObject* Right) const
{
	const FSeen& A = Seen.at(Left);
	const FSeen& B = Seen.at(Right);
	return A.Root->Position != B.Root->Position ? A.Root->Position < B.Root->Position : A.Index < B.Index;
}

bool FScenarioObserver::IsClaimed(const UObject* Object)
{
	const auto Found = Seen.find(Object);
	if (Found == Seen.end())
	{
		return false;
	}
	if (Found->second.Root->WalkStamp == WalkStamp)
	{
		return true;
	}
	// A root after this one had reached it: a whole walk would reach it here first, and that root walks again.
	PreviousNow->emplace(Object, MoveTemp(Found->second));
	Seen.erase(Found);
	bWalkRest = true;
	return false;
}

void FScenarioObserver::Visit(UObject* Object, const FString& InLabel)
{
	if (!Object || IsClaimed(Object))
	{
		return;
	}
	FSeen& Entry = Seen[Object];
	Entry.Weak = FWeakObjectPtr(Object);
	Entry.Label = InLabel;
	Entry.Root = Walking;
	Entry.Index = Walking->Objects.Num();
	Entry.bAlways = !Object->IsA(UWidget::StaticClass());
	Walking->Objects.Add(Object);
	WalkedNow->Add(Object);
	if (Entry.bAlways)
	{
		(Object->IsA(UActorComponent::StaticClass()) ? Walking->Components : Walking->Always).Add(Object);
	}
	UUserWidget* UserWidget = Cast<UUserWidget>(Object);
	if (!UserWidget)
	{
		return;
	}
	const TArray<UWidgetAnimation*>* Animations = AnimationsOf(UserWidget);
	if (Animations && Animations->Num() > 0)
	{
		Walking->Animated.Add(Object);
	}
	TArray<const UObject*> OwnWidgets;
	if (UserWidget->WidgetTree && UserWidget->WidgetTree->RootWidget)
	{
		VisitWidget(UserWidget->WidgetTree->RootWidget, InLabel, FString(), INDEX_NONE, &OwnWidgets);
	}
	// What a user widget holds in its own properties: "Hud.Player.MediaPlayer".
	TArray<const UObject*> Held;
	for (FProperty* Property : Object->GetClass()->GetAllProperties())
	{
		const FObjectProperty* Reference = CastField<FObjectProperty>(Property);
		if (!Reference || Property->HasAnyPropertyFlags(CPF_Transient))
		{
			continue;
		}
		UObject* Value = Reference->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Object));
		if (IsFollowedReference(Value))
		{
			Held.Add(Value);
			Visit(Value, InLabel + TEXT(".") + Property->GetName());
		}
	}
	Entry.OwnWidgets = MoveTemp(OwnWidgets);
	Entry.Held = MoveTemp(Held);
}

void FScenarioObserver::VisitWidget(UObject* Widget, const FString& OwnerLabel, const FString& PanelLabel, int32 Index,
    TArray<const UObject*>* OwnWidgets)
{
	const FString WidgetLabel = !PanelLabel.IsEmpty() && IsMadeUpName(Widget)
	                                ? FString::Printf(TEXT("%s[%d]"), *PanelLabel, Index)
	                                : OwnerLabel + TEXT(".") + Widget->GetName();
	if (IsClaimed(Widget))
	{
		return;
	}
	Visit(Widget, WidgetLabel);
	if (Cast<UUserWidget>(Widget))
	{
		// A user widget's code runs in its own right: what it writes is noted with it, not with its parent.
		return;
	}
	OwnWidgets->Add(Widget);
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (int32 Child = 0; Child < Panel->GetChildrenCount(); ++Child)
		{
			if (UWidget* Content = Panel->GetChildAt(Child))
			{
				VisitWidget(Content, OwnerLabel, WidgetLabel, Child, OwnWidgets);
			}
		}
	}
}

FScenarioObserver::FSeen* FScenarioObserver::FindSeen(const UObject* Object)
{
	// The pointer serves as a key and is not followed, so a destroyed object may be asked for. The
	// weak pointer then tells whether the entry still stands for a living object at that address.
	const auto Found = Seen.find(Object);
	return Found != Seen.end() && Found->second.Weak.Get() == Object ? &Found->second : nullptr;
}

FString FScenarioObserver::Label(const UObject* Object) const
{
	if (!Object)
	{
		return TEXT("null");
	}
	// Objects the last walk did not reach print as "Name (Class)", which reads the object, so it
	// must be alive.
	const auto Found = Seen.find(Object);
	if (Found != Seen.end())
	{
		return Found->second.Label;
	}
	return FString::Printf(TEXT("%s (%s)"), *Object->GetName(), *Object->GetClass()->GetName());
}

// [SECTION] Notes

void FScenarioObserver::MarkDirty(const UObject* Object)
{
	FSeen* Entry = FindSeen(Object);
	// The flag keeps an object from entering Dirty twice.
	if (Entry && !Entry->bDirty)
	{
		Entry->bDirty = true;
		Dirty.Add(Object);
	}
}

bool FScenarioObserver::TakeNotes()
{
	bool bHeldChanged = false;
	for (const UObject* Object : Noted)
	{
		FSeen* Entry = FindSeen(Object);
		if (!Entry)
		{
			continue;
		}
		MarkDirty(Object);
		if (!Cast<UUserWidget>(Object))
		{
			continue;
		}
		// Its code may have written its own widgets and what it holds directly, or made it hold something else.
		for (const UObject* Own : Entry->OwnWidgets)
		{
			MarkDirty(Own);
		}
		for (const UObject* HeldObject : Entry->Held)
		{
			MarkDirty(HeldObject);
		}
		int32 HeldIndex = 0;
		bool bHolds = false;
		for (FProperty* Property : Object->GetClass()->GetAllProperties())
		{
			const FObjectProperty* Reference = CastField<FObjectProperty>(Property);
			if (!Reference || Property->HasAnyPropertyFlags(CPF_Transient))
			{
				continue;
			}
			const UObject* Value = Reference->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Object));
			if (IsFollowedReference(Value))
			{
				bHolds = bHolds || !Entry->Held.IsValidIndex(HeldIndex) || Entry->Held[HeldIndex] != Value;
				++HeldIndex;
			}
		}
		bHolds = bHolds || HeldIndex != Entry->Held.Num();
		if (bHolds)
		{
			// What it holds is walked from it: its root walks again.
			StructureNoted.insert(Object);
			bHeldChanged = true;
		}
	}
	Noted.clear();
	return bHeldChanged;
}

TArray<const UObject*> FScenarioObserver::TakeDirty()
{
	if (bWatchEverything)
	{
		for (const UObject* Object : SeenInOrder())
		{
			MarkDirty(Object);
		}
	}
	// A component's setters note it, as a widget's do, and frames move the rest: read at every step it would
	// cost as much as the screen holds.
	const bool bComponentsToo = FramesEnded != FramesEndedAtRead || bReadComponentsNext;
	FramesEndedAtRead = FramesEnded;
	bReadComponentsNext = false;
	for (const std::unique_ptr<FRoot>& Root : Roots)
	{
		for (const UObject* Object : Root->Always)
		{
			MarkDirty(Object);
		}
		for (const UObject* Object : bComponentsToo ? Root->Components : TArray<const UObject*>())
		{
			MarkDirty(Object);
		}
	}
	TArray<const UObject*> Result;
	for (const UObject* Object : Dirty)
	{
		FSeen* Entry = FindSeen(Object);
		if (Entry && Entry->bDirty)
		{
			Entry->bDirty = false;
			Result.Add(Object);
		}
	}
	Dirty.Empty();
	Result.Sort([this](const UObject* Left, const UObject* Right) { return IsBefore(Left, Right); });
	return Result;
}

// [SECTION] Probes

void FScenarioObserver::AttachProbes(UObject* Object)
{
	// Can be repeated for the same object: an event that has its probe is skipped, so just events
	// bound since the last call gain one.
	for (FProperty* Property : Object->GetClass()->GetAllProperties())
	{
		FMulticastInlineDelegateProperty* Event = CastField<FMulticastInlineDelegateProperty>(Property);
		if (!Event)
		{
			continue;
		}
		FMulticastScriptDelegate* Delegate = Event->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Object);
		const std::pair<const UObject*, std::u16string> Key(Object, Event->GetName().GetView());
		const auto Existing = Probes.find(Key);
		if (Existing != Probes.end())
		{
			// A probe whose source is not this object belongs to a destroyed one at the same
			// address. It is dropped, so that the event gets a fresh probe below.
			if (Existing->second->Source.Get() == Object)
			{
				continue;
			}
			Existing->second->RemoveFromRoot();
			Probes.erase(Existing);
		}
		// Only events something listens to: the trace tells which handlers ran.
		if (!Delegate->IsBound())
		{
			continue;
		}
		TArray<FProperty*> Parameters;
		if (Event->SignatureFunction)
		{
			Parameters = Event->SignatureFunction->GetParameters();
		}
		else
		{
			// Without a signature the first bound function stands in for it, as handlers of one
			// event take the same parameters. IsBound passed above, so the list has an entry.
			const FScriptDelegate& First = Delegate->GetInvocationList()[0];
			UObject* Bound = First.GetUObject();
			UFunction* Function = Bound ? Bound->FindFunction(First.GetFunctionName()) : nullptr;
			if (!Function)
			{
				continue;
			}
			Parameters = Function->GetParameters();
		}
		const FName Handler = UScenarioProbe::FindHandlerFor(Parameters);
		// No handler takes these parameters, so the event goes untraced. Binding one that does not
		// match would make it misread the parameter memory.
		if (Handler.IsNone())
		{
			continue;
		}
		UScenarioProbe* Probe = NewObject<UScenarioProbe>(GetTransientPackage());
		// The garbage collector does not count the delegate's binding as a reference, so the root
		// set keeps the probe alive until it is released.
		Probe->AddToRoot();
		Probe->Source = Object;
		Probe->EventName = Event->GetFName();
		FScriptDelegate Binding;
		Binding.BindUFunction(Probe, Handler);
		Delegate->AddUnique(Binding);
		Probes[Key] = Probe;
	}
}

void FScenarioObserver::ReleaseProbes(bool bAll)
{
	for (auto It = Probes.begin(); It != Probes.end();)
	{
		UObject* Source = It->second->Source.Get();
		if (bAll || !Source)
		{
			// With the source gone its delegate is gone too, and just the probe is left to let go.
			// For a living source the binding is removed first, so the event no longer calls the
			// probe.
			if (Source)
			{
				if (FProperty* Property = Source->GetClass()->FindPropertyByName(It->second->EventName))
				{
					Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Source)->RemoveAll(It->second);
				}
			}
			It->second->RemoveFromRoot();
			// erase gives the next iterator, so the loop advances in just one of its two branches.
			It = Probes.erase(It);
		}
		else
		{
			++It;
		}
	}
}

void FScenarioObserver::OnProbeHeard(UScenarioProbe* Probe, const FString& Arguments)
{
	UObject* Source = Probe->Source.Get();
	if (!Source)
	{
		return;
	}
	FProperty* Property = Source->GetClass()->FindPropertyByName(Probe->EventName);
	FString Handlers;
	if (Property)
	{
		for (const FScriptDelegate& Binding :
		    Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Source)->GetInvocationList())
		{
			UObject* Bound = Binding.GetUObject();
			// The probe is itself bound to the event, so probes are left out, and an event whose
			// other handlers are gone reports "no handler".
			if (!Bound || Bound->IsA(UScenarioProbe::StaticClass()))
			{
				continue;
			}
			Handlers += (Handlers.IsEmpty() ? TEXT("") : TEXT(", ")) + Label(Bound) + TEXT(".") +
			            Binding.GetFunctionName().ToString();
		}
	}
	Trace.Detail(FString::Printf(TEXT("event: %s.%s(%s) -> %s"), *Label(Source), *Probe->EventName.ToString(),
	    *Arguments, Handlers.IsEmpty() ? TEXT("no handler") : *Handlers));
}

// [SECTION] Animations

void FScenarioObserver::ReportAnimations()
{
	// Animations start and stop as frames run or as code plays or stops them, which notes the widget.
	const bool bAll = bWatchEverything || FramesEnded != FramesEndedAtAnimations;
	FramesEndedAtAnimations = FramesEnded;
	std::unordered_set<const UObject*> Noted;
	Noted.swap(NotedForAnimations);
	for (const UObject* Object : AnimatedInOrder())
	{
		if (!bAll && !Noted.count(Object))
		{
			continue;
		}
		const UUserWidget* Widget = Cast<UUserWidget>(FindSeen(Object) ? Object : nullptr);
		const TArray<UWidgetAnimation*>* Animations = Widget ? AnimationsOf(Widget) : nullptr;
		if (!Animations)
		{
			continue;
		}
		for (UWidgetAnimation* Animation : *Animations)
		{
			if (!Animation)
			{
				continue;
			}
			const bool bPlaying = Widget->IsAnimationPlaying(Animation);
			bool& bWas = Playing[{Widget, Animation}];
			if (bPlaying != bWas)
			{
				Trace.Detail(FString::Printf(TEXT("animation: %s %s %s"), *Label(Widget),
				    bPlaying ? TEXT("plays") : TEXT("finished"), *Animation->GetDisplayLabel()));
				bWas = bPlaying;
			}
		}
	}
}
