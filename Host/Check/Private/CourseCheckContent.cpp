// The content part of a check: every asset loaded as a run loads it, then what the plug-in binds
// and looks up by name in the widget blueprints derived from its classes.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "CourseChecks.h"
#include "HAL/FileManager.h"
#include "MediaPlayer.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/ContentLoader.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"

#include <algorithm>
#include <vector>

namespace
{
	/** The animations a plug-in class looks up by name, and what the author sees without each. */
	struct FLookedUpAnimation
	{
		const TCHAR* ClassName;
		const TCHAR* Animation;
		const TCHAR* Effect;
	};
	const FLookedUpAnimation GLookedUpAnimations[] = {
	    {TEXT("UI_TutoriaSystem"), TEXT("OpenBar"), TEXT("the control bar does not show when the pointer moves")},
	    {TEXT("UI_TutoriaSystem"), TEXT("CloseBar"), TEXT("the control bar never hides")},
	    {TEXT("UI_TutoriaList"), TEXT("OpenPlayList"), TEXT("the play list does not open under the pointer")},
	    {TEXT("UI_TutoriaList"), TEXT("ClosePlayList"), TEXT("the play list does not close when the pointer leaves")},
	};

	UClass* FindPluginClass(const TCHAR* Name)
	{
		return (UClass*)StaticFindObject(
		    UClass::StaticClass(), nullptr, *(FString(TEXT("/Script/Coursereel.")) + Name));
	}

	int32 EditDistance(const FString& A, const FString& B)
	{
		const FString Left = A.ToLower();
		const FString Right = B.ToLower();
		std::vector<int32> Row(Right.Len() + 1);
		for (int32 Column = 0; Column <= Right.Len(); ++Column)
		{
			Row[Column] = Column;
		}
		for (int32 I = 1; I <= Left.Len(); ++I)
		{
			int32 Diagonal = Row[0];
			Row[0] = I;
			for (int32 J = 1; J <= Right.Len(); ++J)
			{
				const int32 Above = Row[J];
				Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (Left[I - 1] == Right[J - 1] ? 0 : 1)});
				Diagonal = Above;
			}
		}
		return Row[Right.Len()];
	}

	/** An animation's name as the author gave it: the object's name without the class's "_INST". */
	FString AuthoredName(const UWidgetAnimation* Animation)
	{
		FString Name = Animation->GetName();
		Name.RemoveFromEnd(TEXT("_INST"));
		return Name;
	}

	/** As the plug-in looks: this class's own list, the name with "_INST", letter case ignored. */
	bool HasOwnAnimation(const UWidgetBlueprintGeneratedClass* Class, const FString& Name)
	{
		const FString Wanted = Name + TEXT("_INST");
		return Class->Animations.ContainsByPredicate([&](const UWidgetAnimation* Animation)
		    { return Animation && Animation->GetName().Equals(Wanted, ESearchCase::IgnoreCase); });
	}

	/** "CloseBarr: did you mean CloseBar?" when an animation of the class is one or two edits away. */
	FString DescribeNearMiss(const UWidgetBlueprintGeneratedClass* Class, const FString& Name)
	{
		const UWidgetAnimation* Closest = nullptr;
		int32 ClosestDistance = 3;
		for (const UWidgetAnimation* Animation : Class->Animations)
		{
			const int32 Distance = Animation ? EditDistance(AuthoredName(Animation), Name) : ClosestDistance;
			if (Distance < ClosestDistance)
			{
				Closest = Animation;
				ClosestDistance = Distance;
			}
		}
		return Closest ? FString::Printf(TEXT(" %s: did you mean %s?"), *AuthoredName(Closest), *Name) : FString();
	}

	/** The nearest parent blueprint holding the animation: the plug-in does not look there. */
	FString DescribeParentHolder(const UWidgetBlueprintGeneratedClass* Class, const FString& Name)
	{
		for (UClass* Parent = Class->GetSuperClass(); Parent; Parent = Parent->GetSuperClass())
		{
			const UWidgetBlueprintGeneratedClass* Blueprint = Cast<UWidgetBlueprintGeneratedClass>(Parent);
			if (Blueprint && HasOwnAnimation(Blueprint, Name))
			{
				return FString::Printf(TEXT(" The parent blueprint %s has one, but only the blueprint's own "
				                            "animations are looked up: add it here too."),
				    *Blueprint->GetName().LeftChop(2));
			}
		}
		return FString();
	}

	void CheckAnimations(
	    const FCourseCheckContext& Context, const UWidgetBlueprintGeneratedClass* Class, const FString& File)
	{
		for (const FLookedUpAnimation& LookedUp : GLookedUpAnimations)
		{
			const UClass* PluginClass = FindPluginClass(LookedUp.ClassName);
			if (!PluginClass || !Class->IsChildOf(PluginClass) || HasOwnAnimation(Class, LookedUp.Animation))
			{
				continue;
			}
			Context.Report.Add(ECourseFindingSeverity::Warning, TEXT("missing-animation"), File, 0,
			    FString::Printf(TEXT("no animation named \"%s\", so %s.%s%s"), LookedUp.Animation, LookedUp.Effect,
			        *DescribeNearMiss(Class, LookedUp.Animation), *DescribeParentHolder(Class, LookedUp.Animation)));
		}
	}

	FString ReadStringDefault(UClass* Class, const TCHAR* Property)
	{
		const FStrProperty* Found = CastField<FStrProperty>(Class->FindPropertyByName(Property));
		const UObject* Defaults = Class->GetDefaultObject();
		return Found && Defaults ? Found->GetPropertyValue_InContainer(Defaults) : FString();
	}

	/** "/Game/Dir/Asset" for ContentDir + "Dir/Asset.uasset". */
	FString ContentFileToPackage(const FString& ContentDir, const FString& File)
	{
		FString Relative = File.RightChop(ContentDir.Len());
		Relative.RemoveFromEnd(TEXT(".uasset"), ESearchCase::IgnoreCase);
		return FString(TEXT("/Game")) / Relative;
	}

	UMediaPlayer* LoadMediaPlayer(const FString& Path)
	{
		UObject* Loaded = Path.IsEmpty() ? nullptr : StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, *Path);
		return Cast<UMediaPlayer>(Loaded);
	}

	/** The plug-in's search by name: the first Content/ asset of that file name, by full path, that is a media player.
	 */
	FString FindMediaPlayerByName(const FString& Name)
	{
		TArray<FString> Files;
		const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
		IFileManager::Get().FindFilesRecursive(Files, *ContentDir, TEXT("*.*"), true, false);
		Files.Sort();
		for (const FString& File : Files)
		{
			if (!FPaths::GetCleanFilename(File).Equals(Name + TEXT(".uasset"), ESearchCase::IgnoreCase))
			{
				continue;
			}
			const FString Path = ContentFileToPackage(ContentDir, File);
			if (LoadMediaPlayer(Path))
			{
				return Path;
			}
		}
		return FString();
	}

	void CheckMediaPlayer(const FCourseCheckContext& Context, UClass* Class, const FString& File)
	{
		const UClass* PlayerClass = FindPluginClass(TEXT("UI_TutoriaSystem"));
		if (!PlayerClass || !Class->IsChildOf(PlayerClass))
		{
			return;
		}
		const FString Path = ReadStringDefault(Class, TEXT("MediaPlayerPaths"));
		const FString Name = ReadStringDefault(Class, TEXT("MediaPlayerName"));
		if (LoadMediaPlayer(Path) || !FindMediaPlayerByName(Name).IsEmpty())
		{
			return;
		}
		// A file that is there but does not load has a finding of its own that says why.
		const FString AssetFile = FContentLoader::PackageNameToFilename(Path);
		const bool bFileThere = !AssetFile.IsEmpty() && IFileManager::Get().FileSize(*AssetFile) >= 0;
		Context.Report.Add(ECourseFindingSeverity::Error, TEXT("no-media-player"), File, 0,
		    FString::Printf(TEXT("MediaPlayerPaths \"%s\" %s, and Content/ holds no media player named \"%s\" "
		                         "(MediaPlayerName): the player shows its red messages and plays nothing; %s"),
		        *Path, bFileThere ? TEXT("does not load as a media player") : TEXT("is no media player asset"), *Name,
		        bFileThere ? TEXT("mend that asset (its own finding says what is wrong)")
		                   : TEXT("set MediaPlayerPaths to your media player's /Game/... path")));
	}
}

// [SECTION] Load errors as findings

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
			CheckAnimations(Context, Class, RelativeFile);
			CheckMediaPlayer(Context, Class, RelativeFile);
			// What the media player's lookup logged is the check's own business: its finding says it.
			Capture.TakeLines();
		}
	}
}
