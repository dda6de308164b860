// The platforms a check covers, and which media player plug-in opens a lesson on each: the engine's
// rules as the boundary states them, with what an author can change when none does.
#include "CourseChecks.h"
#include "HAL/PlatformProperties.h"
#include "Misc/Paths.h"

namespace
{
	/** The extensions named in a remedy, when a plug-in takes them: what a course is most likely made in. */
	const TCHAR* const GPreferredExtensions[] = {TEXT("webm"), TEXT("mp4"), TEXT("mov")};

	bool TakesFiles(const FMediaPlayerPlugin& Plugin)
	{
		return Plugin.Schemes.ContainsByPredicate(
		           [](const FString& Scheme) { return Scheme.Equals(TEXT("file"), ESearchCase::IgnoreCase); }) &&
		       Plugin.FileExtensions.Num() > 0;
	}

	FString PreferredExtension(const FMediaPlayerPlugin& Plugin)
	{
		for (const TCHAR* Extension : GPreferredExtensions)
		{
			if (Plugin.FileExtensions.Contains(FString(Extension)))
			{
				return Extension;
			}
		}
		return Plugin.FileExtensions[0];
	}

	bool IsEnabled(const FCourseCheckContext& Context, const FMediaPlayerPlugin& Plugin)
	{
		return Context.EnabledPlayers.Contains(&Plugin);
	}

	/** "ImgMedia takes no .mp4; WmfMedia, AvfMedia are not on Linux", or that none is enabled. */
	FString DescribeDeclines(const FMediaPlayerChoice& Choice, const FString& Platform, const FString& Extension)
	{
		if (Choice.Declined.Num() == 0)
		{
			return TEXT("the project enables no media player plug-in");
		}
		TArray<FString> ByFile;
		TArray<FString> ByPlatform;
		for (const FMediaPlayerDeclined& Declined : Choice.Declined)
		{
			(Declined.Reason == EMediaPlayerDecline::Platform ? ByPlatform : ByFile).Add(Declined.Plugin->Name);
		}
		TArray<FString> Parts;
		if (ByFile.Num() > 0)
		{
			Parts.Add(FString::Printf(TEXT("%s %s no .%s"), *FString::Join(ByFile, TEXT(", ")),
			    ByFile.Num() == 1 ? TEXT("takes") : TEXT("take"), *Extension));
		}
		if (ByPlatform.Num() > 0)
		{
			Parts.Add(FString::Printf(TEXT("%s %s not on %s"), *FString::Join(ByPlatform, TEXT(", ")),
			    ByPlatform.Num() == 1 ? TEXT("is") : TEXT("are"), *Platform));
		}
		return FString::Join(Parts, TEXT("; "));
	}

	/** Whether a file of Extension plays on every platform checked once Plugin is enabled too. */
	bool PlaysOnEveryPlatform(
	    const FCourseCheckContext& Context, const FMediaPlayerPlugin& Plugin, const FString& Extension)
	{
		TArray<const FMediaPlayerPlugin*> Enabled = Context.EnabledPlayers;
		Enabled.AddUnique(&Plugin);
		const FString Url = TEXT("file:///lesson.") + Extension;
		return !Context.Platforms.ContainsByPredicate(
		    [&](const FString& Platform) { return !MediaPlayerPlugins::Choose(Url, Platform, Enabled).CanPlay(); });
	}

	/**
	 * A stock plug-in of the platform, enabled or not as asked, that opens files: first one whose format plays
	 * on every platform checked, so that one file answers them all; null when there is none.
	 */
	const FMediaPlayerPlugin* FindFilePlayer(const FCourseCheckContext& Context, const FString& Platform, bool bEnabled)
	{
		for (const bool bEveryPlatform : {true, false})
		{
			for (const FMediaPlayerPlugin& Plugin : MediaPlayerPlugins::GetStock())
			{
				if (Plugin.SupportsPlatform(Platform) && TakesFiles(Plugin) && IsEnabled(Context, Plugin) == bEnabled &&
				    (!bEveryPlatform || PlaysOnEveryPlatform(Context, Plugin, PreferredExtension(Plugin))))
				{
					return &Plugin;
				}
			}
		}
		return nullptr;
	}

	/**
	 * What would open it: a stock plug-in of the platform that takes the file as it is, else one of the
	 * platform's enabled plug-ins with the file in a format it takes, else a stock one enabled and a format.
	 */
	FString DescribeRemedy(const FCourseCheckContext& Context, const FString& Platform, const FString& Url)
	{
		for (const FMediaPlayerPlugin& Plugin : MediaPlayerPlugins::GetStock())
		{
			if (Plugin.SupportsPlatform(Platform) && Plugin.CanPlayUrl(Url) && !IsEnabled(Context, Plugin))
			{
				return FString::Printf(TEXT("enable %s in the .uproject's Plugins"), Plugin.Name);
			}
		}
		if (const FMediaPlayerPlugin* Enabled = FindFilePlayer(Context, Platform, true))
		{
			return FString::Printf(TEXT("use .%s, which %s opens"), *PreferredExtension(*Enabled), Enabled->Name);
		}
		if (const FMediaPlayerPlugin* Disabled = FindFilePlayer(Context, Platform, false))
		{
			return FString::Printf(TEXT("enable %s and use .%s"), Disabled->Name, *PreferredExtension(*Disabled));
		}
		return FString::Printf(TEXT("no stock media player plug-in opens files on %s"), *Platform);
	}
}

FCoursePlayerAnswer AskMediaPlayerPlugins(
    const FCourseCheckContext& Context, const FString& Platform, const FString& Path)
{
	// The URL a file media source hands the player; only its scheme and extension are looked at.
	const FString Url = TEXT("file://") + Path;
	const FMediaPlayerChoice Choice = MediaPlayerPlugins::Choose(Url, Platform, Context.EnabledPlayers);
	FCoursePlayerAnswer Answer;
	if (Choice.CanPlay())
	{
		Answer.Player = Choice.Player->Name;
		return Answer;
	}
	Answer.WhyNot = DescribeDeclines(Choice, Platform, FPaths::GetExtension(Path));
	Answer.Remedy = DescribeRemedy(Context, Platform, Url);
	return Answer;
}

bool ResolveCheckPlatforms(const FHostProjectDescriptor& Project, const TArray<FString>& Requested,
    TArray<FString>& OutPlatforms, FString& OutError)
{
	OutPlatforms.Empty();
	for (const FString& Name : Requested)
	{
		FHostProjectDescriptor Chosen = Project;
		if (!SelectHostPlatform(Chosen, Name, OutError))
		{
			return false;
		}
		OutPlatforms.AddUnique(Chosen.Platform);
	}
	for (const FString& Target : Requested.Num() == 0 ? Project.TargetPlatforms : TArray<FString>())
	{
		const FString Platform = GetIniPlatformOfTarget(Target);
		if (Platform.IsEmpty())
		{
			OutError = FString::Printf(TEXT("%s: the target platform \"%s\" is not one the check knows (%s): choose "
			                                "platforms with --platform"),
			    *Project.ProjectFile, *Target, *FString::Join(FPlatformProperties::GetIniPlatformNames(), TEXT(", ")));
			return false;
		}
		OutPlatforms.AddUnique(Platform);
	}
	if (OutPlatforms.Num() == 0)
	{
		OutPlatforms.Add(TEXT("Linux"));
	}
	return true;
}
