// The host program's run.
#include "HostApplication.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Host/HostModules.h"
#include "Host/HostProject.h"
#include "HAL/PlatformProperties.h"
#include "HostTrace.h"
#include "Logging/LogMacros.h"
#include "MediaAudioSink.h"
#include "MediaPlayerPlugins.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "Scenario/ScenarioParser.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <csignal>
#include <filesystem>
#include <vector>

namespace
{
	/**
	 * The file a scenario argument names. A bare name is the project's own before one in the current
	 * folder; a name with a folder is a path first. False with OutError naming where it was looked for.
	 */
	bool FindScenario(const FString& Given, const FHostProjectDescriptor& Project, FString& OutPath, FString& OutError)
	{
		const FString InProject = Project.ProjectDir / TEXT("Scenarios") / Given;
		const bool bBareName = !Given.Contains(TEXT("/"));
		const FString Candidates[] = {bBareName ? InProject : Given, bBareName ? Given : InProject};
		const FString* Found = nullptr;
		for (const FString& Candidate : Candidates)
		{
			std::error_code Error;
			const std::filesystem::file_status Status = std::filesystem::status(Candidate.ToUtf8(), Error);
			if (std::filesystem::is_regular_file(Status))
			{
				Found = &Candidate;
				break;
			}
			if (!Found && std::filesystem::exists(Status))
			{
				// A folder or some other thing: taken unless a file comes after, and the parser says what it is.
				Found = &Candidate;
			}
		}
		if (!Found)
		{
			OutError = bBareName ? FString::Printf(TEXT("%s: no such scenario in %s nor in the current folder"), *Given,
			                           *(Project.ProjectDir / TEXT("Scenarios/")))
			                     : FString::Printf(TEXT("%s: no scenario file there, nor at %s"), *Given, *InProject);
			return false;
		}
		std::error_code Error;
		const std::filesystem::path Full = std::filesystem::absolute(Found->ToUtf8(), Error);
		OutPath = Error ? *Found : FString::FromUtf8(Full.lexically_normal().string());
		return true;
	}

	/** "{Project}" in a scenario's strings is the project folder, so that scenarios name its files wherever it lies. */
	void ExpandProjectDir(FScenarioScript& Script, const FString& ProjectDir)
	{
		const FString Dir = ProjectDir.EndsWith(TEXT("/")) ? ProjectDir.LeftChop(1) : ProjectDir;
		auto Expand = [&Dir](FString& Text)
		{
			if (Text.Contains(TEXT("{Project}"), ESearchCase::CaseSensitive))
			{
				Text = Text.Replace(TEXT("{Project}"), *Dir, ESearchCase::CaseSensitive);
			}
		};
		for (FScenarioLine& Line : Script.Lines)
		{
			for (FScenarioArg& Arg : Line.Args)
			{
				if (Arg.Kind == EScenarioArgKind::String || Arg.Kind == EScenarioArgKind::File)
				{
					Expand(Arg.Text);
				}
				if (Arg.Literal.Kind == EScenarioLiteralKind::String)
				{
					Expand(Arg.Literal.Text);
				}
				for (FScenarioLiteral& Literal : Arg.CallArgs)
				{
					if (Literal.Kind == EScenarioLiteralKind::String)
					{
						Expand(Literal.Text);
					}
				}
			}
		}
	}
}

// [SECTION] The sound of a run

namespace
{
	/**
	 * What run hears: the sound components' output is mixed every frame, as in a game, so that expect
	 * sound can measure it; it goes nowhere unless a WAV file is asked for. The file follows the run's
	 * clock: a frame in which nothing is heard is written as that frame's length of silence.
	 */
	class FHostSoundOutput : public IMediaAudioSink
	{
	public:
		/** Starts mixing; with a Path, writing there too. False, logged, when the file cannot be made. */
		bool Start(const FString& Path)
		{
			if (!Path.IsEmpty() && !Wav.Open(Path))
			{
				return false;
			}
			bWriting = !Path.IsEmpty();
			FMediaAudioSink::Attach(this);
			// Bound after the mixer's own end of frame, so that this frame's block has been handed over.
			EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([this] { EndFrame(); });
			return true;
		}

		/** Stops mixing and completes the file; false, logged, when it could not be written whole. */
		bool Stop()
		{
			FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
			if (FMediaAudioSink::GetAttached() == this)
			{
				FMediaAudioSink::Detach();
			}
			return !bWriting || Wav.Close();
		}

		/** Why the file could not be written whole, once Start or Stop said so. */
		const FString& GetError() const { return Wav.GetError(); }

		void WriteAudio(const float* Interleaved, int32 NumFrames) override
		{
			bHeardThisFrame = true;
			if (bWriting)
			{
				Wav.WriteAudio(Interleaved, NumFrames);
			}
		}

	private:
		void EndFrame()
		{
			const UWorld* World = GEngine ? GEngine->GetGameWorld() : nullptr;
			if (bWriting && !bHeardThisFrame && World)
			{
				SilentFrames += (double)World->GetDeltaSeconds() * FMediaAudioSink::SampleRate;
				const int32 Whole = (int32)SilentFrames;
				SilentFrames -= Whole;
				Silence.assign(size_t(Whole) * FMediaAudioSink::NumChannels, 0.0f);
				Wav.WriteAudio(Silence.data(), Whole);
			}
			bHeardThisFrame = false;
		}

		FWavMediaAudioSink Wav;
		bool bWriting = false;
		bool bHeardThisFrame = false;
		/** The fraction of a sample frame that silent engine frames still owe the file. */
		double SilentFrames = 0.0;
		std::vector<float> Silence;
		FDelegateHandle EndFrameHandle;
	};
}

// [SECTION] The pieces of a run

FHostLogToTrace::FHostLogToTrace(FHostTrace& Trace)
{
	FLogOutput::SetEchoToStderr(false);
	Id = FLogOutput::AddDevice(
	    [&Trace](const FLogLine& Line)
	    {
		    if (Line.Verbosity > ELogVerbosity::Warning || Line.Verbosity == ELogVerbosity::NoLogging)
		    {
			    return;
		    }
		    const bool bError = Line.Verbosity != ELogVerbosity::Warning;
		    Trace.Log(FString::Printf(TEXT("%s: %s: %s"), *Line.Category.ToString(),
		                  bError ? TEXT("Error") : TEXT("Warning"), *Line.Message),
		        bError);
	    });
}

FHostLogToTrace::~FHostLogToTrace()
{
	FLogOutput::RemoveDevice(Id);
	FLogOutput::SetEchoToStderr(true);
}

bool LoadHostScenario(
    const FString& File, const FHostProjectDescriptor& Project, FScenarioScript& OutScript, TArray<FString>& OutErrors)
{
	FString Path;
	FString Error;
	if (!FindScenario(File, Project, Path, Error))
	{
		OutErrors.Add(Error);
		return false;
	}
	if (!ParseScenarioFile(Path, File, GetScenarioGrammar(), OutScript, OutErrors))
	{
		return false;
	}
	OutScript.Path = Path;
	ExpandProjectDir(OutScript, Project.ProjectDir);
	return true;
}

namespace
{
	/** Lines of a scenario run at a time: a long scenario is read again and run in parts, never held whole. */
	constexpr int32 LinesPerPart = 4096;

	/** Finds and checks the scenario, keeping none of its lines; OutScript holds its name and path. */
	bool CheckHostScenario(const FString& File, const FHostProjectDescriptor& Project, FScenarioScript& OutScript,
	    TArray<FString>& OutErrors)
	{
		FString Path;
		FString Error;
		if (!FindScenario(File, Project, Path, Error))
		{
			OutErrors.Add(Error);
			return false;
		}
		if (!ReadScenarioFile(
		        Path, File, GetScenarioGrammar(), OutScript, OutErrors, [](FScenarioLine&&) { return true; }))
		{
			return false;
		}
		OutScript.Path = Path;
		return true;
	}

	/** Reads the checked scenario again and runs it part by part; false as Runner.Run is, or when it changed. */
	bool RunHostScenario(const FScenarioScript& Checked, const FHostProjectDescriptor& Project, FScenarioRunner& Runner)
	{
		FScenarioScript Part = Checked;
		bool bRan = true;
		auto RunPart = [&]()
		{
			ExpandProjectDir(Part, Project.ProjectDir);
			bRan = Runner.Run(Part) && bRan;
			Part.Lines.Reset();
			return bRan && !IsEngineExitRequested();
		};
		FScenarioScript Read;
		TArray<FString> Errors;
		const bool bRead = ReadScenarioFile(Checked.Path, Checked.File, GetScenarioGrammar(), Read, Errors,
		    [&](FScenarioLine&& Line)
		    {
			    Part.Lines.Add(MoveTemp(Line));
			    return Part.Lines.Num() < LinesPerPart || RunPart();
		    });
		if (bRead && Part.Lines.Num() > 0)
		{
			RunPart();
		}
		// The file was changed since it was checked.
		for (const FString& Error : Errors)
		{
			Runner.Trace.Error(FString(), Error);
		}
		return bRan && Errors.Num() == 0;
	}
}

TArray<FMediaProjectPluginEntry> GetHostMediaPluginEntries(const FHostProjectDescriptor& Project)
{
	TArray<FMediaProjectPluginEntry> Entries;
	for (const FHostPluginReference& Plugin : Project.Plugins)
	{
		Entries.Add({Plugin.Name, Plugin.bEnabled});
	}
	return Entries;
}

FString DescribeHostPlatform()
{
	// Only those of the platform are asked for media at all.
	const FString Platform = FPlatformProperties::IniPlatformName();
	TArray<const FMediaPlayerPlugin*> InUse;
	for (const FMediaPlayerPlugin* Plugin : MediaPlayerPlugins::GetEnabled())
	{
		if (Plugin->SupportsPlatform(Platform))
		{
			InUse.Add(Plugin);
		}
	}
	return FString::Printf(
	    TEXT("platform %s, media player plug-ins %s"), *Platform, *MediaPlayerPlugins::DescribeNames(InUse));
}

bool StartHostEngine(const FHostProjectDescriptor& Project, const FString& BinariesDir, double GarbageCollectionSeconds,
    FString& OutError)
{
	FPaths::SetProjectDir(Project.ProjectDir);
	if (!FPlatformProperties::SetIniPlatformName(Project.Platform))
	{
		OutError = FString::Printf(TEXT("%s: no platform to run as: choose one with --platform"), *Project.ProjectFile);
		return false;
	}
	MediaPlayerPlugins::SetEnabled(MediaPlayerPlugins::ResolveEnabled(GetHostMediaPluginEntries(Project)));
	ProcessNewlyLoadedUObjects();
	TArray<FHostModuleLoad> Loads;
	if (!PlanHostModuleLoads(Project, BinariesDir, Loads, OutError) || !LoadHostModules(Loads, false, OutError))
	{
		return false;
	}
	UEngine::CreateGlobalEngine();
	if (!GEngine)
	{
		OutError = TEXT("the engine could not be created");
		return false;
	}
	GEngine->SetGarbageCollectionInterval(GarbageCollectionSeconds);
	if (GEngine->GameViewport)
	{
		GEngine->GameViewport->SetViewportSize(FVector2D((float)Project.ResolutionX, (float)Project.ResolutionY));
	}
	if (!LoadHostModules(Loads, true, OutError))
	{
		UEngine::DestroyGlobalEngine();
		return false;
	}
	return true;
}

void ResetHostGame()
{
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->RemoveAllViewportWidgets();
	}
	FSlateApplication::Get().Reset();
	if (GEngine)
	{
		GEngine->ClearOnScreenDebugMessages();
	}
	FContentLoader::UnloadAllContent();
	CollectGarbage();
}

void StopHostEngine()
{
	UEngine::DestroyGlobalEngine();
	FContentLoader::UnloadAllContent();
	CollectGarbage();
}

// [SECTION] Signals

namespace
{
	volatile std::sig_atomic_t GStopSignal = 0;
	struct sigaction GPreviousInterrupt;
	struct sigaction GPreviousTerminate;

	void HandleStopSignal(int Signal)
	{
		if (GStopSignal != 0)
		{
			// Asked twice: the user does not want to wait for the orderly end.
			std::signal(Signal, SIG_DFL);
			std::raise(Signal);
			return;
		}
		GStopSignal = Signal;
		RequestEngineExit(Signal == SIGINT ? TEXT("SIGINT") : TEXT("SIGTERM"));
	}
}

FHostStopSignals::FHostStopSignals()
{
	struct sigaction Action = {};
	Action.sa_handler = &HandleStopSignal;
	sigemptyset(&Action.sa_mask);
	// Interrupted reads and waits carry on; the loops look at the flag.
	Action.sa_flags = SA_RESTART;
	sigaction(SIGINT, &Action, &GPreviousInterrupt);
	sigaction(SIGTERM, &Action, &GPreviousTerminate);
}

FHostStopSignals::~FHostStopSignals()
{
	sigaction(SIGINT, &GPreviousInterrupt, nullptr);
	sigaction(SIGTERM, &GPreviousTerminate, nullptr);
}

int32 FHostStopSignals::GetSignal()
{
	return (int32)GStopSignal;
}

FString FHostStopSignals::DescribeStop()
{
	switch (GStopSignal)
	{
		case SIGINT:
			return TEXT("SIGINT");
		case SIGTERM:
			return TEXT("SIGTERM");
		case 0:
			return TEXT("a request to end");
		default:
			return FString::Printf(TEXT("signal %d"), (int32)GStopSignal);
	}
}

// [SECTION] run

EHostExitCode::Type RunHost(const FHostRunOptions& Options, std::ostream& Out)
{
	const FHostStopSignals StopSignals;
	FHostTrace Trace(Out, Options.bQuiet);
	FHostLogToTrace Log(Trace);
	auto Finish = [&Trace](EHostExitCode::Type Code)
	{
		Trace.Summary();
		return Code;
	};

	FHostProjectDescriptor Project;
	FString Error;
	if (!LoadHostProject(Options.ProjectDir, Project, Error) || !SelectHostPlatform(Project, Options.Platform, Error))
	{
		Trace.Error(FString(), Error);
		return Finish(EHostExitCode::BadInput);
	}

	// Every scenario is read before anything runs: a typo in the last one costs no run of the first.
	TArray<FString> Files = Options.Scenarios;
	if (Files.Num() == 0)
	{
		Files.Add(Options.ProjectDir / TEXT("Scenarios/tour.scn"));
	}
	TArray<FScenarioScript> Scripts;
	TArray<FString> ParseErrors;
	for (const FString& File : Files)
	{
		FScenarioScript Script;
		if (CheckHostScenario(File, Project, Script, ParseErrors))
		{
			Scripts.Add(MoveTemp(Script));
		}
	}
	if (ParseErrors.Num() > 0)
	{
		for (const FString& ParseError : ParseErrors)
		{
			Trace.Error(FString(), ParseError);
		}
		return Finish(EHostExitCode::BadInput);
	}

	const FString BinariesDir = Options.BinariesDir.IsEmpty() ? GetHostBinariesDir() : Options.BinariesDir;
	if (!StartHostEngine(Project, BinariesDir, Options.GarbageCollectionSeconds, Error))
	{
		Trace.Error(FString(), Error);
		return Finish(EHostExitCode::BadInput);
	}

	// Each scenario's trace starts with the file that runs; the run's platform and sound come under the first.
	Trace.Scenario(Scripts[0].Path);
	Trace.Detail(DescribeHostPlatform());

	FHostSoundOutput Sound;
	if (!Sound.Start(Options.SoundFile))
	{
		StopHostEngine();
		return Finish(EHostExitCode::BadInput);
	}
	if (!Options.SoundFile.IsEmpty())
	{
		Trace.Detail(FString::Printf(TEXT("sound: %s"), *Options.SoundFile));
	}

	bool bAllRan = true;
	for (const FScenarioScript& Script : Scripts)
	{
		if (&Script != &Scripts[0])
		{
			Trace.Scenario(Script.Path);
		}
		{
			FScenarioRunner Runner(Trace, Options.FramesPerSecond);
			Runner.OutputDir = Options.OutputDir;
			Runner.Observer.SetWatchEverything(Options.bWatchEverything);
			bAllRan = RunHostScenario(Script, Project, Runner) && bAllRan;
		}
		ResetHostGame();
		if (IsEngineExitRequested())
		{
			break;
		}
	}
	if (!Sound.Stop())
	{
		// A run whose sound file is cut short did not do what it was asked, as a failed snapshot did not.
		Trace.Error(FString(), FString::Printf(TEXT("--sound %s: %s"), *Options.SoundFile, *Sound.GetError()));
	}
	StopHostEngine();
	if (FHostStopSignals::GetSignal() != 0)
	{
		if (bAllRan)
		{
			// Every line had run: the runner had nothing to stop.
			Trace.Error(FString(), FString::Printf(TEXT("stopped by %s"), *FHostStopSignals::DescribeStop()));
		}
		return Finish((EHostExitCode::Type)(EHostExitCode::StoppedBySignal + FHostStopSignals::GetSignal()));
	}
	if (!bAllRan || Trace.GetNumErrors() > 0)
	{
		return Finish(EHostExitCode::BadInput);
	}
	return Finish(Trace.GetNumFailed() > 0 ? EHostExitCode::Failed : EHostExitCode::Passed);
}
