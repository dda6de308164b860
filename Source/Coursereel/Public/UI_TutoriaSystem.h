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
class UMediaPlaylist;
class UMediaSoundComponent;
class UProgressBar;
class USlider;
class UTextBlock;
class UWidgetAnimation;

/**
 * A start time that waits for the media it was asked for: the engine refuses a seek while media is opening, so the
 * time is applied on the first frame at which that media is ready, then forgotten. Other media opened meanwhile, or
 * a close, cancels it.
 */
struct COURSEREEL_API FTutoriaPendingStart
{
	/** Waits to start what MediaPlayer has just been asked to open at Time. */
	void Request(const UMediaPlayer& MediaPlayer, const FTimespan& Time);
	void Cancel() { bPending = false; }
	/** Once per frame: seeks when the media is ready, forgets when it is gone or replaced. */
	void Apply(UMediaPlayer& MediaPlayer);
	bool IsPending() const { return bPending; }

private:
	FTimespan StartTime;
	TWeakObjectPtr<UMediaPlaylist> Playlist;
	int32 PlaylistIndex = INDEX_NONE;
	bool bPending = false;
};

/**
 * The clock text the tick writes, "elapsed/total" in hours, minutes and seconds. Nothing finer than a whole second
 * shows, so the text is formatted again only when the whole seconds of either side change.
 */
struct COURSEREEL_API FTutoriaClockText
{
	/** The text for Elapsed and Total: the last one made, while their whole seconds are the last call's. */
	const FText& Get(const FTimespan& Elapsed, const FTimespan& Total);

private:
	FText Text;
	int64 ElapsedSeconds = 0;
	int64 TotalSeconds = 0;
	bool bMade = false;
};

/**
 * The full file path of a "file://" URL as the engine writes one for a file (GetUrl): "file:///home/u/a.mp4" on
 * Linux and Mac gives "/home/u/a.mp4", "file://C:/Users/u/a.mp4" on Windows "C:/Users/u/a.mp4". Empty for any other
 * URL, a file URL that names another host included.
 */
COURSEREEL_API FString TutoriaFilePathOfUrl(const FString& Url);

// The odd spellings (NestButton, FinshPlayMovie, InitMadia, ChangedVoiceValue) are bound by name: widget blueprints
// name their controls after these properties and dynamic delegates find the handlers by function name, so they must
// stay as they are. The /** */ note below is reflected metadata (the class's tooltip), not a comment on the code.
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
	virtual void NativeDestruct() override;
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

	/** The time PlayMedia asked for, until the media it opened is ready. */
	FTutoriaPendingStart PendingStart;

	/** What the tick writes on PlayTimeText. */
	FTutoriaClockText ClockText;

	/** The files of the Media folder as the last construction listed them: the lessons Next and Previous step through.
	 */
	TArray<FString> LessonFiles;

	/** The media play list of LessonFiles; the media player holds it while it plays from it, and it is made again once
	 * gone. */
	TWeakObjectPtr<UMediaPlaylist> LessonPlaylist;

	/** For a viewport copy: the player whose screen toggle made it, which takes the play requests back when it leaves.
	 */
	TWeakObjectPtr<UUI_TutoriaSystem> CopyOrigin;

	/** Made by a screen toggle: its sound stops when it leaves the screen. */
	bool bViewportCopy;

	/** The level the volume controls last asked for; heard while this player is the one heard, 1 until then. */
	float SoundVolume;

	/** For the embedded player: its viewport copy heard in its place, the latest one on screen. */
	TWeakObjectPtr<UUI_TutoriaSystem> HeardCopy;

	/** For a viewport copy: the copy heard before it came up; none means the embedded player. */
	TWeakObjectPtr<UUI_TutoriaSystem> PreviousHeardCopy;

	/** One player of a shared media player is heard: the embedded one, or its latest viewport copy on screen. */
	bool IsHeard() const;
	/** Stores Volume as this player's level and, while it is heard, makes it what is heard. */
	void SetVolume(float Volume);
	void ApplyHeardVolume();
	void SilenceSound();
	/** A viewport copy leaving the screen stops its sound now and hands the hearing back. */
	void StopCopySound();
};
