// The game viewport: the screen the game draws to and the widgets shown on it, ordered by z-order.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class UWorld;
class UGameInstance;
class UGameViewportClient;

/** Raised once per frame after the world ticked, so the UI module can tick the widgets it put here. */
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnViewportWidgetsTick, UGameViewportClient*, float);

UCLASS()
class ENGINE_API UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	UWorld* GetWorld() const override { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	/** Boundary: set up by the engine when it creates the game. */
	void Init(UWorld* InWorld, UGameInstance* InGameInstance);

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	/** Boundary: the host or a test chooses the screen size; 1280 x 720 by default. */
	void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }

	/**
	 * Shows Widget above every widget of a lower z-order and above those of the same z-order added
	 * earlier. The viewport keeps the widget alive until it is removed. Adding a widget that is already
	 * here moves it to the new z-order.
	 */
	void AddViewportWidgetContent(UObject* Widget, int32 ZOrder = 0);
	void RemoveViewportWidgetContent(UObject* Widget);
	void RemoveAllViewportWidgets();
	bool HasViewportWidgetContent(const UObject* Widget) const;
	/** Bottom first, top last. */
	const TArray<UObject*>& GetViewportWidgets() const { return ViewportWidgets; }
	/** The same widgets, the one added first (or moved last longest ago) first, whatever their z-orders. */
	TArray<UObject*> GetViewportWidgetsInAddedOrder() const;
	/** INDEX_NONE when the widget is not here. */
	int32 GetViewportWidgetZOrder(const UObject* Widget) const;

	virtual void Tick(float DeltaTime);
	static FOnViewportWidgetsTick& OnTickViewportWidgets();

private:
	UPROPERTY()
	UWorld* World = nullptr;

	UPROPERTY()
	UGameInstance* GameInstance = nullptr;

	/** What the screen shows, bottom first; reflected so the collector keeps every shown widget. */
	UPROPERTY()
	TArray<UObject*> ViewportWidgets;

	TArray<int32> ViewportZOrders;
	/** When each widget was added, counted up across the viewport's life. */
	TArray<uint64> ViewportAddSequence;
	uint64 NextAddSequence = 0;
	FVector2D ViewportSize = FVector2D(1280.0f, 720.0f);
};
