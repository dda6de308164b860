// Listens on one event (a dynamic multicast delegate) of an object on screen, so that the trace can
// say which handlers ran. Bound by name like any handler, after the handlers the game bound.
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"
#include "UObject/Object.h"
#include "ScenarioProbe.generated.h"

UCLASS()
class COURSEREELHOST_API UScenarioProbe : public UObject
{
	GENERATED_BODY()

public:
	/** The object whose event this probe hears, and the event's property name. */
	TWeakObjectPtr<UObject> Source;
	FName EventName;

	/** The probe's handler that fits an event with these parameters, or NAME_None when none does. */
	static FName FindHandlerFor(const TArray<FProperty*>& EventParameters);

	UFUNCTION()
	void OnEvent();

	UFUNCTION()
	void OnBool(bool bValue);

	UFUNCTION()
	void OnFloat(float Value);

	UFUNCTION()
	void OnString(FString Value);

	UFUNCTION()
	void OnSelection(FString Item, ESelectInfo::Type SelectionType);

private:
	void Heard(const FString& Arguments);
};
