// Reads .uproject files and loads the module libraries they name.
#include "Host/HostProject.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProperties.h"
#include "Misc/CString.h"
#include "UObject/ContentLoader.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace
{
	// The engine's loading phases, earliest first; modules in "None" are never loaded.
	const TCHAR* const GLoadingPhases[] = {TEXT("EarliestPossible"), TEXT("PostConfigInit"), TEXT("PostSplashScreen"),
	    TEXT("PreEarlyLoadingScreen"), TEXT("PreLoadingScreen"), TEXT("PreDefault"), TEXT("Default"),
	    TEXT("PostDefault"), TEXT("PostEngineInit"), TEXT("None")};

	// One row of the table that decides both whether a module type is known and whether its
	// library is loaded.
	struct FModuleType
	{
		const TCHAR* Name;
		bool bLoadedByHost; // the host plays a game in the editor's executable: game and editor modules load
	};
	const FModuleType GModuleTypes[] = {
	    {TEXT("Runtime"), true},
	    {TEXT("RuntimeNoCommandlet"), true},
	    {TEXT("RuntimeAndProgram"), true},
	    {TEXT("CookedOnly"), false},
	    {TEXT("UncookedOnly"), true},
	    {TEXT("Developer"), true},
	    {TEXT("DeveloperTool"), true},
	    {TEXT("Editor"), true},
	    {TEXT("EditorNoCommandlet"), true},
	    {TEXT("EditorAndProgram"), true},
	    {TEXT("Program"), false},
	    {TEXT("ServerOnly"), false},
	    {TEXT("ClientOnly"), true},
	    {TEXT("ClientOnlyNoCommandlet"), true},
	};

	// The index found is also the rank of the phase, which the load plan compares and sorts by, so
	// the table must stay in loading order. Case matters: "default" gives INDEX_NONE.
	int32 FindPhase(const FString& Name)
	{
		for (int32 Index = 0; Index < (int32)(sizeof(GLoadingPhases) / sizeof(GLoadingPhases[0])); ++Index)
		{
			if (Name.Equals(GLoadingPhases[Index], ESearchCase::CaseSensitive))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The pointer leads into the constant table, so it stays valid for the whole run; null means
	// the type is unknown.
	const FModuleType* FindModuleType(const FString& Name)
	{
		for (const FModuleType& Type : GModuleTypes)
		{
			if (Name.Equals(Type.Name, ESearchCase::CaseSensitive))
			{
				return &Type;
			}
		}
		return nullptr;
	}

	// Gives the JSON library's own word for the kind of value, such as "number" or "array", for
	// use in error messages.
	FString JsonType(const nlohmann::json& Value)
	{
		return FString::FromUtf8(std::string(Value.type_name()));
	}

	/** "3:20" for a byte offset into Text. */
	FString LineAndColumn(const std::string& Text, size_t Offset)
	{
		// Both counts start at 1, and columns count UTF-8 bytes rather than characters. In a text
		// of an opening brace, a line break, two spaces and an x, offset 4 is the x and gives 2:3.
		int32 Line = 1;
		int32 Column = 1;
		for (size_t Index = 0; Index < Offset && Index < Text.size(); ++Index)
		{
			if (Text[Index] == '\n')
			{
				++Line;
				Column = 1;
			}
			else
			{
				++Column;
			}
		}
		return FString::Printf(TEXT("%d:%d"), Line, Column);
	}

	// A missing optional key succeeds and leaves OutValue as it was, so the caller can put the
	// default there first. A key that is present must hold a string, even when it is optional;
	// null is refused too.
	bool ReadString(const nlohmann::json& Object, const char* Key, bool bRequired, FString& OutValue,
	    const FString& Where, FString& OutError)
	{
		const auto Found = Object.find(Key);
		if (Found == Object.end())
		{
			if (bRequired)
			{
				OutError = FString::Printf(TEXT("%s has no \"%s\""), *Where, *FString(Key));
			}
			return !bRequired;
		}
		if (!Found->is_string())
		{
			OutError =
			    FString::Printf(TEXT("%s: \"%s\" must be a string, not %s"), *Where, *FString(Key), *JsonType(*Found));
			return false;
		}
		OutValue = FString::FromUtf8(Found->get<std::string>());
		return true;
	}

	/** One entry of "Modules"; Where ("NAME.uproject: module 2") starts each error. */
	bool ReadModule(
	    const nlohmann::json& Entry, const FString& Where, FHostModuleDescriptor& OutModule, FString& OutError)
	{
		if (!Entry.is_object())
		{
			OutError = FString::Printf(TEXT("%s must be an object, not %s"), *Where, *JsonType(Entry));
			return false;
		}
		// Set before the reads, because ReadString leaves it alone when the entry has no
		// "LoadingPhase".
		OutModule.LoadingPhase = TEXT("Default");
		if (!ReadString(Entry, "Name", true, OutModule.Name, Where, OutError) ||
		    !ReadString(Entry, "Type", true, OutModule.Type, Where, OutError) ||
		    !ReadString(Entry, "LoadingPhase", false, OutModule.LoadingPhase, Where, OutError))
		{
			return false;
		}
		// The name becomes part of the library's file name and of the path to its build rules. A
		// slash or ".." in it could make those paths point into another folder.
		if (OutModule.Name.IsEmpty() || OutModule.Name.Contains(TEXT("/")) || OutModule.Name.Contains(TEXT("..")))
		{
			OutError = FString::Printf(TEXT("%s: \"%s\" is not a module name"), *Where, *OutModule.Name);
			return false;
		}
		// Type and phase are checked while the entry's position is still known, so the error can
		// say which module of the file is wrong.
		if (!FindModuleType(OutModule.Type))
		{
			OutError =
			    FString::Printf(TEXT("%s (%s): unknown module type \"%s\""), *Where, *OutModule.Name, *OutModule.Type);
			return false;
		}
		if (FindPhase(OutModule.LoadingPhase) == INDEX_NONE)
		{
			OutError = FString::Printf(
			    TEXT("%s (%s): unknown loading phase \"%s\""), *Where, *OutModule.Name, *OutModule.LoadingPhase);
			return false;
		}
		return true;
	}

	/** One entry of "Plugins"; Where ("NAME.uproject: plug-in 1") starts each error. */
	bool ReadPlugin(
	    const nlohmann::json& Entry, const FString& Where, FHostPluginReference& OutPlugin, FString& OutError)
	{
		if (!Entry.is_object())
		{
			OutError = FString::Printf(TEXT("%s must be an object, not %s"), *Where, *JsonType(Entry));
			return false;
		}
		if (!ReadString(Entry, "Name", true, OutPlugin.Name, Where, OutError))
		{
			return false;
		}
		const auto Enabled = Entry.find("Enabled");
		// "Enabled" has no default, and only a JSON boolean will do: 1 or "true" in quotes is
		// refused.
		if (Enabled == Entry.end() || !Enabled->is_boolean())
		{
			OutError = FString::Printf(TEXT("%s (%s): \"Enabled\" must be true or false"), *Where, *OutPlugin.Name);
			return false;
		}
		OutPlugin.bEnabled = Enabled->get<bool>();
		return true;
	}
}

namespace
{
	/** "TargetPlatforms": an array of names; the first decides the platform the game runs as by default. */
	bool ReadTargetPlatforms(
	    const nlohmann::json& Document, const FString& FileName, FHostProjectDescriptor& OutProject, FString& OutError)
	{
		// Starts from no targets and Linux, which is what remains when the key is missing or its
		// array is empty.
		OutProject.TargetPlatforms.Empty();
		OutProject.Platform = TEXT("Linux");
		const auto Targets = Document.find("TargetPlatforms");
		if (Targets == Document.end())
		{
			return true;
		}
		if (!Targets->is_array())
		{
			OutError = FString::Printf(
			    TEXT("%s: \"TargetPlatforms\" must be an array, not %s"), *FileName, *JsonType(*Targets));
			return false;
		}
		for (size_t Index = 0; Index < Targets->size(); ++Index)
		{
			const nlohmann::json& Entry = (*Targets)[Index];
			if (!Entry.is_string())
			{
				OutError = FString::Printf(TEXT("%s: target platform %d must be a string, not %s"), *FileName,
				    (int32)Index + 1, *JsonType(Entry));
				return false;
			}
			OutProject.TargetPlatforms.Add(FString::FromUtf8(Entry.get<std::string>()));
		}
		if (OutProject.TargetPlatforms.Num() > 0)
		{
			// Only the first target is translated. One that matches no known platform leaves
			// Platform empty, which is not an error yet: SelectHostPlatform refuses it unless
			// another platform is requested.
			OutProject.Platform = GetIniPlatformOfTarget(OutProject.TargetPlatforms[0]);
		}
		return true;
	}
}

// Strips at most one flavour from the end, then everything from an underscore on, and looks the
// rest up regardless of case. "WindowsNoEditor" becomes "Windows", and "Android_ASTCClient"
// becomes first "Android_ASTC", then "Android". The result is spelled as in the platform list, or
// is empty when the list has no such name.
FString GetIniPlatformOfTarget(const FString& TargetPlatform)
{
	// The cooked flavours of a platform ("WindowsNoEditor", "LinuxClient", "Android_ASTC") run as the platform.
	FString Platform = TargetPlatform;
	for (const TCHAR* Flavour : {TEXT("NoEditor"), TEXT("Client"), TEXT("Server")})
	{
		if (Platform.RemoveFromEnd(Flavour, ESearchCase::IgnoreCase))
		{
			break;
		}
	}
	int32 Underscore = INDEX_NONE;
	if (Platform.FindChar(TEXT('_'), Underscore))
	{
		Platform = Platform.Left(Underscore);
	}
	// The target name for 64-bit Windows differs from the ini name, so it is replaced before the
	// lookup.
	if (Platform.Equals(TEXT("Win64"), ESearchCase::IgnoreCase))
	{
		Platform = TEXT("Windows");
	}
	for (const FString& Known : FPlatformProperties::GetIniPlatformNames())
	{
		if (Known.Equals(Platform, ESearchCase::IgnoreCase))
		{
			return Known;
		}
	}
	return FString();
}

// Settles the platform after the project has been read. A request overrides the project's own
// choice and is stored in the list's spelling; without one, the platform found by
// ReadTargetPlatforms stands, unless it is empty. On failure the project is left unchanged.
bool SelectHostPlatform(FHostProjectDescriptor& InOutProject, const FString& Requested, FString& OutError)
{
	const FString Names = FString::Join(FPlatformProperties::GetIniPlatformNames(), TEXT(", "));
	if (!Requested.IsEmpty())
	{
		for (const FString& Known : FPlatformProperties::GetIniPlatformNames())
		{
			if (Known.Equals(Requested, ESearchCase::IgnoreCase))
			{
				InOutProject.Platform = Known;
				return true;
			}
		}
		OutError = FString::Printf(TEXT("--platform: \"%s\" is not a platform (one of %s)"), *Requested, *Names);
		return false;
	}
	if (InOutProject.Platform.IsEmpty())
	{
		OutError = FString::Printf(TEXT("%s: the first target platform, \"%s\", is not one the host can run as (%s): "
		                                "choose one with --platform"),
		    *InOutProject.ProjectFile,
		    InOutProject.TargetPlatforms.Num() > 0 ? *InOutProject.TargetPlatforms[0] : TEXT(""), *Names);
		return false;
	}
	return true;
}

// Fills modules, plug-ins and target platforms from the JSON text; FileName serves only to start
// the error messages. Reading stops at the first fault, when OutProject may already hold some
// entries, so callers should use it only after true. The folder, file and name fields are left to
// LoadHostProject.
bool ParseHostProject(
    const FString& Text, const FString& FileName, FHostProjectDescriptor& OutProject, FString& OutError)
{
	const std::string Utf8 = Text.ToUtf8();
	nlohmann::json Document;
	size_t FaultByte = 0;
	FString Fault;
	if (!FContentLoader::ParseJson(Utf8, Document, FaultByte, Fault))
	{
		// LineAndColumn takes an offset from 0, so one is taken off the fault's position. A
		// position of 0 is kept, since subtracting from the unsigned value would wrap and report
		// the end of the text.
		OutError = FString::Printf(
		    TEXT("%s:%s: not valid JSON: %s"), *FileName, *LineAndColumn(Utf8, FaultByte ? FaultByte - 1 : 0), *Fault);
		return false;
	}
	if (!Document.is_object())
	{
		OutError = FString::Printf(TEXT("%s: a .uproject is a JSON object, not %s"), *FileName, *JsonType(Document));
		return false;
	}
	OutProject.Modules.Empty();
	OutProject.Plugins.Empty();

	// A project without "Modules" is valid and simply has none; the same holds for "Plugins"
	// below.
	if (const auto Modules = Document.find("Modules"); Modules != Document.end())
	{
		if (!Modules->is_array())
		{
			OutError =
			    FString::Printf(TEXT("%s: \"Modules\" must be an array, not %s"), *FileName, *JsonType(*Modules));
			return false;
		}
		for (size_t Index = 0; Index < Modules->size(); ++Index)
		{
			FHostModuleDescriptor Module;
			// Entries are counted from 1 in messages, so the first one is "module 1".
			if (!ReadModule((*Modules)[Index], FString::Printf(TEXT("%s: module %d"), *FileName, (int32)Index + 1),
			        Module, OutError))
			{
				return false;
			}
			OutProject.Modules.Add(Module);
		}
	}

	if (const auto Plugins = Document.find("Plugins"); Plugins != Document.end())
	{
		if (!Plugins->is_array())
		{
			OutError =
			    FString::Printf(TEXT("%s: \"Plugins\" must be an array, not %s"), *FileName, *JsonType(*Plugins));
			return false;
		}
		for (size_t Index = 0; Index < Plugins->size(); ++Index)
		{
			FHostPluginReference Plugin;
			if (!ReadPlugin((*Plugins)[Index], FString::Printf(TEXT("%s: plug-in %d"), *FileName, (int32)Index + 1),
			        Plugin, OutError))
			{
				return false;
			}
			OutProject.Plugins.Add(Plugin);
		}
	}
	return ReadTargetPlatforms(Document, FileName, OutProject, OutError);
}

int32 FindHostLoadingPhase(const FString& Name)
{
	return FindPhase(Name);
}

// Gives two answers: the return value says whether the type exists, and bOutLoadedByHost whether
// the host loads it. "Program" returns true with false, while an unknown name gives false for
// both.
bool FindHostModuleType(const FString& Name, bool& bOutLoadedByHost)
{
	const FModuleType* Type = FindModuleType(Name);
	bOutLoadedByHost = Type && Type->bLoadedByHost;
	return Type != nullptr;
}

// Keeps the entries in file order and does not merge repeated keys, so the reader decides which
// one counts. Entries ahead of the first header have an empty section. Lines without "=" give no
// entry but are still counted, so line numbers match the file.
TArray<FHostIniEntry> ParseHostIni(const FString& Text)
{
	TArray<FHostIniEntry> Entries;
	const std::u16string_view Source = Text.GetView();
	FString Section;
	int32 LineNumber = 0;
	size_t Begin = 0;
	// Equality is allowed so that the text after a last line break is also taken as a line. For
	// "a=1" and a line break, Begin goes from 0 to 4, the size, reads an empty line there, and
	// ends the loop at 5.
	while (Begin <= Source.size())
	{
		size_t End = Source.find(TEXT('\n'), Begin);
		if (End == std::u16string_view::npos)
		{
			End = Source.size();
		}
		++LineNumber;
		const FString Line = FString(Source.substr(Begin, End - Begin)).TrimStartAndEnd();
		Begin = End + 1;
		if (Line.IsEmpty() || Line.StartsWith(TEXT(";")) || Line.StartsWith(TEXT("#")))
		{
			continue;
		}
		if (Line.StartsWith(TEXT("[")))
		{
			// A header without its closing bracket names no section a reader looks for.
			Section = Line.EndsWith(TEXT("]")) ? Line.Mid(1, Line.Len() - 2) : Line;
			continue;
		}
		FString Key;
		FString Value;
		if (Line.Split(TEXT("="), &Key, &Value))
		{
			Entries.Add({Section, Key.TrimStartAndEnd(), Value.TrimStartAndEnd(), LineNumber});
		}
	}
	return Entries;
}

// Changes only the two resolution fields. A side the file does not set keeps the value it came
// with, and if a key is repeated the later entry wins.
bool ParseHostGameUserSettings(
    const FString& Text, const FString& FileName, FHostProjectDescriptor& InOutProject, FString& OutError)
{
	for (const FHostIniEntry& Entry : ParseHostIni(Text))
	{
		if (!Entry.Section.Equals(TEXT("/Script/Engine.GameUserSettings"), ESearchCase::IgnoreCase))
		{
			continue;
		}
		// Points at the field the key sets, so both sides share the check below; every other key
		// gives null and is passed over.
		int32* Target = Entry.Key.Equals(TEXT("ResolutionSizeX"), ESearchCase::IgnoreCase)   ? &InOutProject.ResolutionX
		                : Entry.Key.Equals(TEXT("ResolutionSizeY"), ESearchCase::IgnoreCase) ? &InOutProject.ResolutionY
		                                                                                     : nullptr;
		if (!Target)
		{
			continue;
		}
		const FString& Value = Entry.Value;
		// Text that is not a whole number becomes 0, so the range test below also refuses "1280.5"
		// or an empty value. Reading 64 bits matters: 4294968576 would turn into an acceptable
		// 1280 if cut to 32.
		const int64 Number = Value.IsNumeric() && !Value.Contains(TEXT(".")) ? FCString::Atoi64(*Value) : 0;
		if (Number < 1 || Number > 16384)
		{
			OutError = FString::Printf(TEXT("%s:%d: %s must be a whole number of pixels from 1 to 16384, not \"%s\""),
			    *FileName, Entry.Line, *Entry.Key, *Value);
			return false;
		}
		*Target = (int32)Number;
	}
	// A snapshot draws the whole window in memory and encodes it as a picture: the picture limits hold here too.
	const int64 Pixels = (int64)InOutProject.ResolutionX * InOutProject.ResolutionY;
	// Each side may pass its own limit and the window still be too large: 16384 by 16384 is
	// 268435456 pixels. The test also runs when the file sets one side or neither, using the
	// values already there.
	if (Pixels > MaxHostWindowPixels)
	{
		OutError =
		    FString::Printf(TEXT("%s: a game window of %dx%d is %lld pixels; at most %lld (64 megapixels) can be "
		                         "drawn and snapshotted"),
		        *FileName, InOutProject.ResolutionX, InOutProject.ResolutionY, (long long)Pixels,
		        (long long)MaxHostWindowPixels);
		return false;
	}
	return true;
}

namespace
{
	/** A .uproject or .ini file read whole, within the limit a project's own files keep to. */
	bool ReadProjectFile(const FString& File, FString& OutText, FString& OutError)
	{
		FString Reason;
		if (!FFileHelper::LoadFileToStringWithin(OutText, *File, MaxHostProjectFileBytes, Reason))
		{
			OutError = FString::Printf(TEXT("%s: cannot read the file: %s"), *File, *Reason);
			return false;
		}
		return true;
	}
}

namespace
{
	// Linux file names are bytes that need not be valid UTF-8, so they are tested before being
	// turned into engine strings.
	bool IsUtf8Name(const std::string& Name)
	{
		return FString::IsValidUtf8(Name.data(), Name.size());
	}

	/** Why there is no project folder at Dir, the absolute form of ProjectDir as given. */
	FString DescribeNoProjectFolder(const FString& ProjectDir, const std::string& Dir,
	    const std::filesystem::file_status& Status, const std::error_code& Error)
	{
		// Tested first because LoadHostProject refuses such a path even when the folder exists;
		// the later messages would then be misleading.
		if (!IsUtf8Name(Dir))
		{
			// The folder given may be relative to a current folder whose name is the one at fault.
			return FString::Printf(
			    TEXT("%s: the project folder's path is not valid UTF-8, and the engine's paths are Unicode text: %s"),
			    *ProjectDir, *FString::FromUtf8Escaped(Dir));
		}
		if (Error && Error.value() == ENAMETOOLONG)
		{
			return FString::Printf(
			    TEXT("%s: the path is too long for the system (%s)"), *ProjectDir, *FString::FromUtf8(Error.message()));
		}
		// Something is there, but LoadHostProject found it not to be a directory, such as when the
		// .uproject file itself is given. If the absolute path could not be formed, Status is
		// empty and this test fails.
		if (std::filesystem::exists(Status))
		{
			return FString::Printf(
			    TEXT("%s: not a folder; give the project folder, which holds NAME.uproject"), *ProjectDir);
		}
		return FString::Printf(TEXT("%s: no project folder there"), *ProjectDir);
	}
}

// Finds the folder, picks its one .uproject file, parses it, then applies the window size from the
// project's settings. All of it goes into a local descriptor that is copied out at the very end,
// so a failure leaves OutProject as it was. The platform may still be empty afterwards, which
// SelectHostPlatform deals with.
bool LoadHostProject(const FString& ProjectDir, FHostProjectDescriptor& OutProject, FString& OutError)
{
	namespace fs = std::filesystem;
	std::error_code Error;
	const fs::path Dir = fs::absolute(fs::path(ProjectDir.ToUtf8()), Error).lexically_normal();
	// The folder is only examined if its absolute path could be formed; otherwise the first error
	// is kept for the message.
	const fs::file_status Status = Error ? fs::file_status() : fs::status(Dir, Error);
	if (!IsUtf8Name(Dir.string()) || !fs::is_directory(Status))
	{
		OutError = DescribeNoProjectFolder(ProjectDir, Dir.string(), Status, Error);
		return false;
	}
	TArray<FString> Candidates;
	// The error_code forms report a failed listing without throwing. Such a failure ends the loop,
	// and the check after it keeps a partial list from being used.
	for (fs::directory_iterator It(Dir, Error), End; !Error && It != End; It.increment(Error))
	{
		// A folder whose name ends in .uproject is not a candidate.
		if (It->path().extension() == ".uproject" && It->is_regular_file(Error))
		{
			const std::string Name = It->path().filename().string();
			if (!IsUtf8Name(Name))
			{
				OutError =
				    FString::Printf(TEXT("%s: the project file %s has a name that is not valid UTF-8: rename it"),
				        *ProjectDir, *FString::FromUtf8Escaped(Name));
				return false;
			}
			Candidates.Add(FString::FromUtf8(Name));
		}
	}
	if (Error)
	{
		OutError =
		    FString::Printf(TEXT("%s: cannot list the folder (%s)"), *ProjectDir, *FString::FromUtf8(Error.message()));
		return false;
	}
	// The system lists a folder in no fixed order; sorting makes the order of candidates the same
	// on each run.
	std::sort(Candidates.begin(), Candidates.end(),
	    [](const FString& A, const FString& B) { return A.GetView() < B.GetView(); });
	FString FolderName = FString::FromUtf8(Dir.filename().string());
	// A path ending in a slash has an empty last part, so the name comes from its parent: for
	// "/work/Course/" that is "/work/Course", which gives "Course".
	if (FolderName.IsEmpty())
	{
		FolderName = FString::FromUtf8(Dir.parent_path().filename().string());
	}
	FString Chosen;
	if (Candidates.Num() == 1)
	{
		Chosen = Candidates[0];
	}
	else if (Candidates.Num() > 1)
	{
		// Several: the engine's convention names the project after its folder.
		for (const FString& Candidate : Candidates)
		{
			// With Course.uproject and Old.uproject in a folder named Course, the first is chosen.
			// In a folder named Lessons neither would match, and the error below asks for
			// Lessons.uproject.
			if (Candidate.Equals(FolderName + TEXT(".uproject"), ESearchCase::CaseSensitive))
			{
				Chosen = Candidate;
			}
		}
		if (Chosen.IsEmpty())
		{
			OutError = FString::Printf(TEXT("%s: %d .uproject files and none is named %s.uproject"), *ProjectDir,
			    Candidates.Num(), *FolderName);
			return false;
		}
	}
	else
	{
		// The folder exists but holds no candidate, so the message differs from the one for a
		// missing folder.
		OutError = FString::Printf(TEXT("%s: no .uproject file in the project folder"), *ProjectDir);
		return false;
	}

	const fs::path File = Dir / Chosen.ToUtf8();
	FString ProjectText;
	if (!ReadProjectFile(FString::FromUtf8(File.string()), ProjectText, OutError))
	{
		return false;
	}
	FHostProjectDescriptor Project;
	std::string DirText = Dir.string();
	// ProjectDir always ends in exactly the slash it has or the one added here, so a relative path
	// can be appended directly.
	if (DirText.empty() || DirText.back() != '/')
	{
		DirText += '/';
	}
	Project.ProjectDir = FString::FromUtf8(DirText);
	Project.ProjectFile = FString::FromUtf8(File.string());
	// Takes off the nine characters of ".uproject", so "Course.uproject" gives "Course".
	Project.ProjectName = Chosen.LeftChop(9);
	// ProjectFile has to be set by now, because it is the file name that the parser's messages
	// start with.
	if (!ParseHostProject(ProjectText, Project.ProjectFile, Project, OutError))
	{
		return false;
	}
	const fs::path Settings = Dir / "Config" / "DefaultGameUserSettings.ini";
	// Anything of that name is read: a folder or a device there is an error, not a project without settings.
	if (fs::exists(fs::symlink_status(Settings, Error)))
	{
		// The status is taken without following links, so a link to a missing file also counts as
		// present and is reported when it cannot be read.
		const FString SettingsFile = FString::FromUtf8(Settings.string());
		FString SettingsText;
		if (!ReadProjectFile(SettingsFile, SettingsText, OutError) ||
		    !ParseHostGameUserSettings(SettingsText, SettingsFile, Project, OutError))
		{
			return false;
		}
	}
	// The only write to OutProject, made once the project file and any settings have been
	// accepted.
	OutProject = Project;
	return true;
}
