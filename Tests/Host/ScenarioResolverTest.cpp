// References followed from names and the viewport through object properties, to values and calls.
#include "HostTestEnvironment.h"
#include "Scenario/ScenarioResolver.h"

namespace
{
	// Turns text into a reference inside a call's argument list. A text that does not parse fails
	// the test but does not stop it, because gtest's ASSERT macros cannot be used in a function
	// that returns a value.
	FScenarioRef Ref(const TCHAR* Text)
	{
		FScenarioRef Result;
		FString Error;
		EXPECT_TRUE(ParseScenarioRef(Text, Result, Error)) << Error.ToUtf8();
		return Result;
	}
}

// Gives each test the same small graph: Root has the child Kid, whose Count is 7 and whose own
// Child is null, and a Children array with First and an empty slot. Root is reachable both by name
// and as the only widget of the viewport.
class FResolverTest : public FHostObjectTest
{
protected:
	void SetUp() override
	{
		Root = MakeObject(TEXT("Root"));
		Root->Child = MakeObject(TEXT("Kid"));
		Root->Child->Count = 7;
		// The null is needed: it tells an empty slot inside the array from an index past its end.
		Root->Children = {MakeObject(TEXT("First")), nullptr};
		// The last argument makes the name a strong one, which keeps Root and what it references
		// through a garbage collection.
		Resolver.SetName(TEXT("Root"), Root, true);
		// The source is a function that reads Root when it is called. It captures the fixture,
		// which is fine as long as the resolver is a member and ends with it.
		Resolver.SetViewportSource([this]() { return TArray<UObject*>({Root}); });
	}
	void TearDown() override
	{
		// Must come before the base class, whose TearDown collects garbage: a strong name still
		// held then would keep Root alive into the next test.
		Resolver.ResetNames();
		FHostObjectTest::TearDown();
	}

	// A plain pointer that the garbage collector does not see; it stays valid because of the
	// strong name set in SetUp.
	UHostTestObject* Root = nullptr;
	FScenarioResolver Resolver;
};

TEST_F(FResolverTest, ReferencesEndFoundGoneOrWrong)
{
	struct FCase
	{
		const TCHAR* Ref;
		EScenarioResolve Result;
		const TCHAR* Detail; // the object's name when found, else a part of the message
	};
	// Gone is for a path that makes sense but has no object at its end right now: a null property,
	// an empty slot, an index past the end. Error is for one that does not fit the types or names
	// at all, such as a step through an int32.
	const FCase Cases[] = {
	    {TEXT("Root"), EScenarioResolve::Found, TEXT("Root")},
	    {TEXT("Root.Child"), EScenarioResolve::Found, TEXT("Kid")},
	    {TEXT("viewport[0].Child"), EScenarioResolve::Found, TEXT("Kid")},
	    {TEXT("Root.Children[0]"), EScenarioResolve::Found, TEXT("First")},
	    {TEXT("Root.Children[1]"), EScenarioResolve::Gone, TEXT("Root.Children[1] is")},
	    {TEXT("Root.Children[5]"), EScenarioResolve::Gone, TEXT("past the end")},
	    {TEXT("Root.Child.Child"), EScenarioResolve::Gone, TEXT("Root.Child.Child is null")},
	    {TEXT("viewport[1]"), EScenarioResolve::Gone, TEXT("the viewport shows 1 widget")},
	    {TEXT("Root.Nothing"), EScenarioResolve::Error,
	        TEXT("Root (HostTestObject) has no child or object property named Nothing")},
	    {TEXT("Root.Count"), EScenarioResolve::Error, TEXT("Count is a int32, not an object")},
	    {TEXT("Root.Children"), EScenarioResolve::Error, TEXT("pick one with Children[N]")},
	    {TEXT("Root[0]"), EScenarioResolve::Error, TEXT("has no numbered children")},
	    {TEXT("Stranger"), EScenarioResolve::Error, TEXT("unknown name 'Stranger'")},
	};
	for (const FCase& Case : Cases)
	{
		UObject* Object = nullptr;
		FString Error;
		const EScenarioResolve Result = Resolver.ResolveObject(Ref(Case.Ref), Object, Error);
		EXPECT_EQ((int32)Case.Result, (int32)Result) << FString(Case.Ref).ToUtf8() << ": " << Error.ToUtf8();
		if (Result == EScenarioResolve::Found)
		{
			EXPECT_EQ(FString(Case.Detail).ToUtf8(), GetNameSafe(Object).ToUtf8());
		}
		else
		{
			EXPECT_TRUE(Error.Contains(Case.Detail, ESearchCase::CaseSensitive))
			    << FString(Case.Ref).ToUtf8() << ": " << Error.ToUtf8();
		}
	}
}

TEST_F(FResolverTest, ValuesAreThePropertiesOfTheObjectBeforeTheLastStep)
{
	FScenarioValue Value;
	FString Error;
	// Root.Child is followed to an object, and the last step is then read from it as a property.
	ASSERT_EQ(EScenarioResolve::Found, Resolver.ResolveValue(Ref(TEXT("Root.Child.Count")), Value, Error));
	EXPECT_EQ("7", FormatScenarioValue(Value).ToUtf8());
	// An object property is a value too, null included.
	ASSERT_EQ(EScenarioResolve::Found, Resolver.ResolveValue(Ref(TEXT("Root.Child.Child")), Value, Error));
	// The same reference given to ResolveObject is Gone, because there the last step has to lead
	// to an object.
	EXPECT_EQ("null", FormatScenarioValue(Value).ToUtf8());
	EXPECT_EQ(EScenarioResolve::Error, Resolver.ResolveValue(Ref(TEXT("Root.Child.Nope")), Value, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Root.Child (HostTestObject) has no property or child named Nope")))
	    << Error.ToUtf8();
	// An empty slot on the way: gone, not wrong.
	EXPECT_EQ(EScenarioResolve::Gone, Resolver.ResolveValue(Ref(TEXT("Root.Children[1].Count")), Value, Error));
}

TEST_F(FResolverTest, CallsReflectedFunctionsWithLiterals)
{
	FScenarioValue Result;
	FString Error;
	ASSERT_TRUE(Resolver.CallFunction(
	    Ref(TEXT("Root")), TEXT("Describe"), {Literal(TEXT("3")), Literal(TEXT("1.5"))}, 60.0, Result, Error))
	    << Error.ToUtf8();
	// The inner quotes come from FormatScenarioValue, which shows strings as a scenario would
	// write them.
	EXPECT_EQ("\"3*1.5\"", FormatScenarioValue(Result).ToUtf8());

	ASSERT_TRUE(
	    Resolver.CallFunction(Ref(TEXT("Root.Child")), TEXT("SetMood"), {Literal(TEXT("Done"))}, 60.0, Result, Error));
	// The bare word Done was matched to the enumerator by the type of the function's parameter.
	EXPECT_EQ(EHostTestMood::Done, Root->Child->Mood);
	// Result still held the string from Describe, so a call that returns nothing has to clear it.
	EXPECT_FALSE(Result.IsProperty());

	// Access does not matter: a protected function is called too.
	ASSERT_TRUE(Resolver.CallFunction(Ref(TEXT("Root")), TEXT("Touch"), {}, 60.0, Result, Error));
	EXPECT_EQ(1, Root->Calls.Num());

	// 20,000,000 ticks of 100 ns are the 2 seconds compared below.
	Root->Span = FTimespan(20000000);
	ASSERT_TRUE(Resolver.CallFunction(Ref(TEXT("Root")), TEXT("GetSpan"), {}, 60.0, Result, Error));
	bool bHolds = false;
	// The return value says whether the two could be compared at all, and bHolds whether the
	// condition is true. Both have to be checked.
	ASSERT_TRUE(CompareScenarioValue(Result, EScenarioOp::NearlyEqual, Literal(TEXT("2s")), 60.0, bHolds, Error));
	EXPECT_TRUE(bHolds);
}

TEST_F(FResolverTest, CallsThatCannotBeMadeSayWhy)
{
	struct FCase
	{
		const TCHAR* Ref;
		const TCHAR* Function;
		TArray<const TCHAR*> Args;
		const TCHAR* Error;
	};
	// Arguments are not converted between kinds: 12 is a number and does not become the string
	// "12". The messages repeat the function's signature, so the reader of a scenario can correct
	// the line without looking it up.
	const FCase Cases[] = {
	    {TEXT("Root"), TEXT("Vanish"), {}, TEXT("Root (HostTestObject) has no reflected function Vanish")},
	    {TEXT("Root"), TEXT("TakePath"), {}, TEXT("TakePath takes 1 argument, not 0: TakePath(FString InPath)")},
	    {TEXT("Root"), TEXT("Describe"), {TEXT("1")}, TEXT("takes 2 arguments, not 1")},
	    {TEXT("Root"), TEXT("TakePath"), {TEXT("12")},
	        TEXT("argument 1 (InPath) of TakePath(FString InPath): 12 does not fit FString")},
	    {TEXT("Root"), TEXT("SetMood"), {TEXT("Sleepy")}, TEXT("is not a value of EHostTestMood")},
	    {TEXT("Root.Children[1]"), TEXT("Touch"), {}, TEXT("Root.Children[1] is")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FScenarioLiteral> Args;
		for (const TCHAR* Arg : Case.Args)
		{
			Args.Add(Literal(Arg));
		}
		FScenarioValue Result;
		FString Error;
		EXPECT_FALSE(Resolver.CallFunction(Ref(Case.Ref), Case.Function, Args, 60.0, Result, Error))
		    << FString(Case.Function).ToUtf8();
		EXPECT_TRUE(Error.Contains(Case.Error, ESearchCase::CaseSensitive)) << Error.ToUtf8();
	}
	// A refused call must leave no trace on the object, so the arguments are checked before the
	// function runs.
	EXPECT_EQ(0, Root->Calls.Num());
}

TEST_F(FResolverTest, SetWritesThePropertyAndShowsBothSides)
{
	FString Before;
	FString After;
	FString Error;
	ASSERT_TRUE(
	    Resolver.SetProperty(Ref(TEXT("Root.Child.Label")), Literal(TEXT("\"Two\"")), 60.0, Before, After, Error));
	// Before and After are in literal form, so an empty label shows as a pair of quotes and not as
	// nothing.
	EXPECT_EQ("\"\"", Before.ToUtf8());
	EXPECT_EQ("\"Two\"", After.ToUtf8());
	EXPECT_EQ("Two", Root->Child->Label.ToUtf8());
	EXPECT_FALSE(
	    Resolver.SetProperty(Ref(TEXT("Root.Child.Count")), Literal(TEXT("\"x\"")), 60.0, Before, After, Error));
	// A value that does not fit leaves the property as it was, here at the 7 from SetUp.
	EXPECT_EQ(7, Root->Child->Count);
}

TEST_F(FResolverTest, WeakNamesFollowTheirObjectWithoutKeepingIt)
{
	UHostTestObject* Loose = MakeObject(TEXT("Loose"));
	// The false makes this a weak name: it finds the object but does not keep it.
	Resolver.SetName(TEXT("Loose"), Loose, false);
	UObject* Object = nullptr;
	FString Error;
	EXPECT_EQ(EScenarioResolve::Found, Resolver.ResolveObject(Ref(TEXT("Loose")), Object, Error));
	// Nothing but the local pointer refers to Loose, and that does not count for the collector.
	// The pointer must not be used after this line.
	CollectGarbage();
	EXPECT_EQ(EScenarioResolve::Gone, Resolver.ResolveObject(Ref(TEXT("Loose")), Object, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Loose no longer exists")));
	// The strong name kept Root, and Root keeps what it references.
	EXPECT_EQ(EScenarioResolve::Found, Resolver.ResolveObject(Ref(TEXT("Root.Child")), Object, Error));
	// Two names were set, but the one whose object is gone is not counted, which leaves Root.
	EXPECT_EQ(1, Resolver.GetLivingNames().Num());
}
