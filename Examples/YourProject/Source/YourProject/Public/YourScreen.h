// The project's screen: the plug-in's player beside a list of the project's lessons.
#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Templates/SubclassOf.h"
#include "YourScreen.generated.h"

class UUI_TutoriaList;
class UUI_TutoriaSlot;

/** The native class of WBP_Screen: one list entry per file of the project's Media folder. */
UCLASS()
class YOURPROJECT_API UYourScreen : public UUserWidget
{
	GENERATED_BODY()

public:
	UYourScreen(const FObjectInitializer& ObjectInitializer);

protected:
	virtual void NativeOnInitialized() override;

	/** The entry each lesson gets: a widget blueprint derived from UI_TutoriaSlot. */
	UPROPERTY(EditAnywhere, Category = "Lessons")
	TSubclassOf<UUI_TutoriaSlot> LessonClass;

private:
	UPROPERTY(meta = (BindWidget))
	UUI_TutoriaList* Lessons;
};
