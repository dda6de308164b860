// A reflected header through HeaderTool: parsed, checked against the engine modules' manifests, and generated.
#include "FuzzSupport.h"

#include "HeaderToolApp.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Built on the first input only; Header is derived from Root, so Root has to come first.
	static const std::string Root = CoursereelFuzz::GetScratchProject() + "HeaderTool";
	static const std::string Header = Root + "/Public/FuzzTypes.h";
	static const std::string Generated = std::string(COURSEREEL_FUZZ_GENERATED_DIR);
	// The same path serves every input, because WriteFile truncates what the last one left.
	CoursereelFuzz::WriteFile(Header, Data, Size);
	std::ostringstream Errors;
	// The result is ignored and the messages stay in Errors, as a refused header is an ordinary
	// outcome here.
	HeaderTool::RunHeaderTool(
	    {"--module", "FuzzModule", "--package", "/Script/FuzzModule", "--api", "FUZZMODULE_API", "--module-root", Root,
	        "--out", Root + "/Generated", "--manifest-out", Root + "/Generated/FuzzModule.reflection.json",
	        "--manifest", Generated + "/Engine/Engine.reflection.json", "--manifest",
	        Generated + "/UMG/UMG.reflection.json", Header},
	    Errors);
	return 0;
}
