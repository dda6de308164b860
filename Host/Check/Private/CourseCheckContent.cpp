// The content part of a check: every asset of Content/ loaded as a run loads it, its load errors as
// findings, and each widget blueprint derived from the plug-in's classes checked.
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "CourseChecks.h"
#include "HAL/FileManager.h"
#include "Misc/CString.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "WidgetBlueprint.h"

FString ContentFileToPackage(const FString& ContentDir, const FString& File)
{
	FString Relative = File.RightChop(ContentDir.Len());
	Relative.RemoveFromEnd(TEXT(".uasset"), ESearchCase::IgnoreCase);
	return FString(TEXT("/Game")) / Relative;
}

namespace
{
	bool IsBindingFault(const FString& Message)
	{
		return Message.Contains(TEXT("binds with BindWidget"), ESearchCase::CaseSensitive) ||
		       Message.Contains(TEXT(" binds it as a "), ESearchCase::CaseSensitive);
	}

	/** "Content/X.uasset" and 3 from "/abs/Project/Content/X.uasset:3:20: text"; false when it names no project file.
	 */
	bool SplitFilePrefix(
	    const FCourseCheckContext& Context, const FString& Message, FString& OutFile, int32& OutLine, FString& OutText)
	{
		const FString& ProjectDir = Context.Project.ProjectDir;
		FString Where;
		if (!Message.StartsWith(ProjectDir, ESearchCase::CaseSensitive) ||
		    !Message.RightChop(ProjectDir.Len()).Split(TEXT(": "), &Where, &OutText))
		{
			return false;
		}
		TArray<FString> Parts;
		Where.ParseIntoArray(Parts, TEXT(":"));
		OutFile = Parts.Num() > 0 ? Parts[0] : Where;
		OutLine = Parts.Num() > 1 && Parts[1].IsNumeric() ? FCString::Atoi(*Parts[1]) : 0;
		return true;
	}

	/** A blueprint that places another which does not load fails for that reason alone: its other faults follow. */
	bool IsPlacedBlueprintFault(const FLogLine& Line)
	{
		return Line.Message.Contains(TEXT("cannot load the widget blueprint"), ESearchCase::CaseSensitive);
	}

	void ReportLoadLines(const FCourseCheckContext& Context, const TArray<FLogLine>& Lines, const FString& AssetFile)
	{
		const bool bPlacedBlueprintFailed = Lines.ContainsByPredicate(&IsPlacedBlueprintFault);
		for (const FLogLine& Line : Lines)
		{
			if (bPlacedBlueprintFailed && !IsPlacedBlueprintFault(Line))
			{
				continue;
			}
			FString File = AssetFile;
			int32 LineNumber = 0;
			FString Text = Line.Message;
			SplitFilePrefix(Context, Line.Message, File, LineNumber, Text);
			const bool bBinding = IsBindingFault(Text);
			const bool bError = Line.Verbosity != ELogVerbosity::Warning;
			Context.Report.Add(bError ? ECourseFindingSeverity::Error : ECourseFindingSeverity::Warning,
			    bBinding ? TEXT("missing-widget") : TEXT("bad-asset"), File, LineNumber,
			    bBinding ? Text + TEXT(": the blueprint does not load, and nothing that places it is shown, until its "
			                           "layout has that widget, of that class, under that name")
			             : Text);
		}
	}
}

void CheckContent(const FCourseCheckContext& Context)
{
	const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *ContentDir, TEXT("*.uasset"), true, false);
	Files.Sort();
	FCourseLogCapture Capture;
	for (const FString& File : Files)
	{
		UObject* Asset = StaticLoadObject(UObject::StaticClass(), nullptr, *ContentFileToPackage(ContentDir, File));
		const FString RelativeFile = Context.RelativeToProject(File);
		ReportLoadLines(Context, Capture.TakeLines(), RelativeFile);
		const UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(Asset);
		UWidgetBlueprintGeneratedClass* Class =
		    Blueprint ? Cast<UWidgetBlueprintGeneratedClass>(Blueprint->GeneratedClass.Get()) : nullptr;
		if (Class)
		{
			CheckPluginBlueprint(Context, Class, RelativeFile);
			// What the media player's lookup logged is the check's own business: its finding says it.
			Capture.TakeLines();
		}
	}
}
