// Golden-test input: a user widget that owns an instanced widget tree and has a script event.
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "UserWidget.generated.h"

UCLASS(Abstract, EditInlineNew, Blueprintable, meta = (DontUseGenericSpawnObject = "True"))
class MINIUMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient, DuplicateTransient)
	UWidget* RootWidget;

	/** Runs in the widget's blueprint when it is built. */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCosmetic, Category = "User Interface")
	void Construct();

	UFUNCTION(BlueprintNativeEvent, Category = "User Interface")
	bool IsInteractable(float Opacity) const;
};
