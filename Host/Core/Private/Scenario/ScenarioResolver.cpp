// Follows scenario references.
#include "Scenario/ScenarioResolver.h"

#include "UObject/ObjectChangeNotes.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

namespace
{
	/** "Hud.Player" for the first Count steps of a reference, for messages. */
	FString Prefix(const FScenarioRef& Ref, int32 Count)
	{
		// With Count 0 this gives the root alone, and an index joins without a dot: a viewport
		// reference with steps List and 2 reads "viewport[0].List[2]" for Count 2.
		FString Text = Ref.IsViewportRoot() ? FString::Printf(TEXT("viewport[%d]"), Ref.ViewportIndex) : Ref.RootName;
		for (int32 Index = 0; Index < Count && Index < Ref.Steps.Num(); ++Index)
		{
			const FScenarioRefStep& Step = Ref.Steps[Index];
			Text += Step.IsIndex() ? FString::Printf(TEXT("[%d]"), Step.Index) : TEXT(".") + Step.Name;
		}
		return Text;
	}

	bool IsLiving(const UObject* Object)
	{
		return Object && IsValid(Object) && !Object->HasBegunDestroy();
	}
}

// Tells the walk how many steps it consumed: 0 leaves the step to the next rule, 1 or 2 moves on
// to OutChild, and -1 stops with OutError. A positive count may come with a null OutChild, which
// Walk then reports as gone.
int32 StepThroughObjectProperty(
    UObject* Parent, const TArray<FScenarioRefStep>& Steps, int32 StepIndex, UObject*& OutChild, FString& OutError)
{
	const FScenarioRefStep& Step = Steps[StepIndex];
	// A number on its own means nothing here, since an array's index is consumed together with the
	// name before it.
	if (Step.IsIndex())
	{
		return 0;
	}
	FProperty* Property = Parent->GetClass()->FindPropertyByName(FName(*Step.Name));
	if (!Property)
	{
		return 0;
	}
	const void* Data = Property->ContainerPtrToValuePtr<void>(Parent);
	if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		OutChild = Object->GetObjectPropertyValue(Data);
		return 1;
	}
	if (const FWeakObjectProperty* Weak = CastField<FWeakObjectProperty>(Property))
	{
		OutChild = Weak->GetObjectPropertyValue(Data);
		return 1;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		const FObjectProperty* Inner = CastField<FObjectProperty>(Array->Inner);
		// Name and index go in one move because the array between them is no object the walk could
		// stand on. For Slots[2] over two elements, 2 < 2 fails, so OutChild is null, yet 2 is
		// still returned: the steps were understood, only the element is absent.
		if (Inner && StepIndex + 1 < Steps.Num() && Steps[StepIndex + 1].IsIndex())
		{
			const int32 Index = Steps[StepIndex + 1].Index;
			OutChild =
			    Index < Array->Num(Data) ? Inner->GetObjectPropertyValue(Array->GetElement(Data, Index)) : nullptr;
			return 2;
		}
		if (Inner)
		{
			OutError = FString::Printf(TEXT("%s is a list of objects: pick one with %s[N]"), *Step.Name, *Step.Name);
			return -1;
		}
	}
	// Plain values end here, and so do arrays whose elements are not object properties.
	OutError = FString::Printf(TEXT("%s is a %s, not an object to step into"), *Step.Name, *Property->GetCPPType());
	return -1;
}

FScenarioResolver::FScenarioResolver()
{
	Rules.Add(&StepThroughObjectProperty);
}

void FScenarioResolver::AddRuleFirst(FScenarioStepRule Rule)
{
	// The newest rule goes to the front, so it is asked before earlier ones and before the
	// property rule from the constructor.
	Rules.Insert(Rule, 0);
}

void FScenarioResolver::SetName(const FString& Name, UObject* Object, bool bStrong)
{
	// Naming again rebinds the existing entry, and a strong hold on the former object goes with
	// it. Lookups read Weak, so it is set for both kinds; Strong is only there to keep the object
	// alive.
	FNamedObject& Named = Names[std::u16string(Name.GetView())];
	Named.Weak = Object;
	Named.Strong = bStrong ? Object : nullptr;
	// A name is where a label starts: what the trace calls objects may change with it.
	FObjectChangeNotes::NoteStructureChanged(Object);
}

UObject* FScenarioResolver::FindLiving(const FNamedObject& Named)
{
	UObject* Object = Named.Weak.Get();
	return IsLiving(Object) ? Object : nullptr;
}

UObject* FScenarioResolver::FindName(const FString& Name) const
{
	// Null means either an unknown name or an object that is gone; HasName tells the two apart.
	const auto Found = Names.find(Name.GetView());
	return Found == Names.end() ? nullptr : FindLiving(Found->second);
}

bool FScenarioResolver::HasName(const FString& Name) const
{
	// Stays true after the named object dies, which lets Walk answer Gone for it and Error for a
	// name never given.
	return Names.count(Name.GetView()) > 0;
}

TArray<TPair<FString, UObject*>> FScenarioResolver::GetLivingNames() const
{
	TArray<TPair<FString, UObject*>> Result;
	ForEachLivingName([&Result](const std::u16string& Name, UObject* Object)
	    { Result.Add(TPair<FString, UObject*>(FString(Name), Object)); });
	return Result;
}

void FScenarioResolver::ResetNames()
{
	// Only the names go, strong holds included; the step rules stay.
	Names.clear();
	FObjectChangeNotes::NoteStructureChanged();
}

void FScenarioResolver::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (auto& Named : Names)
	{
		// Names held weakly are not reported, so they do not keep their objects alive.
		if (Named.second.Strong)
		{
			Collector.AddReferencedObject(Named.second.Strong);
			// The collector may clear the reference it is handed. Weak must follow, because
			// FindLiving looks only there.
			if (!Named.second.Strong)
			{
				Named.second.Weak.Reset();
			}
		}
	}
}

// Follows the first NumSteps steps, so a caller can stop at the owner of the last one. Error means
// the reference does not fit the objects it meets, Gone that something on the way is not there
// now; OutObject is set only for Found.
EScenarioResolve FScenarioResolver::Walk(
    const FScenarioRef& Ref, int32 NumSteps, UObject*& OutObject, FString& OutError) const
{
	OutObject = nullptr;
	UObject* Current = nullptr;
	if (Ref.IsViewportRoot())
	{
		// Without a source the viewport counts as showing nothing, and the index check below
		// answers Gone.
		const TArray<UObject*> Widgets = ViewportSource ? ViewportSource() : TArray<UObject*>();
		if (Ref.ViewportIndex >= Widgets.Num())
		{
			OutError = FString::Printf(TEXT("viewport[%d] is not there: the viewport shows %d widget%s"),
			    Ref.ViewportIndex, Widgets.Num(), Widgets.Num() == 1 ? TEXT("") : TEXT("s"));
			return EScenarioResolve::Gone;
		}
		Current = Widgets[Ref.ViewportIndex];
	}
	else
	{
		if (!HasName(Ref.RootName))
		{
			OutError = FString::Printf(TEXT("unknown name '%s'"), *Ref.RootName);
			return EScenarioResolve::Error;
		}
		Current = FindName(Ref.RootName);
	}
	if (!IsLiving(Current))
	{
		OutError = FString::Printf(TEXT("%s no longer exists"), *Prefix(Ref, 0));
		return EScenarioResolve::Gone;
	}
	int32 StepIndex = 0;
	while (StepIndex < NumSteps)
	{
		UObject* Child = nullptr;
		int32 Used = 0;
		FString Error;
		// The first rule with a nonzero answer decides, so the order of Rules is their precedence.
		for (FScenarioStepRule Rule : Rules)
		{
			Used = Rule(Current, Ref.Steps, StepIndex, Child, Error);
			if (Used != 0)
			{
				break;
			}
		}
		const FScenarioRefStep& Step = Ref.Steps[StepIndex];
		if (Used < 0)
		{
			OutError = FString::Printf(TEXT("%s: %s"), *Prefix(Ref, StepIndex), *Error);
			return EScenarioResolve::Error;
		}
		if (Used == 0)
		{
			OutError = Step.IsIndex() ? FString::Printf(TEXT("%s (%s) has no numbered children"),
			                                *Prefix(Ref, StepIndex), *Current->GetClass()->GetName())
			                          : FString::Printf(TEXT("%s (%s) has no child or object property named %s"),
			                                *Prefix(Ref, StepIndex), *Current->GetClass()->GetName(), *Step.Name);
			return EScenarioResolve::Error;
		}
		// Rules see all of Steps and know nothing of NumSteps, so one may consume past the limit:
		// from step 1 with 2 used and NumSteps 2, the result is 2, not 3.
		StepIndex = FMath::Min(StepIndex + Used, NumSteps);
		if (!IsLiving(Child))
		{
			// StepIndex has already moved, so the message includes the step that failed:
			// "Hud.Slots[5] is past the end" for three slots, "Hud.Player is null" for an empty
			// property.
			OutError = FString::Printf(TEXT("%s is %s"), *Prefix(Ref, StepIndex),
			    Child ? TEXT("destroyed") : (Step.IsIndex() || Used == 2 ? TEXT("past the end") : TEXT("null")));
			return EScenarioResolve::Gone;
		}
		Current = Child;
	}
	OutObject = Current;
	return EScenarioResolve::Found;
}

EScenarioResolve FScenarioResolver::ResolveObject(const FScenarioRef& Ref, UObject*& OutObject, FString& OutError) const
{
	return Walk(Ref, Ref.Steps.Num(), OutObject, OutError);
}

// Yields a property with its data or an object, never both. A reference ending in a name is walked
// to its owner first, where a property wins over a child of the same name.
EScenarioResolve FScenarioResolver::ResolveValue(
    const FScenarioRef& Ref, FScenarioValue& OutValue, FString& OutError) const
{
	OutValue = FScenarioValue();
	if (!Ref.EndsInName())
	{
		UObject* Object = nullptr;
		const EScenarioResolve Result = ResolveObject(Ref, Object, OutError);
		OutValue.Object = Object;
		return Result;
	}
	UObject* Owner = nullptr;
	const EScenarioResolve OwnerResult = Walk(Ref, Ref.Steps.Num() - 1, Owner, OutError);
	if (OwnerResult != EScenarioResolve::Found)
	{
		return OwnerResult;
	}
	const FString& Name = Ref.Steps.Last().Name;
	if (FProperty* Property = Owner->GetClass()->FindPropertyByName(FName(*Name)))
	{
		// A multicast delegate is passed over, so its name can still reach a child below.
		if (!CastField<FMulticastInlineDelegateProperty>(Property))
		{
			OutValue.Property = Property;
			// Points into the owner itself, so it is good only while the owner lives.
			OutValue.Data = Property->ContainerPtrToValuePtr<void>(Owner);
			return EScenarioResolve::Found;
		}
	}
	// Not a property: a child widget reached by name, compared as an object.
	UObject* Object = nullptr;
	FString ChildError;
	const EScenarioResolve Result = Walk(Ref, Ref.Steps.Num(), Object, ChildError);
	if (Result == EScenarioResolve::Error)
	{
		OutError = FString::Printf(TEXT("%s (%s) has no property or child named %s"), *Ref.WithoutLastStep().Source,
		    *Owner->GetClass()->GetName(), *Name);
		return Result;
	}
	// A child that is gone still counts as Found, with a null Object to compare and the reason in
	// OutError. Callers must therefore judge by the result, not by whether OutError is empty.
	OutError = ChildError;
	OutValue.Object = Object;
	return EScenarioResolve::Found;
}

bool FScenarioResolver::CallFunction(const FScenarioRef& Ref, const FString& FunctionName,
    const TArray<FScenarioLiteral>& Args, double FramesPerSecond, FScenarioValue& OutResult, FString& OutError) const
{
	OutResult = FScenarioValue();
	UObject* Object = nullptr;
	FString Error;
	if (ResolveObject(Ref, Object, Error) != EScenarioResolve::Found)
	{
		OutError = Error;
		return false;
	}
	UFunction* Function = Object->FindFunction(FName(*FunctionName));
	if (!Function)
	{
		OutError = FString::Printf(
		    TEXT("%s (%s) has no reflected function %s"), *Ref.Source, *Object->GetClass()->GetName(), *FunctionName);
		return false;
	}
	const TArray<FProperty*> Parameters = Function->GetParameters();
	auto Signature = [&]()
	{
		FString Text = FunctionName + TEXT("(");
		for (int32 Index = 0; Index < Parameters.Num(); ++Index)
		{
			Text += FString(Index ? TEXT(", ") : TEXT("")) + Parameters[Index]->GetCPPType() + TEXT(" ") +
			        Parameters[Index]->GetName();
		}
		return Text + TEXT(")");
	};
	// The count must match exactly; no defaults are filled in.
	if (Parameters.Num() != Args.Num())
	{
		OutError = FString::Printf(TEXT("%s takes %d argument%s, not %d: %s"), *FunctionName, Parameters.Num(),
		    Parameters.Num() == 1 ? TEXT("") : TEXT("s"), Args.Num(), *Signature());
		return false;
	}
	// Shared because the result's Data points into this block: Keep holds it after the function
	// returns.
	std::shared_ptr<FScenarioParams> Params = std::make_shared<FScenarioParams>(Function);
	// Every argument is converted before the call, so a bad one means the function does not run at
	// all.
	for (int32 Index = 0; Index < Args.Num(); ++Index)
	{
		FString ArgError;
		if (!ImportScenarioLiteral(Parameters[Index],
		        Parameters[Index]->ContainerPtrToValuePtr<void>(Params->GetData()), Args[Index], FramesPerSecond,
		        ArgError))
		{
			OutError = FString::Printf(
			    TEXT("argument %d (%s) of %s: %s"), Index + 1, *Parameters[Index]->GetName(), *Signature(), *ArgError);
			return false;
		}
	}
	Object->ProcessEvent(Function, Params->GetData());
	OutResult.Keep = Params;
	if (FProperty* Return = Function->GetReturnProperty())
	{
		OutResult.Property = Return;
		OutResult.Data = Return->ContainerPtrToValuePtr<void>(Params->GetData());
	}
	return true;
}

bool FScenarioResolver::SetProperty(const FScenarioRef& Ref, const FScenarioLiteral& Literal, double FramesPerSecond,
    FString& OutBefore, FString& OutAfter, FString& OutError) const
{
	FScenarioValue Value;
	if (ResolveValue(Ref, Value, OutError) != EScenarioResolve::Found)
	{
		return false;
	}
	if (!Value.IsProperty())
	{
		OutError = FString::Printf(TEXT("%s is a child widget, not a property to set"), *Ref.Source);
		return false;
	}
	// Taken before the import, which overwrites the very memory Value.Data points to.
	OutBefore = FormatScenarioValue(Value);
	if (!ImportScenarioLiteral(Value.Property, const_cast<void*>(Value.Data), Literal, FramesPerSecond, OutError))
	{
		return false;
	}
	OutAfter = FormatScenarioValue(Value);
	// A watcher of changes learns of the write as of any other.
	UObject* Owner = nullptr;
	FString Ignored;
	// The value carries no owner, so it is walked to again. A failure here is ignored because the
	// write has already happened.
	if (Walk(Ref, Ref.Steps.Num() - 1, Owner, Ignored) == EScenarioResolve::Found)
	{
		FObjectChangeNotes::NoteChanged(Owner);
	}
	return true;
}
