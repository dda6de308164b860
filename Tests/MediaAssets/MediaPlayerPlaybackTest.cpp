// The media player on the generated test media once it is open: the clock and the end of media,
// play, pause and seek, rate, volume and looping, events and calls by name.

#include "FileMediaSource.h"
#include "MediaPlaylist.h"
#include "MediaTestSupport.h"

#include "UObject/Class.h"

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

// =============================================================================
// The clock and the end of media
// =============================================================================

TEST_F(FMediaPlayerTest, ClockAdvancesByTheEngineFrameTimeTimesTheRateWhilePlaying)
{
	// The clock starts at 0 here, so ten frames of 0.1 s must give exactly 1.0 s. Ticks are
	// compared without a tolerance, so rounding drift over the frames would show.
	OpenTestFile("long.mp4");
	TickEngine(0.1f, 10);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(1.0));

	ASSERT_TRUE(Player->Pause());
	// Another second of engine time passes, which a paused clock must not count.
	TickEngine(0.1f, 10);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(1.0)) << "paused";

	ASSERT_TRUE(Player->Play());
	// Set after Play, because Play returns to normal speed. Four frames of 0.1 s at 2.5 add 1.0 s
	// to the 1.0 s already played.
	ASSERT_TRUE(Player->SetRate(2.5f));
	TickEngine(0.1f, 4);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(2.0));
	EXPECT_EQ(Player->GetRate(), 2.5f);
}

TEST_F(FMediaPlayerTest, OnlyAPlayerWithNothingToDoLetsTheEngineFrameBeIdle)
{
	// Tracking is a switch on the global engine, so the test turns it off again when it is done.
	GEngine->SetIdleTracking(true);
	// Runs one frame and then asks about that same frame, so each call below both advances the
	// player and reports on it.
	auto IdleAfterAFrame = []()
	{
		TickEngine(0.1f);
		return GEngine->WasLastFrameIdle();
	};
	EXPECT_TRUE(IdleAfterAFrame()) << "nothing opened";
	// This just starts the opening; the next frame completes it, and that work already makes the
	// frame busy.
	ASSERT_TRUE(Player->OpenFile(MediaPath("long.mp4")));
	EXPECT_FALSE(IdleAfterAFrame()) << "opened in this frame, and now it plays";
	EXPECT_FALSE(IdleAfterAFrame()) << "playing";
	ASSERT_TRUE(Player->Pause());
	EXPECT_TRUE(IdleAfterAFrame()) << "paused";
	Player->Close();
	EXPECT_TRUE(IdleAfterAFrame()) << "closed: the closed event was raised in this frame";
	// Shows that the idle frame above did deliver the event, so raising a waiting event does not
	// by itself count as being busy.
	EXPECT_EQ(Recorder->Count(TEXT("MediaClosed")), 1);
	GEngine->SetIdleTracking(false);
}

TEST_F(FMediaPlayerTest, StopsAtTimeZeroAtTheEndAndRaisesEndReachedOnceDuringTheTick)
{
	// The media is 3 s long, so the 50 frames of 0.1 s below run about 2 s past its end, long
	// enough for a wrongly repeated event to show.
	OpenTestFile("av.mp4");
	bool bInTick = false;
	bool bRaisedInTick = false;
	std::thread::id RaisedOn;
	// Runs inside the player's own call, so it can note whether a tick was in progress and on
	// which thread it was called.
	Recorder->OnEvent = [&](const FRecordedMediaEvent& Event)
	{
		if (Event.Name == TEXT("EndReached"))
		{
			bRaisedInTick = bInTick;
			RaisedOn = std::this_thread::get_id();
		}
	};
	// Drops the events of the opening, so the names checked below come from the loop alone.
	Recorder->Events.Empty();
	for (int32 Frame = 0; Frame < 50; ++Frame)
	{
		bInTick = true;
		TickEngine(0.1f);
		bInTick = false;
	}

	EXPECT_EQ(Recorder->Names(), TEXT("EndReached"));
	ASSERT_EQ(Recorder->Events.Num(), 1);
	// The record holds the player's state as it was when the event was raised, which may differ
	// from the state after the loop.
	const FRecordedMediaEvent& End = Recorder->Events[0];
	EXPECT_TRUE(bRaisedInTick);
	EXPECT_EQ(RaisedOn, std::this_thread::get_id()) << "raised on the game thread";
	EXPECT_FALSE(End.bPlaying);
	EXPECT_TRUE(End.bReady);
	EXPECT_EQ(End.Time, FTimespan::Zero()) << "stopped before the event is raised";
	// Stopped: open, but neither playing nor paused, at time 0 and rate 0.
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_FALSE(Player->IsPaused());
	EXPECT_TRUE(Player->IsReady());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetRate(), 0.0f);

	// A stopped player is still open, so Play needs no new open and starts from time 0.
	ASSERT_TRUE(Player->Play());
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5)) << "plays again from the start";
}

TEST_F(FMediaPlayerTest, LoopingRaisesEndReachedAtEveryWrap)
{
	// Set before the file is opened: looping belongs to the player and survives the opening.
	Player->SetLooping(true);
	OpenTestFile("av.mp4");
	const int64 Duration = Player->GetDuration().GetTicks();
	TickEngine(0.1f, 35);
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Player->IsLooping());
	// With 3 s of media, 35 frames of 0.1 s reach 3.5 s, which wraps to 0.5 s: the time past the
	// end is carried over, not dropped.
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(3.5) % Duration);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 1);
	// Three more seconds from 0.5 s pass the end once more and come back to 0.5 s.
	TickEngine(0.1f, 30);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 2);
	EXPECT_TRUE(Player->IsPlaying());

	// Looping switched off while playing: the next pass through the end stops there.
	Player->SetLooping(false);
	// From 0.5 s the end is 25 frames away, so 35 frames pass it. A player that still looped would
	// stand at 1.0 s and not at 0.
	TickEngine(0.1f, 35);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 3);
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
}

TEST_F(FMediaPlayerTest, AHandlerThatClosesAtTheEndLeavesThePlayerClosed)
{
	// What a player widget does with the end of its media.
	OpenTestFile("video.mp4");
	// The handler closes the player from inside its tick, so the tick must cope with the media
	// being gone once the handler returns.
	Recorder->OnEvent = [this](const FRecordedMediaEvent& Event)
	{
		if (Event.Name == TEXT("EndReached") && Player->IsReady())
		{
			Player->Close();
		}
	};
	Recorder->Events.Empty();
	// Twelve frames of 0.25 s give 3 s of play, enough to reach the end of this file.
	TickEngine(0.25f, 12);
	// The close raises its own event after the one being handled, and the end is not reported
	// twice.
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed"));
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	// A zero duration tells closed from stopped: a player that merely stopped at the end would
	// still know its media's length.
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
}

TEST_F(FMediaPlayerTest, MediaWithoutALengthPlaysOnWithoutAnEnd)
{
	OpenTestFile("nodur.mp4");
	// If an unknown length were taken as a length of 0, the first of these frames would already
	// count as the end.
	TickEngine(1.0f, 5);
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(5.0));
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 0);
}

// =============================================================================
// Play, pause, seek
// =============================================================================

TEST_F(FMediaPlayerTest, PlayAndPauseRaiseTheirEventsOnlyWhenTheStateChanges)
{
	// The media opens paused, so the first Pause below changes nothing yet still succeeds.
	Player->PlayOnOpen = false;
	OpenTestFile("av.mp4");
	EXPECT_TRUE(Player->Pause());
	EXPECT_TRUE(Player->Play());
	EXPECT_TRUE(Player->Play());
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Player->Pause());
	EXPECT_TRUE(Player->IsPaused());
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpened")) << "none is raised inside the call";
	// A tick of zero length delivers the waiting events without moving the clock. Of the four
	// calls, the first Play and the last Pause changed the state, hence two events after the
	// opening.
	TickEngine(0.0f);
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpened,PlaybackResumed,PlaybackSuspended"))
	    << "on the next tick, one for each change of state, in order";
}

TEST_F(FMediaPlayerTest, RefusesTransportWithNothingOpen)
{
	FLogCapture Log;
	EXPECT_FALSE(Player->Play());
	EXPECT_FALSE(Player->Pause());
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(1.0)));
	EXPECT_FALSE(Player->Rewind());
	EXPECT_FALSE(Player->SetRate(2.0f));
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_FALSE(Player->IsPaused());
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Player->GetDuration(), FTimespan::Zero());
	Player->Close();
	EXPECT_EQ(Recorder->Names(), TEXT("")) << "closing nothing raises nothing";
	// The rate 1 in the message comes from Play, which is a request for normal speed; the explicit
	// SetRate above asked for 2.
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Log, {TEXT("rate 1 refused"), TEXT("no media is open")})
	    << Log.Text();
}

TEST_F(FMediaPlayerTest, RefusesTransportWhileOpeningAndForgetsTheSeek)
{
	// No tick follows yet, so the calls below meet a player that is between the request and the
	// finished opening.
	ASSERT_TRUE(Player->OpenFile(MediaPath("long.mp4")));
	FLogCapture Log;
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(83.0)));
	EXPECT_FALSE(Player->Pause());
	EXPECT_FALSE(Player->SetRate(2.0f));
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Log, {TEXT("Seek refused"), TEXT("still opening")})
	    << Log.Text();

	// This frame finishes the opening, and its 0.5 s are not played: the clock still stands at 0
	// afterwards.
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero()) << "the refused seek is not remembered";
	EXPECT_TRUE(Player->IsPlaying()) << "nor is the refused pause: play on open";
	EXPECT_EQ(Player->GetRate(), 1.0f);
	// The first frame that counts as playing time, so the clock moves by its full 0.5 s.
	TickEngine(0.5f);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5));
}

TEST_F(FMediaPlayerTest, SeekWithinTheMediaMovesAndOutsideItIsRefused)
{
	OpenTestFile("av.mp4");
	const int64 Duration = Player->GetDuration().GetTicks();
	struct FCase
	{
		// In ticks and not seconds, so that a case can lie a single tick outside the media, as -1
		// and Duration + 1 do.
		int64 Target;
		bool bAccepted;
	};
	// As the engine's Windows player: below 0 or past the duration is an invalid seek time, not a clamp.
	const FCase Cases[] = {
	    {Seconds(1.5), true},
	    {Seconds(-2.0), false},
	    {Seconds(0.0), true},
	    {Duration, true},
	    {Duration + 1, false},
	    {-1, false},
	    {Seconds(90.0), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "seek to " << Case.Target);
		// Each case starts from 0.5 s, a time that is no case's target, so an unchanged clock
		// proves the refusal.
		ASSERT_TRUE(Player->Seek(FTimespan(Seconds(0.5))));
		// Delivers the event of the seek above before the list is emptied; otherwise it would be
		// counted as this case's own.
		TickEngine(0.0f);
		Recorder->Events.Empty();
		FLogCapture Log;
		EXPECT_EQ(Player->Seek(FTimespan(Case.Target)), Case.bAccepted);
		EXPECT_EQ(Player->GetTime().GetTicks(), Case.bAccepted ? Case.Target : Seconds(0.5));
		EXPECT_EQ(Recorder->Names(), TEXT("")) << "none is raised inside the call";
		// Zero length again, so the accepted seek to the very end raises SeekCompleted without
		// also playing on into EndReached.
		TickEngine(0.0f);
		EXPECT_EQ(Recorder->Names(), Case.bAccepted ? TEXT("SeekCompleted") : TEXT(""));
		// The warning must be there for a refused seek and absent for an accepted one. Where
		// bBuildLogs is false, none is expected in either case.
		EXPECT_EQ(Log.Has("LogMediaAssets", ELogVerbosity::Warning, {TEXT("invalid seek time")}),
		    !Case.bAccepted && FLogCapture::bBuildLogs);
	}
}

TEST_F(FMediaPlayerTest, OpenSourceWithOptionsStartsAtTheSeekTime)
{
	struct FCase
	{
		const char* File;
		EMediaPlayerOptionBooleanOverride PlayOnOpen;
		// Where the clock must stand once the file is open: 83 s in the long file, but 3 s in the
		// one that is just 3 s long.
		double ExpectedSeconds;
		bool bPlaying;
	};
	// The time is clamped to the media, so the shorter file starts at its end.
	const FCase Cases[] = {
	    {"long.mp4", EMediaPlayerOptionBooleanOverride::UseMediaPlayerSetting, 83.0, true},
	    {"long.mp4", EMediaPlayerOptionBooleanOverride::Disabled, 83.0, false},
	    {"av.mp4", EMediaPlayerOptionBooleanOverride::Disabled, 3.0, false},
	};
	// One player goes through all the cases, so each opening also has to replace the media and
	// state left by the one before.
	for (const FCase& Case : Cases)
	{
		UFileMediaSource* Source = NewObject<UFileMediaSource>(Player);
		Source->SetFilePath(MediaPath(Case.File));
		FMediaPlayerOptions Options;
		Options.SeekTime = FTimespan::FromSeconds(83.0);
		Options.PlayOnOpen = Case.PlayOnOpen;
		ASSERT_TRUE(Player->OpenSourceWithOptions(Source, Options));
		// The start time is applied when the opening completes, not at the request.
		EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
		// Completes the opening. Its 0.5 s are not added, so even the playing case reads exactly
		// 83.0 s.
		TickEngine(0.5f);
		EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(Case.ExpectedSeconds)) << Case.File;
		EXPECT_EQ(Player->IsPlaying(), Case.bPlaying) << Case.File;
		// Opening a source directly puts it into the player's play list, as its first entry.
		EXPECT_EQ(Player->GetPlaylist()->Get(0), Source);
	}
	// The last case opened with play on open disabled, so one more second of frames must leave the
	// clock where it is.
	TickEngine(0.5f, 2);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(3.0)) << "paused";
}

TEST_F(FMediaPlayerTest, RewindGoesToTheStartAndKeepsPlayingOrPaused)
{
	OpenTestFile("av.mp4");
	// Moves the clock to 1.5 s, well inside the 3 s of media, so the rewind has something to undo.
	TickEngine(0.5f, 3);
	ASSERT_TRUE(Player->Rewind());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_TRUE(Player->IsPlaying());

	// Leaves time 0 again; without this the second rewind would pass even if it did nothing.
	TickEngine(0.5f);
	ASSERT_TRUE(Player->Pause());
	ASSERT_TRUE(Player->Rewind());
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_TRUE(Player->IsPaused());
}

TEST_F(FMediaPlayerTest, RefusesToSeekMediaThatCannotSeek)
{
	OpenTestFile("nodur.mp4");
	TickEngine(0.5f);
	FLogCapture Log;
	// The target lies in a part that has already played, so the refusal comes from the media and
	// not from the range of the time.
	EXPECT_FALSE(Player->Seek(FTimespan::FromSeconds(0.2)));
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5));
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Warning, {TEXT("nodur.mp4"), TEXT("cannot seek")})
	    << Log.Text();
}

// =============================================================================
// Rate, volume, looping
// =============================================================================

TEST_F(FMediaPlayerTest, AcceptsForwardRatesUpToFourAndRefusesTheRest)
{
	OpenTestFile("av.mp4");
	for (const float Rate : {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 4.0f})
	{
		EXPECT_TRUE(Player->SetRate(Rate)) << Rate;
		// Exact comparison is fine: these rates are binary fractions that a float holds without
		// rounding.
		EXPECT_EQ(Player->GetRate(), Rate);
	}
	// A base value that differs from normal speed and from the loop's last rate of 4, so a refused
	// call that reset or clamped the rate would be noticed.
	ASSERT_TRUE(Player->SetRate(1.5f));
	// One rate below the range and one above it, then two special values. NaN compares false with
	// everything, so a check written as "below 0 or above 4" would let it through.
	for (const float Rate :
	    {-1.0f, 4.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
	{
		FLogCapture Log;
		EXPECT_FALSE(Player->SetRate(Rate)) << Rate;
		EXPECT_EQ(Player->GetRate(), 1.5f) << "a refused rate changes nothing";
		EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Warning, {TEXT("is not supported")}) << Log.Text();
	}
	EXPECT_TRUE(Player->IsPlaying());
}

TEST_F(FMediaPlayerTest, PlayingIsARateAsInTheEngine)
{
	OpenTestFile("av.mp4");
	// Not normal speed, so that the rate of 1 after Play below can be told from a restored old
	// rate.
	ASSERT_TRUE(Player->SetRate(2.0f));
	// Rate 0 pauses; Pause reads as rate 0.
	EXPECT_TRUE(Player->SetRate(0.0f));
	EXPECT_TRUE(Player->IsPaused());
	EXPECT_EQ(Player->GetRate(), 0.0f);
	// Play is normal speed, whatever was set before the pause.
	EXPECT_TRUE(Player->Play());
	EXPECT_EQ(Player->GetRate(), 1.0f);
	EXPECT_TRUE(Player->Pause());
	EXPECT_EQ(Player->GetRate(), 0.0f);
	// Any other rate on a paused player plays at that speed, and the clock follows it.
	EXPECT_TRUE(Player->SetRate(2.0f));
	EXPECT_TRUE(Player->IsPlaying());
	const int64 Before = Player->GetTime().GetTicks();
	// Two frames of 0.25 s at rate 2 make 1.0 s of media time.
	TickEngine(0.25f, 2);
	EXPECT_EQ(Player->GetTime().GetTicks() - Before, Seconds(1.0));
}

TEST_F(FMediaPlayerTest, HasNoNativeVolumeAsTheDesktopPlayers)
{
	// The sound component's volume multiplier is what changes the loudness (see the sound tests).
	for (const float Volume : {0.0f, 0.5f, 1.0f})
	{
		EXPECT_FALSE(Player->SetNativeVolume(Volume));
	}
	OpenTestFile("av.mp4");
	// Asked again with media open, so the refusal is shown not to depend on the player being
	// closed.
	EXPECT_FALSE(Player->SetNativeVolume(0.5f));
	EXPECT_TRUE(Player->IsPlaying());
}

// =============================================================================
// Reflection
// =============================================================================

TEST_F(FMediaPlayerTest, ItsBlueprintFunctionsCanBeCalledByName)
{
	// ProcessEvent reads and writes this memory directly, so the fields must match the function's
	// parameters in type and order, with the return value last.
	struct FOpenFileParms
	{
		FString FilePath;
		bool ReturnValue;
	};
	// The return value starts as false, so true afterwards proves that the called function wrote
	// it.
	FOpenFileParms Open{MediaPath("av.mp4"), false};
	UFunction* OpenFile = Player->FindFunction(FName(TEXT("OpenFile")));
	ASSERT_NE(OpenFile, nullptr);
	Player->ProcessEvent(OpenFile, &Open);
	EXPECT_TRUE(Open.ReturnValue);
	// One frame is enough to finish the opening, and the clock is still at 0 after it.
	TickEngine(1.0f / 60.0f);
	EXPECT_TRUE(Player->IsReady());

	struct FSetRateParms
	{
		float Rate;
		bool ReturnValue;
	};
	FSetRateParms SetRate{2.0f, false};
	Player->ProcessEvent(Player->FindFunction(FName(TEXT("SetRate"))), &SetRate);
	EXPECT_TRUE(SetRate.ReturnValue);
	// At the rate set by name, 0.25 s of engine time is 0.5 s of media, which the call to GetTime
	// below must return.
	TickEngine(0.25f);

	struct FTimeParms
	{
		FTimespan ReturnValue;
	};
	FTimeParms Time;
	UFunction* GetTime = Player->FindFunction(FName(TEXT("GetTime")));
	ASSERT_NE(GetTime, nullptr);
	Player->ProcessEvent(GetTime, &Time);
	EXPECT_EQ(Time.ReturnValue.GetTicks(), Seconds(0.5));

	// These are looked up but not called. A misspelt or unexposed function gives null here, and
	// the flag is what lets blueprints call it.
	for (const TCHAR* Name : {TEXT("Play"), TEXT("Pause"), TEXT("Close"), TEXT("Seek"), TEXT("Rewind"), TEXT("Next"),
	         TEXT("Previous"), TEXT("OpenUrl"), TEXT("CanPlayUrl"), TEXT("OpenPlaylist"), TEXT("OpenPlaylistIndex"),
	         TEXT("OpenSource"), TEXT("OpenSourceWithOptions"), TEXT("IsPreparing"), TEXT("SetNativeVolume"),
	         TEXT("SetLooping"), TEXT("IsPlaying"), TEXT("IsPaused"), TEXT("IsReady"), TEXT("IsClosed"),
	         TEXT("IsLooping"), TEXT("SupportsSeeking"), TEXT("GetDuration"), TEXT("GetUrl"), TEXT("GetRate")})
	{
		UFunction* Function = Player->FindFunction(FName(Name));
		ASSERT_NE(Function, nullptr) << FString(Name).ToUtf8();
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << FString(Name).ToUtf8();
	}
	// A pure function is a plain read in a blueprint graph, without an execution step of its own.
	EXPECT_TRUE(Player->FindFunction(FName(TEXT("GetTime")))->HasAnyFunctionFlags(FUNC_BlueprintPure));
}

TEST_F(FMediaPlayerTest, GivesTheFrameAtTheCurrentTime)
{
	OpenTestFile("video.mp4");
	TArray<uint8> Rgba;
	EXPECT_TRUE(Player->GetVideoFrame(160, 120, Rgba));
	// Four bytes for each pixel of the requested size: 160 * 120 * 4 = 76,800.
	EXPECT_EQ(Rgba.Num(), 160 * 120 * 4);

	// Replaces the video with media that is open and ready but has no picture, so being open is
	// not enough to get a frame.
	OpenTestFile("audio.m4a");
	EXPECT_FALSE(Player->GetVideoFrame(160, 120, Rgba)) << "sound only";
	Player->Close();
	EXPECT_FALSE(Player->GetVideoFrame(160, 120, Rgba));
	// The first call had filled this array, so a size of 0 shows that a caller is not left with an
	// old picture after a refusal.
	EXPECT_EQ(Rgba.Num(), 0);
}
