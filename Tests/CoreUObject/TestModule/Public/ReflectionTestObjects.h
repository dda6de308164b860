// Reflected classes the object-system tests exercise: every kind of member the boundary reflects.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ReflectionTestObjects.generated.h"

UENUM()
enum class EReflectionTestMode : uint8
{
	Idle,
	Busy UMETA(DisplayName = "Working"),
	Done = 5
};

UENUM()
namespace EReflectionTestKind
{
	enum Type
	{
		First,
		Second,
		Third
	};
}

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FReflectionTestEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FReflectionTestBoolEvent, bool, bValue);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
    FReflectionTestSelectionEvent, FString, Item, EReflectionTestKind::Type, Kind);

/**
 * An object with a member of each reflected kind.
 * Second line of the note.
 */
UCLASS()
class COREUOBJECTTESTMODULE_API UReflectionTestObject : public UObject
{
	GENERATED_BODY()

public:
	UReflectionTestObject(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, Category = "Test")
	FString Label;

	UPROPERTY()
	int32 Count;

	UPROPERTY()
	float Ratio;

	UPROPERTY()
	bool bFlag;

	UPROPERTY()
	uint32 bBitA : 1;

	UPROPERTY()
	uint32 bBitB : 1;

	UPROPERTY()
	FTimespan Span;

	UPROPERTY()
	EReflectionTestMode Mode;

	UPROPERTY()
	TEnumAsByte<EReflectionTestKind::Type> Kind;

	UPROPERTY()
	UReflectionTestObject* Child;

	UPROPERTY()
	TArray<UReflectionTestObject*> Children;

	UPROPERTY()
	TWeakObjectPtr<UReflectionTestObject> WeakFriend;

	UPROPERTY(BlueprintAssignable)
	FReflectionTestEvent OnSomething;

	UPROPERTY(BlueprintAssignable)
	FReflectionTestBoolEvent OnToggled;

	UPROPERTY(BlueprintAssignable)
	FReflectionTestSelectionEvent OnSelected;

	/** Not reflected: the collector must not see it. */
	UReflectionTestObject* Hidden = nullptr;

	/** Counts calls of each handler, by name. */
	TMap<FString, int32> Calls;
	FString LastString;
	bool bLastBool = false;
	int32 LastKind = -1;

	/** Callable from scripts. */
	UFUNCTION(BlueprintCallable, Category = "TestCategory")
	void ScriptCallable(const FString& InPath);

	UFUNCTION()
	bool TakePath(const FString& InPath);

	UFUNCTION()
	FString Describe(int32 Number, float Scale) const;

protected:
	UFUNCTION()
	void HandleEvent();

	UFUNCTION()
	void HandleSelection(FString SelectedItem, EReflectionTestKind::Type SelectionType);

public:
	UFUNCTION()
	void HandleBool(bool bValue);

	UFUNCTION()
	void HandleFloat(float Value);

	void BindAll();
};

UCLASS()
class COREUOBJECTTESTMODULE_API UReflectionTestChild : public UReflectionTestObject
{
	GENERATED_BODY()

public:
	/** Held natively, reported through AddReferencedObjects. */
	UObject* NativelyHeld = nullptr;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
