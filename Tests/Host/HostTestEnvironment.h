// Shared set-up of the host's core tests: the test module's classes built once, objects made per test.
#pragma once

#include "CoreUObject.h"
#include "HostTestObjects.h"
#include "Scenario/ScenarioLanguage.h"

#include <gtest/gtest.h>

class FHostObjectTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
	void TearDown() override { CollectGarbage(); }

	static UHostTestObject* MakeObject(const TCHAR* Name = nullptr)
	{
		return NewObject<UHostTestObject>(
		    GetTransientPackage(), UHostTestObject::StaticClass(), Name ? FName(Name) : FName());
	}

	/** One literal as a scenario writes it. */
	static FScenarioLiteral Literal(const TCHAR* Text)
	{
		TArray<FScenarioToken> Tokens;
		FString Error;
		FScenarioLiteral Result;
		if (!TokenizeScenarioLine(Text, Tokens, Error) || Tokens.Num() != 1 || !ParseScenarioLiteral(Tokens[0], Result))
		{
			ADD_FAILURE() << "not a literal: " << FString(Text).ToUtf8();
		}
		return Result;
	}
};
