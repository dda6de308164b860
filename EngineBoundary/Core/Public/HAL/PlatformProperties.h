// The platform the game runs as. In the engine this is fixed when the game is built; off-engine the
// host chooses it, so that a course is tried as each of its target platforms would open it.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

struct CORE_API FPlatformProperties
{
	/** The running platform's ini name: "Windows", "Linux", "Mac", "IOS" or "Android" (Linux until set). */
	static const TCHAR* IniPlatformName();

	/** Boundary: the game runs as the platform of ini name Name from now on; false, and nothing changes, for any
	 * name GetIniPlatformNames does not hold (compared without regard to case). */
	static bool SetIniPlatformName(const FString& Name);

	/** Boundary: the ini names a game can run as, in the order above. */
	static const TArray<FString>& GetIniPlatformNames();
};
