// The call frame of reflected functions and the native function pointer type.
#pragma once

#include "CoreMinimal.h"

class UObject;
class UFunction;
class FProperty;
struct FFrame;

#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM

typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& TheStack, RESULT_DECL);

struct FNameNativePtrPair
{
	const char* NameUTF8;
	FNativeFuncPtr Pointer;
};

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

/**
 * The frame a native entry point reads its parameters from. Called from native code (ProcessEvent)
 * there is no bytecode: parameters are read in order from the parameter struct at Locals.
 */
struct COREUOBJECT_API FFrame
{
	UFunction* Node;
	UObject* Object;
	uint8* Code = nullptr;
	uint8* Locals;
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;
	int32 NextParameterIndex = 0;

	FFrame(UObject* InObject, UFunction* InNode, void* InLocals);

	template<class TProperty>
	void StepCompiledIn(void* Result)
	{
		StepCompiledInValue(Result);
	}
	template<class TProperty, typename TNativeType>
	TNativeType& StepCompiledInRef(void* TemporaryBuffer)
	{
		return *(TNativeType*)StepCompiledInReference(TemporaryBuffer);
	}

	/** Copies the next parameter into Result (a bool as a 32-bit word) and moves past it. */
	void StepCompiledInValue(void* Result);
	/** The next parameter's address in the parameter struct, so the callee writes back to the caller. */
	void* StepCompiledInReference(void* TemporaryBuffer);
};
