// Media player assets (Content/.../X.uasset): settings, no play list, one object per path, play
// list assets of media sources, and clear errors for malformed files.

#include "FileMediaSource.h"
#include "MediaPlaylist.h"
#include "StreamMediaSource.h"
#include "MediaTestSupport.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/ContentLoader.h"

#include <sys/stat.h>

#include <fstream>

// Writes small JSON documents into a project's content folder, loads them by package path and
// checks the objects or errors that result. Settings must reach the player as typed values, play
// lists must become media sources, and a bad document must give null plus a log line naming the
// file and the fault. Loaded objects are kept by path, so a test has to write its document before
// the first load and collect garbage before it can load changed text from the same path.
class FMediaPlayerAssetTest : public FMediaProjectTest
{
protected:
	// The cast gives null both for a failed load and for an object of another class, so a null
	// result alone does not tell the cause; the captured log does.
	UMediaPlayer* Load(const TCHAR* PackagePath)
	{
		return Cast<UMediaPlayer>(StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, PackagePath));
	}

	// Joins with the absolute project folder, since the loader's messages and resolved file paths
	// are compared with the full path.
	FString ProjectFile(const char* Relative) const { return FString::FromUtf8(ProjectDir + "/" + Relative); }
};

TEST_F(FMediaPlayerAssetTest, LoadsItsSettingsOnceForEveryLoadOfThePath)
{
	// Time spans come in two forms here: text, with or without a fraction ("00:00:00.5"), and a
	// plain number of seconds, so 0.25 must load as 2,500,000 ticks of 100 ns.
	WriteContent("Tutoria/Media/MediaPlayer_BP.uasset", R"({
		"Class": "MediaPlayer",
		"Properties": {
			"PlayOnOpen": false,
			"Loop": true,
			"CacheBehind": "00:00:07",
			"CacheAhead": "00:00:00.5",
			"CacheBehindGame": 0.25,
			"OpenTimeout": 2
		}
	})");
	// Made before the load, so that a failed assertion below can print what the loader said.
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

	// The short path and the full "Package.Object" path must both give the very same object; a
	// second copy would have its own state and events.
	EXPECT_EQ(Load(TEXT("/Game/Tutoria/Media/MediaPlayer_BP")), Player);
	EXPECT_EQ(Load(TEXT("/Game/Tutoria/Media/MediaPlayer_BP.MediaPlayer_BP")), Player);
}

TEST_F(FMediaPlayerAssetTest, UnwrittenSettingsKeepTheEnginesDefaults)
{
	// The class is given by its full script path instead of the short name, and leaving out
	// "Properties" altogether is valid.
	WriteContent("Player.uasset", R"({"Class": "/Script/MediaAssets.MediaPlayer"})");
	UMediaPlayer* Player = Load(TEXT("/Game/Player"));
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->PlayOnOpen);
	EXPECT_FALSE(Player->IsLooping());
	EXPECT_EQ(Player->CacheBehind.GetTicks(), Seconds(3.0));
	EXPECT_EQ(Player->OpenTimeout.GetTicks(), Seconds(5.0));
	// As the engine's: an empty play list of its own from construction, never null and never the default object's.
	ASSERT_NE(Player->GetPlaylist(), nullptr);
	EXPECT_EQ(Player->GetPlaylist()->Num(), 0);
	// A list shared with the default object would let one player's entries show up in other
	// players.
	EXPECT_NE(Player->GetPlaylist(), UMediaPlayer::StaticClass()->GetDefaultObject<UMediaPlayer>()->GetPlaylist());
	EXPECT_EQ(Player->GetPlaylist()->GetOuter(), Player);
	// With an empty list there is no entry to move to, so the call reports failure.
	EXPECT_FALSE(Player->Next());
}

TEST_F(FMediaPlayerAssetTest, APlayListInAMediaPlayerAssetIsIgnoredWithAWarning)
{
	// The engine's player makes its play list at run time: an asset cannot hold one, in either form.
	WriteContent("Lists/Course.uasset", R"({"Class": "MediaPlaylist", "Properties": {"Items": ["Media/a.mp4"]}})");
	// One document holds the entries inline, the other refers to the list asset written above.
	// That asset exists, so a missing target cannot be the reason its reference is ignored.
	const char* const Documents[] = {
	    R"({"Class": "MediaPlayer", "Properties": {"Loop": true, "Playlist": ["Media/a.mp4", "Media/b.mp4"]}})",
	    R"({"Class": "MediaPlayer", "Properties": {"Loop": true, "Playlist": "/Game/Lists/Course"}})",
	};
	int32 Number = 0;
	for (const char* Document : Documents)
	{
		// Gives Player1, then Player2. A loaded object is found again by its path, so reusing one
		// name would test the first document twice.
		const std::string Name = "Player" + std::to_string(++Number);
		WriteContent(Name + ".uasset", Document);
		FLogCapture Log;
		UMediaPlayer* Player = Load(*(TEXT("/Game/") + FString::FromUtf8(Name)));
		ASSERT_NE(Player, nullptr) << Document << Log.Text();
		EXPECT_TRUE(Player->IsLooping()) << "the other settings load";
		ASSERT_NE(Player->GetPlaylist(), nullptr);
		EXPECT_EQ(Player->GetPlaylist()->Num(), 0);
		EXPECT_FALSE(Player->Next());
		// A warning, not an error: the player still loads, and the message names the file whose
		// entry had no effect.
		EXPECT_LOGGED(Log, "LogMediaAssets", ELogVerbosity::Warning,
		    {ProjectFile(("Content/" + Name + ".uasset").c_str()), TEXT("\"Playlist\" is not stored in assets")})
		    << Log.Text();
	}
}

TEST_F(FMediaPlayerAssetTest, APlayListAssetHoldsFileAndStreamSources)
{
	// One entry of each kind: a path relative to the project, a URL and an absolute path. The text
	// of the entry decides the class of source it becomes.
	WriteContent("Lists/Course.uasset", R"({"Class": "MediaPlaylist", "Properties": {"Items":
		["Media/a.mp4", "https://lessons.example/two.mp4", "/srv/lessons/three.mp4"]}})");
	UMediaPlaylist* Course =
	    Cast<UMediaPlaylist>(StaticLoadObject(UMediaPlaylist::StaticClass(), nullptr, TEXT("/Game/Lists/Course")));
	ASSERT_NE(Course, nullptr);
	ASSERT_EQ(Course->Num(), 3);
	const UFileMediaSource* First = Cast<UFileMediaSource>(Course->Get(0));
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->FilePath, ProjectFile("Media/a.mp4")) << "relative to the project folder";
	const UStreamMediaSource* Second = Cast<UStreamMediaSource>(Course->Get(1));
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->StreamUrl, TEXT("https://lessons.example/two.mp4"));
	EXPECT_EQ(Cast<UFileMediaSource>(Course->Get(2))->FilePath, TEXT("/srv/lessons/three.mp4"));

	// One bad entry fails the whole list instead of being skipped. Entries count from 0, so the 7
	// after "a.mp4" is reported as entry 1.
	WriteContent("Lists/Broken.uasset", R"({"Class": "MediaPlaylist", "Properties": {"Items": ["a.mp4", 7]}})");
	FLogCapture Log;
	EXPECT_EQ(StaticLoadObject(UMediaPlaylist::StaticClass(), nullptr, TEXT("/Game/Lists/Broken")), nullptr);
	EXPECT_LOGGED(Log, "LogUObject", ELogVerbosity::Error,
	    {ProjectFile("Content/Lists/Broken.uasset"), TEXT("\"Items\" entry 1: expected a path or URL, got a number")})
	    << Log.Text();
}

// One broken document and the message it must produce.
struct FMalformedAssetCase
{
	// Becomes the suffix of the test's name, so it must be unique in the table and hold just
	// letters, digits or underscores.
	const char* Name;
	const char* Document;
	// The part of the error that tells this fault from the others; the file path is checked
	// separately.
	const TCHAR* Fault;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const FMalformedAssetCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Adds the parameter to the asset fixture, so the table-driven test can use the same Load and
// ProjectFile helpers.
class FMediaPlayerMalformedAssetTest : public FMediaPlayerAssetTest,
                                       public ::testing::WithParamInterface<FMalformedAssetCase>
{
};

TEST_P(FMediaPlayerMalformedAssetTest, FailsToLoadWithTheFileAndTheFault)
{
	// The same path serves each case, which relies on every case running as a test of its own with
	// its own fixture.
	WriteContent("Broken.uasset", GetParam().Document);
	FLogCapture Log;
	EXPECT_EQ(Load(TEXT("/Game/Broken")), nullptr);
	EXPECT_LOGGED(Log, "LogUObject", ELogVerbosity::Error, {ProjectFile("Content/Broken.uasset"), GetParam().Fault})
	    << Log.Text();
}

// Each document has a single fault, so the expected message can have one cause. They range from
// text that ends before its braces close, through wrong types and unknown names, to members that
// exist on the player but are run-time state or events. The lambda turns Name into the suffix, as
// in ".../BadTimespan".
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
            TEXT("unknown member \"Playlist\"")}),
    [](const ::testing::TestParamInfo<FMalformedAssetCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FMediaPlayerAssetTest, AMalformedAssetLeavesNothingLoaded)
{
	// Valid JSON with a known setting, but a number where a bool belongs, so the load fails while
	// it is applying properties and not while parsing.
	WriteContent("Broken.uasset", R"({"Class": "MediaPlayer", "Properties": {"Loop": 1}})");
	EXPECT_EQ(Load(TEXT("/Game/Broken")), nullptr);
	// The failed load's objects wait for the collector; until it has run, a load of the same path
	// finds them instead of reading the file again.
	CollectGarbage();
	// Fixed on disk, the next load reads it again rather than a half-made object.
	WriteContent("Broken.uasset", R"({"Class": "MediaPlayer", "Properties": {"Loop": true}})");
	// The same path as the failed load: a non-null player with Loop set shows that the corrected
	// text was read.
	UMediaPlayer* Player = Load(TEXT("/Game/Broken"));
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->IsLooping());
}
