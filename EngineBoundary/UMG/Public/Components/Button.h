// A clickable button with one content widget.
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Button.generated.h"

// These events carry no parameters, so a handler bound to several buttons cannot tell which one
// raised it. C++ handlers must be UFUNCTIONs, as dynamic delegates bind by function name.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonPressedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonReleasedEvent);
// Serves both OnHovered and OnUnhovered, so a handler bound to both cannot tell them apart.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonHoverEvent);

UCLASS()
class UMG_API UButton : public UContentWidget
{
	GENERATED_BODY()

public:
	/** A press and a release on the button. */
	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonClickedEvent OnClicked;

	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonPressedEvent OnPressed;

	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonReleasedEvent OnReleased;

	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonHoverEvent OnHovered;

	UPROPERTY(BlueprintAssignable, Category = "Button|Event")
	FOnButtonHoverEvent OnUnhovered;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	FLinearColor BackgroundColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	/** True between a press on the button and the release. */
	bool IsPressed() const { return bPressed; }

	FVector2D GetDesiredSize() const override;

protected:
	FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseLeave(const FPointerEvent& MouseEvent) override;
	// Capture can be lost with no button-up following, so a press may end here instead.
	void SlateOnMouseCaptureLost() override;
	// Capture routes the release to this button even when the pointer has moved off it.
	bool SlateWantsCaptureAfterPress() const override { return true; }

private:
	// Not a UPROPERTY, so it is neither saved nor visible to blueprints.
	bool bPressed = false;
};
