// A picture file (PNG or JPEG) decoded as an image brush's file is.
#include "FuzzSupport.h"

#include "Rendering/SlateImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FSlateImage Image;
	FString Error;
	FSlateImage::LoadFromMemory(Data, (int32)FMath::Min<size_t>(Size, 1 << 30), TEXT("fuzz.png"), Image, Error);
	return 0;
}
