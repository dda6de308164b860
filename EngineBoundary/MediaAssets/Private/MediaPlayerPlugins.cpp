// The stock media player plug-ins of 4.26 and the engine's rule for which of them opens a URL.
#include "MediaPlayerPlugins.h"

#include "HAL/PlatformProperties.h"

namespace
{
	/** Whether Names holds the Length characters at Text, without regard to case. Allocates nothing: a course asks
	 * this of every file it lists. */
	bool ContainsIgnoringCase(const TArray<FString>& Names, const TCHAR* Text, int32 Length)
	{
		// The range check keeps other characters as they are: without it '[' (0x5B) would turn
		// into '{' (0x7B).
		auto Fold = [](TCHAR Char)
		{
			return (Char >= TEXT('A') && Char <= TEXT('Z')) ? TCHAR(Char | 0x20) : Char;
		};
		// Text is not read when Length is 0; an empty piece of text then matches only an empty
		// name.
		const TCHAR First = Length > 0 ? Fold(Text[0]) : TEXT('\0');
		for (const FString& Each : Names)
		{
			// Most names differ in their first character: the call is spared for them.
			if (Each.Len() == Length && (Length == 0 || Fold(Each[0]) == First) &&
			    FCString::Strnicmp(*Each, Text, (SIZE_T)Length) == 0)
			{
				return true;
			}
		}
		return false;
	}

	/** Where the extension of a URL's last path part starts (after its last '.'), as FPaths::GetExtension finds it;
	 * INDEX_NONE without one. */
	int32 FindExtension(const FString& Url, int32 PathStart)
	{
		// Going backwards, the first slash or dot met decides: "a.b/clip" stops at the slash and
		// has no extension, while "clip.tar.gz" yields "gz".
		for (int32 Index = Url.Len() - 1; Index >= PathStart; --Index)
		{
			const TCHAR Char = Url[Index];
			if (Char == TEXT('/') || Char == TEXT('\\'))
			{
				return INDEX_NONE;
			}
			if (Char == TEXT('.'))
			{
				return Index + 1;
			}
		}
		return INDEX_NONE;
	}

	TArray<const FMediaPlayerPlugin*> EnabledByDefault()
	{
		TArray<const FMediaPlayerPlugin*> Enabled;
		for (const FMediaPlayerPlugin& Plugin : MediaPlayerPlugins::GetStock())
		{
			if (Plugin.bEnabledByDefault)
			{
				Enabled.Add(&Plugin);
			}
		}
		return Enabled;
	}

	TArray<const FMediaPlayerPlugin*>& RunningGameEnabled()
	{
		// Built from the defaults on the first call, whichever function makes it. The reference
		// handed out is to this one list, so SetEnabled writes to what both running-game lookups
		// read.
		static TArray<const FMediaPlayerPlugin*> Enabled = EnabledByDefault();
		return Enabled;
	}
}

bool FMediaPlayerPlugin::SupportsPlatform(const FString& IniPlatformName) const
{
	return ContainsIgnoringCase(Platforms, *IniPlatformName, IniPlatformName.Len());
}

bool FMediaPlayerPlugin::CanPlayUrl(const FString& Url) const
{
	const int32 Separator = Url.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (Separator == INDEX_NONE || !ContainsIgnoringCase(Schemes, *Url, Separator))
	{
		return false;
	}
	// Only file URLs are judged by extension; any other listed scheme is enough by itself.
	if (Separator != 4 || FCString::Strnicmp(*Url, TEXT("file"), 4) != 0)
	{
		return true;
	}
	const int32 Extension = FindExtension(Url, Separator + 3);
	return Extension != INDEX_NONE && ContainsIgnoringCase(FileExtensions, *Url + Extension, Url.Len() - Extension);
}

TArray<FString> FMediaPlayerChoice::DescribeRefusal(const FString& Url, const FString& IniPlatformName) const
{
	TArray<FString> Lines;
	if (CanPlay())
	{
		return Lines;
	}
	// Choose records each plug-in it passes over, so no player and nothing declined means the
	// enabled list was empty.
	if (Declined.Num() == 0)
	{
		Lines.Add(FString::Printf(
		    TEXT("Cannot play %s: no media player plug-ins are installed and enabled in this project"), *Url));
		return Lines;
	}
	Lines.Add(
	    FString::Printf(TEXT("Cannot play %s, because none of the enabled media player plug-ins support it:"), *Url));
	for (const FMediaPlayerDeclined& Each : Declined)
	{
		Lines.Add(Each.Reason == EMediaPlayerDecline::Platform
		              ? FString::Printf(TEXT("| %s (only available on %s, but not on %s)"), Each.Plugin->Name,
		                    *FString::Join(Each.Plugin->Platforms, TEXT(", ")), *IniPlatformName)
		              : FString::Printf(TEXT("| %s (URI scheme or file extension not supported)"), Each.Plugin->Name));
	}
	return Lines;
}

namespace MediaPlayerPlugins
{
	// The order is the order of preference, because Choose takes the first match: with both
	// enabled on Windows, an https URL goes to WmfMedia and not to ElectraPlayer. Other functions
	// hand out pointers to the elements, so the table must not change once built.
	const TArray<FMediaPlayerPlugin>& GetStock()
	{
		// Each plug-in's .uplugin and factory module, as shipped with 4.26.
		static const TArray<FMediaPlayerPlugin> Stock = {
		    {TEXT("WmfMedia"), true, {TEXT("Windows")},
		        {TEXT("audcap"), TEXT("file"), TEXT("http"), TEXT("httpd"), TEXT("https"), TEXT("mms"), TEXT("rtsp"),
		            TEXT("rtspt"), TEXT("rtspu"), TEXT("vidcap")},
		        {TEXT("3g2"), TEXT("3gp"), TEXT("3gp2"), TEXT("3gpp"), TEXT("aac"), TEXT("adts"), TEXT("asf"),
		            TEXT("avi"), TEXT("m2ts"), TEXT("m4a"), TEXT("m4v"), TEXT("mov"), TEXT("mp3"), TEXT("mp4"),
		            TEXT("sami"), TEXT("smi"), TEXT("wav"), TEXT("wma"), TEXT("wmv")}},
		    {TEXT("AvfMedia"), true, {TEXT("Mac"), TEXT("IOS")}, {TEXT("file"), TEXT("http"), TEXT("https")},
		        {TEXT("3g2"), TEXT("3gp"), TEXT("3gp2"), TEXT("3gpp"), TEXT("ac3"), TEXT("aif"), TEXT("aifc"),
		            TEXT("aiff"), TEXT("amr"), TEXT("au"), TEXT("bwf"), TEXT("caf"), TEXT("cdda"), TEXT("m4a"),
		            TEXT("m4v"), TEXT("mov"), TEXT("mp3"), TEXT("mp4"), TEXT("qt"), TEXT("sdv"), TEXT("snd"),
		            TEXT("wav"), TEXT("wave")}},
		    {TEXT("AndroidMedia"), true, {TEXT("Android")},
		        {TEXT("file"), TEXT("http"), TEXT("httpd"), TEXT("https"), TEXT("mms"), TEXT("rtsp"), TEXT("rtspt"),
		            TEXT("rtspu")},
		        {TEXT("3gpp"), TEXT("aac"), TEXT("mp4"), TEXT("m3u8"), TEXT("mp3"), TEXT("webm")}},
		    {TEXT("WebMMedia"), false, {TEXT("Windows"), TEXT("Linux"), TEXT("Mac")}, {TEXT("file")}, {TEXT("webm")}},
		    {TEXT("ImgMedia"), true, {TEXT("Windows"), TEXT("Linux"), TEXT("Mac")}, {TEXT("img")}, {}},
		    {TEXT("ElectraPlayer"), false, {TEXT("Windows"), TEXT("Mac"), TEXT("IOS"), TEXT("Android")},
		        {TEXT("http"), TEXT("https"), TEXT("file")}, {}},
		};
		return Stock;
	}

	const FMediaPlayerPlugin* Find(const FString& Name)
	{
		for (const FMediaPlayerPlugin& Plugin : GetStock())
		{
			if (Name.Equals(Plugin.Name, ESearchCase::IgnoreCase))
			{
				return &Plugin;
			}
		}
		return nullptr;
	}

	TArray<const FMediaPlayerPlugin*> ResolveEnabled(const TArray<FMediaProjectPluginEntry>& Entries)
	{
		TArray<const FMediaPlayerPlugin*> Enabled;
		// Walking the stock table rather than Entries keeps the stock order, yields each plug-in
		// at most once and passes over entries that name no stock plug-in.
		for (const FMediaPlayerPlugin& Plugin : GetStock())
		{
			bool bEnabled = Plugin.bEnabledByDefault;
			for (const FMediaProjectPluginEntry& Entry : Entries)
			{
				if (Entry.Name.Equals(Plugin.Name, ESearchCase::IgnoreCase))
				{
					// No break here: when a name is entered twice, the last entry wins.
					bEnabled = Entry.bEnabled;
				}
			}
			if (bEnabled)
			{
				Enabled.Add(&Plugin);
			}
		}
		return Enabled;
	}

	FMediaPlayerChoice Choose(
	    const FString& Url, const FString& IniPlatformName, const TArray<const FMediaPlayerPlugin*>& Enabled)
	{
		FMediaPlayerChoice Choice;
		for (const FMediaPlayerPlugin* Plugin : Enabled)
		{
			// The platform is tested first, so a plug-in that fails on both counts is reported as
			// a platform refusal.
			if (!Plugin->SupportsPlatform(IniPlatformName))
			{
				Choice.Declined.Add({Plugin, EMediaPlayerDecline::Platform});
			}
			else if (!Plugin->CanPlayUrl(Url))
			{
				Choice.Declined.Add({Plugin, EMediaPlayerDecline::Scheme});
			}
			else
			{
				Choice.Player = Plugin;
				break;
			}
		}
		return Choice;
	}

	const TArray<const FMediaPlayerPlugin*>& GetEnabled()
	{
		return RunningGameEnabled();
	}

	void SetEnabled(const TArray<const FMediaPlayerPlugin*>& Enabled)
	{
		// The array is copied but the plug-ins are not: they must outlive its use, and none may be
		// null, as the lookups dereference them unchecked.
		RunningGameEnabled() = Enabled;
	}

	FMediaPlayerChoice ChooseForRunningGame(const FString& Url)
	{
		return Choose(Url, FPlatformProperties::IniPlatformName(), RunningGameEnabled());
	}

	const FMediaPlayerPlugin* FindPlayerForRunningGame(const FString& Url)
	{
		const TCHAR* const Platform = FPlatformProperties::IniPlatformName();
		const int32 PlatformLength = FCString::Strlen(Platform);
		// The same tests in the same order as Choose, without building the list of refusals or a
		// string for the platform. The two must be changed together, or they could name different
		// players for one URL.
		for (const FMediaPlayerPlugin* Plugin : RunningGameEnabled())
		{
			if (ContainsIgnoringCase(Plugin->Platforms, Platform, PlatformLength) && Plugin->CanPlayUrl(Url))
			{
				return Plugin;
			}
		}
		return nullptr;
	}

	FString DescribeNames(const TArray<const FMediaPlayerPlugin*>& Plugins)
	{
		TArray<FString> Names;
		for (const FMediaPlayerPlugin* Plugin : Plugins)
		{
			Names.Add(Plugin->Name);
		}
		return Names.Num() > 0 ? FString::Join(Names, TEXT(", ")) : FString(TEXT("none"));
	}
}
