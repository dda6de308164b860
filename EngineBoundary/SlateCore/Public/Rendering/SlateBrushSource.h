// What a brush's resource object offers the software renderer: the pixels to draw.
#pragma once

#include "CoreMinimal.h"

struct FSlateImage;

/**
 * Implemented by objects a brush can name as its resource (a media texture) that make their picture
 * when it is drawn. The renderer asks once per draw; nothing asks while nothing draws.
 */
class SLATECORE_API ISlateBrushSource
{
public:
	virtual ~ISlateBrushSource() = default;

	/**
	 * The picture for a brush drawn DrawWidth x DrawHeight pixels: at that size or at its own (the
	 * renderer stretches it). Owned by the source and valid until its next call; null draws nothing.
	 */
	virtual const FSlateImage* GetBrushImage(int32 DrawWidth, int32 DrawHeight) = 0;

	/**
	 * Whether GetBrushImage at this size would now give the picture it gave last, without making it:
	 * a host that draws only what changed asks every frame. False (draw again) unless the source knows.
	 */
	virtual bool IsBrushImageCurrent(int32 DrawWidth, int32 DrawHeight) const { return false; }

	/**
	 * A number for the picture GetBrushImage at this size would give now, without making it: the same
	 * number, the same picture (a picture kept from frame to frame knows which one it shows even when
	 * something else drew in between). Only meaningful where IsBrushImageCurrent can be true.
	 */
	virtual uint64 GetBrushImageNumber(int32 DrawWidth, int32 DrawHeight) const { return 0; }
};
