// Any content asset file: loaded as the engine loads a package, whatever class it names.
#include "FuzzSupport.h"

#include "UObject/UObjectGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	CoursereelFuzz::StartEngine();
	// A package name of its own for each input: a loaded package is kept, and its file would not be read again.
	static int32 Count = 0;
	const FString Name = FString::Printf(TEXT("Asset%d"), Count++);
	const std::string File = CoursereelFuzz::GetScratchProject() + "Content/Fuzz/" + Name.ToUtf8() + ".uasset";
	CoursereelFuzz::WriteFile(File, Data, Size);
	StaticLoadObject(nullptr, nullptr, *(TEXT("/Game/Fuzz/") + Name));
	std::remove(File.c_str());
	CoursereelFuzz::CollectNow(1000);
	return 0;
}
