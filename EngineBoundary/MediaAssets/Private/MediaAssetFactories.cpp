// Content factories of the media player and media play list assets. A play list asset holds paths
// relative to the project folder, resolved when it loads; a media player asset holds no play list.
#include "MediaAssetsPrivate.h"
#include "MediaPlayer.h"
#include "MediaPlaylist.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/Class.h"
#include "UObject/ContentLoader.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* JsonTypeName(const nlohmann::json& Json)
	{
		switch (Json.type())
		{
			case nlohmann::json::value_t::null:
				return TEXT("null");
			case nlohmann::json::value_t::object:
				return TEXT("an object");
			case nlohmann::json::value_t::array:
				return TEXT("an array");
			case nlohmann::json::value_t::string:
				return TEXT("a string");
			case nlohmann::json::value_t::boolean:
				return TEXT("a boolean");
			default:
				return TEXT("a number");
		}
	}

	/** URLs and absolute paths stay as written; relative paths are of the project folder. */
	FString ResolveEntry(const FString& Entry)
	{
		if (MediaAssets::HasUrlScheme(Entry))
		{
			return Entry;
		}
		const FString ProjectFolder = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
		return FPaths::ConvertRelativePathToFull(ProjectFolder, Entry);
	}

	/** Appends the entries of a JSON array to Playlist as file or stream sources, recording what is wrong with each. */
	bool ReadEntries(
	    const nlohmann::json& Json, const TCHAR* Where, UMediaPlaylist* Playlist, FContentLoadContext& Context)
	{
		if (!Json.is_array())
		{
			Context.Error(
			    FString::Printf(TEXT("\"%s\" must be an array of paths or URLs, not %s"), Where, JsonTypeName(Json)));
			return false;
		}
		bool bOk = true;
		for (size_t Index = 0; Index < Json.size(); ++Index)
		{
			const nlohmann::json& Item = Json[Index];
			if (!Item.is_string() || Item.get_ref<const std::string&>().empty())
			{
				Context.Error(FString::Printf(TEXT("\"%s\" entry %d: expected a path or URL, got %s"), Where,
				    int32(Index), Item.is_string() ? TEXT("an empty string") : JsonTypeName(Item)));
				bOk = false;
				continue;
			}
			const FString Entry = ResolveEntry(FString::FromUtf8(Item.get_ref<const std::string&>()));
			if (MediaAssets::HasUrlScheme(Entry))
			{
				Playlist->AddUrl(Entry);
			}
			else
			{
				Playlist->AddFile(Entry);
			}
		}
		return bOk;
	}

	/** Members a document may have beside "Class" and "Properties": none. */
	bool CheckDocumentMembers(FContentLoadContext& Context, const TCHAR* What)
	{
		bool bOk = true;
		const nlohmann::json& Document = *Context.Document;
		for (auto It = Document.begin(); It != Document.end(); ++It)
		{
			if (It.key() != "Class" && It.key() != "Properties")
			{
				Context.Error(
				    FString::Printf(TEXT("unknown member \"%s\": a %s asset holds \"Class\" and \"Properties\""),
				        *FString::FromUtf8(It.key()), What));
				bOk = false;
			}
		}
		return bOk;
	}

	/** The "Properties" object, or null (with the error recorded) when it is not one. */
	const nlohmann::json* GetSettings(FContentLoadContext& Context)
	{
		static const nlohmann::json NoSettings = nlohmann::json::object();
		const nlohmann::json& Document = *Context.Document;
		if (!Document.contains("Properties"))
		{
			return &NoSettings;
		}
		const nlohmann::json& Settings = Document["Properties"];
		if (!Settings.is_object())
		{
			Context.Error(
			    FString::Printf(TEXT("\"Properties\" must be an object of settings, not %s"), JsonTypeName(Settings)));
			return nullptr;
		}
		return &Settings;
	}
}

struct FMediaAssetFactories
{
	static UObject* CreateMediaPlayer(FContentLoadContext& Context)
	{
		CheckDocumentMembers(Context, TEXT("media player"));
		const nlohmann::json* Settings = GetSettings(Context);
		if (!Settings)
		{
			return nullptr;
		}
		UClass* Class = UMediaPlayer::StaticClass();
		nlohmann::json Plain = *Settings;
		if (Plain.contains("Playlist"))
		{
			// The engine's player makes its play list at run time; older assets of this format held one.
			UE_LOG(LogMediaAssets, Warning,
			    TEXT("%s: \"Playlist\" is not stored in assets: a media player's play list is made when media "
			         "is opened (OpenFile, OpenUrl, OpenPlaylist); the setting is ignored"),
			    *Context.FilePath);
			Plain.erase("Playlist");
		}
		for (auto It = Settings->begin(); It != Settings->end(); ++It)
		{
			const FProperty* Property = Class->FindPropertyByName(FName(*FString::FromUtf8(It.key())));
			// State and events are not settings, although the generic import could write some of them.
			if (It.key() != "Playlist" && Property &&
			    Property->HasAnyPropertyFlags(CPF_Transient | CPF_BlueprintAssignable))
			{
				Context.Error(FString::Printf(
				    TEXT("\"%s\" is not a setting of a media player asset"), *FString::FromUtf8(It.key())));
				Plain.erase(It.key());
			}
		}

		UMediaPlayer* Player =
		    NewObject<UMediaPlayer>(Context.Package, Class, FName(*Context.AssetName), RF_Public | RF_Standalone);
		if (!Player)
		{
			Context.Error(TEXT("cannot create the media player"));
			return nullptr;
		}
		FContentLoader::ImportProperties(Player, Plain, Context);
		return Player;
	}

	static UObject* CreateMediaPlaylist(FContentLoadContext& Context)
	{
		CheckDocumentMembers(Context, TEXT("media play list"));
		const nlohmann::json* Settings = GetSettings(Context);
		if (!Settings)
		{
			return nullptr;
		}
		UMediaPlaylist* Playlist = NewObject<UMediaPlaylist>(
		    Context.Package, UMediaPlaylist::StaticClass(), FName(*Context.AssetName), RF_Public | RF_Standalone);
		if (!Playlist)
		{
			Context.Error(TEXT("cannot create the play list"));
			return nullptr;
		}
		for (auto It = Settings->begin(); It != Settings->end(); ++It)
		{
			if (It.key() == "Items")
			{
				ReadEntries(It.value(), TEXT("Items"), Playlist, Context);
			}
			else
			{
				Context.Error(
				    FString::Printf(TEXT("MediaPlaylist has no setting \"%s\""), *FString::FromUtf8(It.key())));
			}
		}
		return Playlist;
	}
};

namespace
{
	struct FRegisterMediaAssetFactories
	{
		FRegisterMediaAssetFactories()
		{
			FContentLoader::RegisterFactory(TEXT("MediaPlayer"), &FMediaAssetFactories::CreateMediaPlayer);
			FContentLoader::RegisterFactory(TEXT("MediaPlaylist"), &FMediaAssetFactories::CreateMediaPlaylist);
		}
	} GRegisterMediaAssetFactories;
}
