/*
 * Keeps one platform name for the whole process, Linux at first, and lets callers switch it only
 * to an entry of a fixed list.
 */
#include "HAL/PlatformProperties.h"

namespace
{
	// Linux is this machine's own platform: what runs here unless told otherwise.
	FString& RunningIniPlatformName()
	{
		static FString Name(TEXT("Linux"));
		return Name;
	}
}

const TCHAR* FPlatformProperties::IniPlatformName()
{
	return *RunningIniPlatformName();
}

bool FPlatformProperties::SetIniPlatformName(const FString& Name)
{
	for (const FString& Known : GetIniPlatformNames())
	{
		if (Known.Equals(Name, ESearchCase::IgnoreCase))
		{
			// Stores the list's spelling, not the caller's: "windows" is kept as "Windows".
			RunningIniPlatformName() = Known;
			return true;
		}
	}
	return false;
}

const TArray<FString>& FPlatformProperties::GetIniPlatformNames()
{
	static const TArray<FString> Names = {TEXT("Windows"), TEXT("Linux"), TEXT("Mac"), TEXT("IOS"), TEXT("Android")};
	return Names;
}
