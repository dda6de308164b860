// Literals written into properties, values compared with literals, and values as the trace shows them.
#include "HostTestEnvironment.h"
#include "Scenario/ScenarioValue.h"
#include "UObject/UnrealType.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
	// Looks the property up by name on the object's class and points Data at its place inside
	// Object. An unknown name gives a null Property and a null Data. Writing through Data changes
	// Object itself, and the result may be used only while Object lives.
	FScenarioValue ValueOf(UObject* Object, const TCHAR* Property)
	{
		FScenarioValue Value;
		Value.Property = Object->GetClass()->FindPropertyByName(FName(Property));
		Value.Data = Value.Property ? Value.Property->ContainerPtrToValuePtr<void>(Object) : nullptr;
		return Value;
	}
}

TEST_F(FHostObjectTest, LiteralsBecomeValuesOfTheirProperty)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Literal;
		const TCHAR* Shown; // the value afterwards, or "!" + part of the error
	};
	// Literals are read with 60 frames a second, so 30f is 30 / 60 = 0.5 s and shows as
	// 00:00:00.500. A bare number for Span counts as seconds, and 250ms for the float Ratio
	// becomes 0.25 seconds.
	const FCase Cases[] = {
	    {TEXT("Label"), TEXT("\"Lesson \\\"one\\\"\""), TEXT("\"Lesson \\\"one\\\"\"")},
	    {TEXT("Tag"), TEXT("\"Intro\""), TEXT("\"Intro\"")},
	    {TEXT("Count"), TEXT("42"), TEXT("42")},
	    {TEXT("Count"), TEXT("-3"), TEXT("-3")},
	    {TEXT("Ratio"), TEXT("0.25"), TEXT("0.25")},
	    {TEXT("Ratio"), TEXT("2"), TEXT("2")},
	    {TEXT("Ratio"), TEXT("250ms"), TEXT("0.25")},
	    {TEXT("bFlag"), TEXT("true"), TEXT("true")},
	    {TEXT("Span"), TEXT("00:01:23"), TEXT("00:01:23.000")},
	    {TEXT("Span"), TEXT("1.5"), TEXT("00:00:01.500")},
	    {TEXT("Span"), TEXT("30f"), TEXT("00:00:00.500")},
	    {TEXT("Span"), TEXT("\"00:00:02\""), TEXT("00:00:02.000")},
	    {TEXT("Mood"), TEXT("Busy"), TEXT("Busy")},
	    {TEXT("Mood"), TEXT("\"Done\""), TEXT("Done")},
	    {TEXT("Child"), TEXT("null"), TEXT("null")},
	    // Wrong types: the message names what the property takes and what it got.
	    {TEXT("Label"), TEXT("12"), TEXT("!expected a string, got a number")},
	    {TEXT("Label"), TEXT("Busy"), TEXT("!strings need quotes")},
	    {TEXT("Count"), TEXT("1.5"), TEXT("!expected an integer")},
	    {TEXT("Count"), TEXT("2s"), TEXT("!a time fits a FTimespan or a float")},
	    {TEXT("bFlag"), TEXT("1"), TEXT("!expected true or false")},
	    {TEXT("Mood"), TEXT("Sleepy"), TEXT("!\"Sleepy\" is not a value of EHostTestMood")},
	    {TEXT("Span"), TEXT("\"soon\""), TEXT("!expected a time")},
	    {TEXT("Span"), TEXT("true"), TEXT("!expected a time")},
	    {TEXT("Child"), TEXT("\"/Game/Nothing/Here\""), TEXT("!cannot load")},
	};
	for (const FCase& Case : Cases)
	{
		// A new object for each row keeps a value written by one row from passing for the result
		// of the next.
		UHostTestObject* Object = MakeObject();
		const FScenarioValue Value = ValueOf(Object, Case.Property);
		// Stops the test at a misspelt property name, before the importer is handed somewhere to
		// write.
		ASSERT_TRUE(Value.IsProperty()) << FString(Case.Property).ToUtf8();
		FString Error;
		// The importer writes through Value.Data into Object, so formatting the same Value further
		// down shows what was stored.
		const bool bOk = ImportScenarioLiteral(Value.Property, (void*)Value.Data, Literal(Case.Literal), 60.0, Error);
		const FString Shown = Case.Shown;
		const std::string What = FString(Case.Property).ToUtf8() + " = " + FString(Case.Literal).ToUtf8();
		// The "!" is a mark of the table and not part of the message, so RightChop(1) drops it.
		// Contains ignores case here, as no search case is passed.
		if (Shown.StartsWith(TEXT("!")))
		{
			EXPECT_FALSE(bOk) << What;
			EXPECT_TRUE(Error.Contains(Shown.RightChop(1))) << What << ": " << Error.ToUtf8();
		}
		else
		{
			EXPECT_TRUE(bOk) << What << ": " << Error.ToUtf8();
			EXPECT_EQ(Shown.ToUtf8(), FormatScenarioValue(Value).ToUtf8()) << What;
		}
	}
}

TEST_F(FHostObjectTest, ValuesShowInTheLanguagesNotation)
{
	// The object's name matters: Child points back at this object below, and is expected to show
	// as that name.
	UHostTestObject* Object = MakeObject(TEXT("Shown"));
	Object->Ratio = 1.0f / 3.0f;
	Object->Words = {TEXT("a"), TEXT("b")};
	// An object that refers to itself must print as a name; following the reference would not end.
	Object->Child = Object;
	Object->Size = FVector2D(1.5f, 2.0f);
	// The digits a float needs to read back as itself, and no more.
	EXPECT_EQ("0.33333334", FormatScenarioValue(ValueOf(Object, TEXT("Ratio"))).ToUtf8());
	Object->Ratio = 0.25f;
	EXPECT_EQ("0.25", FormatScenarioValue(ValueOf(Object, TEXT("Ratio"))).ToUtf8());
	// bFlag and Mood are not set in this test. The engine zeroes an object's memory, which makes
	// them false and Calm, the first enumerator.
	EXPECT_EQ("false", FormatScenarioValue(ValueOf(Object, TEXT("bFlag"))).ToUtf8());
	EXPECT_EQ("Calm", FormatScenarioValue(ValueOf(Object, TEXT("Mood"))).ToUtf8());
	EXPECT_EQ("[\"a\", \"b\"]", FormatScenarioValue(ValueOf(Object, TEXT("Words"))).ToUtf8());
	EXPECT_EQ("Shown", FormatScenarioValue(ValueOf(Object, TEXT("Child"))).ToUtf8());
	EXPECT_EQ("[]", FormatScenarioValue(ValueOf(Object, TEXT("Children"))).ToUtf8());
	// Only asks that a struct shows as some text; the exact notation of FVector2D is left open.
	EXPECT_FALSE(FormatScenarioValue(ValueOf(Object, TEXT("Size"))).IsEmpty());
}

TEST(ScenarioNumbers, FloatsPrintAsTheShortestTextThatReadsBackAsThemselves)
{
	struct FCase
	{
		float Value;
		const char* Shown;
	};
	// The rows include the ends of the float range. 1e-45 is enough for the smallest denormal,
	// about 1.4e-45, because no other float lies nearer to it. 16777216 is 2 to the power 24 and
	// must not turn into an exponent form.
	const FCase Cases[] = {
	    {0.35f, "0.35"},
	    {std::nextafter(0.35f, 1.0f), "0.35000002"}, // the float next to it shows apart from it
	    {0.1f, "0.1"},
	    {1.0f / 3.0f, "0.33333334"},
	    {-2.5f, "-2.5"},
	    {16777216.0f, "16777216"},
	    {-0.0f, "0"},
	    {1e-5f, "1e-05"},
	    {FLT_MIN, "1.1754944e-38"},
	    {std::numeric_limits<float>::denorm_min(), "1e-45"},
	    {FLT_MAX, "3.4028235e+38"},
	};
	for (const FCase& Case : Cases)
	{
		const FString Shown = FormatScenarioFloat(Case.Value);
		EXPECT_EQ(Case.Shown, Shown.ToUtf8());
		double ReadBack = 0.0;
		bool bInteger = false;
		ASSERT_TRUE(ParseScenarioNumber(Shown, ReadBack, bInteger)) << Shown.ToUtf8();
		// The text is parsed as a double and then narrowed, and must land on the same float:
		// "0.35" gives the double 0.35, which rounds to 0.35f. Negative zero passes although it
		// shows as "0", since -0.0f == 0.0f.
		EXPECT_EQ(Case.Value, (float)ReadBack) << Shown.ToUtf8();
	}
	// A double keeps the digits a double needs.
	EXPECT_EQ("0.1", FormatScenarioDouble(0.1).ToUtf8());
	// The sum of the doubles 0.1 and 0.2 is not the double nearest to 0.3, so "0.3" would read
	// back as a different value and all 17 digits are needed.
	EXPECT_EQ("0.30000000000000004", FormatScenarioDouble(0.1 + 0.2).ToUtf8());
	// Infinity and NaN stay out of the table above, which reads its texts back; a NaN would also
	// fail the equality check, as it differs from itself.
	EXPECT_EQ("inf", FormatScenarioFloat(INFINITY).ToUtf8());
	EXPECT_EQ("nan", FormatScenarioFloat(NAN).ToUtf8());
}

TEST_F(FHostObjectTest, ComparisonsFollowTheTypeOfTheValue)
{
	UHostTestObject* Object = MakeObject(TEXT("Compared"));
	// Looks like times but is a string, so the < row compares text: "00:00:02/..." sorts before
	// "00:00:03" because '2' comes before '3' at the first difference.
	Object->Label = TEXT("00:00:02/00:00:05");
	Object->Tag = FName(TEXT("Intro"));
	Object->Count = 3;
	Object->Ratio = 0.1f;
	Object->bFlag = true;
	// A tick is 100 ns, so a frame is 166666.67 ticks. The value lies 166666 ticks past 2 s, just
	// within one frame, so ~= 2s holds while == 2s fails. 121f is 121 / 60 = 2.01667 s and matches
	// too; 1.95s is about four frames away.
	Object->Span = FTimespan(20166666); // 2 s and a frame at 60 fps
	Object->Mood = EHostTestMood::Busy;
	Object->Child = nullptr;

	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Op;
		const TCHAR* Literal;
		const TCHAR* Result; // "holds", "fails", or "!" + part of the error
	};
	// 0.1f widened to a double is about 0.1000000015, so comparing Ratio with 0.1 in doubles would
	// fail. For ~=, 0.1005 is 0.0005 away and holds, while 0.102 is 0.002 away and fails. Count >
	// 2.5 checks that an integer meets a fraction without the literal being rounded up to 3.
	const FCase Cases[] = {
	    {TEXT("Label"), TEXT("=="), TEXT("\"00:00:02/00:00:05\""), TEXT("holds")},
	    // Text compares exactly: case counts.
	    {TEXT("Tag"), TEXT("=="), TEXT("\"intro\""), TEXT("fails")},
	    {TEXT("Tag"), TEXT("!="), TEXT("\"Outro\""), TEXT("holds")},
	    {TEXT("Label"), TEXT("<"), TEXT("\"00:00:03\""), TEXT("holds")},
	    {TEXT("Label"), TEXT("~="), TEXT("\"x\""), TEXT("!~= compares numbers and times")},
	    {TEXT("Label"), TEXT("=="), TEXT("3"), TEXT("!quoted string")},
	    {TEXT("Count"), TEXT("=="), TEXT("3"), TEXT("holds")},
	    {TEXT("Count"), TEXT(">"), TEXT("2.5"), TEXT("holds")},
	    {TEXT("Count"), TEXT("<"), TEXT("3"), TEXT("fails")},
	    {TEXT("Count"), TEXT("=="), TEXT("\"3\""), TEXT("!a number compares with a number")},
	    // A float equals the literal at float precision, and ~= allows 0.001.
	    {TEXT("Ratio"), TEXT("=="), TEXT("0.1"), TEXT("holds")},
	    {TEXT("Ratio"), TEXT("~="), TEXT("0.1005"), TEXT("holds")},
	    {TEXT("Ratio"), TEXT("~="), TEXT("0.102"), TEXT("fails")},
	    {TEXT("bFlag"), TEXT("=="), TEXT("true"), TEXT("holds")},
	    {TEXT("bFlag"), TEXT("!="), TEXT("true"), TEXT("fails")},
	    {TEXT("bFlag"), TEXT("<"), TEXT("true"), TEXT("!only with == and !=")},
	    {TEXT("bFlag"), TEXT("=="), TEXT("\"true\""), TEXT("!true or false")},
	    // Times: ~= within one frame.
	    {TEXT("Span"), TEXT("~="), TEXT("2s"), TEXT("holds")},
	    {TEXT("Span"), TEXT("~="), TEXT("121f"), TEXT("holds")},
	    {TEXT("Span"), TEXT("~="), TEXT("1.95s"), TEXT("fails")},
	    {TEXT("Span"), TEXT("=="), TEXT("2s"), TEXT("fails")},
	    {TEXT("Span"), TEXT(">"), TEXT("00:00:02"), TEXT("holds")},
	    {TEXT("Span"), TEXT("<"), TEXT("2"), TEXT("fails")},
	    {TEXT("Span"), TEXT("=="), TEXT("Busy"), TEXT("!expected a time")},
	    {TEXT("Mood"), TEXT("=="), TEXT("Busy"), TEXT("holds")},
	    {TEXT("Mood"), TEXT("!="), TEXT("Calm"), TEXT("holds")},
	    {TEXT("Mood"), TEXT("=="), TEXT("EHostTestMood::Busy"), TEXT("holds")},
	    {TEXT("Mood"), TEXT("=="), TEXT("Asleep"), TEXT("!Asleep is not a value of EHostTestMood (Calm, Busy, Done)")},
	    {TEXT("Mood"), TEXT(">"), TEXT("Calm"), TEXT("!only with == and !=")},
	    {TEXT("Child"), TEXT("=="), TEXT("null"), TEXT("holds")},
	    {TEXT("Child"), TEXT("!="), TEXT("null"), TEXT("fails")},
	    {TEXT("Child"), TEXT("=="), TEXT("3"), TEXT("!compares with null or its name")},
	    {TEXT("Words"), TEXT("=="), TEXT("\"x\""), TEXT("!expected an array")},
	};
	for (const FCase& Case : Cases)
	{
		EScenarioOp Op;
		// Op has no value until the parser sets it, so the row cannot go on if the operator is not
		// recognised.
		ASSERT_TRUE(ParseScenarioOp(Case.Op, Op));
		bool bHolds = false;
		FString Error;
		const bool bOk =
		    CompareScenarioValue(ValueOf(Object, Case.Property), Op, Literal(Case.Literal), 60.0, bHolds, Error);
		const FString Result = Case.Result;
		const std::string What =
		    FString(Case.Property).ToUtf8() + " " + FString(Case.Op).ToUtf8() + " " + FString(Case.Literal).ToUtf8();
		if (Result.StartsWith(TEXT("!")))
		{
			EXPECT_FALSE(bOk) << What;
			// Case counts here, unlike in the import test, so enumerator names must appear in the
			// message as they are spelled in the table.
			EXPECT_TRUE(Error.Contains(Result.RightChop(1), ESearchCase::CaseSensitive))
			    << What << ": " << Error.ToUtf8();
		}
		else
		{
			// Separates a comparison that could not be made from one that was made and came out
			// false; bHolds is judged only in the second case.
			ASSERT_TRUE(bOk) << What << ": " << Error.ToUtf8();
			// Whatever is not "holds" is taken as "fails", so a misspelt result in the table would
			// count as "fails".
			EXPECT_EQ(Result == TEXT("holds"), bHolds) << What;
		}
	}
}

TEST_F(FHostObjectTest, ObjectsCompareByNameOrPath)
{
	UHostTestObject* Object = MakeObject(TEXT("Parent"));
	Object->Child = MakeObject(TEXT("Kid"));
	bool bHolds = false;
	FString Error;
	// The quoted text is matched against the name of the object that Child points to, given to
	// MakeObject above.
	ASSERT_TRUE(CompareScenarioValue(
	    ValueOf(Object, TEXT("Child")), EScenarioOp::Equal, Literal(TEXT("\"Kid\"")), 60.0, bHolds, Error));
	EXPECT_TRUE(bHolds);
	// A value can also be a whole object, with Object set and no Property.
	FScenarioValue Whole;
	Whole.Object = Object->Child;
	ASSERT_TRUE(CompareScenarioValue(Whole, EScenarioOp::Equal, Literal(TEXT("null")), 60.0, bHolds, Error));
	// bHolds is still true from the first comparison, so false here shows that the second call
	// wrote its own result.
	EXPECT_FALSE(bHolds);
}
