/*
 * Runs the file manager's two listing calls, FindFilesRecursive and FindFiles, against real files
 * in a temporary folder. The base fixture builds a small tree with a link from a subfolder back to
 * its root, so a recursive walk meets a folder loop. The second fixture adds a project folder
 * inside that tree, with entries a listing has to pass over, and makes it the project directory
 * for the length of one test. The tests compare the returned paths, and the captured log lines,
 * with what was put on disk.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/FolderLinks.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "TempFolder.h"
#include "ShippingForm.h"

#include <gtest/gtest.h>

#include <string>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace
{
	class FFileManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The folder is built here rather than with the fixture object, which is why the
			// member is an optional. Root is only valid after this step.
			Folder.emplace("coursereel-fm");
			Root = Folder->Path();
			for (const char* File : {"b.uasset", "a.txt", "Sub/Deep/c.uasset", "Sub/d", "Ünï/e.mp4"})
			{
				const std::filesystem::path Path = Root / std::filesystem::u8path(File);
				std::filesystem::create_directories(Path.parent_path());
				std::ofstream(Path) << "x";
			}
			// A walk that followed this link would find the same files again below Sub/LoopBack,
			// and the count of five would no longer hold.
			std::filesystem::create_directory_symlink(Root, Root / "Sub" / "LoopBack");
		}
		void TearDown() override { Folder.reset(); }
		FString RootString() const { return FString::FromUtf8(Root.string()); }
		std::optional<FTempFolder> Folder;
		std::filesystem::path Root;
	};
}

TEST_F(FFileManagerTest, ListsEveryFileAtAnyDepthWithAFoldersFilesBeforeItsSubfolders)
{
	TArray<FString> Files;
	// The call below leaves out its last argument, so the list is cleared first: five entries come
	// back, not six.
	Files.Add(TEXT("stale entry"));
	IFileManager::Get().FindFilesRecursive(Files, *RootString(), TEXT("*.*"), true, false);
	const FString R = RootString();
	ASSERT_EQ(5, Files.Num());
	// The start folder's own files come first, then each subfolder's, each in the file system's order.
	const TArray<FString> RootFiles = {Files[0], Files[1]};
	EXPECT_TRUE(RootFiles.Contains(R / TEXT("a.txt")) && RootFiles.Contains(R / TEXT("b.uasset")));
	// Only the order inside Sub is fixed. Whether Sub or Ünï is walked first depends on the file
	// system, so it is not checked.
	const int32 SubFile = Files.Find(R / TEXT("Sub/d"));
	EXPECT_LT(SubFile, Files.Find(R / TEXT("Sub/Deep/c.uasset")));
	EXPECT_NE(INDEX_NONE, Files.Find(R / TEXT("Ünï/e.mp4")));
}

TEST_F(FFileManagerTest, FindFilesGivesTheFileSystemsOrderUnsorted)
{
	TArray<FString> Names;
	// Both flags are true, so the folders Sub and Ünï are listed along with the two files, all as
	// bare names without a path.
	IFileManager::Get().FindFiles(Names, *(RootString() / TEXT("*.*")), true, true);
	TArray<FString> InFileSystemOrder;
	// The order of a directory_iterator is unspecified, so the expected list is read from the
	// folder itself instead of being written out.
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Root))
	{
		InFileSystemOrder.Add(FString::FromUtf8(Entry.path().filename().string()));
	}
	EXPECT_EQ(InFileSystemOrder, Names);
}

TEST_F(FFileManagerTest, KeepsEarlierEntriesWhenNotClearing)
{
	TArray<FString> Files;
	Files.Add(TEXT("kept"));
	// The last argument, false, keeps the list. One kept entry plus b.uasset and Sub/Deep/c.uasset
	// make three, and index 0 shows that matches are appended.
	IFileManager::Get().FindFilesRecursive(Files, *RootString(), TEXT("*.uasset"), true, false, false);
	ASSERT_EQ(3, Files.Num());
	EXPECT_EQ(std::u16string(TEXT("kept")), std::u16string(*Files[0]));
}

TEST_F(FFileManagerTest, AMissingStartFolderYieldsNothing)
{
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *(RootString() / TEXT("Missing")), TEXT("*.*"), true, false);
	EXPECT_EQ(0, Files.Num());
}

TEST_F(FFileManagerTest, NamesBeyondTheBasicPlaneListAndLoadExactly)
{
	// Emoji are surrogate pairs in an FString; each way through the file system keeps them whole.
	const std::filesystem::path Folder = Root / std::filesystem::u8path("Cours \xF0\x9F\x98\x80");
	// The bytes are the UTF-8 form of 教程. Spelling them out keeps the names on disk independent of
	// the FString conversions the test checks.
	std::filesystem::create_directories(Folder / std::filesystem::u8path("\xE6\x95\x99\xE7\xA8\x8B"));
	std::ofstream(Folder / std::filesystem::u8path("le\xC3\xA7on \xF0\x9F\x8E\xAC.mp4")) << "x";
	std::ofstream(Folder / std::filesystem::u8path("\xE6\x95\x99\xE7\xA8\x8B/notes.txt"))
	    << "Vid\xC3\xA9o \xF0\x9F\x98\x80";

	const FString Start = RootString() / TEXT("Cours 😀");
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *Start, TEXT("*.*"), true, false);
	ASSERT_EQ(2, Files.Num());
	// The indexes are fixed here: the start folder's only file comes before the only file of its
	// subfolder.
	EXPECT_EQ((Start / TEXT("leçon 🎬.mp4")).GetView(), Files[0].GetView());
	EXPECT_EQ((Start / TEXT("教程/notes.txt")).GetView(), Files[1].GetView());
	EXPECT_EQ(u"leçon 🎬", FPaths::GetBaseFilename(Files[0]).GetView());

	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *(Start / TEXT("*.mp4")), true, false);
	ASSERT_EQ(1, Names.Num());
	EXPECT_EQ(u"leçon 🎬.mp4", Names[0].GetView());
	// '?' stands for one character, a pair included.
	IFileManager::Get().FindFilesRecursive(Files, *Start, TEXT("leçon ?.mp4"), true, false);
	// The two earlier entries were cleared, so this one is the new match, and Files[0] is the .mp4
	// whose single byte is measured next.
	EXPECT_EQ(1, Files.Num());

	EXPECT_EQ(1, IFileManager::Get().FileSize(*Files[0]));
	FString Notes;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Notes, *(Start / TEXT("教程/notes.txt"))));
	EXPECT_EQ(u"Vidéo 😀", Notes.GetView());
	const FString Saved = Start / TEXT("😀.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Notes, *Saved));
	// Reading back through the standard library checks the name and the bytes without FFileHelper.
	// The exact match also shows that no byte order mark was written.
	std::ifstream Written(Folder / std::filesystem::u8path("\xF0\x9F\x98\x80.txt"), std::ios::binary);
	EXPECT_EQ("Vid\xC3\xA9o \xF0\x9F\x98\x80", std::string(std::istreambuf_iterator<char>(Written), {}));
}

// [SECTION] What the listing passes over

namespace
{
	class FHostileListingTest : public FFileManagerTest
	{
	protected:
		void SetUp() override
		{
			// The base set-up must run first, because Media is built from the Root it assigns.
			FFileManagerTest::SetUp();
			SavedProject = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
			Media = Root / "Project" / "Media";
			std::filesystem::create_directories(Media);
			std::ofstream(Media / "z.mp4") << "x";
			// The byte FF never occurs in UTF-8, so this name has no exact FString form.
			std::ofstream(Media / "00-\xFF.mp4") << "x";
			std::filesystem::create_directory_symlink("/", Media / "root");
			// Each of the two links names the other, so resolving either one never reaches a file.
			std::filesystem::create_symlink("b.mp4", Media / "a.mp4");
			std::filesystem::create_symlink("a.mp4", Media / "b.mp4");
			FPaths::SetProjectDir(FString::FromUtf8((Root / "Project").string()));
		}
		void TearDown() override
		{
			// The saved project directory goes back before the base class drops the temporary
			// folder, so the setting does not outlive the folder it names.
			FPaths::SetProjectDir(SavedProject);
			FFileManagerTest::TearDown();
		}
		FString MediaString() const { return FString::FromUtf8(Media.string()); }

		FString SavedProject;
		std::filesystem::path Media;
	};
}

TEST_F(FHostileListingTest, ListsOnlyWhatItDidNotSkipAndLogsEachLinkOutOfTheProjectOnce)
{
	SKIP_IN_SHIPPING("no skipped link is logged");
	FLogCapture Log;
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *MediaString(), TEXT("*.*"), true, false);
	// The second, identical listing is there for the log: the link must still have only one line
	// after it.
	IFileManager::Get().FindFilesRecursive(Files, *MediaString(), TEXT("*.*"), true, false);
	EXPECT_EQ(Files, TArray<FString>({MediaString() / TEXT("z.mp4")}));

	// This is the path of the link named root, and it hides the fixture's member Root in this
	// test.
	const FString Root = MediaString() / TEXT("root");
	int32 RootLines = 0;
	for (const FLogLine& Line : Log.Lines)
	{
		RootLines += Line.Message.Contains(Root, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	EXPECT_EQ(RootLines, 1) << Log.Text();
	EXPECT_LOGGED(Log,
	    {TEXT("Not following the folder link '") + Root + TEXT("'"), TEXT("leads to '/', outside '"), TEXT("Project'")})
	    << Log.Text();
	EXPECT_LOGGED(Log, {MediaString() / TEXT("00-\\xff.mp4"), TEXT("not valid UTF-8")}) << Log.Text();
	EXPECT_LOGGED(Log, {MediaString() / TEXT("a.mp4"), TEXT("Too many levels of symbolic links")}) << Log.Text();

	// The link is reported here although the listings above have already logged it. The looping
	// file links are not folder links out of the project, so one entry remains.
	const TArray<FFolderLinkOutside> Links = FindFolderLinksOutsideProject(*MediaString());
	ASSERT_EQ(Links.Num(), 1);
	EXPECT_EQ(Links[0].Link, Root);
	EXPECT_EQ(Links[0].Target, FString(TEXT("/")));
}

TEST_F(FHostileListingTest, FindFilesPassesOverLoopsAndNamesThatAreNotUtf8)
{
	FLogCapture Log;
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *(MediaString() / TEXT("*.*")), true, false);
	EXPECT_EQ(Names, TArray<FString>({TEXT("z.mp4")}));
	EXPECT_LOGGED(Log, {TEXT("00-\\xff.mp4"), TEXT("not valid UTF-8")}) << Log.Text();
	EXPECT_LOGGED(Log, {MediaString() / TEXT("b.mp4"), TEXT("Too many levels of symbolic links")}) << Log.Text();
}

TEST_F(FHostileListingTest, AFolderOutsideTheProjectIsListedWithoutLeavingIt)
{
	// Below a start outside the project, links stay inside the start folder.
	std::filesystem::create_directories(Root / "Outside" / "Kept");
	std::ofstream(Root / "Outside" / "Kept" / "k.mp4") << "x";
	// This link stays inside the start folder, yet k.mp4 is listed once, under its real path Kept
	// and not under again.
	std::filesystem::create_directory_symlink(Root / "Outside" / "Kept", Root / "Outside" / "again");
	std::filesystem::create_directory_symlink(Root / "Project", Root / "Outside" / "project");
	const FString Outside = RootString() / TEXT("Outside");
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *Outside, TEXT("*.*"), true, false);
	EXPECT_EQ(Files, TArray<FString>({Outside / TEXT("Kept/k.mp4")}));
	// The start folder sets the boundary here: the link into the project counts as leading
	// outside, while the link again does not.
	const TArray<FFolderLinkOutside> Links = FindFolderLinksOutsideProject(*Outside);
	ASSERT_EQ(Links.Num(), 1);
	EXPECT_EQ(Links[0].Link, Outside / TEXT("project"));
}
