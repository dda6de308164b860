// Which stock media player plug-in takes a URL on each platform, and what the engine logs when none does.
#include "HAL/PlatformProperties.h"
#include "MediaPlayerPlugins.h"

#include <gtest/gtest.h>

namespace
{
	// Passing no entries gives the stock set; each entry switches one plug-in on or off by name.
	TArray<const FMediaPlayerPlugin*> EnabledFor(const TArray<FMediaProjectPluginEntry>& Entries)
	{
		return MediaPlayerPlugins::ResolveEnabled(Entries);
	}

	// CanPlay is asked before Player is read, so a refusal turns into "-" and its Player is left
	// alone. That lets the table below hold plain names for both outcomes.
	FString PlayerFor(const FString& Url, const FString& Platform, const TArray<const FMediaPlayerPlugin*>& Enabled)
	{
		const FMediaPlayerChoice Choice = MediaPlayerPlugins::Choose(Url, Platform, Enabled);
		return Choice.CanPlay() ? FString(Choice.Player->Name) : FString(TEXT("-"));
	}
}

TEST(MediaPlayerPlugins, EachPlatformTakesWhatItsEnabledPlayersTake)
{
	const TArray<const FMediaPlayerPlugin*> Stock = EnabledFor({});
	const TArray<const FMediaPlayerPlugin*> WithWebM = EnabledFor({{TEXT("WebMMedia"), true}});
	struct FCase
	{
		const TCHAR* Url;
		// What takes it on Windows, Linux, Mac, IOS, Android with the stock plug-ins, and on Linux with WebMMedia.
		const TCHAR* Players[6];
	};
	const FCase Cases[] = {
	    {TEXT("file:///m/a.mp4"),
	        {TEXT("WmfMedia"), TEXT("-"), TEXT("AvfMedia"), TEXT("AvfMedia"), TEXT("AndroidMedia"), TEXT("-")}},
	    {TEXT("file://C:/m/a.MP4"),
	        {TEXT("WmfMedia"), TEXT("-"), TEXT("AvfMedia"), TEXT("AvfMedia"), TEXT("AndroidMedia"), TEXT("-")}},
	    {TEXT("FILE:///m/a.webm"),
	        {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("AndroidMedia"), TEXT("WebMMedia")}},
	    {TEXT("file:///m/a.mkv"), {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	    {TEXT("file:///m/a.avi"), {TEXT("WmfMedia"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	    {TEXT("file:///m/a.wav"),
	        {TEXT("WmfMedia"), TEXT("-"), TEXT("AvfMedia"), TEXT("AvfMedia"), TEXT("-"), TEXT("-")}},
	    {TEXT("file:///m/notes.txt"), {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	    {TEXT("file:///m/Desktop.ini"), {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	    {TEXT("file:///m.d/README"), {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	    {TEXT("https://example.com/a"),
	        {TEXT("WmfMedia"), TEXT("-"), TEXT("AvfMedia"), TEXT("AvfMedia"), TEXT("AndroidMedia"), TEXT("-")}},
	    {TEXT("img://frames/seq"),
	        {TEXT("ImgMedia"), TEXT("ImgMedia"), TEXT("ImgMedia"), TEXT("-"), TEXT("-"), TEXT("ImgMedia")}},
	    {TEXT("/m/a.mp4"), {TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-"), TEXT("-")}},
	};
	// The order must match the first five columns of Players, because one index picks both the
	// platform and the expected name.
	const TCHAR* const Platforms[5] = {TEXT("Windows"), TEXT("Linux"), TEXT("Mac"), TEXT("IOS"), TEXT("Android")};
	for (const FCase& Case : Cases)
	{
		// All rows share the same two checks, so the trace is what tells which URL failed.
		SCOPED_TRACE(FString(Case.Url).ToUtf8());
		for (int32 Index = 0; Index < 5; ++Index)
		{
			EXPECT_EQ(PlayerFor(Case.Url, Platforms[Index], Stock).ToUtf8(), FString(Case.Players[Index]).ToUtf8())
			    << FString(Platforms[Index]).ToUtf8();
		}
		EXPECT_EQ(PlayerFor(Case.Url, TEXT("Linux"), WithWebM).ToUtf8(), FString(Case.Players[5]).ToUtf8())
		    << "Linux with WebMMedia";
	}
}

TEST(MediaPlayerPlugins, TheProjectsPluginsListTurnsPlayersOnAndOff)
{
	EXPECT_EQ(MediaPlayerPlugins::DescribeNames(EnabledFor({})).ToUtf8(), "WmfMedia, AvfMedia, AndroidMedia, ImgMedia");
	// Names match whatever their case, and an unknown name such as Coursereel is passed over. The
	// result keeps the stock order, not that of the entries: WebMMedia is switched on first here
	// but comes out last.
	EXPECT_EQ(MediaPlayerPlugins::DescribeNames(EnabledFor({{TEXT("webmmedia"), true}, {TEXT("WmfMedia"), false},
	                                                {TEXT("Coursereel"), true}, {TEXT("ImgMedia"), false}}))
	              .ToUtf8(),
	    "AvfMedia, AndroidMedia, WebMMedia");
	// The last entry for a name decides.
	EXPECT_EQ(
	    MediaPlayerPlugins::DescribeNames(EnabledFor({{TEXT("ElectraPlayer"), true}, {TEXT("ElectraPlayer"), false}}))
	        .ToUtf8(),
	    "WmfMedia, AvfMedia, AndroidMedia, ImgMedia");
	// This empty list is the enabled players themselves, not project entries, so it reads "none"
	// where EnabledFor({}) gives four names.
	EXPECT_EQ(MediaPlayerPlugins::DescribeNames({}).ToUtf8(), "none");
	// Addresses are compared, so Find has to return the stock entry itself, and WmfMedia has to
	// stay first in the stock list.
	EXPECT_EQ(MediaPlayerPlugins::Find(TEXT("wmfmedia")), &MediaPlayerPlugins::GetStock()[0]);
	EXPECT_EQ(MediaPlayerPlugins::Find(TEXT("Coursereel")), nullptr);
}

TEST(MediaPlayerPlugins, ARefusalNamesEachEnabledPlayerAndWhyItDeclined)
{
	const FString Url = TEXT("file:///m/a.mp4");
	const TArray<FString> Lines = MediaPlayerPlugins::Choose(Url, TEXT("Linux"),
	    EnabledFor({{TEXT("WebMMedia"),
	        true}})).DescribeRefusal(Url, TEXT("Linux"));
	// One heading, then one line per player in stock order. The platform is the reason given even
	// where the player takes .mp4 elsewhere, as WmfMedia does on Windows; WebMMedia does run on
	// Linux, so its reason is the URL.
	const TArray<FString> Expected = {
	    TEXT("Cannot play file:///m/a.mp4, because none of the enabled media player plug-ins support it:"),
	    TEXT("| WmfMedia (only available on Windows, but not on Linux)"),
	    TEXT("| AvfMedia (only available on Mac, IOS, but not on Linux)"),
	    TEXT("| AndroidMedia (only available on Android, but not on Linux)"),
	    TEXT("| WebMMedia (URI scheme or file extension not supported)"),
	    TEXT("| ImgMedia (URI scheme or file extension not supported)"),
	};
	EXPECT_EQ(Lines, Expected);

	const TArray<FString> NoPlayers =
	    MediaPlayerPlugins::Choose(Url, TEXT("Linux"), {}).DescribeRefusal(Url, TEXT("Linux"));
	// Asserted rather than expected, because the next check reads element 0.
	ASSERT_EQ(NoPlayers.Num(), 1);
	EXPECT_EQ(NoPlayers[0].ToUtf8(),
	    "Cannot play file:///m/a.mp4: no media player plug-ins are installed and enabled in this project");

	// A player that takes it is asked last: those before it declined, the rest were never asked.
	const FMediaPlayerChoice Taken = MediaPlayerPlugins::Choose(Url, TEXT("Mac"), EnabledFor({}));
	ASSERT_TRUE(Taken.CanPlay());
	// WmfMedia is asked first and declines on Mac, then AvfMedia takes the file, so Declined stops
	// at one entry.
	ASSERT_EQ(Taken.Declined.Num(), 1);
	EXPECT_EQ(FString(Taken.Declined[0].Plugin->Name).ToUtf8(), "WmfMedia");
	// A choice that can play describes no refusal, even though Declined still holds WmfMedia.
	EXPECT_EQ(Taken.DescribeRefusal(Url, TEXT("Mac")).Num(), 0);
}

TEST(PlatformProperties, RunsAsOneOfTheEnginesIniPlatformsOnly)
{
	// The platform name is shared by the whole process, so it is copied here and put back by the
	// last line. Without that, later tests would run as Windows.
	const FString Before = FPlatformProperties::IniPlatformName();
	// Any case is accepted, but the name kept is the engine's own spelling.
	EXPECT_TRUE(FPlatformProperties::SetIniPlatformName(TEXT("windows")));
	EXPECT_EQ(FString(FPlatformProperties::IniPlatformName()).ToUtf8(), "Windows");
	EXPECT_FALSE(FPlatformProperties::SetIniPlatformName(TEXT("PS4")));
	EXPECT_FALSE(FPlatformProperties::SetIniPlatformName(TEXT("")));
	EXPECT_EQ(FString(FPlatformProperties::IniPlatformName()).ToUtf8(), "Windows");
	FPlatformProperties::SetIniPlatformName(Before);
}
