// Golden-test input: a private header with a plain-C++ enum and a default constructor.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LocalNotes.generated.h"

UENUM()
enum ENoteKind : uint8
{
	Plain,
	Urgent
};

UCLASS(Transient, NotPlaceable)
class ULocalNotes : public UObject
{
	GENERATED_BODY()

public:
	ULocalNotes();

	UPROPERTY()
	TEnumAsByte<ENoteKind> Kind;
};
