// Reflected objects for the host's reference and value tests: one member of each kind a scenario reaches.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "UObject/Object.h"
#include "HostTestObjects.generated.h"

UENUM()
enum class EHostTestMood : uint8
{
	Calm,
	Busy,
	Done
};

UCLASS()
class HOSTTESTMODULE_API UHostTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString Label;

	UPROPERTY()
	FName Tag;

	UPROPERTY()
	int32 Count;

	UPROPERTY()
	float Ratio;

	UPROPERTY()
	bool bFlag;

	UPROPERTY()
	FTimespan Span;

	UPROPERTY()
	EHostTestMood Mood;

	UPROPERTY()
	FVector2D Size;

	UPROPERTY()
	UHostTestObject* Child;

	UPROPERTY()
	TArray<UHostTestObject*> Children;

	UPROPERTY()
	TArray<FString> Words;

	/** Calls of the functions below, by name. */
	TArray<FString> Calls;

	UFUNCTION()
	FString Describe(int32 Number, float Scale) const;

	UFUNCTION()
	bool TakePath(const FString& InPath);

	UFUNCTION()
	FTimespan GetSpan() const;

	UFUNCTION()
	void SetMood(EHostTestMood InMood);

protected:
	/** Protected: a scenario calls functions whatever their access. */
	UFUNCTION()
	void Touch();
};
