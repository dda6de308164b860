// Calling reflected functions: the frame native entry points read from, and ProcessEvent.
#include "UObject/ObjectChangeNotes.h"
#include "UObject/ObjectPrivate.h"

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals)
    : Node(InNode), Object(InObject), Locals((uint8*)InLocals)
{
}

namespace
{
	// Rescans the parameters on each call, counting inputs until it reaches NextParameterIndex.
	// With the index at 1, the first input is passed over, the second is returned and the index
	// becomes 2. The return parameter is not counted.
	FProperty* NextParameter(FFrame& Stack)
	{
		int32 Seen = 0;
		for (FProperty* Property : Stack.Node->GetOwnProperties())
		{
			if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				if (Seen++ == Stack.NextParameterIndex)
				{
					++Stack.NextParameterIndex;
					return Property;
				}
			}
		}
		return nullptr;
	}
}

void FFrame::StepCompiledInValue(void* Result)
{
	FProperty* Property = NextParameter(*this);
	checkf(Property, TEXT("An entry point read more parameters than its function has"));
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Locals + Property->GetOffset_ForInternal();
	// A null Result steps past the parameter without copying it.
	if (Result)
	{
		Property->CopyCompleteValueToScriptVM(Result, MostRecentPropertyAddress);
	}
}

void* FFrame::StepCompiledInReference(void* TemporaryBuffer)
{
	FProperty* Property = NextParameter(*this);
	checkf(Property, TEXT("An entry point read more parameters than its function has"));
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Locals + Property->GetOffset_ForInternal();
	// Points straight into the caller's parameter block, so what the function writes through the
	// reference is visible to the caller; TemporaryBuffer is not needed.
	return MostRecentPropertyAddress;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function)
	{
		return;
	}
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		UE_LOG(LogUObject, Warning, TEXT("Not calling %s on %s: the object is being destroyed"), *Function->GetName(),
		    *GetName());
		return;
	}
	if (Function->ParmsSize > 0 && !Parms)
	{
		UE_LOG(LogUObject, Error, TEXT("Calling %s on %s without its parameters"), *Function->GetName(), *GetName());
		return;
	}
	if (!Function->Func)
	{
		// An event no one implemented: nothing runs, as for a blueprint event without a graph.
		return;
	}
	// The function's code may write this object's state.
	FObjectChangeNotes::NoteChanged(this);
	// Parms serves as the frame's locals without a copy, so it must stay alive until Invoke
	// returns.
	FFrame Stack(this, Function, Parms);
	// An offset of 0xFFFF marks a function without a return value; otherwise the result is written
	// into Parms at that offset, where the caller reads it.
	void* ReturnValue = Function->ReturnValueOffset != 0xFFFF ? (uint8*)Parms + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, Stack, ReturnValue);
}
