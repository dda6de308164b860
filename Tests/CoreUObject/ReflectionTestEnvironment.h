// Shared set-up of the object-system tests: classes built once, log lines captured per test.
#pragma once

#include "CoreUObject.h"
#include "ReflectionTestObjects.h"

#include <gtest/gtest.h>

class FLogCapture
{
public:
	FLogCapture()
	{
		Id = FLogOutput::AddDevice([this](const FLogLine& Line) { Lines.Add(Line.Message); });
	}
	~FLogCapture() { FLogOutput::RemoveDevice(Id); }
	bool Contains(const TCHAR* Text) const
	{
		return Lines.ContainsByPredicate([Text](const FString& Line) { return Line.Contains(Text); });
	}
	FString All() const { return FString::Join(Lines, TEXT("\n")); }
	TArray<FString> Lines;

private:
	int32 Id = 0;
};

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
