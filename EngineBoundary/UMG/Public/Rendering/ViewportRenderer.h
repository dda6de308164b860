// The software renderer: paints the game viewport's widgets into an RGBA image, with the layout the
// Slate application hit-tests, so what a picture shows is what a click reaches.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Rendering/SlateImage.h"
#include "Templates/UniquePtr.h"

class UGameViewportClient;
class UWidget;

class UMG_API FViewportRenderer
{
public:
	/**
	 * Paints the viewport's widgets, bottom first, into Out, which takes the viewport's size (its
	 * memory is kept from frame to frame) and starts opaque black. Dropped-down combo box lists are
	 * painted last, above everything, as they take the pointer first; the engine's on-screen debug
	 * messages above them, on the game's viewport (not in Shipping and Test builds).
	 */
	static void RenderViewport(const UGameViewportClient& Viewport, FSlateImage& Out);

	/**
	 * Paints Widget and everything it holds with Geometry into Out, inside Clip, its render opacity
	 * multiplied by ParentOpacity; the subtree's dropped-down combo box lists are painted after it.
	 * Collapsed and Hidden widgets paint nothing, nor do their children.
	 */
	static void RenderWidget(UWidget* Widget, const FGeometry& Geometry, FSlateImage& Out, const FSlatePixelRect& Clip,
	    float ParentOpacity = 1.0f);

	/** Renders Viewport and writes it as a PNG file; false with OutError naming the file and the fault. */
	static bool SaveViewportPng(const UGameViewportClient& Viewport, const FString& Path, FString& OutError);

	/** Frames painted by RenderViewport and FViewportPicture::Update since the program started. */
	static uint64 GetRenderedFrameCount();

	/**
	 * Boundary: while on, every engine frame's paint pass notes what the viewport's picture is drawn
	 * from (layout, visibility, opacity, enabled and hover states, each control's state and text, the
	 * animated values, a media texture's next frame, the on-screen messages), and GetPaintChangeCount
	 * counts the frames in which that changed. A host that shows the picture draws only then.
	 */
	static void SetPaintChangeTracking(bool bTrack);
	/** Frames whose picture differed from the frame before, while tracking; turning it on counts one. */
	static uint64 GetPaintChangeCount();
};

/**
 * Boundary: a viewport's picture kept from one drawing to the next, for a host that shows it. Each
 * Update paints again only where the look of something changed since the last (a slider's thumb, a
 * new video frame), with everything that lies there, and says where; the pixels are always those
 * RenderViewport would paint.
 */
class UMG_API FViewportPicture
{
public:
	FViewportPicture();
	~FViewportPicture();
	FViewportPicture(const FViewportPicture&) = delete;
	FViewportPicture& operator=(const FViewportPicture&) = delete;

	/**
	 * Brings the picture up to date with Viewport. OutRepainted gets the rectangles painted again,
	 * which never overlap: all of it the first time and when the viewport's size changed, none when
	 * nothing did.
	 */
	void Update(const UGameViewportClient& Viewport, TArray<FSlatePixelRect>& OutRepainted);
	const FSlateImage& GetImage() const { return Image; }
	/** The next Update paints everything. */
	void Reset();

private:
	struct FSteps;
	FSlateImage Image;
	/** What the picture was painted from, step by step; empty before the first Update. */
	TUniquePtr<FSteps> Steps;
};
