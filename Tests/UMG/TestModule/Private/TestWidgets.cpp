/*
 * Turns what a widget hears into text entries in one ordered log, so a test can check which events
 * arrived and in what order. Control delegates reach the log through handlers bound in ListenTo,
 * while engine callbacks enter through the native overrides, which note themselves first and then,
 * if bCallSuper is set, pass on to the base class that raises the reflected events. Small helpers
 * besides count down time, supply a brush image and count component ticks.
 */
#include "TestWidgets.h"

#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"

namespace
{
	// A value outside the four enumerators falls out of the switch and yields "?".
	FString SelectInfoName(ESelectInfo::Type SelectionType)
	{
		switch (SelectionType)
		{
			case ESelectInfo::OnKeyPress:
				return TEXT("OnKeyPress");
			case ESelectInfo::OnNavigation:
				return TEXT("OnNavigation");
			case ESelectInfo::OnMouseClick:
				return TEXT("OnMouseClick");
			case ESelectInfo::Direct:
				return TEXT("Direct");
		}
		return TEXT("?");
	}
}

// The first matching cast decides which delegates are bound; null or another kind of widget binds
// nothing. AddUniqueDynamic keeps a repeated call from binding a handler twice, which would log
// each event twice.
void UTestEventWidget::ListenTo(UWidget* Widget)
{
	if (UButton* Button = Cast<UButton>(Widget))
	{
		Button->OnClicked.AddUniqueDynamic(this, &UTestEventWidget::HandleClicked);
	}
	else if (UCheckBox* CheckBox = Cast<UCheckBox>(Widget))
	{
		CheckBox->OnCheckStateChanged.AddUniqueDynamic(this, &UTestEventWidget::HandleCheckStateChanged);
	}
	else if (USlider* Slider = Cast<USlider>(Widget))
	{
		Slider->OnValueChanged.AddUniqueDynamic(this, &UTestEventWidget::HandleValueChanged);
		Slider->OnMouseCaptureBegin.AddUniqueDynamic(this, &UTestEventWidget::HandleCaptureBegin);
		Slider->OnMouseCaptureEnd.AddUniqueDynamic(this, &UTestEventWidget::HandleCaptureEnd);
	}
	else if (UComboBoxString* Combo = Cast<UComboBoxString>(Widget))
	{
		Combo->OnSelectionChanged.AddUniqueDynamic(this, &UTestEventWidget::HandleSelectionChanged);
	}
}

// Matching is from the start of an entry and respects case: "Construct" does not count
// "NativeConstruct", while "CheckStateChanged" counts both the true and the false entries.
int32 UTestEventWidget::CountEvents(const FString& Prefix) const
{
	int32 Count = 0;
	for (const FString& Event : EventLog)
	{
		Count += Event.StartsWith(Prefix, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	return Count;
}

void UTestEventWidget::HandleClicked()
{
	EventLog.Add(TEXT("Clicked"));
}

void UTestEventWidget::HandleCheckStateChanged(bool bIsChecked)
{
	EventLog.Add(bIsChecked ? TEXT("CheckStateChanged:true") : TEXT("CheckStateChanged:false"));
}

void UTestEventWidget::HandleValueChanged(float Value)
{
	// Three fixed decimals make entries predictable: 0.5 is logged as "ValueChanged:0.500".
	EventLog.Add(FString::Printf(TEXT("ValueChanged:%.3f"), Value));
}

void UTestEventWidget::HandleCaptureBegin()
{
	EventLog.Add(TEXT("CaptureBegin"));
}

void UTestEventWidget::HandleCaptureEnd()
{
	EventLog.Add(TEXT("CaptureEnd"));
}

void UTestEventWidget::HandleSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	EventLog.Add(FString::Printf(TEXT("SelectionChanged:%s:%s"), *SelectedItem, *SelectInfoName(SelectionType)));
}

void UTestEventWidget::Construct()
{
	EventLog.Add(TEXT("Construct"));
}

void UTestEventWidget::Destruct()
{
	EventLog.Add(TEXT("Destruct"));
}

void UTestEventWidget::Tick(FGeometry MyGeometry, float InDeltaTime)
{
	EventLog.Add(FString::Printf(TEXT("Tick:%.3f"), InDeltaTime));
}

void UTestEventWidget::OnMouseEnter(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	EventLog.Add(TEXT("OnMouseEnter"));
}

void UTestEventWidget::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	EventLog.Add(TEXT("OnMouseLeave"));
}

void UTestEventWidget::OnMouseMove(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	EventLog.Add(TEXT("OnMouseMove"));
}

void UTestEventWidget::NativeOnInitialized()
{
	// Logged before the base call, so this entry precedes any the base class causes.
	EventLog.Add(TEXT("NativeOnInitialized"));
	if (bCallSuper)
	{
		Super::NativeOnInitialized();
	}
}

void UTestEventWidget::NativePreConstruct()
{
	EventLog.Add(TEXT("NativePreConstruct"));
	if (bCallSuper)
	{
		Super::NativePreConstruct();
	}
}

void UTestEventWidget::NativeConstruct()
{
	EventLog.Add(TEXT("NativeConstruct"));
	if (bCallSuper)
	{
		Super::NativeConstruct();
	}
}

void UTestEventWidget::NativeDestruct()
{
	EventLog.Add(TEXT("NativeDestruct"));
	if (bCallSuper)
	{
		Super::NativeDestruct();
	}
}

// Adds no log entry itself; a "Tick:" entry comes only from the reflected Tick.
void UTestEventWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	++TickCount;
	LastTickDeltaTime = InDeltaTime;
	if (bCallSuper)
	{
		Super::NativeTick(MyGeometry, InDeltaTime);
	}
}

void UTestCountdownWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (RemainingSeconds > 0.0f)
	{
		// The clamp stops an overshoot: 0.25 left and a step of 0.5 gives 0, not -0.25.
		RemainingSeconds = FMath::Max(0.0f, RemainingSeconds - InDeltaTime);
	}
}

FReply UTestEventWidget::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	LastCursorDelta = InMouseEvent.GetCursorDelta();
	LastMouseGeometry = InGeometry;
	EventLog.Add(FString::Printf(TEXT("NativeOnMouseMove:%g,%g"), LastCursorDelta.X, LastCursorDelta.Y));
	if (bCallSuper)
	{
		return Super::NativeOnMouseMove(InGeometry, InMouseEvent);
	}
	// Without the base call there is no reply to forward, so the move is reported as handled.
	return FReply::Handled();
}

void UTestEventWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	EventLog.Add(TEXT("NativeOnMouseEnter"));
	if (bCallSuper)
	{
		Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
	}
}

void UTestEventWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	EventLog.Add(TEXT("NativeOnMouseLeave"));
	if (bCallSuper)
	{
		Super::NativeOnMouseLeave(InMouseEvent);
	}
}

void UTestControlsWidget::NativeConstruct()
{
	// Clearing bCallSuper does not stop the binding below, as the flag is only tested inside this
	// parent call.
	Super::NativeConstruct();
	ListenTo(TestButton);
	ListenTo(TestCheckBox);
	ListenTo(TestSlider);
	ListenTo(TestCombo);
}

const FSlateImage* UTestBrushSource::GetBrushImage(int32 DrawWidth, int32 DrawHeight)
{
	++DrawCount;
	if (Picture.IsEmpty())
	{
		Picture.Init(2, 2, FColor(128, 128, 128, 255));
	}
	// Points into this object, so it is valid only while the object lives. The 2 x 2 picture is
	// made once, whatever draw size is asked for.
	return &Picture;
}

UTestTickComponent::UTestTickComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Without this flag the engine would not call TickComponent.
	PrimaryComponentTick.bCanEverTick = true;
}

void UTestTickComponent::TickComponent(
    float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	++TickCount;
	TickedTime += DeltaTime;
}
