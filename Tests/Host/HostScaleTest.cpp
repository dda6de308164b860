// The host with a big course: thousands of lessons in the Media folder and the play list. The trace of
// what changed must stay the trace of everything, the commands must work, and a run under that load
// must end in order on SIGINT and SIGTERM.
#include "HostApplication.h"
#include "TempFolder.h"

#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
	namespace fs = std::filesystem;

	const fs::path DemoDir = COURSEREEL_DEMO_DIR;
	const FString SnapshotDir = TEXT(COURSEREEL_SNAPSHOT_DIR);

	/** The demo project with NumLessons files in its Media folder: its three lessons and links to the first. */
	class FBigCourse
	{
	public:
		explicit FBigCourse(int32 NumLessons)
		{
			for (const char* Part : {"TutoriaDemo.uproject", "Config", "Content", "Scenarios"})
			{
				fs::copy(DemoDir / Part, Dir / Part, fs::copy_options::recursive);
			}
			fs::create_directory(Dir / "Media");
			for (const fs::directory_entry& Lesson : fs::directory_iterator(DemoDir / "Media"))
			{
				fs::copy_file(Lesson.path(), Dir / "Media" / Lesson.path().filename());
			}
			const fs::path First = Dir / "Media" / "01-Welcome.webm";
			for (int32 Index = 3; Index < NumLessons; ++Index)
			{
				char Name[32];
				std::snprintf(Name, sizeof(Name), "Lesson-%05d.webm", Index);
				std::error_code Error;
				// A link costs no space; where links are not allowed, a copy of the small medium does.
				fs::create_hard_link(First, Dir / "Media" / Name, Error);
				if (Error)
				{
					fs::copy_file(First, Dir / "Media" / Name);
				}
			}
		}

		/** Writes a scenario into the project and returns its path. */
		FString Scenario(const std::string& Name, const std::string& Text) const
		{
			const fs::path Path = Dir / "Scenarios" / Name;
			std::ofstream(Path) << Text;
			return FString::FromUtf8(Path.string());
		}

		FString Get() const { return FString::FromUtf8(Dir.string()); }

		const FTempFolder Folder{"host-scale-test"};
		const fs::path Dir = Folder.Path();
	};

	struct FRun
	{
		EHostExitCode::Type Code;
		std::string Trace;
	};

	/** Names the object system made up count on from one run to the next in one process: "_N" for all. */
	std::string WithoutMadeUpNumbers(const std::string& Trace)
	{
		std::string Result;
		for (size_t Index = 0; Index < Trace.size(); ++Index)
		{
			Result += Trace[Index];
			if (Trace[Index] == '_' && Index + 1 < Trace.size() && std::isdigit((unsigned char)Trace[Index + 1]))
			{
				Result += 'N';
				while (Index + 1 < Trace.size() && std::isdigit((unsigned char)Trace[Index + 1]))
				{
					++Index;
				}
			}
		}
		return Result;
	}

	FRun RunCourse(const FString& Project, const TArray<FString>& Scenarios, bool bWatchEverything)
	{
		FHostRunOptions Options;
		Options.ProjectDir = Project;
		Options.Scenarios = Scenarios;
		Options.OutputDir = SnapshotDir;
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		Options.bWatchEverything = bWatchEverything;
		std::ostringstream Out;
		const EHostExitCode::Type Code = RunHost(Options, Out);
		return {Code, Out.str()};
	}
}

TEST(HostScale, TracingWhatChangedTracesWhatTracingEverythingDoes)
{
	// Every scenario of the demo, behaviours and bad input alike, traced both ways.
	for (const fs::directory_entry& Entry : fs::directory_iterator(DemoDir / "Scenarios"))
	{
		const TArray<FString> Scenario = {FString::FromUtf8(Entry.path().string())};
		const FRun Noted = RunCourse(FString::FromUtf8(DemoDir.string()), Scenario, false);
		const FRun Everything = RunCourse(FString::FromUtf8(DemoDir.string()), Scenario, true);
		EXPECT_EQ(Everything.Code, Noted.Code) << Entry.path();
		EXPECT_EQ(WithoutMadeUpNumbers(Everything.Trace), WithoutMadeUpNumbers(Noted.Trace)) << Entry.path();
	}
}

TEST(HostScale, ThousandsOfLessonsTraceEachCommandAsAFewDo)
{
	const FBigCourse Course(2000);
	const FString Scenario = Course.Scenario("big-course.scn", R"(widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud
let Lessons Hud.PlayList.ScrollMediaList
expect Lessons[1999].Title.Text == "Lesson-01999"
move Hud.PlayList
tick 0.5s
click Lessons[2].PlayButton
expect Hud.Player.MediaPlayer.GetUrl() == "file://{Project}/Media/03-PlayList.webm"
call Hud.AddLesson("Media/02-Controls.webm")
expect Lessons[2000].Title.Text == "02-Controls"
leave
tick 0.5s
click Hud.Player.PauseButton
expect Hud.Player.MediaPlayer.IsPlaying() == false
hide Lessons[0]
expect Lessons[0].Title.Text == "02-Controls"
tick 1s
)");
	const FRun Noted = RunCourse(Course.Get(), {Scenario}, false);
	EXPECT_EQ(EHostExitCode::Passed, Noted.Code) << Noted.Trace;
	// Each lesson is an entry and the three widgets of its layout.
	const size_t New = Noted.Trace.find("new: Hud (WBP_TutoriaHud_C, with ");
	ASSERT_NE(std::string::npos, New) << Noted.Trace;
	EXPECT_LT(4 * 2000, std::atoi(Noted.Trace.c_str() + New + std::strlen("new: Hud (WBP_TutoriaHud_C, with ")));
	for (const char* Line : {
	         "event: Hud.PlayList.ScrollMediaList[2].PlayButton.OnClicked() -> Hud.PlayList.ScrollMediaList[2].Play",
	         "changed: Hud.Player.MediaPlayer.GetUrl(): ",
	         "changed: Hud.PlayList.ScrollMediaList.children: 2000 -> 2001",
	         "new: Hud.PlayList.ScrollMediaList[2000] (WBP_TutoriaSlot_C, with 3 objects in it)",
	         "changed: Hud.Player.PauseImage.Visibility: Collapsed -> SelfHitTestInvisible",
	         "off screen: Hud.PlayList.ScrollMediaList[0]",
	     })
	{
		EXPECT_NE(std::string::npos, Noted.Trace.find(Line)) << Line << "\n" << Noted.Trace;
	}
	// Taking an entry out renames every one after it; the changes are those of reading everything.
	EXPECT_EQ(WithoutMadeUpNumbers(RunCourse(Course.Get(), {Scenario}, true).Trace), WithoutMadeUpNumbers(Noted.Trace));
}

TEST(HostScale, SignalsEndARunUnderLoadInOrder)
{
	const FBigCourse Course(3000);
	const std::string Scenario = Course
	                                 .Scenario("long.scn", "widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n"
	                                                       "tick 00:59:00\n")
	                                 .ToUtf8();
	const std::string Project = Course.Dir.string();
	struct FCase
	{
		int Signal;
		int Exit;
		const char* Message;
	};
	for (const FCase& Case : {FCase{SIGTERM, 143, "long.scn:2: error: stopped by SIGTERM while this line ran"},
	         FCase{SIGINT, 130, "long.scn:2: error: stopped by SIGINT while this line ran"}})
	{
		const fs::path Output = Course.Dir / "trace.txt";
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
		const std::string Out = "--out=" + (Course.Dir / "Snapshots").string();
		const char* Arguments[] = {
		    COURSEREEL_HOST_EXECUTABLE, "run", Project.c_str(), Scenario.c_str(), Out.c_str(), nullptr};
		pid_t Host = 0;
		ASSERT_EQ(0,
		    posix_spawn(&Host, COURSEREEL_HOST_EXECUTABLE, &Actions, nullptr, const_cast<char**>(Arguments), environ));
		posix_spawn_file_actions_destroy(&Actions);

		// Once the hour of frames is under way, the signal comes in the middle of a tick.
		auto TraceSoFar = [&Output]()
		{
			std::ifstream File(Output);
			return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		};
		const auto Start = std::chrono::steady_clock::now();
		const auto Bound = std::chrono::seconds(120);
		while (TraceSoFar().find("long.scn:2: tick") == std::string::npos &&
		       std::chrono::steady_clock::now() - Start < Bound)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		kill(Host, Case.Signal);

		// A generous bound: this is about ending at all, not about how fast.
		int Status = 0;
		pid_t Ended = 0;
		while ((Ended = waitpid(Host, &Status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - Start < Bound)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		if (Ended == 0)
		{
			kill(Host, SIGKILL);
			waitpid(Host, &Status, 0);
			ADD_FAILURE() << "the host did not end on signal " << Case.Signal << ":\n" << TraceSoFar();
			continue;
		}
		ASSERT_TRUE(WIFEXITED(Status)) << "the host died of the signal instead of ending in order";
		EXPECT_EQ(Case.Exit, WEXITSTATUS(Status));
		const std::string Trace = TraceSoFar();
		EXPECT_NE(std::string::npos, Trace.find(Case.Message)) << Trace;
		EXPECT_NE(std::string::npos, Trace.find("0 passed, 0 failed")) << Trace;
	}
}
