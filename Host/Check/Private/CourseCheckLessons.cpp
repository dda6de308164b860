// The lessons part of a check: each file of Media/, as the player lists it, probed once and asked of
// every platform's media player plug-ins.
#include "CourseChecks.h"
#include "CourseMediaProbe.h"
#include "HAL/FileManager.h"
#include "HAL/FolderLinks.h"
#include "Misc/Paths.h"

#include <cmath>

namespace
{
	const TCHAR* const GMediaFolder = TEXT("Media");
	/** The picture the player's layout is made for (its 1280 x 720 video area). */
	constexpr double GPlayerAspect = 16.0 / 9.0;
	/** Closer than this, bars are under a pixel or two: not worth a note. */
	constexpr double GAspectTolerance = 0.01;

	void ReportDownmix(const FCourseCheckContext& Context, const FCourseLesson& Lesson)
	{
		if (Lesson.DownmixPeak <= 1.0)
		{
			return;
		}
		const double Decibels = 20.0 * std::log10(Lesson.DownmixPeak);
		Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("downmix-clips"), Lesson.File, 0,
		    FString::Printf(
		        TEXT("its %d-channel sound peaks at %.2f (%.1f dB over full scale) once the engine mixes it "
		             "to stereo (each side adds 0.707 of the centre and of each surround channel on its side, no "
		             "limiter), so it clips: lower its level by at least %.1f dB, or give it a stereo track"),
		        Lesson.AudioChannels, Lesson.DownmixPeak, Decibels, Decibels));
	}

	void ReportAspect(const FCourseCheckContext& Context, const FCourseLesson& Lesson)
	{
		if (Lesson.VideoAspect <= 0.0 || std::fabs(Lesson.VideoAspect / GPlayerAspect - 1.0) <= GAspectTolerance)
		{
			return;
		}
		const bool bNarrower = Lesson.VideoAspect < GPlayerAspect;
		Context.Report.Add(ECourseFindingSeverity::Info, TEXT("odd-aspect"), Lesson.File, 0,
		    FString::Printf(TEXT("its picture (%d x %d) shows at %.2f:1, the player's at 16:9 (1.78:1): it is shown "
		                         "with bars %s"),
		        Lesson.VideoWidth, Lesson.VideoHeight, Lesson.VideoAspect,
		        bNarrower ? TEXT("at the sides") : TEXT("above and below")));
	}

	/** The folder links the listing passes over because they leave the project: the engine would follow them. */
	void ReportLinksOutside(const FCourseCheckContext& Context, const FString& MediaDir)
	{
		for (const FFolderLinkOutside& Link : FindFolderLinksOutsideProject(*MediaDir))
		{
			Context.Report.Add(ECourseFindingSeverity::Error, TEXT("link-outside"),
			    Context.RelativeToProject(Link.Link), 0,
			    FString::Printf(
			        TEXT("a link to the folder %s, outside the project: the engine follows it and lists all it "
			             "holds as lessons (this host does not follow it); put the lessons themselves in "
			             "Media/"),
			        *Link.Target));
		}
	}

	/** What the listing passed over and logged (a link that loops or leads nowhere, a name not in UTF-8): no lesson. */
	void ReportSkippedEntries(const FCourseCheckContext& Context, const TArray<FLogLine>& Lines)
	{
		for (const FLogLine& Line : Lines)
		{
			FString Path;
			FString Reason;
			if (Line.Message.StartsWith(TEXT("Skipped '"), ESearchCase::CaseSensitive) &&
			    Line.Message.RightChop(9).Split(TEXT("' while listing: "), &Path, &Reason))
			{
				Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("not-media"), Context.RelativeToProject(Path),
				    0,
				    FString::Printf(
				        TEXT("the listing skips it (%s), so it is no lesson; remove it from Media/"), *Reason));
			}
		}
	}

	/**
	 * A file FFmpeg finds no media in. A player plug-in that takes its extension lists it as a lesson all the same,
	 * and the open fails; otherwise the player passes over it. It plays on no platform.
	 */
	void ReportNotMedia(
	    const FCourseCheckContext& Context, const FString& Path, const FString& Fault, FCourseLesson& Lesson)
	{
		bool bListedAsLesson = false;
		for (const FString& Platform : Context.Platforms)
		{
			Lesson.Platforms.Add(TPair<FString, bool>(Platform, false));
			bListedAsLesson = bListedAsLesson || !AskMediaPlayerPlugins(Context, Platform, Path).Player.IsEmpty();
		}
		Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("not-media"), Lesson.File, 0,
		    Fault + (bListedAsLesson
		                    ? TEXT(": the player takes it for a lesson by its extension and fails to open it; "
		                           "replace it with a working file")
		                    : TEXT(": it is no lesson, and the player passes over it; move it out of Media/")));
		Context.Report.AddLesson(Lesson);
	}

	void ReportPlatformsWithoutLessons(
	    const FCourseCheckContext& Context, const TArray<int32>& LessonsPerPlatform, int32 NumFiles)
	{
		for (int32 Index = 0; Index < Context.Platforms.Num(); ++Index)
		{
			if (LessonsPerPlatform[Index] > 0)
			{
				continue;
			}
			Context.Report.Add(ECourseFindingSeverity::Error, TEXT("no-lessons"), GMediaFolder, 0,
			    NumFiles == 0
			        ? FString(TEXT("Media/ holds no file, so the player has no lesson to open: put your lessons there"))
			        : FString::Printf(TEXT("no file of Media/ plays on %s, so the player opens nothing there"),
			              *Context.Platforms[Index]));
		}
	}

	/** A media file that no enabled player of a platform opens; its severity waits for the platform's count. */
	struct FRefusal
	{
		int32 PlatformIndex;
		FString File;
		FString Message;
	};

	/** Fills the lesson's platforms, and a refusal for each platform that opens it nowhere. */
	void AskPlatforms(
	    const FCourseCheckContext& Context, const FString& Path, FCourseLesson& Lesson, TArray<FRefusal>& OutRefusals)
	{
		for (int32 Index = 0; Index < Context.Platforms.Num(); ++Index)
		{
			const FString& Platform = Context.Platforms[Index];
			const FCoursePlayerAnswer Answer = AskMediaPlayerPlugins(Context, Platform, Path);
			Lesson.Platforms.Add(TPair<FString, bool>(Platform, !Answer.Player.IsEmpty()));
			if (Answer.Player.IsEmpty())
			{
				OutRefusals.Add({Index, Lesson.File,
				    FString::Printf(TEXT("no enabled media player plug-in opens it on %s (%s): %s"), *Platform,
				        *Answer.WhyNot, *Answer.Remedy)});
			}
		}
	}

	/** A refusal is an error where it leaves its platform without a lesson, else a warning. */
	void ReportRefusals(
	    const FCourseCheckContext& Context, const TArray<FRefusal>& Refusals, const TArray<int32>& LessonsPerPlatform)
	{
		for (const FRefusal& Refusal : Refusals)
		{
			const bool bLeavesNone = LessonsPerPlatform[Refusal.PlatformIndex] == 0;
			Context.Report.Add(bLeavesNone ? ECourseFindingSeverity::Error : ECourseFindingSeverity::Warning,
			    TEXT("not-playable"), Refusal.File, 0, Refusal.Message);
		}
	}
}

TArray<FString> CheckLessons(const FCourseCheckContext& Context)
{
	const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
	if (!IFileManager::Get().DirectoryExists(*MediaDir))
	{
		const bool bFile = IFileManager::Get().FileSize(*MediaDir.LeftChop(1)) >= 0;
		Context.Report.Add(ECourseFindingSeverity::Error, TEXT("no-lessons"), GMediaFolder, 0,
		    bFile ? TEXT("Media is a file, not a folder, so the player has no lesson to open: make it a folder beside "
		                 "Content/ and put your lessons there")
		          : TEXT("there is no Media/ folder beside Content/, so the player has no lesson to open: put your "
		                 "lessons there"));
		return TArray<FString>();
	}
	ReportLinksOutside(Context, MediaDir);
	TArray<FString> Files;
	{
		FCourseLogCapture Listing;
		IFileManager::Get().FindFilesRecursive(Files, *MediaDir, TEXT("*.*"), true, false);
		ReportSkippedEntries(Context, Listing.TakeLines());
	}
	TArray<int32> LessonsPerPlatform;
	LessonsPerPlatform.SetNumZeroed(Context.Platforms.Num());
	TArray<FRefusal> Refusals;
	for (const FString& File : Files)
	{
		FCourseLesson Lesson;
		Lesson.File = Context.RelativeToProject(File);
		FString Fault;
		if (!ProbeCourseMedia(File, Lesson, Fault))
		{
			ReportNotMedia(Context, File, Fault, Lesson);
			continue;
		}
		AskPlatforms(Context, File, Lesson, Refusals);
		for (int32 Index = 0; Index < Lesson.Platforms.Num(); ++Index)
		{
			LessonsPerPlatform[Index] += Lesson.Platforms[Index].Value ? 1 : 0;
		}
		ReportDownmix(Context, Lesson);
		ReportAspect(Context, Lesson);
		Context.Report.AddLesson(Lesson);
	}
	ReportPlatformsWithoutLessons(Context, LessonsPerPlatform, Files.Num());
	ReportRefusals(Context, Refusals, LessonsPerPlatform);
	return Files;
}
