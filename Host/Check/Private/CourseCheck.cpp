// The check's run: the project loaded as run loads it, each part of the check, then the report.
#include "CourseCheck.h"

#include "CourseChecks.h"
#include "Host/HostModules.h"
#include "Host/HostProject.h"

FString FCourseCheckContext::RelativeToProject(const FString& Path) const
{
	// With ProjectDir "/abs/Project/", "/abs/Project/Content/X.uasset" becomes "Content/X.uasset";
	// a path outside the project comes back whole.
	return Path.StartsWith(Project.ProjectDir, ESearchCase::CaseSensitive) ? Path.RightChop(Project.ProjectDir.Len())
	                                                                       : Path;
}

FCourseLogCapture::FCourseLogCapture()
{
	FLogOutput::SetEchoToStderr(false);
	// The callback captures this, so the object has to stay where it is until the destructor
	// removes the device by its id.
	DeviceId = FLogOutput::AddDevice(
	    [this](const FLogLine& Line)
	    {
		    // A lower value is more severe, so this keeps fatal errors, errors and warnings;
		    // NoLogging is lower still and needs its own test.
		    if (Line.Verbosity <= ELogVerbosity::Warning && Line.Verbosity != ELogVerbosity::NoLogging)
		    {
			    Lines.Add(Line);
		    }
	    });
}

FCourseLogCapture::~FCourseLogCapture()
{
	FLogOutput::RemoveDevice(DeviceId);
	FLogOutput::SetEchoToStderr(true);
}

TArray<FLogLine> FCourseLogCapture::TakeLines()
{
	// Empties the list, so each call returns only what was logged since the last and CheckContent
	// can tie lines to one asset.
	TArray<FLogLine> Taken = Lines;
	Lines.Empty();
	return Taken;
}

EHostExitCode::Type RunCourseCheck(const FCourseCheckOptions& Options, std::ostream& Out, std::ostream& ErrorOut)
{
	FHostProjectDescriptor Project;
	FString Error;
	if (!LoadHostProject(Options.ProjectDir, Project, Error))
	{
		ErrorOut << "check: " << Error.ToUtf8() << std::endl;
		return EHostExitCode::BadInput;
	}
	TArray<FString> Platforms;
	if (!ResolveCheckPlatforms(Project, Options.Platforms, Platforms, Error))
	{
		ErrorOut << "check: " << Error.ToUtf8() << std::endl;
		return EHostExitCode::BadInput;
	}
	// The game's modules start as on the first platform checked; the lessons are asked of every one.
	Project.Platform = Platforms[0];

	FCourseCheckReport Report;
	{
		// Keeps module start-up off stderr and drops its lines. The block ends before the checks
		// because a capture's destructor turns the echo back on, even while another capture lives.
		const FCourseLogCapture ModuleLog;
		const FString BinariesDir = Options.BinariesDir.IsEmpty() ? GetHostBinariesDir() : Options.BinariesDir;
		if (!StartHostEngine(Project, BinariesDir, 0.0, Error))
		{
			ErrorOut << "check: " << Error.ToUtf8() << std::endl;
			return EHostExitCode::BadInput;
		}
	}
	const TArray<const FMediaPlayerPlugin*> EnabledPlayers =
	    MediaPlayerPlugins::ResolveEnabled(GetHostMediaPluginEntries(Project));
	const FCourseCheckContext Context{Project, Platforms, EnabledPlayers, Report};
	CheckContent(Context);
	const TArray<FString> MediaFiles = CheckLessons(Context);
	CheckMediaStaging(Context, MediaFiles);
	StopHostEngine();

	if (Options.bJson)
	{
		Report.WriteJson(Out, Platforms);
	}
	else
	{
		Report.WriteLines(Out);
	}
	// BadInput above means the check could not run; Failed means it ran and has counted findings.
	return Report.HasCountedFindings() ? EHostExitCode::Failed : EHostExitCode::Passed;
}
