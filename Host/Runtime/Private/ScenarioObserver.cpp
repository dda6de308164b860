// Watches the screen for the trace.
#include "ScenarioObserver.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "HostTrace.h"
#include "Scenario/ScenarioResolver.h"
#include "Scenario/ScenarioValue.h"
#include "ScenarioProbe.h"
#include "UObject/ObjectChangeNotes.h"
#include "UObject/Package.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UnrealType.h"

FScenarioObserver* FScenarioObserver::Current = nullptr;

namespace
{
	/** "WBP_TutoriaSlot_C_0": a name the object system made up, which no scenario would write. */
	bool IsMadeUpName(const UObject* Object)
	{
		const FString Name = Object->GetName();
		const FString Base = Object->GetClass()->GetName() + TEXT("_");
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
		return Object && !Object->IsA(UWidget::StaticClass()) && !Object->IsA(UPanelSlot::StaticClass()) &&
		       !Object->IsA(UWidgetTree::StaticClass()) && !Object->IsA(UWidgetAnimation::StaticClass()) &&
		       !Object->IsA(UField::StaticClass()) && !Object->IsA(UScenarioProbe::StaticClass());
	}

	const TArray<UWidgetAnimation*>* AnimationsOf(const UObject* Object)
	{
		const UWidgetBlueprintGeneratedClass* Class = Cast<UWidgetBlueprintGeneratedClass>(Object->GetClass());
		return Class ? &Class->Animations : nullptr;
	}
}

FScenarioObserver::FScenarioObserver(FHostTrace& InTrace, const FScenarioResolver& InResolver)
    : Trace(InTrace), Resolver(InResolver)
{
	Current = this;
	FObjectChangeNotes::SetChangedFunction(&FScenarioObserver::OnObjectChanged);
}

FScenarioObserver::~FScenarioObserver()
{
	ReleaseProbes(true);
	if (Current == this)
	{
		Current = nullptr;
		FObjectChangeNotes::SetChangedFunction(nullptr);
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
		AttachProbes(const_cast<UObject*>(Object));
	}
	for (const UObject* Object : Always)
	{
		AttachProbes(const_cast<UObject*>(Object));
	}
}

void FScenarioObserver::Walk()
{
	WalkedSerial = FObjectChangeNotes::GetStructureSerial();
	bWalked = true;
	std::unordered_map<const UObject*, FSeen> Previous;
	Previous.swap(Seen);
	Order.Empty();
	Always.Empty();
	Animated.Empty();
	for (const TPair<FString, UObject*>& Named : Resolver.GetLivingNames())
	{
		Visit(Named.Value, Named.Key);
	}
	if (GEngine && GEngine->GameViewport)
	{
		const TArray<UObject*> Widgets = GEngine->GameViewport->GetViewportWidgetsInAddedOrder();
		for (int32 Index = 0; Index < Widgets.Num(); ++Index)
		{
			Visit(Widgets[Index], FString::Printf(TEXT("viewport[%d]"), Index));
		}
	}

	// What was seen before keeps the values read then, as long as it is the same object under the same label:
	// values quote labels, so a label that changed makes every value worth reading again.
	bool bRelabelled = false;
	Dirty.Empty();
	Unread.Empty();
	for (const UObject* Object : Order)
	{
		FSeen& Now = Seen[Object];
		const auto Before = Previous.find(Object);
		if (Before == Previous.end() || Before->second.Weak != Now.Weak || !Before->second.bHasValues)
		{
			Unread.Add(Object);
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
		for (const UObject* Object : Order)
		{
			MarkDirty(Object);
		}
	}
	if (!bBaselineKept)
	{
		// The first walk after the baseline remembers what was on screen then.
		bBaselineKept = true;
		BaselineLabels.clear();
		for (auto& Entry : Previous)
		{
			BaselineLabels.emplace(
			    Entry.first, FBaselineObject{Entry.second.Weak, MoveTemp(Entry.second.Label), Entry.second.Index});
		}
	}

	// What was seen before has its probes; its events bound since then belong to what was noted.
	ReleaseProbes(false);
	for (const UObject* Object : bWatchEverything ? Order : Unread)
	{
		AttachProbes(const_cast<UObject*>(Object));
	}
	for (const UObject* Object : Dirty)
	{
		AttachProbes(const_cast<UObject*>(Object));
	}
}

void FScenarioObserver::Visit(UObject* Object, const FString& InLabel)
{
	if (!Object || Seen.count(Object))
	{
		return;
	}
	FSeen& Entry = Seen[Object];
	Entry.Weak = FWeakObjectPtr(Object);
	Entry.Label = InLabel;
	Entry.Index = Order.Num();
	Entry.bAlways = !Object->IsA(UWidget::StaticClass());
	Order.Add(Object);
	if (Entry.bAlways)
	{
		Always.Add(Object);
	}
	UUserWidget* UserWidget = Cast<UUserWidget>(Object);
	if (!UserWidget)
	{
		return;
	}
	const TArray<UWidgetAnimation*>* Animations = AnimationsOf(UserWidget);
	if (Animations && Animations->Num() > 0)
	{
		Animated.Add(Object);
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
	if (Seen.count(Widget))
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
	const auto Found = Seen.find(Object);
	return Found != Seen.end() && Found->second.Weak.Get() == Object ? &Found->second : nullptr;
}

FString FScenarioObserver::Label(const UObject* Object) const
{
	if (!Object)
	{
		return TEXT("null");
	}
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
				bHeldChanged = bHeldChanged || !Entry->Held.IsValidIndex(HeldIndex) || Entry->Held[HeldIndex] != Value;
				++HeldIndex;
			}
		}
		bHeldChanged = bHeldChanged || HeldIndex != Entry->Held.Num();
	}
	Noted.clear();
	return bHeldChanged;
}

TArray<const UObject*> FScenarioObserver::TakeDirty()
{
	if (bWatchEverything)
	{
		for (const UObject* Object : Order)
		{
			MarkDirty(Object);
		}
	}
	for (const UObject* Object : Always)
	{
		MarkDirty(Object);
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
	Result.Sort(
	    [this](const UObject* Left, const UObject* Right) { return Seen.at(Left).Index < Seen.at(Right).Index; });
	return Result;
}

// [SECTION] Probes

void FScenarioObserver::AttachProbes(UObject* Object)
{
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
		if (Handler.IsNone())
		{
			continue;
		}
		UScenarioProbe* Probe = NewObject<UScenarioProbe>(GetTransientPackage());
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
			if (Source)
			{
				if (FProperty* Property = Source->GetClass()->FindPropertyByName(It->second->EventName))
				{
					Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Source)->RemoveAll(It->second);
				}
			}
			It->second->RemoveFromRoot();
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
	for (const UObject* Object : Animated)
	{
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
