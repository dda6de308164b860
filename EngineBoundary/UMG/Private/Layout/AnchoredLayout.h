// The constraint canvas's arithmetic, shared by canvas panels and the game viewport, so painting,
// ticking and hit testing all place a child where the other two do.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/Margin.h"
#include "Widgets/Layout/Anchors.h"

class UGameViewportClient;
class UWidget;

namespace UMGPrivate
{
	/**
	 * The rectangle of a child anchored in a parent of ParentSize, in the parent's local space. Per
	 * axis: stretched anchors take Offsets as margins from the anchors' edges and ignore Alignment; a
	 * point anchor puts the child's Alignment point at the anchor plus Offsets' left (top), with
	 * PointSize as its size. A stretch whose margins overlap gives a size of 0, never less.
	 */
	void ArrangeAnchored(const FVector2D& ParentSize, const FAnchors& Anchors, const FMargin& Offsets,
	    const FVector2D& Alignment, const FVector2D& PointSize, FVector2D& OutPosition, FVector2D& OutSize);

	/**
	 * The geometry the viewport gives Widget, one of its widgets: a user widget's viewport anchors,
	 * offsets and alignment in the viewport's size; any other widget fills the viewport.
	 */
	FGeometry GetViewportWidgetGeometry(const UGameViewportClient& Viewport, const UWidget& Widget);
}
