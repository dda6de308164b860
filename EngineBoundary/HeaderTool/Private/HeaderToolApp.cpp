/*
 * Runs one generation pass for a module: command-line options become a list of headers, each is
 * parsed and checked, and the resulting model is turned into generated C++ text and, on request, a
 * JSON manifest. RunHeaderTool drives the steps in a fixed order, because each relies on what the
 * one before filled in: headers are located, read, compared with each other, joined with the types
 * from dependency manifests, then analyzed. Faults collect in one shared FDiagnostics, so a single
 * run can report several, and a check of it before analysis keeps a faulty model from reaching the
 * output.
 */
#include "HeaderToolApp.h"

#include "Analyzer.h"
#include "CodeGen.h"
#include "Diagnostics.h"
#include "HeaderParser.h"
#include "OutputFiles.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace HeaderTool
{
	namespace
	{
		namespace fs = std::filesystem;

		struct FOptions
		{
			std::string Module;
			std::string Package;
			std::string ApiMacro;
			std::string ModuleRoot;
			std::string OutDir;
			std::string ManifestOut;
			std::vector<std::string> Manifests;
			std::vector<std::string> Headers;
		};

		/**
		 * Where Text stops being UTF-8 (an offset), or npos: a cut or overlong sequence, an encoded surrogate or a
		 * code point past U+10FFFF. Generated code and the manifest carry the header's names and strings on.
		 */
		size_t FindInvalidUtf8(const std::string& Text)
		{
			for (size_t Index = 0; Index < Text.size();)
			{
				const unsigned char Lead = (unsigned char)Text[Index];
				// The leading one bits give the sequence length: 0xE2 (1110 0010) starts three
				// bytes. A stray continuation byte such as 0x80 matches no pattern and gets 0,
				// which is refused below.
				const size_t Length = Lead < 0x80           ? 1
				                      : (Lead >> 5) == 0x6  ? 2
				                      : (Lead >> 4) == 0xE  ? 3
				                      : (Lead >> 3) == 0x1E ? 4
				                                            : 0;
				if (Length == 0 || Index + Length > Text.size())
				{
					return Index;
				}
				// The mask drops the length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
				// For E2 82 AC the value goes from 2 to 0x82 to 0x20AC, as each continuation byte
				// adds six bits.
				uint32_t CodePoint = Length == 1 ? Lead : Lead & (0xFF >> (Length + 1));
				for (size_t Next = 1; Next < Length; ++Next)
				{
					const unsigned char Continuation = (unsigned char)Text[Index + Next];
					if ((Continuation >> 6) != 0x2)
					{
						return Index;
					}
					CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
				}
				// Indexed by Length, with entry 0 as filler. A value below the minimum for its
				// length is overlong: C0 80 decodes to 0, under 0x80, and is refused.
				const uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
				if (CodePoint < Smallest[Length] || CodePoint > 0x10FFFF ||
				    (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
				{
					return Index;
				}
				Index += Length;
			}
			return std::string::npos;
		}

		const char* const Usage =
		    "usage: HeaderTool --module NAME --package /Script/NAME --api NAME_API --module-root DIR --out GENDIR "
		    "[--manifest-out FILE] [--manifest DEP.reflection.json ...] HEADER...";

		bool ParseOptions(const std::vector<std::string>& Args, FOptions& Out, FDiagnostics& Diagnostics)
		{
			// Points at Out's fields, so one lookup both recognises an option and says where its
			// value goes. "--manifest" is kept apart because its values are appended; a repeated
			// single option keeps the last value.
			const std::map<std::string, std::string*> Single = {{"--module", &Out.Module}, {"--package", &Out.Package},
			    {"--api", &Out.ApiMacro}, {"--module-root", &Out.ModuleRoot}, {"--out", &Out.OutDir},
			    {"--manifest-out", &Out.ManifestOut}};
			for (size_t Index = 0; Index < Args.size(); ++Index)
			{
				std::string Arg = Args[Index];
				if (Arg.size() < 2 || Arg.compare(0, 2, "--") != 0)
				{
					Out.Headers.push_back(Arg);
					continue;
				}
				std::string Value;
				bool bHasValue = false;
				// Both "--out=DIR" and "--out DIR" work. The split is at the first "=", so the
				// value may hold more of them.
				const size_t Equals = Arg.find('=');
				if (Equals != std::string::npos)
				{
					Value = Arg.substr(Equals + 1);
					Arg = Arg.substr(0, Equals);
					bHasValue = true;
				}
				auto Found = Single.find(Arg);
				if (Found == Single.end() && Arg != "--manifest")
				{
					Diagnostics.ToolError("unknown option '" + Arg + "'\n" + Usage);
					return false;
				}
				if (!bHasValue)
				{
					if (Index + 1 >= Args.size())
					{
						Diagnostics.ToolError("option '" + Arg + "' needs a value");
						return false;
					}
					Value = Args[++Index];
				}
				if (Arg == "--manifest")
				{
					Out.Manifests.push_back(Value);
				}
				else
				{
					*Found->second = Value;
				}
			}
			// Missing options are all reported before failing. An explicit empty value, as in
			// "--api=", counts as missing.
			bool bOk = true;
			for (const char* Required : {"--module", "--package", "--api", "--module-root", "--out"})
			{
				if (Single.at(Required)->empty())
				{
					Diagnostics.ToolError(std::string("missing option ") + Required + "\n" + Usage);
					bOk = false;
				}
			}
			// The name goes into output file names and into FileId, hence the limited characters.
			// The cast is needed because isalnum is undefined for negative char values.
			for (char C : Out.Module)
			{
				if (!std::isalnum((unsigned char)C) && C != '_')
				{
					Diagnostics.ToolError("module name '" + Out.Module + "' is not an identifier");
					return false;
				}
			}
			return bOk;
		}

		// Works byte by byte: "Public/My-Item.h" becomes "Public_My_Item_h".
		std::string Sanitize(const std::string& Text)
		{
			std::string Result;
			for (char C : Text)
			{
				Result += std::isalnum((unsigned char)C) ? C : '_';
			}
			return Result;
		}

		/** Fills the path fields of a header from its location under the module root. */
		bool LocateHeader(const std::string& Path, const fs::path& Root, const std::string& ModuleName, FHeader& Out,
		    std::string& OutError)
		{
			std::error_code Error;
			// Links and ".." are resolved first because lexically_relative below compares only the
			// text of the paths. Root must therefore be canonical too, as RunHeaderTool passes it.
			const fs::path Canonical = fs::weakly_canonical(fs::path(Path), Error);
			if (Error || !fs::is_regular_file(Canonical, Error))
			{
				OutError = "cannot read the header";
				return false;
			}
			const fs::path Relative = Canonical.lexically_relative(Root);
			// Empty means that no relative path exists, as between two drives; a leading ".."
			// means that the file lies outside Root.
			if (Relative.empty() || *Relative.begin() == "..")
			{
				OutError = "the header is not under the module root " + Root.generic_string();
				return false;
			}
			// For "Public/UI/Item.h" in module Game, IncludePath becomes "UI/Item.h", BaseName
			// "Item" and FileId "FID_Game_Public_UI_Item_h". Path keeps the caller's spelling,
			// which ReadHeader opens and the diagnostics show.
			Out.Path = Path;
			Out.ModuleRelativePath = Relative.generic_string();
			fs::path Include;
			auto It = Relative.begin();
			const std::string First = It->generic_string();
			if (First == "Public" || First == "Classes" || First == "Private")
			{
				++It;
			}
			for (; It != Relative.end(); ++It)
			{
				Include /= *It;
			}
			Out.IncludePath = Include.generic_string();
			Out.BaseName = Relative.stem().generic_string();
			Out.FileId = "FID_" + ModuleName + "_" + Sanitize(Out.ModuleRelativePath);
			return true;
		}

		void CheckIncludes(const FHeader& Header, FDiagnostics& Diagnostics)
		{
			if (!Header.HasReflectedTypes())
			{
				return;
			}
			const std::string Wanted = Header.BaseName + ".generated.h";
			// The size stands for "not found". The loop does not stop at a match, so if the name
			// is included twice the last one counts.
			size_t GeneratedIndex = Header.Includes.size();
			for (size_t Index = 0; Index < Header.Includes.size(); ++Index)
			{
				if (Header.Includes[Index].Path == Wanted)
				{
					GeneratedIndex = Index;
				}
			}
			if (GeneratedIndex == Header.Includes.size())
			{
				Diagnostics.Error(Header.Path, Header.FirstMarkerLine > 0 ? Header.FirstMarkerLine : 1,
				    "a header with reflected types must #include \"" + Wanted + "\" as its last include");
				return;
			}
			if (GeneratedIndex + 1 < Header.Includes.size())
			{
				const FIncludeDirective& After = Header.Includes[GeneratedIndex + 1];
				Diagnostics.Error(Header.Path, After.Line,
				    "#include \"" + After.Path + "\" follows \"" + Wanted + "\", which must be the last include");
			}
		}

		/** Members of one class must have distinct names: the generated tables are keyed by them. */
		void CheckMemberNames(const FHeader& Header, FDiagnostics& Diagnostics)
		{
			// A class passes its properties and functions as one list, properties first, so when a
			// property and a function share a name the function is reported. Two overloads of one
			// function clash as well.
			auto Check = [&](const std::string& Owner, const std::vector<std::pair<std::string, int>>& Members)
			{
				std::map<std::string, int> Seen;
				for (const auto& Member : Members)
				{
					auto Found = Seen.find(Member.first);
					if (Found != Seen.end())
					{
						Diagnostics.Error(Header.Path, Member.second,
						    "'" + Owner + "' reflects two members named '" + Member.first + "' (the first at line " +
						        std::to_string(Found->second) + ")");
						continue;
					}
					Seen[Member.first] = Member.second;
				}
			};
			for (const std::unique_ptr<FClassDecl>& Class : Header.Classes)
			{
				std::vector<std::pair<std::string, int>> Members;
				for (const FPropertyDecl& Property : Class->Properties)
				{
					Members.push_back({Property.Name, Property.Line});
				}
				for (const FFunctionDecl& Function : Class->Functions)
				{
					Members.push_back({Function.Name, Function.Line});
				}
				Check(Class->Name, Members);
			}
			for (const std::unique_ptr<FStructDecl>& Struct : Header.Structs)
			{
				std::vector<std::pair<std::string, int>> Members;
				for (const FPropertyDecl& Property : Struct->Properties)
				{
					Members.push_back({Property.Name, Property.Line});
				}
				Check(Struct->Name, Members);
			}
		}

		/** The module's headers, each once, sorted by their path in the module. */
		void LocateHeaders(const FOptions& Options, const fs::path& Root, FModule& Module, FDiagnostics& Diagnostics)
		{
			// Keyed by the path under the root, so two spellings of one file, such as "A.h" and
			// "./A.h", count once.
			std::set<std::string> SeenPaths;
			for (const std::string& Path : Options.Headers)
			{
				auto Header = std::make_unique<FHeader>();
				std::string LocateError;
				if (!LocateHeader(Path, Root, Module.Name, *Header, LocateError))
				{
					Diagnostics.Error(Path, 1, LocateError);
					continue;
				}
				if (!SeenPaths.insert(Header->ModuleRelativePath).second)
				{
					continue; // the same header named twice
				}
				Module.Headers.push_back(std::move(Header));
			}
			// Without this the order on the command line would show in the output; sorted, the
			// same set of headers gives the same order.
			std::sort(Module.Headers.begin(), Module.Headers.end(),
			    [](const std::unique_ptr<FHeader>& A, const std::unique_ptr<FHeader>& B)
			    { return A->ModuleRelativePath < B->ModuleRelativePath; });
		}

		/** Reads, checks and parses one header. */
		void ReadHeader(FHeader& Header, FDiagnostics& Diagnostics)
		{
			std::string Source;
			if (!ReadFile(Header.Path, Source))
			{
				Diagnostics.Error(Header.Path, 1, "cannot read the header");
				return;
			}
			// Must come before parsing: a bad byte ends the work on this header, and its names
			// would otherwise reach the generated text.
			if (const size_t Invalid = FindInvalidUtf8(Source); Invalid != std::string::npos)
			{
				const int Line = 1 + (int)std::count(Source.begin(), Source.begin() + (std::ptrdiff_t)Invalid, '\n');
				const size_t LineStart = Source.rfind('\n', Invalid == 0 ? 0 : Invalid - 1);
				const size_t Column =
				    LineStart == std::string::npos || Invalid == 0 ? Invalid + 1 : Invalid - LineStart;
				char Byte[8];
				std::snprintf(Byte, sizeof(Byte), "0x%02X", (unsigned char)Source[Invalid]);
				Diagnostics.Error(Header.Path, Line,
				    "not valid UTF-8 (byte " + std::string(Byte) + " at column " + std::to_string(Column) +
				        "): headers are read as UTF-8");
				return;
			}
			ParseHeader(Source, Header, Diagnostics);
			CheckIncludes(Header, Diagnostics);
			CheckMemberNames(Header, Diagnostics);
		}

		/** Generated headers are found by base name alone, so two reflected headers cannot share one. */
		void CheckBaseNames(const FModule& Module, FDiagnostics& Diagnostics)
		{
			// Needs all headers parsed first. They come sorted, so of "Private/Item.h" and
			// "Public/Item.h" the second is reported. The filter matches the one in
			// GenerateOutputs, so just the headers that yield a file compete for a name.
			std::map<std::string, const FHeader*> ByBaseName;
			for (const std::unique_ptr<FHeader>& Header : Module.Headers)
			{
				if (!Header->HasReflectedTypes() && !Header->IncludesOwnGeneratedHeader())
				{
					continue;
				}
				auto Found = ByBaseName.find(Header->BaseName);
				if (Found != ByBaseName.end())
				{
					Diagnostics.Error(Header->Path, 1,
					    "header '" + Header->ModuleRelativePath + "' has the same base name as '" +
					        Found->second->ModuleRelativePath + "'; both would generate " + Header->BaseName +
					        ".generated.h");
					continue;
				}
				ByBaseName[Header->BaseName] = Header.get();
			}
		}

		/** Every output file's path and text. */
		std::vector<std::pair<std::string, std::string>> GenerateOutputs(
		    const FOptions& Options, const FModule& Module, const FTypeRegistry& Registry)
		{
			std::vector<std::pair<std::string, std::string>> Outputs;
			const fs::path OutDir(Options.OutDir);
			for (const std::unique_ptr<FHeader>& Header : Module.Headers)
			{
				// A header that includes its own generated file gets one even without reflected
				// types, so that the include can resolve.
				if (Header->HasReflectedTypes() || Header->IncludesOwnGeneratedHeader())
				{
					Outputs.push_back({(OutDir / (Header->BaseName + ".generated.h")).string(),
					    GenerateHeaderFile(Module, *Header, Registry)});
				}
			}
			Outputs.push_back({(OutDir / (Module.Name + ".gen.cpp")).string(), GenerateModuleFile(Module, Registry)});
			if (!Options.ManifestOut.empty())
			{
				Outputs.push_back({Options.ManifestOut, Registry.BuildManifest(Module)});
			}
			return Outputs;
		}

		/** Writes the outputs whose text changed; faults are reported and the others still written. */
		void WriteOutputs(const std::vector<std::pair<std::string, std::string>>& Outputs, const FOptions& Options,
		    FDiagnostics& Diagnostics)
		{
			std::error_code Error;
			fs::create_directories(fs::path(Options.OutDir), Error);
			if (Error)
			{
				Diagnostics.ToolError("cannot create the output folder '" + Options.OutDir + "': " + Error.message());
				return;
			}
			for (const auto& Output : Outputs)
			{
				const fs::path Parent = fs::path(Output.first).parent_path();
				if (!Parent.empty())
				{
					// The manifest may lie outside OutDir, so its folder may not exist yet. What
					// gets reported is decided by the write below, not by Error.
					fs::create_directories(Parent, Error);
				}
				std::string WriteError;
				if (WriteFileIfChanged(Output.first, Output.second, WriteError) == EWriteResult::Failed)
				{
					Diagnostics.ToolError(WriteError);
				}
			}
		}
	}

	// Returns the process exit code, 0 for success and 1 for failure.
	int RunHeaderTool(const std::vector<std::string>& Args, std::ostream& ErrorStream)
	{
		FDiagnostics Diagnostics(ErrorStream);
		FOptions Options;
		if (!ParseOptions(Args, Options, Diagnostics))
		{
			return 1;
		}
		std::error_code Error;
		const fs::path Root = fs::weakly_canonical(fs::path(Options.ModuleRoot), Error);
		if (Error || !fs::is_directory(Root, Error))
		{
			Diagnostics.ToolError("module root '" + Options.ModuleRoot + "' is not a folder");
			return 1;
		}

		FModule Module;
		Module.Name = Options.Module;
		Module.Package = Options.Package;
		Module.ApiMacro = Options.ApiMacro;
		LocateHeaders(Options, Root, Module, Diagnostics);
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			ReadHeader(*Header, Diagnostics);
		}
		CheckBaseNames(Module, Diagnostics);

		FTypeRegistry Registry;
		// Dependencies are loaded before the module is added and analyzed, so that their types are
		// known by then. Module.Name lets LoadManifest skip a manifest of this same module.
		for (const std::string& Manifest : Options.Manifests)
		{
			Registry.LoadManifest(Manifest, Module.Name, Diagnostics);
		}
		// Faults from headers and manifests meet here. The loop above ignores LoadManifest's
		// result, so this check is what stops the run before analysis works on an incomplete
		// model.
		if (Diagnostics.HasErrors())
		{
			return 1;
		}
		if (!Registry.AddModule(Module, Diagnostics) || !Registry.Analyze(Module, Diagnostics))
		{
			return 1;
		}
		// Everything is generated before anything is written, so a fault leaves the old outputs whole.
		WriteOutputs(GenerateOutputs(Options, Module, Registry), Options, Diagnostics);
		return Diagnostics.HasErrors() ? 1 : 0;
	}
}
