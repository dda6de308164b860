// Walks small trees built in a temporary folder: order, paths, patterns, links and unreadable entries.
#include "HAL/DirectoryWalker.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
	using FErrors = std::vector<std::pair<std::string, int>>;

	// Everything one walk reports. Paths and Errors keep the order in which the walker delivered
	// them, so a test that can't rely on that order sorts a copy first.
	struct FWalkResult
	{
		std::vector<std::string> Paths;
		FErrors Errors;
		/** Folder links passed over as out of the bound: (link, where it leads). */
		std::vector<std::pair<std::string, std::string>> Outside;
	};

	// Runs one walk and turns its callbacks into plain data that can be compared. The defaults
	// list files only, under any name, since "*.*" matches names without a dot too.
	FWalkResult Walk(const std::string& Start, bool bFiles = true, bool bDirectories = false,
	    const std::string& Pattern = "*.*", const std::string& Bound = "")
	{
		FWalkResult Result;
		FDirectoryWalkOptions Options;
		Options.Pattern = Pattern;
		Options.bFiles = bFiles;
		Options.bDirectories = bDirectories;
		Options.Bound = Bound;
		// Both callbacks hold a reference to the local Result, so they are valid only while this
		// function runs. Options must not outlive the call.
		Options.OnError = [&Result](const std::string& Path, int Errno)
		{
			Result.Errors.emplace_back(Path, Errno);
		};
		Options.OnLinkOutside = [&Result](const std::string& Link, const std::string& Target)
		{
			Result.Outside.emplace_back(Link, Target);
		};
		WalkDirectoryTree(Start, Options, Result.Paths);
		return Result;
	}

	// Takes its argument by value, so the caller's list keeps the order it was walked in.
	std::vector<std::string> Sorted(std::vector<std::string> Paths)
	{
		std::sort(Paths.begin(), Paths.end());
		return Paths;
	}

	/**
	 * The engine's order, read with readdir: a folder's matching entries as the file system lists them, then each
	 * subfolder's in that same order. For trees without links.
	 */
	void ListInFileSystemOrder(const std::string& Folder, bool bFiles, bool bDirectories, std::vector<std::string>& Out)
	{
		// Subfolders are held back until the whole folder has been read. Recursing inside the loop
		// would put a subfolder's entries between those of its parent.
		std::vector<std::string> Subfolders;
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder))
		{
			// is_directory follows links and nothing here remembers visited folders, so a link
			// back to a parent would be entered again and again.
			const bool bIsFolder = Entry.is_directory();
			if (bIsFolder ? bDirectories : bFiles)
			{
				Out.push_back(Entry.path().string());
			}
			if (bIsFolder)
			{
				Subfolders.push_back(Entry.path().string());
			}
		}
		for (const std::string& Subfolder : Subfolders)
		{
			ListInFileSystemOrder(Subfolder, bFiles, bDirectories, Out);
		}
	}

	// Gives each test its own empty folder and helpers that build a tree below it. The helpers
	// take paths relative to Root, while the walker's results are compared as full paths.
	class FDirectoryWalkerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			RootFolder.emplace("walker-test");
			Root = RootFolder->String();
			// Readable by others too: the unreadable-folder case may run as an unprivileged user.
			chmod(Root.c_str(), 0755);
		}

		void TearDown() override
		{
			// Access comes back before RootFolder is destroyed, because a process without root
			// rights can't list or empty a folder whose mode is 0.
			for (const std::string& Locked : LockedFolders)
			{
				chmod(Locked.c_str(), 0755);
			}
			RootFolder.reset();
		}

		std::string At(const std::string& Relative) const { return Root + "/" + Relative; }

		// Makes one level only, so parents must be created first. A failed ASSERT in this and the
		// other helpers leaves just the helper; the test itself runs on.
		void Folder(const std::string& Relative)
		{
			ASSERT_EQ(mkdir(At(Relative).c_str(), 0755), 0) << Relative << ": " << std::strerror(errno);
		}

		// Creates an empty file. O_EXCL makes a name that already exists a failure instead of
		// silently reusing it.
		void File(const std::string& Relative)
		{
			const int Fd = open(At(Relative).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
			ASSERT_GE(Fd, 0) << Relative << ": " << std::strerror(errno);
			close(Fd);
		}

		// Target is stored as given and need not exist. A relative one is resolved from the folder
		// holding the link, not from Root: ".." in "tree/a/up" means "tree".
		void Link(const std::string& Target, const std::string& Relative)
		{
			ASSERT_EQ(symlink(Target.c_str(), At(Relative).c_str()), 0) << Relative << ": " << std::strerror(errno);
		}

		// Call this after the folder's contents are in place, as an unprivileged process can't add
		// files afterwards. The path is remembered so that TearDown can undo the mode.
		void Lock(const std::string& Relative)
		{
			ASSERT_EQ(chmod(At(Relative).c_str(), 0), 0);
			LockedFolders.push_back(At(Relative));
		}

		// Keeps the given order, so the result can be compared directly where the walk order is
		// fixed, or through Sorted where it depends on the file system.
		std::vector<std::string> Expected(const std::vector<std::string>& Relatives) const
		{
			std::vector<std::string> Paths;
			for (const std::string& Relative : Relatives)
			{
				Paths.push_back(At(Relative));
			}
			return Paths;
		}

		std::optional<FTempFolder> RootFolder;
		std::string Root;
		std::vector<std::string> LockedFolders;
	};

	// [SECTION] Order and paths

	TEST_F(FDirectoryWalkerTest, ListsEachFolderInTheFileSystemsOrderBeforeItsSubfoldersWithoutSorting)
	{
		Folder("A");
		Folder("A/Inner");
		Folder("c");
		File("A/Inner/deep.txt");
		File("A/z.txt");
		File("README");
		File("a.txt");
		File("b.txt");
		File("c/x.txt");

		struct FCase
		{
			bool bFiles;
			bool bDirectories;
			std::vector<std::string> Contents;
		};
		const FCase Cases[] = {
		    {true, false, {"README", "a.txt", "b.txt", "A/z.txt", "A/Inner/deep.txt", "c/x.txt"}},
		    {false, true, {"A", "c", "A/Inner"}},
		    {true, true, {"A", "README", "a.txt", "b.txt", "c", "A/Inner", "A/z.txt", "A/Inner/deep.txt", "c/x.txt"}},
		    {false, false, {}},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(testing::Message() << "files " << Case.bFiles << ", folders " << Case.bDirectories);
			std::vector<std::string> InFileSystemOrder;
			ListInFileSystemOrder(Root, Case.bFiles, Case.bDirectories, InFileSystemOrder);
			const FWalkResult Result = Walk(Root, Case.bFiles, Case.bDirectories);
			// The first comparison pins the order against a separate reading of the folder. The
			// second checks the set against names written by hand, so an entry missing from both
			// listings would still be noticed.
			EXPECT_EQ(Result.Paths, InFileSystemOrder);
			EXPECT_EQ(Sorted(Result.Paths), Sorted(Expected(Case.Contents)));
			EXPECT_TRUE(Result.Errors.empty());
		}
	}

	TEST_F(FDirectoryWalkerTest, ListsAFolderUnsortedWhereTheFileSystemDoesNotSortIt)
	{
		// tmpfs lists the newest entry first, ext4 by hash: neither sorts by name, and the walk must not either.
		for (const char* Name : {"m.txt", "b.txt", "z.txt", "a.txt"})
		{
			File(Name);
		}
		std::vector<std::string> InFileSystemOrder;
		ListInFileSystemOrder(Root, true, false, InFileSystemOrder);
		// With a listing that is already sorted, a walker that sorts and one that doesn't give the
		// same result, so the comparison below would prove nothing.
		if (InFileSystemOrder == Sorted(InFileSystemOrder))
		{
			GTEST_SKIP() << "this file system happens to list these names sorted";
		}
		EXPECT_EQ(Walk(Root).Paths, InFileSystemOrder);
	}

	TEST_F(FDirectoryWalkerTest, PutsExactlyOneSlashBetweenPartsHoweverTheStartIsSpelled)
	{
		Folder("Sub");
		File("Sub/clip.mp4");
		// All three spellings must give Root + "/Sub/clip.mp4": trailing slashes of the start are
		// neither kept nor doubled.
		for (const std::string& Start : {Root, Root + "/", Root + "//"})
		{
			SCOPED_TRACE(Start);
			EXPECT_EQ(Walk(Start).Paths, Expected({"Sub/clip.mp4"}));
		}
	}

	TEST_F(FDirectoryWalkerTest, ReadsFoldersLargerThanOneKernelBuffer)
	{
		// Long names so the folder spans several getdents64 reads.
		const std::string Padding(80, 'n');
		std::vector<std::string> Names;
		// 3000 names of 84 bytes each come to 252,000 bytes for the names alone.
		for (int Index = 2999; Index >= 0; --Index)
		{
			// Indexes stop at 2999, so four digits and the terminator fit.
			char Number[8];
			std::snprintf(Number, sizeof(Number), "%04d", Index);
			File(Padding + Number);
			Names.push_back(Padding + Number);
		}
		std::vector<std::string> InFileSystemOrder;
		ListInFileSystemOrder(Root, true, false, InFileSystemOrder);
		EXPECT_EQ(Walk(Root).Paths, InFileSystemOrder);
		// Comparing with the names created shows that no entry was lost or repeated where one read
		// ends and the next begins.
		EXPECT_EQ(Sorted(Walk(Root).Paths), Sorted(Expected(Names)));
	}

	TEST_F(FDirectoryWalkerTest, WalksTreesDeeperThanTheFoldersItKeepsOpen)
	{
		// Past a few dozen levels subfolders are opened by full path rather than from their open parent.
		std::string Deep = "d";
		Folder(Deep);
		// Deep already has one level, so 79 more make 80 nested folders, with bottom.txt in the
		// last.
		for (int Level = 1; Level < 80; ++Level)
		{
			Deep += "/d";
			Folder(Deep);
		}
		File(Deep + "/bottom.txt");
		File("d/top.txt");
		// The order is certain without sorting: each folder has at most one subfolder, and top.txt
		// belongs to "d", whose own files come before anything deeper.
		EXPECT_EQ(Walk(Root).Paths, Expected({"d/top.txt", Deep + "/bottom.txt"}));
	}

	TEST_F(FDirectoryWalkerTest, PassesNonAsciiNamesThroughAndOverNamesThatAreNotUtf8)
	{
		Folder("Le\xC3\xA7on 1");
		File("Le\xC3\xA7on 1/\xE6\x97\xA5\xE6\x9C\xAC.mp4");
		File("\xFF raw.bin");     // no UTF-8: any decoded form of it would name another file
		Folder("\xC3\x28 notes"); // a lead byte without its continuation: not walked either
		File("\xC3\x28 notes/inner.txt");
		File("z.txt");
		const FWalkResult Result = Walk(Root, true, true);
		EXPECT_EQ(Sorted(Result.Paths),
		    Sorted(Expected({"z.txt", "Le\xC3\xA7on 1", "Le\xC3\xA7on 1/\xE6\x97\xA5\xE6\x9C\xAC.mp4"})));
		FErrors Errors = Result.Errors;
		// Strings compare their bytes as unsigned values, so the name starting with C3 sorts
		// before the one starting with FF, as in the expected list.
		std::sort(Errors.begin(), Errors.end());
		// The folder gives a single error under its own path. Its inner.txt appears neither here
		// nor among the paths, since the folder is never entered.
		EXPECT_EQ(Errors, (FErrors{{At("\xC3\x28 notes"), EILSEQ}, {At("\xFF raw.bin"), EILSEQ}}));
	}

	// [SECTION] Patterns

	TEST(FDirectoryWalkPattern, MatchesNamesLikeTheEngine)
	{
		struct FCase
		{
			const char* Pattern;
			const char* Name;
			bool bMatches;
		};
		// "*.*" is a special case: "intro.*" does not match "intro", so elsewhere a dot in the
		// pattern must be present in the name. The pattern must also cover the whole name, which
		// is why "intro.mp4.part" fails "*.mp4".
		const FCase Cases[] = {
		    {"*", "README", true}, {"*.*", "README", true}, // every name, not only dotted ones
		    {"*.*", ".hidden", true}, {"*.mp4", "Intro.MP4", true}, {"*.MP4", "intro.mp4", true},
		    {"*.mp4", "intro.mp4.part", false}, {"*.mp4", "mp4", false}, {"intro.*", "intro", false},
		    {"Lesson?.mp4", "Lesson7.mp4", true}, {"Lesson?.mp4", "Lesson.mp4", false},
		    {"Lesson?.mp4", "Lesson10.mp4", false}, {"?.txt", "\xC3\xA9.txt", true}, // one character, two bytes
		    {"??.txt", "\xC3\xA9.txt", false}, {"*ab", "aab", true}, // needs the star to give back a character
		    {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYcZ", false}, {"**", "", true}, {"", "a", false},
		    {"\xC3\x89*", "\xC3\xA9.mp4", false}, // only ASCII letters ignore case
		};
		for (const FCase& Case : Cases)
		{
			// The function takes the name first and the pattern second, the reverse of the table's
			// columns.
			EXPECT_EQ(MatchesDirectoryWalkPattern(Case.Name, Case.Pattern), Case.bMatches)
			    << "pattern '" << Case.Pattern << "', name '" << Case.Name << "'";
		}
	}

	TEST_F(FDirectoryWalkerTest, FiltersNamesButStillDescendsIntoFoldersThatDoNotMatch)
	{
		Folder("clips");
		Folder("x.mp4");
		File("clips/a.mp4");
		File("clips/b.txt");
		File("x.mp4/y.mp4");
		// "clips" fails the pattern yet its a.mp4 is found. The folder "x.mp4" matches but is left
		// out here because only files are asked for; the next walk lists it.
		EXPECT_EQ(Sorted(Walk(Root, true, false, "*.mp4").Paths), Sorted(Expected({"clips/a.mp4", "x.mp4/y.mp4"})));
		EXPECT_EQ(
		    Sorted(Walk(Root, true, true, "*.MP4").Paths), Sorted(Expected({"x.mp4", "clips/a.mp4", "x.mp4/y.mp4"})));
	}

	// [SECTION] Links and errors

	TEST_F(FDirectoryWalkerTest, FollowsFolderLinksAndWalksEachFolderOnce)
	{
		Folder("tree");
		Folder("tree/a");
		File("tree/a/file.txt");
		Link("..", "tree/a/up"); // loop back to the start
		Link("a", "tree/b");     // second way into a
		Folder("elsewhere");     // outside the walked tree
		File("elsewhere/ext.txt");
		Link("../elsewhere", "tree/outside");

		const FWalkResult Files = Walk(At("tree"));
		// Compared unsorted: file.txt must appear once, under "tree/a" and not through "b" or
		// "up", and ahead of what the link "outside" leads to.
		EXPECT_EQ(Files.Paths, Expected({"tree/a/file.txt", "tree/outside/ext.txt"}));
		EXPECT_TRUE(Files.Errors.empty());

		// Links to folders are listed as folders; only their first visit is walked.
		const FWalkResult All = Walk(At("tree"), true, true);
		// "tree/b" and "tree/a/up" appear as entries, but nothing is listed below them, because
		// the folders they lead to are walked under another path.
		EXPECT_EQ(Sorted(All.Paths), Sorted(Expected({"tree/a", "tree/b", "tree/outside", "tree/a/file.txt",
		                                 "tree/a/up", "tree/outside/ext.txt"})));
		EXPECT_TRUE(All.Errors.empty());
	}

	TEST_F(FDirectoryWalkerTest, AFolderFoundThroughALinkFirstIsStillListedUnderItsOwnPath)
	{
		// Wherever the file system lists "B" (and so the link "B/tosub"), sub's files keep their own paths.
		Folder("tree");
		Folder("tree/B");
		Folder("tree/sub");
		Folder("tree/sub/deep");
		File("tree/sub/c.mp4");
		File("tree/sub/deep/d.mp4");
		Link("../sub", "tree/B/tosub");

		const FWalkResult Files = Walk(At("tree"));
		// If the link were entered first, the rule of walking each folder once would leave these
		// files listed under "tree/B/tosub" instead.
		EXPECT_EQ(Files.Paths, Expected({"tree/sub/c.mp4", "tree/sub/deep/d.mp4"}));
		EXPECT_TRUE(Files.Errors.empty());
	}

	TEST_F(FDirectoryWalkerTest, ReportsAndSkipsLinksThatLeadNowhere)
	{
		File("ok.txt");
		Link("missing", "dead");
		// This link names itself, so resolving it never ends and the system gives ELOOP. The one
		// above points to a name that doesn't exist, hence ENOENT.
		Link("self", "self");
		const FWalkResult Result = Walk(Root, true, true);
		EXPECT_EQ(Result.Paths, Expected({"ok.txt"}));
		FErrors Errors = Result.Errors;
		std::sort(Errors.begin(), Errors.end());
		EXPECT_EQ(Errors, (FErrors{{At("dead"), ENOENT}, {At("self"), ELOOP}}));
	}

	// Each tree is a project with Media/z.mp4 and one hostile entry more, walked from Media with the project as the
	// bound; "Elsewhere" sits beside the project.
	TEST_F(FDirectoryWalkerTest, PassesOverHostileEntriesOfAMediaFolderAndListsTheRest)
	{
		struct FEntry
		{
			char Kind; // 'f' file, 'd' folder, 'l' link (Target is where it points)
			std::string Path;
			std::string Target;
		};
		// Errors must be written in path order, because only the errors met by the walk are sorted
		// before the comparison. Outside is compared as it comes, which works while a case has at
		// most one such link.
		struct FCase
		{
			const char* Label;
			std::vector<FEntry> Entries;
			std::vector<std::string> Listed;  // below the project, beside Media/z.mp4
			FErrors Errors;                   // paths below the project
			std::vector<std::string> Outside; // links below the project, each leading to its own real target
		};
		// Targets resolve from Media, so "../../Elsewhere" climbs past Project to the folder
		// beside it. What counts is where a link ends: "../../Project/Lessons" leaves the project
		// on its way but ends inside, so it is listed and walked. A folder link that ends outside
		// is reported and not listed, while a file link is listed wherever it leads.
		const FCase Cases[] = {
		    {"a link to the root", {{'l', "Media/root", "/"}}, {}, {}, {"Media/root"}},
		    {"a link to /usr", {{'l', "Media/usr", "/usr"}}, {}, {}, {"Media/usr"}},
		    {"a link to a folder beside the project", {{'l', "Media/out", "../../Elsewhere"}}, {}, {}, {"Media/out"}},
		    {"a link that climbs out and back in", {{'l', "Media/back", "../../Project/Lessons"}},
		        {"Media/back", "Media/back/l.mp4"}, {}, {}},
		    {"two file links in a loop", {{'l', "Media/a.mp4", "b.mp4"}, {'l', "Media/b.mp4", "a.mp4"}}, {},
		        {{"Media/a.mp4", ELOOP}, {"Media/b.mp4", ELOOP}}, {}},
		    {"a dangling link", {{'l', "Media/dead.mp4", "missing.mp4"}}, {}, {{"Media/dead.mp4", ENOENT}}, {}},
		    {"a name that is not UTF-8", {{'f', "Media/00-\xFF.mp4", ""}}, {}, {{"Media/00-\xFF.mp4", EILSEQ}}, {}},
		    {"a file link out of the project is a file", {{'l', "Media/e.mp4", "../../Elsewhere/e.mp4"}},
		        {"Media/e.mp4"}, {}, {}},
		};
		for (size_t Index = 0; Index < std::size(Cases); ++Index)
		{
			const FCase& Case = Cases[Index];
			SCOPED_TRACE(Case.Label);
			// The case's index names its tree, so the cases share one root without their entries
			// colliding.
			const std::string Tree = std::to_string(Index);
			// The empty suffix creates the tree's own folder; parents come before children because
			// Folder makes one level at a time.
			for (const char* Made : {"", "/Elsewhere", "/Project", "/Project/Media", "/Project/Lessons"})
			{
				Folder(Tree + Made);
			}
			File(Tree + "/Elsewhere/e.mp4");
			File(Tree + "/Project/Lessons/l.mp4");
			File(Tree + "/Project/Media/z.mp4");
			for (const FEntry& Entry : Case.Entries)
			{
				const std::string Path = Tree + "/Project/" + Entry.Path;
				Entry.Kind == 'f' ? File(Path) : Entry.Kind == 'd' ? Folder(Path) : Link(Entry.Target, Path);
			}
			char Bound[PATH_MAX];
			// realpath fails on a path that doesn't exist, so the bound is resolved only after the
			// project has been built. The start is passed as spelled, and results are expected
			// under that spelling.
			ASSERT_NE(realpath(At(Tree + "/Project").c_str(), Bound), nullptr);
			const FWalkResult Result = Walk(At(Tree + "/Project/Media"), true, true, "*.*", Bound);

			std::vector<std::string> Listed = Case.Listed;
			Listed.push_back("Media/z.mp4");
			for (std::string& Path : Listed)
			{
				Path = At(Tree + "/Project/" + Path);
			}
			FErrors Errors = Case.Errors;
			for (auto& Error : Errors)
			{
				Error.first = At(Tree + "/Project/" + Error.first);
			}
			std::vector<std::pair<std::string, std::string>> Outside;
			for (const std::string& Link : Case.Outside)
			{
				char Target[PATH_MAX];
				// The expected target is resolved on the running system, because a path such as
				// /usr could itself be a link there.
				ASSERT_NE(realpath(At(Tree + "/Project/" + Link).c_str(), Target), nullptr);
				Outside.emplace_back(At(Tree + "/Project/" + Link), Target);
			}
			FErrors Met = Result.Errors;
			std::sort(Met.begin(), Met.end());
			EXPECT_EQ(Sorted(Result.Paths), Sorted(Listed));
			EXPECT_EQ(Met, Errors);
			EXPECT_EQ(Result.Outside, Outside);
		}
	}

	TEST_F(FDirectoryWalkerTest, ReportsAMissingOrWrongStartAndListsNothing)
	{
		File("plain.txt");
		struct FCase
		{
			std::string Start;
			int Errno;
		};
		const FCase Cases[] = {{At("missing"), ENOENT}, {At("plain.txt"), ENOTDIR}, {"", ENOENT}};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Start);
			const FWalkResult Result = Walk(Case.Start, true, true);
			EXPECT_TRUE(Result.Paths.empty());
			// Exactly one error is expected, carrying the start as it was passed. "plain.txt"
			// exists but is no folder, hence ENOTDIR and not ENOENT.
			EXPECT_EQ(Result.Errors, (FErrors{{Case.Start, Case.Errno}}));
		}
	}

	TEST_F(FDirectoryWalkerTest, ReportsAnUnreadableFolderAndListsTheRest)
	{
		Folder("locked");
		File("locked/secret.txt");
		Folder("open");
		File("open/seen.txt");
		Lock("locked");

		// Must stay in sorted order, as Check sorts only the walk's result. "locked" is itself
		// listed, since its name is read from the parent; only opening it fails.
		const std::vector<std::string> ExpectedPaths = Expected({"locked", "open", "open/seen.txt"});
		const FErrors ExpectedErrors = {{At("locked"), EACCES}};
		// Returns the differences as text, empty when there are none, instead of using EXPECT: a
		// failure recorded in the forked child would not reach the parent's test result.
		auto Check = [&]() -> std::string
		{
			const FWalkResult Result = Walk(Root, true, true);
			std::string Problem;
			if (Sorted(Result.Paths) != ExpectedPaths)
			{
				Problem += "paths differ;";
				for (const std::string& Path : Result.Paths)
				{
					Problem += " " + Path;
				}
			}
			if (Result.Errors != ExpectedErrors)
			{
				Problem += " errors differ;";
				for (const auto& Error : Result.Errors)
				{
					Problem += " " + Error.first + ": " + std::strerror(Error.second);
				}
			}
			return Problem;
		};

		if (geteuid() != 0)
		{
			EXPECT_EQ(Check(), "");
			return;
		}
		// Root reads every folder, so the walk runs in a child that has given up root for "nobody".
		int Pipe[2];
		ASSERT_EQ(pipe(Pipe), 0);
		const pid_t Child = fork();
		ASSERT_GE(Child, 0);
		if (Child == 0)
		{
			close(Pipe[0]);
			// The group goes first, because a process that has given up root may no longer change
			// it. The access check then makes sure the new user can reach the tree at all.
			if (setgid(65534) != 0 || setuid(65534) != 0 || access(Root.c_str(), R_OK | X_OK) != 0)
			{
				// 77 tells the parent to skip the test. _exit ends the child without running
				// destructors, TearDown or exit handlers, which belong to the parent.
				_exit(77);
			}
			const std::string Problem = Check();
			const ssize_t Written = write(Pipe[1], Problem.data(), Problem.size());
			_exit(Written == (ssize_t)Problem.size() ? 0 : 1);
		}
		// The parent's write end has to be closed, or read would never see the end of the data and
		// the loop below would hang.
		close(Pipe[1]);
		std::string Problem;
		char Chunk[512];
		// The pipe is drained before waitpid; a child blocked on a full pipe would otherwise never
		// exit. A result of 0 or -1 ends the loop.
		for (ssize_t Read; (Read = read(Pipe[0], Chunk, sizeof(Chunk))) > 0;)
		{
			Problem.append(Chunk, (size_t)Read);
		}
		close(Pipe[0]);
		int Status = 0;
		ASSERT_EQ(waitpid(Child, &Status, 0), Child);
		// The exit code means something only after a normal exit, so a child killed by a signal
		// fails here.
		ASSERT_TRUE(WIFEXITED(Status));
		if (WEXITSTATUS(Status) == 77)
		{
			GTEST_SKIP() << "running as root and could not switch to an unprivileged user";
		}
		// Both checks are needed: an empty report could also come from a child whose write failed,
		// which shows only in the status.
		EXPECT_EQ(WEXITSTATUS(Status), 0);
		EXPECT_EQ(Problem, "");
	}
} // namespace
