// The host run in-process on the demo project and on broken projects: exit codes and the messages
// that go with them, for scenarios and projects that are wrong in each way a user could get wrong.
#include "HostApplication.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "ScenarioCommands.h"
#include "TempFolder.h"
#include "WavWriter.h"
#include "ShippingForm.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace
{
	const FString DemoDir = TEXT(COURSEREEL_DEMO_DIR);
	const FString ProjectsDir = TEXT(COURSEREEL_TEST_PROJECTS_DIR);

	/** A scenario file in a temporary folder of its own, removed afterwards. */
	class FScenarioFile
	{
	public:
		// Folder and Path are initialised before this body runs, so the path is ready to open. The
		// temporary stream closes at the end of the statement, and the host then finds the whole
		// text in the file.
		explicit FScenarioFile(const std::string& Text) { std::ofstream(Path) << Text; }
		FString Get() const { return FString::FromUtf8(Path); }
		// Has to stay above Path, which is built from it. It also owns the folder, so a scenario
		// file must be kept alive until the run that reads it is over.
		const FTempFolder Folder{"host-run-test"};
		const std::string Path = (Folder / "scenario.scn").string();
	};

	// Trace is all that RunHost wrote to its stream, joined into one string for searching.
	struct FRun
	{
		EHostExitCode::Type Code;
		std::string Trace;
	};

	/** Where snapshots of these runs go unless a test says otherwise: the build tree. */
	const FString SnapshotDir = TEXT(COURSEREEL_SNAPSHOT_DIR);

	// Runs the host within the test's process and collects its trace. Options that are not
	// parameters here (platform, sound file, collection interval) keep their defaults, so tests
	// that need those fill in FHostRunOptions themselves. An empty Scenarios leaves the choice to
	// the project, which the tour test at the end relies on.
	FRun RunProject(const FString& Project, const TArray<FString>& Scenarios, bool bQuiet = false,
	    const FString& OutputDir = SnapshotDir)
	{
		FHostRunOptions Options;
		Options.OutputDir = OutputDir;
		Options.ProjectDir = Project;
		Options.Scenarios = Scenarios;
		Options.bQuiet = bQuiet;
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		std::ostringstream Out;
		const EHostExitCode::Type Code = RunHost(Options, Out);
		return {Code, Out.str()};
	}

	const char* const Hud = "widget /Game/Tutoria/UI/WBP_TutoriaHud as Hud\n";
}

TEST(HostRun, ScenariosEndWithTheirExitCodeAndSayWhy)
{
	struct FCase
	{
		// A leading '+' stands for the Hud line and is replaced by it before the run.
		const char* Scenario;
		EHostExitCode::Type Code;
		const char* Message; // a part of the trace
	};
	const FCase Cases[] = {
	    {"tick 1s\n", EHostExitCode::Passed, "0 passed, 0 failed"},
	    // Media opens on the engine frame after it was asked for.
	    {"+tick 1f\nexpect Hud.Player.MediaPlayer.IsPlaying() == true\n", EHostExitCode::Passed, "1 passed, 0 failed"},
	    // A failed expectation lets the scenario go on to its end.
	    {"+tick 1f\nexpect Hud.Player.MediaPlayer.IsPlaying() == false\nexpect Hud.Player.MediaPlayer.IsPlaying() == "
	     "true\n",
	        EHostExitCode::Failed, ":3: expected Hud.Player.MediaPlayer.IsPlaying() == false, got true"},
	    {"+expect Hud.Player.PlayMediaByLocal(\"x\") == 1\n", EHostExitCode::Failed,
	        "got nothing (PlayMediaByLocal returns nothing)"},
	    {"+expect Hud.Player.Nothing.Value == 1\n", EHostExitCode::Failed,
	        "has no child or object property named Nothing"},
	    {"+expect Hud.Player.Nothing == 1\n", EHostExitCode::Failed, "has no property or child named Nothing"},
	    {"+expect Hud.Player.MovieProgress.Value == \"half\"\n", EHostExitCode::Failed,
	        "which cannot be compared: a number compares with a number"},
	    // Wrong lines: nothing runs.
	    {"tick 1s\ntick later\n", EHostExitCode::BadInput, ":2: 'later' is not a time"},
	    {"fps 0\n", EHostExitCode::BadInput, "fps takes a frame rate from 1 to 1000"},
	    {"tick 2:00:00\n", EHostExitCode::BadInput, "tick at most 01:00:00 at a time"},
	    {"move 1e308 -1e308\n", EHostExitCode::BadInput,
	        ":1: move: 1e308 is not a coordinate from -1000000 to 1000000"},
	    {"move 10 -1000001\n", EHostExitCode::BadInput, "-1000001 is not a coordinate"},
	    // Commands that cannot be carried out stop the scenario.
	    {"tick 300000f\n", EHostExitCode::BadInput, "more than an hour of frames"},
	    {"widget /Game/Nowhere/WBP_Nothing\n", EHostExitCode::BadInput,
	        "cannot load a widget blueprint from /Game/Nowhere/WBP_Nothing"},
	    {"widget /Game/Tutoria/Media/MediaPlayer_BP\n", EHostExitCode::BadInput,
	        "is a MediaPlayer, not a widget blueprint"},
	    {"hide viewport[0]\n", EHostExitCode::BadInput, "viewport[0] is not there: the viewport shows 0 widgets"},
	    {"+set Hud.Player.MediaPlayerPaths 3\n", EHostExitCode::BadInput, "3 does not fit FString"},
	    {"+set Hud.Player.PauseLabel \"x\"\n", EHostExitCode::BadInput, "is a child widget, not a property to set"},
	    {"+set Hud.Player.PauseButton \"x\"\n", EHostExitCode::BadInput,
	        "\"x\" does not fit UButton*: cannot load \"x\" as Button"},
	    {"+select Hud.Player.ComboPlaySpeed \"3x\"\n", EHostExitCode::BadInput,
	        "has no option \"3x\" (it has \"0.5x\", \"0.75x\", \"1x\""},
	    {"+select Hud.Player.PauseButton \"1x\"\n", EHostExitCode::BadInput, "select takes a combo box"},
	    // A hand reaches only what the window shows: an option the list does not draw, a point off the viewport.
	    {"+set Hud.Player.ComboPlaySpeed.MaxListHeight 30\nselect Hud.Player.ComboPlaySpeed \"2x\"\n",
	        EHostExitCode::BadInput,
	        ":3: error: Hud.Player.ComboPlaySpeed's option \"2x\" is not on screen: the open list does not show it"},
	    {"move 1600 10\n", EHostExitCode::BadInput, ":1: error: (1600, 10) is outside the 1600 x 720 viewport"},
	    {"+drag Hud.Player.PauseButton 0.5\n", EHostExitCode::BadInput, "drag takes a slider"},
	    {"+click Hud.Player.PauseImage\n", EHostExitCode::BadInput, "Hud.Player.PauseImage is not on screen"},
	    {"+click Hud.Player.MediaPlayer\n", EHostExitCode::BadInput, "is a MediaPlayer, not a widget"},
	    {"+call Hud.Player.MediaPlayer.Nope()\n", EHostExitCode::BadInput, "has no reflected function Nope"},
	    {"+call Hud.Player.MediaPlayer.Seek(true)\n", EHostExitCode::BadInput,
	        "argument 1 (Time) of Seek(FTimespan Time): expected a time"},
	    {"+let Copy viewport[1]\n", EHostExitCode::BadInput, "viewport[1] reaches nothing to name"},
	    {"+expect screen lines -1\n", EHostExitCode::BadInput, "N counts messages: 0 or more, not -1"},
	    // The trace writes a call back with one space after each comma, however it was typed.
	    {"+call Hud.Player.PlaySpeed(\"2x\",   OnMouseClick)\n", EHostExitCode::Passed,
	        "call Hud.Player.PlaySpeed(\"2x\", OnMouseClick)\n"},
	    // 120 frame times of 1/60 s in single precision add up to a hair over two seconds.
	    {"+tick 2s\nexpect Hud.Player.MediaPlayer.GetTime() == 2s\n", EHostExitCode::Failed, "ticks of 100 ns)"},
	    // viewport[N] counts in the order widgets were added, whatever their z-orders.
	    {"+widget /Game/Tutoria/UI/WBP_TutoriaSlot as Below -5\nlet Second viewport[1]\n", EHostExitCode::Passed,
	        "Second is Below (WBP_TutoriaSlot_C)"},
	    {"+click Hud.PlayList.ScrollMediaList[9].PlayButton\n", EHostExitCode::BadInput,
	        "Hud.PlayList.ScrollMediaList[9] is past the end"},
	    // What is heard: nothing before a player plays; the demo's tone is about 0.35 (0.5 / sqrt(2)).
	    {"expect sound == 0\n", EHostExitCode::Passed, "ok: 0.000"},
	    {"+tick 1s\nexpect sound > 0.5\n", EHostExitCode::Failed, "expected sound > 0.5, got 0."},
	    {"expect sound > 2\n", EHostExitCode::BadInput, ":1: LEVEL is a loudness from 0 to 1, not 2"},
	    {"expect sound == loud\n", EHostExitCode::BadInput, "expected a loudness from 0 to 1"},
	    {"+let sound viewport[0]\n", EHostExitCode::BadInput, "'sound' is a word of the language"},
	};
	for (const FCase& Case : Cases)
	{
		std::string Text = Case.Scenario;
		if (Text[0] == '+')
		{
			// Drops the '+' itself, which is not part of the language.
			Text = Hud + Text.substr(1);
		}
		FScenarioFile File(Text);
		// Each row is a complete run of the host, so no row sees widgets or media left by another.
		const FRun Result = RunProject(DemoDir, {File.Get()});
		EXPECT_EQ(Case.Code, Result.Code) << Text << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find(Case.Message)) << Text << Result.Trace;
		// The last line is always the count.
		EXPECT_NE(std::string::npos, Result.Trace.rfind(" passed, ")) << Result.Trace;
	}
}

// A widget that leaves the viewport takes its children with it, and the trace should report that
// once, for the widget at the top.
TEST(HostRun, AWholeThatGoesOffScreenIsOneLine)
{
	// The first click puts the screen copy into the viewport as viewport[1]. The second, on the
	// copy's own button, takes it out again.
	FScenarioFile File(std::string(Hud) + "click Hud.Player.ScreenButton\ntick 1f\nclick viewport[1].ScreenButton\n");
	const FRun Result = RunProject(DemoDir, {File.Get()});
	ASSERT_EQ(EHostExitCode::Passed, Result.Code) << Result.Trace;
	const size_t At = Result.Trace.find("off screen: viewport[1] (WBP_TutoriaSystem_C, with ");
	EXPECT_NE(std::string::npos, At) << Result.Trace;
	// Searches on from just past the first report, so a second one anywhere later fails the test.
	// If the first was not found, At + 1 wraps round to 0 and the search covers the whole trace.
	EXPECT_EQ(std::string::npos, Result.Trace.find("off screen:", At + 1)) << "its parts are counted\n" << Result.Trace;
}

TEST(HostRun, AScenarioNamedWithoutAFolderIsTheProjectsFirstThenTheCurrentFolders)
{
	// The current folder holds a start.scn of its own and one the project does not have.
	const FTempFolder Here("host-run-lookup");
	std::ofstream(Here / "start.scn") << "tick 1f\n";
	std::ofstream(Here / "mine.scn") << "tick 1f\n";
	// The current folder belongs to the whole process, so it is kept here and put back at the end,
	// before Here is removed. The loop uses EXPECT and not ASSERT for that reason: an ASSERT would
	// return early and leave later tests in the temporary folder.
	const std::filesystem::path Before = std::filesystem::current_path();
	std::filesystem::current_path(Here.Path());
	// The expected lines are compared character for character, so "." and ".." steps are taken out
	// of the demo folder's path first.
	const std::string Project = std::filesystem::path(DemoDir.ToUtf8()).lexically_normal().string();
	struct FCase
	{
		const char* Given;
		EHostExitCode::Type Code;
		std::string FirstLine;
	};
	// start.scn is in both folders, so the path in the trace's first line tells which one was
	// taken. mine.scn is in the current folder only, and is reached after the project's folder has
	// been tried.
	const FCase Cases[] = {
	    {"start.scn", EHostExitCode::Passed, "scenario: " + Project + "/Scenarios/start.scn"},
	    {"mine.scn", EHostExitCode::Passed, "scenario: " + Here.String() + "/mine.scn"},
	    // A name with a folder is a path.
	    {"./start.scn", EHostExitCode::Passed, "scenario: " + Here.String() + "/start.scn"},
	    {"nothing.scn", EHostExitCode::BadInput,
	        "nothing.scn: no such scenario in " + Project + "/Scenarios/ nor in the current folder"},
	};
	for (const FCase& Case : Cases)
	{
		const FRun Result = RunProject(DemoDir, {FString::FromUtf8(Case.Given)});
		EXPECT_EQ(Case.Code, Result.Code) << Case.Given << "\n" << Result.Trace;
		// With no line break in the trace, find gives npos and substr takes the whole text, so a
		// one-line trace is compared too.
		EXPECT_EQ(Case.FirstLine, Result.Trace.substr(0, Result.Trace.find('\n'))) << Case.Given;
	}
	std::filesystem::current_path(Before);
}

TEST(HostRun, ProjectsThatDoNotLoadEndWithBadInput)
{
	SKIP_IN_SHIPPING("the loader's reasons are not logged, so the trace lacks them");
	struct FCase
	{
		const TCHAR* Project;
		const char* Message;
	};
	// Rows without a leading slash name folders of the test projects. Each message gives the
	// particular reason, since the exit code is the same for all of them.
	const FCase Cases[] = {
	    {TEXT("/nonexistent/project"), "/nonexistent/project: no project folder there"},
	    {TEXT("NoProjectFile"), "no .uproject file in the project folder"},
	    {TEXT("MalformedProject"), "MalformedProject.uproject:4:36: not valid JSON"},
	    {TEXT("MissingModule"), "module NeverBuilt: the project has no Source/NeverBuilt/NeverBuilt.Build.cs"},
	    {TEXT("UnknownPlugin"), "the plug-in MediaPlayerPlus is enabled, but the host has no such plug-in"},
	    {TEXT("BadSettings"), "DefaultGameUserSettings.ini:2: ResolutionSizeX must be a whole number"},
	    {TEXT("BrokenContent"), "unknown widget type \"Buton\""},
	};
	for (const FCase& Case : Cases)
	{
		const FString Project =
		    FString(Case.Project).StartsWith(TEXT("/")) ? FString(Case.Project) : ProjectsDir / Case.Project;
		// No scenario is given: loading the project has to fail before one would matter.
		const FRun Result = RunProject(Project, {});
		EXPECT_EQ(EHostExitCode::BadInput, Result.Code) << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find(Case.Message)) << Result.Trace;
	}
}

TEST(HostRun, AWrongScenarioAmongSeveralStopsThemAllBeforeTheyRun)
{
	FScenarioFile Good(std::string(Hud) + "tick 1s\n");
	FScenarioFile Bad("tick 1s\nclick\n");
	const FRun Result = RunProject(DemoDir, {Good.Get(), Bad.Get()});
	EXPECT_EQ(EHostExitCode::BadInput, Result.Code);
	// Good comes first in the list and has no mistake, yet its first command must not show in the
	// trace. All the scenarios have to be read before the first is run.
	EXPECT_EQ(std::string::npos, Result.Trace.find("widget /Game/Tutoria")) << Result.Trace;
	EXPECT_NE(std::string::npos, Result.Trace.find(Bad.Path + ":2: expected a reference")) << Result.Trace;
}

TEST(HostRun, EachScenarioStartsOnAnEmptyScreen)
{
	// Leaves the widget on screen and the player paused, the state that the second scenario must
	// not inherit.
	FScenarioFile First(std::string(Hud) +
	                    "tick 1f\nclick Hud.Player.PauseButton\nexpect Hud.Player.MediaPlayer.IsPlaying() == false\n");
	// Checks the empty viewport and the empty screen messages before adding its own Hud, then that
	// the new player plays although the first scenario's was paused.
	FScenarioFile Second("expect viewport[0] gone\nexpect screen lines 0\n" + std::string(Hud) +
	                     "tick 1f\nexpect Hud.Player.MediaPlayer.IsPlaying() == true\n");
	const FRun Result = RunProject(DemoDir, {First.Get(), Second.Get()});
	EXPECT_EQ(EHostExitCode::Passed, Result.Code) << Result.Trace;
	// The count covers all scenarios of a run: one expectation from the first and three from the
	// second.
	EXPECT_NE(std::string::npos, Result.Trace.find("4 passed, 0 failed")) << Result.Trace;
}

TEST(HostRun, TheGameCollectsGarbageEvery61Point1SecondsOfGameTimeOrAsToldAndGcAtOnce)
{
	struct FCase
	{
		double IntervalSeconds;
		const char* Lines; // after the screen toggle's copy has left the viewport, unreferenced
	};
	// Each row looks at the copy shortly before the interval ends and again once it is reached.
	// With 61.1 the copy is there after 61 s and gone after 61.2; with 2.0 it is there after 1.8 s
	// and gone after 2.0. Zero turns the timed collection off, so 100 s pass without one and only
	// "gc" removes the copy. The name Copy does not keep the widget alive, or "gone" could not
	// hold.
	const FCase Cases[] = {
	    {61.1, "tick 61s\nexpect Copy exists\ntick 0.2s\nexpect Copy gone\n"},
	    {2.0, "tick 1.8s\nexpect Copy exists\ntick 0.2s\nexpect Copy gone\n"},
	    {0.0, "tick 100s\nexpect Copy exists\ngc\nexpect Copy gone\n"},
	};
	for (const FCase& Case : Cases)
	{
		// Ten frames a second: the interval is game time, whatever the frame rate.
		FScenarioFile File(std::string(Hud) +
		                   "fps 10\nclick Hud.Player.ScreenButton\nlet Copy viewport[1]\nclick Copy.ScreenButton\n" +
		                   Case.Lines);
		// Filled in here because RunProject has no parameter for the interval.
		FHostRunOptions Options;
		Options.ProjectDir = DemoDir;
		Options.Scenarios = {File.Get()};
		Options.bQuiet = true;
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		Options.GarbageCollectionSeconds = Case.IntervalSeconds;
		std::ostringstream Out;
		EXPECT_EQ(EHostExitCode::Passed, RunHost(Options, Out)) << Case.IntervalSeconds << " s:\n" << Out.str();
	}
	// The first row sets 61.1 itself, so the default needs a check of its own.
	EXPECT_DOUBLE_EQ(61.1, FHostRunOptions().GarbageCollectionSeconds);
}

TEST(HostRun, ExpectSoundHearsTheMixAndTheRunsSoundGoesToAWavFileAtItsOwnPace)
{
	// A second each: playing, muted with the volume box, playing again, paused.
	FScenarioFile File(std::string(Hud) + "tick 1s\nexpect sound > 0.3\nexpect sound < 0.4\n"
	                                      "click Hud.Player.VolumeButton\ntick 1s\nexpect sound == 0\n"
	                                      "click Hud.Player.VolumeButton\ntick 1s\nexpect sound > 0.3\n"
	                                      "click Hud.Player.PauseButton\ntick 1s\nexpect sound == 0\n");
	const FTempFolder Folder("host-sound");
	// The path is kept as a std::string because the trace check and the reader both need it again.
	const std::string WavPath = (Folder / "run.wav").string();
	FHostRunOptions Options;
	Options.ProjectDir = DemoDir;
	Options.Scenarios = {File.Get()};
	Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
	Options.SoundFile = FString::FromUtf8(WavPath);
	std::ostringstream Out;
	// Stops the test on failure, since without a finished run there may be no sound file to
	// measure.
	ASSERT_EQ(EHostExitCode::Passed, RunHost(Options, Out)) << Out.str();
	EXPECT_NE(std::string::npos, Out.str().find("sound: " + WavPath)) << Out.str();

	FWavData Wav;
	std::string Error;
	ASSERT_TRUE(FWavReader::Read(WavPath, Wav, Error)) << Error;
	EXPECT_EQ(48000, Wav.SampleRate);
	EXPECT_EQ(2, Wav.Channels);
	// Silent frames are written as silence, so the file lasts as long as the run.
	EXPECT_NEAR(4.0, (double)Wav.GetFrameCount() / Wav.SampleRate, 0.02);
	// The loudness between two times in seconds. Samples holds left and right in turn, so frame
	// numbers are doubled to index it: from 0.1 to 0.9 s is frames 4800 to 43200, which is 76800
	// samples starting at index 9600. Both ends are held to the file's length, so a file that is
	// too short cannot be read past its end.
	auto Rms = [&Wav](double From, double To)
	{
		const size_t First = std::min(size_t(From * Wav.SampleRate), Wav.GetFrameCount());
		const size_t Last = std::min(size_t(To * Wav.SampleRate), Wav.GetFrameCount());
		return FSampleLevels::Measure(Wav.Samples.data() + First * 2, (Last - First) * 2).Rms;
	};
	// Over most of a second the lossy tone comes out at its 0.354 within a little.
	EXPECT_NEAR(Rms(0.1, 0.9), 0.354f, 0.02f) << "playing";
	// The sound changes at whole seconds. Keeping a tenth of a second away from each side leaves
	// the moments of the clicks, and of the media's opening, out of the measurement.
	EXPECT_LT(Rms(1.1, 1.9), 0.001f) << "muted";
	EXPECT_NEAR(Rms(2.1, 2.9), 0.354f, 0.02f) << "playing again";
	EXPECT_LT(Rms(3.1, 3.9), 0.001f) << "paused";

	// A file that cannot be written stops the run before anything plays.
	Options.SoundFile = TEXT("/nonexistent-folder/run.wav");
	// A stream of its own, because the first run's trace contains "tick 1s" and would upset the
	// last check.
	std::ostringstream Refused;
	EXPECT_EQ(EHostExitCode::BadInput, RunHost(Options, Refused));
	// The reason is the sound sink's log line, which Shipping does not write.
	EXPECT_EQ(Refused.str().find("Cannot write the sound to '/nonexistent-folder/run.wav'") != std::string::npos,
	    !UE_BUILD_SHIPPING)
	    << Refused.str();
	// The trace names each command as it runs, so a missing "tick 1s" shows that the scenario did
	// not start.
	EXPECT_EQ(std::string::npos, Refused.str().find("tick 1s")) << Refused.str();
}

TEST(HostRun, ASoundFileCutShortFailsTheRunNamingTheFileAndTheError)
{
	// Every expectation holds; only the sound file is lost, as on a full disk.
	FScenarioFile File(std::string(Hud) + "tick 1s\nexpect sound > 0.3\n");
	FHostRunOptions Options;
	Options.ProjectDir = DemoDir;
	Options.Scenarios = {File.Get()};
	Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
	// On Linux this device opens like any file, but writing to it fails with "No space left on
	// device". The failure therefore comes from the writing, unlike that of a path in a missing
	// folder, which is refused at the start.
	Options.SoundFile = TEXT("/dev/full");
	std::ostringstream Out;
	// The lost sound file alone turns the result into BadInput, though the scenario has nothing
	// wrong with it.
	EXPECT_EQ(EHostExitCode::BadInput, RunHost(Options, Out));
	EXPECT_NE(
	    std::string::npos, Out.str().find("--sound /dev/full: Cannot write WAV '/dev/full': No space left on device"))
	    << Out.str();
	// The count still comes out in full, so the user can tell that the scenario itself passed.
	EXPECT_NE(std::string::npos, Out.str().find("1 passed, 0 failed")) << Out.str();
}

TEST(HostRun, AScenarioLongerThanAPartRunsWholeWithItsNamesAndStopsAtItsFirstError)
{
	// Run a part at a time, read again from the file: names given early hold to the end, and an error ends it.
	std::string Text = std::string(Hud) + "let Player Hud.Player\n";
	for (int32 Line = 0; Line < 9000; ++Line)
	{
		Text += "expect Player.PauseButton != null\n";
	}
	FScenarioFile Whole(Text);
	// Quiet, to keep thousands of passing expectations out of the trace that a failure prints.
	const FRun Passed = RunProject(DemoDir, {Whole.Get()}, true);
	EXPECT_EQ(EHostExitCode::Passed, Passed.Code) << Passed.Trace;
	EXPECT_NE(std::string::npos, Passed.Trace.find("9000 passed, 0 failed")) << Passed.Trace;

	// NoSuchButton is well-formed text, so reading the file does not find the mistake; only
	// running the line does. The expectation after it would fail if it were reached.
	FScenarioFile Broken(Text + "click Player.NoSuchButton\nexpect Player.PauseButton == null\n");
	const FRun Stopped = RunProject(DemoDir, {Broken.Get()}, true);
	EXPECT_EQ(EHostExitCode::BadInput, Stopped.Code);
	EXPECT_NE(std::string::npos, Stopped.Trace.find(Broken.Path + ":9003: error:")) << Stopped.Trace;
	// Still "0 failed": the last line, which cannot hold, was not run after the error.
	EXPECT_NE(std::string::npos, Stopped.Trace.find("9000 passed, 0 failed")) << Stopped.Trace;
}

TEST(HostRun, QuietTracesOnlyFailuresAndTheCount)
{
	FScenarioFile File(std::string(Hud) + "tick 1s\nexpect Hud.Player.MediaPlayer.GetDuration() == 1s\n");
	const FRun Result = RunProject(DemoDir, {File.Get()}, true);
	EXPECT_EQ(EHostExitCode::Failed, Result.Code);
	// Compares the whole trace, so one extra line, such as the scenario's heading or the "tick",
	// fails the test.
	EXPECT_EQ(
	    File.Path + ":3: expected Hud.Player.MediaPlayer.GetDuration() == 1s, got 00:00:08.000\n0 passed, 1 failed\n",
	    Result.Trace);
}

TEST(HostRun, TheTraceOpensWithTheScenarioThenThePlatformAndTheMediaPlayersThatServeIt)
{
	const FScenarioFile Scenario("tick 1f\n");
	struct FCase
	{
		const TCHAR* Platform;
		const char* SecondLine;
	};
	// The third row asks in lower case and the trace answers with the platform's proper spelling.
	// The list of players depends on the platform chosen for the run, not on the machine that runs
	// the test.
	const FCase Cases[] = {
	    {TEXT("Windows"), "    platform Windows, media player plug-ins WmfMedia, WebMMedia, ImgMedia\n"},
	    {TEXT("Linux"), "    platform Linux, media player plug-ins WebMMedia, ImgMedia\n"},
	    {TEXT("android"), "    platform Android, media player plug-ins AndroidMedia\n"},
	    // The demo's first target platform.
	    {TEXT(""), "    platform Windows, media player plug-ins WmfMedia, WebMMedia, ImgMedia\n"},
	};
	for (const FCase& Case : Cases)
	{
		// Not quiet, since a quiet run leaves these opening lines out.
		FHostRunOptions Options;
		Options.ProjectDir = DemoDir;
		Options.Scenarios = {Scenario.Get()};
		Options.BinariesDir = TEXT(COURSEREEL_BINARIES_DIR);
		Options.Platform = Case.Platform;
		std::ostringstream Out;
		EXPECT_EQ(RunHost(Options, Out), EHostExitCode::Passed);
		// With a start of 0, rfind can match only at the very beginning, so this tests that the
		// trace starts with the two lines. Finding them further down would not do.
		EXPECT_EQ(Out.str().rfind("scenario: " + Scenario.Path + "\n" + Case.SecondLine, 0), 0u) << Out.str();
	}
}

TEST(HostRun, QuietTracesStillSayWhyACommandFailed)
{
	SKIP_IN_SHIPPING("the loader's reason is not logged, so the trace lacks it");
	// The reason a blueprint did not load is a warning of the loader's, shown with the error it explains.
	FScenarioFile File("widget /Game/Nowhere/WBP_Nothing\n");
	const FRun Result = RunProject(DemoDir, {File.Get()}, true);
	EXPECT_EQ(EHostExitCode::BadInput, Result.Code);
	const size_t Reason = Result.Trace.find("no asset file");
	const size_t Error = Result.Trace.find("cannot load a widget blueprint from /Game/Nowhere/WBP_Nothing");
	// Both positions must be real before they are compared, because npos is the largest size_t and
	// would give a misleading answer.
	ASSERT_NE(std::string::npos, Reason) << Result.Trace;
	ASSERT_NE(std::string::npos, Error) << Result.Trace;
	// The cause has to stand above the error it explains, since the trace is read from the top.
	EXPECT_LT(Reason, Error) << Result.Trace;
}

TEST(ScenarioCommandTable, EverySyntaxIsWellFormedAndDocumented)
{
	const FString Help = GetScenarioLanguageHelp();
	for (const FScenarioCommandDescriptor& Command : GetScenarioCommands())
	{
		FString Error;
		EXPECT_TRUE(IsValidScenarioSyntax(Command.Syntax, Error)) << Error.ToUtf8();
		// The pointer is tested before it is read, so a command without help fails here and does
		// not crash the test.
		EXPECT_TRUE(Command.Help && *Command.Help) << FString(Command.Syntax).ToUtf8();
		EXPECT_TRUE(Command.Run != nullptr) << FString(Command.Syntax).ToUtf8();
		// The help has to show the syntax exactly as the table spells it, so a command added to
		// the table cannot be left out of the help unnoticed.
		EXPECT_TRUE(Help.Contains(Command.Syntax, ESearchCase::CaseSensitive)) << FString(Command.Syntax).ToUtf8();
	}
	// An empty error means that the grammar was built from the table without trouble. The message
	// is printed otherwise.
	EXPECT_EQ(FString(), GetScenarioGrammar().GetError()) << GetScenarioGrammar().GetError().ToUtf8();
}

TEST(ScenarioCommandTable, ReadsEveryFormOfTheLanguage)
{
	// One line per form the language has, each of which the table must accept.
	const char* const Lines =
	    "fps 30\n"
	    "widget /Game/UI/WBP_Hud as Hud 2\n"
	    "create /Game/UI/WBP_Player as Player\n"
	    "set Player.MediaPlayerPaths \"/Game/Tutoria/Media/MediaPlayer_BP\"\n"
	    "show Player 1\n"
	    "hide Player\n"
	    "tick 2s\ntick 1.5s\ntick 250ms\ntick 10f\ntick 00:01:23\n"
	    "move Hud.Player\nmove 10 20\nleave\n"
	    "click Hud.PlayList.ScrollMediaList[1].PlayButton\n"
	    "drag Hud.Player.MovieProgress 0.5\n"
	    "select Hud.Player.ComboPlaySpeed \"1.5x\"\n"
	    "call Hud.AddLesson(\"Media/x.mp4\")\n"
	    "gc\n"
	    "let Copy viewport[1]\n"
	    "expect Copy gone\nexpect viewport[0] exists\n"
	    "expect Hud.Player.MediaPlayer.GetTime() ~= 2s\n"
	    "expect Hud.Player.ScreenButton.CheckedState == Checked\n"
	    "expect Hud.Player.PauseImage.Visibility != Collapsed\n"
	    "expect Hud.Player.MediaPlayer == null\n"
	    "expect Hud.Player.MovieProgress.Value < 0.5\nexpect Hud.Player.MovieProgress.Value > 0.25\n"
	    "expect screen contains \"can't be found\"\nexpect screen lines 2\n"
	    "snapshot tour-playing.png\n";
	FScenarioScript Script;
	TArray<FString> Errors;
	// The text is only read, not run, so assets such as /Game/UI/WBP_Hud need not exist. The first
	// error is printed only if there is one, as indexing an empty array is not allowed.
	EXPECT_TRUE(ParseScenarioText(FString::FromUtf8(Lines), TEXT("all.scn"), GetScenarioSyntaxes(), Script, Errors))
	    << (Errors.Num() ? Errors[0].ToUtf8() : std::string());
	// Some of the strings above hold several lines, so count line breaks and not strings: "tick"
	// alone accounts for five. A form added to the text raises this number by one.
	EXPECT_EQ(31, Script.Lines.Num());
}

namespace
{
	/** The text with a few characters replaced, dropped or added, chosen by Seed so that a failure reproduces. */
	std::string Corrupt(std::string Text, uint32 Seed)
	{
		// Chiefly the marks that the scenario language itself uses, such as quotes, brackets,
		// dots, comment signs and line breaks, so that edits hit the structure of a line.
		const char Palette[] = "\"[].()#9x \\\n-:=";
		// The generator below can never leave zero once it is there. Adding 1 gives even Seed 0 a
		// usable start, and the seeds used here do not wrap round to zero.
		uint32 State = Seed * 2654435761u + 1u;
		auto Next = [&State]()
		{
			State ^= State << 13;
			State ^= State >> 17;
			State ^= State << 5;
			return State;
		};
		// Deleting can shorten the text to nothing, and a remainder by a size of zero is
		// undefined, so emptiness is checked before each edit.
		for (int32 Edit = 0; Edit < 4 && !Text.empty(); ++Edit)
		{
			const size_t At = Next() % Text.size();
			// Drawn even when the edit turns out to be a deletion, so each edit uses three
			// numbers. Changing the number or order of the draws changes what every seed produces.
			const char C = Palette[Next() % (sizeof(Palette) - 1)];
			switch (Next() % 3)
			{
				case 0:
					Text[At] = C;
					break;
				case 1:
					Text.erase(At, 1);
					break;
				default:
					// Goes in before the character at At. At is below the size, so this does not
					// add to the very end of the text.
					Text.insert(Text.begin() + At, C);
					break;
			}
		}
		return Text;
	}
}

TEST(HostRun, DamagedToursEndWithAnExitCodeAndTheirCount)
{
	// The demo's own tour is used because it is a long, working scenario whose damaged copies
	// still get some way into a run.
	std::ifstream Stream((DemoDir / TEXT("Scenarios/tour.scn")).ToUtf8());
	// Stream iterators of this kind skip nothing, so spaces and line breaks arrive as written. The
	// parentheses round the first argument keep the line from being read as a function
	// declaration.
	const std::string Tour((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	// A tour that could not be read would give empty scenarios, and the loop would then test
	// nothing.
	ASSERT_FALSE(Tour.empty());
	for (uint32 Seed = 1; Seed <= 24; ++Seed)
	{
		FScenarioFile File(Corrupt(Tour, Seed));
		const FRun Result = RunProject(DemoDir, {File.Get()}, true);
		// Which of the three codes comes out depends on the damage, and some edits leave a
		// scenario that still passes. The point is that the run ends in an orderly way.
		EXPECT_TRUE(Result.Code == EHostExitCode::Passed || Result.Code == EHostExitCode::Failed ||
		            Result.Code == EHostExitCode::BadInput)
		    << "seed " << Seed;
		// The count is looked for even after bad input, as it is the sign that the host reached
		// its normal end.
		const size_t Last = Result.Trace.rfind(" passed, ");
		EXPECT_NE(std::string::npos, Last) << "seed " << Seed << "\n" << Result.Trace;
	}
}

// [SECTION] Snapshots

namespace
{
	/** A fresh folder under the build tree's snapshot folder, for one test's pictures. */
	std::filesystem::path FreshSnapshotFolder(const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(SnapshotDir.ToUtf8()) / Name;
		// Removes pictures from earlier runs, so a test cannot pass on an old file. The folder is
		// not made again here: creating it is left to the host when it writes a snapshot.
		std::filesystem::remove_all(Folder);
		return Folder;
	}
}

TEST(HostSnapshot, WritesTheViewportAtTheProjectsSizeWhereTheTraceSays)
{
	const std::filesystem::path Out = FreshSnapshotFolder("Where");
	const std::filesystem::path Absolute = Out / "absolute" / "shot.png";
	struct FCase
	{
		std::string Written;            // as the scenario writes it
		std::filesystem::path Expected; // where the picture must be
	};
	// Relative names are taken from the run's output folder and an absolute one is used as it is.
	// "./a/../up.PNG" is resolved before use, so "a" does not appear in the path, and the ending
	// may be in capitals.
	const FCase Cases[] = {
	    {"plain.png", Out / "plain.png"},
	    // Folders are made as needed; quotes allow spaces.
	    {"\"deeper/with space.png\"", Out / "deeper" / "with space.png"},
	    {"./a/../up.PNG", Out / "up.PNG"},
	    {Absolute.string(), Absolute},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioFile File(std::string(Hud) + "tick 2f\nsnapshot " + Case.Written + "\n");
		// Not quiet, because the line that says where the picture went is among the things
		// checked.
		const FRun Result = RunProject(DemoDir, {File.Get()}, false, FString::FromUtf8(Out.string()));
		EXPECT_EQ(EHostExitCode::Passed, Result.Code) << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find("snapshot 1600x720 written to " + Case.Expected.string()))
		    << Result.Trace;
		FSlateImage Picture;
		FString Error;
		// Stops here if the picture cannot be read, as its size would then mean nothing.
		ASSERT_TRUE(FSlateImage::LoadFile(FString::FromUtf8(Case.Expected.string()), Picture, Error)) << Error.ToUtf8();
		// The demo's game user settings ask for 1600 x 720.
		EXPECT_EQ(1600, Picture.Width);
		EXPECT_EQ(720, Picture.Height);
	}
}

TEST(HostSnapshot, AFileThatCannotBeWrittenStopsTheScenarioAtItsLine)
{
	// A regular file where a folder should be: no user, root included, can write under it.
	FScenarioFile Blocker("not a folder");
	struct FCase
	{
		std::string Target;
		const char* Message;
	};
	// In the first row the file stands where the picture's own folder should be, in the second one
	// level higher, so making folders has to fail at either depth.
	const FCase Cases[] = {
	    {Blocker.Path + "/shot.png", "cannot make its folder"},
	    {Blocker.Path + "/deeper/shot.png", "cannot make its folder"},
	};
	for (const FCase& Case : Cases)
	{
		FScenarioFile File(std::string(Hud) + "snapshot \"" + Case.Target + "\"\nexpect viewport[0] exists\n");
		const FRun Result = RunProject(DemoDir, {File.Get()});
		EXPECT_EQ(EHostExitCode::BadInput, Result.Code) << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find(File.Path + ":2: error: cannot write the snapshot"))
		    << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find(Case.Target)) << Result.Trace;
		EXPECT_NE(std::string::npos, Result.Trace.find(Case.Message)) << Result.Trace;
		// The scenario stopped there: the expectation after it never ran.
		EXPECT_NE(std::string::npos, Result.Trace.find("0 passed, 0 failed")) << Result.Trace;
	}
	// A folder in the file's place: the renderer's writer names the file.
	const std::filesystem::path Folder = FreshSnapshotFolder("Occupied") / "taken.png";
	// Makes "taken.png" itself a folder. Its parent exists, so making folders succeeds and only
	// the writing of the file can fail.
	std::filesystem::create_directories(Folder);
	FScenarioFile File(std::string(Hud) + "snapshot \"" + Folder.string() + "\"\n");
	const FRun Result = RunProject(DemoDir, {File.Get()});
	EXPECT_EQ(EHostExitCode::BadInput, Result.Code) << Result.Trace;
	EXPECT_NE(std::string::npos, Result.Trace.find(File.Path + ":2: error: cannot write the snapshot")) << Result.Trace;
	EXPECT_NE(std::string::npos, Result.Trace.find(Folder.string())) << Result.Trace;
}

TEST(HostSnapshot, OnlyASnapshotDrawsAFrame)
{
	// A headless run ticks, clicks and plays media without ever painting the viewport.
	const uint64 Before = FViewportRenderer::GetRenderedFrameCount();
	// Clicks and moves have to find widgets by their place on screen, so this also shows that the
	// layout is worked out without drawing.
	FScenarioFile Headless(std::string(Hud) + "tick 1s\nclick Hud.Player.PauseButton\nmove Hud.PlayList\ntick 10f\n");
	EXPECT_EQ(EHostExitCode::Passed, RunProject(DemoDir, {Headless.Get()}).Code);
	// The count carries on from run to run within the process, so it is compared with its value
	// before and not with zero.
	EXPECT_EQ(Before, FViewportRenderer::GetRenderedFrameCount());

	FScenarioFile Pictures(std::string(Hud) + "tick 10f\nsnapshot one.png\ntick 10f\nsnapshot two.png\n");
	EXPECT_EQ(EHostExitCode::Passed,
	    RunProject(DemoDir, {Pictures.Get()}, true, FString::FromUtf8(FreshSnapshotFolder("Count").string())).Code);
	// Two pictures make exactly two frames: the twenty ticked frames around them add none.
	EXPECT_EQ(Before + 2, FViewportRenderer::GetRenderedFrameCount());
}

TEST(HostSnapshot, TheTourPicturesEachKeyMoment)
{
	const std::filesystem::path Out = FreshSnapshotFolder("Tour");
	// No scenario is named, so the project's own is run, which for the demo is the tour. The
	// pictures checked below come from its snapshot lines.
	const FRun Result = RunProject(DemoDir, {}, true, FString::FromUtf8(Out.string()));
	EXPECT_EQ(EHostExitCode::Passed, Result.Code) << Result.Trace;
	// These names are written in the tour itself, so renaming a snapshot there means changing this
	// list too.
	for (const char* Name :
	    {"tour-playing.png", "tour-paused.png", "tour-play-list.png", "tour-screen-copy.png", "tour-bar-hidden.png"})
	{
		FSlateImage Picture;
		FString Error;
		EXPECT_TRUE(FSlateImage::LoadFile(FString::FromUtf8((Out / Name).string()), Picture, Error)) << Error.ToUtf8();
		// Printed with the picture's name, since the loop goes on after a failure and several
		// pictures may be reported.
		EXPECT_EQ(1600, Picture.Width) << Name;
	}
}
