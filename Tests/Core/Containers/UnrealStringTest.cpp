/*
 * Checks text formatting, splitting, path joining, UTF-8 and UTF-16 conversion and number reading,
 * along with a few name, time span, colour and vector values. Tests with many inputs keep them in
 * a table and loop over it with EXPECT checks, so one failing row does not hide the rows after it.
 * Expected text is usually compared as UTF-16 code units, because FString's == ignores case and
 * would let a result in the wrong case pass. The tests change no state of this file's that another
 * reads; the one table at namespace scope is constant and feeds the parameterised conversion test.
 */
#include "CoreMinimal.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

// Actual is formatted while the table is being built, because each row has its own argument count
// and types; the loop is left with a plain comparison.
struct FPrintfCase
{
	const TCHAR* Expected;
	FString Actual;
};

TEST(FString, PrintfFormatsLikeTheEngine)
{
	const FString Name(TEXT("Player_0"));
	// The sign counts towards the width, so "%02d" of -7 needs no padding while "%03d" gives
	// "-07". In "%-03d" left alignment cancels the zero flag, so the padding is spaces. "%*d"
	// takes its width from the argument before the number, here 3. The last row passes no argument
	// for its "%d" and expects the text back unchanged. The smallest int64 is written as a
	// subtraction because its magnitude does not fit in a signed 64-bit literal.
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
		// Comparing as std::u16string keeps case significant: "FF" in place of "ff" fails here,
		// but would pass through FString's ==.
		EXPECT_EQ(std::u16string(Case.Expected), std::u16string(*Case.Actual));
	}
}

TEST(FString, EqualityIgnoresCaseButEqualsDoesNotByDefault)
{
	EXPECT_TRUE(FString(TEXT("MediaPlayer_BP.uasset")) == FString(TEXT("mediaplayer_bp.UASSET")));
	// The right side is a bare literal, so this also covers comparing with a character pointer,
	// without building a second FString.
	EXPECT_FALSE(FString(TEXT("MediaPlayer_BP.uasset")) != TEXT("MEDIAPLAYER_BP.UASSET"));
	EXPECT_FALSE(FString(TEXT("Abc")).Equals(TEXT("abc")));
	EXPECT_TRUE(FString(TEXT("Abc")).Equals(TEXT("abc"), ESearchCase::IgnoreCase));
	// A string that is a prefix of the other is still different: the length takes part in the
	// comparison.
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
	// The first two rows split the same path, which holds "/Content/" twice. From the start the
	// cut leaves "/a" and "b/Content/c"; from the end it leaves "/a/Content/b" and "c". The
	// separator itself goes to neither side.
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
		// Both outputs start with a marker. A row whose separator is not found expects the marker
		// still there, so a failed Split must leave its outputs alone; a successful one must
		// overwrite both.
		FString Left = TEXT("untouched");
		FString Right = TEXT("untouched");
		const bool bFound = FString(Case.Input).Split(Case.Separator, &Left, &Right, Case.SearchCase, Case.SearchDir);
		EXPECT_EQ(Case.bFound, bFound) << TCHAR_TO_UTF8(Case.Input);
		EXPECT_EQ(std::u16string(Case.Left), std::u16string(*Left)) << TCHAR_TO_UTF8(Case.Input);
		EXPECT_EQ(std::u16string(Case.Right), std::u16string(*Right)) << TCHAR_TO_UTF8(Case.Input);
	}
}

TEST(FString, SplitMayWriteIntoItself)
{
	FString Path(TEXT("left|right"));
	// The right-hand output is the string being split, so the result has to be taken before the
	// source is overwritten. A null pointer for the left side means that half is not wanted.
	EXPECT_TRUE(Path.Split(TEXT("|"), nullptr, &Path));
	EXPECT_EQ(std::u16string(TEXT("right")), std::u16string(*Path));
}

TEST(FString, RemoveFromEndIgnoresCaseByDefault)
{
	// bRemoved is the expected return value and Result the string afterwards; a refused removal
	// must return false and also leave the text as it was. In "a.uasset.bak" the suffix occurs but
	// not at the end, so nothing is removed.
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
		// RemoveFromEnd edits the string in place, so each row works on its own copy of the input.
		FString Value(Case.Input);
		EXPECT_EQ(Case.bRemoved, Value.RemoveFromEnd(Case.Suffix, Case.SearchCase)) << TCHAR_TO_UTF8(Case.Input);
		EXPECT_EQ(std::u16string(Case.Result), std::u16string(*Value)) << TCHAR_TO_UTF8(Case.Input);
	}
}

TEST(FString, PathJoinPutsExactlyOneSlashBetweenParts)
{
	// Slashes are settled only where the two parts meet: one is added when neither side has it,
	// and extra ones are dropped, so "/Game//" and "//Tutoria" give "/Game/Tutoria". A left part
	// that is just "/" keeps its slash and gives "/x".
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
		EXPECT_EQ(std::u16string(Case.Joined), std::u16string(*(FString(Case.Left) / Case.Right)))
		    << TCHAR_TO_UTF8(Case.Left) << " / " << TCHAR_TO_UTF8(Case.Right);
	}
}

TEST(FString, Utf8RoundTripsNonAsciiText)
{
	const FString Original(TEXT("教程 vidéo ✓"));
	const std::string Utf8 = Original.ToUtf8();
	// The expected bytes are spelled out, so a matching pair of mistakes in encoding and decoding
	// cannot cancel out: each Chinese character and the tick take three bytes, the accented letter
	// two.
	EXPECT_EQ(std::string("\xE6\x95\x99\xE7\xA8\x8B vid\xC3\xA9o \xE2\x9C\x93"), Utf8);
	EXPECT_TRUE(FString::FromUtf8(Utf8).Equals(Original));
	// Broken UTF-8 becomes replacement characters, never a crash or lost tail.
	const FString Broken = FString::FromUtf8(std::string("a\xC3") + "b\xFF" + "c");
	// The lead byte C3 promises a continuation byte, but "b" is not one. The characters on either
	// side of the broken bytes must survive. The input is built from separate literals because a
	// hex escape would otherwise take the following "b" as another digit.
	EXPECT_EQ(TEXT('a'), Broken[0]);
	EXPECT_TRUE(Broken.EndsWith(TEXT("c")));
	// A sequence that would run past the end still leaves the characters after its lead byte.
	EXPECT_EQ(std::u16string(TEXT("x\xFFFDy")), std::u16string(*FString::FromUtf8(std::string("x\xE2y"))));
	// Here the input ends straight after a lead byte that calls for two more, so the decoder must
	// stop at the given size and still report one replacement.
	EXPECT_EQ(std::u16string(TEXT("x\xFFFD")), std::u16string(*FString::FromUtf8(std::string("x\xE2"))));
	// An overlong "/", an encoded surrogate and a code point past U+10FFFF are one replacement each.
	EXPECT_EQ(std::u16string(TEXT("a\xFFFD") TEXT("b\xFFFD") TEXT("c\xFFFD") TEXT("d")),
	    std::u16string(*FString::FromUtf8(std::string("a\xC0\xAF"
	                                                  "b\xED\xA0\x80"
	                                                  "c\xF4\x90\x80\x80"
	                                                  "d"))));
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
	// Reading stops at the first character that cannot continue the number: "1.5.2" ends at the
	// second dot and "1e2x" takes in the exponent to give 100. Leading spaces are skipped, and
	// text that starts with another letter, as "x2" does, reads as 0.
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
		// The text is converted to UTF-8 for the failure message, since a narrow stream does not
		// print UTF-16 text as characters.
		EXPECT_DOUBLE_EQ(Expected, FCString::Atod(Text)) << FString(Text).ToUtf8();
		EXPECT_FLOAT_EQ((float)Expected, FCString::Atof(Text)) << FString(Text).ToUtf8();
	}
	// The static_assert above covers what the headers declare; this lookup covers what the loaded
	// libraries export at run time under that unmangled name.
	EXPECT_EQ(nullptr, dlsym(RTLD_DEFAULT, "_wtof")) << "nothing loaded in the process provides _wtof";
}

TEST(FName, ComparesIgnoringCaseAndKeepsItsSpelling)
{
	const FName First(TEXT("OpenBar_INST"));
	const FName Second(TEXT("openbar_inst"));
	// The two names are equal, yet each must give back the spelling it was made with: making the
	// second must not return the first one's capitals, nor change the first.
	EXPECT_EQ(First, Second);
	EXPECT_EQ(std::u16string(TEXT("OpenBar_INST")), std::u16string(*First.ToString()));
	EXPECT_EQ(std::u16string(TEXT("openbar_inst")), std::u16string(*Second.ToString()));
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_NE(FName(TEXT("A")), FName(TEXT("B")));
}

TEST(FTimespan, CountsTicksOf100Nanoseconds)
{
	// Ten million ticks of 100 nanoseconds make one second.
	EXPECT_EQ(10000000, ETimespan::TicksPerSecond);
	EXPECT_EQ(ETimespan::TicksPerSecond * 60, ETimespan::TicksPerMinute);
	// Four arguments are days, hours, minutes and seconds; the three-argument form further down
	// starts at hours. So FTimespan(0, 1, 30) is 90 seconds, or 900,000,000 ticks.
	const FTimespan Span(1, 2, 3, 4);
	EXPECT_EQ(1, Span.GetDays());
	EXPECT_EQ(2, Span.GetHours());
	EXPECT_EQ(3, Span.GetMinutes());
	EXPECT_EQ(4, Span.GetSeconds());
	EXPECT_EQ(FTimespan(0, 1, 30).GetTicks(), FTimespan::FromSeconds(90.0).GetTicks());
	// A single argument is a tick count. Taking one second from zero gives -10,000,000 ticks, so
	// spans are signed and do not stop at zero.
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

// [SECTION] UTF-16

static_assert(sizeof(TCHAR) == 2, "TCHAR is one UTF-16 code unit, as in the engine");
// Dereferencing a literal yields an lvalue, so decltype reports a const reference there, while the
// character literal is a plain TCHAR.
static_assert(
    std::is_same<decltype(TEXT('x')), TCHAR>::value && std::is_same<decltype(*TEXT("x")), const TCHAR&>::value,
    "TEXT makes UTF-16 literals");

namespace
{
	// Selects which halves of the conversion test a row goes through. Malformed input cannot make
	// the round trip, because the replacement character does not remember what it stood for.
	enum class EConversion
	{
		Both,     // each side converts into the other
		FromUtf8, // malformed UTF-8: Utf16 is what it decodes to
		ToUtf8,   // malformed UTF-16: Utf8 is what it encodes to
	};

	struct FConversionCase
	{
		// Becomes the last part of the test's name, so it must be unique in the table and made of
		// letters, digits or underscores, as GoogleTest requires.
		const char* Name;
		std::string Utf8;
		std::u16string Utf16;
		EConversion Direction;
	};

	// A character beyond U+FFFF is stored as two units: U+1F600 less 0x10000 is 0xF600, whose
	// upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00. A surrogate without its
	// partner encodes as EF BF BD, the replacement character. When decoding, a complete but
	// forbidden sequence becomes one replacement, as C0 AF does, whereas the emoji cut after three
	// bytes becomes three. Some literals are split so that a hex escape does not swallow the
	// letter after it.
	const FConversionCase GConversionCases[] = {
	    {"Ascii", "Lesson 01.mp4", u"Lesson 01.mp4", EConversion::Both},
	    {"Accents", "vid\xC3\xA9o \xC3\x9C", u"vid\u00E9o \u00DC", EConversion::Both},
	    {"Cjk", "\xE6\x95\x99\xE7\xA8\x8B", u"\u6559\u7A0B", EConversion::Both},
	    {"EmojiIsASurrogatePair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z", EConversion::Both},
	    {"LastPlaneCharacter", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", EConversion::Both},
	    {"LoneHighSurrogate", "a\xEF\xBF\xBDz", u"a\xD83Dz", EConversion::ToUtf8},
	    {"LoneLowSurrogate", "\xEF\xBF\xBD!", u"\xDE00!", EConversion::ToUtf8},
	    {"PairInTheWrongOrder", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D", EConversion::ToUtf8},
	    {"HighSurrogateAtTheEnd", "x\xEF\xBF\xBD", u"x\xD800", EConversion::ToUtf8},
	    {"OverlongSlash",
	        "a\xC0\xAF"
	        "b",
	        u"a\xFFFD"
	        u"b",
	        EConversion::FromUtf8},
	    {"EncodedSurrogate", "\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD", EConversion::FromUtf8},
	    {"CutEmoji",
	        "\xF0\x9F\x98"
	        "z",
	        u"\xFFFD\xFFFD\xFFFD"
	        u"z",
	        EConversion::FromUtf8},
	};

	// Carries no state; it exists to give the parameterised tests their row type.
	class FUtf16Conversion : public ::testing::TestWithParam<FConversionCase>
	{
	};
}

TEST_P(FUtf16Conversion, IsExactBothWays)
{
	const FConversionCase& Case = GetParam();
	const FString Expected(Case.Utf16);
	// Rows marked Both pass through this block and the encoding block below; the others enter one
	// of them.
	if (Case.Direction != EConversion::ToUtf8)
	{
		// Every way into an FString decodes the same.
		EXPECT_EQ(Case.Utf16, FString::FromUtf8(Case.Utf8).GetView());
		EXPECT_EQ(Case.Utf16, FString(Case.Utf8.c_str()).GetView());
		EXPECT_EQ(Case.Utf16, std::u16string(UTF8_TO_TCHAR(Case.Utf8.c_str())));
		EXPECT_EQ(Case.Utf16, FString::Printf(TEXT("%s"), Case.Utf8.c_str()).GetView());
		EXPECT_EQ((int32)Case.Utf16.size(), FString::FromUtf8(Case.Utf8).Len());
		// The 6 is the number of units in "Media/"; the decoded text must follow the prefix
		// directly.
		EXPECT_EQ(u"Media/" + Case.Utf16,
		    FString::FromUtf8AfterPrefix(TEXT("Media/"), 6, Case.Utf8.data(), Case.Utf8.size()).GetView());
		// Among the rows that reach this line, those marked Both hold well-formed UTF-8 and must
		// be accepted; the FromUtf8 rows decode with replacements and must be reported as invalid.
		EXPECT_EQ(Case.Direction == EConversion::Both, FString::IsValidUtf8(Case.Utf8.data(), Case.Utf8.size()));
	}
	if (Case.Direction != EConversion::FromUtf8)
	{
		EXPECT_EQ(Case.Utf8, Expected.ToUtf8());
		EXPECT_EQ(Case.Utf8, std::string(TCHAR_TO_UTF8(*Expected)));
		// Length counts UTF-8 bytes without the terminator, not characters or UTF-16 units.
		EXPECT_EQ((int32)Case.Utf8.size(), FTCHARToUTF8(*Expected).Length());
		// Printf must carry the units through unchanged, unpaired surrogates included; Mid then
		// strips the brackets, leaving exactly the original length.
		EXPECT_EQ(Case.Utf16, FString::Printf(TEXT("[%s]"), *Expected).Mid(1, Expected.Len()).GetView());
	}
	else
	{
		// What malformed UTF-8 decoded to encodes back as valid UTF-8.
		EXPECT_EQ(
		    FString::FromUtf8(Case.Utf8).GetView(), FString::FromUtf8(FString::FromUtf8(Case.Utf8).ToUtf8()).GetView());
	}
}

// Runs the test once for each row and names it after the row, so a failure report shows
// "LoneHighSurrogate" rather than an index.
INSTANTIATE_TEST_SUITE_P(Table, FUtf16Conversion, ::testing::ValuesIn(GConversionCases),
    [](const ::testing::TestParamInfo<FConversionCase>& Info) { return std::string(Info.param.Name); });

TEST(FString, CountsAndIndexesCodeUnitsAroundSurrogatePairs)
{
	const FString Text(TEXT("a😀b"));
	// Two letters and one surrogate pair make four units. This is an ASSERT because the indexing
	// below relies on that length.
	ASSERT_EQ(4, Text.Len());
	EXPECT_EQ(TEXT('a'), Text[0]);
	EXPECT_EQ((TCHAR)0xD83D, Text[1]);
	EXPECT_EQ((TCHAR)0xDE00, Text[2]);
	EXPECT_EQ(TEXT('b'), Text[3]);
	// Indexing at the length is allowed and reads the terminator.
	EXPECT_EQ(0, Text[4]);
	// Positions are in units, so the pair at index 1 pushes "b" to index 3.
	EXPECT_EQ(3, Text.Find(TEXT("b")));
	EXPECT_EQ(1, Text.Find(TEXT("😀")));
	EXPECT_EQ(2, FCString::Strlen(TEXT("😀")));
	EXPECT_EQ(u"😀b", Text.RightChop(1).GetView());
	// A cut through the pair leaves half of it, which encodes as a replacement character.
	EXPECT_EQ("a\xEF\xBF\xBD", Text.Left(2).ToUtf8());
	// Starting at index 2 lands on the second half of the pair, which has no partner and is
	// replaced when encoded.
	EXPECT_EQ("\xEF\xBF\xBD"
	          "b",
	    Text.Mid(2).ToUtf8());
	// Case changes and Printf's widths go by units and leave the pair whole.
	EXPECT_EQ(u"A😀B", Text.ToUpper().GetView());
	// A width of 6 less four units leaves two spaces; counting visible characters would have added
	// three.
	EXPECT_EQ(u"[a😀b  ]", FString::Printf(TEXT("[%-6s]"), *Text).GetView());
	// Each "%c" writes one unit as it stands, so the two halves written side by side form the pair
	// again.
	EXPECT_EQ(u"😀", FString::Printf(TEXT("%c%c"), Text[1], Text[2]).GetView());
	EXPECT_EQ(u"x😀x😀", (FString(TEXT("x😀")) + FString(TEXT("x😀"))).GetView());
}

TEST(FString, GrowsAndCopiesWithoutLosingText)
{
	// Appending a string to itself, assigning a piece of itself and joining paths of itself.
	FString Text(TEXT("ab"));
	for (int32 Round = 0; Round < 10; ++Round)
	{
		// The source and the destination are the same buffer, which may have to be reallocated to
		// grow, so the append must not read from storage already released. Ten doublings of 2
		// units give 2048.
		Text += Text;
	}
	EXPECT_EQ(2048, Text.Len());
	EXPECT_EQ(TEXT('b'), Text[2047]);
	// The assigned pointer leads into the string's own buffer, one unit in. The copy has to cope
	// with that overlap; dropping the first "a" leaves 2047 units that begin with "b".
	Text = *Text + 1;
	EXPECT_EQ(2047, Text.Len());
	EXPECT_EQ(TEXT('b'), Text[0]);
	FString Folder(TEXT("/x/"));
	const FString& Itself = Folder; // the path appended to itself, through another name
	Folder /= Itself;
	EXPECT_EQ(u"/x/x/", Folder.GetView());
	FString Moved = std::move(Folder);
	EXPECT_TRUE(Folder.IsEmpty());
	// The first star gives the character pointer and the second reads through it, so a moved-from
	// string must still point at a terminator rather than be null.
	EXPECT_EQ(0, **Folder);
	EXPECT_EQ(u"/x/x/", Moved.GetView());
	FString Empty;
	EXPECT_EQ(0, Empty[0]);
	// The argument is room to reserve, not a length: the string is still empty afterwards.
	Empty.Reset(64);
	EXPECT_TRUE(Empty.IsEmpty());
}

namespace
{
	struct FNumberCase
	{
		const TCHAR* Text;
		double Expected;
		int32 ExpectedInt;
	};
}

TEST(FCString, ReadTheLongestLeadingNumberOfTchars)
{
	// Expected is for Atod and Atof, ExpectedInt for Atoi, which stops at the dot or exponent:
	// "-2.25e1" is -22.5 for the first two but -2 for the last. "1e400" is too large for a double
	// and reads as HUGE_VAL, while Atoi sees just the 1.
	const FNumberCase Cases[] = {
	    {TEXT("1.5x"), 1.5, 1},
	    {TEXT("  -2.25e1 rest"), -22.5, -2},
	    {TEXT("\t+7"), 7.0, 7},
	    {TEXT("0.75😀"), 0.75, 0},
	    {TEXT("x2"), 0.0, 0},
	    {TEXT("２"), 0.0, 0}, // a full-width digit is not an ASCII number
	    {TEXT(""), 0.0, 0},
	    {TEXT("1e400"), HUGE_VAL, 1},
	};
	for (const FNumberCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(Case.Expected, FCString::Atod(Case.Text)) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_FLOAT_EQ((float)Case.Expected, FCString::Atof(Case.Text)) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(Case.ExpectedInt, FCString::Atoi(Case.Text)) << TCHAR_TO_UTF8(Case.Text);
	}
	// Nine billion is beyond the 32-bit range, so a result cut to int32 on the way would fail
	// here.
	EXPECT_EQ(-9000000000LL, FCString::Atoi64(TEXT("-9000000000")));
	// A null pointer is accepted and reads as zero.
	EXPECT_DOUBLE_EQ(0.0, FCString::Atod(nullptr));
}

TEST(FCString, ComparesAndClassifiesTchars)
{
	EXPECT_EQ(0, FCString::Strcmp(TEXT("vidéo"), TEXT("vidéo")));
	EXPECT_LT(FCString::Strcmp(TEXT("a"), TEXT("ab")), 0);
	// Ordering goes by code unit value, not by language rules: the accented letter is 0xE9 and "e"
	// is 0x65.
	EXPECT_GT(FCString::Strcmp(TEXT("é"), TEXT("e")), 0);
	// Letters fold case and the surrogate units between them and the end compare as they are.
	EXPECT_EQ(0, FCString::Stricmp(TEXT("Lesson😀"), TEXT("lESSON😀")));
	EXPECT_NE(0, FCString::Stricmp(TEXT("a"), TEXT("b")));
	EXPECT_EQ(TEXT('q'), FChar::ToLower(TEXT('Q')));
	EXPECT_EQ(TEXT('Q'), FChar::ToUpper(TEXT('q')));
	// Upper-casing leaves this accented letter alone, so case mapping here does not follow the
	// full Unicode tables.
	EXPECT_EQ(TEXT('é'), FChar::ToUpper(TEXT('é')));
	for (const TCHAR Space : {TEXT(' '), TEXT('\t'), TEXT('\r'), TEXT('\n'), TEXT('\v'), TEXT('\f')})
	{
		// The cast makes a failure show the character's code, since most of these would be
		// invisible in the message.
		EXPECT_TRUE(FChar::IsWhitespace(Space)) << (int)Space;
	}
	EXPECT_FALSE(FChar::IsWhitespace(TEXT('x')));
	EXPECT_TRUE(FChar::IsAlpha(TEXT('z')) && FChar::IsAlnum(TEXT('7')) && FChar::IsDigit(TEXT('0')));
	// Half of a surrogate pair does not count as a letter or digit.
	EXPECT_FALSE(FChar::IsAlpha(TEXT('_')) || FChar::IsDigit(TEXT('a')) || FChar::IsAlnum((TCHAR)0xD83D));
}

TEST(FString, FromUtf8EscapedShowsEachByteThatIsNoCharacter)
{
	// Shown is the text with each undecodable byte written as a backslash, "x" and two lower-case
	// hex digits. FromUtf8 turns the overlong form C0 AF into one replacement character; here both
	// bytes stay readable, so different broken inputs can still be told apart.
	struct FCase
	{
		std::string Utf8;
		std::u16string Shown;
	};
	const FCase Cases[] = {
	    {"le\xC3\xA7on.mp4", u"le\u00E7on.mp4"}, // valid text as it reads
	    {"00-\xFF.mp4", u"00-\\xff.mp4"},        // a byte that starts nothing
	    {"a\xC0\xAF", u"a\\xc0\\xaf"},           // an overlong form: both of its bytes
	    {"\xED\xA0\xBD", u"\\xed\\xa0\\xbd"},    // an encoded surrogate
	    {"x\xE2", u"x\\xe2"},                    // cut short by the end
	    {"\xE2\x82z", u"\\xe2\\x82z"},           // cut short by the next character
	    {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},   // beyond the basic plane, valid
	    {"", u""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Shown, FString::FromUtf8Escaped(Case.Utf8).GetView()) << Case.Utf8;
	}
}
