// Reflected widgets for the UMG tests: they bind the controls of their layout by name, as the
// plug-in's widgets do, and record every event they hear in one log the tests read.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Components/ActorComponent.h"
#include "Input/Events.h"
#include "Layout/Geometry.h"
#include "Rendering/SlateBrushSource.h"
#include "Rendering/SlateImage.h"
#include "Styling/SlateBrush.h"
#include "Types/SlateEnums.h"
#include "TestWidgets.generated.h"

class UButton;
class UCheckBox;
class UComboBoxString;
class USlider;
class UTextBlock;

/** Records native and blueprint-style events (the reflected Construct, Tick, OnMouseEnter... functions). */
UCLASS()
class UMGTESTMODULE_API UTestEventWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	/**
	 * Every event heard, in order, e.g. "NativeOnInitialized", "NativePreConstruct", "NativeConstruct",
	 * "Construct", "Clicked", "CheckStateChanged:true".
	 */
	TArray<FString> EventLog;
	/** Whether the native handlers call the base class (which raises the blueprint events). */
	bool bCallSuper = true;
	int32 TickCount = 0;
	float LastTickDeltaTime = 0.0f;
	FVector2D LastCursorDelta = FVector2D(0.0f, 0.0f);
	FGeometry LastMouseGeometry;

	UPROPERTY(EditAnywhere, Category = Test)
	FString Greeting = TEXT("Hello");

	UPROPERTY(EditAnywhere, Category = Test)
	int32 Counter = 0;

	/** Events of Widget (a button, check box, slider or combo box) go to the handlers below. */
	void ListenTo(UWidget* Widget);
	/** Log entries that start with Prefix. */
	int32 CountEvents(const FString& Prefix) const;

	UFUNCTION()
	void HandleClicked();

	UFUNCTION()
	void HandleCheckStateChanged(bool bIsChecked);

	UFUNCTION()
	void HandleValueChanged(float Value);

	UFUNCTION()
	void HandleCaptureBegin();

	UFUNCTION()
	void HandleCaptureEnd();

	UFUNCTION()
	void HandleSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType);

	// Named as the blueprint events the base class raises.
	UFUNCTION()
	void Construct();

	UFUNCTION()
	void Destruct();

	UFUNCTION()
	void Tick(FGeometry MyGeometry, float InDeltaTime);

	UFUNCTION()
	void OnMouseEnter(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

	UFUNCTION()
	void OnMouseLeave(const FPointerEvent& MouseEvent);

	UFUNCTION()
	void OnMouseMove(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

protected:
	void NativeOnInitialized() override;
	void NativePreConstruct() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
};

/** Binds four controls of its layout by name and listens to them from its construction on. */
UCLASS()
class UMGTESTMODULE_API UTestControlsWidget : public UTestEventWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(meta = (BindWidget))
	UButton* TestButton = nullptr;

	UPROPERTY(meta = (BindWidget))
	UCheckBox* TestCheckBox = nullptr;

	UPROPERTY(meta = (BindWidget))
	USlider* TestSlider = nullptr;

	UPROPERTY(meta = (BindWidget))
	UComboBoxString* TestCombo = nullptr;

	UPROPERTY(meta = (BindWidgetOptional))
	UTextBlock* OptionalLabel = nullptr;

protected:
	void NativeConstruct() override;
};

/** A property of each kind that class defaults set: string and number (inherited), references and a struct. */
UCLASS()
class UMGTESTMODULE_API UTestDefaultsWidget : public UTestEventWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = Test)
	UObject* Asset = nullptr;

	UPROPERTY(EditAnywhere, Category = Test)
	UClass* AnyClass = nullptr;

	UPROPERTY(EditAnywhere, Category = Test)
	TSubclassOf<UUserWidget> EntryClass;

	UPROPERTY(EditAnywhere, Category = Test)
	FSlateBrush Picture;
};

/** Counts a time down to zero in its own tick, in a member the engine does not see, as a widget's native code may. */
UCLASS()
class UMGTESTMODULE_API UTestCountdownWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	float RemainingSeconds = 0.0f;

protected:
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};

/** A brush resource that makes a grey picture when drawn and counts the draws that asked for it. */
UCLASS()
class UMGTESTMODULE_API UTestBrushSource : public UObject, public ISlateBrushSource
{
	GENERATED_BODY()

public:
	int32 DrawCount = 0;

	const FSlateImage* GetBrushImage(int32 DrawWidth, int32 DrawHeight) override;

private:
	FSlateImage Picture;
};

/** Ticks with its world; counts the ticks. */
UCLASS()
class UMGTESTMODULE_API UTestTickComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTestTickComponent(const FObjectInitializer& ObjectInitializer);

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	int32 TickCount = 0;
	float TickedTime = 0.0f;
};
