// A widget made of other widgets: a blueprint's widget tree, its animations and its events.
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Layout/Margin.h"
#include "Templates/SubclassOf.h"
#include "Widgets/Layout/Anchors.h"
#include "UserWidget.generated.h"

class APlayerController;
class UGameInstance;
class UUMGSequencePlayer;
class UWidgetAnimation;
class UWidgetTree;
class UWorld;

/** How an animation plays. */
UENUM(BlueprintType)
namespace EUMGSequencePlayMode
{
	enum Type
	{
		Forward,  // from the start time to the end
		Reverse,  // from the end back to the start
		PingPong, // forward then back, each way counting as half a loop
	};
}

UCLASS(Abstract, EditInlineNew)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget(const FObjectInitializer& ObjectInitializer);

	/** The widgets of this user widget; built from its blueprint when the widget is created. */
	UPROPERTY(Transient, DuplicateTransient, TextExportTransient)
	UWidgetTree* WidgetTree = nullptr;

	/** Tint of the whole widget. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Appearance)
	FLinearColor ColorAndOpacity = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	/**
	 * Builds the widget tree from the class's blueprint and fills the BindWidget properties, once.
	 * CreateWidget calls it; false when the class has no tree to build.
	 */
	virtual bool Initialize();
	bool IsInitialized() const { return bInitialized; }
	/** True from the widget's construction (NativeConstruct) until its destruction (NativeDestruct). */
	bool IsConstructed() const { return bConstructed; }

	/**
	 * Shows the widget on the game viewport at ZOrder + 10, above content of a lower z-order. Its construction
	 * (NativeConstruct, which raises the blueprint's Construct) runs before this returns.
	 */
	void AddToViewport(int32 ZOrder = 0);
	/** Takes the widget off the viewport; its destruction (NativeDestruct) runs. */
	void RemoveFromViewport();
	/** Off the viewport, or out of its parent panel; its destruction (NativeDestruct) runs. */
	void RemoveFromParent() override;
	bool IsInViewport() const;

	/**
	 * Where the widget sits on the viewport. By default it fills it: anchors 0,0 to 1,1, zero offsets.
	 * SetPositionInViewport sets the offsets' left and top, SetDesiredSizeInViewport their right and
	 * bottom; both make the anchors the top-left point 0,0. With a zero size on point anchors the widget
	 * takes its desired size. bRemoveDPIScale changes nothing off-engine, where the DPI scale is 1.
	 */
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	void SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale = true);
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	void SetDesiredSizeInViewport(FVector2D Size);
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	void SetAnchorsInViewport(FAnchors Anchors);
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	void SetAlignmentInViewport(FVector2D Alignment);
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	FAnchors GetAnchorsInViewport() const { return ViewportAnchors; }
	UFUNCTION(BlueprintCallable, Category = "Viewport")
	FVector2D GetAlignmentInViewport() const { return ViewportAlignment; }
	/** The viewport offsets as laid out: a zero size on point anchors replaced by the desired size. */
	FMargin GetFullScreenOffset() const;

	/**
	 * Plays InAnimation from StartAtTime; each animation has one player, so playing a playing
	 * animation restarts it. NumLoopsToPlay 0 loops for ever. Null does nothing and returns null.
	 */
	UUMGSequencePlayer* PlayAnimation(UWidgetAnimation* InAnimation, float StartAtTime = 0.0f, int32 NumLoopsToPlay = 1,
	    EUMGSequencePlayMode::Type PlayMode = EUMGSequencePlayMode::Forward, float PlaybackSpeed = 1.0f,
	    bool bRestoreState = false);
	UUMGSequencePlayer* PlayAnimationForward(
	    UWidgetAnimation* InAnimation, float PlaybackSpeed = 1.0f, bool bRestoreState = false);
	UUMGSequencePlayer* PlayAnimationReverse(
	    UWidgetAnimation* InAnimation, float PlaybackSpeed = 1.0f, bool bRestoreState = false);
	/** Stops at the current time (restoring the animated values when it was played with bRestoreState). */
	void StopAnimation(const UWidgetAnimation* InAnimation);
	void StopAllAnimations();
	/** Returns the time it paused at. */
	float PauseAnimation(const UWidgetAnimation* InAnimation);
	bool IsAnimationPlaying(const UWidgetAnimation* InAnimation) const;
	bool IsAnyAnimationPlaying() const;
	float GetAnimationCurrentTime(const UWidgetAnimation* InAnimation) const;
	/** The player of InAnimation, when it has been played. */
	UUMGSequencePlayer* GetSequencePlayer(const UWidgetAnimation* InAnimation) const;

	/** The widget of the tree named Name, or null. */
	UWidget* GetWidgetFromName(const FName& Name) const;
	UWidget* GetRootWidget() const;

	/** The world of the owner this widget was created with. */
	UWorld* GetWorld() const override;
	APlayerController* GetOwningPlayer() const;
	UGameInstance* GetGameInstance() const;

	static UUserWidget* CreateWidgetInstance(
	    UWidget& OwningWidget, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(
	    UWidgetTree& OwningWidgetTree, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(
	    APlayerController& OwnerPC, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(
	    UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);

	FVector2D GetDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const override;
	void BeginDestroy() override;

	// [SECTION] Boundary: driven by the viewport and the Slate application.

	/** One frame of this widget: NativeTick with its geometry (which advances its animations). */
	void TickWidget(const FGeometry& MyGeometry, float InDeltaTime);
	/** Runs the construction once for a widget that is shown (the viewport, or a parent user widget). */
	void ConditionalNativeConstruct();
	/** Runs the destruction once for a constructed widget that leaves the screen. */
	void ConditionalNativeDestruct();

protected:
	/** After the tree is built; once per widget. */
	virtual void NativeOnInitialized();
	virtual void NativePreConstruct();
	/** When the widget is shown; raises the blueprint's Construct. */
	virtual void NativeConstruct();
	/** When the widget leaves the screen; raises the blueprint's Destruct. */
	virtual void NativeDestruct();
	/** Every frame while shown; advances the widget's animations and raises the blueprint's Tick. */
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime);
	/** Raises the blueprint's OnMouseMove; unhandled, so the event goes on up the widget path. */
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	/** Raises the blueprint's OnMouseEnter. */
	virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	/** Raises the blueprint's OnMouseLeave. */
	virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);

	FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply SlateOnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void SlateOnMouseLeave(const FPointerEvent& MouseEvent) override;

	/** The animation players: those playing, and stopped ones kept for their animations' next play. */
	UPROPERTY(Transient)
	TArray<UUMGSequencePlayer*> ActiveSequencePlayers;

private:
	static UUserWidget* CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass,
	    FName WidgetName, UWorld* World, APlayerController* OwningPlayer);
	/** Calls the reflected function EventName of the class (a blueprint event) when it has one. */
	void CallScriptEvent(
	    const TCHAR* EventName, const FGeometry* Geometry, const FPointerEvent* PointerEvent, float DeltaTime);
	/** Calls Function, the blueprint event EventName, with the values these events carry. */
	void CallScriptFunction(UFunction& Function, const TCHAR* EventName, const FGeometry* Geometry,
	    const FPointerEvent* PointerEvent, float DeltaTime);
	/** Runs NativeConstruct / NativeDestruct on the user widgets nested in this one's tree. */
	void ForEachNestedUserWidget(TFunction<void(UUserWidget*)> Callback) const;

	TWeakObjectPtr<UWorld> CachedWorld;
	TWeakObjectPtr<APlayerController> OwningPlayerPrivate;
	FAnchors ViewportAnchors = FAnchors(0.0f, 0.0f, 1.0f, 1.0f);
	FMargin ViewportOffsets = FMargin(0.0f, 0.0f, 0.0f, 0.0f);
	FVector2D ViewportAlignment = FVector2D(0.0f, 0.0f);
	bool bInitialized = false;
	bool bConstructed = false;
	/** The class's blueprint Tick, looked up on the first frame: a widget's class does not change. */
	UFunction* ScriptTickEvent = nullptr;
	/** Kept last: a derived class's own members begin after it (in its tail padding, maybe; see TickWidget). */
	bool bScriptTickEventLooked = false;
};

/**
 * Creates a user widget of UserWidgetClass owned by OwningObject (a widget, a widget tree, a player
 * controller, a game instance or a world). Null when the class is null, abstract or not a WidgetT.
 */
template<typename WidgetT = UUserWidget, typename OwnerT = UObject>
WidgetT* CreateWidget(OwnerT* OwningObject, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass(),
    FName WidgetName = NAME_None)
{
	if (!OwningObject)
	{
		return nullptr;
	}
	UClass* Class = *UserWidgetClass;
	if (!Class || !Class->IsChildOf(WidgetT::StaticClass()))
	{
		return nullptr;
	}
	return (WidgetT*)UUserWidget::CreateWidgetInstance(*OwningObject, UserWidgetClass, WidgetName);
}
