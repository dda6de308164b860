/*
 * Gives the tests file access, a way to run the tool and readable differences. Texts are read and
 * written in binary mode, so comparisons are exact to the byte, line endings included. The tool
 * runs inside the test process, with its messages collected in a string. Differences between two
 * texts are found line by line through a longest common subsequence.
 */
#include "TestSupport.h"

#include "HeaderToolApp.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace HeaderToolTest
{
	namespace fs = std::filesystem;

	fs::path GetTestDir()
	{
		return fs::path(HEADERTOOL_TEST_DIR);
	}

	// A file that cannot be opened gives an empty string, not an error.
	std::string ReadText(const fs::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		std::ostringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	void WriteText(const fs::path& Path, const std::string& Text)
	{
		fs::create_directories(Path.parent_path());
		std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
		Stream << Text;
	}

	std::map<std::string, std::string> ReadTree(const fs::path& Dir)
	{
		std::map<std::string, std::string> Files;
		if (!fs::exists(Dir))
		{
			return Files;
		}
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Dir))
		{
			if (Entry.is_regular_file())
			{
				// Generic paths use forward slashes, so the keys are the same on each platform.
				Files[fs::relative(Entry.path(), Dir).generic_string()] = ReadText(Entry.path());
			}
		}
		return Files;
	}

	std::vector<std::string> FindHeaders(const fs::path& Dir)
	{
		std::vector<std::string> Headers;
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Dir))
		{
			if (Entry.is_regular_file() && Entry.path().extension() == ".h")
			{
				Headers.push_back(Entry.path().string());
			}
		}
		// Directory iteration has no specified order; sorting keeps the tool's arguments the same
		// from run to run.
		std::sort(Headers.begin(), Headers.end());
		return Headers;
	}

	FRunResult RunTool(const std::vector<std::string>& Args)
	{
		std::ostringstream Errors;
		FRunResult Result;
		Result.ExitCode = HeaderTool::RunHeaderTool(Args, Errors);
		Result.Errors = Errors.str();
		return Result;
	}

	namespace
	{
		std::vector<std::string> SplitLines(const std::string& Text)
		{
			std::vector<std::string> Lines;
			std::istringstream Stream(Text);
			std::string Line;
			while (std::getline(Stream, Line))
			{
				Lines.push_back(Line);
			}
			return Lines;
		}
	}

	std::string DiffLines(const std::string& Expected, const std::string& Actual)
	{
		if (Expected == Actual)
		{
			return std::string();
		}
		const std::vector<std::string> A = SplitLines(Expected);
		const std::vector<std::string> B = SplitLines(Actual);
		// Longest common subsequence over lines; the files compared here are a few thousand lines.
		const size_t N = A.size();
		const size_t M = B.size();
		std::vector<std::vector<int>> Lcs(N + 1, std::vector<int>(M + 1, 0));
		for (size_t I = N; I-- > 0;)
		{
			for (size_t J = M; J-- > 0;)
			{
				Lcs[I][J] = A[I] == B[J] ? Lcs[I + 1][J + 1] + 1 : std::max(Lcs[I + 1][J], Lcs[I][J + 1]);
			}
		}
		std::ostringstream Out;
		size_t I = 0;
		size_t J = 0;
		int Shown = 0;
		// On a tie the added line is printed first: "x" against "y" gives "+1: y", then "-1: x".
		while ((I < N || J < M) && Shown < 80)
		{
			if (I < N && J < M && A[I] == B[J])
			{
				++I;
				++J;
			}
			else if (J < M && (I == N || Lcs[I][J + 1] >= Lcs[I + 1][J]))
			{
				Out << "+" << (J + 1) << ": " << B[J] << "\n";
				++J;
				++Shown;
			}
			else
			{
				Out << "-" << (I + 1) << ": " << A[I] << "\n";
				++I;
				++Shown;
			}
		}
		if (Shown >= 80)
		{
			Out << "... (diff cut)\n";
		}
		if (Out.str().empty())
		{
			Out << "(the texts differ in line endings or a final newline)\n";
		}
		return Out.str();
	}
}
