// The demo's HUD: the tutorial player and its play list, with one lesson per file of the Media folder.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Templates/SubclassOf.h"
#include "TutoriaDemoHud.generated.h"

class UUI_TutoriaList;
class UUI_TutoriaSlot;
class UUI_TutoriaSystem;

/**
 * The native class of WBP_TutoriaHud. Its layout holds a player named Player and a play list named
 * PlayList; the HUD fills the list, and each entry asks the player to play its lesson.
 */
UCLASS()
class TUTORIADEMO_API UTutoriaDemoHud : public UUserWidget
{
	GENERATED_BODY()

public:
	UTutoriaDemoHud(const FObjectInitializer& ObjectInitializer);

	/**
	 * Adds one more lesson at the end of the play list. A relative Path is taken from the project
	 * folder ("Media/04-Extra.webm").
	 */
	UFUNCTION(BlueprintCallable, Category = "Tutoria")
	void AddLesson(const FString& Path);

protected:
	/** Fills the play list once, when the widget's tree is built: one entry per Media file, by name. */
	virtual void NativeOnInitialized() override;

	/** The entry each lesson gets: a widget blueprint derived from UI_TutoriaSlot. */
	UPROPERTY(EditAnywhere, Category = "Tutoria")
	TSubclassOf<UUI_TutoriaSlot> LessonClass;

private:
	UPROPERTY(meta = (BindWidget))
	UUI_TutoriaSystem* Player;

	UPROPERTY(meta = (BindWidget))
	UUI_TutoriaList* PlayList;
};
