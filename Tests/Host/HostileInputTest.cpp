// Hostile projects, each the demo with one fault, run in-process: the exit code each must end with and the
// words its error must hold. What such an input costs in time and memory is the benchmarks' to measure.
#include "HostApplication.h"
#include "TempFolder.h"
#include "ShippingForm.h"

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace
{
	namespace fs = std::filesystem;

	/** Writes Text to Path, making its folders. */
	void WriteText(const fs::path& Path, const std::string& Text)
	{
		fs::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Text;
	}

	/** A file of Bytes that takes no disk: a hole, read back as zeros. */
	void WriteSparseFile(const fs::path& Path, uintmax_t Bytes)
	{
		fs::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary).flush();
		fs::resize_file(Path, Bytes);
	}

	struct FHostileCase
	{
		const char* Label;
		/** Spoils the copy of the demo project at Project. */
		std::function<void(const fs::path& Project)> Spoil;
		const char* Scenario;
		EHostExitCode::Type ExpectedCode;
		const char* ExpectedWords;
	};

	void PrintTo(const FHostileCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	const char* const WideSlider = R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMG.UserWidget",
		"WidgetTree": {"Type": "Slider", "Name": "Seek", "Properties": {"MinValue": -3e38, "MaxValue": 3e38}}})";

	/** A widget line whose asset path, with 40 folders of 100 letters, is longer than any path the system takes. */
	const std::string GPathOver4096 = []
	{
		std::string Line = "widget /Game/Tutoria";
		for (int32 Folder = 0; Folder < 40; ++Folder)
		{
			Line += "/" + std::string(100, 'a' + Folder % 26);
		}
		return Line + "/WBP_Deep as Deep\n";
	}();

	const FHostileCase GHostileCases[] = {
	    {"SliderRangeWiderThanAFloat",
	        [](const fs::path& Project) { WriteText(Project / "Content/UI/WBP_Wide.uasset", WideSlider); },
	        "widget /Game/UI/WBP_Wide as Wide\n", EHostExitCode::BadInput,
	        "widget \"Seek\": the range MinValue -3e+38 to MaxValue 3e+38 spans more than a float holds"},
	    {"AssetAboveTheSizeLimit",
	        [](const fs::path& Project)
	        { WriteSparseFile(Project / "Content/UI/WBP_Huge.uasset", 64 * 1024 * 1024 + 1); },
	        "widget /Game/UI/WBP_Huge as Huge\n", EHostExitCode::BadInput,
	        "WBP_Huge.uasset: it is 67108865 bytes, above the limit of 64 MB"},
	    {"AssetThatIsAFolder",
	        [](const fs::path& Project) { fs::create_directories(Project / "Content/UI/WBP_Folder.uasset"); },
	        "widget /Game/UI/WBP_Folder as Folder\n", EHostExitCode::BadInput,
	        "WBP_Folder.uasset: it is a folder, not a file"},
	    {"AssetPathTooLongForTheSystem", [](const fs::path&) {},
	        "widget /Game/Tutoria/UI/WBP_ABCDEFGHIJKLMNOPQRSTUVWXYZ____________ABCDEFGHIJKLMNOPQRSTUVWXYZ____________"
	        "ABCDEFGHIJKLMNOPQRSTUVWXYZ____________ABCDEFGHIJKLMNOPQRSTUVWXYZ____________"
	        "ABCDEFGHIJKLMNOPQRSTUVWXYZ____________ABCDEFGHIJKLMNOPQRSTUVWXYZ____________"
	        "ABCDEFGHIJKLMNOPQRSTUVWXYZ____________ABCDEFGHIJKLMNOPQRSTUVWXYZ____________ as Long\n",
	        EHostExitCode::BadInput, "a name in the path is too long for the system (at most 255 bytes a name)"},
	    {"AssetPathLongerThanTheSystemTakes", [](const fs::path&) {}, GPathOver4096.c_str(), EHostExitCode::BadInput,
	        "the path is too long for the system"},
	    {"ProjectFileAboveTheSizeLimit",
	        [](const fs::path& Project) { WriteSparseFile(Project / "TutoriaDemo.uproject", 16 * 1024 * 1024 + 1); },
	        "", EHostExitCode::BadInput,
	        "TutoriaDemo.uproject: cannot read the file: it is 16777217 bytes, above the limit of 16 MB"},
	    {"WindowLargerThanASnapshotCanDraw",
	        [](const fs::path& Project)
	        {
		        WriteText(Project / "Config/DefaultGameUserSettings.ini",
		            "[/Script/Engine.GameUserSettings]\nResolutionSizeX=16384\nResolutionSizeY=16384\n");
	        },
	        "", EHostExitCode::BadInput,
	        "a game window of 16384x16384 is 268435456 pixels; at most 67108864 (64 megapixels) can be drawn"},
	    {"ProjectFileNamedInBytesOfNoUtf8",
	        [](const fs::path& Project)
	        { fs::rename(Project / "TutoriaDemo.uproject", Project / "Tutoria\xff.uproject"); },
	        "", EHostExitCode::BadInput, "the project file Tutoria\\xff.uproject has a name that is not valid UTF-8"},
	    // Bytes that are no UTF-8 would be read as U+FFFD, and a path in them would name another file.
	    {"ScenarioLineInBytesOfNoUtf8", [](const fs::path&) {}, "widget /Game/UI/WBP_\xff as Odd\n",
	        EHostExitCode::BadInput, "hostile.scn:1: the line is not valid UTF-8: widget /Game/UI/WBP_\\xff as Odd"},
	    {"AssetLineInBytesOfNoUtf8",
	        [](const fs::path& Project)
	        {
		        WriteText(Project / "Content/UI/WBP_Odd.uasset",
		            "{\"Class\": \"WidgetBlueprint\",\n\"ParentClass\": \"/Game/UI/WBP_\xff\"}");
	        },
	        "widget /Game/UI/WBP_Odd as Odd\n", EHostExitCode::BadInput,
	        "WBP_Odd.uasset:2: malformed asset: the line is not valid UTF-8: \"ParentClass\": \"/Game/UI/WBP_\\xff\"}"},
	    {"SettingsLineInBytesOfNoUtf8",
	        [](const fs::path& Project)
	        {
		        WriteText(Project / "Config/DefaultGameUserSettings.ini",
		            "[/Script/Engine.GameUserSettings]\nResolutionSizeX=\xff\n");
	        },
	        "", EHostExitCode::BadInput, "cannot read the file: line 2 is not valid UTF-8: ResolutionSizeX=\\xff"},
	    {"SettingsThatAreAFolder",
	        [](const fs::path& Project)
	        {
		        fs::remove(Project / "Config/DefaultGameUserSettings.ini");
		        fs::create_directories(Project / "Config/DefaultGameUserSettings.ini");
	        },
	        "", EHostExitCode::BadInput,
	        "DefaultGameUserSettings.ini: cannot read the file: it is a folder, not a file"},
	};

	class HostileInput : public ::testing::TestWithParam<FHostileCase>
	{
	};
}

TEST_P(HostileInput, EndsWithItsExitCodeAndAnErrorThatSaysWhatIsWrongAndWhere)
{
	const FHostileCase& Case = GetParam();
	const FTempFolder Folder("hostile-input");
	const fs::path Project = Folder / "TutoriaDemo";
	fs::create_directories(Project);
	for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content", "Media"})
	{
		fs::copy(fs::path(COURSEREEL_DEMO_DIR) / Part, Project / Part, fs::copy_options::recursive);
	}
	Case.Spoil(Project);
	WriteText(Folder / "hostile.scn", Case.Scenario);

	FHostRunOptions Options;
	Options.ProjectDir = FString::FromUtf8(Project.string());
	Options.Scenarios = {FString::FromUtf8((Folder / "hostile.scn").string())};
	Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
	Options.OutputDir = FString::FromUtf8(Folder.String());
	std::ostringstream Out;
	EXPECT_EQ(Case.ExpectedCode, RunHost(Options, Out)) << Out.str();
	// Shipping: a content fault's words come from the loader's log, which it does not write; the exit code tells.
	if (!UE_BUILD_SHIPPING)
	{
		EXPECT_NE(std::string::npos, Out.str().find(Case.ExpectedWords)) << Out.str();
	}
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(GHostileCases),
    [](const ::testing::TestParamInfo<FHostileCase>& Info) { return std::string(Info.param.Label); });

namespace
{
	/** Runs coursereel-host with Arguments (shell words) and ExtraShell before it; its exit code and output. */
	int RunHostProgram(const std::string& Arguments, std::string& OutTrace, const std::string& ExtraShell = "")
	{
		const FTempFolder Folder("hostile-program");
		const std::string Output = (Folder / "output.txt").string();
		const std::string Command =
		    ExtraShell + "exec '" COURSEREEL_HOST_EXECUTABLE "' " + Arguments + " >'" + Output + "' 2>&1";
		const int Status = std::system(Command.c_str());
		std::ifstream In(Output);
		OutTrace.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}
}

TEST(HostileInputCommandLine, AFolderNamedInBytesOfNoUtf8IsRefusedWithItsBytesShown)
{
	const FTempFolder Folder("hostile-names");
	fs::create_directories(Folder / "Course\xff");
	std::string Trace;
	EXPECT_EQ(EHostExitCode::BadInput, RunHostProgram("run '" + (Folder / "Course\xff").string() + "'", Trace));
	EXPECT_NE(std::string::npos, Trace.find("Course\\xff is not valid UTF-8")) << Trace;

	// The same name met as the current folder of a relative project path.
	fs::create_directories(Folder / "Course\xff/Project");
	EXPECT_EQ(EHostExitCode::BadInput,
	    RunHostProgram("run Project", Trace, "cd '" + (Folder / "Course\xff").string() + "' && "));
	EXPECT_NE(std::string::npos, Trace.find("the project folder's path is not valid UTF-8")) << Trace;
	EXPECT_NE(std::string::npos, Trace.find("Course\\xff/Project")) << Trace;
}

TEST(HostileInputCommandLine, AProjectPathTooLongForTheSystemSaysSo)
{
	std::string Path = "/tmp";
	while (Path.size() < 5000)
	{
		Path += "/folder";
	}
	std::string Trace;
	EXPECT_EQ(EHostExitCode::BadInput, RunHostProgram("run '" + Path + "'", Trace));
	EXPECT_NE(std::string::npos, Trace.find("the path is too long for the system")) << Trace;
}

// Memory that runs out is an error like any other: the run ends with 2, naming what it was reading, never on an
// abort. Under a sanitizer the address space cannot be limited, so this is left to the other builds.
#if defined(__SANITIZE_ADDRESS__)
#define COURSEREEL_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COURSEREEL_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef COURSEREEL_UNDER_ADDRESS_SANITIZER
TEST(HostileInputMemory, AnAssetThatMemoryCannotHoldEndsTheRunWithTwoNamingIt)
{
	SKIP_IN_SHIPPING("the loader's reason is not logged, so the trace does not name it");
	const FTempFolder Folder("hostile-memory");
	const fs::path Project = Folder / "TutoriaDemo";
	fs::create_directories(Project);
	for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content"})
	{
		fs::copy(fs::path(COURSEREEL_DEMO_DIR) / Part, Project / Part, fs::copy_options::recursive);
	}
	// Within the size limit, yet several times its size in memory while it is read and parsed.
	WriteText(Project / "Content/UI/WBP_Large.uasset",
	    "{\"Class\": \"WidgetBlueprint\", \"Note\": \"" + std::string(60 * 1000 * 1000, 'a') + "\"}");
	WriteText(Folder / "large.scn", "widget /Game/UI/WBP_Large as Large\n");
	// The host starts in about 200 MB of address space; 360 MB leaves no room for the asset.
	std::string Trace;
	EXPECT_EQ(EHostExitCode::BadInput,
	    RunHostProgram(
	        "run '" + Project.string() + "' '" + (Folder / "large.scn").string() + "'", Trace, "ulimit -v 360000 && "));
	EXPECT_NE(std::string::npos, Trace.find("WBP_Large.uasset: out of memory")) << Trace;
}
#endif
