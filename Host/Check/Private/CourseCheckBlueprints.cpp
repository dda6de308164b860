// What the plug-in binds and looks up by name in a widget blueprint derived from its classes: the
// animations it plays, and the media player asset the player loads.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "CourseChecks.h"
#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "MediaPlayer.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/ContentLoader.h"
#include "UObject/UnrealType.h"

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

	FString ReadString(const UObject* Object, const TCHAR* Property)
	{
		const FStrProperty* Found =
		    Object ? CastField<FStrProperty>(Object->GetClass()->FindPropertyByName(Property)) : nullptr;
		return Found ? Found->GetPropertyValue_InContainer(Object) : FString();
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

	/** The player's media player as Player's values give it: at MediaPlayerPaths, else found by MediaPlayerName. */
	void CheckMediaPlayerOf(
	    const FCourseCheckContext& Context, const UObject* Player, const FString& File, const FString& Who)
	{
		const FString Path = ReadString(Player, TEXT("MediaPlayerPaths"));
		const FString Name = ReadString(Player, TEXT("MediaPlayerName"));
		if (LoadMediaPlayer(Path) || !FindMediaPlayerByName(Name).IsEmpty())
		{
			return;
		}
		// A file that is there but does not load has a finding of its own that says why.
		const FString AssetFile = FContentLoader::PackageNameToFilename(Path);
		const bool bFileThere = !AssetFile.IsEmpty() && IFileManager::Get().FileSize(*AssetFile) >= 0;
		Context.Report.Add(ECourseFindingSeverity::Error, TEXT("no-media-player"), File, 0,
		    FString::Printf(TEXT("%sMediaPlayerPaths \"%s\" %s, and Content/ holds no media player named \"%s\" "
		                         "(MediaPlayerName): the player shows its red messages and plays nothing; %s"),
		        *Who, *Path, bFileThere ? TEXT("does not load as a media player") : TEXT("is no media player asset"),
		        *Name,
		        bFileThere ? TEXT("repair that asset (its own finding says what is wrong)")
		                   : TEXT("set MediaPlayerPaths to your media player's /Game/... path")));
	}

	/**
	 * A layout may give a player it places values of its own: an instance of the class, whose tree is built as a
	 * run builds it (construction does not run), shows what each placed player is given.
	 */
	void CheckPlacedPlayers(
	    const FCourseCheckContext& Context, const UClass* PlayerClass, UClass* Class, const FString& File)
	{
		UWorld* World = GEngine ? GEngine->GetGameWorld() : nullptr;
		UUserWidget* Instance =
		    World && Class->IsChildOf(UUserWidget::StaticClass()) ? CreateWidget<UUserWidget>(World, Class) : nullptr;
		if (!Instance || !Instance->WidgetTree)
		{
			return;
		}
		Instance->WidgetTree->ForEachWidget(
		    [&](UWidget* Placed)
		    {
			    const UObject* Defaults = Placed->GetClass()->GetDefaultObject();
			    const bool bOwnValues =
			        ReadString(Placed, TEXT("MediaPlayerPaths")) != ReadString(Defaults, TEXT("MediaPlayerPaths")) ||
			        ReadString(Placed, TEXT("MediaPlayerName")) != ReadString(Defaults, TEXT("MediaPlayerName"));
			    if (Placed->IsA(PlayerClass) && bOwnValues)
			    {
				    CheckMediaPlayerOf(Context, Placed, File,
				        FString::Printf(
				            TEXT("the player \"%s\" placed here is given its own values: "), *Placed->GetName()));
			    }
		    });
	}

	void CheckMediaPlayers(const FCourseCheckContext& Context, UClass* Class, const FString& File)
	{
		const UClass* PlayerClass = FindPluginClass(TEXT("UI_TutoriaSystem"));
		if (!PlayerClass)
		{
			return;
		}
		if (Class->IsChildOf(PlayerClass))
		{
			CheckMediaPlayerOf(Context, Class->GetDefaultObject(), File, FString());
		}
		CheckPlacedPlayers(Context, PlayerClass, Class, File);
	}
}

void CheckPluginBlueprint(
    const FCourseCheckContext& Context, UWidgetBlueprintGeneratedClass* Class, const FString& File)
{
	CheckAnimations(Context, Class, File);
	CheckMediaPlayers(Context, Class, File);
}
