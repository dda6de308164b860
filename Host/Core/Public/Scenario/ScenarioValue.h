// Scenario literals as property values: writing them, comparing with them, and showing values in the trace.
#pragma once

#include "CoreMinimal.h"
#include "Scenario/ScenarioLanguage.h"

#include <memory>

class FProperty;
class UFunction;
class UObject;

/** A function's parameter memory, laid out as its parameter struct; destroyed with its values. */
class FScenarioParams
{
public:
	explicit FScenarioParams(UFunction* InFunction);
	~FScenarioParams();
	FScenarioParams(const FScenarioParams&) = delete;
	FScenarioParams& operator=(const FScenarioParams&) = delete;

	UFunction* GetFunction() const { return Function; }
	uint8* GetData() { return Memory.GetData(); }

private:
	UFunction* Function;
	TArray<uint8> Memory;
};

/** What a reference reached: a property's value (in an object or a function's result) or an object itself. */
struct FScenarioValue
{
	/** With Data: a property value. Null for an object reached as a whole. */
	const FProperty* Property = nullptr;
	const void* Data = nullptr;
	UObject* Object = nullptr;
	/** Keeps a function's result alive. */
	std::shared_ptr<FScenarioParams> Keep;

	bool IsProperty() const { return Property != nullptr; }
};

/**
 * Writes Literal into a value of Property (a property of an object, or a parameter). Frames are turned
 * into seconds at FramesPerSecond. False with OutError naming the expected and the given type.
 */
bool ImportScenarioLiteral(
    const FProperty* Property, void* Data, const FScenarioLiteral& Literal, double FramesPerSecond, FString& OutError);

/** A value as the trace shows it, in the language's own notation where it has one ("text", true, 00:00:02.000). */
FString FormatScenarioValue(const FProperty* Property, const void* Data);
FString FormatScenarioValue(const FScenarioValue& Value);
FString FormatScenarioObject(const UObject* Object);
/**
 * A number as the trace shows it: the shortest text that the scenario language reads back as the
 * same float (or double), so that two values print alike only when they are equal.
 */
FString FormatScenarioFloat(float Value);
FString FormatScenarioDouble(double Value);

/**
 * Whether "Actual OP Expected" holds. == and != work on every value; <, > and ~= on numbers and
 * times (and < > on strings); ~= allows 0.001 for numbers and one frame at FramesPerSecond for times.
 * False with OutError when the comparison means nothing (a bool against a string, ~= on text, ...).
 */
bool CompareScenarioValue(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected,
    double FramesPerSecond, bool& bOutHolds, FString& OutError);

/** "Actual OP Expected" for two numbers, as CompareScenarioValue compares a number property. */
bool CompareScenarioNumbers(double Actual, EScenarioOp Op, double Expected);

/** The property is a FTimespan. */
bool IsTimespanProperty(const FProperty* Property);
