/*
 * Gives the host tests functions with visible effects: TakePath, SetMood and Touch log their names
 * in Calls, while Describe and GetSpan only return values.
 */
#include "HostTestObjects.h"

FString UHostTestObject::Describe(int32 Number, float Scale) const
{
	return FString::Printf(TEXT("%d*%g"), Number, Scale);
}

bool UHostTestObject::TakePath(const FString& InPath)
{
	Calls.Add(TEXT("TakePath"));
	Label = InPath;
	return !InPath.IsEmpty();
}

FTimespan UHostTestObject::GetSpan() const
{
	return Span;
}

void UHostTestObject::SetMood(EHostTestMood InMood)
{
	Calls.Add(TEXT("SetMood"));
	Mood = InMood;
}

void UHostTestObject::Touch()
{
	Calls.Add(TEXT("Touch"));
}
