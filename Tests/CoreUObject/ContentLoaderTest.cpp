// Loading /Game assets from the JSON .uasset format: good files, bad files, caching.
#include "ReflectionTestEnvironment.h"
#include "Misc/Paths.h"
#include "TempFolder.h"
#include "UObject/ContentLoader.h"

#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <optional>

namespace
{
	// Gives each test its own project folder with an empty Content directory, so that
	// /Game/Dir/Thing is looked up as Content/Dir/Thing.uasset below it.
	class FContentLoaderTest : public FObjectTest
	{
	protected:
		void SetUp() override
		{
			Folder.emplace("coursereel-content");
			Project = Folder->Path();
			std::filesystem::create_directories(Project / "Content");
			FPaths::SetProjectDir(FString::FromUtf8(Project.string()));
		}
		void TearDown() override
		{
			// Loaded assets are rooted, so they must be unloaded before the collection can free
			// them. Otherwise a later test that asks for the same /Game path would get this test's
			// object. This override replaces the base class's TearDown, so it collects garbage
			// itself.
			FContentLoader::UnloadAllContent();
			CollectGarbage();
			Folder.reset();
		}
		// Takes the path below Content with its extension, and creates the folders it needs.
		// Writing the same path again replaces the old text, which the tests use to change an
		// asset between loads.
		void WriteAsset(const std::string& RelativePath, const std::string& Text)
		{
			const std::filesystem::path Path = Project / "Content" / RelativePath;
			std::filesystem::create_directories(Path.parent_path());
			std::ofstream(Path) << Text;
		}
		std::optional<FTempFolder> Folder;
		std::filesystem::path Project;
	};
}

TEST_F(FContentLoaderTest, LoadsAnAssetWithItsPropertiesOnceAndByEitherPathForm)
{
	WriteAsset("Dir/Thing.uasset", R"({
		"Class": "/Script/CoreUObjectTestModule.ReflectionTestObject",
		"Properties": {"Label": "From file", "Count": 7, "bBitB": true, "Span": "00:01:30", "Mode": "Busy",
			"Kind": "Second", "Ratio": 0.25}
	})");
	UReflectionTestObject* Thing = Cast<UReflectionTestObject>(
	    StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Dir/Thing")));
	ASSERT_NE(nullptr, Thing);
	EXPECT_EQ(std::u16string(TEXT("From file")), std::u16string(*Thing->Label));
	EXPECT_EQ(7, Thing->Count);
	EXPECT_TRUE(Thing->bBitB);
	// The file sets only bBitB. The two flags are one-bit fields declared side by side, so this
	// shows that writing one leaves its neighbour alone.
	EXPECT_FALSE(Thing->bBitA);
	// "00:01:30" is one minute and thirty seconds, hence 90 seconds' worth of ticks.
	EXPECT_EQ(90 * ETimespan::TicksPerSecond, Thing->Span.GetTicks());
	EXPECT_EQ(EReflectionTestMode::Busy, Thing->Mode);
	EXPECT_EQ(EReflectionTestKind::Second, Thing->Kind.GetValue());
	EXPECT_FLOAT_EQ(0.25f, Thing->Ratio);
	// The long form, package name then object name, must give the very same object and not a
	// second copy.
	EXPECT_EQ(Thing, StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Dir/Thing.Thing")));
	EXPECT_EQ(Thing, LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Dir/Thing")));
	// The local pointer Thing does not keep the object alive for the collector, so only the
	// loader's root can.
	CollectGarbage();
	EXPECT_EQ(Thing, LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Dir/Thing"))) << "loaded assets are rooted";
}

TEST_F(FContentLoaderTest, LoadsAnAssetWhosePathAndTextHaveCharactersBeyondTheBasicPlane)
{
	// The folder and the file are named with emoji and CJK; the label has a \u escape pair and raw UTF-8.
	WriteAsset("Le\xC3\xA7ons \xF0\x9F\x8E\xAC/\xE6\x95\x99\xE7\xA8\x8B.uasset", R"({
		"Class": "/Script/CoreUObjectTestModule.ReflectionTestObject",
		"Properties": {"Label": "Vid\u00e9o \ud83d\ude00 🎬"}
	})");
	UReflectionTestObject* Thing = Cast<UReflectionTestObject>(
	    StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Leçons 🎬/教程")));
	ASSERT_NE(nullptr, Thing);
	EXPECT_EQ(u"Vidéo 😀 🎬", Thing->Label.GetView());
	// Positions count UTF-16 units. "Vidéo " takes six, so the first emoji starts at 6; two units
	// for it, one space and two for the second make a length of 11.
	EXPECT_EQ(6, Thing->Label.Find(TEXT("😀")));
	EXPECT_EQ(11, Thing->Label.Len());
	EXPECT_EQ(u"教程", Thing->GetName().GetView());
}

TEST_F(FContentLoaderTest, AnAssetOfAnotherClassLoadsAsNull)
{
	// The asset's class derives from UReflectionTestObject, so it satisfies a request for that
	// base class but not one for UPackage. The refused request must not spoil the second one.
	WriteAsset("Thing.uasset", R"({"Class": "ReflectionTestChild"})");
	EXPECT_EQ(nullptr, StaticLoadObject(UPackage::StaticClass(), nullptr, TEXT("/Game/Thing")));
	EXPECT_NE(nullptr, StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Thing")));
}

TEST_F(FContentLoaderTest, MissingAndMisnamedPathsLoadAsNull)
{
	// The paths cover a missing file, an empty path, a root without an asset name, a step up out
	// of the content folder, an unknown root and a path without a leading slash.
	const TCHAR* Paths[] = {TEXT("/Game/Nothing/Here"), TEXT(""), TEXT("/Game/"), TEXT("/Game/../Outside"),
	    TEXT("/Other/Thing"), TEXT("relative")};
	for (const TCHAR* Path : Paths)
	{
		EXPECT_EQ(nullptr, StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, Path))
		    << TCHAR_TO_UTF8(Path);
	}
}

namespace
{
	/** Deeper than any asset is nested, and deep enough to exhaust a stack walked recursively. */
	const std::string GDeepNesting = std::string(100000, '[') + std::string(100000, ']');
}

TEST_F(FContentLoaderTest, AMalformedAssetIsAnErrorNamingTheFileAndTheFault)
{
	// Positions in the messages are line and column, both from 1. In the "tru" case column 62 is
	// the brace found where the "e" of true was due. Integers are chosen so that wrapping would
	// show: 4294967308 is 2^32 + 12 and would turn into 12. The number 1e40 fits a double but not
	// a float, while 1e400 fits neither and already fails in parsing. The deep nesting stops at
	// column 1001, the first bracket past the limit of 1000.
	struct FCase
	{
		// Points at a string literal or at GDeepNesting, which both outlive the loop, so no copy
		// is needed.
		const char* Text;
		// A part of the expected log text, not the whole line.
		const TCHAR* Fault;
	} Cases[] = {
	    {"{\n  \"Class\": \"ReflectionTestObject\",\n  \"Properties\": {\"Count\": 1,,}\n}", TEXT("Bad.uasset:3:")},
	    {"", TEXT("Bad.uasset:1:1")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"bBitA": tru}})",
	        TEXT("Bad.uasset:1:62: malformed asset: syntax error while parsing value - invalid literal; last read: "
	             "'\"bBitA\": tru}'")},
	    {"[1, 2]", TEXT("no \"Class\"")},
	    {R"({"Class": 5})", TEXT("no \"Class\"")},
	    {R"({"Class": "NoSuchClass"})", TEXT("unknown asset class \"NoSuchClass\"")},
	    {R"({"Class": "Object"})", TEXT("abstract")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Nope": 1}})", TEXT("no property \"Nope\"")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Count": "seven"}})",
	        TEXT("property \"Count\": expected an integer")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Mode": "Sleeping"}})",
	        TEXT("\"Sleeping\" is not a value")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": "ten"}})", TEXT("not a time span")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Ratio": 1e40}})", TEXT("too large for a float")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Child": 5}})", TEXT("expected an object path or null")},
	    {R"({"Class": "ReflectionTestObject", "Properties": []})", TEXT("\"Properties\" must be an object")},
	    // Numbers and sizes beyond what the value can hold are refused, never wrapped or cut.
	    {"{\"Class\": \"ReflectionTestObject\",\n \"Properties\": {\"Ratio\": 1e400}}",
	        TEXT("Bad.uasset:2:30: malformed asset: a number beyond the range of a double: '1e400'")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Count": 4294967308}})",
	        TEXT("property \"Count\": 4294967308 is out of range for int32 (-2147483648 to 2147483647)")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Count": -2147483649}})",
	        TEXT("-2147483649 is out of range for int32")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Count": 18446744073709551615}})",
	        TEXT("18446744073709551615 is out of range for int32")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Mode": 99}})",
	        TEXT("99 is not a value of EReflectionTestMode")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": "20000000.00:00:00"}})",
	        TEXT("'20000000.00:00:00' is out of range: a time span holds at most 10675199 days either way")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": "10675199.02:48:05.4775808"}})",
	        TEXT("out of range")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": 1e300}})", TEXT("out of range")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": "00:99999999999999999999:00"}})",
	        TEXT("out of range")},
	    {R"({"Class": "ReflectionTestObject", "Properties": {"Span": "00:-5:00"}})", TEXT("not a time span")},
	    {GDeepNesting.c_str(), TEXT("Bad.uasset:1:1001: malformed asset: arrays and objects nested deeper than 1000")},
	};
	for (const FCase& Case : Cases)
	{
		WriteAsset("Bad.uasset", Case.Text);
		// A new capture for each case, so a message from an earlier case cannot satisfy this one.
		FLogCapture Log;
		EXPECT_EQ(nullptr, StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Bad")))
		    << Case.Text;
		EXPECT_LOGGED(Log, {TEXT("Bad.uasset")}) << Log.Text();
		EXPECT_LOGGED(Log, {Case.Fault}) << "wanted: " << FString(Case.Fault).ToUtf8() << "\ngot: " << Log.Text();
		// Every case reuses the path /Game/Bad, so whatever a load left behind is dropped before
		// the file is rewritten.
		FContentLoader::UnloadAllContent();
		CollectGarbage();
	}
}

TEST_F(FContentLoaderTest, IntegersAndTimeSpansLoadExactlyUpToTheirTypesLimits)
{
	// The rows sit at or near the limits. The largest span, 10675199.02:48:05.4775807, is exactly
	// 2^63 - 1 ticks, which a double cannot hold, so a match shows that no digits were lost on the
	// way. A bare number is read as seconds.
	struct FCase
	{
		const char* Properties;
		// Zero in the rows that do not set Count, which is the value the object then keeps.
		int32 Count;
		int64 SpanTicks;
	} Cases[] = {
	    {R"("Count": 2147483647, "Span": "10000000.00:00:00")", 2147483647, 10000000 * ETimespan::TicksPerDay},
	    {R"("Count": -2147483648, "Span": "-10000000.00:00:00")", INT32_MIN, -10000000 * ETimespan::TicksPerDay},
	    {R"("Span": "10675199.02:48:05.4775807")", 0, ETimespan::MaxTicks},
	    {R"("Span": 1000000000)", 0, 1000000000 * ETimespan::TicksPerSecond},
	};
	for (const FCase& Case : Cases)
	{
		WriteAsset("Exact.uasset",
		    std::string(R"({"Class": "ReflectionTestObject", "Properties": {)") + Case.Properties + "}}");
		UReflectionTestObject* Thing = LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Exact"));
		ASSERT_NE(nullptr, Thing) << Case.Properties;
		EXPECT_EQ(Case.Count, Thing->Count) << Case.Properties;
		EXPECT_EQ(Case.SpanTicks, Thing->Span.GetTicks()) << Case.Properties;
		// Without this the next row would get the rooted object of the previous one, since the
		// path stays the same.
		FContentLoader::UnloadAllContent();
		CollectGarbage();
	}
}

TEST_F(FContentLoaderTest, AFileThatIsNotRegularIsNotRead)
{
	const std::filesystem::path Fifo = Project / "Content" / "Pipe.uasset";
	// Opening a pipe for reading normally waits until something opens it for writing. A loader
	// that did so would hang here, so the file's type has to be checked first.
	ASSERT_EQ(0, mkfifo(Fifo.c_str(), 0600));
	EXPECT_EQ(nullptr, StaticLoadObject(UReflectionTestObject::StaticClass(), nullptr, TEXT("/Game/Pipe")));
}

TEST_F(FContentLoaderTest, AFixedFileLoadsRightAfterAFailedLoad)
{
	WriteAsset("Thing.uasset", R"({"Class": "ReflectionTestObject", "Properties": {"Count": "bad"}})");
	EXPECT_EQ(nullptr, LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Thing")));
	// Nothing is unloaded between the two loads, so the failure itself must not be remembered and
	// must leave no half-filled object to be found under this path.
	WriteAsset("Thing.uasset", R"({"Class": "ReflectionTestObject", "Properties": {"Count": 4}})");
	UReflectionTestObject* Thing = LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Thing"));
	ASSERT_NE(nullptr, Thing);
	EXPECT_EQ(4, Thing->Count);
	EXPECT_EQ(std::u16string(TEXT("Thing")), std::u16string(*Thing->GetName()));
}

TEST_F(FContentLoaderTest, AReferenceToAnAssetThatDoesNotLoadIsLeftEmptyWithAWarning)
{
	// As the engine keeps an asset whose import is missing: the rest of the asset is still wanted.
	WriteAsset(
	    "Thing.uasset", R"({"Class": "ReflectionTestObject", "Properties": {"Child": "/Game/Missing", "Count": 3}})");
	FLogCapture Log;
	UReflectionTestObject* Thing = LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Thing"));
	ASSERT_NE(nullptr, Thing);
	EXPECT_EQ(nullptr, Thing->Child);
	// Count stands after the failed reference in the file, so its value shows that loading went on
	// past it.
	EXPECT_EQ(3, Thing->Count);
	EXPECT_LOGGED(Log, {TEXT("Thing.uasset: property \"Child\": cannot load \"/Game/Missing\"")}) << Log.Text();
}

TEST_F(FContentLoaderTest, WithoutTheExactNameAFileOfAnotherLetterCaseIsFoundAsTheEditorOnLinuxDoes)
{
	auto Asset = [](const char* Label)
	{
		return std::string(R"({"Class": "ReflectionTestObject", "Properties": {"Label": ")") + Label + "\"}}";
	};
	// Folder names, file name and extension all differ in case from the path asked for below, so
	// each part has to be matched on its own.
	WriteAsset("Tutoria/Media/mediaplayer_bp.UASSET", Asset("other case"));
	WriteAsset("Both/Exact.uasset", Asset("exact"));
	// This needs a file system that tells letter case apart; otherwise it would overwrite
	// Exact.uasset.
	WriteAsset("Both/EXACT.uasset", Asset("upper"));
	WriteAsset("Neither/exact.uasset", Asset("lower"));
	// Neither file matches EXACT exactly. Capital E sorts before small e, so Exact.uasset is
	// chosen although exact.uasset was written first.
	WriteAsset("Neither/Exact.uasset", Asset("first in order"));
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Label;
	};
	const FCase Cases[] = {
	    {TEXT("/Game/tutoria/MEDIA/MediaPlayer_BP"), TEXT("other case")},
	    {TEXT("/Game/Both/Exact"), TEXT("exact")},
	    {TEXT("/Game/Neither/EXACT"), TEXT("first in order")},
	};
	for (const FCase& Case : Cases)
	{
		UReflectionTestObject* Thing = LoadObject<UReflectionTestObject>(nullptr, Case.Path);
		ASSERT_NE(nullptr, Thing) << Case.Path;
		EXPECT_EQ(std::u16string(Case.Label), std::u16string(*Thing->Label)) << Case.Path;
	}

	FLogCapture Log;
	// Tutoria exists but Nowhere does not, in any case. The message must then give the path as it
	// was requested, not a partly matched one.
	EXPECT_EQ(nullptr, LoadObject<UReflectionTestObject>(nullptr, TEXT("/Game/Tutoria/Nowhere/MediaPlayer_BP")));
	EXPECT_LOGGED(Log, {TEXT("Content/Tutoria/Nowhere/MediaPlayer_BP.uasset")}) << "the path asked for: " << Log.Text();
}
