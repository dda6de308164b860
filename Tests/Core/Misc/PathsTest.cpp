#include "CoreMinimal.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

TEST(FPaths, ProjectFoldersAreRelativeToTheExecutableAndEndInSlash)
{
	FPaths::SetProjectDir(TEXT("/tmp/SomeProject"));
	const FString ContentDir = FPaths::ProjectContentDir();
	EXPECT_TRUE(FPaths::IsRelative(ContentDir)) << *ContentDir;
	EXPECT_TRUE(ContentDir.EndsWith(TEXT("/Content/")));
	EXPECT_STREQ(TEXT("/tmp/SomeProject/Content/"), *FPaths::ConvertRelativePathToFull(ContentDir));
}

TEST(FPaths, ConvertRelativePathToFullCollapsesDotsAndSeparators)
{
	struct FCase
	{
		const TCHAR* Base;
		const TCHAR* Path;
		const TCHAR* Full;
	} Cases[] = {
	    {TEXT("/a/b/"), TEXT("../c/./d"), TEXT("/a/c/d")},
	    {TEXT("/a/b"), TEXT("c\\d/"), TEXT("/a/b/c/d/")},
	    {TEXT("/a/b/"), TEXT("/abs/x/../y"), TEXT("/abs/y")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(Case.Full, *FPaths::ConvertRelativePathToFull(Case.Base, Case.Path)) << Case.Path;
	}
}

TEST(FPaths, GetCleanFilenameKeepsTheExtension)
{
	EXPECT_STREQ(
	    TEXT("MediaPlayer_BP.uasset"), *FPaths::GetCleanFilename(TEXT("/p/Content/Media/MediaPlayer_BP.uasset")));
	EXPECT_STREQ(TEXT("x.mp4"), *FPaths::GetCleanFilename(TEXT("C:\\Media\\x.mp4")));
	EXPECT_STREQ(TEXT("plain"), *FPaths::GetCleanFilename(TEXT("plain")));
	EXPECT_STREQ(TEXT(""), *FPaths::GetCleanFilename(TEXT("/folder/")));
}
