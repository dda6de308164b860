#include "CoreMinimal.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

struct FPrintfCase
{
	const TCHAR* Expected;
	FString Actual;
};

TEST(FString, PrintfFormatsLikeTheEngine)
{
	const FString Name(TEXT("Player_0"));
	const FPrintfCase Cases[] = {
	    {TEXT("Player_0.MediaPlayer=NULL"), FString::Printf(TEXT("%s.MediaPlayer=NULL"), *Name)},
	    {TEXT("07:05"), FString::Printf(TEXT("%02d:%02d"), 7, 5)},
	    {TEXT(" 5"), FString::Printf(TEXT("%2d"), 5)},
	    {TEXT("100"), FString::Printf(TEXT("%2d"), 100)},
	    {TEXT("-3"), FString::Printf(TEXT("%d"), -3)},
	    {TEXT("-7"), FString::Printf(TEXT("%02d"), -7)},
	    {TEXT("-07"), FString::Printf(TEXT("%03d"), -7)},
	    {TEXT("[7  ]"), FString::Printf(TEXT("[%-03d]"), 7)},
	    {TEXT("+7 | 7"), FString::Printf(TEXT("%+d |% d"), 7, 7)},
	    {TEXT("00"), FString::Printf(TEXT("%02d"), 0)},
	    {TEXT("-9223372036854775808"), FString::Printf(TEXT("%lld"), (int64)(-9223372036854775807LL - 1))},
	    {TEXT("18446744073709551615"), FString::Printf(TEXT("%llu"), (uint64)18446744073709551615ULL)},
	    {TEXT("007"), FString::Printf(TEXT("%.3d"), 7)},
	    // Unsigned conversions of signed numbers take the number's own width, as C's do.
	    {TEXT("ffffffff 4294967295 ff"), FString::Printf(TEXT("%x %u %x"), (int32)-1, (int32)-1, (int8)-1)},
	    {TEXT("ffffffffffffffff"), FString::Printf(TEXT("%llx"), (int64)-1)},
	    {TEXT("[A] [  7]"), FString::Printf(TEXT("[%c] [%*d]"), (uint8)'A', (uint32)3, 7)},
	    {TEXT("1.500000"), FString::Printf(TEXT("%f"), 1.5f)},
	    {TEXT("0.25"), FString::Printf(TEXT("%.2f"), 0.25)},
	    {TEXT("100%"), FString::Printf(TEXT("%d%%"), 100)},
	    {TEXT("[ab  ]"), FString::Printf(TEXT("[%-4s]"), TEXT("ab"))},
	    {TEXT("ff"), FString::Printf(TEXT("%x"), 255)},
	    {TEXT("héllo"), FString::Printf(TEXT("%s"), TEXT("héllo"))},
	    {TEXT("missing %d"), FString::Printf(TEXT("missing %d"))},
	};
	for (const FPrintfCase& Case : Cases)
	{
		EXPECT_STREQ(Case.Expected, *Case.Actual);
	}
}

TEST(FString, EqualityIgnoresCaseButEqualsDoesNotByDefault)
{
	EXPECT_TRUE(FString(TEXT("MediaPlayer_BP.uasset")) == FString(TEXT("mediaplayer_bp.UASSET")));
	EXPECT_FALSE(FString(TEXT("MediaPlayer_BP.uasset")) != TEXT("MEDIAPLAYER_BP.UASSET"));
	EXPECT_FALSE(FString(TEXT("Abc")).Equals(TEXT("abc")));
	EXPECT_TRUE(FString(TEXT("Abc")).Equals(TEXT("abc"), ESearchCase::IgnoreCase));
	EXPECT_FALSE(FString(TEXT("abc")) == FString(TEXT("abcd")));
}

struct FSplitCase
{
	const TCHAR* Input;
	const TCHAR* Separator;
	ESearchCase::Type SearchCase;
	ESearchDir::Type SearchDir;
	bool bFound;
	const TCHAR* Left;
	const TCHAR* Right;
};

TEST(FString, SplitFindsTheSeparatorByCaseAndDirection)
{
	const FSplitCase Cases[] = {
	    {TEXT("/a/Content/b/Content/c"), TEXT("/Content/"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true,
	        TEXT("/a"), TEXT("b/Content/c")},
	    {TEXT("/a/Content/b/Content/c"), TEXT("/Content/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, true,
	        TEXT("/a/Content/b"), TEXT("c")},
	    {TEXT("/a/content/b"), TEXT("/Content/"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, TEXT("/a"),
	        TEXT("b")},
	    {TEXT("/a/content/b"), TEXT("/Content/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, false,
	        TEXT("untouched"), TEXT("untouched")},
	    {TEXT("1.5x"), TEXT("x"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, TEXT("1.5"), TEXT("")},
	    {TEXT("x"), TEXT("x"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, TEXT(""), TEXT("")},
	};
	for (const FSplitCase& Case : Cases)
	{
		FString Left = TEXT("untouched");
		FString Right = TEXT("untouched");
		const bool bFound = FString(Case.Input).Split(Case.Separator, &Left, &Right, Case.SearchCase, Case.SearchDir);
		EXPECT_EQ(Case.bFound, bFound) << Case.Input;
		EXPECT_STREQ(Case.Left, *Left) << Case.Input;
		EXPECT_STREQ(Case.Right, *Right) << Case.Input;
	}
}

TEST(FString, SplitMayWriteIntoItself)
{
	FString Path(TEXT("left|right"));
	EXPECT_TRUE(Path.Split(TEXT("|"), nullptr, &Path));
	EXPECT_STREQ(TEXT("right"), *Path);
}

TEST(FString, RemoveFromEndIgnoresCaseByDefault)
{
	struct FCase
	{
		const TCHAR* Input;
		const TCHAR* Suffix;
		ESearchCase::Type SearchCase;
		bool bRemoved;
		const TCHAR* Result;
	} Cases[] = {
	    {TEXT("Media/MediaPlayer_BP.uasset"), TEXT(".uasset"), ESearchCase::IgnoreCase, true,
	        TEXT("Media/MediaPlayer_BP")},
	    {TEXT("mediaplayer_bp.UASSET"), TEXT(".uasset"), ESearchCase::IgnoreCase, true, TEXT("mediaplayer_bp")},
	    {TEXT("mediaplayer_bp.UASSET"), TEXT(".uasset"), ESearchCase::CaseSensitive, false,
	        TEXT("mediaplayer_bp.UASSET")},
	    {TEXT("a.uasset.bak"), TEXT(".uasset"), ESearchCase::IgnoreCase, false, TEXT("a.uasset.bak")},
	    {TEXT(".uasset"), TEXT(".uasset"), ESearchCase::IgnoreCase, true, TEXT("")},
	    {TEXT("abc"), TEXT(""), ESearchCase::IgnoreCase, false, TEXT("abc")},
	};
	for (const FCase& Case : Cases)
	{
		FString Value(Case.Input);
		EXPECT_EQ(Case.bRemoved, Value.RemoveFromEnd(Case.Suffix, Case.SearchCase)) << Case.Input;
		EXPECT_STREQ(Case.Result, *Value) << Case.Input;
	}
}

TEST(FString, PathJoinPutsExactlyOneSlashBetweenParts)
{
	struct FCase
	{
		const TCHAR* Left;
		const TCHAR* Right;
		const TCHAR* Joined;
	} Cases[] = {
	    {TEXT("/Game"), TEXT("Tutoria/Media/MediaPlayer_BP"), TEXT("/Game/Tutoria/Media/MediaPlayer_BP")},
	    {TEXT("/Game/"), TEXT("Tutoria"), TEXT("/Game/Tutoria")},
	    {TEXT("/Game"), TEXT("/Tutoria"), TEXT("/Game/Tutoria")},
	    {TEXT("/Game//"), TEXT("//Tutoria"), TEXT("/Game/Tutoria")},
	    {TEXT("/Game"), TEXT(""), TEXT("/Game/")},
	    {TEXT(""), TEXT("Tutoria"), TEXT("Tutoria")},
	    {TEXT("/"), TEXT("x"), TEXT("/x")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(Case.Joined, *(FString(Case.Left) / Case.Right)) << Case.Left << " / " << Case.Right;
	}
}

TEST(FString, Utf8RoundTripsNonAsciiText)
{
	const FString Original(TEXT("教程 vidéo ✓"));
	const std::string Utf8 = Original.ToUtf8();
	EXPECT_EQ(std::string("\xE6\x95\x99\xE7\xA8\x8B vid\xC3\xA9o \xE2\x9C\x93"), Utf8);
	EXPECT_TRUE(FString::FromUtf8(Utf8).Equals(Original));
	// Broken UTF-8 becomes replacement characters, never a crash or lost tail.
	const FString Broken = FString::FromUtf8(std::string("a\xC3") + "b\xFF" + "c");
	EXPECT_EQ(L'a', Broken[0]);
	EXPECT_TRUE(Broken.EndsWith(TEXT("c")));
	// A sequence that would run past the end still leaves the characters after its lead byte.
	EXPECT_STREQ(L"x\xFFFDy", *FString::FromUtf8(std::string("x\xE2y")));
	EXPECT_STREQ(L"x\xFFFD", *FString::FromUtf8(std::string("x\xE2")));
	// An overlong "/", an encoded surrogate and a code point past U+10FFFF are one replacement each.
	EXPECT_STREQ(L"a\xFFFD"
	             L"b\xFFFD"
	             L"c\xFFFD"
	             L"d",
	    *FString::FromUtf8(std::string("a\xC0\xAF"
	                                   "b\xED\xA0\x80"
	                                   "c\xF4\x90\x80\x80"
	                                   "d")));
}

namespace
{
	// Were any boundary header to declare a global _wtof, this name would be ambiguous below: a module
	// built for Linux has no such function to call.
	constexpr int _wtof = 0;
}
static_assert(_wtof == 0, "the boundary declares no _wtof");

TEST(FCString, AtofAndAtodReadTheLongestLeadingNumber)
{
	const std::pair<const TCHAR*, double> Cases[] = {
	    {TEXT("1.5x"), 1.5},
	    {TEXT("2X"), 2.0},
	    {TEXT("0.5"), 0.5},
	    {TEXT("1.25xx"), 1.25},
	    {TEXT("x2"), 0.0},
	    {TEXT(""), 0.0},
	    {TEXT("  0.75x"), 0.75},
	    {TEXT("-3.5 slower"), -3.5},
	    {TEXT(".5x"), 0.5},
	    {TEXT("1e2x"), 100.0},
	    {TEXT("1.5.2"), 1.5},
	};
	for (const auto& [Text, Expected] : Cases)
	{
		EXPECT_DOUBLE_EQ(Expected, FCString::Atod(Text)) << FString(Text).ToUtf8();
		EXPECT_FLOAT_EQ((float)Expected, FCString::Atof(Text)) << FString(Text).ToUtf8();
	}
	EXPECT_EQ(nullptr, dlsym(RTLD_DEFAULT, "_wtof")) << "nothing loaded in the process provides _wtof";
}

TEST(FName, ComparesIgnoringCaseAndKeepsItsSpelling)
{
	const FName First(TEXT("OpenBar_INST"));
	const FName Second(TEXT("openbar_inst"));
	EXPECT_EQ(First, Second);
	EXPECT_STREQ(TEXT("OpenBar_INST"), *First.ToString());
	EXPECT_STREQ(TEXT("openbar_inst"), *Second.ToString());
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_NE(FName(TEXT("A")), FName(TEXT("B")));
}

TEST(FTimespan, CountsTicksOf100Nanoseconds)
{
	EXPECT_EQ(10000000, ETimespan::TicksPerSecond);
	EXPECT_EQ(ETimespan::TicksPerSecond * 60, ETimespan::TicksPerMinute);
	const FTimespan Span(1, 2, 3, 4);
	EXPECT_EQ(1, Span.GetDays());
	EXPECT_EQ(2, Span.GetHours());
	EXPECT_EQ(3, Span.GetMinutes());
	EXPECT_EQ(4, Span.GetSeconds());
	EXPECT_EQ(FTimespan(0, 1, 30).GetTicks(), FTimespan::FromSeconds(90.0).GetTicks());
	EXPECT_EQ(-ETimespan::TicksPerSecond, (FTimespan(0) - FTimespan(0, 0, 1)).GetTicks());
}

TEST(FColorAndVector, HaveTheEngineConstants)
{
	EXPECT_EQ(255, FColor::Red.R);
	EXPECT_EQ(0, FColor::Red.G);
	EXPECT_EQ(0, FColor::Red.B);
	EXPECT_EQ(255, FColor::Red.A);
	EXPECT_EQ(FVector2D(1.0f, 1.0f), FVector2D::UnitVector);
	EXPECT_EQ(FVector2D(0.0f, 0.0f), FVector2D::ZeroVector);
}
