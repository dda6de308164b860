// Bytes read as UTF-8 into engine strings and written back, through FString's conversions; and the same bytes as a
// listed name: judged valid or not, shown escaped in messages, joined to a folder's path.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
	const FString Text = FString::FromUtf8(Bytes.data(), Bytes.size());
	const std::string Written = Text.ToUtf8();
	// What was written is valid UTF-8 and reads back as the same text.
	if (!FString::FromUtf8(Written).Equals(Text, ESearchCase::CaseSensitive))
	{
		std::fprintf(stderr, "UTF-8 written from a string does not read back as it\n");
		std::abort();
	}
	// Valid UTF-8 is exactly what reads back as itself; anything else would be opened under a changed name.
	const bool bValid = FString::IsValidUtf8(Bytes.data(), Bytes.size());
	if (bValid != (Written == Bytes))
	{
		std::fprintf(stderr, "IsValidUtf8 says %d, yet the bytes %s back as themselves\n", bValid,
		    bValid ? "do not read" : "read");
		std::abort();
	}
	// An escaped name is valid text, and the plain one when there was nothing to escape.
	const FString Escaped = FString::FromUtf8Escaped(Bytes);
	if (!FString::FromUtf8(Escaped.ToUtf8()).Equals(Escaped, ESearchCase::CaseSensitive) ||
	    (bValid && !Escaped.Equals(Text, ESearchCase::CaseSensitive)))
	{
		std::fprintf(stderr, "FromUtf8Escaped does not show the bytes as text\n");
		std::abort();
	}
	// A listed path is its folder's text followed by the name read as FromUtf8 reads it.
	const FString Joined = FString::FromUtf8AfterPrefix(TEXT("Media/"), 6, Bytes.data(), Bytes.size());
	if (!Joined.Equals(FString(TEXT("Media/")) + Text, ESearchCase::CaseSensitive))
	{
		std::fprintf(stderr, "FromUtf8AfterPrefix differs from the folder followed by FromUtf8\n");
		std::abort();
	}
	// The engine's C-string forms stop at the first NUL, as they do in the engine.
	const std::string UpToNul = Bytes.substr(0, Bytes.find('\0'));
	const FString FromMacro(UTF8_TO_TCHAR(UpToNul.c_str()));
	const std::string BackFromMacro(TCHAR_TO_UTF8(*FromMacro));
	if (!FString::FromUtf8(BackFromMacro).Equals(FromMacro, ESearchCase::CaseSensitive))
	{
		std::fprintf(stderr, "TCHAR_TO_UTF8 of UTF8_TO_TCHAR does not read back as it\n");
		std::abort();
	}
	return 0;
}
