// What the module's source files share: the log category and the FFmpeg log route.
#pragma once

#include "CoreMinimal.h"

MEDIAASSETS_API DECLARE_LOG_CATEGORY_EXTERN(LogMediaAssets, Log, All);
/** The engine's category for a URL that no enabled media player plug-in takes. */
MEDIAASSETS_API DECLARE_LOG_CATEGORY_EXTERN(LogMediaUtils, Log, All);

namespace MediaAssets
{
	/**
	 * Sends FFmpeg's warnings and errors to LogMediaAssets. Every open calls it again: the core's sink
	 * is process-wide, and tools that use the core directly replace it.
	 */
	void RouteFFmpegLog();

	/** Names the media that FFmpeg works on while it lives, in the messages FFmpeg logs meanwhile. */
	class FFFmpegLogScope
	{
	public:
		explicit FFFmpegLogScope(const FString& InMedia);
		~FFFmpegLogScope();
		FFFmpegLogScope(const FFFmpegLogScope&) = delete;
		FFFmpegLogScope& operator=(const FFFmpegLogScope&) = delete;

	private:
		const FString* Previous;
	};

	/** "scheme://..." with a scheme of two characters or more, so "C:/" is no URL. */
	bool HasUrlScheme(const FString& Text);

	/** The lower-case scheme of a "scheme://" URL, empty for anything else. */
	FString GetUrlScheme(const FString& Text);
}
