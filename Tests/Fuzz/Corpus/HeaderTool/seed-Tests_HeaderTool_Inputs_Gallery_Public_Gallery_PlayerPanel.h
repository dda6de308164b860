// Golden-test input: a widget from another module's base class, shaped like the plug-in's player.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Components/ComboBoxString.h"
#include "PlayerPanel.generated.h"

class UButton;

/**
 *
 */
UCLASS()
class GALLERY_API UPanelBase : public UUserWidget
{
	GENERATED_BODY()
};

/**
 * A player panel.
 *   Second line, indented.
 */
UCLASS()
class GALLERY_API UPlayerPanel : public UPanelBase
{
	GENERATED_BODY()

public:
	UPlayerPanel(const FObjectInitializer& ObjectInitializer);
	virtual ~UPlayerPanel();

	UFUNCTION(BlueprintCallable, Category = "Panel")
	void PlayByPath(const FString& InPath);

	UFUNCTION()
	bool IsPlaying() const;

protected:
	virtual void NativeConstruct();

	UFUNCTION()
	void ClickedCheckBox(bool ClickedWidget);

	UFUNCTION()
	void PlaySpeed(FString SelectedItem, ESelectInfo::Type SelectionType);

	/** Fired when the panel opens. */
	UPROPERTY()
	UWidget* OpenAnimation;

	UPROPERTY(BlueprintAssignable)
	UComboBoxString::FOnSelectionChangedEvent OnSpeedChosen;

private:
	UPROPERTY(meta = (BindWidget))
	UButton* PlayButton;

	UPROPERTY(meta = (BindWidget))
	UComboBoxString* ComboPlaySpeed;

	UPROPERTY(EditAnywhere, Category = "UI")
	FString MediaPath;

	float RemainingTime;
	bool bOpen;
};
