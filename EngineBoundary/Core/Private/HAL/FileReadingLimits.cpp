// Reading whole files within a size limit, saying in words why a file cannot be read.
#include "HAL/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <new>
#include <sys/stat.h>

namespace
{
	constexpr int64 BytesPerMegabyte = 1024 * 1024;

	/** Why stat refused Path, in words; the two ways a path is too long are told apart. */
	FString DescribeStatFailure(const std::string& Path, int Error)
	{
		if (Error == ENAMETOOLONG)
		{
			if (Path.size() >= PATH_MAX)
			{
				return FString::Printf(TEXT("the path is too long for the system (%d bytes, at most %d)"),
				    (int32)Path.size(), PATH_MAX - 1);
			}
			return FString::Printf(
			    TEXT("a name in the path is too long for the system (at most %d bytes a name)"), NAME_MAX);
		}
		if (Error == ENOENT || Error == ENOTDIR)
		{
			return TEXT("no such file");
		}
		return FString::FromUtf8(std::strerror(Error));
	}

	/** Why the file at Path cannot be read whole within MaxBytes; empty when it can be tried. */
	FString DescribeUnreadableFile(const std::string& Path, int64 MaxBytes, int64& OutSize)
	{
		struct stat Info;
		if (stat(Path.c_str(), &Info) != 0)
		{
			return DescribeStatFailure(Path, errno);
		}
		if (S_ISDIR(Info.st_mode))
		{
			return TEXT("it is a folder, not a file");
		}
		// A FIFO or device named like a file would block or never end.
		if (!S_ISREG(Info.st_mode))
		{
			return TEXT("it is not a regular file");
		}
		OutSize = (int64)Info.st_size;
		if (OutSize > MaxBytes)
		{
			return FString::Printf(TEXT("it is %lld bytes, above the limit of %s"), (long long)OutSize,
			    *FFileHelper::DescribeByteLimit(MaxBytes));
		}
		return FString();
	}
}

int32 FFileHelper::FindLineNotUtf8(const std::string& Text, FString& OutEscapedLine)
{
	if (FString::IsValidUtf8(Text.data(), Text.size()))
	{
		return 0;
	}
	int32 LineNumber = 1;
	for (size_t Start = 0; Start <= Text.size(); ++LineNumber)
	{
		const size_t End = std::min(Text.find('\n', Start), Text.size());
		if (!FString::IsValidUtf8(Text.data() + Start, End - Start))
		{
			OutEscapedLine = FString::FromUtf8Escaped(Text.data() + Start, End - Start);
			return LineNumber;
		}
		Start = End + 1;
	}
	return 0;
}

FString FFileHelper::DescribeByteLimit(int64 MaxBytes)
{
	if (MaxBytes % BytesPerMegabyte == 0)
	{
		return FString::Printf(TEXT("%lld MB"), (long long)(MaxBytes / BytesPerMegabyte));
	}
	return FString::Printf(TEXT("%lld bytes"), (long long)MaxBytes);
}

bool FFileHelper::LoadFileToArrayWithin(
    TArray<uint8>& Result, const TCHAR* Filename, int64 MaxBytes, FString& OutReason)
{
	const std::string Path = FString(Filename).ToUtf8();
	int64 Size = 0;
	OutReason = DescribeUnreadableFile(Path, MaxBytes, Size);
	if (!OutReason.IsEmpty())
	{
		return false;
	}
	std::ifstream Stream(Path, std::ios::binary);
	if (!Stream)
	{
		OutReason = FString::FromUtf8(std::strerror(errno));
		return false;
	}
	try
	{
		// Read as far as the size found; a file that grew meanwhile is read as it was then.
		std::vector<uint8>& Bytes = Result.GetStdVector();
		Bytes.resize((size_t)Size);
		Stream.read((char*)Bytes.data(), (std::streamsize)Size);
		Bytes.resize((size_t)Stream.gcount());
	}
	catch (const std::bad_alloc&)
	{
		Result.Empty();
		OutReason = FString::Printf(TEXT("out of memory reading its %lld bytes"), (long long)Size);
		return false;
	}
	if (Stream.bad())
	{
		Result.Empty();
		OutReason = TEXT("reading it failed");
		return false;
	}
	return true;
}

bool FFileHelper::LoadFileToStringWithin(FString& Result, const TCHAR* Filename, int64 MaxBytes, FString& OutReason)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArrayWithin(Bytes, Filename, MaxBytes, OutReason))
	{
		return false;
	}
	try
	{
		const std::string Text((const char*)Bytes.GetData(), (size_t)Bytes.Num());
		FString BadLine;
		if (const int32 BadLineNumber = FindLineNotUtf8(Text, BadLine))
		{
			OutReason = FString::Printf(TEXT("line %d is not valid UTF-8: %s"), BadLineNumber, *BadLine);
			return false;
		}
		Result = FString::FromUtf8(Text.data(), Text.size());
	}
	catch (const std::bad_alloc&)
	{
		OutReason = FString::Printf(TEXT("out of memory reading its %d bytes as text"), Bytes.Num());
		return false;
	}
	return true;
}
