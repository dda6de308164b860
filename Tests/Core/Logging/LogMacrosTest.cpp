// UE_LOG in this build's configuration: every line at or above its category's verbosity, or in Shipping only the
// Fatal ones, the others' arguments not even evaluated.
#include "CoreMinimal.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(LogMacros, ShippingWritesOnlyFatalLinesAndEvaluatesNoOtherArguments)
{
	FLogOutput::SetEchoToStderr(false);
	FLogCapture Log;
	int32 Evaluated = 0;
	UE_LOG(LogTemp, Warning, TEXT("warning %d"), ++Evaluated);
	UE_LOG(LogTemp, Error, TEXT("error %d"), ++Evaluated);
	UE_LOG(LogTemp, Fatal, TEXT("fatal %d"), ++Evaluated);
	FLogOutput::SetEchoToStderr(true);

	TArray<FString> Written;
	for (const FLogLine& Line : Log.Lines)
	{
		Written.Add(Line.Message);
	}
	const TArray<FString> Expected = UE_BUILD_SHIPPING
	                                     ? TArray<FString>{TEXT("fatal 1")}
	                                     : TArray<FString>{TEXT("warning 1"), TEXT("error 2"), TEXT("fatal 3")};
	EXPECT_EQ(Written, Expected);
	EXPECT_EQ(Evaluated, UE_BUILD_SHIPPING ? 1 : 3);
}
