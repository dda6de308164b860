// The play list and the player's stepping through it with Next and Previous.

#include "MediaPlaylist.h"
#include "MediaTestSupport.h"

class FMediaPlaylistTest : public FMediaPlayerTest
{
protected:
	void SetUp() override
	{
		FMediaPlayerTest::SetUp();
		Playlist = NewObject<UMediaPlaylist>(Player);
		for (const char* Name : {"av.mp4", "video.mp4", "audio.m4a"})
		{
			Playlist->Add(MediaPath(Name));
		}
		// Taken as the player's own list without opening anything, as an asset's list is.
		ASSERT_TRUE(Player->OpenPlaylistIndex(Playlist, INDEX_NONE));
		ASSERT_TRUE(Player->IsClosed());
	}

	FString UrlOf(const char* Name) const { return TEXT("file://") + MediaPath(Name); }

	UMediaPlaylist* Playlist = nullptr;
};

TEST(MediaPlaylist, AddsGetsAndRemovesEntriesAndRefusesWhatIsNotThere)
{
	UMediaPlaylist* Playlist = NewObject<UMediaPlaylist>();
	FLogCapture Log;
	EXPECT_TRUE(Playlist->Add(TEXT("Media/intro.mp4")));
	EXPECT_TRUE(Playlist->Add(TEXT("https://lessons.example/two.mp4")));
	EXPECT_FALSE(Playlist->Add(TEXT("")));
	EXPECT_EQ(Playlist->Num(), 2);
	EXPECT_EQ(Playlist->Get(1), TEXT("https://lessons.example/two.mp4"));
	EXPECT_EQ(Playlist->Get(2), TEXT(""));
	EXPECT_EQ(Playlist->Get(-1), TEXT(""));
	EXPECT_FALSE(Playlist->RemoveAt(5));
	EXPECT_TRUE(Playlist->RemoveAt(0));
	EXPECT_EQ(Playlist->Get(0), TEXT("https://lessons.example/two.mp4"));
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Warning, {TEXT("no play list entry 2")})) << Log.Text();
}

TEST_F(FMediaPlaylistTest, NextStepsFromTheFirstEntryToTheLastAndThenRefuses)
{
	for (const char* Name : {"av.mp4", "video.mp4", "audio.m4a"})
	{
		ASSERT_TRUE(Player->Next()) << Name;
		EXPECT_EQ(Player->GetUrl(), UrlOf(Name));
	}
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);

	ASSERT_TRUE(Player->Play());
	TickEngine(0.5f);
	Recorder->Events.Empty();
	EXPECT_FALSE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), UrlOf("audio.m4a")) << "nothing changes at the end";
	EXPECT_EQ(Player->GetPlaylistIndex(), 2);
	EXPECT_EQ(Player->GetTime().GetTicks(), Seconds(0.5));
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_EQ(Recorder->Names(), TEXT(""));
}

TEST_F(FMediaPlaylistTest, PreviousStepsBackToTheFirstEntryAndThenRefuses)
{
	FLogCapture Log;
	EXPECT_FALSE(Player->Previous()) << "no entry was opened, so none is before it";
	EXPECT_TRUE(Player->IsClosed());

	Player->Next();
	Player->Next();
	Player->Next();
	ASSERT_TRUE(Player->Previous());
	EXPECT_EQ(Player->GetUrl(), UrlOf("video.mp4"));
	ASSERT_TRUE(Player->Previous());
	EXPECT_EQ(Player->GetUrl(), UrlOf("av.mp4"));

	Recorder->Events.Empty();
	EXPECT_FALSE(Player->Previous());
	EXPECT_EQ(Player->GetUrl(), UrlOf("av.mp4"));
	EXPECT_EQ(Player->GetPlaylistIndex(), 0);
	EXPECT_EQ(Recorder->Names(), TEXT(""));
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Log, {TEXT("Previous refused")})) << Log.Text();
}

TEST_F(FMediaPlaylistTest, NextAndPreviousPlayOnlyIfMediaWasPlaying)
{
	struct FCase
	{
		bool bPlayOnOpen;
		bool bPlayingBefore;
	};
	for (const FCase Case : {FCase{true, true}, FCase{true, false}, FCase{false, true}, FCase{false, false}})
	{
		Player->Close();
		Player->OpenPlaylistIndex(Playlist, INDEX_NONE);
		Player->PlayOnOpen = Case.bPlayOnOpen;
		ASSERT_TRUE(Player->Next());
		Case.bPlayingBefore ? Player->Play() : Player->Pause();

		ASSERT_TRUE(Player->Next());
		EXPECT_EQ(Player->IsPlaying(), Case.bPlayingBefore)
		    << "play on open " << Case.bPlayOnOpen << ", playing before " << Case.bPlayingBefore;
		EXPECT_TRUE(Player->IsReady());
		ASSERT_TRUE(Player->Previous());
		EXPECT_EQ(Player->IsPlaying(), Case.bPlayingBefore)
		    << "play on open " << Case.bPlayOnOpen << ", playing before " << Case.bPlayingBefore;
	}
}

TEST_F(FMediaPlaylistTest, NextAfterTheMediaWasClosedOpensPaused)
{
	ASSERT_TRUE(Player->Next());
	Player->Close();
	ASSERT_TRUE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), UrlOf("video.mp4"));
	EXPECT_TRUE(Player->IsPaused());
}

TEST_F(FMediaPlaylistTest, OpenFileAndOpenUrlLeaveThePlayListWhereItWas)
{
	ASSERT_TRUE(Player->Next());
	OpenTestFile("long.mp4");
	ASSERT_TRUE(Player->OpenUrl(UrlOf("av.webm")));
	EXPECT_EQ(Player->GetPlaylist(), Playlist);
	EXPECT_EQ(Player->GetPlaylistIndex(), 0);
	ASSERT_TRUE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), UrlOf("video.mp4"));
}

TEST_F(FMediaPlaylistTest, AnEntryThatCannotOpenIsSteppedPast)
{
	Playlist->Items[1] = MediaPath("truncated.mp4");
	ASSERT_TRUE(Player->Next());
	FLogCapture Log;
	EXPECT_FALSE(Player->Next());
	EXPECT_TRUE(Player->IsClosed());
	EXPECT_EQ(Player->GetPlaylistIndex(), 1);
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {TEXT("truncated.mp4")})) << Log.Text();
	ASSERT_TRUE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), UrlOf("audio.m4a"));
}

TEST_F(FMediaPlaylistTest, OpenPlaylistOpensTheFirstEntryAsPlayOnOpenSays)
{
	UMediaPlaylist* Other = NewObject<UMediaPlaylist>(Player);
	Other->Add(MediaPath("video.mp4"));
	Other->Add(MediaPath("av.mp4"));
	ASSERT_TRUE(Player->OpenPlaylist(Other));
	EXPECT_EQ(Player->GetPlaylist(), Other);
	EXPECT_EQ(Player->GetPlaylistIndex(), 0);
	EXPECT_EQ(Player->GetUrl(), UrlOf("video.mp4"));
	EXPECT_TRUE(Player->IsPlaying());

	FLogCapture Log;
	EXPECT_FALSE(Player->OpenPlaylistIndex(Other, 2));
	EXPECT_FALSE(Player->OpenPlaylist(nullptr));
	EXPECT_TRUE(Log.Has("LogMediaAssets", ELogVerbosity::Error, {TEXT("has no entry 2")})) << Log.Text();
}

TEST_F(FMediaPlayerTest, NextAndPreviousRefuseWithoutAPlayList)
{
	EXPECT_FALSE(Player->Next());
	EXPECT_FALSE(Player->Previous());
	UMediaPlaylist* Empty = NewObject<UMediaPlaylist>(Player);
	ASSERT_TRUE(Player->OpenPlaylistIndex(Empty, INDEX_NONE));
	EXPECT_FALSE(Player->Next());
	EXPECT_TRUE(Player->IsClosed());
}
