// The software renderer's table of widget looks: for each widget class, what it paints itself.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Rendering/SlateImage.h"

class UClass;
class UComboBoxString;
class UWidget;
struct FArrangedUWidget;

namespace UMGRendering
{
	/** What a widget's paint function gets. */
	struct FWidgetPaintContext
	{
		FSlateImage& Out;
		/** The widget's geometry, as the Slate application hit-tests it. */
		FGeometry Geometry;
		/** The widget's pixels (may lie partly or wholly outside Clip). */
		FSlatePixelRect Rect;
		/** Where the widget may paint: the image, narrowed by the scroll boxes above it. */
		FSlatePixelRect Clip;
		/** Render opacities multiplied down to this widget, and dimmed when it is disabled. */
		float Opacity;
		/** It and every widget above it are enabled. */
		bool bEnabled;
	};

	/** Paints one widget's own look; children are painted by the walker, not by these. */
	typedef void (*FWidgetPaintFunc)(const UWidget& Widget, const FWidgetPaintContext& Context);

	/**
	 * What a frame's picture is drawn from, folded into one number: two frames with the same state
	 * paint the same pixels. bChanged forces a difference (a brush source whose picture moved on).
	 */
	struct FPaintState
	{
		uint64 Hash = 14695981039346656037ull;
		bool bChanged = false;

		void Add(uint64 Value)
		{
			Hash = (Hash ^ Value) * 1099511628211ull;
			Hash ^= Hash >> 29;
		}
		void Add(float Value)
		{
			uint32 Bits;
			FMemory::Memcpy(&Bits, &Value, sizeof(Bits));
			Add((uint64)Bits);
		}
		void Add(const FLinearColor& Color)
		{
			Add(Color.R);
			Add(Color.G);
			Add(Color.B);
			Add(Color.A);
		}
		void Add(const FSlatePixelRect& Rect)
		{
			Add(((uint64)(uint32)Rect.Left << 32) | (uint32)Rect.Top);
			Add(((uint64)(uint32)Rect.Right << 32) | (uint32)Rect.Bottom);
		}
		void Add(const FString& Text)
		{
			Add((uint64)Text.Len());
			for (const TCHAR Char : Text.GetView())
			{
				Add((uint64)Char);
			}
		}
	};

	/** Adds what the widget's paint functions read beyond its rectangle, opacity, enabled and hover state. */
	typedef void (*FWidgetPaintStateFunc)(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State);

	struct FWidgetPainter
	{
		/** The class painted: its widgets and those of derived classes that have no entry of their own. */
		UClass* (*GetWidgetClass)();
		/** Before the widget's children, so they lie on top; null paints nothing there. */
		FWidgetPaintFunc PaintBelowChildren;
		/** After the children (a scroll bar over the scrolled content); null paints nothing there. */
		FWidgetPaintFunc PaintAboveChildren;
		/** Everything the two paint functions read of the widget; kept beside them so they stay in step. */
		FWidgetPaintStateFunc AddPaintState;
	};

	/** The entry of the most derived class of Class's chain that has one; null for classes with no look (panels). */
	const FWidgetPainter* FindWidgetPainter(const UClass* Class);

	/** The dropped-down list of an open combo box, at the rows the Slate application hit-tests. */
	void PaintComboBoxList(const UComboBoxString& Combo, FSlateImage& Out, float Opacity);

	// [SECTION] Culling, shared by the frame's paint pass (which ticks) and the renderer (which paints)

	/** The pixels of a geometry, as the renderer paints them. */
	inline FSlatePixelRect PixelRectOf(const FGeometry& Geometry)
	{
		return FSlatePixelRect::FromPositionAndSize(Geometry.GetAbsolutePosition(), Geometry.GetAbsoluteSize());
	}

	/** Where a widget's children may show: Clip, narrowed to the widget when it clips them (a scroll box). */
	FSlatePixelRect ClipForChildren(
	    const UWidget& Widget, const FSlatePixelRect& WidgetRect, const FSlatePixelRect& Clip);

	/**
	 * As Slate culls a panel's children: one whose rectangle misses the culling rectangle (Clip and an
	 * eighth of its width and height more on each side) is neither painted nor ticked. Everything is
	 * culled inside an empty clip.
	 */
	bool IsCulled(const FSlatePixelRect& Clip, const FSlatePixelRect& ChildRect);

	/** Whether the frame's paint pass folds what it reaches into a paint state (a host asked to know). */
	bool IsTrackingPaintChanges();
	/** The paint state a frame's pass found: counted as a change when it differs from the last frame's. */
	void EndFramePaintState(const FPaintState& State);
	/** Folds the engine's on-screen debug messages, which are painted over every widget, into State. */
	void AddOnScreenMessagesState(FPaintState& State);

	/** Widget's children, in paint order, that are not culled inside Clip (the clip ClipForChildren gave them). */
	void ArrangeUnculledChildren(
	    const UWidget& Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, TArray<FArrangedUWidget>& Out);
}
