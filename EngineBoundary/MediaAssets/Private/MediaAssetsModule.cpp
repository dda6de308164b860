// The MediaAssets module: its allocator routing, log category and FFmpeg's log route.
#include "MediaAssetsPrivate.h"

#include "FFmpeg/FFmpegMediaSource.h"
#include "Modules/Boilerplate/ModuleBoilerplate.h"

extern "C"
{
#include <libavutil/log.h>
}

REPLACEMENT_OPERATOR_NEW_AND_DELETE

DEFINE_LOG_CATEGORY(LogMediaAssets);
DEFINE_LOG_CATEGORY(LogMediaUtils);

namespace
{
	// FFmpeg calls (and so its messages) run on the thread of the player that makes them.
	thread_local const FString* GFFmpegLogMedia = nullptr;
}

namespace MediaAssets
{
	void RouteFFmpegLog()
	{
		FFFmpegMediaSource::SetLogSink(
		    [](int32_t Level, const std::string& Message)
		    {
			    const FString Where = GFFmpegLogMedia ? *GFFmpegLogMedia : FString(TEXT("no media"));
			    // A damaged packet is an FFmpeg error, but playback goes on past it: a warning here.
			    if (Level <= AV_LOG_ERROR)
			    {
				    UE_LOG(LogMediaAssets, Warning, TEXT("FFmpeg (%s): %s"), *Where, *FString::FromUtf8(Message));
			    }
			    else
			    {
				    UE_LOG(LogMediaAssets, Log, TEXT("FFmpeg (%s): %s"), *Where, *FString::FromUtf8(Message));
			    }
		    });
	}

	FFFmpegLogScope::FFFmpegLogScope(const FString& InMedia) : Previous(GFFmpegLogMedia)
	{
		GFFmpegLogMedia = &InMedia;
	}

	FFFmpegLogScope::~FFFmpegLogScope()
	{
		GFFmpegLogMedia = Previous;
	}

	FString GetUrlScheme(const FString& Text)
	{
		const int32 Separator = Text.Find(TEXT("://"), ESearchCase::CaseSensitive);
		if (Separator < 2 || !FChar::IsAlpha(Text[0]))
		{
			return FString();
		}
		for (int32 Index = 1; Index < Separator; ++Index)
		{
			const TCHAR Char = Text[Index];
			if (!FChar::IsAlnum(Char) && Char != TEXT('+') && Char != TEXT('-') && Char != TEXT('.'))
			{
				return FString();
			}
		}
		return Text.Left(Separator).ToLower();
	}

	bool HasUrlScheme(const FString& Text)
	{
		return !GetUrlScheme(Text).IsEmpty();
	}
}
