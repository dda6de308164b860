// Media discovery at construction: the player's own sound component and the first lesson of the
// project's Media folder (beside Content, at any depth): the files the platform's media player plays, by name.
#include "CoursereelTestSupport.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "MediaPlaylist.h"
#include "MediaSource.h"
#include "Misc/Paths.h"
#include "ShippingForm.h"

#include <filesystem>

using namespace CoursereelTest;

namespace
{
	// Adds nothing to the shared fixture. It gives the plain tests their suite name and the
	// table-driven class below its base.
	class MediaDiscovery : public FCoursereelTest
	{
	};

	// One row of the table: what is put into the project before the player is shown, and which
	// file must then be open. The rows are brace lists without field names, so the fields have to
	// keep this order.
	struct FDiscoveryCase
	{
		const char* Label;
		/** Files copied from the test media: (source name, path inside the project). */
		TArray<std::pair<const char*, const TCHAR*>> Files;
		/** Folders made without files. */
		TArray<const TCHAR*> Folders;
		// Tells a missing Media folder apart from an empty one. The removal runs after the files
		// and folders are made, so a row that sets this loses whatever it placed under Media.
		bool bRemoveMediaFolder;
		/** The project file opened, or null for nothing. */
		const TCHAR* Opened;
	};

	// GoogleTest finds this by argument-dependent lookup, which is why it stands in the same
	// namespace as the struct. Without it a failing row would be printed as raw bytes instead of
	// its label.
	void PrintTo(const FDiscoveryCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	class MediaDiscoveryCases : public MediaDiscovery, public ::testing::WithParamInterface<FDiscoveryCase>
	{
	};
}

// Discovery runs while the player is constructed, so the whole folder has to be arranged before
// ShowPlayer.
TEST_P(MediaDiscoveryCases, OpensTheFirstFileOfTheMediaFolder)
{
	const FDiscoveryCase& Case = GetParam();
	for (const auto& File : Case.Files)
	{
		CopyIntoProject(TestMedia(File.first), File.second);
	}
	for (const TCHAR* Folder : Case.Folders)
	{
		MakeProjectFolder(Folder);
	}
	if (Case.bRemoveMediaFolder)
	{
		RemoveProjectFolder(TEXT("Media"));
	}
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlayer* Media = MediaPlayerOf(Player);
	ASSERT_NE(Media, nullptr);
	// A row without an expected file ends here: the media player exists but must have stayed
	// closed, and the checks below need an open file.
	if (!Case.Opened)
	{
		EXPECT_TRUE(Media->IsClosed()) << Media->GetUrl().ToUtf8();
		return;
	}
	EXPECT_EQ(Media->GetUrl(), FileUrl(ProjectDir() / Case.Opened));
	EXPECT_TRUE(Media->IsPlaying()) << "the asset plays what it opens";
	EXPECT_EQ(ScreenMessages().Num(), 0);
}

// The last row sets a trap: a.mp4 under Content/Media would sort before z.mp4 under Media, so
// z.mp4 can only be opened if Content is left out of the listing.
INSTANTIATE_TEST_SUITE_P(Table, MediaDiscoveryCases,
    ::testing::Values(
        FDiscoveryCase{"OneFile", {{"av.mp4", TEXT("Media/intro.mp4")}}, {}, false, TEXT("Media/intro.mp4")},
        FDiscoveryCase{"OnlyInSubfolders", {{"av.mp4", TEXT("Media/Lesson1/Part A/intro.mp4")}}, {}, false,
            TEXT("Media/Lesson1/Part A/intro.mp4")},
        FDiscoveryCase{"EmptyMediaFolder", {}, {}, false, nullptr},
        FDiscoveryCase{"OnlyFolders", {}, {TEXT("Media/Lesson1"), TEXT("Media/Lesson2/Empty")}, false, nullptr},
        FDiscoveryCase{"NoMediaFolder", {}, {}, true, nullptr},
        FDiscoveryCase{
            "MediaInsideContentIsNotListed", {{"av.mp4", TEXT("Content/Media/intro.mp4")}}, {}, false, nullptr},
        FDiscoveryCase{"MediaInsideContentBesideTheRealOne",
            {{"av.mp4", TEXT("Content/Media/a.mp4")}, {"video.mp4", TEXT("Media/z.mp4")}}, {}, false,
            TEXT("Media/z.mp4")}));

TEST_F(MediaDiscovery, OtherFilesListedBeforeTheFirstLessonArePassedOverAndLoggedOnce)
{
	SKIP_IN_SHIPPING("the files passed over are not logged");
	// Files a Windows user's folder holds beside the lessons; "A" and "Desktop.ini" sort before every lesson.
	CopyIntoProject(TestMedia("notmedia.mp4"), TEXT("Media/Desktop.ini"));
	CopyIntoProject(TestMedia("notmedia.mp4"), TEXT("Media/A/notes.txt"));
	CopyIntoProject(TestMedia("notmedia.mp4"), TEXT("Media/A/README"));
	CopyIntoProject(TestMedia("notmedia.mp4"), TEXT("Media/A/slides.pdf"));
	// Ignoring case, the folders "b" and "B" compare equal, so "lesson 1" against "Lesson 2"
	// decides the order. The second lesson is copied first, so the order of creation cannot give
	// the right answer by chance.
	const FString Second = CopyIntoProject(TestMedia("video.mp4"), TEXT("Media/b/Lesson 2.MP4"));
	const FString First = CopyIntoProject(TestMedia("av.mp4"), TEXT("Media/B/lesson 1.mp4"));
	// Starts before the player is shown, because the line looked for is written during its
	// construction.
	FLogCapture Log;
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlayer* Media = MediaPlayerOf(Player);
	EXPECT_EQ(Media->GetUrl(), FileUrl(First)) << "the first lesson by name, whatever the listing put first";
	EXPECT_TRUE(Media->IsPlaying());
	ASSERT_EQ(Media->GetPlaylist()->Num(), 2) << "only the playable files are lessons";
	// Stepping on proves the order of the play list, not just which file came first.
	EXPECT_TRUE(Media->Next());
	EXPECT_EQ(Media->GetUrl(), FileUrl(Second));

	// Four are Desktop.ini and the three files in A; the two lessons make six.
	const FString Why = TEXT("Passed over 4 of the 6 files in ");
	// Counts the lines instead of stopping at the first match, so that reporting the same folder
	// twice fails the test.
	int32 Lines = 0;
	for (const FLogLine& Line : Log.Lines)
	{
		Lines += Line.Message.Contains(Why, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	EXPECT_EQ(Lines, 1) << Log.Text();
	// Three names are spelled out and the rest is a number. The order is by path without regard to
	// case: "notes" before "README", and all of A before Desktop.ini, which is therefore the "1
	// more".
	EXPECT_LOGGED(Log, "LogCoursereel", ELogVerbosity::Warning,
	    {Why, TEXT("cannot play on Windows: A/notes.txt, A/README, A/slides.pdf (and 1 more)")})
	    << Log.Text();
	EXPECT_EQ(ScreenMessages().Num(), 0) << "a passed-over file shows nothing";
}

// The four files are written once and stay for all cases; only the platform and its plugin entries
// change, so any difference between the lists comes from those two.
TEST_F(MediaDiscovery, TheLessonsAreThoseThePlatformPlaysInTheSameNameOrderEverywhere)
{
	for (const TCHAR* Name : {TEXT("Media/c.webm"), TEXT("Media/B.mp4"), TEXT("Media/a.webm"), TEXT("Media/A/z.mp4")})
	{
		// The content has to suit the extension, so that each file is real media of its kind.
		CopyIntoProject(TestMedia(FString(Name).EndsWith(TEXT(".webm")) ? "av.webm" : "av.mp4"), Name);
	}
	struct FCase
	{
		const TCHAR* Platform;
		// Chooses between the entries of WithWebM() and an empty plugin list. On Windows this
		// decides whether the two .webm files are lessons: four entries with it, two without.
		bool bWebM;
		TArray<const TCHAR*> Lessons;
	};
	const FCase Cases[] = {
	    // Compared as FString compares, without regard to case: "a.webm" comes before "A/z.mp4" ('.' before '/').
	    {TEXT("Windows"), true, {TEXT("a.webm"), TEXT("A/z.mp4"), TEXT("B.mp4"), TEXT("c.webm")}},
	    {TEXT("Windows"), false, {TEXT("A/z.mp4"), TEXT("B.mp4")}},
	    {TEXT("Linux"), true, {TEXT("a.webm"), TEXT("c.webm")}},
	    {TEXT("Mac"), false, {TEXT("A/z.mp4"), TEXT("B.mp4")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << FString(Case.Platform).ToUtf8() << (Case.bWebM ? " with WebM" : ""));
		// Made before ShowPlayer because the lessons are chosen during construction, and kept to
		// the end of the turn so that the checks run under the same platform.
		const FScopedTestPlatform Platform(
		    Case.Platform, Case.bWebM ? FScopedTestPlatform::WithWebM() : TArray<FMediaProjectPluginEntry>());
		UUI_TutoriaSystem* Player = ShowPlayer();
		ASSERT_NE(Player, nullptr);
		UMediaPlaylist* Lessons = MediaPlayerOf(Player)->GetPlaylist();
		// Stops the test on a wrong count, since the loop below would otherwise ask for entries
		// past the end of the list.
		ASSERT_EQ(Lessons->Num(), Case.Lessons.Num());
		for (int32 Index = 0; Index < Case.Lessons.Num(); ++Index)
		{
			EXPECT_EQ(Lessons->Get(Index)->GetUrl(), FileUrl(ProjectDir() / TEXT("Media") / Case.Lessons[Index]));
		}
		Player->RemoveFromParent();
		// The media player is one asset shared by all players, so removing the widget is not
		// enough: what this turn opened would still be open when the next turn begins.
		MediaPlayerOf(Player)->Close();
	}
}

TEST_F(MediaDiscovery, ACourseWithNoPlayableFilePlaysNothingAndTheLogSaysWhy)
{
	struct FCase
	{
		const TCHAR* File; // null: the Media folder stays empty
		const TCHAR* Why;
	};
	// The order matters. Nothing is removed between the turns, so the case with the empty folder
	// has to run before the one that copies a file into it.
	const FCase Cases[] = {
	    {nullptr, TEXT("holds no files")},
	    {TEXT("Media/intro.mp4"), TEXT("No lessons to play: passed over all 1 of the 1 files in ")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		if (Case.File)
		{
			CopyIntoProject(TestMedia("av.mp4"), Case.File);
		}
		// An .mp4 is no lesson on Linux, as the platform table in the test above has it, so a file
		// that exists and is valid media still leaves nothing to play.
		const FScopedTestPlatform Linux(TEXT("Linux"));
		FLogCapture Log;
		UUI_TutoriaSystem* Player = ShowPlayer();
		ASSERT_NE(Player, nullptr);
		EXPECT_TRUE(MediaPlayerOf(Player)->IsClosed());
		EXPECT_LOGGED(Log, "LogCoursereel", ELogVerbosity::Warning, {Case.Why}) << Log.Text();
		EXPECT_FALSE(Log.Has("LogMediaUtils", ELogVerbosity::Error, {})) << "nothing unplayable was asked for";
		Player->RemoveFromParent();
	}
}

TEST_F(MediaDiscovery, SoundComponentIsThePlayersOwnRegisteredAndReusedOnTheNextConstruction)
{
	AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaSoundComponent* Sound = PropertyValue<UMediaSoundComponent*>(Player, TEXT("MediaSoundComponent"));
	ASSERT_NE(Sound, nullptr);
	EXPECT_EQ(Sound->GetOuter(), Player);
	EXPECT_EQ(Sound->GetMediaPlayer(), MediaPlayerOf(Player));
	EXPECT_TRUE(World->IsComponentRegistered(Sound));
	// Taken after the first construction; if the second one registered another component, the
	// count would differ even if the property still pointed to the old one.
	const int32 Registered = World->GetNumRegisteredComponents();

	// A second construction opens the first file again from its start, with the same component.
	UMediaPlayer* Media = MediaPlayerOf(Player);
	// Four frames of a quarter second bring the media to 1.0 s. Without this the zero checked
	// after the second construction would prove nothing.
	Tick(4, 0.25f);
	ASSERT_EQ(Media->GetTime().GetTicks(), Ticks(1.0));
	Player->RemoveFromParent();
	Player->AddToViewport();
	EXPECT_EQ(PropertyValue<UMediaSoundComponent*>(Player, TEXT("MediaSoundComponent")), Sound);
	EXPECT_EQ(World->GetNumRegisteredComponents(), Registered);
	EXPECT_EQ(Media->GetTime().GetTicks(), 0);
	// A frame of zero length lets the opening media become ready without moving its time.
	Tick(1, 0.0f);
	EXPECT_TRUE(Media->IsPlaying());
}

TEST_F(MediaDiscovery, EveryPlayerHasItsOwnComponentOnTheSharedMediaPlayer)
{
	UUI_TutoriaSystem* First = ShowPlayer();
	UUI_TutoriaSystem* Second = ShowPlayer();
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	UMediaSoundComponent* FirstSound = PropertyValue<UMediaSoundComponent*>(First, TEXT("MediaSoundComponent"));
	UMediaSoundComponent* SecondSound = PropertyValue<UMediaSoundComponent*>(Second, TEXT("MediaSoundComponent"));
	ASSERT_NE(FirstSound, nullptr);
	ASSERT_NE(SecondSound, nullptr);
	EXPECT_NE(FirstSound, SecondSound);
	// The components differ while the media player is the same object, so what one player opens is
	// what the other shows.
	EXPECT_EQ(MediaPlayerOf(First), MediaPlayerOf(Second));
	EXPECT_EQ(SecondSound->GetMediaPlayer(), MediaPlayerOf(First));
}

TEST_F(MediaDiscovery, WithoutAMediaPlayerNoComponentIsMadeAndNothingIsOpened)
{
	RemoveContent(TEXT("Tutoria/Media/MediaPlayer_BP.uasset"));
	AddMedia(TestMedia("av.mp4"), TEXT("av.mp4"));
	// A media player exists elsewhere; the player has none and must leave it alone.
	WriteContent(TEXT("Other/Elsewhere.uasset"), DefaultMediaPlayerAsset);
	// Loaded before the player is shown, so it is already in memory. Its file name differs from
	// the one the player searches for, so the search must not pick it up either.
	UMediaPlayer* Other =
	    Cast<UMediaPlayer>(StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, TEXT("/Game/Other/Elsewhere")));
	ASSERT_NE(Other, nullptr);
	// Counted just before construction, so that a component registered and then dropped from the
	// property would still show.
	const int32 Registered = World->GetNumRegisteredComponents();

	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(PropertyValue<UMediaSoundComponent*>(Player, TEXT("MediaSoundComponent")), nullptr);
	EXPECT_EQ(World->GetNumRegisteredComponents(), Registered);
	EXPECT_TRUE(Other->IsClosed());
}

// Every trap has a name that sorts before z.mp4, so any one of them taken for a lesson would come
// first in the list as well as raise the count.
TEST_F(MediaDiscovery, LinksOutOfTheProjectLoopsAndBrokenNamesAreNoLessons)
{
	CopyIntoProject(TestMedia("av.mp4"), TEXT("Media/z.mp4"));
	// The standard library resolves a relative path against the working directory, not as the
	// engine does, so the path is made full before it is handed over.
	const std::string Media = FPaths::ConvertRelativePathToFull(ProjectDir() / TEXT("Media")).ToUtf8();
	std::filesystem::create_directory_symlink("/usr", Media + "/usr");
	// The two links point at each other, so neither ever leads to a file; a listing that followed
	// them without a limit would not end.
	std::filesystem::create_symlink("b.mp4", Media + "/a.mp4");
	std::filesystem::create_symlink("a.mp4", Media + "/b.mp4");
	// The byte FF never occurs in valid UTF-8, so this name cannot be turned into an FString and
	// back into the same name on disk.
	std::filesystem::copy_file(Media + "/z.mp4", Media + "/00-\xFF.mp4");

	UUI_TutoriaSystem* Player = ShowPlayer();
	ASSERT_NE(Player, nullptr);
	UMediaPlaylist* Lessons = MediaPlayerOf(Player)->GetPlaylist();
	ASSERT_NE(Lessons, nullptr);
	ASSERT_EQ(Lessons->Num(), 1) << "only the real lesson; nothing under /usr, no loop, no renamed file";
	EXPECT_EQ(Lessons->Get(0)->GetUrl(), FileUrl(ProjectDir() / TEXT("Media/z.mp4")));
}
