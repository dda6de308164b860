// Media player assets (Content/.../X.uasset): settings, the asset's own play list, one object per
// path, and clear errors for malformed files.

#include "MediaPlaylist.h"
#include "MediaTestSupport.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/ContentLoader.h"

#include <sys/stat.h>

#include <fstream>

class FMediaPlayerAssetTest : public FMediaProjectTest
{
protected:
	UMediaPlayer* Load(const TCHAR* PackagePath)
	{
		return Cast<UMediaPlayer>(StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, PackagePath));
	}

	FString ProjectFile(const char* Relative) const { return FString::FromUtf8(ProjectDir + "/" + Relative); }
};

TEST_F(FMediaPlayerAssetTest, LoadsItsSettingsAndPlayListOnceForEveryLoadOfThePath)
{
	WriteContent("Tutoria/Media/MediaPlayer_BP.uasset", R"({
		"Class": "MediaPlayer",
		"Properties": {
			"PlayOnOpen": false,
			"Loop": true,
			"CacheBehind": "00:00:07",
			"CacheAhead": "00:00:00.5",
			"CacheBehindGame": 0.25,
			"OpenTimeout": 2,
			"Playlist": ["Media/Lesson1/intro.mp4", "https://lessons.example/two.mp4", "/srv/lessons/three.mp4"]
		}
	})");
	FLogCapture Log;
	UMediaPlayer* Player = Load(TEXT("/Game/Tutoria/Media/MediaPlayer_BP"));
	ASSERT_NE(Player, nullptr) << Log.Text();

	EXPECT_FALSE(Player->PlayOnOpen);
	EXPECT_TRUE(Player->IsLooping());
	EXPECT_EQ(Player->CacheBehind.GetTicks(), Seconds(7.0));
	EXPECT_EQ(Player->CacheAhead.GetTicks(), Seconds(0.5));
	EXPECT_EQ(Player->CacheBehindGame.GetTicks(), Seconds(0.25));
	EXPECT_EQ(Player->OpenTimeout.GetTicks(), Seconds(2.0));
	EXPECT_TRUE(Player->IsClosed());
	UMediaPlaylist* Playlist = Player->GetPlaylist();
	ASSERT_NE(Playlist, nullptr);
	ASSERT_EQ(Playlist->Num(), 3);
	EXPECT_EQ(Playlist->Get(0), ProjectFile("Media/Lesson1/intro.mp4")) << "relative to the project folder";
	EXPECT_EQ(Playlist->Get(1), TEXT("https://lessons.example/two.mp4"));
	EXPECT_EQ(Playlist->Get(2), TEXT("/srv/lessons/three.mp4"));

	EXPECT_EQ(Load(TEXT("/Game/Tutoria/Media/MediaPlayer_BP")), Player);
	EXPECT_EQ(Load(TEXT("/Game/Tutoria/Media/MediaPlayer_BP.MediaPlayer_BP")), Player);
}

TEST_F(FMediaPlayerAssetTest, UnwrittenSettingsKeepTheEnginesDefaults)
{
	WriteContent("Player.uasset", R"({"Class": "/Script/MediaAssets.MediaPlayer"})");
	UMediaPlayer* Player = Load(TEXT("/Game/Player"));
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->PlayOnOpen);
	EXPECT_FALSE(Player->IsLooping());
	EXPECT_EQ(Player->CacheBehind.GetTicks(), Seconds(3.0));
	EXPECT_EQ(Player->OpenTimeout.GetTicks(), Seconds(5.0));
	EXPECT_EQ(Player->GetPlaylist(), nullptr);
	EXPECT_FALSE(Player->Next());
}

TEST_F(FMediaPlayerAssetTest, ItsPlayListPlaysWithNext)
{
	ASSERT_TRUE(TestMediaIsThere());
	WriteContent("Player.uasset", R"({"Class": "MediaPlayer", "Properties": {"Playlist": [")" + TestMedia("video.mp4") +
	                                  R"(", ")" + TestMedia("av.mp4") + R"("]}})");
	UMediaPlayer* Player = Load(TEXT("/Game/Player"));
	ASSERT_NE(Player, nullptr);
	ASSERT_TRUE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), TEXT("file://") + MediaPath("video.mp4"));
	EXPECT_FALSE(Player->IsPlaying()) << "nothing was playing before";
	ASSERT_TRUE(Player->Next());
	EXPECT_EQ(Player->GetUrl(), TEXT("file://") + MediaPath("av.mp4"));
	Player->Close();
}

TEST_F(FMediaPlayerAssetTest, TakesAPlayListAssetByPath)
{
	WriteContent("Lists/Course.uasset", R"({"Class": "MediaPlaylist", "Properties": {"Items": ["Media/a.mp4"]}})");
	WriteContent("Player.uasset", R"({"Class": "MediaPlayer", "Properties": {"Playlist": "/Game/Lists/Course"}})");
	UMediaPlayer* Player = Load(TEXT("/Game/Player"));
	ASSERT_NE(Player, nullptr);
	UMediaPlaylist* Course =
	    Cast<UMediaPlaylist>(StaticLoadObject(UMediaPlaylist::StaticClass(), nullptr, TEXT("/Game/Lists/Course")));
	EXPECT_EQ(Player->GetPlaylist(), Course);
	ASSERT_NE(Course, nullptr);
	EXPECT_EQ(Course->Get(0), ProjectFile("Media/a.mp4"));
}

struct FMalformedAssetCase
{
	const char* Name;
	const char* Document;
	const TCHAR* Fault;
};

void PrintTo(const FMalformedAssetCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class FMediaPlayerMalformedAssetTest : public FMediaPlayerAssetTest,
                                       public ::testing::WithParamInterface<FMalformedAssetCase>
{
};

TEST_P(FMediaPlayerMalformedAssetTest, FailsToLoadWithTheFileAndTheFault)
{
	WriteContent("Broken.uasset", GetParam().Document);
	FLogCapture Log;
	EXPECT_EQ(Load(TEXT("/Game/Broken")), nullptr);
	EXPECT_TRUE(Log.Has("LogUObject", ELogVerbosity::Error, {ProjectFile("Content/Broken.uasset"), GetParam().Fault}))
	    << Log.Text();
}

INSTANTIATE_TEST_SUITE_P(Assets, FMediaPlayerMalformedAssetTest,
    ::testing::Values(
        FMalformedAssetCase{"NotJson", R"({"Class": "MediaPlayer", "Properties": {)", TEXT("malformed asset")},
        FMalformedAssetCase{"WrongSettingType", R"({"Class": "MediaPlayer", "Properties": {"PlayOnOpen": "yes"}})",
            TEXT("property \"PlayOnOpen\": expected true or false")},
        FMalformedAssetCase{"UnknownSetting", R"({"Class": "MediaPlayer", "Properties": {"Volume": 0.5}})",
            TEXT("has no property \"Volume\"")},
        FMalformedAssetCase{"StateIsNoSetting", R"({"Class": "MediaPlayer", "Properties": {"PlaylistIndex": 2}})",
            TEXT("\"PlaylistIndex\" is not a setting")},
        FMalformedAssetCase{"EventIsNoSetting", R"({"Class": "MediaPlayer", "Properties": {"OnEndReached": 1}})",
            TEXT("\"OnEndReached\" is not a setting")},
        FMalformedAssetCase{"BadTimespan", R"({"Class": "MediaPlayer", "Properties": {"CacheBehind": "soon"}})",
            TEXT("is not a time span")},
        FMalformedAssetCase{"PropertiesNotAnObject", R"({"Class": "MediaPlayer", "Properties": [1, 2]})",
            TEXT("\"Properties\" must be an object")},
        FMalformedAssetCase{"PlaylistOutsideProperties", R"({"Class": "MediaPlayer", "Playlist": ["a.mp4"]})",
            TEXT("unknown member \"Playlist\"")},
        FMalformedAssetCase{"PlaylistNotAList", R"({"Class": "MediaPlayer", "Properties": {"Playlist": 3}})",
            TEXT("\"Playlist\" must be an array")},
        FMalformedAssetCase{"PlaylistEntryNotAString",
            R"({"Class": "MediaPlayer", "Properties": {"Playlist": ["a.mp4", 7]}})",
            TEXT("\"Playlist\" entry 1: expected a path or URL, got a number")},
        FMalformedAssetCase{"PlaylistEntryEmpty", R"({"Class": "MediaPlayer", "Properties": {"Playlist": [""]}})",
            TEXT("entry 0: expected a path or URL, got an empty string")},
        FMalformedAssetCase{"PlaylistAssetMissing",
            R"({"Class": "MediaPlayer", "Properties": {"Playlist": "/Game/Nowhere"}})",
            TEXT("cannot load \"/Game/Nowhere\" as a MediaPlaylist")}),
    [](const ::testing::TestParamInfo<FMalformedAssetCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FMediaPlayerAssetTest, AMalformedAssetLeavesNothingLoaded)
{
	WriteContent("Broken.uasset", R"({"Class": "MediaPlayer", "Properties": {"Loop": 1}})");
	EXPECT_EQ(Load(TEXT("/Game/Broken")), nullptr);
	// The failed load's objects wait for the collector; until it has run, a load of the same path
	// finds them instead of reading the file again.
	CollectGarbage();
	// Fixed on disk, the next load reads it again rather than a half-made object.
	WriteContent("Broken.uasset", R"({"Class": "MediaPlayer", "Properties": {"Loop": true}})");
	UMediaPlayer* Player = Load(TEXT("/Game/Broken"));
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->IsLooping());
}
