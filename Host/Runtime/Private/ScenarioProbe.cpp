// Probes on the events of what the screen shows.
#include "ScenarioProbe.h"

#include "Scenario/ScenarioLanguage.h"
#include "ScenarioObserver.h"
#include "UObject/UnrealType.h"

// Listens to events and passes their arguments on as text. FindHandlerFor compares the parameter
// types with those the handlers take and gives the name to bind, or no name when none fits.
// Whichever handler runs, it ends in Heard, which calls the current observer or does nothing
// without one.
FName UScenarioProbe::FindHandlerFor(const TArray<FProperty*>& EventParameters)
{
	const int32 Num = EventParameters.Num();
	if (Num == 0)
	{
		return FName(TEXT("OnEvent"));
	}
	const bool bFirstString = CastField<FStrProperty>(EventParameters[0]) != nullptr;
	if (Num == 1)
	{
		if (CastField<FBoolProperty>(EventParameters[0]))
		{
			return FName(TEXT("OnBool"));
		}
		if (CastField<FFloatProperty>(EventParameters[0]))
		{
			return FName(TEXT("OnFloat"));
		}
		return bFirstString ? FName(TEXT("OnString")) : FName();
	}
	const FByteProperty* Byte = Num == 2 ? CastField<FByteProperty>(EventParameters[1]) : nullptr;
	// The enum's name is checked because a byte alone could be any number, and OnSelection would
	// print it as a way of selecting.
	if (bFirstString && Byte && Byte->Enum && Byte->Enum->GetName() == TEXT("ESelectInfo"))
	{
		return FName(TEXT("OnSelection"));
	}
	return FName();
}

void UScenarioProbe::OnEvent()
{
	Heard(FString());
}

void UScenarioProbe::OnBool(bool bValue)
{
	Heard(bValue ? TEXT("true") : TEXT("false"));
}

void UScenarioProbe::OnFloat(float Value)
{
	Heard(FString::Printf(TEXT("%g"), Value));
}

void UScenarioProbe::OnString(FString Value)
{
	Heard(QuoteScenarioString(Value));
}

void UScenarioProbe::OnSelection(FString Item, ESelectInfo::Type SelectionType)
{
	static const TCHAR* const Names[] = {
	    TEXT("OnKeyPress"), TEXT("OnNavigation"), TEXT("OnMouseClick"), TEXT("Direct")};
	const int32 Index = (int32)SelectionType;
	// A selection type of 2 prints OnMouseClick. Values outside 0 to 3 print "?", so the table is
	// not read past its ends.
	Heard(FString::Printf(
	    TEXT("%s, %s"), *QuoteScenarioString(Item), Index >= 0 && Index < 4 ? Names[Index] : TEXT("?")));
}

void UScenarioProbe::Heard(const FString& Arguments)
{
	if (FScenarioObserver* Observer = FScenarioObserver::GetCurrent())
	{
		Observer->OnProbeHeard(this, Arguments);
	}
}
