// The manifests: what a module tells the modules generated after it about its types, written as JSON
// and read back by them.
#include "Analyzer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace HeaderTool
{
	namespace
	{
		// ReadEnum compares against these spellings when a manifest is read back, so both must
		// change together.
		const char* FormName(EEnumForm Form)
		{
			return Form == EEnumForm::Regular ? "Regular" : Form == EEnumForm::Namespaced ? "Namespaced" : "EnumClass";
		}

		char ToHex(unsigned Value)
		{
			return "0123456789ABCDEF"[Value & 15];
		}

		std::string HexFlags(uint32_t Value)
		{
			// Writes eight digits from the top four bits down, so 26 becomes "0x0000001A". The
			// prefix matters: ReadClass parses with base 0 and would take a bare leading zero as
			// octal.
			std::string Text = "0x";
			for (int Shift = 28; Shift >= 0; Shift -= 4)
			{
				Text += ToHex(Value >> Shift);
			}
			return Text;
		}

		/** Line of the byte offset Offset in Text, for reporting a JSON fault. */
		int LineOfOffset(const std::string& Text, size_t Offset)
		{
			// Lines count from 1. A newline at Offset itself is not counted, so it belongs to the
			// line it ends.
			int Line = 1;
			for (size_t Index = 0; Index < Offset && Index < Text.size(); ++Index)
			{
				if (Text[Index] == '\n')
				{
					++Line;
				}
			}
			return Line;
		}

		/** Reads the entries of one manifest; a fault in one is reported against the manifest's first line. */
		class FManifestReader
		{
		public:
			// Both arguments are kept by reference and must outlive the reader; in LoadManifest
			// they are its own parameters. A fault in an entry does not stop the reading: the
			// methods return what they have, and LoadManifest judges by the error count.
			FManifestReader(const std::string& InPath, FDiagnostics& InDiagnostics)
			    : Path(InPath), Diagnostics(InDiagnostics)
			{
			}

			/** Text as JSON; a syntax fault is reported at its line and column. */
			bool Parse(const std::string& Text, nlohmann::json& OutRoot)
			{
				try
				{
					// parse_error derives from exception, so its handler must stay first;
					// otherwise syntax faults would lose their line and column.
					OutRoot = nlohmann::json::parse(Text);
				}
				catch (const nlohmann::json::parse_error& Fault)
				{
					// The library counts bytes from 1 and may point one past the end.
					const size_t Offset = Fault.byte > 0 ? std::min<size_t>(Fault.byte - 1, Text.size()) : 0;
					// Starts one before Offset so that a fault on a newline is placed on the line
					// which that newline ends. If Fault.byte is 6 in a one-line text, Offset is 5,
					// no newline is found and the column is 6.
					const size_t LineStart = Text.rfind('\n', Offset == 0 ? 0 : Offset - 1);
					const size_t Column = LineStart == std::string::npos ? Offset + 1 : Offset - LineStart;
					Diagnostics.Error(Path, LineOfOffset(Text, Offset),
					    "malformed manifest: invalid JSON at column " + std::to_string(Column));
					return false;
				}
				catch (const nlohmann::json::exception& Fault)
				{
					// A number beyond a double's range: the library raises it without a place.
					Diagnostics.Error(Path, 1, std::string("malformed manifest: ") + Fault.what());
					return false;
				}
				return true;
			}

			void Fail(const std::string& Message) { Diagnostics.Error(Path, 1, Message); }

			std::string GetString(
			    const nlohmann::json& Object, const char* Key, const std::string& Where, bool bRequired)
			{
				// A value of another type is treated like a missing one: reported if required, and
				// returned as an empty string either way. LoadManifest takes an empty name as the
				// sign to leave the entry out.
				auto Found = Object.find(Key);
				if (Found == Object.end() || !Found->is_string())
				{
					if (bRequired)
					{
						Fail(Where + " has no string '" + Key + "'");
					}
					return std::string();
				}
				return Found->get<std::string>();
			}

			/** Each object of the array Root[Key], with its place ("classes[2]") for the messages. */
			void ForEach(const nlohmann::json& Root, const char* Key,
			    const std::function<void(const nlohmann::json&, const std::string&)>& Visit)
			{
				// An absent key means an empty list and is no fault. A bad entry is reported and
				// skipped, so the rest are still visited.
				auto Found = Root.find(Key);
				if (Found == Root.end())
				{
					return;
				}
				if (!Found->is_array())
				{
					Fail(std::string("'") + Key + "' is not an array");
					return;
				}
				for (size_t Index = 0; Index < Found->size(); ++Index)
				{
					const nlohmann::json& Entry = (*Found)[Index];
					const std::string Where = std::string(Key) + "[" + std::to_string(Index) + "]";
					if (!Entry.is_object())
					{
						Fail(Where + " is not an object");
						continue;
					}
					Visit(Entry, Where);
				}
			}

			FKnownClass ReadClass(const nlohmann::json& Entry, const std::string& Where)
			{
				FKnownClass Class;
				Class.Name = GetString(Entry, "name", Where, true);
				Class.Parent = GetString(Entry, "parent", Where, false);
				Class.IncludePath = GetString(Entry, "includePath", Where, false);
				auto FlagsValue = Entry.find("flags");
				if (FlagsValue != Entry.end() && FlagsValue->is_number_unsigned())
				{
					Class.Flags = FlagsValue->get<uint32_t>();
				}
				else if (FlagsValue != Entry.end() && FlagsValue->is_string())
				{
					const std::string FlagsText = FlagsValue->get<std::string>();
					char* End = nullptr;
					// Base 0 takes the radix from the prefix, so the text "0x0000001A" that
					// BuildManifest writes gives 26.
					Class.Flags = (uint32_t)std::strtoul(FlagsText.c_str(), &End, 0);
					// End stops at the first unread character: in "0x1Z" that is the "Z", a fault.
					// Empty text needs its own test because End then points at the terminator,
					// just as after a full parse.
					if (FlagsText.empty() || *End != '\0')
					{
						Fail(Where + " has malformed flags '" + FlagsText + "'");
					}
				}
				else
				{
					Fail(Where + " has no 'flags'");
				}
				return Class;
			}

			FKnownStruct ReadStruct(const nlohmann::json& Entry, const std::string& Where)
			{
				FKnownStruct Struct;
				Struct.Name = GetString(Entry, "name", Where, true);
				Struct.IncludePath = GetString(Entry, "includePath", Where, false);
				return Struct;
			}

			FKnownEnum ReadEnum(const nlohmann::json& Entry, const std::string& Where)
			{
				FKnownEnum Enum;
				Enum.Name = GetString(Entry, "name", Where, true);
				const std::string Form = GetString(Entry, "form", Where, true);
				if (Form == "Regular")
				{
					Enum.Form = EEnumForm::Regular;
				}
				else if (Form == "Namespaced")
				{
					Enum.Form = EEnumForm::Namespaced;
				}
				else if (Form == "EnumClass")
				{
					Enum.Form = EEnumForm::EnumClass;
				}
				else if (!Form.empty())
				{
					// A missing form has already been reported by GetString, so this branch is for
					// text that matches no known form.
					Fail(Where + " has unknown form '" + Form + "'");
				}
				Enum.UnderlyingType = GetString(Entry, "underlying", Where, false);
				return Enum;
			}

			FKnownDelegate ReadDelegate(const nlohmann::json& Entry, const std::string& Where)
			{
				FKnownDelegate Delegate;
				Delegate.Name = GetString(Entry, "name", Where, true);
				Delegate.OuterClass = GetString(Entry, "outer", Where, false);
				auto Params = Entry.find("params");
				if (Params != Entry.end() && Params->is_array())
				{
					for (const nlohmann::json& Param : *Params)
					{
						if (Param.is_object())
						{
							// The array's order is the parameter order, and the type is the
							// declared text that BuildManifest took from GetDeclaredText.
							Delegate.Params.push_back(
							    {GetString(Param, "type", Where, true), GetString(Param, "name", Where, true)});
						}
					}
				}
				return Delegate;
			}

		private:
			const std::string& Path;
			FDiagnostics& Diagnostics;
		};
	}

	// [SECTION] Reading

	bool FTypeRegistry::LoadManifest(
	    const std::string& Path, const std::string& CurrentModule, FDiagnostics& Diagnostics)
	{
		std::ifstream Stream(Path, std::ios::binary);
		if (!Stream)
		{
			Diagnostics.Error(Path, 1, "cannot read the manifest");
			return false;
		}
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		FManifestReader Reader(Path, Diagnostics);
		nlohmann::json Root;
		if (!Reader.Parse(Buffer.str(), Root))
		{
			return false;
		}

		// Errors from headers or earlier manifests may already be counted, so the result is judged
		// by the difference from here.
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		if (!Root.is_object())
		{
			Reader.Fail("the manifest is not a JSON object");
			return false;
		}
		const std::string Module = Reader.GetString(Root, "module", "the manifest", true);
		if (Module.empty())
		{
			return false;
		}
		// Entries taken from such a file could bring back types that the headers no longer
		// declare.
		if (Module == CurrentModule)
		{
			return true; // an old manifest of the module being generated describes nothing new
		}
		const std::string Package = Reader.GetString(Root, "package", "the manifest", false);
		// Module and Package come from the top of the file, although BuildManifest also writes
		// them into each class entry. The maps are keyed by name, so an entry from a later
		// manifest replaces an earlier one of the same name.
		Reader.ForEach(Root, "classes",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownClass Class = Reader.ReadClass(Entry, Where);
			    Class.Module = Module;
			    Class.Package = Package;
			    if (!Class.Name.empty())
			    {
				    Classes[Class.Name] = Class;
			    }
		    });
		Reader.ForEach(Root, "structs",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownStruct Struct = Reader.ReadStruct(Entry, Where);
			    Struct.Module = Module;
			    if (!Struct.Name.empty())
			    {
				    Structs[Struct.Name] = Struct;
			    }
		    });
		Reader.ForEach(Root, "enums",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownEnum Enum = Reader.ReadEnum(Entry, Where);
			    Enum.Module = Module;
			    if (!Enum.Name.empty())
			    {
				    Enums[Enum.Name] = Enum;
			    }
		    });
		Reader.ForEach(Root, "delegates",
		    [&](const nlohmann::json& Entry, const std::string& Where)
		    {
			    FKnownDelegate Delegate = Reader.ReadDelegate(Entry, Where);
			    Delegate.Module = Module;
			    if (!Delegate.Name.empty())
			    {
				    // Keyed by GetQualifiedName, unlike the three maps above, so a lookup must use
				    // the same form.
				    Delegates[Delegate.GetQualifiedName()] = Delegate;
			    }
		    });
		// False if a fault was reported, yet the entries that had a name have been added by then.
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	// [SECTION] Writing

	std::string FTypeRegistry::BuildManifest(const FModule& Module) const
	{
		// ordered_json keeps insertion order, so the keys come out as set here and an unchanged
		// module gives the same text, which lets WriteFileIfChanged leave the file alone.
		nlohmann::ordered_json Root;
		Root["module"] = Module.Name;
		Root["package"] = Module.Package;
		// LoadManifest does not read this key back, nor "cppType" and "signature" below.
		Root["api"] = Module.ApiMacro;
		// Set to an array up front, so that a module without classes writes "[]".
		Root["classes"] = nlohmann::ordered_json::array();
		// Classes follow ClassOrder, while the other kinds follow Module.Headers, which
		// LocateHeaders sorted.
		for (const FClassDecl* Class : Module.ClassOrder)
		{
			nlohmann::ordered_json Entry;
			Entry["name"] = Class->Name;
			Entry["parent"] = Class->ParentName;
			Entry["flags"] = HexFlags(Class->Flags);
			Entry["module"] = Module.Name;
			Entry["package"] = Module.Package;
			Entry["includePath"] = Class->Header->IncludePath;
			Root["classes"].push_back(Entry);
		}
		Root["structs"] = nlohmann::ordered_json::array();
		Root["enums"] = nlohmann::ordered_json::array();
		Root["delegates"] = nlohmann::ordered_json::array();
		for (const std::unique_ptr<FHeader>& Header : Module.Headers)
		{
			for (const std::unique_ptr<FStructDecl>& Struct : Header->Structs)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Struct->Name;
				Entry["module"] = Module.Name;
				Entry["includePath"] = Header->IncludePath;
				Root["structs"].push_back(Entry);
			}
			for (const std::unique_ptr<FEnumDecl>& Enum : Header->Enums)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Enum->Name;
				Entry["module"] = Module.Name;
				Entry["form"] = FormName(Enum->Form);
				Entry["underlying"] = Enum->UnderlyingType;
				Entry["cppType"] = Enum->GetCppType();
				Entry["includePath"] = Header->IncludePath;
				Root["enums"].push_back(Entry);
			}
			for (const std::unique_ptr<FDelegateDecl>& Delegate : Header->Delegates)
			{
				nlohmann::ordered_json Entry;
				Entry["name"] = Delegate->Name;
				Entry["outer"] = Delegate->OuterClass;
				Entry["module"] = Module.Name;
				Entry["signature"] = GetDelegateConstructName(Module.Name, Delegate->OuterClass, Delegate->Name);
				Entry["includePath"] = Header->IncludePath;
				Entry["params"] = nlohmann::ordered_json::array();
				for (const FParamDecl& Param : Delegate->Params)
				{
					// Each inner pair starts with a string, so the library builds an object from
					// the braces, not a nested array. ReadDelegate looks for these two keys.
					Entry["params"].push_back({{"type", Param.Type.GetDeclaredText()}, {"name", Param.Name}});
				}
				Root["delegates"].push_back(Entry);
			}
		}
		// Indents by one tab per level. dump throws on strings that are not UTF-8; names taken
		// from headers have passed FindInvalidUtf8 by now.
		return Root.dump(1, '\t') + "\n";
	}
}
