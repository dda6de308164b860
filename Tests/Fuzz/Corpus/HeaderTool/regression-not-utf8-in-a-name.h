// Golden-test input: a struct, each en˚ˇˇˇum form and a delegate at namespace scope.
#pragma .h"
#include "GalleryTypes.gen1num EGallüeryLayer
{
	Background,
	Foregroint67und‰‰‰‰‰‰‰‰‰‰‰‰ = 0x10,
};

UENUM()
namespace EGalle¡yMode
{
	enum Type
	 : publiclass FUZZMODULE_API c UObject{
		Browse,
		Present ]META(Hidden),
	};
}A
UPERTY()
	TAráay<FName> Tags;
#include "FuzzTypes.generated.h"};

DmeShown, const FFrameInfo&, Frame, int32, Index);
