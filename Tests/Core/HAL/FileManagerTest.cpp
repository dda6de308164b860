#include "CoreMinimal.h"
#include "HAL/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
	class FFileManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root = std::filesystem::temp_directory_path() /
			       ("coursereel-fm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
			           ::testing::UnitTest::GetInstance()->current_test_info()->name());
			std::filesystem::remove_all(Root);
			for (const char* File : {"b.uasset", "a.txt", "Sub/Deep/c.uasset", "Sub/d", "Ünï/e.mp4"})
			{
				const std::filesystem::path Path = Root / std::filesystem::u8path(File);
				std::filesystem::create_directories(Path.parent_path());
				std::ofstream(Path) << "x";
			}
			std::filesystem::create_directory_symlink(Root, Root / "Sub" / "LoopBack");
		}
		void TearDown() override { std::filesystem::remove_all(Root); }
		FString RootString() const { return FString::FromUtf8(Root.string()); }
		std::filesystem::path Root;
	};
}

TEST_F(FFileManagerTest, ListsEveryFileAtAnyDepthInAFixedOrder)
{
	TArray<FString> Files;
	Files.Add(TEXT("stale entry"));
	IFileManager::Get().FindFilesRecursive(Files, *RootString(), TEXT("*.*"), true, false);
	const FString R = RootString();
	const TArray<FString> Expected = {R / TEXT("a.txt"), R / TEXT("b.uasset"), R / TEXT("Sub/d"),
	    R / TEXT("Sub/Deep/c.uasset"), R / TEXT("Ünï/e.mp4")};
	EXPECT_EQ(Expected, Files);
}

TEST_F(FFileManagerTest, KeepsEarlierEntriesWhenNotClearing)
{
	TArray<FString> Files;
	Files.Add(TEXT("kept"));
	IFileManager::Get().FindFilesRecursive(Files, *RootString(), TEXT("*.uasset"), true, false, false);
	ASSERT_EQ(3, Files.Num());
	EXPECT_STREQ(TEXT("kept"), *Files[0]);
}

TEST_F(FFileManagerTest, AMissingStartFolderYieldsNothing)
{
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *(RootString() / TEXT("Missing")), TEXT("*.*"), true, false);
	EXPECT_EQ(0, Files.Num());
}
