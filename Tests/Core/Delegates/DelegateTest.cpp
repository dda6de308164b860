/*
 * Checks that rebinding a delegate replaces its target and changes its handle, and that
 * ExecuteIfBound reports whether there was anything to call.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	struct FReceiver
	{
		int32 Calls = 0;
		bool Handle(const FString& Path)
		{
			++Calls;
			return Path.Len() > 0;
		}
	};
}

DECLARE_DELEGATE_RetVal_OneParam(bool, FTestRequest, const FString&);

TEST(TDelegate, EachBindingGetsANewHandleAndReplacesTheLast)
{
	FReceiver First;
	FReceiver Second;
	FTestRequest Request = FTestRequest::CreateRaw(&First, &FReceiver::Handle);
	const FDelegateHandle FirstHandle = Request.GetHandle();
	Request = FTestRequest::CreateRaw(&Second, &FReceiver::Handle);
	EXPECT_NE(FirstHandle, Request.GetHandle());
	EXPECT_TRUE(Request.Execute(TEXT("x")));
	EXPECT_EQ(0, First.Calls);
	EXPECT_EQ(1, Second.Calls);
	Request.Unbind();
	EXPECT_FALSE(Request.IsBound());
}

TEST(TDelegate, ExecuteIfBoundSkipsAnUnboundDelegate)
{
	int32 Calls = 0;
	TDelegate<void(int32)> Delegate;
	EXPECT_FALSE(Delegate.ExecuteIfBound(1));
	// The lambda adds its argument to Calls by reference, so a total of 2 means the call with 1,
	// made while unbound, left no trace.
	Delegate.BindLambda([&Calls](int32 Value) { Calls += Value; });
	EXPECT_TRUE(Delegate.ExecuteIfBound(2));
	EXPECT_EQ(2, Calls);
}
