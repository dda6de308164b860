// Bytes read as UTF-8 into engine strings and written back, through FString's conversions.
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
