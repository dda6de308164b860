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

	/** Reflected state that is not worth a line: layout plumbing, transient bookkeeping, events. */
	bool IsTracedProperty(const FProperty* Property)
	{
		if (Property->HasAnyPropertyFlags(CPF_Transient) || CastField<FMulticastInlineDelegateProperty>(Property))
		{
			return false;
		}
		const FString Name = Property->GetName();
		return Name != TEXT("Slot") && Name != TEXT("Slots");
	}

	/** Getters of non-widget objects (IsPlaying, GetTime, GetUrl, ...): reflected, const or pure, no parameters. */
	bool IsStateGetter(const UFunction* Function)
	{
		return Function && Function->GetReturnProperty() && Function->GetParameters().Num() == 0 &&
		       Function->HasAnyFunctionFlags(EFunctionFlags(FUNC_Const | FUNC_BlueprintPure));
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
}

FScenarioObserver::~FScenarioObserver()
{
	ReleaseProbes(true);
	if (Current == this)
	{
		Current = nullptr;
	}
}

// [SECTION] Labels

void FScenarioObserver::Refresh()
{
	Labels.clear();
	Order.Empty();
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
	ReleaseProbes(false);
	for (const FWeakObjectPtr& Seen : Order)
	{
		if (UObject* Object = Seen.Get())
		{
			AttachProbes(Object);
		}
	}
}

void FScenarioObserver::Visit(UObject* Object, const FString& InLabel)
{
	if (!Object || Labels.count(Object))
	{
		return;
	}
	Labels[Object] = InLabel;
	Order.Add(FWeakObjectPtr(Object));
	if (UUserWidget* UserWidget = Cast<UUserWidget>(Object))
	{
		if (UserWidget->WidgetTree && UserWidget->WidgetTree->RootWidget)
		{
			VisitWidget(UserWidget->WidgetTree->RootWidget, InLabel, FString(), INDEX_NONE);
		}
	}
	if (!Object->IsA(UWidget::StaticClass()) || Cast<UUserWidget>(Object))
	{
		// What a user widget holds in its own properties: "Hud.Player.MediaPlayer".
		for (FProperty* Property : Object->GetClass()->GetAllProperties())
		{
			const FObjectProperty* Reference = CastField<FObjectProperty>(Property);
			if (!Reference || Property->HasAnyPropertyFlags(CPF_Transient) || !Cast<UUserWidget>(Object))
			{
				continue;
			}
			UObject* Held = Reference->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Object));
			if (IsFollowedReference(Held))
			{
				Visit(Held, InLabel + TEXT(".") + Property->GetName());
			}
		}
	}
}

void FScenarioObserver::VisitWidget(UObject* Widget, const FString& OwnerLabel, const FString& PanelLabel, int32 Index)
{
	const FString WidgetLabel = !PanelLabel.IsEmpty() && IsMadeUpName(Widget)
	                                ? FString::Printf(TEXT("%s[%d]"), *PanelLabel, Index)
	                                : OwnerLabel + TEXT(".") + Widget->GetName();
	if (Labels.count(Widget))
	{
		return;
	}
	Visit(Widget, WidgetLabel);
	if (Cast<UUserWidget>(Widget))
	{
		return;
	}
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (int32 Child = 0; Child < Panel->GetChildrenCount(); ++Child)
		{
			if (UWidget* Content = Panel->GetChildAt(Child))
			{
				VisitWidget(Content, OwnerLabel, WidgetLabel, Child);
			}
		}
	}
}

FString FScenarioObserver::Label(const UObject* Object) const
{
	if (!Object)
	{
		return TEXT("null");
	}
	const auto Found = Labels.find(Object);
	if (Found != Labels.end())
	{
		return Found->second;
	}
	return FString::Printf(TEXT("%s (%s)"), *Object->GetName(), *Object->GetClass()->GetName());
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

// [SECTION] Changes

void FScenarioObserver::AddValues(const UObject* Object, FSnapshot& Out) const
{
	Out.Objects.insert(Object);
	Out.ObjectLabels[Object] = Label(Object);
	for (FProperty* Property : Object->GetClass()->GetAllProperties())
	{
		if (!IsTracedProperty(Property))
		{
			continue;
		}
		const void* Data = Property->ContainerPtrToValuePtr<void>(Object);
		FString Text;
		if (const FObjectProperty* Reference = CastField<FObjectProperty>(Property))
		{
			Text = Label(Reference->GetObjectPropertyValue(Data));
		}
		else
		{
			Text = FormatScenarioValue(Property, Data);
		}
		Out.Values[{Object, std::u16string(Property->GetName().GetView())}] = Text;
	}
	if (const UPanelWidget* Panel = Cast<UPanelWidget>(Object))
	{
		if (Panel->CanHaveMultipleChildren())
		{
			Out.Values[{Object, TEXT("children")}] = FString::FromInt(Panel->GetChildrenCount());
		}
	}
	if (!Object->IsA(UWidget::StaticClass()))
	{
		for (UFunction* Function : Object->GetClass()->GetChildFunctions())
		{
			if (!IsStateGetter(Function))
			{
				continue;
			}
			FScenarioParams Params(Function);
			const_cast<UObject*>(Object)->ProcessEvent(Function, Params.GetData());
			FProperty* Return = Function->GetReturnProperty();
			const void* Data = Return->ContainerPtrToValuePtr<void>(Params.GetData());
			const FObjectProperty* Reference = CastField<FObjectProperty>(Return);
			Out.Values[{Object, std::u16string((Function->GetName() + TEXT("()")).GetView())}] =
			    Reference ? Label(Reference->GetObjectPropertyValue(Data)) : FormatScenarioValue(Return, Data);
		}
	}
}

FScenarioObserver::FSnapshot FScenarioObserver::Snapshot() const
{
	FSnapshot Result;
	for (const FWeakObjectPtr& Seen : Order)
	{
		if (const UObject* Object = Seen.Get())
		{
			AddValues(Object, Result);
		}
	}
	return Result;
}

void FScenarioObserver::ReportChanges(const FSnapshot& Before, const FSnapshot& After)
{
	FString NewParent;
	FString NewLine;
	int32 NewParts = 0;
	auto FlushNew = [&]()
	{
		if (!NewLine.IsEmpty())
		{
			Trace.Detail(NewLine +
			             (NewParts ? FString::Printf(TEXT(", with %d objects in it)"), NewParts) : FString(TEXT(")"))));
		}
		NewLine.Empty();
		NewParts = 0;
	};
	for (const FWeakObjectPtr& Seen : Order)
	{
		const UObject* Object = Seen.Get();
		if (!Object)
		{
			continue;
		}
		if (!Before.Objects.count(Object))
		{
			// One line per new whole: a new widget's own widgets and objects are counted, not listed.
			const FString NewLabel = Label(Object);
			if (NewParent.IsEmpty() || !(NewLabel.StartsWith(NewParent + TEXT("."), ESearchCase::CaseSensitive) ||
			                               NewLabel.StartsWith(NewParent + TEXT("["), ESearchCase::CaseSensitive)))
			{
				FlushNew();
				NewParent = NewLabel;
				NewLine = FString::Printf(TEXT("new: %s (%s"), *NewLabel, *Object->GetClass()->GetName());
			}
			else
			{
				++NewParts;
			}
			continue;
		}
		for (const auto& Value : After.Values)
		{
			if (Value.first.first != Object)
			{
				continue;
			}
			const auto Old = Before.Values.find(Value.first);
			if (Old != Before.Values.end() && Old->second != Value.second)
			{
				Trace.Detail(FString::Printf(TEXT("changed: %s.%s: %s -> %s"), *Label(Object),
				    *FString(Value.first.second), *Old->second, *Value.second));
			}
		}
	}
	FlushNew();
	for (const UObject* Object : Before.Objects)
	{
		if (!After.Objects.count(Object))
		{
			// Off the screen: no longer reached from a name or the viewport (it may still exist).
			Trace.Detail(FString::Printf(TEXT("off screen: %s"), *Before.ObjectLabels.at(Object)));
		}
	}
}

void FScenarioObserver::ReportAnimations()
{
	for (const FWeakObjectPtr& Seen : Order)
	{
		const UUserWidget* Widget = Cast<UUserWidget>(Seen.Get());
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
