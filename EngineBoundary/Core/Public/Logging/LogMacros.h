// UE_LOG and log categories. Every line goes to each registered output device.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"
#include <functional>

// A log category is a name with a threshold that can change while the program runs. UE_LOG asks
// the category first and builds the message only when the line passes, so a suppressed line costs
// one comparison.
struct CORE_API FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity);
	// A larger value means less important, so whatever lies above the threshold is dropped. With
	// the threshold at Log (5), Verbose (6) is suppressed while Log and Warning (3) pass;
	// NoLogging (0) suppresses even Fatal (1).
	bool IsSuppressed(ELogVerbosity::Type Verbosity) const { return Verbosity > Verbosity_Current; }
	const FName& GetCategoryName() const { return CategoryName; }
	void SetVerbosity(ELogVerbosity::Type InVerbosity) { Verbosity_Current = InVerbosity; }

private:
	FName CategoryName;
	ELogVerbosity::Type Verbosity_Current;
};

// Carries the default verbosity in the type, so that the structs made by the macros below pass
// only their name.
template<ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	FLogCategory(const TCHAR* InName) : FLogCategoryBase(InName, InDefaultVerbosity) {}
};

/** One log line as the output devices receive it. */
struct FLogLine
{
	FName Category;
	ELogVerbosity::Type Verbosity;
	FString Message;
};

struct CORE_API FLogOutput
{
	typedef std::function<void(const FLogLine&)> FDevice;
	/** Adds a device; returns its id for RemoveDevice. */
	static int32 AddDevice(FDevice Device);
	static void RemoveDevice(int32 Id);
	/** Whether lines also go to stderr (on by default). */
	static void SetEchoToStderr(bool bEcho);
	// UE_LOG calls this after its own check against the category, with the message already
	// formatted.
	static void Serialize(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
};

// Gives each category a struct type of its own, named after it, so that DEFINE_LOG_CATEGORY can
// define the object from the name alone. The name is also turned into the text that is logged.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
	extern struct FLogCategory##CategoryName                                                                           \
	    : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

// Needs the DECLARE macro to be visible first, and belongs in one source file: a second definition
// of the same object breaks the link.
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Type and object in one step, for a category used in a single source file. Because the object is
// static, a file that repeats the line gets a separate category with its own threshold.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
	static struct FLogCategory##CategoryName                                                                           \
	    : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

#if NO_LOGGING
// Only a Fatal line remains; every other UE_LOG compiles away, its arguments unevaluated.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		if constexpr (ELogVerbosity::Verbosity == ELogVerbosity::Fatal)                                                \
		{                                                                                                              \
			FLogOutput::Serialize(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__));     \
		}                                                                                                              \
	} while (0)
#else
// The do/while makes the macro one statement, so it works in an if/else without braces. Verbosity
// is the bare enumerator name, such as Warning. The arguments are evaluated only when the line
// passes, so they must not have side effects that the program relies on.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                      \
		{                                                                                                              \
			FLogOutput::Serialize(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__));     \
		}                                                                                                              \
	} while (0)
#endif

CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
