// The scenario commands that change and name objects, collect garbage, take pictures and write notes.
#include "ScenarioCommandList.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "HostTrace.h"
#include "Rendering/ViewportRenderer.h"
#include "ScenarioRunner.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>

using ScenarioCommand::Arg;

namespace
{
	/** FILE as given when absolute, else under the runner's output folder (the current one when unset). */
	std::filesystem::path SnapshotPath(const FScenarioRunner& Runner, const FString& File)
	{
		const std::filesystem::path Given(File.ToUtf8());
		// Normalising works on the text of the path alone: ".." is folded without asking the disk.
		if (Given.is_absolute())
		{
			return Given.lexically_normal();
		}
		// The error_code overloads keep a failing current_path or absolute from throwing out of
		// the command. With the output folder "out" and FILE "a/../b.png" the result is out/b.png
		// below the current folder.
		std::error_code Ignored;
		const std::filesystem::path Base = Runner.OutputDir.IsEmpty()
		                                       ? std::filesystem::current_path(Ignored)
		                                       : std::filesystem::path(Runner.OutputDir.ToUtf8());
		return std::filesystem::absolute(Base / Given, Ignored).lexically_normal();
	}
}

namespace ScenarioCommand
{
	// [SECTION] Objects

	bool RunSet(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FString Before;
		FString After;
		// FScenarioRunner::Run empties Runner.Error before each command and traces it when the
		// command returns false, so the resolver's reason written here reaches the trace
		// unchanged.
		if (!Runner.Resolver.SetProperty(
		        Arg(Line, 0).Ref, Arg(Line, 1).Literal, Runner.FramesPerSecond, Before, After, Runner.Error))
		{
			return false;
		}
		Runner.Trace.Detail(FString::Printf(TEXT("changed: %s: %s -> %s"), *Arg(Line, 0).Source, *Before, *After));
		return true;
	}

	bool RunCall(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		FScenarioValue Result;
		const FScenarioArg& Call = Arg(Line, 0);
		if (!Runner.Resolver.CallFunction(
		        Call.Ref, Call.FunctionName, Call.CallArgs, Runner.FramesPerSecond, Result, Runner.Error))
		{
			return false;
		}
		// Whether the call left a property in Result decides between printing a value and saying
		// that nothing came back.
		Runner.Trace.Detail(Result.IsProperty() ? FString::Printf(TEXT("returned %s"), *FormatScenarioValue(Result))
		                                        : FString(TEXT("returned nothing")));
		return true;
	}

	bool RunGc(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// The names must be taken before collecting, or there would be nothing to compare with.
		// After CollectGarbage the pointers in Before may dangle, so just the keys are used, to
		// ask the resolver which names it still finds.
		TArray<TPair<FString, UObject*>> Before = Runner.Resolver.GetLivingNames();
		CollectGarbage();
		for (const TPair<FString, UObject*>& Named : Before)
		{
			if (!Runner.Resolver.FindName(Named.Key))
			{
				Runner.Trace.Detail(FString::Printf(TEXT("collected: %s"), *Named.Key));
			}
		}
		return true;
	}

	bool RunLet(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		UObject* Object = nullptr;
		FString Error;
		// The object is resolved before the name is set, so a failed command leaves the names as
		// they were.
		if (Runner.Resolver.ResolveObject(Arg(Line, 1).Ref, Object, Error) != EScenarioResolve::Found)
		{
			Runner.Error = FString::Printf(TEXT("%s reaches nothing to name: %s"), *Arg(Line, 1).Source, *Error);
			return false;
		}
		Runner.Resolver.SetName(Arg(Line, 0).Text, Object, false);
		// The label comes from the walk made before this command ran, so it tells how the object
		// was reached then. An object that walk did not reach prints as its own name and class.
		Runner.Trace.Detail(FString::Printf(
		    TEXT("%s is %s (%s)"), *Arg(Line, 0).Text, *Runner.Observer.Label(Object), *Object->GetClass()->GetName()));
		return true;
	}

	// [SECTION] Pictures

	bool RunSnapshot(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		if (!GEngine || !GEngine->GameViewport)
		{
			Runner.Error = TEXT("there is no game viewport to take a snapshot of");
			return false;
		}
		const std::filesystem::path Path = SnapshotPath(Runner, Arg(Line, 0).Text);
		const FString PathText = FString::FromUtf8(Path.string());
		std::error_code DirError;
		if (Path.has_parent_path())
		{
			std::filesystem::create_directories(Path.parent_path(), DirError);
		}
		// create_directories also returns false for a folder that already exists, so the error
		// code decides here and not the return value. It stays clear when the path has no parent
		// folder.
		if (DirError)
		{
			Runner.Error = FString::Printf(TEXT("cannot write the snapshot %s: cannot make its folder: %s"), *PathText,
			    *FString::FromUtf8(DirError.message()));
			return false;
		}
		FString SaveError;
		if (!FViewportRenderer::SaveViewportPng(*GEngine->GameViewport, PathText, SaveError))
		{
			Runner.Error = FString::Printf(TEXT("cannot write the snapshot: %s"), *SaveError);
			return false;
		}
		FVector2D Size;
		GEngine->GameViewport->GetViewportSize(Size);
		// The size is held in floating point while %d needs integers, so both parts are cast,
		// which drops any fraction.
		Runner.Trace.Detail(
		    FString::Printf(TEXT("snapshot %dx%d written to %s"), (int32)Size.X, (int32)Size.Y, *PathText));
		return true;
	}

	// Run hands the line to Trace.Command before calling the command, so this has nothing to do
	// and cannot stop the scenario.
	bool RunNote(FScenarioRunner& Runner, const FScenarioLine& Line)
	{
		// The command's own line in the trace is the note.
		return true;
	}
}
