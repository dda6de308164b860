#pragma once

#include "CoreMinimal.h"
#include "Core/UI_TutoriaBase.h"
#include "Misc/Timespan.h"
#include "Types/SlateEnums.h"
#include "UI_TutoriaSystem.generated.h"

class UButton;
class UCheckBox;
class UComboBoxString;
class UImage;
class UMediaPlayer;
class UMediaSoundComponent;
class UProgressBar;
class USlider;
class UTextBlock;
class UWidgetAnimation;

/** Tutorial video player widget. The current version still has a known bug
 * Fix: hand the play list back to the embedded player when its viewport copy leaves the screen */
UCLASS()
class COURSEREEL_API UUI_TutoriaSystem : public UUI_TutoriaBase
{
	GENERATED_BODY()

public:
	UUI_TutoriaSystem(const FObjectInitializer& ObjectInitializer);

	void SetTutoriaType(ETutoriaType InTutoriaType);

protected:
	virtual void NativeConstruct() override;
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

	void PlayMedia(const FString& InPath, const FTimespan& InTime);

	UFUNCTION()
	void ActivationMovie();

	UFUNCTION()
	void ChangedValue(float InValue);

	UFUNCTION()
	void ChangedVoiceValue(float InValue);

	UFUNCTION()
	void ChangedVolumeValue(float InValue);

	UFUNCTION()
	void ClickedCheckBox(bool ClickedWidget);

	UFUNCTION()
	void ClickedCheckBoxScreen(bool ClickedWidget);

	UFUNCTION()
	void ClickedCheckBoxVolume(bool ClickedWidget);

	UFUNCTION()
	void FinshPlayMovie();

	/** Initialises the video resource: the sound output and the first file of the project's Media folder. */
	UFUNCTION()
	void InitMadia();

	UFUNCTION()
	void MouseCaptureBegin();

	UFUNCTION()
	void MouseCaptureEnd();

	UFUNCTION()
	void Next();

	UFUNCTION()
	void Pause();

	UFUNCTION()
	bool Play(const FString& InPath);

public:
	UFUNCTION(BlueprintCallable, Category = "TutoriaMedia")
	void PlayMediaByLocal(const FString& InPath);

	UFUNCTION(BlueprintCallable, Category = "TutoriaMedia")
	void PlayMediaByNet(const FString& InURL);

protected:
	UFUNCTION()
	void PlaySpeed(FString SelectedItem, ESelectInfo::Type SelectionType);

	UFUNCTION()
	void Previous();

	UFUNCTION()
	void Replay();

	UFUNCTION()
	void Resolution(FString SelectedItem, ESelectInfo::Type SelectionType);

private:
	UPROPERTY(meta = (BindWidget))
	UProgressBar* VideoCacheLoading;

	UPROPERTY(meta = (BindWidget))
	UCheckBox* ScreenButton;

	UPROPERTY(meta = (BindWidget))
	UButton* ReplayButton;

	UPROPERTY(meta = (BindWidget))
	UButton* NestButton;

	UPROPERTY(meta = (BindWidget))
	UButton* PreviousButton;

	UPROPERTY(meta = (BindWidget))
	UCheckBox* SuspendButton;

	UPROPERTY(meta = (BindWidget))
	UCheckBox* VolumeButton;

	UPROPERTY(meta = (BindWidget))
	UButton* PauseButton;

	UPROPERTY(meta = (BindWidget))
	USlider* MovieProgress;

	UPROPERTY(meta = (BindWidget))
	UTextBlock* VolumeValue;

	UPROPERTY(meta = (BindWidget))
	USlider* VolumeProgress;

	UPROPERTY(meta = (BindWidget))
	UImage* PauseImage;

	UPROPERTY(meta = (BindWidget))
	UTextBlock* PlayTimeText;

	UPROPERTY()
	UMediaSoundComponent* MediaSoundComponent;

	UPROPERTY(meta = (BindWidget))
	UComboBoxString* ComboPlaySpeed;

	UPROPERTY(meta = (BindWidget))
	UComboBoxString* ComboResolution;

	UPROPERTY(EditAnywhere, Category = "UI")
	FString MediaPlayerPaths;

	UPROPERTY(EditAnywhere, Category = "UI")
	FString MediaPlayerName;

protected:
	UPROPERTY()
	UWidgetAnimation* OpenBarAnimation;

	UPROPERTY()
	UWidgetAnimation* CloseBarAnimation;

	UPROPERTY()
	UMediaPlayer* MediaPlayer;

	/** Not set by the constructor: construction makes every player Embedded; only the screen toggle changes it. */
	ETutoriaType TutoriaType;

	/** Seconds before the control bar closes; pointer movement sets it to five and each frame counts it down. */
	float BarRemainingTime;

	/** The countdown has run since the last movement, so the close animation is still due. */
	bool bBarOpen;
};
