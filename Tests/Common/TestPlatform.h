// The platform a test runs the game as, and the media player plug-ins its project enables. The media player opens
// only what those take, so every test that opens media says which platform it is on.
#pragma once

#include "CoreMinimal.h"
#include "HAL/PlatformProperties.h"
#include "MediaPlayerPlugins.h"

/** While it lives, the game runs as Platform with the stock plug-ins and those Entries turn on or off. */
class FScopedTestPlatform
{
public:
	explicit FScopedTestPlatform(const TCHAR* Platform, const TArray<FMediaProjectPluginEntry>& Entries = {})
	    : PreviousPlatform(FPlatformProperties::IniPlatformName()), PreviousEnabled(MediaPlayerPlugins::GetEnabled())
	{
		FPlatformProperties::SetIniPlatformName(Platform);
		MediaPlayerPlugins::SetEnabled(MediaPlayerPlugins::ResolveEnabled(Entries));
	}
	~FScopedTestPlatform()
	{
		FPlatformProperties::SetIniPlatformName(PreviousPlatform);
		MediaPlayerPlugins::SetEnabled(PreviousEnabled);
	}
	FScopedTestPlatform(const FScopedTestPlatform&) = delete;
	FScopedTestPlatform& operator=(const FScopedTestPlatform&) = delete;

	/** The demo's choice, and the tests' usual one: Windows, with the WebM player enabled beside the stock ones. */
	static TArray<FMediaProjectPluginEntry> WithWebM() { return {{TEXT("WebMMedia"), true}}; }

private:
	const FString PreviousPlatform;
	const TArray<const FMediaPlayerPlugin*> PreviousEnabled;
};
