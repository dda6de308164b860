// Which media player plug-in opens a URL. A media player opens nothing itself: the engine asks the
// factory of each enabled media player plug-in, in turn, whether it supports the running platform
// and can play the URL, and the first that can takes it. These are the stock plug-ins' rules; FFmpeg
// still decodes whatever a plug-in takes.
#pragma once

#include "CoreMinimal.h"

/** A media player plug-in as its factory answers: the platforms, URL schemes and file extensions it takes. */
struct FMediaPlayerPlugin
{
	const TCHAR* Name;
	/** On unless the project's Plugins list turns it off (or, when false, on). */
	bool bEnabledByDefault;
	/** Ini platform names. */
	TArray<FString> Platforms;
	TArray<FString> Schemes;
	/** Looked at for "file" URLs only; without a dot. */
	TArray<FString> FileExtensions;

	MEDIAASSETS_API bool SupportsPlatform(const FString& IniPlatformName) const;
	/** The URL's scheme is one of Schemes and, for "file", its extension (after the last '.' of its last path part)
	 * one of FileExtensions, without regard to case; the file itself is not looked at. A text without "://" is
	 * refused. */
	MEDIAASSETS_API bool CanPlayUrl(const FString& Url) const;
};

/** Why a plug-in did not take a URL. */
enum class EMediaPlayerDecline : uint8
{
	Scheme,   // URI scheme or file extension not supported
	Platform, // the plug-in is not available on the platform
};

struct FMediaPlayerDeclined
{
	const FMediaPlayerPlugin* Plugin = nullptr;
	EMediaPlayerDecline Reason = EMediaPlayerDecline::Scheme;
};

/** What the enabled plug-ins answered for one URL on one platform. */
struct FMediaPlayerChoice
{
	/** The plug-in that takes the URL; null when none does. */
	const FMediaPlayerPlugin* Player = nullptr;
	/** Every enabled plug-in asked before Player (all of them when none takes it), in the order asked. */
	TArray<FMediaPlayerDeclined> Declined;

	bool CanPlay() const { return Player != nullptr; }
	/** The engine's error lines for a refused URL, as LogMediaUtils logs them; empty when it can play. */
	MEDIAASSETS_API TArray<FString> DescribeRefusal(const FString& Url, const FString& IniPlatformName) const;
};

/** A project's Plugins entry, as its .uproject writes it. */
struct FMediaProjectPluginEntry
{
	FString Name;
	bool bEnabled = true;
};

namespace MediaPlayerPlugins
{
	/** The stock plug-ins of 4.26, in the order their factories are asked: WmfMedia, AvfMedia, AndroidMedia,
	 * WebMMedia, ImgMedia, ElectraPlayer. */
	MEDIAASSETS_API const TArray<FMediaPlayerPlugin>& GetStock();

	/** The stock plug-in of that name (without regard to case); null for any other. */
	MEDIAASSETS_API const FMediaPlayerPlugin* Find(const FString& Name);

	/** The stock plug-ins a project enables, in asking order: those its Plugins list turns on, and those it does
	 * not list that are enabled by default. The last entry for a name decides. */
	MEDIAASSETS_API TArray<const FMediaPlayerPlugin*> ResolveEnabled(const TArray<FMediaProjectPluginEntry>& Entries);

	/** Asks each of Enabled, in order, as the engine does for a URL on IniPlatformName. */
	MEDIAASSETS_API FMediaPlayerChoice Choose(
	    const FString& Url, const FString& IniPlatformName, const TArray<const FMediaPlayerPlugin*>& Enabled);

	/** The plug-ins the running game has enabled; those enabled by default until SetEnabled. */
	MEDIAASSETS_API const TArray<const FMediaPlayerPlugin*>& GetEnabled();

	/** Boundary: the running game's plug-ins from now on (the host sets them from the project). */
	MEDIAASSETS_API void SetEnabled(const TArray<const FMediaPlayerPlugin*>& Enabled);

	/** Choose for the running platform (FPlatformProperties::IniPlatformName) and GetEnabled. */
	MEDIAASSETS_API FMediaPlayerChoice ChooseForRunningGame(const FString& Url);

	/** The player ChooseForRunningGame would take, without the reasons of the others; null when none takes Url. */
	MEDIAASSETS_API const FMediaPlayerPlugin* FindPlayerForRunningGame(const FString& Url);

	/** "WmfMedia, ImgMedia" or "none": for traces and messages. */
	MEDIAASSETS_API FString DescribeNames(const TArray<const FMediaPlayerPlugin*>& Plugins);
}
