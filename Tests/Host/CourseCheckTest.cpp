// coursereel-host check in-process on copies of the demo, each broken in one way an author could break it:
// the finding's code, file and words, and the exit status.
#include "CourseCheck.h"
#include "TempFolder.h"
#include "TestMedia.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
	// Both folders come from the build's definitions. The demo is only read and copied, so each
	// test breaks a copy of its own. The projects under ProjectsDir are unreadable as they stand
	// and are checked in place.
	const fs::path DemoDir = COURSEREEL_DEMO_DIR;
	const fs::path ProjectsDir = COURSEREEL_TEST_PROJECTS_DIR;

	// What one run gave, as plain text that outlives its streams. Check fills it by position, so
	// the order of the fields matters.
	struct FCheck
	{
		EHostExitCode::Type Code;
		std::string Out;
		std::string Errors;
	};

	// Runs RunCourseCheck in-process with string streams in place of the console. Findings are
	// read from Out, the reason for a refused project from Errors. With bJson off, Out holds one
	// finding a line, as HasLineStartingWith expects; with it on, one JSON document. An empty
	// Platforms leaves the choice to the project.
	FCheck Check(const fs::path& Project, const TArray<FString>& Platforms, bool bJson = false)
	{
		FCourseCheckOptions Options;
		Options.ProjectDir = FString::FromUtf8(Project.string());
		Options.Platforms = Platforms;
		Options.bJson = bJson;
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		std::ostringstream Out;
		std::ostringstream Errors;
		const EHostExitCode::Type Code = RunCourseCheck(Options, Out, Errors);
		return {Code, Out.str(), Errors.str()};
	}

	/** The demo's project file, configuration, content and lessons in a folder of a test's own. */
	class FDemoCopy
	{
	public:
		FDemoCopy()
		{
			for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content", "Media"})
			{
				// The recursive option brings the subfolders of Config, Content and Media along;
				// on the single .uproject file it changes nothing.
				fs::copy(DemoDir / Part, Folder / Part, fs::copy_options::recursive);
			}
		}
		fs::path operator/(const std::string& Relative) const { return Folder / Relative; }
		const fs::path& Path() const { return Folder.Path(); }

	private:
		// Constructed before the constructor's body runs, so the folder is there when the copying
		// starts.
		const FTempFolder Folder{"course-check-test"};
	};

	// Read as binary, so that Replace writes back the same bytes around its change. A file that
	// cannot be opened gives an empty string, which Replace then reports as text not found.
	std::string ReadFile(const fs::path& File)
	{
		std::ifstream Stream(File, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	/** Replaces the one occurrence of From in File; a test whose fixture text moved fails here, not later. */
	void Replace(const fs::path& File, const std::string& From, const std::string& To)
	{
		// The whole file is in memory, and its reading stream closed, before the file is opened
		// again for writing, which empties it.
		std::string Text = ReadFile(File);
		const size_t At = Text.find(From);
		// A failed ASSERT returns from this function only, and needs it to return void. The
		// calling test goes on, already marked as failed.
		ASSERT_NE(At, std::string::npos) << From << " is not in " << File;
		// The find stops at the first match, so From must be long enough to be unique in the
		// fixture. The temporary stream closes at the end of the statement, so the check that
		// follows reads the complete file.
		std::ofstream(File, std::ios::binary) << Text.replace(At, From.size(), To);
	}

	bool HasLineStartingWith(const std::string& Out, const std::string& Start)
	{
		std::istringstream Lines(Out);
		for (std::string Line; std::getline(Lines, Line);)
		{
			// Searching backwards from position 0 can match only at the start of the line, so this
			// is a prefix test: a finding quoted further along a line does not count.
			if (Line.rfind(Start, 0) == 0)
			{
				return true;
			}
		}
		return false;
	}

	// Leaves the folder present but empty, which the check tells apart from a missing one. It also
	// works when the folder was not there.
	void ClearFolder(const fs::path& Folder)
	{
		fs::remove_all(Folder);
		fs::create_directories(Folder);
	}

	// Relative to the project and with forward slashes, because the same text serves twice: to
	// find the file in a copy, and as the FILE part of the finding expected.
	const std::string SystemBlueprint = "Content/Tutoria/UI/WBP_TutoriaSystem.uasset";
	const std::string ListBlueprint = "Content/Tutoria/UI/WBP_TutoriaList.uasset";
	const std::string HudBlueprint = "Content/Tutoria/UI/WBP_TutoriaHud.uasset";
}

// Each case puts one fault into a fresh copy of the demo, checks it for one platform, and looks
// for that fault's finding. Other findings may stand beside it: a fault can have several
// consequences, and each case names just one.
TEST(CourseCheck, EachBrokenProjectGivesItsFinding)
{
	struct FCase
	{
		// Names the case in failure messages. The Shipping exception in the loop also compares
		// this text, so renaming the looping links case means changing it there too.
		const char* Fault;
		// Works on the disk through the copy's paths, so a const copy is enough.
		std::function<void(const FDemoCopy&)> Break;
		// The one platform checked. It matters to the result: an .mp4 lesson plays on Windows and
		// is refused on Linux.
		const char* Platform;
		/** The start of the finding's line: "SEVERITY CODE FILE[:LINE]: ". */
		std::string Line;
		/** Words of its message. */
		const char* Words;
	};
	const FCase Cases[] = {
	    {"no Media folder", [](const FDemoCopy& Demo) { fs::remove_all(Demo / "Media"); }, "Linux",
	        "error no-lessons Media: ", "there is no Media/ folder beside Content/"},
	    {"a file named Media",
	        [](const FDemoCopy& Demo)
	        {
		        // The folder has to go first, since a file cannot be opened for writing where a
		        // folder has the same name.
		        fs::remove_all(Demo / "Media");
		        std::ofstream(Demo / "Media") << "01-Welcome.webm\n";
	        },
	        "Linux", "error no-lessons Media: ", "Media is a file, not a folder"},
	    {"an empty Media folder", [](const FDemoCopy& Demo) { ClearFolder(Demo / "Media"); }, "Linux",
	        "error no-lessons Media: ", "Media/ holds no file"},
	    {"Desktop.ini among the lessons",
	        [](const FDemoCopy& Demo)
	        { std::ofstream(Demo / "Media/Desktop.ini") << "[.ShellClassInfo]\nIconIndex=0\n"; },
	        "Linux", "warning not-media Media/Desktop.ini: ", "the player passes over it"},
	    {"notes", [](const FDemoCopy& Demo) { std::ofstream(Demo / "Media/notes.txt") << "Lesson 2 needs a retake\n"; },
	        "Linux", "warning not-media Media/notes.txt: ", "FFmpeg cannot read it"},
	    {"a folder link out of the project",
	        [](const FDemoCopy& Demo) { fs::create_directory_symlink("/usr", Demo / "Media/usr"); }, "Windows",
	        "error link-outside Media/usr: ", "a link to the folder /usr, outside the project: the engine follows it"},
	    {"links that loop",
	        [](const FDemoCopy& Demo)
	        {
		        // Each link names the other, relative to the folder they share. A link can be made
		        // before its target exists, so the order of the two does not matter.
		        fs::create_symlink("b.mp4", Demo / "Media/a.mp4");
		        fs::create_symlink("a.mp4", Demo / "Media/b.mp4");
	        },
	        "Windows", "warning not-media Media/a.mp4: ", "the listing skips it (Too many levels of symbolic links)"},
	    {"a lesson whose name holds a line break",
	        [](const FDemoCopy& Demo) { fs::copy(TestMedia("av.webm"), Demo / "Media/04\ninfo odd-aspect x.mkv"); },
	        "Linux", "warning not-playable Media/04\\x0ainfo odd-aspect x.mkv: ", "opens it on Linux"},
	    {"a damaged lesson",
	        [](const FDemoCopy& Demo) { fs::copy(TestMedia("truncated.mp4"), Demo / "Media/04-Broken.mp4"); },
	        "Windows", "warning not-media Media/04-Broken.mp4: ",
	        "the player takes it for a lesson by its extension and fails to open it"},
	    {"a bound widget missing",
	        [](const FDemoCopy& Demo)
	        { Replace(Demo / SystemBlueprint, "\"Name\": \"MovieProgress\"", "\"Name\": \"MovieSlider\""); },
	        "Linux", "error missing-widget " + SystemBlueprint + ": ",
	        "lacks the widget \"MovieProgress\" (a Slider) that UI_TutoriaSystem binds with BindWidget"},
	    {"a bound widget of the wrong type",
	        [](const FDemoCopy& Demo)
	        {
		        // Type and name are matched together, so that this widget changes and not another
		        // Slider of the layout.
		        Replace(Demo / SystemBlueprint, "{\"Type\": \"Slider\", \"Name\": \"MovieProgress\"",
		            "{\"Type\": \"ProgressBar\", \"Name\": \"MovieProgress\"");
	        },
	        "Linux", "error missing-widget " + SystemBlueprint + ": ",
	        "the widget \"MovieProgress\" is a ProgressBar, but UI_TutoriaSystem binds it as a Slider"},
	    {"a misspelt animation",
	        [](const FDemoCopy& Demo)
	        { Replace(Demo / SystemBlueprint, "{\"Name\": \"CloseBar\"", "{\"Name\": \"CloseBarr\""); },
	        "Linux", "warning missing-animation " + SystemBlueprint + ": ",
	        "no animation named \"CloseBar\", so the control bar never hides. CloseBarr: did you mean CloseBar?"},
	    {"an animation named far from its name",
	        [](const FDemoCopy& Demo)
	        { Replace(Demo / ListBlueprint, "{\"Name\": \"OpenPlayList\"", "{\"Name\": \"Reveal\""); },
	        "Linux", "warning missing-animation " + ListBlueprint + ": ",
	        "no animation named \"OpenPlayList\", so the play list does not open under the pointer."},
	    {"no media player by path or by name",
	        [](const FDemoCopy& Demo)
	        {
		        // The path and the name both have to be wrong: with only the path broken, the
		        // player is found by name, and the project is clean, as ACleanProjectExitsZero
		        // shows.
		        Replace(Demo / SystemBlueprint, "\"/Game/Tutoria/Media/MediaPlayer_BP\"", "\"/Game/Lessons/Player\"");
		        Replace(Demo / SystemBlueprint, "\"MediaPlayerName\": \"MediaPlayer_BP\"",
		            "\"MediaPlayerName\": \"Player\"");
	        },
	        "Linux", "error no-media-player " + SystemBlueprint + ": ",
	        "MediaPlayerPaths \"/Game/Lessons/Player\" is no media player asset, and Content/ holds no media player "
	        "named \"Player\""},
	    // What the player is given may be the placing layout's, not its class defaults'.
	    {"a placed player given a media player of its own that is not there",
	        [](const FDemoCopy& Demo)
	        {
		        // The class defaults in the system blueprint stay right. Only the values given
		        // where the player is placed are wrong, so the finding must name the HUD's file.
		        Replace(Demo / HudBlueprint, "\"Name\": \"Player\", ",
		            "\"Name\": \"Player\", \"Properties\": {\"MediaPlayerPaths\": \"/Game/Moved/Player\", "
		            "\"MediaPlayerName\": \"Player\"}, ");
	        },
	        "Linux", "error no-media-player " + HudBlueprint + ": ",
	        "the player \"Player\" placed here is given its own values: MediaPlayerPaths \"/Game/Moved/Player\" is no "
	        "media player asset"},
	    {"no packaging settings", [](const FDemoCopy& Demo) { fs::remove(Demo / "Config/DefaultGame.ini"); }, "Linux",
	        "warning media-not-staged Config/DefaultGame.ini: ",
	        "add under [/Script/UnrealEd.ProjectPackagingSettings]: "
	        "+DirectoriesToAlwaysStageAsNonUFS=(Path=\"../Media\")"},
	    {"Media staged into the .pak",
	        [](const FDemoCopy& Demo)
	        {
		        std::ofstream(Demo / "Config/DefaultGame.ini")
		            << "[/Script/UnrealEd.ProjectPackagingSettings]\n+DirectoriesToAlwaysStageAsUFS=(Path=\"../"
		               "Media\")\n";
	        },
	        "Linux", "warning media-not-staged Config/DefaultGame.ini:2: ", "where media players cannot open files"},
	    {"Media staged, then taken off the list",
	        [](const FDemoCopy& Demo)
	        {
		        // Appended, so the demo's own settings stay above and this line takes the folder
		        // off again. The setting is then absent as a whole, and the expected finding
		        // carries no line number.
		        std::ofstream(Demo / "Config/DefaultGame.ini", std::ios::app)
		            << "-DirectoriesToAlwaysStageAsNonUFS=(Path=\"../Media\")\n";
	        },
	        "Linux", "warning media-not-staged Config/DefaultGame.ini: ", "a packaged game does not stage Media/"},
	    {"a lesson in a container the Windows player refuses",
	        [](const FDemoCopy& Demo) { fs::copy(TestMedia("av.webm"), Demo / "Media/04-Extra.mkv"); }, "Windows",
	        "warning not-playable Media/04-Extra.mkv: ",
	        "no enabled media player plug-in opens it on Windows (WmfMedia, WebMMedia, ImgMedia take no .mkv; "
	        "AvfMedia, "
	        "AndroidMedia are not on Windows): use .mp4, which WmfMedia opens"},
	    {"only .mp4 lessons on Linux",
	        [](const FDemoCopy& Demo)
	        {
		        // The demo's own lessons are cleared away, leaving one file that Linux does not
		        // play. This case expects the finding on the file.
		        ClearFolder(Demo / "Media");
		        fs::copy(TestMedia("av.mp4"), Demo / "Media/01-Welcome.mp4");
	        },
	        "Linux", "error not-playable Media/01-Welcome.mp4: ", "no enabled media player plug-in opens it on Linux"},
	    {"no lesson that Linux plays",
	        [](const FDemoCopy& Demo)
	        {
		        // The same folder as in the case before, but here the finding on Media/ as a whole
		        // is expected: one run gives both.
		        ClearFolder(Demo / "Media");
		        fs::copy(TestMedia("av.mp4"), Demo / "Media/01-Welcome.mp4");
	        },
	        "Linux", "error no-lessons Media: ", "no file of Media/ plays on Linux"},
	    {"lessons in a folder named after a platform",
	        [](const FDemoCopy& Demo)
	        {
		        // The folder is named in lower case and must still be taken for a platform's.
		        fs::create_directories(Demo / "Media/Extra/windows");
		        fs::copy(TestMedia("av.mp4"), Demo / "Media/Extra/windows/04-Extra.mp4");
	        },
	        "Windows", "warning media-not-staged Media/Extra/windows: ",
	        "staging passes over folders named after a platform or NoRedist"},
	    {"a 5.1 lesson that clips in the downmix",
	        [](const FDemoCopy& Demo) { fs::copy(TestMedia("surround-5.1.wav"), Demo / "Media/04-Surround.wav"); },
	        "Windows",
	        "warning downmix-clips Media/04-Surround.wav: ", "its 6-channel sound peaks at 1.44 (3.1 dB over"},
	};
	// Several cases copy generated media, so a problem with it stops the test here instead of
	// showing up as findings that are missing.
	ASSERT_EQ(TestMediaProblem(), "");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Fault);
		// A bound widget's fault and a looping link reach the check through the log, which Shipping does not write.
		if (UE_BUILD_SHIPPING &&
		    (Case.Line.rfind("error missing-widget ", 0) == 0 || std::string(Case.Fault) == "links that loop"))
		{
			// Skipped before the copy is made. The prefix covers both bound widget cases; the
			// missing animations do not match it and are still checked in Shipping.
			continue;
		}
		// Made anew in each round, so that faults do not add up from case to case.
		const FDemoCopy Demo;
		Case.Break(Demo);
		const FCheck Result = Check(Demo.Path(), {FString(Case.Platform)});
		// Warnings alone fail the check too: many cases expect a line that starts with "warning",
		// and the exit status is the same as for errors.
		EXPECT_EQ(Result.Code, EHostExitCode::Failed);
		EXPECT_TRUE(HasLineStartingWith(Result.Out, Case.Line)) << Result.Out;
		// The words are sought in the whole output, not just in the line found above, so they
		// should be particular to the finding.
		EXPECT_NE(Result.Out.find(Case.Words), std::string::npos) << Result.Out;
	}
}

// The counterpart of the test above: changes that look like faults but must give neither an error
// nor a warning.
TEST(CourseCheck, ACleanProjectExitsZero)
{
	struct FCase
	{
		const char* Project;
		std::function<void(const FDemoCopy&)> Change;
	};
	const FCase Cases[] = {
	    {"the demo as it is",
	        [](const FDemoCopy&) {
	        }},
	    // The player finds its media player by name when the path is wrong, and plays.
	    {"a wrong path, a right name",
	        [](const FDemoCopy& Demo)
	        {
		        // MediaPlayerName is left as it was, so the search by name still succeeds.
		        Replace(
		            Demo / SystemBlueprint, "\"/Game/Tutoria/Media/MediaPlayer_BP\"", "\"/Game/Moved/MediaPlayer_BP\"");
	        }},
	    // A picture of another shape is information only.
	    {"a 4:3 lesson",
	        [](const FDemoCopy& Demo)
	        {
		        fs::copy(TestMedia("white-4x3.mp4"), Demo / "Media/05-Square.mp4");
	        }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Project);
		const FDemoCopy Demo;
		Case.Change(Demo);
		// Windows, because the 4:3 lesson is an .mp4: on Linux it would bring a not-playable
		// warning of its own.
		const FCheck Result = Check(Demo.Path(), {TEXT("Windows")});
		EXPECT_EQ(Result.Code, EHostExitCode::Passed) << Result.Out;
		// Findings that are information only may still be printed, so the totals are compared and
		// not the whole output.
		EXPECT_NE(Result.Out.find("0 errors, 0 warnings\n"), std::string::npos) << Result.Out;
	}
}

// A project that cannot be read is bad input, not a failed check: it has its own exit status,
// prints no findings, and gives its reason on the error stream.
TEST(CourseCheck, AProjectThatCannotBeReadExitsTwo)
{
	struct FCase
	{
		fs::path Project;
		// For the malformed project this includes the line and column, 4:36, so an edit to that
		// fixture can move them.
		const char* Reason;
	};
	const FCase Cases[] = {
	    {ProjectsDir / "NoProjectFile", "no .uproject file in the project folder"},
	    {ProjectsDir / "MalformedProject", "MalformedProject.uproject:4:36: not valid JSON"},
	    {ProjectsDir / "MissingModule", "MissingModule"},
	    {"/nonexistent/course", "/nonexistent/course: no project folder there"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Project.string());
		const FCheck Result = Check(Case.Project, {TEXT("Linux")});
		EXPECT_EQ(Result.Code, EHostExitCode::BadInput);
		EXPECT_EQ(Result.Out, "");
		EXPECT_NE(Result.Errors.find(Case.Reason), std::string::npos) << Result.Errors;
	}
}

// Platforms requested on the command line win over the project's TargetPlatforms, and with neither
// the check takes Linux. Several target names can mean one platform: WindowsNoEditor,
// LinuxNoEditor and Win64 give Windows and Linux, each once, in the order first met.
TEST(CourseCheck, PlatformsComeFromTheCommandLineElseTheProject)
{
	struct FCase
	{
		const char* TargetPlatforms; // the .uproject's field, as JSON; empty: none
		TArray<FString> Requested;
		bool bRefused;
		/** The platforms checked, as JSON; or, when refused (exit 2), words of the reason. */
		const char* Expected;
	};
	const FCase Cases[] = {
	    {"", {}, false, R"(["Linux"])"},
	    {R"(["WindowsNoEditor", "LinuxNoEditor", "Win64"])", {}, false, R"(["Windows","Linux"])"},
	    {R"(["WindowsNoEditor"])", {TEXT("linux"), TEXT("Mac")}, false, R"(["Linux","Mac"])"},
	    {R"(["PS4"])", {}, true, "the target platform \"PS4\" is not one the check knows"},
	    {"", {TEXT("Amiga")}, true, "--platform: \"Amiga\" is not a platform"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		const FDemoCopy Demo;
		// Writes the project file afresh, adding the TargetPlatforms field only when the case's
		// text has a first character. For ["PS4"] the file ends in , "TargetPlatforms": ["PS4"]}
		// and for an empty text the field is left out altogether.
		std::ofstream(Demo / "TutoriaDemo.uproject")
		    << R"({"FileVersion": 3, "Modules": [{"Name": "TutoriaDemo", "Type": "Runtime"}],)"
		    << R"( "Plugins": [{"Name": "Coursereel", "Enabled": true}])"
		    << (*Case.TargetPlatforms ? std::string(R"(, "TargetPlatforms": )") + Case.TargetPlatforms : "") << "}";
		// Asked for as JSON, since the list of platforms is read from the document.
		const FCheck Result = Check(Demo.Path(), Case.Requested, true);
		// Compares both ways, so an unexpected refusal fails as well as a missing one. It has to
		// be an ASSERT: after an unexpected refusal there would be no document to parse below.
		ASSERT_EQ(Result.Code == EHostExitCode::BadInput, Case.bRefused) << Result.Errors;
		if (Case.bRefused)
		{
			EXPECT_NE(Result.Errors.find(Case.Expected), std::string::npos) << Result.Errors;
			continue;
		}
		// Comparing parsed values ignores spacing but keeps the order of the platforms.
		EXPECT_EQ(nlohmann::json::parse(Result.Out)["platforms"], nlohmann::json::parse(Case.Expected));
	}
}

// Advice that one platform's player would take and another's refuses sends the author round in circles.
TEST(CourseCheck, ALessonsRemedyServesEveryPlatformChecked)
{
	struct FCase
	{
		TArray<FString> Platforms;
		const char* File;
		// Windows alone is sent to .mp4, but with Linux added the advice must become .webm,
		// because Linux refuses .mp4. The last case stops before the plug-in's name and so leaves
		// it open.
		const char* Remedy;
	};
	const FCase Cases[] = {
	    {{TEXT("Windows")}, "Media/04-Extra.mkv", "use .mp4, which WmfMedia opens"},
	    {{TEXT("Windows"), TEXT("Linux")}, "Media/04-Extra.mkv", "use .webm, which WebMMedia opens"},
	    {{TEXT("Windows"), TEXT("Mac")}, "Media/04-Extra.mkv", "use .mp4, which "},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		const FDemoCopy Demo;
		// A WebM file under an .mkv name: the content can be decoded, so it is the extension that
		// the players refuse.
		fs::copy(TestMedia("av.webm"), Demo / Case.File);
		const FCheck Result = Check(Demo.Path(), Case.Platforms);
		for (const FString& Platform : Case.Platforms)
		{
			// Each platform gets a line of its own, even when the same file fails on all of them.
			const std::string Line = "warning not-playable " + std::string(Case.File) +
			                         ": no enabled media player plug-in opens it on " + Platform.ToUtf8();
			EXPECT_TRUE(HasLineStartingWith(Result.Out, Line)) << Result.Out;
		}
		std::istringstream Lines(Result.Out);
		for (std::string Line; std::getline(Lines, Line);)
		{
			if (Line.find("not-playable") != std::string::npos)
			{
				// The "): " ties the remedy to the end of the bracketed list of plug-ins. Every
				// not-playable line is held to it, so no platform's line may give advice of its
				// own.
				EXPECT_NE(Line.find(std::string("): ") + Case.Remedy), std::string::npos) << Line;
			}
		}
	}
}

// Checks the shape of every finding, the totals against a count of the findings, and the lesson
// entries for a surround sound, a file that is no media, and a video with sound.
TEST(CourseCheck, TheJsonDocumentHoldsFindingsAndLessons)
{
	using FJson = nlohmann::json;
	ASSERT_EQ(TestMediaProblem(), "");
	const FDemoCopy Demo;
	fs::copy(TestMedia("surround-5.1.wav"), Demo / "Media/04-Surround.wav");
	std::ofstream(Demo / "Media/Desktop.ini") << "[.ShellClassInfo]\n";
	const FCheck Result = Check(Demo.Path(), {TEXT("Windows"), TEXT("Linux")}, true);
	EXPECT_EQ(Result.Code, EHostExitCode::Failed);

	const FJson Document = FJson::parse(Result.Out);
	EXPECT_EQ(Document["platforms"], FJson::array({"Windows", "Linux"}));
	ASSERT_TRUE(Document["findings"].is_array());
	std::map<std::string, int> Counts;
	for (const FJson& Finding : Document["findings"])
	{
		// A severity not met before starts at 0, so the totals below compare correctly even when
		// there is no finding of that kind.
		++Counts[Finding["severity"].get<std::string>()];
		EXPECT_TRUE(Finding["severity"].is_string());
		EXPECT_TRUE(Finding["code"].is_string());
		EXPECT_TRUE(Finding["file"].is_string());
		// The line is null for a finding about a file as a whole.
		EXPECT_TRUE(Finding["line"].is_null() || Finding["line"].is_number_integer());
		EXPECT_TRUE(Finding["message"].is_string());
	}
	EXPECT_EQ(Document["errors"].get<int>(), Counts["error"]);
	EXPECT_EQ(Document["warnings"].get<int>(), Counts["warning"]);
	// A lower bound, since checking for Linux as well can add warnings, such as the .wav that no
	// player there opens.
	EXPECT_GE(Counts["warning"], 2) << "the surround lesson's downmix and Desktop.ini";

	// Keyed by file, so that the checks below do not depend on the order in which the lessons are
	// listed.
	std::map<std::string, FJson> Lessons;
	for (const FJson& Lesson : Document["lessons"])
	{
		Lessons[Lesson["file"].get<std::string>()] = Lesson;
	}
	// This reference stays valid through the later lookups, because a std::map does not move its
	// elements when it grows.
	const FJson& Surround = Lessons["Media/04-Surround.wav"];
	EXPECT_EQ(Surround["container"], "wav");
	EXPECT_NEAR(Surround["duration"].get<double>(), 1.0, 0.01);
	EXPECT_TRUE(Surround["video"].is_null());
	EXPECT_EQ(Surround["audio"]["codec"], "pcm_f32le");
	EXPECT_EQ(Surround["audio"]["channels"], 6);
	EXPECT_EQ(Surround["audio"]["sample_rate"], 48000);
	// The same peak that the text output rounds to 1.44. Over full scale it is 20 * log10(1.4363),
	// about 3.1 dB, as the downmix finding words it.
	EXPECT_NEAR(Surround["audio"]["peak"].get<double>(), 1.4363, 1e-3);
	// The Windows player takes .wav; no stock player on Linux does.
	EXPECT_EQ(Surround["platforms"], FJson({{"Windows", true}, {"Linux", false}}));

	// A file that is no media still has an entry among the lessons, with null for what could not
	// be read and false for each platform.
	const FJson& NotMedia = Lessons["Media/Desktop.ini"];
	EXPECT_TRUE(NotMedia["container"].is_null());
	EXPECT_TRUE(NotMedia["audio"].is_null());
	EXPECT_EQ(NotMedia["platforms"], FJson({{"Windows", false}, {"Linux", false}}));

	// A lesson of the demo: a picture with its sound, whose stereo peak is not measured.
	const auto Demo16By9 = std::find_if(Lessons.begin(), Lessons.end(),
	    [](const auto& Entry) { return Entry.second["video"].is_object() && Entry.second["audio"].is_object(); });
	// The lesson is chosen by having both streams, not by its name, so the demo's lessons can be
	// renamed. The surround file cannot match, its video being null. An ASSERT, because the
	// iterator is dereferenced next.
	ASSERT_NE(Demo16By9, Lessons.end());
	const FJson& Video = Demo16By9->second["video"];
	EXPECT_TRUE(Video["codec"].is_string());
	EXPECT_GT(Video["width"].get<int>(), 0);
	EXPECT_GT(Video["height"].get<int>(), 0);
	EXPECT_GT(Video["aspect"].get<double>(), 0.0);
	EXPECT_TRUE(Demo16By9->second["audio"]["peak"].is_null());
}
