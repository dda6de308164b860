// Follows scenario references from the named objects (or the viewport) to objects, property values
// and function results.
#pragma once

#include "CoreMinimal.h"
#include "Scenario/ScenarioLanguage.h"
#include "Scenario/ScenarioValue.h"
#include "UObject/GCObject.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <map>
#include <string>

class UObject;

/**
 * One way to step from an object to a child. Returns how many steps it used from StepIndex on: 0
 * when the step is not this rule's business (the next rule is asked), -1 with OutError when the step
 * is this rule's and fails. OutChild may be null (an empty slot, a null property): the reference is
 * then gone from there on.
 */
typedef int32 (*FScenarioStepRule)(
    UObject* Parent, const TArray<FScenarioRefStep>& Steps, int32 StepIndex, UObject*& OutChild, FString& OutError);

/** Steps through reflected object properties, and ".Array[N]" through arrays of objects. */
int32 StepThroughObjectProperty(
    UObject* Parent, const TArray<FScenarioRefStep>& Steps, int32 StepIndex, UObject*& OutChild, FString& OutError);

enum class EScenarioResolve : uint8
{
	Found, // the reference reaches a living object
	Gone,  // an object on the way is destroyed, null, or past the end of its list
	Error, // the reference is wrong: a name or property that is not there
};

class FScenarioResolver : public FGCObject
{
public:
	FScenarioResolver();

	/** Rules are asked in order; the object-property rule is there from the start, last. */
	void AddRuleFirst(FScenarioStepRule Rule);

	/** What viewport[N] counts: the viewport's user widgets in the order they were added. */
	void SetViewportSource(std::function<TArray<UObject*>()> InViewportSource) { ViewportSource = InViewportSource; }

	/** Names Object. A strong name keeps it alive (widget, create); a weak one does not (let). */
	void SetName(const FString& Name, UObject* Object, bool bStrong);
	/** The object a name holds now; null when the name is unknown or its object is gone. */
	UObject* FindName(const FString& Name) const;
	bool HasName(const FString& Name) const;
	/** Names of living objects, for showing objects in the trace by the names the scenario gave them. */
	TArray<TPair<FString, UObject*>> GetLivingNames() const;
	/** The same, in name order, without a copy of each name: Visit(const std::u16string& Name, UObject* Object). */
	template<typename FVisit>
	void ForEachLivingName(FVisit&& Visit) const
	{
		for (const auto& Named : Names)
		{
			if (UObject* Object = FindLiving(Named.second))
			{
				Visit(Named.first, Object);
			}
		}
	}
	void ResetNames();

	/** The whole reference as an object. */
	EScenarioResolve ResolveObject(const FScenarioRef& Ref, UObject*& OutObject, FString& OutError) const;

	/**
	 * REF.PROPERTY: the property of the object that the reference without its last step reaches, or
	 * when that object has no such property, the child object the whole reference reaches.
	 */
	EScenarioResolve ResolveValue(const FScenarioRef& Ref, FScenarioValue& OutValue, FString& OutError) const;

	/**
	 * Calls FunctionName on the object that Ref reaches, whatever the function's access, with the
	 * literals as its parameters. OutResult holds the return value (no property for a function that
	 * returns nothing). False with OutError for a missing object or function, a wrong number of
	 * arguments or an argument that does not fit its parameter.
	 */
	bool CallFunction(const FScenarioRef& Ref, const FString& FunctionName, const TArray<FScenarioLiteral>& Args,
	    double FramesPerSecond, FScenarioValue& OutResult, FString& OutError) const;

	/** Writes Literal into REF.PROPERTY; OutBefore and OutAfter show the value either side. */
	bool SetProperty(const FScenarioRef& Ref, const FScenarioLiteral& Literal, double FramesPerSecond,
	    FString& OutBefore, FString& OutAfter, FString& OutError) const;

	// FGCObject
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FScenarioResolver"); }

private:
	struct FNamedObject
	{
		FWeakObjectPtr Weak;
		UObject* Strong = nullptr;
	};

	EScenarioResolve Walk(const FScenarioRef& Ref, int32 NumSteps, UObject*& OutObject, FString& OutError) const;
	/** The object a name holds, null once it is gone. */
	static UObject* FindLiving(const FNamedObject& Named);

	TArray<FScenarioStepRule> Rules;
	std::function<TArray<UObject*>()> ViewportSource;
	/** Case-sensitive, as the parser checks names. */
	std::map<std::u16string, FNamedObject, std::less<>> Names;
};
