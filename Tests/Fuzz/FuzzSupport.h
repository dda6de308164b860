// What the fuzz targets share: a quiet engine started once, a scratch project folder, inputs written as files.
#pragma once

#include "CoreMinimal.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace CoursereelFuzz
{
	/** Classes built, the engine and its world made, the log kept off the console; once per process. */
	void StartEngine();

	/** A scratch project folder (with Content/) of this process, made once; FPaths::ProjectDir() points at it. */
	const std::string& GetScratchProject();

	/** Writes Data to Path (folders made as needed). */
	void WriteFile(const std::string& Path, const uint8_t* Data, size_t Size);

	/** The input as text: its bytes read as UTF-8 through FString's conversion, as every reader of a file does. */
	FString InputText(const uint8_t* Data, size_t Size);

	/** Drops loaded content and collects garbage every Period inputs, so that memory stays flat over millions. */
	void CollectNow(int32 Period);
}
