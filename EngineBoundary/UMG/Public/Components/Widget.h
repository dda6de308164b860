// The base of UMG widgets: visibility, opacity, enabled state, its slot in a parent panel, and the
// pointer hooks the boundary's Slate application drives.
#pragma once

#include "CoreMinimal.h"
#include "Components/Visual.h"
#include "Components/SlateWrapperTypes.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Widget.generated.h"

class UPanelSlot;
class UPanelWidget;
class UUserWidget;
class UWidget;
class FSlateApplication;

/** A widget with the geometry its parent gave it. */
struct FArrangedUWidget
{
	UWidget* Widget = nullptr;
	FGeometry Geometry;
};

UCLASS(Abstract)
class UMG_API UWidget : public UVisual
{
	GENERATED_BODY()

public:
	/** The slot that places this widget in its parent panel; null at the root of a tree or on the viewport. */
	UPROPERTY(Instanced, TextExportTransient, BlueprintReadOnly, Category = Layout)
	UPanelSlot* Slot = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Behavior)
	bool bIsEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Behavior)
	ESlateVisibility Visibility = ESlateVisibility::Visible;

	/** 0 is transparent, 1 opaque; multiplies down the tree. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Rendering)
	float RenderOpacity = 1.0f;

	ESlateVisibility GetVisibility() const { return Visibility; }
	virtual void SetVisibility(ESlateVisibility InVisibility);
	/** Shown: not Collapsed and not Hidden. */
	bool IsVisible() const;

	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderOpacity(float InOpacity);

	bool GetIsEnabled() const { return bIsEnabled; }
	virtual void SetIsEnabled(bool bInIsEnabled);

	/** True while the pointer is over this widget or one of its children. */
	virtual bool IsHovered() const { return bHoveredBySlate; }

	UPanelWidget* GetParent() const;
	/** Takes the widget out of its parent panel. */
	virtual void RemoveFromParent();

	/** The geometry the widget had at the last frame or hit test that reached it. */
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	/** The size the widget asks of its parent. */
	virtual FVector2D GetDesiredSize() const { return FVector2D(0.0f, 0.0f); }

	// [SECTION] Boundary: layout and pointer input. The boundary has no Slate widgets underneath, so
	// each UMG widget lays out its children and answers the pointer itself.

	/** The children in paint order (bottom first), each with the geometry this widget gives it. */
	virtual void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const {}
	/**
	 * The children that may lie in the absolute rectangle ViewMin..ViewMax (a paint pass's culling
	 * rectangle), in paint order: every child unless the widget can tell where they lie without laying
	 * each one out (a scroll box stacks them). Those outside are what the pass would cull.
	 */
	virtual void ArrangeChildrenInView(const FGeometry& AllottedGeometry, const FVector2D& ViewMin,
	    const FVector2D& ViewMax, TArray<FArrangedUWidget>& OutChildren) const
	{
		ArrangeChildren(AllottedGeometry, OutChildren);
	}
	void SetCachedGeometry(const FGeometry& InGeometry) { CachedGeometry = InGeometry; }
	/** True when the pointer reaches children only inside this widget's rectangle (a scroll box clips). */
	virtual bool ClipsChildrenToBounds() const { return false; }

protected:
	friend class FSlateApplication;
	virtual FReply SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
	{
		return FReply::Unhandled();
	}
	virtual FReply SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
	{
		return FReply::Unhandled();
	}
	virtual FReply SlateOnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
	{
		return FReply::Unhandled();
	}
	virtual void SlateOnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) {}
	virtual void SlateOnMouseLeave(const FPointerEvent& MouseEvent) {}
	/** The application took the pointer capture away (another press elsewhere, or the widget left the screen). */
	virtual void SlateOnMouseCaptureLost() {}
	/** True when this widget wants the pointer captured after it handled a press. */
	virtual bool SlateWantsCaptureAfterPress() const { return false; }

private:
	bool bHoveredBySlate = false;
	FGeometry CachedGeometry;
};
