// Project files: the .uproject's JSON, the project folder, and the libraries planned from them.
#include "Host/HostModules.h"
#include "Host/HostProject.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
	/** A temporary folder of its own, removed afterwards. */
	class FTempDir
	{
	public:
		// Makes the parent folders first, so a Name such as "Source/Missing/Missing.Build.cs"
		// needs no folder made beforehand. The temporary stream closes at the end of its
		// statement, so the text is in the file when Write returns and the code under test can
		// read it at once.
		void Write(const std::string& Name, const std::string& Text) const
		{
			std::filesystem::create_directories(std::filesystem::path(Path + "/" + Name).parent_path());
			std::ofstream(Path + "/" + Name) << Text;
		}
		FString Dir() const { return FString::FromUtf8(Path); }
		// Declared before Path because members are initialised in the order of their declaration,
		// and Path takes its text from Folder. Swapping the two would read Folder before it is
		// built.
		const FTempFolder Folder{"host-project-test"};
		const std::string Path = Folder.String();
	};

	// Shared by the reading, planning and damage tests. The modules stand out of loading order on
	// purpose (Default, PostEngineInit, PreDefault), so a plan that merely kept the file's order
	// would be caught. Tool gives no LoadingPhase, and Unused is disabled and has no library in
	// the planning test.
	const char* const GoodProject = R"({
	"FileVersion": 3,
	"EngineAssociation": "4.26",
	"Modules": [{"Name": "Game", "Type": "Runtime", "LoadingPhase": "Default"},
	            {"Name": "Late", "Type": "Runtime", "LoadingPhase": "PostEngineInit"},
	            {"Name": "Early", "Type": "Runtime", "LoadingPhase": "PreDefault"},
	            {"Name": "Tool", "Type": "Program"}],
	"Plugins": [{"Name": "Coursereel", "Enabled": true}, {"Name": "Unused", "Enabled": false}]
})";
}

TEST(HostProject, ReadsModulesAndPlugins)
{
	FHostProjectDescriptor Project;
	FString Error;
	ASSERT_TRUE(ParseHostProject(FString::FromUtf8(GoodProject), TEXT("Game.uproject"), Project, Error))
	    << Error.ToUtf8();
	ASSERT_EQ(4, Project.Modules.Num());
	EXPECT_EQ("Game", Project.Modules[0].Name.ToUtf8());
	EXPECT_EQ("PostEngineInit", Project.Modules[1].LoadingPhase.ToUtf8());
	// Tool names no phase in the text, so this is the value an absent LoadingPhase reads as.
	EXPECT_EQ("Default", Project.Modules[3].LoadingPhase.ToUtf8());
	ASSERT_EQ(2, Project.Plugins.Num());
	// A disabled plug-in stays in the descriptor with its flag cleared. Passing over it is left to
	// PlanHostModuleLoads.
	EXPECT_FALSE(Project.Plugins[1].bEnabled);
}

TEST(HostProject, SaysWhereAProjectFileIsWrong)
{
	struct FCase
	{
		const char* Text;
		// A fragment of the message, matched with its case.
		const TCHAR* Error;
	};
	// Well past the reader's limit of 1000 levels.
	const std::string DeepNesting = "{\"Modules\": " + std::string(1297, '[');
	const FCase Cases[] = {
	    {"", TEXT("P.uproject:1:1: not valid JSON")},
	    {"{\n  \"Modules\": [\n    {\"Name\": \"A\" \"Type\": \"Runtime\"}\n", TEXT("P.uproject:3:23: not valid JSON")},
	    {"[]", TEXT("a .uproject is a JSON object, not array")},
	    {"{\"Modules\": {}}", TEXT("\"Modules\" must be an array, not object")},
	    {"{\"Modules\": [3]}", TEXT("module 1 must be an object")},
	    {"{\"Modules\": [{\"Type\": \"Runtime\"}]}", TEXT("module 1 has no \"Name\"")},
	    {"{\"Modules\": [{\"Name\": 5, \"Type\": \"Runtime\"}]}", TEXT("\"Name\" must be a string, not number")},
	    {"{\"Modules\": [{\"Name\": \"A\"}]}", TEXT("module 1 has no \"Type\"")},
	    {"{\"Modules\": [{\"Name\": \"A\", \"Type\": \"Game\"}]}", TEXT("unknown module type \"Game\"")},
	    {"{\"Modules\": [{\"Name\": \"A\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Soon\"}]}",
	        TEXT("unknown loading phase \"Soon\"")},
	    {"{\"Modules\": [{\"Name\": \"../A\", \"Type\": \"Runtime\"}]}", TEXT("is not a module name")},
	    {"{\"Plugins\": [{\"Name\": \"Coursereel\"}]}", TEXT("\"Enabled\" must be true or false")},
	    {"{\"Plugins\": [{\"Enabled\": true}]}", TEXT("plug-in 1 has no \"Name\"")},
	    {"{\n  \"FileVersion\": 1e400\n}",
	        TEXT("P.uproject:2:22: not valid JSON: a number beyond the range of a double: '1e400'")},
	    {DeepNesting.c_str(), TEXT("not valid JSON: arrays and objects nested deeper than 1000 levels")},
	    {"{\"TargetPlatforms\": \"Windows\"}", TEXT("\"TargetPlatforms\" must be an array, not string")},
	    {"{\"TargetPlatforms\": [\"WindowsNoEditor\", 3]}", TEXT("target platform 2 must be a string, not number")},
	};
	for (const FCase& Case : Cases)
	{
		// A new descriptor and message for each row, so neither can carry over from the row
		// before.
		FHostProjectDescriptor Project;
		FString Error;
		EXPECT_FALSE(ParseHostProject(FString::FromUtf8(Case.Text), TEXT("P.uproject"), Project, Error)) << Case.Text;
		EXPECT_TRUE(Error.Contains(Case.Error, ESearchCase::CaseSensitive)) << Case.Text << " gave " << Error.ToUtf8();
	}
}

TEST(HostProject, FindsTheProjectFileOfAFolder)
{
	FString Error;
	FHostProjectDescriptor Project;
	// Project and Error serve all four loads of this test, so each failing load has to put its own
	// message in Error for the next check to hold.
	EXPECT_FALSE(LoadHostProject(TEXT("/nonexistent/project"), Project, Error));
	EXPECT_TRUE(Error.Contains(TEXT("no project folder there"))) << Error.ToUtf8();

	FTempDir Empty;
	EXPECT_FALSE(LoadHostProject(Empty.Dir(), Project, Error));
	EXPECT_TRUE(Error.Contains(TEXT("no .uproject file"))) << Error.ToUtf8();

	FTempDir Two;
	Two.Write("A.uproject", "{}");
	Two.Write("B.uproject", "{}");
	EXPECT_FALSE(LoadHostProject(Two.Dir(), Project, Error));
	EXPECT_TRUE(Error.Contains(TEXT("2 .uproject files"))) << Error.ToUtf8();

	FTempDir One;
	One.Write("Demo.uproject", GoodProject);
	// GoodProject holds no project name, so "Demo" below can only come from the file's name. The
	// added "/." checks that ProjectDir comes out with one plain closing slash, as "folder/" and
	// not "folder/./".
	ASSERT_TRUE(LoadHostProject(One.Dir() + TEXT("/."), Project, Error)) << Error.ToUtf8();
	EXPECT_EQ("Demo", Project.ProjectName.ToUtf8());
	EXPECT_TRUE(Project.ProjectDir.EndsWith(TEXT("/")));
	EXPECT_FALSE(Project.ProjectDir.EndsWith(TEXT("./")));
}

TEST(HostProject, PlansLibrariesByLoadingPhase)
{
	FTempDir Binaries;
	// Empty files do for the libraries, since planning only needs to find them and loads nothing.
	// There is none for Tool or Unused: the plan has to succeed without them.
	for (const char* Module : {"Coursereel", "Game", "Late", "Early"})
	{
		Binaries.Write(GetModuleLibraryFileName(FString::FromUtf8(Module)).ToUtf8(), "");
	}
	FHostProjectDescriptor Project;
	FString Error;
	ASSERT_TRUE(ParseHostProject(FString::FromUtf8(GoodProject), TEXT("Game.uproject"), Project, Error));
	// ParseHostProject is given text and a file name but no folder, so the test sets one itself.
	// The folder does not exist, which shows that the libraries are looked for in the binaries
	// folder alone.
	Project.ProjectDir = TEXT("/nonexistent/");
	TArray<FHostModuleLoad> Loads;
	ASSERT_TRUE(PlanHostModuleLoads(Project, Binaries.Dir(), Loads, Error)) << Error.ToUtf8();
	// Flattens the plan into one string to compare order and timing together. A star marks a
	// library loaded after the engine, as Late is for its PostEngineInit phase.
	FString Order;
	for (const FHostModuleLoad& Load : Loads)
	{
		Order += Load.ModuleName + (Load.bAfterEngine ? TEXT("* ") : TEXT(" "));
	}
	// Program modules are not the host's; the plug-in comes before the game's modules of its phase.
	EXPECT_EQ("Early Coursereel Game Late* ", Order.ToUtf8());
}

TEST(HostProject, RefusesPlansItCannotCarryOut)
{
	FTempDir Binaries;
	Binaries.Write(GetModuleLibraryFileName(TEXT("Coursereel")).ToUtf8(), "");
	struct FCase
	{
		const char* Text;
		const char* ProjectFile; // written into the project folder, or null
		const TCHAR* Error;
	};
	// The first two rows have the same rules file on disk and differ only in the module asked for.
	// Missing has rules but no library, so building can help; Misspelt has neither, so the message
	// must not suggest a build.
	const FCase Cases[] = {
	    {"{\"Modules\": [{\"Name\": \"Missing\", \"Type\": \"Runtime\"}]}", "Source/Missing/Missing.Build.cs",
	        TEXT("(build the project first)")},
	    // A name the project has no rules for cannot be built: no rebuild would help.
	    {"{\"Modules\": [{\"Name\": \"Misspelt\", \"Type\": \"Runtime\"}]}", "Source/Missing/Missing.Build.cs",
	        TEXT("module Misspelt: the project has no Source/Misspelt/Misspelt.Build.cs, so no build makes it")},
	    {"{\"Plugins\": [{\"Name\": \"Elsewhere\", \"Enabled\": true}]}", nullptr,
	        TEXT("the plug-in Elsewhere is enabled, but the host has no such plug-in")},
	};
	for (const FCase& Case : Cases)
	{
		FTempDir ProjectDir;
		// With null the project folder stays empty, which is enough for a plug-in the host does
		// not know.
		if (Case.ProjectFile)
		{
			ProjectDir.Write(Case.ProjectFile, "");
		}
		FHostProjectDescriptor Project;
		FString Error;
		ASSERT_TRUE(ParseHostProject(FString::FromUtf8(Case.Text), TEXT("P.uproject"), Project, Error));
		// The search for a module's Build.cs starts from ProjectDir, so it must be the folder just
		// filled.
		Project.ProjectDir = ProjectDir.Dir();
		Project.ProjectFile = TEXT("P.uproject");
		TArray<FHostModuleLoad> Loads;
		EXPECT_FALSE(PlanHostModuleLoads(Project, Binaries.Dir(), Loads, Error));
		EXPECT_TRUE(Error.Contains(Case.Error, ESearchCase::CaseSensitive)) << Error.ToUtf8();
	}
	// The engine's media player plug-ins are the engine's: enabling one needs no library of the host's.
	{
		FHostProjectDescriptor Project;
		FString Error;
		ASSERT_TRUE(ParseHostProject(
		    TEXT("{\"Plugins\": [{\"Name\": \"WebMMedia\", \"Enabled\": true}]}"), TEXT("P.uproject"), Project, Error));
		Project.ProjectDir = TEXT("/nonexistent/");
		TArray<FHostModuleLoad> Loads;
		// The binaries folder holds only Coursereel's library, so looking for one named after
		// WebMMedia would fail the plan.
		EXPECT_TRUE(PlanHostModuleLoads(Project, Binaries.Dir(), Loads, Error)) << Error.ToUtf8();
	}
	// A disabled Coursereel is not loaded, and so not needed.
	FHostProjectDescriptor Project;
	FString Error;
	ASSERT_TRUE(ParseHostProject(
	    TEXT("{\"Plugins\": [{\"Name\": \"Coursereel\", \"Enabled\": false}]}"), TEXT("P.uproject"), Project, Error));
	TArray<FHostModuleLoad> Loads;
	// The binaries folder does not exist, so a plan that still wanted Coursereel's library would
	// fail here.
	EXPECT_TRUE(PlanHostModuleLoads(Project, TEXT("/nonexistent/"), Loads, Error)) << Error.ToUtf8();
	EXPECT_EQ(0, Loads.Num());
}

TEST(HostProject, DamagedProjectFilesAreRefusedOrReadNeverCrash)
{
	const std::string Good = GoodProject;
	// Mostly the characters JSON's structure is made of, so that edits tend to break the nesting,
	// strings and separators and not just the names inside them.
	const char Palette[] = "\"{}[],:0 \\";
	for (uint32 Seed = 1; Seed <= 200; ++Seed)
	{
		std::string Text = Good;
		// The edits follow from Seed alone, so the seed printed with a failure is enough to repeat
		// it. The unsigned arithmetic wraps by definition.
		uint32 State = Seed * 2246822519u + 7u;
		for (int32 Edit = 0; Edit < 3; ++Edit)
		{
			State = State * 1103515245u + 12345u;
			// The low bits of such a generator repeat after very few steps, so they are shifted
			// out before the remainder is taken. Edits replace characters in place, so the size
			// stays the same and is not zero.
			const size_t At = (State >> 8) % Text.size();
			State = State * 1103515245u + 12345u;
			// One less than sizeof leaves out the string's closing null.
			Text[At] = Palette[(State >> 8) % (sizeof(Palette) - 1)];
		}
		FHostProjectDescriptor Project;
		FString Error;
		// Success is allowed, since an edit may leave valid JSON, for instance by changing a
		// letter inside a name. A refusal must begin with the file's name, so the user knows which
		// file to mend.
		if (!ParseHostProject(FString::FromUtf8(Text), TEXT("P.uproject"), Project, Error))
		{
			EXPECT_TRUE(Error.StartsWith(TEXT("P.uproject"))) << "seed " << Seed << ": " << Error.ToUtf8();
		}
	}
}

TEST(HostProject, RunsAsTheFirstTargetPlatformUnlessToldOtherwise)
{
	struct FCase
	{
		const char* Text;
		const TCHAR* Requested;
		const TCHAR* Platform; // empty: refused
	};
	// A target's suffix is dropped: "WindowsNoEditor" gives Windows and "Android_ASTC" gives
	// Android. A requested platform wins over the list and need not be in it, as Mac beside PS4
	// shows. Case is ignored in a request, but a trailing space is not, and "Win64" is no platform
	// name here.
	const FCase Cases[] = {
	    {"{}", TEXT(""), TEXT("Linux")},
	    {"{\"TargetPlatforms\": []}", TEXT(""), TEXT("Linux")},
	    {"{\"TargetPlatforms\": [\"WindowsNoEditor\", \"LinuxNoEditor\"]}", TEXT(""), TEXT("Windows")},
	    {"{\"TargetPlatforms\": [\"WindowsNoEditor\", \"LinuxNoEditor\"]}", TEXT("Linux"), TEXT("Linux")},
	    {"{\"TargetPlatforms\": [\"LinuxClient\"]}", TEXT(""), TEXT("Linux")},
	    {"{\"TargetPlatforms\": [\"Android_ASTC\"]}", TEXT(""), TEXT("Android")},
	    {"{\"TargetPlatforms\": [\"MacNoEditor\"]}", TEXT("ios"), TEXT("IOS")},
	    {"{\"TargetPlatforms\": [\"PS4\"]}", TEXT(""), TEXT("")},
	    {"{\"TargetPlatforms\": [\"PS4\"]}", TEXT("Mac"), TEXT("Mac")},
	    {"{}", TEXT("Win64"), TEXT("")},
	    {"{}", TEXT("Windows "), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Text << " --platform '" << FString(Case.Requested).ToUtf8() << "'");
		FHostProjectDescriptor Project;
		FString Error;
		ASSERT_TRUE(ParseHostProject(FString::FromUtf8(Case.Text), TEXT("P.uproject"), Project, Error));
		const bool bSelected = SelectHostPlatform(Project, Case.Requested, Error);
		// An empty Platform starts with its closing null, so this asks that selection succeed
		// exactly where the row names a platform.
		EXPECT_EQ(bSelected, *Case.Platform != 0) << Error.ToUtf8();
		if (bSelected)
		{
			// Compared as UTF-8 strings, where case counts: the request "ios" must come out in the
			// host's own spelling, IOS.
			EXPECT_EQ(Project.Platform.ToUtf8(), FString(Case.Platform).ToUtf8());
		}
		else
		{
			// A refusal lists the names that would be accepted, whether the bad one came from the
			// project or from the request.
			EXPECT_TRUE(Error.Contains(TEXT("Windows, Linux, Mac, IOS, Android"))) << Error.ToUtf8();
		}
	}
}
