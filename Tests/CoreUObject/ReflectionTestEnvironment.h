// Shared set-up of the object-system tests: classes built once, log lines captured per test.
#pragma once

#include "CoreUObject.h"
#include "LogCapture.h"
#include "ReflectionTestObjects.h"

#include <gtest/gtest.h>

class FObjectTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
	void TearDown() override { CollectGarbage(); }

	template<class T = UReflectionTestObject>
	static T* MakeObject(const TCHAR* Name = nullptr)
	{
		return NewObject<T>(GetTransientPackage(), T::StaticClass(), Name ? FName(Name) : FName());
	}
};
