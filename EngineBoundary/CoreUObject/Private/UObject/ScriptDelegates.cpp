/*
 * Binds events to reflected functions by object and name, and runs them. A binding holds no
 * function pointer: the name is looked up on the target each time it is tested or run, so a dead
 * target or a missing function is passed over without an error. CheckBindable compares a
 * function's parameters with the event's arguments, and BroadcastNative depends on that match when
 * it copies the arguments into a fresh parameter block for each handler. Adding and broadcasting
 * also drop bindings that have become compactable.
 */
#include "UObject/ObjectPrivate.h"

using ScriptDelegatePrivate::EArgKind;
using ScriptDelegatePrivate::FArgInfo;

FName ScriptDelegatePrivate::GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	FString Name = FString(InMacroFunctionName).TrimStartAndEnd();
	FString Right;
	// Splitting at the last scope mark turns "&AMyActor::OnHit" into "OnHit", however many scopes
	// come before it.
	if (Name.Split(TEXT("::"), nullptr, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
	{
		Name = Right;
	}
	// Needed for a name written without a scope, such as "&OnHit", where the split finds nothing
	// to cut.
	Name.RemoveFromStart(TEXT("&"));
	return FName(*Name.TrimStartAndEnd());
}

// [SECTION] One binding

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName) != nullptr;
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	// The null test matters because a dead binding also resolves to null and would otherwise match
	// a null argument.
	return InUserObject && Object.Get(true) == InUserObject;
}

// A live target that lacks the named function does not count, so such a binding stays in the list
// although IsBound is false for it.
bool FScriptDelegate::IsCompactable() const
{
	return FunctionName.IsNone() || !Object.Get(true);
}

UObject* FScriptDelegate::GetUObject() const
{
	return Object.Get();
}

UObject* FScriptDelegate::GetUObjectEvenIfUnreachable() const
{
	return Object.Get(true);
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = NAME_None;
}

// Parms goes to the function as it is, with no check of count or types, so the caller must lay it
// out as the bound function expects.
void FScriptDelegate::ProcessDelegate(void* Parms) const
{
	UObject* Target = Object.Get();
	if (!Target)
	{
		return;
	}
	if (UFunction* Function = Target->FindFunction(FunctionName))
	{
		Target->ProcessEvent(Function, Parms);
	}
}

// [SECTION] Argument copying

namespace
{
	/** Whether a broadcast argument of this kind can be written into the parameter. */
	bool CanTake(const FProperty* Property, const FArgInfo& Arg)
	{
		switch (Arg.Kind)
		{
			case EArgKind::Bool:
				return CastField<FBoolProperty>(Property) != nullptr;
			case EArgKind::SignedInt:
			case EArgKind::UnsignedInt:
				// The sizes must be equal because WriteArg copies integers without converting
				// them. Signedness is not compared: a uint32 argument fits an int32 parameter.
				return (CastField<FIntProperty>(Property) || CastField<FInt64Property>(Property) ||
				           CastField<FUInt32Property>(Property) || CastField<FByteProperty>(Property) ||
				           CastField<FInt8Property>(Property) || CastField<FInt16Property>(Property) ||
				           CastField<FUInt16Property>(Property) || CastField<FUInt64Property>(Property)) &&
				       Property->ElementSize == Arg.Size;
			case EArgKind::Float:
				return CastField<FFloatProperty>(Property) != nullptr;
			case EArgKind::Double:
				return CastField<FDoubleProperty>(Property) != nullptr;
			case EArgKind::Enum:
				return CastField<FByteProperty>(Property) || CastField<FEnumProperty>(Property) ||
				       (CastField<FIntProperty>(Property) && Arg.Size == 4);
			case EArgKind::String:
				return CastField<FStrProperty>(Property) != nullptr;
			case EArgKind::Name:
				return CastField<FNameProperty>(Property) != nullptr;
			case EArgKind::Text:
				return CastField<FTextProperty>(Property) != nullptr;
			case EArgKind::Object:
				return CastField<FObjectProperty>(Property) != nullptr;
			case EArgKind::Other:
				return Property->ElementSize == Arg.Size;
		}
		return false;
	}

	// Sizes 1, 2 and 4 are read at their own width; any other size is read as 8 bytes.
	int64 ReadInteger(const void* Value, int32 Size, bool bSigned)
	{
		switch (Size)
		{
			case 1:
				return bSigned ? *(const int8*)Value : *(const uint8*)Value;
			case 2:
				return bSigned ? *(const int16*)Value : *(const uint16*)Value;
			case 4:
				return bSigned ? *(const int32*)Value : *(const uint32*)Value;
			default:
				return *(const int64*)Value;
		}
	}

	// Call it only for a pair that CanTake accepted: the bool case uses its cast result without a
	// null test. Dest must already hold a constructed value.
	void WriteArg(const FProperty* Property, void* Dest, const void* Src, const FArgInfo& Arg)
	{
		switch (Arg.Kind)
		{
			case EArgKind::Bool:
				CastField<FBoolProperty>(Property)->SetPropertyValue(Dest, *(const bool*)Src);
				break;
			case EArgKind::Enum:
			{
				// Reading a byte as signed loses nothing for a byte parameter: 200 is read as -56,
				// and the cast to uint8 gives 200 again.
				const int64 Value = ReadInteger(Src, Arg.Size, true);
				if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
				{
					EnumProperty->SetValue(Dest, Value);
				}
				else if (CastField<FByteProperty>(Property))
				{
					*(uint8*)Dest = (uint8)Value;
				}
				else
				{
					*(int32*)Dest = (int32)Value;
				}
				break;
			}
			default:
				Property->CopySingleValue(Dest, Src);
				break;
		}
	}
}

// [SECTION] Invocation list

bool FMulticastScriptDelegate::IsBound() const
{
	// A list with entries can still be unbound, since each one needs a live target that has the
	// function.
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBound())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetFunctionName() == InFunctionName && Delegate.IsBoundToObject(InObject))
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& Delegate) const
{
	return InvocationList.Contains(Delegate);
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	// Duplicates are accepted here, and each copy runs once per broadcast.
	CompactInvocationList();
	InvocationList.Add(Delegate);
}

bool FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
	CompactInvocationList();
	if (Contains(Delegate))
	{
		return false;
	}
	InvocationList.Add(Delegate);
	return true;
}

void FMulticastScriptDelegate::ReportDuplicateBinding(const FScriptDelegate& Delegate, const ANSICHAR* CallSite) const
{
	// The unreachable lookup lets the message name the class even when the plain lookup would give
	// null.
	const UObject* Target = Delegate.GetUObjectEvenIfUnreachable();
	const FString Handler = FString::Printf(
	    TEXT("%s::%s"), Target ? *Target->GetClass()->GetName() : TEXT("None"), *Delegate.GetFunctionName().ToString());
	// Like an ensure, the warning comes once for each place in the code; without one, once for each handler.
	static TArray<FString> Reported;
	// The list of keys is shared by all events. Without a call site, two objects of one class
	// binding the same function share a key, so only the first is reported.
	const FString Key = CallSite ? FString(CallSite) : Handler;
	if (Reported.Contains(Key))
	{
		return;
	}
	Reported.Add(Key);
	UE_LOG(LogUObject, Warning,
	    TEXT("AddDynamic binds %s to an event that already holds it: it now runs twice for each broadcast "
	         "(AddUniqueDynamic would ignore the duplicate)%s%s"),
	    *Handler, CallSite ? TEXT(", at ") : TEXT(""), CallSite ? *FString(CallSite) : TEXT(""));
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// One binding: of a handler added twice, one is left, as in the engine.
	const int32 Found = InvocationList.IndexOfByPredicate([InObject, InFunctionName](const FScriptDelegate& Delegate)
	    { return Delegate.GetFunctionName() == InFunctionName && Delegate.IsBoundToObject(InObject); });
	if (Found != INDEX_NONE)
	{
		InvocationList.RemoveAt(Found);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
	const int32 Found = InvocationList.Find(Delegate);
	if (Found != INDEX_NONE)
	{
		InvocationList.RemoveAt(Found);
	}
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	// Matches on the object alone, whatever the function; a null Object removes nothing.
	InvocationList.RemoveAll([Object](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
}

void FMulticastScriptDelegate::CompactInvocationList() const
{
	InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsCompactable(); });
}

// Add and AddUnique do not call this, so the check has to be made before a binding is added.
bool FMulticastScriptDelegate::CheckBindable(
    const UObject* InObject, FName InFunctionName, const FArgInfo* Args, int32 NumArgs)
{
	if (!InObject)
	{
		UE_LOG(LogUObject, Error, TEXT("Cannot bind %s to an event: no object"), *InFunctionName.ToString());
		return false;
	}
	UFunction* Function = InObject->FindFunction(InFunctionName);
	if (!Function)
	{
		UE_LOG(LogUObject, Error,
		    TEXT("Cannot bind an event to %s::%s: the class has no reflected function of that name"),
		    *InObject->GetClass()->GetName(), *InFunctionName.ToString());
		return false;
	}
	const TArray<FProperty*> Parameters = Function->GetParameters();
	// A return value is refused even when the parameter count fits, as a broadcast has no use for
	// a result.
	if (Parameters.Num() != NumArgs || Function->GetReturnProperty())
	{
		UE_LOG(LogUObject, Error, TEXT("Cannot bind an event to %s::%s: it takes %d parameters%s, the event passes %d"),
		    *InObject->GetClass()->GetName(), *InFunctionName.ToString(), Parameters.Num(),
		    Function->GetReturnProperty() ? TEXT(" and returns a value") : TEXT(""), NumArgs);
		return false;
	}
	for (int32 Index = 0; Index < NumArgs; ++Index)
	{
		if (!CanTake(Parameters[Index], Args[Index]))
		{
			UE_LOG(LogUObject, Error,
			    TEXT("Cannot bind an event to %s::%s: parameter %s (%s) does not match the event"),
			    *InObject->GetClass()->GetName(), *InFunctionName.ToString(), *Parameters[Index]->GetName(),
			    *Parameters[Index]->GetCPPType());
			return false;
		}
	}
	return true;
}

void FMulticastScriptDelegate::BroadcastNative(const void* const* ArgValues, const FArgInfo* Args, int32 NumArgs) const
{
	// A snapshot: handlers may bind, unbind or destroy while the event runs.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	// A handler added during the loop waits for the next broadcast, while one removed during it
	// still runs this time if its target is alive.
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		UObject* Target = Delegate.GetUObject();
		if (!Target)
		{
			continue;
		}
		UFunction* Function = Target->FindFunction(Delegate.GetFunctionName());
		if (!Function)
		{
			continue;
		}
		const TArray<FProperty*> Parameters = Function->GetParameters();
		// Only the count is tested again here; the types rest on CheckBindable having passed for
		// the same argument list.
		if (Parameters.Num() != NumArgs)
		{
			continue;
		}
		TArray<uint8> Buffer;
		// The 16 spare bytes leave room for rounding the start up by at most 15. Data at an
		// address ending in hex 8 moves forward 8 bytes, to one ending in 0.
		Buffer.SetNumZeroed(FMath::Max<int32>(Function->ParmsSize, 1) + 16);
		// Keep the parameter struct aligned like the struct the entry point was generated for.
		uint8* Parms = (uint8*)(((UPTRINT)Buffer.GetData() + 15) & ~(UPTRINT)15);
		// Parameters such as strings must be constructed before WriteArg assigns to them.
		Function->InitializeStruct(Parms);
		for (int32 Index = 0; Index < NumArgs; ++Index)
		{
			WriteArg(Parameters[Index], Parameters[Index]->ContainerPtrToValuePtr<void>(Parms), ArgValues[Index],
			    Args[Index]);
		}
		Target->ProcessEvent(Function, Parms);
		// Freeing Buffer releases only raw bytes, so the parameter values need destroying first.
		// Changes a handler made to them are lost, and the next handler starts from the original
		// arguments.
		Function->DestroyStruct(Parms);
	}
	// Done after the loop, so targets destroyed by the handlers are cleared out too.
	CompactInvocationList();
}
