// FName: a name entry plus a number read from a "_N" suffix, the same text either way.
#include "UObject/NameTypes.h"

#include "Containers/Map.h"

#include <gtest/gtest.h>

namespace
{
	// A spelling and the parts it should split into. Number is one more than the written suffix,
	// which leaves 0 to mean no suffix: Widget_0 gives 1, Widget gives 0.
	struct FNameSplitCase
	{
		const TCHAR* Written;
		const TCHAR* Plain;
		int32 Number;
	};

	// A suffix counts if it is decimal, has no leading zero unless it is 0 itself, follows a
	// non-empty name, and still fits int32 after adding one. So 2147483646 is stored as
	// 2147483647, while 2147483647 stays in the text. Only the last suffix is split off:
	// Widget_5_3 becomes Widget_5 with number 4.
	const FNameSplitCase NameSplitCases[] = {
	    {TEXT("Widget"), TEXT("Widget"), 0},
	    {TEXT("Widget_0"), TEXT("Widget"), 1},
	    {TEXT("Widget_5"), TEXT("Widget"), 6},
	    {TEXT("Widget_05"), TEXT("Widget_05"), 0},
	    {TEXT("Widget_2147483646"), TEXT("Widget"), 2147483647},
	    {TEXT("Widget_2147483647"), TEXT("Widget_2147483647"), 0},
	    {TEXT("Widget_99999999999"), TEXT("Widget_99999999999"), 0},
	    {TEXT("Widget_"), TEXT("Widget_"), 0},
	    {TEXT("Widget5"), TEXT("Widget5"), 0},
	    {TEXT("12345"), TEXT("12345"), 0},
	    {TEXT("_5"), TEXT("_5"), 0},
	    {TEXT("Widget_5_3"), TEXT("Widget_5"), 4},
	    {TEXT("File Media_12"), TEXT("File Media"), 13},
	};
}

TEST(FNameTest, ASuffixBecomesTheNumberAndTheTextRoundTrips)
{
	for (const FNameSplitCase& Case : NameSplitCases)
	{
		SCOPED_TRACE(testing::Message() << "case " << (&Case - NameSplitCases));
		const FName Name(Case.Written);
		EXPECT_TRUE(Name.GetPlainNameString().Equals(Case.Plain, ESearchCase::CaseSensitive));
		EXPECT_EQ(Case.Number, Name.GetNumber());
		EXPECT_TRUE(Name.ToString().Equals(Case.Written, ESearchCase::CaseSensitive));
		EXPECT_EQ(Name, FName(Case.Plain, Case.Number));
		EXPECT_EQ(Name, FName(Name.ToString()));
	}
}

TEST(FNameTest, ComparisonTakesTheEntryAndTheNumber)
{
	EXPECT_EQ(FName(TEXT("A_3")), FName(TEXT("A"), 4));
	EXPECT_EQ(FName(TEXT("a_3")), FName(TEXT("A_3"))) << "the entry still ignores letter case";
	EXPECT_TRUE(FName(TEXT("a_3")).ToString().Equals(TEXT("a_3"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(FName(TEXT("a_3")).IsEqual(FName(TEXT("A_3")), ESearchCase::CaseSensitive));
	EXPECT_NE(FName(TEXT("A_3")), FName(TEXT("A_4")));
	EXPECT_NE(FName(TEXT("A_3")), FName(TEXT("A")));
	EXPECT_NE(FName(TEXT("A_0")), FName(TEXT("A"))) << "a suffix of zero is still a number";
	EXPECT_NE(FName(TEXT("A_05")), FName(TEXT("A_5")));
}

TEST(FNameTest, ANumberedNoneIsNotNone)
{
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	const FName NumberedNone(TEXT("None_0"));
	// None_0 has the entry None but the number 1, and IsNone needs both parts to match.
	EXPECT_FALSE(NumberedNone.IsNone());
	EXPECT_NE(NumberedNone, NAME_None);
	EXPECT_EQ(FString(TEXT("None_0")), NumberedNone.ToString());
}

TEST(FNameTest, FindingANumberedNameOfAnUnknownEntryGivesNone)
{
	// FNAME_Find looks up without adding. As the entry is unknown, the number goes too, instead of
	// leaving None with number 8.
	const FName Missing(TEXT("NeverWrittenAnywhereElse_7"), FNAME_Find);
	EXPECT_TRUE(Missing.IsNone());
	EXPECT_EQ(0, Missing.GetNumber());
}

TEST(FNameTest, NamesThatDifferOnlyByNumberAreDistinctKeys)
{
	TMap<FName, int32> ByName;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		ByName.Add(FName(*FString::Printf(TEXT("Key_%d"), Index)), Index);
	}
	ASSERT_EQ(100, ByName.Num());
	for (int32 Index = 0; Index < 100; ++Index)
	{
		// Key_0 carries the number 1, hence Index + 1. Keys go in as text and are looked up by
		// parts, so both ways of building a name have to hash and compare alike.
		const int32* Found = ByName.Find(FName(TEXT("Key"), Index + 1));
		ASSERT_NE(nullptr, Found);
		EXPECT_EQ(Index, *Found);
	}
}
