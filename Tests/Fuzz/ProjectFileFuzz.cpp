// A project's .uproject and its DefaultGameUserSettings.ini, as the host reads them before anything starts.
#include "FuzzSupport.h"

#include "Host/HostProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
	{
		return 0;
	}
	// The first byte chooses the file kind, so that one corpus holds both.
	const FString Text = CoursereelFuzz::InputText(Data + 1, Size - 1);
	FString Error;
	FHostProjectDescriptor Project;
	if (Data[0] & 1)
	{
		ParseHostGameUserSettings(Text, TEXT("DefaultGameUserSettings.ini"), Project, Error);
	}
	else
	{
		ParseHostProject(Text, TEXT("Fuzz.uproject"), Project, Error);
	}
	return 0;
}
