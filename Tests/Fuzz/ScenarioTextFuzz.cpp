// Scenario text through the parser, with every command's syntax and range checks.
#include "FuzzSupport.h"

#include "ScenarioCommands.h"
#include "Scenario/ScenarioParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FScenarioScript Script;
	TArray<FString> Errors;
	ParseScenarioText(CoursereelFuzz::InputText(Data, Size), TEXT("fuzz.scn"), GetScenarioGrammar(), Script, Errors);
	return 0;
}
