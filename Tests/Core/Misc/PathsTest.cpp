/*
 * Checks how FPaths derives the content folder from the project folder, resolves paths against a
 * base, and takes the file name off a path.
 */
#include "CoreMinimal.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <string>

TEST(FPaths, ProjectFoldersAreRelativeToTheExecutableAndEndInSlash)
{
	FPaths::SetProjectDir(TEXT("/srv/SomeProject"));
	const FString ContentDir = FPaths::ProjectContentDir();
	EXPECT_TRUE(FPaths::IsRelative(ContentDir)) << ContentDir.ToUtf8();
	EXPECT_TRUE(ContentDir.EndsWith(TEXT("/Content/")));
	EXPECT_EQ(std::u16string(TEXT("/srv/SomeProject/Content/")),
	    std::u16string(*FPaths::ConvertRelativePathToFull(ContentDir)));
}

TEST(FPaths, ConvertRelativePathToFullCollapsesDotsAndSeparators)
{
	// In the first row, ".." removes b and "." drops out, leaving /a/c/d. In the second, the base
	// counts as a folder even without its closing slash, the backslash becomes a slash, and the
	// trailing slash survives. An absolute path ignores the base but still has its dots collapsed.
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
		EXPECT_EQ(std::u16string(Case.Full), std::u16string(*FPaths::ConvertRelativePathToFull(Case.Base, Case.Path)))
		    << TCHAR_TO_UTF8(Case.Path);
	}
}

TEST(FPaths, GetCleanFilenameKeepsTheExtension)
{
	EXPECT_EQ(std::u16string(TEXT("MediaPlayer_BP.uasset")),
	    std::u16string(*FPaths::GetCleanFilename(TEXT("/p/Content/Media/MediaPlayer_BP.uasset"))));
	EXPECT_EQ(std::u16string(TEXT("x.mp4")), std::u16string(*FPaths::GetCleanFilename(TEXT("C:\\Media\\x.mp4"))));
	EXPECT_EQ(std::u16string(TEXT("plain")), std::u16string(*FPaths::GetCleanFilename(TEXT("plain"))));
	EXPECT_EQ(std::u16string(TEXT("")), std::u16string(*FPaths::GetCleanFilename(TEXT("/folder/"))));
}
