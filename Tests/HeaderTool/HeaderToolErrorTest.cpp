// Faulty inputs: each must be reported as "FILE:LINE: error: message", exit with status 1 and
// write no output at all.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace HeaderToolTest
{
	namespace
	{
		namespace fs = std::filesystem;

		// One faulty module and the complete error output it must cause. Manifest comes last and
		// has a default, so most rows can leave it out.
		struct FErrorCase
		{
			const char* Name;
			// Files of the module, by path under its root; every ".h" is passed as a header.
			std::vector<std::pair<const char*, const char*>> Files;
			// Expected stderr; "<root>" stands for the module root.
			const char* Expected;
			// A manifest handed over with --manifest ("" for none).
			const char* Manifest = "";
		};

		const char* const ClassHead = "#pragma once\n#include \"A.generated.h\"\n";

		// Replaces each occurrence of From, working on its own copy of Text. From must not be
		// empty: an empty string is found at every position, so the loop would never end.
		std::string Replace(std::string Text, const std::string& From, const std::string& To)
		{
			// The search resumes behind the inserted text, so a To that contains From is not
			// replaced again.
			for (size_t Pos = Text.find(From); Pos != std::string::npos; Pos = Text.find(From, Pos + To.size()))
			{
				Text.replace(Pos, From.size(), To);
			}
			return Text;
		}

		// Needs no set-up of its own; it exists to give the test below access to its table row
		// through GetParam.
		class HeaderToolErrors : public testing::TestWithParam<FErrorCase>
		{
		};

		// Writes the case's files into a scratch module, runs the tool on them and compares exit
		// code, error text and output folder. The table further down supplies the cases, one test
		// for each row.
		TEST_P(HeaderToolErrors, ReportsFileLineAndWritesNothing)
		{
			const FErrorCase& Case = GetParam();
			FScratchDir Scratch;
			const fs::path Root = Scratch.Path() / "Mod";
			// The test itself never creates this folder. The manifest output also lies inside it,
			// so one existence check after the run covers headers, module file and manifest alike.
			const fs::path Out = Scratch.Path() / "Gen";
			std::vector<std::string> Args = {"--module", "Mod", "--package", "/Script/Mod", "--api", "MOD_API",
			    "--module-root", Root.string(), "--out", Out.string(), "--manifest-out",
			    (Out / "Mod.reflection.json").string()};
			for (const auto& File : Case.Files)
			{
				// The %HEAD% mark is expanded here rather than in the table, which keeps the rows
				// short. A file without the mark is written as it stands.
				WriteText(Root / File.first, Replace(File.second, "%HEAD%", ClassHead));
			}
			// The default is an empty string, not null, so looking at the first character is
			// enough to tell whether the case has a manifest.
			if (*Case.Manifest)
			{
				// Lies beside the module folder, not in it, which is why errors about it show up
				// under <scratch> and not under <root>.
				const fs::path Manifest = Scratch.Path() / "Dep.reflection.json";
				WriteText(Manifest, Case.Manifest);
				Args.push_back("--manifest");
				Args.push_back(Manifest.string());
			}
			// A second pass, so that the headers follow all the options, in the order of the
			// table. In that order A.h comes before B.h in DuplicateTypeName, and the error is
			// expected at the later one.
			for (const auto& File : Case.Files)
			{
				if (fs::path(File.first).extension() == ".h")
				{
					Args.push_back((Root / File.first).string());
				}
			}
			const FRunResult Result = RunTool(Args);
			EXPECT_EQ(Result.ExitCode, 1);
			// The module root has to be replaced first because it begins with the scratch path.
			// The other way round, "/tmp/x/Mod/Public/A.h" would turn into
			// "<scratch>/Mod/Public/A.h" and <root> would never match. The whole text is compared,
			// so an additional, repeated or reordered message fails the case as well.
			EXPECT_EQ(Replace(Replace(Result.Errors, Root.string(), "<root>"), Scratch.Path().string(), "<scratch>"),
			    Case.Expected);
			EXPECT_FALSE(fs::exists(Out)) << "a faulty run wrote outputs";
		}

		const FErrorCase ErrorCases[] = {
		    {"UnknownPropertyType",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n"
		                        "\tFWhatever Value;\n};\n"}},
		        "<root>/Public/A.h:8: error: unknown property type 'FWhatever'\n"},
		    {"UnknownClassPointer",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n"
		                        "\tclass UMissing* Value;\n};\n"}},
		        "<root>/Public/A.h:8: error: unknown property type 'UMissing*'\n"},
		    {"UnknownParentClass",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UNowhere\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:4: error: unknown parent class 'UNowhere' of 'UA'\n"},
		    {"ArrayOfBool",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n"
		                        "\tTArray<bool> Flags;\n};\n"}},
		        "<root>/Public/A.h:8: error: TArray<bool> is not supported; use TArray<uint8> or a bitfield\n"},
		    {"MissingGeneratedBody",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\npublic:\n\tint32 X;\n};\n"}},
		        "<root>/Public/A.h:5: error: 'UA' has no GENERATED_BODY()\n"},
		    {"MissingGeneratedInclude",
		        {{"Public/A.h", "#pragma once\n#include \"UObject/Object.h\"\n\nUCLASS()\nclass UA : public UObject\n"
		                        "{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:4: error: a header with reflected types must #include \"A.generated.h\" as its "
		        "last include\n"},
		    {"GeneratedIncludeNotLast",
		        {{"Public/A.h", "#pragma once\n#include \"A.generated.h\"\n#include \"Other.h\"\nUCLASS()\n"
		                        "class UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:3: error: #include \"Other.h\" follows \"A.generated.h\", which must be the last "
		        "include\n"},
		    {"SameBaseName",
		        {{"Private/A.h", "%HEAD%USTRUCT()\nstruct FB\n{\n\tGENERATED_BODY()\n};\n"},
		            {"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:1: error: header 'Public/A.h' has the same base name as 'Private/A.h'; both would "
		        "generate A.generated.h\n"},
		    {"SpecifiersWithoutComma",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		                        "\tUPROPERTY(EditAnywhere Category = \"X\")\n\tint32 Value;\n};\n"}},
		        "<root>/Public/A.h:7: error: malformed specifier list of UPROPERTY: expected ',' or ')' before "
		        "'Category'\n"},
		    {"SpecifierWithoutValue",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		                        "\tUFUNCTION(Category = )\n\tvoid F();\n};\n"}},
		        "<root>/Public/A.h:7: error: malformed specifier list of UFUNCTION: missing value after '='\n"},
		    {"UnclosedSpecifierList",
		        {{"Public/A.h", "%HEAD%UCLASS(Abstract\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:4: error: malformed specifier list of UCLASS: expected ',' or ')' before 'class'\n"},
		    {"MetaWithoutGroup",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		                        "\tUPROPERTY(meta = BindWidget)\n\tUObject* Value;\n};\n"}},
		        "<root>/Public/A.h:7: error: malformed specifier list of UPROPERTY: meta must be followed by "
		        "'=(...)'\n"},
		    {"UnknownSpecifier",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		                        "\tUPROPERTY(EditAnywere)\n\tint32 Value;\n};\n"}},
		        "<root>/Public/A.h:7: error: unknown UPROPERTY specifier 'EditAnywere'\n"},
		    {"RawEnumMember",
		        {{"Public/A.h", "%HEAD%UENUM()\nenum EPlain\n{\n\tOne\n};\nUCLASS()\nclass UA : public UObject\n{\n"
		                        "\tGENERATED_BODY()\n\tUPROPERTY()\n\tEPlain Value;\n};\n"}},
		        "<root>/Public/A.h:13: error: raw enum 'EPlain' cannot be a member: use TEnumAsByte<EPlain> or an "
		        "enum class with an explicit underlying type\n"},
		    {"WideBitfield",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n"
		                        "\tuint32 bTwo : 2;\n};\n"}},
		        "<root>/Public/A.h:8: error: bitfield UPROPERTY members must be one bit wide, not '2'\n"},
		    {"NetworkFunction",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		                        "\tUFUNCTION(Server, Reliable)\n\tvoid Fire();\n};\n"}},
		        "<root>/Public/A.h:7: error: network UFUNCTION specifier 'Server' is not supported\n"
		        "<root>/Public/A.h:7: error: network UFUNCTION specifier 'Reliable' is not supported\n"},
		    {"OverloadedFunction",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n"
		                        "\tvoid F();\n\tUFUNCTION()\n\tvoid F(int32 X);\n};\n"}},
		        "<root>/Public/A.h:10: error: 'UA' reflects two members named 'F' (the first at line 8)\n"},
		    {"UnnamedParameter",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n"
		                        "\tvoid F(int32);\n};\n"}},
		        "<root>/Public/A.h:8: error: parameter of type 'int32' has no name in 'F'\n"},
		    {"DelegateArgumentCount",
		        {{"Public/A.h", "%HEAD%DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnX, int32, A);\n"}},
		        "<root>/Public/A.h:3: error: DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams takes a name and 2 type and "
		        "name pairs, not 3 arguments\n"},
		    {"NestedDelegateOfAnotherClassIsNotInScope",
		        {{"Public/A.h",
		            "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		            "\tDECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnA);\n};\nUCLASS()\nclass UB : public UObject\n{\n"
		            "\tGENERATED_BODY()\n\tUPROPERTY()\n\tFOnA Event;\n};\n"}},
		        "<root>/Public/A.h:14: error: unknown property type 'FOnA'\n"},
		    {"Interface",
		        {{"Public/A.h", "%HEAD%UINTERFACE()\nclass UA : public UInterface\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:3: error: UINTERFACE is not supported\n"
		        "<root>/Public/A.h:6: error: GENERATED_BODY outside a UCLASS or USTRUCT\n"},
		    {"UnterminatedComment", {{"Public/A.h", "%HEAD%/** never closed\nUCLASS()\n"}},
		        "<root>/Public/A.h:3: error: unterminated comment\n"},
		    // Names and strings go on into generated code and the manifest, which are UTF-8.
		    {"NotUtf8", {{"Public/A.h", "%HEAD%UENUM()\nenum class EA : uint8\n{\n\tOne\xe4\xe4,\n};\n"}},
		        "<root>/Public/A.h:6: error: not valid UTF-8 (byte 0xE4 at column 5): headers are read as UTF-8\n"},
		    {"EncodedSurrogateInAString",
		        {{"Public/A.h", "%HEAD%UCLASS(meta = (ToolTip = \"\xed\xa0\x80\"))\nclass UA : public UObject\n{\n"
		                        "\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:3: error: not valid UTF-8 (byte 0xED at column 27): headers are read as UTF-8\n"},
		    {"DuplicateTypeName",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"},
		            {"Public/B.h", "#include \"B.generated.h\"\nUCLASS()\nclass UA : public UObject\n{\n"
		                           "\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/B.h:3: error: 'UA' is already declared at <root>/Public/A.h:4\n"},
		    {"ClassDerivingFromItself",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UB\n{\n\tGENERATED_BODY()\n};\nUCLASS()\n"
		                        "class UB : public UA\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<root>/Public/A.h:4: error: class 'UA' derives from itself\n"},
		    {"MalformedManifest",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<scratch>/Dep.reflection.json:2: error: malformed manifest: invalid JSON at column 12\n",
		        "{\n\t\"module\": }"},
		    {"ManifestWithoutModule",
		        {{"Public/A.h", "%HEAD%UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"}},
		        "<scratch>/Dep.reflection.json:1: error: the manifest has no string 'module'\n", "{\"classes\": []}"},
		};

		// Each row's Name becomes part of its test's name. GoogleTest requires these to be unique
		// and made of letters, digits or underscores, so a new row must not use spaces or dashes.
		INSTANTIATE_TEST_SUITE_P(Table, HeaderToolErrors, testing::ValuesIn(ErrorCases),
		    [](const testing::TestParamInfo<FErrorCase>& Info) { return std::string(Info.param.Name); });
	}

	// Both missing options must be named in a single run, so the tool may not stop at the first
	// one.
	TEST(HeaderToolCommandLine, MissingOptionsAreNamed)
	{
		const FRunResult Result = RunTool({"--module", "Mod", "--package", "/Script/Mod"});
		EXPECT_EQ(Result.ExitCode, 1);
		// Searched for as a part of the output, since this command line lacks more than these two
		// options (--module-root and the headers, for example) and may cause further messages.
		EXPECT_NE(Result.Errors.find("HeaderTool: error: missing option --api"), std::string::npos) << Result.Errors;
		EXPECT_NE(Result.Errors.find("HeaderTool: error: missing option --out"), std::string::npos) << Result.Errors;
	}

	TEST(HeaderToolCommandLine, HeaderOutsideTheModuleRootIsRefused)
	{
		FScratchDir Scratch;
		// This file is not passed to the tool. Writing it creates Mod/Public, so the root exists
		// and Missing.h is absent from a folder that is really there.
		WriteText(Scratch.Path() / "Mod" / "Public" / "A.h", "");
		WriteText(Scratch.Path() / "Elsewhere" / "B.h", "");
		const std::string Outside = (Scratch.Path() / "Elsewhere" / "B.h").string();
		const FRunResult Result = RunTool({"--module", "Mod", "--package", "/Script/Mod", "--api", "MOD_API",
		    "--module-root", (Scratch.Path() / "Mod").string(), "--out", (Scratch.Path() / "Gen").string(), Outside,
		    (Scratch.Path() / "Mod" / "Public" / "Missing.h").string()});
		EXPECT_EQ(Result.ExitCode, 1);
		EXPECT_NE(Result.Errors.find(Outside + ":1: error: the header is not under the module root"), std::string::npos)
		    << Result.Errors;
		EXPECT_NE(Result.Errors.find("Missing.h:1: error: cannot read the header"), std::string::npos) << Result.Errors;
	}
}

namespace HeaderToolTest
{
	// A header cut off anywhere (an editor saving half a file) is reported, never crashes the tool.
	TEST(HeaderToolRobustness, TruncatedHeadersAreReportedNotFatal)
	{
		namespace fs = std::filesystem;
		// One scratch module serves all the runs. The tool is called inside the test process, so a
		// crash would end the test program itself instead of showing up as an exit code.
		FScratchDir Scratch;
		const fs::path Root = Scratch.Path() / "Mod";
		int Runs = 0;
		// No manifest is passed for either module, so a Gallery header that uses MiniUMG's types
		// can fail for that reason and not because of the cut. The checks below therefore accept
		// both outcomes.
		for (const char* Module : {"MiniUMG", "Gallery"})
		{
			for (const std::string& Source : FindHeaders(GetTestDir() / "Inputs" / Module))
			{
				const std::string Text = ReadText(Source);
				// The file keeps its own name because the tool expects a header with reflected
				// types to include the .generated.h of the same base name.
				const fs::path Header = Root / "Public" / fs::path(Source).filename();
				// Cut points spread over the file, including inside markers, strings and comments.
				for (size_t Cut = 0; Cut < Text.size(); Cut += 1 + Text.size() / 37)
				{
					// The first cut is at 0 and writes an empty header. The step is 1 plus a 37th
					// of the size, so it is never zero, and a header gets at most 37 cuts: 3700
					// bytes give a step of 101 and cuts at 0, 101 and so on up to 3636. The
					// complete text is never run.
					WriteText(Header, Text.substr(0, Cut));
					const FRunResult Result =
					    RunTool({"--module", "Mod", "--package", "/Script/Mod", "--api", "MOD_API", "--module-root",
					        Root.string(), "--out", (Scratch.Path() / "Gen").string(), Header.string()});
					++Runs;
					// Status 0 is fine, since a cut can leave a header with nothing wrong in it,
					// such as an empty one. Any other status than 0 or 1 ends the test at once.
					ASSERT_TRUE(Result.ExitCode == 0 || Result.ExitCode == 1) << Source << " cut at " << Cut;
					if (Result.ExitCode == 1)
					{
						// With a start position of 0, rfind tries just the beginning of the text,
						// so this asks whether the output starts with the header's path and a
						// colon.
						EXPECT_EQ(Result.Errors.rfind(Header.string() + ":", 0), 0u)
						    << Source << " cut at " << Cut << ":\n"
						    << Result.Errors;
						EXPECT_NE(Result.Errors.find(": error: "), std::string::npos) << Result.Errors;
					}
				}
				fs::remove(Header);
			}
		}
		// Guards against a test that passes because it found few or no inputs. With at most 37
		// runs for one header, more than 300 runs take at least nine headers.
		EXPECT_GT(Runs, 300);
	}
}
