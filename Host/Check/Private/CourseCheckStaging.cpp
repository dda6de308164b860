// media-not-staged: a packaged game stages Media/ only when the project's packaging settings ask for it,
// loose (non-UFS): media players cannot open files inside the .pak.
#include "CourseChecks.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProperties.h"

namespace
{
	const TCHAR* const GSettingsFile = TEXT("Config/DefaultGame.ini");
	const TCHAR* const GPackagingSection = TEXT("/Script/UnrealEd.ProjectPackagingSettings");
	const TCHAR* const GNonUfsKey = TEXT("DirectoriesToAlwaysStageAsNonUFS");
	const TCHAR* const GUfsKey = TEXT("DirectoriesToAlwaysStageAsUFS");
	const TCHAR* const GMediaPath = TEXT("../Media");
	const TCHAR* const GLineToAdd = TEXT("+DirectoriesToAlwaysStageAsNonUFS=(Path=\"../Media\")");

	/** The Path of a "(Path="../Media")" value, quotes removed; empty when the value names none. */
	FString ReadDirectoryPath(const FString& Value)
	{
		FString Inside = Value.TrimStartAndEnd();
		if (!Inside.StartsWith(TEXT("(")) || !Inside.EndsWith(TEXT(")")))
		{
			return FString();
		}
		Inside = Inside.Mid(1, Inside.Len() - 2).TrimStartAndEnd();
		FString Key;
		FString Path;
		if (!Inside.Split(TEXT("="), &Key, &Path) ||
		    !Key.TrimStartAndEnd().Equals(TEXT("Path"), ESearchCase::IgnoreCase))
		{
			return FString();
		}
		Path = Path.TrimStartAndEnd();
		if (Path.Len() >= 2 && Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
		{
			Path = Path.Mid(1, Path.Len() - 2);
		}
		return Path;
	}

	/** Where the settings stage Media/: the line that stages it loose, or in the .pak; 0 when none does. */
	struct FMediaStaging
	{
		int32 NonUfsLine = 0;
		int32 UfsLine = 0;
	};

	/** Follows the list operators of the settings: + and . add, - removes, ! empties; a plain line adds nothing. */
	void ApplyEntry(const FHostIniEntry& Entry, FMediaStaging& Staging)
	{
		const TCHAR Operator = Entry.Key.Len() > 0 ? Entry.Key[0] : TEXT('\0');
		const bool bHasOperator =
		    Operator == TEXT('+') || Operator == TEXT('.') || Operator == TEXT('-') || Operator == TEXT('!');
		const FString Name = bHasOperator ? Entry.Key.RightChop(1).TrimStartAndEnd() : Entry.Key;
		int32* Line = Name.Equals(GNonUfsKey, ESearchCase::IgnoreCase) ? &Staging.NonUfsLine
		              : Name.Equals(GUfsKey, ESearchCase::IgnoreCase)  ? &Staging.UfsLine
		                                                               : nullptr;
		if (!Line)
		{
			return;
		}
		const bool bMedia = ReadDirectoryPath(Entry.Value).Equals(GMediaPath, ESearchCase::CaseSensitive);
		if (Operator == TEXT('!') || (Operator == TEXT('-') && bMedia))
		{
			*Line = 0;
		}
		else if ((Operator == TEXT('+') || Operator == TEXT('.')) && bMedia)
		{
			*Line = Entry.Line;
		}
	}

	/** False when Media/ is not staged at all: the finding says so, and its folders need no word of their own. */
	bool CheckPackagingSettings(const FCourseCheckContext& Context)
	{
		FString Text;
		FMediaStaging Staging;
		if (FFileHelper::LoadFileToString(Text, *(Context.Project.ProjectDir / GSettingsFile)))
		{
			for (const FHostIniEntry& Entry : ParseHostIni(Text))
			{
				if (Entry.Section.Equals(GPackagingSection, ESearchCase::IgnoreCase))
				{
					ApplyEntry(Entry, Staging);
				}
			}
		}
		if (Staging.NonUfsLine > 0)
		{
			return true;
		}
		if (Staging.UfsLine > 0)
		{
			Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("media-not-staged"), GSettingsFile,
			    Staging.UfsLine,
			    FString::Printf(TEXT("Media/ is staged into the .pak, where media players cannot open files, so a "
			                         "packaged game plays no lesson; stage it loose instead: %s"),
			        GLineToAdd));
			return false;
		}
		Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("media-not-staged"), GSettingsFile, 0,
		    FString::Printf(
		        TEXT("a packaged game does not stage Media/, so it would list no lessons; add under [%s]: %s"),
		        GPackagingSection, GLineToAdd));
		return false;
	}

	bool IsSkippedFolderName(const FString& Name)
	{
		return Name.Equals(TEXT("NoRedist"), ESearchCase::IgnoreCase) ||
		       FPlatformProperties::GetIniPlatformNames().ContainsByPredicate(
		           [&](const FString& Platform) { return Platform.Equals(Name, ESearchCase::IgnoreCase); });
	}

	/** "Media/Linux" for "Media/Linux/Intro/a.webm": the outermost folder below Media/ that staging skips. */
	FString FindSkippedFolder(const FString& RelativeFile)
	{
		TArray<FString> Parts;
		RelativeFile.ParseIntoArray(Parts, TEXT("/"));
		FString Folder = Parts.Num() > 0 ? Parts[0] : FString();
		for (int32 Index = 1; Index + 1 < Parts.Num(); ++Index)
		{
			Folder = Folder / Parts[Index];
			if (IsSkippedFolderName(Parts[Index]))
			{
				return Folder;
			}
		}
		return FString();
	}

	void CheckSkippedFolders(const FCourseCheckContext& Context, const TArray<FString>& MediaFiles)
	{
		TArray<FString> Reported;
		for (const FString& File : MediaFiles)
		{
			const FString Folder = FindSkippedFolder(Context.RelativeToProject(File));
			if (!Folder.IsEmpty() && !Reported.Contains(Folder))
			{
				Reported.Add(Folder);
				Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("media-not-staged"), Folder, 0,
				    TEXT(
				        "staging passes over folders named after a platform or NoRedist, so a packaged game ships none "
				        "of the lessons in it: move them to another folder of Media/"));
			}
		}
	}
}

void CheckMediaStaging(const FCourseCheckContext& Context, const TArray<FString>& MediaFiles)
{
	if (CheckPackagingSettings(Context))
	{
		CheckSkippedFolders(Context, MediaFiles);
	}
}
