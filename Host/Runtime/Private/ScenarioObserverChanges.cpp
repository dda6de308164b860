// What the trace says changed on screen between two steps of a scenario.
#include "ScenarioObserver.h"

#include "Components/PanelWidget.h"
#include "Components/Widget.h"
#include "HostTrace.h"
#include "Scenario/ScenarioValue.h"
#include "UObject/UnrealType.h"

namespace
{
	/** Reflected state that is not worth a line: layout plumbing, transient bookkeeping, events. */
	bool IsTracedProperty(const FProperty* Property)
	{
		// Events are left out because probes trace them.
		if (Property->HasAnyPropertyFlags(CPF_Transient) || CastField<FMulticastInlineDelegateProperty>(Property))
		{
			return false;
		}
		// A panel's slots are covered by the "children" count that ReadValues adds.
		const FString Name = Property->GetName();
		return Name != TEXT("Slot") && Name != TEXT("Slots");
	}

	/** Getters of non-widget objects (IsPlaying, GetTime, GetUrl, ...): reflected, const or pure, no parameters. */
	bool IsStateGetter(const UFunction* Function)
	{
		return Function && Function->GetReturnProperty() && Function->GetParameters().Num() == 0 &&
		       Function->HasAnyFunctionFlags(EFunctionFlags(FUNC_Const | FUNC_BlueprintPure));
	}

	/** While the observer calls getters itself, what they touch is no change. */
	struct FReadingGuard
	{
		// The destructor clears the flag on each way out of the scope. It writes false and not the
		// earlier value, so guards must not be nested on one flag.
		explicit FReadingGuard(bool& bInReading) : bReading(bInReading) { bReading = true; }
		~FReadingGuard() { bReading = false; }
		bool& bReading;
	};
	/**
	 * "KIND: LABEL (CLASS, with N objects in it)", one line per whole that came or went: the widgets
	 * and objects under it (labels that continue its own) are counted, not listed.
	 */
	class FWholeLines
	{
	public:
		FWholeLines(FHostTrace& InTrace, const TCHAR* InKind) : Trace(InTrace), Kind(InKind) {}

		/** Object is null once collected: its class is then unknown. */
		void Add(const FString& Label, const UObject* Object)
		{
			if (!Whole.IsEmpty() && (Label.StartsWith(Whole + TEXT("."), ESearchCase::CaseSensitive) ||
			                            Label.StartsWith(Whole + TEXT("["), ESearchCase::CaseSensitive)))
			{
				++NumParts;
				return;
			}
			Flush();
			Whole = Label;
			WholeClass = Object ? Object->GetClass()->GetName() : FString();
		}

		void Flush()
		{
			if (Whole.IsEmpty())
			{
				return;
			}
			TArray<FString> About;
			if (!WholeClass.IsEmpty())
			{
				About.Add(WholeClass);
			}
			if (NumParts)
			{
				About.Add(FString::Printf(TEXT("with %d objects in it"), NumParts));
			}
			Trace.Detail(FString::Printf(TEXT("%s: %s"), Kind, *Whole) +
			             (About.Num() ? TEXT(" (") + FString::Join(About, TEXT(", ")) + TEXT(")") : FString()));
			Whole.Empty();
			NumParts = 0;
		}

	private:
		FHostTrace& Trace;
		const TCHAR* Kind;
		FString Whole;
		FString WholeClass;
		int32 NumParts = 0;
	};
}

// [SECTION] Changes

void FScenarioObserver::ReadValues(const UObject* Object, FValues& Out) const
{
	// Values are kept as text, so comparing two readings is comparing strings. Getters run real
	// code here, so callers hold a FReadingGuard to keep their effects out of the notes.
	Out.clear();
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
			// A reference is written as the label of its target. A change inside the target is
			// thus reported for the target itself, not for each object that points to it.
			Text = Label(Reference->GetObjectPropertyValue(Data));
		}
		else
		{
			Text = FormatScenarioValue(Property, Data);
		}
		Out[std::u16string(Property->GetName().GetView())] = Text;
	}
	if (const UPanelWidget* Panel = Cast<UPanelWidget>(Object))
	{
		if (Panel->CanHaveMultipleChildren())
		{
			// Adding a third child shows as "children: 2 -> 3".
			Out[TEXT("children")] = FString::FromInt(Panel->GetChildrenCount());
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
			// The brackets keep a getter's result apart from a property of the same name.
			Out[std::u16string((Function->GetName() + TEXT("()")).GetView())] =
			    Reference ? Label(Reference->GetObjectPropertyValue(Data)) : FormatScenarioValue(Return, Data);
		}
	}
}

void FScenarioObserver::ReadValuesOfUnread()
{
	for (const UObject* Object : Unread)
	{
		// Objects may have been destroyed since the walk, or read by ReportValues in the meantime;
		// both are skipped. What is read here gives no trace line.
		FSeen* Entry = FindSeen(Object);
		if (Entry && !Entry->bHasValues)
		{
			ReadValues(Object, Entry->Values);
			Entry->bHasValues = true;
		}
	}
	Unread.Empty();
}

void FScenarioObserver::BeginChanges()
{
	Refresh();
	const FReadingGuard ReadingGuard(bReading);
	for (const UObject* Object : TakeDirty())
	{
		FSeen& Entry = Seen.at(Object);
		ReadValues(Object, Entry.Values);
		Entry.bHasValues = true;
	}
	ReadValuesOfUnread();
	bBaselineKept = false;
	BaselineLabels.clear();
	WalkedSinceBaseline.Empty();
	NewSinceBaseline.clear();
}

void FScenarioObserver::ReportValues(const UObject* Object)
{
	FSeen& Entry = Seen.at(Object);
	FValues After;
	ReadValues(Object, After);
	// An object without earlier values is just recorded. Otherwise a line needs the key in both
	// readings, so a value that appears or disappears is not reported.
	if (Entry.bHasValues)
	{
		for (const auto& Value : After)
		{
			const auto Old = Entry.Values.find(Value.first);
			if (Old != Entry.Values.end() && Old->second != Value.second)
			{
				Trace.Detail(FString::Printf(TEXT("changed: %s.%s: %s -> %s"), *Entry.Label, *FString(Value.first),
				    *Old->second, *Value.second));
			}
		}
	}
	Entry.Values = MoveTemp(After);
	Entry.bHasValues = true;
}

void FScenarioObserver::ReportComingAndGoing(const TArray<const UObject*>& Changed)
{
	FWholeLines New(Trace, TEXT("new"));
	const std::unordered_set<const UObject*> ToRead(Changed.begin(), Changed.end());
	// Only what a walk reached again can have come new; the rest is as it was, and only read where changed.
	const std::unordered_set<const UObject*> WalkedAgain(WalkedSinceBaseline.begin(), WalkedSinceBaseline.end());
	std::unordered_set<const UObject*> Candidates(Changed.begin(), Changed.end());
	Candidates.insert(WalkedAgain.begin(), WalkedAgain.end());
	TArray<const UObject*> InOrder;
	for (const UObject* Object : Candidates)
	{
		if (Seen.count(Object))
		{
			InOrder.Add(Object);
		}
	}
	InOrder.Sort([this](const UObject* Left, const UObject* Right) { return IsBefore(Left, Right); });
	for (const UObject* Object : InOrder)
	{
		FSeen& Entry = Seen.at(Object);
		if (Entry.Weak.Get() != Object)
		{
			continue;
		}
		const auto Baseline = BaselineLabels.find(Object);
		if (WalkedAgain.count(Object) && (Baseline == BaselineLabels.end() || Baseline->second.Weak != Entry.Weak))
		{
			New.Add(Entry.Label, Object);
		}
		else if (ToRead.count(Object))
		{
			ReportValues(Object);
		}
	}
	New.Flush();
	TArray<const UObject*> Gone;
	for (const auto& Entry : BaselineLabels)
	{
		const FSeen* Now = FindSeen(Entry.first);
		if (!Now || Now->Weak != Entry.second.Weak)
		{
			Gone.Add(Entry.first);
		}
	}
	// In the order they were walked in then, so that a whole comes before its parts.
	Gone.Sort(
	    [this](const UObject* Left, const UObject* Right)
	    {
		    const FBaselineObject& A = BaselineLabels.at(Left);
		    const FBaselineObject& B = BaselineLabels.at(Right);
		    return A.RootPosition != B.RootPosition ? A.RootPosition < B.RootPosition : A.Index < B.Index;
	    });
	// Off the screen: no longer reached from a name or the viewport (it may still exist).
	FWholeLines OffScreen(Trace, TEXT("off screen"));
	for (const UObject* Object : Gone)
	{
		const FBaselineObject& Baseline = BaselineLabels.at(Object);
		OffScreen.Add(Baseline.Label, Baseline.Weak.Get());
	}
	OffScreen.Flush();
}

void FScenarioObserver::ReportChanges()
{
	Refresh();
	const FReadingGuard ReadingGuard(bReading);
	const TArray<const UObject*> Changed = TakeDirty();
	if (bBaselineKept)
	{
		// A walk came after the baseline: objects may have come on screen or gone off it.
		ReportComingAndGoing(Changed);
	}
	else
	{
		for (const UObject* Object : Changed)
		{
			ReportValues(Object);
		}
	}
	ReadValuesOfUnread();
	bBaselineKept = false;
	BaselineLabels.clear();
	WalkedSinceBaseline.Empty();
	NewSinceBaseline.clear();
}
