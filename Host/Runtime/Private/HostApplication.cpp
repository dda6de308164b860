// The host program's run.
#include "HostApplication.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Host/HostModules.h"
#include "Host/HostProject.h"
#include "HostTrace.h"
#include "Logging/LogMacros.h"
#include "Misc/Paths.h"
#include "Scenario/ScenarioParser.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"
#include "UObject/ContentLoader.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>

namespace
{
	/** Engine log lines worth a reader's eye (warnings and errors) go into the trace as they come. */
	class FLogToTrace
	{
	public:
		explicit FLogToTrace(FHostTrace& Trace)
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
		~FLogToTrace()
		{
			FLogOutput::RemoveDevice(Id);
			FLogOutput::SetEchoToStderr(true);
		}

	private:
		int32 Id = 0;
	};

	/** A scenario argument as given, or under the project's Scenarios folder. */
	FString FindScenario(const FString& Given, const FHostProjectDescriptor& Project)
	{
		std::error_code Error;
		if (std::filesystem::exists(Given.ToUtf8(), Error))
		{
			return Given;
		}
		const FString InProject = Project.ProjectDir / TEXT("Scenarios") / Given;
		return std::filesystem::exists(InProject.ToUtf8(), Error) ? InProject : Given;
	}

	/** "{Project}" in a scenario's strings is the project folder, so that scenarios name its files wherever it lies. */
	void ExpandProjectDir(FScenarioScript& Script, const FString& ProjectDir)
	{
		const FString Dir = ProjectDir.EndsWith(TEXT("/")) ? ProjectDir.LeftChop(1) : ProjectDir;
		auto Expand = [&Dir](FString& Text)
		{
			Text = Text.Replace(TEXT("{Project}"), *Dir, ESearchCase::CaseSensitive);
		};
		for (FScenarioLine& Line : Script.Lines)
		{
			for (FScenarioArg& Arg : Line.Args)
			{
				if (Arg.Kind == EScenarioArgKind::String)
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

	/** Back to an empty screen and freshly loaded content, so that each scenario starts as the first. */
	void ResetGame()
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
}

EHostExitCode::Type RunHost(const FHostRunOptions& Options, std::ostream& Out)
{
	FHostTrace Trace(Out, Options.bQuiet);
	FLogToTrace Log(Trace);
	auto Finish = [&Trace](EHostExitCode::Type Code)
	{
		Trace.Summary();
		return Code;
	};

	FHostProjectDescriptor Project;
	FString Error;
	if (!LoadHostProject(Options.ProjectDir, Project, Error))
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
	const TArray<FScenarioSyntax> Syntaxes = GetScenarioSyntaxes();
	TArray<FScenarioScript> Scripts;
	TArray<FString> ParseErrors;
	for (const FString& File : Files)
	{
		FScenarioScript Script;
		if (ParseScenarioFile(FindScenario(File, Project), File, Syntaxes, Script, ParseErrors))
		{
			ExpandProjectDir(Script, Project.ProjectDir);
			Scripts.Add(Script);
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

	FPaths::SetProjectDir(Project.ProjectDir);
	ProcessNewlyLoadedUObjects();
	TArray<FHostModuleLoad> Loads;
	const FString BinariesDir = Options.BinariesDir.IsEmpty() ? GetHostBinariesDir() : Options.BinariesDir;
	if (!PlanHostModuleLoads(Project, BinariesDir, Loads, Error) || !LoadHostModules(Loads, false, Error))
	{
		Trace.Error(FString(), Error);
		return Finish(EHostExitCode::BadInput);
	}
	UEngine::CreateGlobalEngine();
	if (!GEngine)
	{
		Trace.Error(FString(), TEXT("the engine could not be created"));
		return Finish(EHostExitCode::BadInput);
	}
	GEngine->SetGarbageCollectionInterval(Options.GarbageCollectionFrames);
	if (GEngine->GameViewport)
	{
		GEngine->GameViewport->SetViewportSize(FVector2D((float)Project.ResolutionX, (float)Project.ResolutionY));
	}
	if (!LoadHostModules(Loads, true, Error))
	{
		Trace.Error(FString(), Error);
		UEngine::DestroyGlobalEngine();
		return Finish(EHostExitCode::BadInput);
	}

	bool bAllRan = true;
	for (const FScenarioScript& Script : Scripts)
	{
		{
			FScenarioRunner Runner(Trace, Options.FramesPerSecond);
			bAllRan = Runner.Run(Script) && bAllRan;
		}
		ResetGame();
	}
	UEngine::DestroyGlobalEngine();
	FContentLoader::UnloadAllContent();
	CollectGarbage();
	if (!bAllRan || Trace.GetNumErrors() > 0)
	{
		return Finish(EHostExitCode::BadInput);
	}
	return Finish(Trace.GetNumFailed() > 0 ? EHostExitCode::Failed : EHostExitCode::Passed);
}
