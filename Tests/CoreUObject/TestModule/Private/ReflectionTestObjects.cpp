/*
 * Leaves a trace of each handler call for tests to read: a count in Calls under the handler's name
 * and, except in HandleFloat, the argument received. BindAll subscribes an object to its own three
 * events, so a broadcast ends in those counts. The child class reports its native pointer to the
 * collector.
 */
#include "ReflectionTestObjects.h"

UReflectionTestObject::UReflectionTestObject(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Label = TEXT("Default label");
	Ratio = 0.5f;
}

void UReflectionTestObject::ScriptCallable(const FString& InPath)
{
	++Calls.FindOrAdd(TEXT("ScriptCallable"));
	LastString = InPath;
}

bool UReflectionTestObject::TakePath(const FString& InPath)
{
	++Calls.FindOrAdd(TEXT("TakePath"));
	LastString = InPath;
	// An empty path gives false, so the result depends on the argument that arrived.
	return !InPath.IsEmpty();
}

FString UReflectionTestObject::Describe(int32 Number, float Scale) const
{
	// Being const, it cannot count itself in Calls; the returned text is its only trace.
	return FString::Printf(TEXT("%d*%.1f"), Number, Scale);
}

void UReflectionTestObject::HandleEvent()
{
	++Calls.FindOrAdd(TEXT("HandleEvent"));
}

void UReflectionTestObject::HandleBool(bool bValue)
{
	++Calls.FindOrAdd(TEXT("HandleBool"));
	bLastBool = bValue;
}

void UReflectionTestObject::HandleSelection(FString SelectedItem, EReflectionTestKind::Type SelectionType)
{
	++Calls.FindOrAdd(TEXT("HandleSelection"));
	LastString = SelectedItem;
	LastKind = (int32)SelectionType;
}

void UReflectionTestObject::HandleFloat(float Value)
{
	++Calls.FindOrAdd(TEXT("HandleFloat"));
}

void UReflectionTestObject::BindAll()
{
	// AddDynamic accepts duplicates, so a second BindAll would make each handler run twice per
	// broadcast.
	OnSomething.AddDynamic(this, &UReflectionTestObject::HandleEvent);
	OnToggled.AddDynamic(this, &UReflectionTestObject::HandleBool);
	OnSelected.AddDynamic(this, &UReflectionTestObject::HandleSelection);
}

void UReflectionTestChild::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UReflectionTestChild* This = (UReflectionTestChild*)InThis;
	Collector.AddReferencedObject(This->NativelyHeld, This);
	Super::AddReferencedObjects(InThis, Collector);
}
