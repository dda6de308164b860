/*
 * Keeps the widgets shown on the game viewport in three parallel arrays: widget, z-order and add
 * sequence. One index describes one widget in all three, so every insertion or removal must touch
 * them together. The arrays stay sorted by z-order, and each change of the widget list is reported
 * to FObjectChangeNotes. The per-frame tick does not walk the widgets itself but broadcasts a
 * delegate shared by all viewports.
 */
#include "Engine/GameViewportClient.h"
#include "UObject/ObjectChangeNotes.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"

#include <algorithm>

void UGameViewportClient::Init(UWorld* InWorld, UGameInstance* InGameInstance)
{
	World = InWorld;
	GameInstance = InGameInstance;
}

void UGameViewportClient::AddViewportWidgetContent(UObject* Widget, int32 ZOrder)
{
	if (!Widget)
	{
		return;
	}
	// Removing first prevents duplicates and gives a re-added widget a new sequence number.
	RemoveViewportWidgetContent(Widget);
	// After every widget of the same or a lower z-order: later additions draw on top.
	int32 InsertAt = ViewportZOrders.Num();
	// With z-orders 0, 5, 5, 10, a new 5 steps back past the 10 only and lands at index 3.
	while (InsertAt > 0 && ViewportZOrders[InsertAt - 1] > ZOrder)
	{
		--InsertAt;
	}
	ViewportWidgets.Insert(Widget, InsertAt);
	FObjectChangeNotes::NoteStructureChanged(Widget);
	ViewportZOrders.Insert(ZOrder, InsertAt);
	ViewportAddSequence.Insert(NextAddSequence++, InsertAt);
}

void UGameViewportClient::RemoveViewportWidgetContent(UObject* Widget)
{
	const int32 Index = ViewportWidgets.Find(Widget);
	if (Index != INDEX_NONE)
	{
		ViewportWidgets.RemoveAt(Index);
		FObjectChangeNotes::NoteStructureChanged(Widget);
		ViewportZOrders.RemoveAt(Index);
		ViewportAddSequence.RemoveAt(Index);
	}
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	ViewportWidgets.Empty();
	FObjectChangeNotes::NoteStructureChanged();
	ViewportZOrders.Empty();
	ViewportAddSequence.Empty();
}

TArray<UObject*> UGameViewportClient::GetViewportWidgetsInAddedOrder() const
{
	TArray<int32> Order;
	for (int32 Index = 0; Index < ViewportWidgets.Num(); ++Index)
	{
		Order.Add(Index);
	}
	std::sort(Order.GetStdVector().begin(), Order.GetStdVector().end(),
	    [this](int32 Left, int32 Right) { return ViewportAddSequence[Left] < ViewportAddSequence[Right]; });
	TArray<UObject*> Widgets;
	for (int32 Index : Order)
	{
		Widgets.Add(ViewportWidgets[Index]);
	}
	return Widgets;
}

bool UGameViewportClient::HasViewportWidgetContent(const UObject* Widget) const
{
	return ViewportWidgets.Contains(const_cast<UObject*>(Widget));
}

// A widget placed at z-order -1 returns the same value as an absent one; HasViewportWidgetContent
// tells them apart.
int32 UGameViewportClient::GetViewportWidgetZOrder(const UObject* Widget) const
{
	const int32 Index = ViewportWidgets.Find(const_cast<UObject*>(Widget));
	return Index == INDEX_NONE ? INDEX_NONE : ViewportZOrders[Index];
}

void UGameViewportClient::Tick(float DeltaTime)
{
	OnTickViewportWidgets().Broadcast(this, DeltaTime);
}

FOnViewportWidgetsTick& UGameViewportClient::OnTickViewportWidgets()
{
	static FOnViewportWidgetsTick* Delegate = new FOnViewportWidgetsTick();
	return *Delegate;
}
