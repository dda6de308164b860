// Golden-output tests: HeaderTool's output for the modules under Inputs/ must equal the files
// under Golden/. Set HEADERTOOL_UPDATE_GOLDEN=1 to rewrite the golden files from the current output.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace HeaderToolTest
{
	namespace
	{
		namespace fs = std::filesystem;

		// A module under Inputs/ together with the modules whose types it uses.
		struct FModuleCase
		{
			const char* Module;
			std::vector<const char*> Dependencies; // generated first; their manifests are passed on
		};

		// Returns null for a name that is not in the table. Generate uses the result directly, so
		// a new module must be entered here before a test asks for it. The table is static, which
		// keeps the returned pointer valid after the call.
		const FModuleCase* FindCase(const std::string& Module)
		{
			static const FModuleCase Cases[] = {
			    {"MiniUMG", {}},
			    {"Gallery", {"MiniUMG"}},
			};
			for (const FModuleCase& Case : Cases)
			{
				if (Module == Case.Module)
				{
					return &Case;
				}
			}
			return nullptr;
		}

		/** Generates Module (after its dependencies) into OutRoot/<Module>; returns the run's result. */
		FRunResult Generate(const std::string& Module, const fs::path& OutRoot)
		{
			const FModuleCase* Case = FindCase(Module);
			// The empty string at index 5 is a placeholder for the value of --api, filled in
			// below. Adding or removing an argument before it means changing that index.
			std::vector<std::string> Args = {"--module", Module, "--package", "/Script/" + Module, "--api", "",
			    "--module-root", (GetTestDir() / "Inputs" / Module).string(), "--out", (OutRoot / Module).string(),
			    "--manifest-out", (OutRoot / Module / (Module + ".reflection.json")).string()};
			std::string Api = Module;
			for (char& C : Api)
			{
				// The cast to unsigned char is needed because toupper is undefined for negative
				// values other than EOF.
				C = (char)std::toupper((unsigned char)C);
			}
			// MiniUMG, for example, gets MINIUMG_API.
			Args[5] = Api + "_API";
			for (const char* Dependency : Case->Dependencies)
			{
				// Dependencies go through this same function into the same OutRoot, which is why
				// their manifests can be found at OutRoot/<name>/<name>.reflection.json. The
				// recursion ends at modules without dependencies, so the table must not contain a
				// cycle.
				const FRunResult DependencyResult = Generate(Dependency, OutRoot);
				if (DependencyResult.ExitCode != 0)
				{
					// Handing back the failed run lets the caller print the dependency's own
					// errors instead of a later complaint about its manifest.
					return DependencyResult;
				}
				Args.push_back("--manifest");
				Args.push_back((OutRoot / Dependency / (std::string(Dependency) + ".reflection.json")).string());
			}
			for (const std::string& Header : FindHeaders(GetTestDir() / "Inputs" / Module))
			{
				Args.push_back(Header);
			}
			return RunTool(Args);
		}

		/** Golden files carry this after the generated file's own name, so that no tool takes them for sources. */
		const std::string GoldenSuffix = ".golden";

		// Compares in both directions: a golden file without an output fails, and so does an
		// output without a golden file. It returns void because the ASSERT macros need that; they
		// leave this function, not the calling test.
		void ExpectMatchesGolden(const std::string& Module)
		{
			FScratchDir Scratch;
			const FRunResult Result = Generate(Module, Scratch.Path());
			ASSERT_EQ(Result.ExitCode, 0) << Result.Errors;
			EXPECT_EQ(Result.Errors, "");

			const fs::path GoldenDir = GetTestDir() / "Golden" / Module;
			// Reads the module's own folder alone. The output of its dependencies lies beside it
			// and is not compared here.
			const std::map<std::string, std::string> Actual = ReadTree(Scratch.Path() / Module);
			// Being set is what counts: an empty value or 0 also rewrites the files.
			if (std::getenv("HEADERTOOL_UPDATE_GOLDEN"))
			{
				// Clears the folder first, so golden files of outputs that are no longer generated
				// do not stay behind.
				fs::remove_all(GoldenDir);
				for (const auto& File : Actual)
				{
					WriteText(GoldenDir / (File.first + GoldenSuffix), File.second);
				}
				std::printf("Rewrote %zu golden files of %s in %s\n", Actual.size(), Module.c_str(),
				    GoldenDir.string().c_str());
				// A rewriting run ends here without comparing anything.
				return;
			}
			std::map<std::string, std::string> Expected;
			for (const auto& File : ReadTree(GoldenDir))
			{
				const std::string& Name = File.first;
				// Strips the suffix to get the generated name back: "Gallery.gen.cpp.golden"
				// becomes "Gallery.gen.cpp". Files without the suffix are ignored.
				if (Name.size() > GoldenSuffix.size() &&
				    Name.compare(Name.size() - GoldenSuffix.size(), GoldenSuffix.size(), GoldenSuffix) == 0)
				{
					Expected[Name.substr(0, Name.size() - GoldenSuffix.size())] = File.second;
				}
			}
			ASSERT_FALSE(Expected.empty())
			    << "no golden files in " << GoldenDir << "; run with HEADERTOOL_UPDATE_GOLDEN=1 to create them";
			for (const auto& File : Expected)
			{
				auto Found = Actual.find(File.first);
				if (Found == Actual.end())
				{
					ADD_FAILURE() << Module << ": " << File.first << " was not generated";
					continue;
				}
				// Testing the comparison with EXPECT_TRUE keeps GoogleTest from printing both
				// complete files; the line diff takes their place.
				EXPECT_TRUE(File.second == Found->second)
				    << Module << ": " << File.first << " differs from its golden file (- golden, + generated):\n"
				    << DiffLines(File.second, Found->second)
				    << "If the change is intended, rerun with HEADERTOOL_UPDATE_GOLDEN=1.";
			}
			for (const auto& File : Actual)
			{
				EXPECT_TRUE(Expected.count(File.first)) << Module << ": " << File.first << " has no golden file";
			}
		}
	}

	TEST(HeaderToolGolden, EngineLikeModuleMatchesGolden)
	{
		ExpectMatchesGolden("MiniUMG");
	}

	TEST(HeaderToolGolden, ModuleUsingAnotherModulesManifestMatchesGolden)
	{
		ExpectMatchesGolden("Gallery");
	}

	TEST(HeaderToolOutputs, RewritesOnlyOutputsWhoseContentChanged)
	{
		FScratchDir Scratch;
		const fs::path Root = Scratch.Path() / "Mod";
		const fs::path Out = Scratch.Path() / "Gen";
		const std::string Stable = "#pragma once\n#include \"UObject/Object.h\"\n#include \"Stable.generated.h\"\n"
		                           "UCLASS()\nclass UStable : public UObject\n{\n\tGENERATED_BODY()\n};\n";
		const std::string Changing = "#pragma once\n#include \"UObject/Object.h\"\n#include \"Changing.generated.h\"\n"
		                             "UCLASS()\nclass UChanging : public UObject\n{\n\tGENERATED_BODY()\n"
		                             "\tUPROPERTY()\n\tint32 Value;\n};\n";
		WriteText(Root / "Public" / "Stable.h", Stable);
		WriteText(Root / "Public" / "Changing.h", Changing);
		const std::vector<std::string> Args = {"--module", "Mod", "--package", "/Script/Mod", "--api", "MOD_API",
		    "--module-root", Root.string(), "--out", Out.string(), (Root / "Public" / "Stable.h").string(),
		    (Root / "Public" / "Changing.h").string()};
		ASSERT_EQ(RunTool(Args).ExitCode, 0);

		// Setting the files back a full day makes a rewrite visible even where the file system's
		// clock is coarse or the runs follow each other within the same tick.
		const fs::file_time_type Old = fs::file_time_type::clock::now() - std::chrono::hours(24);
		for (const char* Name : {"Stable.generated.h", "Changing.generated.h", "Mod.gen.cpp"})
		{
			fs::last_write_time(Out / Name, Old);
		}
		ASSERT_EQ(RunTool(Args).ExitCode, 0);
		EXPECT_EQ(fs::last_write_time(Out / "Mod.gen.cpp"), Old) << "an identical rerun rewrote the module file";
		EXPECT_EQ(fs::last_write_time(Out / "Stable.generated.h"), Old);

		// A new member on the same lines changes the module's tables but neither generated header.
		std::string Edited = Changing;
		// Both texts are 12 characters long, so the rest of the header keeps its position.
		Edited.replace(Edited.find("int32 Value;"), 12, "float Value;");
		WriteText(Root / "Public" / "Changing.h", Edited);
		ASSERT_EQ(RunTool(Args).ExitCode, 0);
		EXPECT_NE(fs::last_write_time(Out / "Mod.gen.cpp"), Old);
		EXPECT_EQ(fs::last_write_time(Out / "Stable.generated.h"), Old);
		// The time has not been reset since before the identical rerun, so this covers both
		// reruns.
		EXPECT_EQ(fs::last_write_time(Out / "Changing.generated.h"), Old);
		EXPECT_FALSE(fs::exists(Out / "Mod.gen.cpp.tmp"));
	}

	TEST(HeaderToolOutputs, FaultyRunKeepsThePreviousOutputs)
	{
		FScratchDir Scratch;
		const fs::path Root = Scratch.Path() / "Mod";
		const fs::path Out = Scratch.Path() / "Gen";
		const fs::path Header = Root / "Public" / "Thing.h";
		WriteText(Header, "#include \"Thing.generated.h\"\nUCLASS()\nclass UThing : public UObject\n{\n"
		                  "\tGENERATED_BODY()\n};\n");
		const std::vector<std::string> Args = {"--module", "Mod", "--package", "/Script/Mod", "--api", "MOD_API",
		    "--module-root", Root.string(), "--out", Out.string(), Header.string()};
		ASSERT_EQ(RunTool(Args).ExitCode, 0);
		// Holds paths and contents, so the final comparison notices a file that was removed,
		// added, emptied or altered by the faulty run.
		const std::map<std::string, std::string> Before = ReadTree(Out);

		WriteText(Header, "#include \"Thing.generated.h\"\nUCLASS()\nclass UThing : public UObject\n{\n"
		                  "\tGENERATED_BODY()\n\tUPROPERTY()\n\tFUnknown Broken;\n};\n");
		const FRunResult Result = RunTool(Args);
		EXPECT_EQ(Result.ExitCode, 1);
		EXPECT_NE(Result.Errors.find("unknown property type 'FUnknown'"), std::string::npos) << Result.Errors;
		EXPECT_EQ(ReadTree(Out), Before);
	}
}
