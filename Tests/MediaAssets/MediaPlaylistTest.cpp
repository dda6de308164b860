// The play list of media sources, and the player stepping through it: Next and Previous wrap,
// the end of an item opens the next, a broken item is skipped, Close empties the list.

#include "FileMediaSource.h"
#include "MediaPlaylist.h"
#include "MediaTestSupport.h"
#include "StreamMediaSource.h"
#include "Templates/Casts.h"

namespace
{
	// The form in which the player reports a file it opened from a path.
	FString UrlOf(const char* Name)
	{
		return TEXT("file://") + MediaPath(Name);
	}
}

// Gives each test a fresh list of three files. The tests use bare indices, so the order matters: 0
// is av.mp4, 1 is video.mp4 and 2 is audio.m4a.
class FMediaPlaylistTest : public FMediaPlayerTest
{
protected:
	void SetUp() override
	{
		// The base goes first, because the list takes Player as its outer.
		FMediaPlayerTest::SetUp();
		Playlist = NewObject<UMediaPlaylist>(Player);
		for (const char* Name : {"av.mp4", "video.mp4", "audio.m4a"})
		{
			Playlist->AddFile(MediaPath(Name));
		}
	}

	/** OpenPlaylistIndex and the tick that opens the item. */
	void OpenItem(int32 Index)
	{
		// A true result means only that the open was accepted; the player is ready after the tick.
		// A failed ASSERT leaves this helper but not the test that called it.
		ASSERT_TRUE(Player->OpenPlaylistIndex(Playlist, Index));
		TickEngine(1.0f / 60.0f);
		ASSERT_TRUE(Player->IsReady());
	}

	enum class EStep
	{
		Next,
		Previous,
	};

	/** Next or Previous and the tick that opens the item; the URL of what opened. */
	FString Step(EStep Direction)
	{
		// EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
		// returns void.
		EXPECT_TRUE(Direction == EStep::Next ? Player->Next() : Player->Previous());
		TickEngine(1.0f / 60.0f);
		return Player->GetUrl();
	}

	UMediaPlaylist* Playlist = nullptr;
};

TEST(MediaPlaylist, HoldsFileAndStreamSourcesAndRefusesWhatIsNotThere)
{
	UMediaPlaylist* Playlist = NewObject<UMediaPlaylist>();
	// Starts capturing before the refused AddUrl, whose warning is checked at the very end.
	FLogCapture Log;
	// A file is checked only when it opens; a URL needs its scheme.
	EXPECT_TRUE(Playlist->AddFile(TEXT("/srv/lessons/missing.mp4")));
	EXPECT_TRUE(Playlist->AddUrl(TEXT("https://lessons.example/two.mp4")));
	EXPECT_FALSE(Playlist->AddUrl(TEXT("lessons/two.mp4")));
	EXPECT_FALSE(Playlist->Add(nullptr));
	ASSERT_EQ(Playlist->Num(), 2);

	// AddFile makes a file source and AddUrl a stream source. Cast gives null for any other class,
	// so each result is asserted before it is used.
	UFileMediaSource* File = Cast<UFileMediaSource>(Playlist->Get(0));
	ASSERT_NE(File, nullptr);
	EXPECT_EQ(File->FilePath, TEXT("/srv/lessons/missing.mp4"));
	EXPECT_EQ(File->GetUrl(), TEXT("file:///srv/lessons/missing.mp4"));
	// Validate is where the missing file shows; AddFile took the path without complaint.
	EXPECT_FALSE(File->Validate());
	UStreamMediaSource* Stream = Cast<UStreamMediaSource>(Playlist->Get(1));
	ASSERT_NE(Stream, nullptr);
	EXPECT_EQ(Stream->GetUrl(), TEXT("https://lessons.example/two.mp4"));
	EXPECT_TRUE(Stream->Validate());
	// One past the end and one before the start both give null.
	EXPECT_EQ(Playlist->Get(2), nullptr);
	EXPECT_EQ(Playlist->Get(-1), nullptr);

	// Insert before an index (the end included), Replace and Remove by source, RemoveAt by index.
	UStreamMediaSource* Third = NewObject<UStreamMediaSource>(Playlist);
	Third->StreamUrl = TEXT("rtsp://lessons.example/live");
	EXPECT_FALSE(Playlist->AddFile(TEXT(""))) << "an empty path adds nothing";
	EXPECT_EQ(Playlist->Num(), 2);
	// From file, stream the list grows to file, third, stream, and then index 3, equal to the
	// count, appends third again. Index 5 is beyond the count of 4 and a null source is refused,
	// so it stays at four.
	Playlist->Insert(Third, 1);
	Playlist->Insert(Third, 3);
	Playlist->Insert(Third, 5); // past the end: refused
	Playlist->Insert(nullptr, 0);
	EXPECT_EQ(Playlist->Num(), 4);
	EXPECT_EQ(Playlist->Get(1), Third);
	EXPECT_EQ(Playlist->Get(3), Third);
	EXPECT_TRUE(Playlist->Remove(Third)) << "every occurrence goes";
	EXPECT_EQ(Playlist->Num(), 2);
	EXPECT_FALSE(Playlist->Remove(Third));
	// Replace needs an existing item: with two items index 2 is refused here, although Insert
	// would take it as the end.
	EXPECT_TRUE(Playlist->Replace(0, Third));
	EXPECT_EQ(Playlist->Get(0), Third);
	EXPECT_FALSE(Playlist->Replace(2, Third));
	EXPECT_FALSE(Playlist->Replace(0, nullptr));
	EXPECT_FALSE(Playlist->RemoveAt(5));
	EXPECT_TRUE(Playlist->RemoveAt(0));
	EXPECT_EQ(Playlist->Get(0), Stream);
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Warning, {TEXT("lessons/two.mp4"), TEXT("scheme://")})
	    << Log.Text();
}

// The index is passed by reference: the call reads where to start from and writes back where it
// landed. On an empty list the result is null.
TEST(MediaPlaylist, GetNextAndGetPreviousWrapAround)
{
	UMediaPlaylist* Playlist = NewObject<UMediaPlaylist>();
	int32 Index = INDEX_NONE;
	EXPECT_EQ(Playlist->GetNext(Index), nullptr) << "empty";
	for (const TCHAR* Url : {TEXT("https://a.example/0"), TEXT("https://a.example/1"), TEXT("https://a.example/2")})
	{
		Playlist->AddUrl(Url);
	}
	// INDEX_NONE stands before the first item going forward and after the last going back, so it
	// leads to 0 and 2. With three items, Next from 2 wraps to 0 and Previous from 0 wraps to 2.
	const struct
	{
		int32 From;
		int32 Next;
		int32 Previous;
	} Cases[] = {{INDEX_NONE, 0, 2}, {0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
	for (const auto& Case : Cases)
	{
		int32 Forward = Case.From;
		EXPECT_EQ(Playlist->GetNext(Forward), Playlist->Get(Case.Next)) << "from " << Case.From;
		EXPECT_EQ(Forward, Case.Next);
		// A second copy of the start, since GetNext has already overwritten the first.
		int32 Backward = Case.From;
		EXPECT_EQ(Playlist->GetPrevious(Backward), Playlist->Get(Case.Previous)) << "from " << Case.From;
		EXPECT_EQ(Backward, Case.Previous);
	}
}

TEST_F(FMediaPlaylistTest, OpenPlaylistIndexKeepsThatListAndNextAndPreviousWrapFromTheItem)
{
	OpenItem(2);
	EXPECT_EQ(Player->GetPlaylist(), Playlist) << "the list itself, not a copy";
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);
	EXPECT_EQ(Player->GetUrl(), UrlOf("audio.m4a"));

	// From index 2 the steps go to 0 by wrapping, back to 2 by wrapping the other way, then to 1.
	EXPECT_EQ(Step(EStep::Next), UrlOf("av.mp4"));
	EXPECT_EQ(Player->GetPlaylistIndex(), 0);
	EXPECT_EQ(Step(EStep::Previous), UrlOf("audio.m4a"));
	EXPECT_EQ(Step(EStep::Previous), UrlOf("video.mp4"));
	EXPECT_EQ(Player->GetPlaylistIndex(), 1);

	// What is added to the list later is played too.
	Playlist->AddFile(MediaPath("av.webm"));
	// From 1 the steps go to 2 and then to 3, the file just added. A copy taken at opening would
	// have wrapped to 0 instead.
	EXPECT_EQ(Step(EStep::Next), UrlOf("audio.m4a"));
	EXPECT_EQ(Step(EStep::Next), UrlOf("av.webm"));

	FLogCapture Log;
	// The list now has four items, 0 to 3, so 4 is the first index out of range.
	EXPECT_FALSE(Player->OpenPlaylistIndex(Playlist, 4));
	EXPECT_FALSE(Player->OpenPlaylist(nullptr));
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Error, {TEXT("has no item 4")}) << Log.Text();
}

// The next item plays if PlayOnOpen is set or media was playing at the moment of the step; the
// four rows are all the combinations of the two.
TEST_F(FMediaPlaylistTest, NextAndPreviousPlayWhenPlayOnOpenSaysSoOrMediaWasPlaying)
{
	struct FCase
	{
		bool bPlayOnOpen;
		bool bPlayingBefore;
		bool bPlayingAfter;
	};
	for (const FCase Case :
	    {FCase{true, true, true}, FCase{true, false, true}, FCase{false, true, true}, FCase{false, false, false}})
	{
		Player->PlayOnOpen = Case.bPlayOnOpen;
		OpenItem(0);
		// Sets the state outright, because opening with PlayOnOpen has its own effect on whether
		// the item plays.
		Case.bPlayingBefore ? Player->Play() : Player->Pause();
		ASSERT_EQ(Player->IsPlaying(), Case.bPlayingBefore);

		Step(EStep::Next);
		EXPECT_TRUE(Player->IsReady());
		EXPECT_EQ(Player->IsPlaying(), Case.bPlayingAfter)
		    << "play on open " << Case.bPlayOnOpen << ", playing before " << Case.bPlayingBefore;
		// The step back starts from the state the first step left, and gives the same answer. With
		// PlayOnOpen off and media playing, Next leaves the new item playing, so Previous finds
		// media playing too.
		Step(EStep::Previous);
		EXPECT_EQ(Player->IsPlaying(), Case.bPlayingAfter)
		    << "play on open " << Case.bPlayOnOpen << ", playing before " << Case.bPlayingBefore;
	}
}

// Opening a single file or URL swaps the current list for a new one with one item. Both directions
// then wrap onto that same item and open it afresh.
TEST_F(FMediaPlaylistTest, OpenFileAndOpenUrlLeaveAListOfOneThatNextOpensAgainFromTheStart)
{
	OpenItem(1);
	OpenTestFile("long.mp4");
	UMediaPlaylist* OfOne = Player->GetPlaylist();
	ASSERT_NE(OfOne, Playlist);
	ASSERT_EQ(OfOne->Num(), 1);
	EXPECT_EQ(Cast<UFileMediaSource>(OfOne->Get(0))->FilePath, MediaPath("long.mp4"));
	// Runs 2 s into the file, so that the zero time checked after Next can only come from opening
	// it again. It also shows that the tick which opens an item does not advance its clock.
	TickEngine(0.5f, 4);
	EXPECT_EQ(Step(EStep::Next), UrlOf("long.mp4"));
	EXPECT_EQ(Player->GetTime(), FTimespan::Zero());
	EXPECT_EQ(Step(EStep::Previous), UrlOf("long.mp4"));

	ASSERT_TRUE(Player->OpenUrl(UrlOf("av.webm")));
	EXPECT_TRUE(Cast<UStreamMediaSource>(Player->GetPlaylist()->Get(0)) != nullptr);
	EXPECT_EQ(Step(EStep::Next), UrlOf("av.webm"));
}

TEST_F(FMediaPlaylistTest, CloseEmptiesThePlayListSoNextAndPreviousRefuse)
{
	OpenItem(1);
	// Drops the events of opening, so that the names checked below come from Close alone.
	Recorder->Events.Empty();
	Player->Close();
	// Close puts a new empty list in place of the old one instead of clearing it. Clearing would
	// destroy the caller's list, which must keep its three items.
	EXPECT_NE(Player->GetPlaylist(), Playlist);
	ASSERT_NE(Player->GetPlaylist(), nullptr);
	EXPECT_EQ(Player->GetPlaylist()->Num(), 0);
	EXPECT_EQ(Player->GetPlaylistIndex(), INDEX_NONE);
	EXPECT_EQ(Playlist->Num(), 3) << "the list that was played is left as it was";
	EXPECT_EQ(Recorder->Names(), TEXT("")) << "the close is told on the next tick";
	TickEngine(0.1f);
	EXPECT_EQ(Recorder->Names(), TEXT("MediaClosed"));

	FLogCapture Log;
	EXPECT_FALSE(Player->Next());
	EXPECT_FALSE(Player->Previous());
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Log, {TEXT("Next refused"), TEXT("empty")}) << Log.Text();
	// The player is already closed, so the recorded names stay at the single MediaClosed from
	// before.
	Player->Close();
	TickEngine(0.1f);
	EXPECT_EQ(Recorder->Names(), TEXT("MediaClosed")) << "closing nothing raises nothing";
}

TEST_F(FMediaPlaylistTest, AtTheEndOfAnItemEndReachedComesFirstThenTheNextItemPlays)
{
	Player->PlayOnOpen = false;
	OpenItem(1); // video.mp4, 2 s
	// PlayOnOpen is off, so the item has to be started by hand.
	ASSERT_TRUE(Player->Play());
	// A tick of no length lets pending events out without moving the clock. The four frames of 0.5
	// s that follow then reach the end at exactly 2 s.
	TickEngine(0.0f);
	Recorder->Events.Empty();
	TickEngine(0.5f, 4);
	// The move to the next item is queued while the end is raised, and so raised in that same frame.
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed"));
	// The index has already moved on to 2, but the item itself opens on the next tick.
	EXPECT_TRUE(Player->IsPreparing());
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);
	TickEngine(0.5f);
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed,MediaOpened,PlaybackResumed"));
	EXPECT_EQ(Player->GetUrl(), UrlOf("audio.m4a"));
	EXPECT_TRUE(Player->IsPlaying()) << "the next item plays whatever PlayOnOpen says";

	// The last item ends the list: stopped, unless the player loops, which wraps to the first.
	TickEngine(0.5f, 7);
	// Seven frames of 0.5 s, 3.5 s in all, are enough to finish audio.m4a. The count includes the
	// end of video.mp4, as the events were not cleared in between.
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 2);
	EXPECT_TRUE(Player->IsReady());
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);
	// With looping on, playing the last item to its end again moves the list from index 2 to 0; it
	// does not repeat that item.
	Player->SetLooping(true);
	ASSERT_TRUE(Player->Play());
	TickEngine(0.5f, 7);
	EXPECT_EQ(Recorder->Count(TEXT("EndReached")), 3);
	EXPECT_EQ(Player->GetUrl(), UrlOf("av.mp4"));
	EXPECT_TRUE(Player->IsPlaying());
}

TEST_F(FMediaPlaylistTest, AHandlerThatClosesAtTheEndStopsTheList)
{
	// What the player widget does with the end of its media.
	OpenItem(1);
	// The handler runs while EndReached is being raised. Its Close leaves the player with an empty
	// list, so audio.m4a is never opened.
	Recorder->OnEvent = [this](const FRecordedMediaEvent& Event)
	{
		if (Event.Name == TEXT("EndReached") && Player->IsReady())
		{
			Player->Close();
		}
	};
	Recorder->Events.Empty();
	// video.mp4 lasts 2 s: the fourth frame of half a second reaches the end.
	TickEngine(0.5f, 3);
	EXPECT_EQ(Recorder->Names(), TEXT(""));
	TickEngine(0.5f);
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed")) << "the handler's close is raised in the same frame";
	EXPECT_TRUE(Player->IsClosed());
	// Another 2 s of frames would show a late move to the next item as a MediaOpened event.
	TickEngine(0.5f, 4);
	EXPECT_EQ(Recorder->Names(), TEXT("EndReached,MediaClosed"));
}

// A file that is there but damaged is accepted by the call and fails in the tick. That same tick
// moves the index on to 2, and the one after opens the item.
TEST_F(FMediaPlaylistTest, AnItemThatFailsToOpenIsSkipped)
{
	UFileMediaSource* Broken = NewObject<UFileMediaSource>(Playlist);
	Broken->SetFilePath(MediaPath("truncated.mp4"));
	ASSERT_TRUE(Playlist->Replace(1, Broken));
	FLogCapture Log;
	ASSERT_TRUE(Player->OpenPlaylistIndex(Playlist, 1));
	TickEngine(0.1f);
	EXPECT_EQ(Recorder->Names(), TEXT("MediaOpenFailed"));
	EXPECT_TRUE(Player->IsPreparing());
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);
	TickEngine(0.1f);
	EXPECT_EQ(Player->GetUrl(), UrlOf("audio.m4a"));
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Error, {TEXT("truncated.mp4")}) << Log.Text();
}

TEST_F(FMediaPlaylistTest, ALoopingListOfBrokenItemsKeepsGoingRoundOneFailurePerFrame)
{
	UMediaPlaylist* Broken = NewObject<UMediaPlaylist>(Player);
	for (const char* Name : {"truncated.mp4", "notmedia.mp4", "empty.mp4"})
	{
		Broken->AddFile(MediaPath(Name));
	}
	Player->SetLooping(true);
	ASSERT_TRUE(Player->OpenPlaylist(Broken));
	// Each of the ten ticks finds one failure and moves on by one. Starting at 0, ten moves over
	// three items end at 10 % 3 = 1.
	TickEngine(0.1f, 10);
	// As the engine's: no limit, each failure opening the next item, found out on the frame after.
	EXPECT_EQ(Recorder->Count(TEXT("MediaOpenFailed")), 10);
	EXPECT_EQ(Player->GetPlaylistIndex(), 10 % 3);
	EXPECT_TRUE(Player->IsPreparing());
	Player->SetLooping(false);
	// Index 1 is pending when looping goes off, so only items 1 and 2 are left to fail; three
	// ticks are enough to run out of list.
	TickEngine(0.1f, 3);
	EXPECT_TRUE(Player->IsClosed()) << "without looping the list ends at its last item";
}

// Uses the base fixture, which sets up no list of its own.
TEST_F(FMediaPlayerTest, NextAndPreviousRefuseWithoutAPlayList)
{
	EXPECT_FALSE(Player->Next());
	EXPECT_FALSE(Player->Previous());
	UMediaPlaylist* Empty = NewObject<UMediaPlaylist>(Player);
	// An empty list with INDEX_NONE is accepted although there is nothing to open, and the player
	// stays closed.
	ASSERT_TRUE(Player->OpenPlaylistIndex(Empty, INDEX_NONE));
	EXPECT_FALSE(Player->Next());
	EXPECT_TRUE(Player->IsClosed());
}

TEST_F(FMediaPlaylistTest, NextAndPreviousPassOverWhatThePlatformRefusesInTheCall)
{
	// On Linux with the WebM player only the .webm items open; the others are passed over, each logged.
	const FScopedTestPlatform Linux(TEXT("Linux"), FScopedTestPlatform::WithWebM());
	UMediaPlaylist* Mixed = NewObject<UMediaPlaylist>(Player);
	for (const char* Name : {"av.mp4", "av.webm", "video.mp4", "surround-5.1.webm"})
	{
		Mixed->AddFile(MediaPath(Name));
	}
	// Starts on av.webm at index 1, an item this platform can open.
	ASSERT_TRUE(Player->OpenPlaylistIndex(Mixed, 1));
	TickEngine(1.0f / 60.0f);
	Recorder->Events.Empty();
	FLogCapture Log;
	// Index 2, video.mp4, is refused inside the call, so the same Next goes on to 3. One tick is
	// therefore enough, where a failed open would take another.
	EXPECT_EQ(Step(EStep::Next), UrlOf("surround-5.1.webm"));
	EXPECT_EQ(Player->GetPlaylistIndex(), 3);
	EXPECT_LOGGED(Log, "LogMediaUtils", ELogVerbosity::Error, {TEXT("Cannot play ") + UrlOf("video.mp4")})
	    << Log.Text();
	// From 3 the list wraps to 0, av.mp4, which is refused, and settles on 1. The step back passes
	// over 0 as well and wraps to 3.
	EXPECT_EQ(Step(EStep::Next), UrlOf("av.webm")) << "round past the first item, refused too";
	EXPECT_EQ(Step(EStep::Previous), UrlOf("surround-5.1.webm"));
	EXPECT_EQ(Recorder->Count(TEXT("MediaOpenFailed")), 0) << "a refusal is no failed open";

	// A list the platform refuses whole: every item is tried once, then the call gives up.
	ASSERT_FALSE(Player->OpenPlaylistIndex(Playlist, 0)) << "av.mp4 is refused on Linux";
	// The fixture's list holds only .mp4 and .m4a files, so no item can end the search; trying
	// each one once keeps it from going round forever.
	EXPECT_FALSE(Player->Next());
	EXPECT_FALSE(Player->Previous());
	EXPECT_TRUE(Player->IsClosed());
}
