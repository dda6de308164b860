// Loading /Game packages from the boundary's JSON .uasset files; property values are read in PropertyImport.cpp.
#include "UObject/ContentLoader.h"

#include "UObject/ObjectPrivate.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

namespace
{
	// Name of an asset class to the function that builds it, filled by RegisterFactory and read by
	// LoadContentPackage. The map is made on first use and not destroyed, so it works for callers
	// that run during static initialisation or exit.
	TMap<FString, FContentFactoryFunc>& Factories()
	{
		static TMap<FString, FContentFactoryFunc>* Map = new TMap<FString, FContentFactoryFunc>();
		return *Map;
	}

	// Packages that loaded without errors. The pointers stay valid because LoadContentPackage puts
	// each package in the root set before adding it here; UnloadAllContent takes them out again
	// and empties the list.
	TArray<UPackage*>& LoadedPackages()
	{
		static TArray<UPackage*>* List = new TArray<UPackage*>();
		return *List;
	}

	FString JsonTypeName(const nlohmann::json& Json)
	{
		return FString(Json.type_name());
	}

	void LineAndColumn(const std::string& Text, size_t ByteOffset, int32& OutLine, int32& OutColumn)
	{
		OutLine = 1;
		OutColumn = 1;
		for (size_t Index = 0; Index < Text.size() && Index + 1 < ByteOffset; ++Index)
		{
			if (Text[Index] == '\n')
			{
				++OutLine;
				OutColumn = 1;
			}
			else
			{
				++OutColumn;
			}
		}
	}

	/** Splits "/Game/Dir/Asset.Object" (or without ".Object") into package and object names. */
	void SplitObjectPath(const FString& Path, FString& OutPackage, FString& OutObject)
	{
		FString Clean = Path;
		int32 Quote = INDEX_NONE;
		// A reference may be written as Class'path'. For "Foo'/Game/A.B'" the first quote is at 3
		// and the length is 14, so Mid(4, 9) keeps "/Game/A.B".
		if (Clean.FindChar(TEXT('\''), Quote) && Clean.EndsWith(TEXT("'")))
		{
			Clean = Clean.Mid(Quote + 1, Clean.Len() - Quote - 2);
		}
		int32 LastSlash = INDEX_NONE;
		Clean.FindLastChar(TEXT('/'), LastSlash);
		// The search starts behind the last slash, so a dot in a directory name does not end the
		// package name: "/Game/V1.2/Icon" is package "/Game/V1.2/Icon" with object "Icon". Without
		// any slash LastSlash is -1 and the search starts at 0.
		const int32 Dot = Clean.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, LastSlash + 1);
		if (Dot != INDEX_NONE)
		{
			OutPackage = Clean.Left(Dot);
			// What follows the first dot is kept whole, so "Icon:Part" stays one object path,
			// which FindInPackage resolves step by step.
			OutObject = Clean.RightChop(Dot + 1);
		}
		else
		{
			OutPackage = Clean;
			OutObject = FPaths::GetCleanFilename(Clean);
		}
	}

	// Searches without a class on purpose of the result: an object of the wrong type is still
	// returned, and StaticLoadObject can then report the type mismatch rather than a missing
	// object.
	UObject* FindInPackage(UPackage* Package, const FString& ObjectName)
	{
		return StaticFindObject(nullptr, Package, *ObjectName);
	}

	/** Moves an object out of its name's way, so the name can be used again at once. */
	void RenameOutOfTheWay(UObject* Object)
	{
		// The name hash is keyed by outer and name, so the object must leave it under the old name
		// before the name changes, and join it again under the new one. In another order the old
		// entry would stay behind, pointing at the object.
		UObjectPrivate::RemoveFromNameHash(Object);
		Object->SetNamePrivate(MakeUniqueObjectName(
		    Object->GetOuter(), Object->GetClass(), FName(*(FString(TEXT("FAILED_")) + Object->GetName()))));
		UObjectPrivate::AddToNameHash(Object);
	}

	/**
	 * Nothing half-made stays findable: what a failed load made leaves the root set, is marked for
	 * destruction and is renamed, so a later load of the same path starts afresh.
	 */
	void DiscardFailedPackage(UPackage* Package)
	{
		Package->RemoveFromRoot();
		// An empty LoadedFromFile tells LoadContentPackage that the package is not loaded, so it
		// cannot be handed out as a finished one.
		Package->LoadedFromFile.Empty();
		TArray<UObject*> Inner;
		UObjectPrivate::GetObjectsWithOuter(Package, Inner);
		for (UObject* Object : Inner)
		{
			Object->RemoveFromRoot();
			// The mark alone would not hide the object, since FindInNameHash still returns objects
			// pending kill; hence the rename that follows.
			Object->MarkPendingKill();
			RenameOutOfTheWay(Object);
		}
		Package->MarkPendingKill();
		// The package goes last. Its inner objects are hashed by the pointer to their outer, not
		// by its name, so renaming it leaves their entries valid.
		RenameOutOfTheWay(Package);
	}

	/**
	 * The editor on Linux finds a file whose name differs only in letter case when the exact name is
	 * missing: each part of the path below Content is matched ignoring case, the exact spelling first
	 * and otherwise the first such name in byte order. Empty when some part has no match at all.
	 */
	FString FindContentFileIgnoringCase(const FString& FilePath)
	{
		const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
		FString Relative = FilePath;
		// Only paths under the content directory are searched; for anything else the result is
		// empty, and the caller keeps the path it had.
		if (!Relative.RemoveFromStart(ContentDir, ESearchCase::CaseSensitive))
		{
			return FString();
		}
		TArray<FString> Parts;
		Relative.ParseIntoArray(Parts, TEXT("/"), true);
		FString Found = ContentDir;
		for (int32 Index = 0; Index < Parts.Num(); ++Index)
		{
			const bool bLast = Index == Parts.Num() - 1;
			TArray<FString> Names;
			// Parts before the last must be directories and the last a file, so a directory named
			// like the asset is not taken for it.
			IFileManager::Get().FindFiles(Names, *(Found / TEXT("*")), bLast, !bLast);
			Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
			const FString* Match = Names.FindByPredicate(
			    [&Parts, Index](const FString& Name) { return Name.Equals(Parts[Index], ESearchCase::CaseSensitive); });
			// The choice is made part by part without going back: once a directory is picked, the
			// rest of the path is looked for in that one alone, even if another spelling of the
			// directory exists beside it.
			if (!Match)
			{
				Match = Names.FindByPredicate([&Parts, Index](const FString& Name)
				    { return Name.Equals(Parts[Index], ESearchCase::IgnoreCase); });
			}
			if (!Match)
			{
				return FString();
			}
			Found = Found / *Match;
		}
		return Found;
	}

	// Names of the packages whose loading has begun but not ended, the innermost last. Loading one
	// asset can ask for another, so there may be several.
	TArray<FString>& PackagesBeingLoaded()
	{
		static TArray<FString> Packages;
		return Packages;
	}

	/** Keeps a package on the list of those being loaded while it lives. */
	struct FLoadingScope
	{
		explicit FLoadingScope(const FString& PackageName) { PackagesBeingLoaded().Add(PackageName); }
		// Removes the last entry without looking at its name. This holds because scopes are local
		// variables and end in the reverse order of their creation, also when an exception passes
		// through.
		~FLoadingScope() { PackagesBeingLoaded().RemoveAt(PackagesBeingLoaded().Num() - 1); }
	};

	// Returns the package for a /Game name, loading its file if needed, or null after logging why.
	// Faults of the file itself (missing, not UTF-8, not JSON) return before any object is made.
	// Later faults are gathered in the context, and the half-made package is discarded before they
	// are logged.
	UPackage* LoadContentPackage(const FString& PackageName)
	{
		if (UPackage* Existing = (UPackage*)StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(*PackageName)))
		{
			// LoadedFromFile is set before the asset is built, so a package that is still being
			// loaded is returned here too. That ends a cycle: if A refers to B and B back to A,
			// the second request for A gets the unfinished package instead of starting over.
			if (!Existing->LoadedFromFile.IsEmpty())
			{
				return Existing;
			}
		}
		FString FilePath = FContentLoader::PackageNameToFilename(PackageName);
		if (FilePath.IsEmpty())
		{
			UE_LOG(LogUObject, Warning, TEXT("'%s' is not a content path: only /Game/... packages load from files"),
			    *PackageName);
			return nullptr;
		}
		// A negative size means there is no such file. Only then are the directories listed for
		// another spelling, so the usual load skips that cost.
		if (IFileManager::Get().FileSize(*FilePath) < 0)
		{
			const FString OtherCase = FindContentFileIgnoringCase(FilePath);
			// If no other spelling exists the original path stays, so the message below names the
			// file that was asked for.
			FilePath = OtherCase.IsEmpty() ? FilePath : OtherCase;
		}
		TArray<uint8> Bytes;
		FString Reason;
		if (!FFileHelper::LoadFileToArrayWithin(Bytes, *FilePath, FContentLoader::MaxAssetFileBytes, Reason))
		{
			// A missing file is a warning, while a file that exists but cannot be read within the
			// size limit is an error. The two are told apart by the exact reason text, so this
			// string must match the one LoadFileToArrayWithin gives.
			if (Reason == TEXT("no such file"))
			{
				UE_LOG(LogUObject, Warning, TEXT("Cannot load '%s': no asset file %s"), *PackageName, *FilePath);
			}
			else
			{
				UE_LOG(LogUObject, Error, TEXT("Cannot load '%s': %s: %s"), *PackageName, *FilePath, *Reason);
			}
			return nullptr;
		}
		std::string Utf8((const char*)Bytes.GetData(), (size_t)Bytes.Num());
		// The text now has its own copy, so the raw bytes are released before parsing needs much
		// more memory.
		Bytes.Empty();
		// Read as text, bytes that are no UTF-8 would become U+FFFD: a path in them would name another file.
		FString BadLine;
		// The line number doubles as the result: 0 means every line is valid.
		if (const int32 BadLineNumber = FFileHelper::FindLineNotUtf8(Utf8, BadLine))
		{
			UE_LOG(LogUObject, Error, TEXT("%s:%d: malformed asset: the line is not valid UTF-8: %s"), *FilePath,
			    BadLineNumber, *BadLine);
			return nullptr;
		}
		nlohmann::json Document;
		size_t FaultByte = 0;
		FString Fault;
		bool bParsed = false;
		try
		{
			bParsed = FContentLoader::ParseJson(Utf8, Document, FaultByte, Fault);
		}
		catch (const std::bad_alloc&)
		{
			// An asset takes several times its size while it is parsed.
			UE_LOG(LogUObject, Error, TEXT("Cannot load '%s': %s: out of memory parsing its %lld bytes"), *PackageName,
			    *FilePath, (long long)Utf8.size());
			return nullptr;
		}
		if (!bParsed)
		{
			int32 Line = 0;
			int32 Column = 0;
			LineAndColumn(Utf8, FaultByte, Line, Column);
			UE_LOG(LogUObject, Error, TEXT("%s:%d:%d: malformed asset: %s"), *FilePath, Line, Column, *Fault);
			return nullptr;
		}
		// From here on the package counts as being loaded, until this function returns by
		// whichever path. StaticLoadObject asks for this so as not to warn about objects that are
		// not made yet.
		const FLoadingScope Loading(PackageName);
		FContentLoadContext Context;
		Context.FilePath = FilePath;
		Context.PackageName = PackageName;
		// The asset takes the last part of the package name: "/Game/UI/Icon" holds the object
		// "Icon", which is also what SplitObjectPath assumes when a path names no object.
		Context.AssetName = FPaths::GetCleanFilename(PackageName);
		// The context points at this local document, so it must not be used after this function
		// returns.
		Context.Document = &Document;
		// The order of the tests matters: contains and the lookup by key are meaningful only once
		// the document is known to be an object.
		if (!Document.is_object() || !Document.contains("Class") || !Document["Class"].is_string())
		{
			Context.Error(TEXT("the asset has no \"Class\" string naming what it holds"));
		}
		else
		{
			FString ClassName = FString::FromUtf8(Document["Class"].get<std::string>());
			// "/Script/MediaAssets.MediaPlayer" and "MediaPlayer" both name the class.
			FString Short;
			if (ClassName.Split(TEXT("."), nullptr, &Short, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
			{
				ClassName = Short;
			}
			// This may return a package that already exists under the name but was not loaded from
			// a file; the asset is then added to it.
			Context.Package = CreatePackage(*PackageName);
			Context.Package->LoadedFromFile = FilePath;
			// The package is rooted while its content is built, so a garbage collection in between
			// does not take it.
			Context.Package->AddToRoot();
			UObject* Asset = nullptr;
			// A registered factory wins over a native class of the same name. Other native classes
			// need no factory: they are created and filled from "Properties".
			if (const FContentFactoryFunc* Factory = Factories().Find(ClassName))
			{
				Asset = (*Factory)(Context);
			}
			else if (UClass* NativeClass = (UClass*)StaticFindObject(UClass::StaticClass(), ANY_PACKAGE, *ClassName))
			{
				Asset = FContentLoader::CreateObjectWithProperties(Context, NativeClass);
			}
			else
			{
				Context.Error(FString::Printf(TEXT("unknown asset class \"%s\""), *ClassName));
			}
			// An asset that came with errors is thrown away as a whole. A factory that returns
			// null should also call Context.Error, because the messages logged below are the only
			// account of why the load failed.
			if (Asset && Context.Errors.Num() == 0)
			{
				Asset->AddToRoot();
				Asset->SetFlags(RF_Public | RF_Standalone | RF_WasLoaded | RF_LoadCompleted);
				LoadedPackages().Add(Context.Package);
				return Context.Package;
			}
			DiscardFailedPackage(Context.Package);
		}
		for (const FString& Message : Context.Errors)
		{
			UE_LOG(LogUObject, Error, TEXT("%s"), *Message);
		}
		return nullptr;
	}
}

namespace
{
	/** Reads a document only to learn where the parser stops: the JSON library's range errors carry no place. */
	struct FJsonFaultFinder : nlohmann::json_sax<nlohmann::json>
	{
		size_t Byte = 0;

		// Every value is accepted and dropped; returning true tells the parser to go on. So the
		// second pass builds no document and stops only at the fault.
		bool null() override { return true; }
		bool boolean(bool) override { return true; }
		bool number_integer(number_integer_t) override { return true; }
		bool number_unsigned(number_unsigned_t) override { return true; }
		bool number_float(number_float_t, const string_t&) override { return true; }
		bool string(string_t&) override { return true; }
		bool binary(binary_t&) override { return true; }
		bool start_object(std::size_t) override { return true; }
		bool key(string_t&) override { return true; }
		bool end_object() override { return true; }
		bool start_array(std::size_t) override { return true; }
		bool end_array() override { return true; }
		bool parse_error(std::size_t Position, const std::string&, const nlohmann::detail::exception&) override
		{
			// Returning false ends the parse, so Byte keeps the place of the first fault.
			Byte = Position;
			return false;
		}
	};

	/** Where nesting first goes deeper than the limit (an offset counted from 1), or 0 when it never does. */
	size_t FindTooDeepNesting(const std::string& Text, int32 Limit)
	{
		int32 Depth = 0;
		bool bInString = false;
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			const char Character = Text[Index];
			// Brackets inside strings are text and must not count. The character after a backslash
			// is skipped, so an escaped quote does not end the string.
			if (bInString)
			{
				if (Character == '\\')
				{
					++Index;
				}
				else if (Character == '"')
				{
					bInString = false;
				}
			}
			else if (Character == '"')
			{
				bInString = true;
			}
			else if (Character == '[' || Character == '{')
			{
				if (++Depth > Limit)
				{
					return Index + 1;
				}
			}
			else if ((Character == ']' || Character == '}') && Depth > 0)
			{
				--Depth;
			}
		}
		return 0;
	}

	/** "[json.exception.parse_error.101] parse error at line 1, column 45: syntax error ...": the part after the place.
	 */
	FString JsonFaultText(const std::string& What)
	{
		std::string Fault = What;
		// Each cut is made only if its marker is there, so a message of another shape passes
		// through unchanged. Range errors carry no "column", so they lose just the bracketed
		// prefix.
		if (Fault.compare(0, 1, "[") == 0 && Fault.find("] ") != std::string::npos)
		{
			Fault = Fault.substr(Fault.find("] ") + 2);
		}
		const size_t Place = Fault.find("column ");
		if (Place != std::string::npos && Fault.find(": ", Place) != std::string::npos)
		{
			Fault = Fault.substr(Fault.find(": ", Place) + 2);
		}
		return FString::FromUtf8(Fault);
	}
}

const TArray<FString>& FContentLoader::GetPackagesBeingLoaded()
{
	return PackagesBeingLoaded();
}

// Parses the text or says what is wrong and where, the place being a byte counted from 1. On
// failure the document is null; on success OutByte and OutFault are not touched. Running out of
// memory is not caught here and reaches the caller, which handles it.
bool FContentLoader::ParseJson(const std::string& Text, nlohmann::json& OutDocument, size_t& OutByte, FString& OutFault)
{
	// Checked before parsing: what is read later walks the document recursively.
	if (const size_t TooDeep = FindTooDeepNesting(Text, MaxJsonDepth))
	{
		OutByte = TooDeep;
		OutFault = FString::Printf(TEXT("arrays and objects nested deeper than %d levels"), MaxJsonDepth);
		return false;
	}
	try
	{
		OutDocument = nlohmann::json::parse(Text);
		return true;
	}
	catch (const nlohmann::json::parse_error& Error)
	{
		OutByte = Error.byte;
		OutFault = JsonFaultText(Error.what());
	}
	catch (const nlohmann::json::exception& Error)
	{
		// A number beyond a double's range ("1e400") is the only other fault the parser raises.
		FJsonFaultFinder Finder;
		// Parses the same text a second time just to find the position, a cost paid only for a
		// faulty file.
		nlohmann::json::sax_parse(Text, &Finder);
		OutByte = Finder.Byte;
		// Error 406 is the library's number overflow. "number overflow parsing '1e400'" loses its
		// first words, and the message reads "a number beyond the range of a double: '1e400'".
		OutFault = Error.id == 406
		               ? FString::Printf(TEXT("a number beyond the range of a double: %s"),
		                     *JsonFaultText(Error.what()).Replace(TEXT("number overflow parsing "), TEXT("")))
		               : JsonFaultText(Error.what());
	}
	OutDocument = nlohmann::json();
	return false;
}

// Collects rather than logs, so one load can report all its faults together. Any entry here makes
// LoadContentPackage reject the asset, so mere warnings must not go through this method.
void FContentLoadContext::Error(const FString& Message)
{
	Errors.Add(FString::Printf(TEXT("%s: %s"), *FilePath, *Message));
}

void FContentLoader::RegisterFactory(const FString& ClassName, FContentFactoryFunc Factory)
{
	// Registering a class name again replaces its earlier factory.
	Factories().Add(ClassName, Factory);
}

FString FContentLoader::PackageNameToFilename(const FString& PackageName)
{
	FString Relative = PackageName;
	// Names outside /Game/, the bare prefix, and names with a backslash or ".." give an empty
	// result, which callers take as "not a content path". The ".." is refused wherever it stands,
	// so "/Game/A..B" fails too.
	if (!Relative.RemoveFromStart(TEXT("/Game/"), ESearchCase::CaseSensitive) || Relative.IsEmpty() ||
	    Relative.Contains(TEXT("..")) || Relative.Contains(TEXT("\\")))
	{
		return FString();
	}
	// "/Game/UI/Icon" becomes "UI/Icon" below the full content directory. The slash operator binds
	// tighter than the plus, so the extension is joined to the name without a separator.
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()) / Relative + TEXT(".uasset");
}

// Destroys nothing itself: it takes the loaded packages and the objects directly inside them out
// of the root set, so they no longer stay alive on that account.
void FContentLoader::UnloadAllContent()
{
	for (UPackage* Package : LoadedPackages())
	{
		if (!IsValid(Package))
		{
			continue;
		}
		Package->RemoveFromRoot();
		// Without this LoadContentPackage would go on treating the package as loaded.
		Package->LoadedFromFile.Empty();
		TArray<UObject*> Inner;
		UObjectPrivate::GetObjectsWithOuter(Package, Inner);
		for (UObject* Object : Inner)
		{
			Object->RemoveFromRoot();
		}
	}
	LoadedPackages().Empty();
}

UObject* FContentLoader::CreateObjectWithProperties(FContentLoadContext& Context, UClass* Class)
{
	// Tested here although object creation refuses abstract classes as well, because this message
	// names the asset file and is counted among the load's errors.
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		Context.Error(FString::Printf(TEXT("class %s is abstract and cannot be an asset"), *Class->GetName()));
		return nullptr;
	}
	UObject* Object = NewObject<UObject>(Context.Package, Class, FName(*Context.AssetName), RF_Public | RF_Standalone);
	if (!Object)
	{
		Context.Error(FString::Printf(TEXT("cannot create an object of class %s"), *Class->GetName()));
		return nullptr;
	}
	const nlohmann::json& Document = *Context.Document;
	if (Document.contains("Properties"))
	{
		// The result is not looked at: failures are already in Context.Errors, and
		// LoadContentPackage discards the object because of them.
		ImportProperties(Object, Document["Properties"], Context);
	}
	return Object;
}

bool FContentLoader::ImportProperties(UObject* Object, const nlohmann::json& Properties, FContentLoadContext& Context)
{
	if (!Properties.is_object())
	{
		Context.Error(FString::Printf(TEXT("\"Properties\" must be an object, not %s"), *JsonTypeName(Properties)));
		return false;
	}
	bool bOk = true;
	// A bad property does not end the loop, so one load reports every wrong one. The JSON library
	// keeps keys sorted, so properties are set in key order, not in the order of the file.
	for (auto It = Properties.begin(); It != Properties.end(); ++It)
	{
		const FString Name = FString::FromUtf8(It.key());
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Name));
		if (!Property)
		{
			Context.Error(FString::Printf(TEXT("%s has no property \"%s\""), *Object->GetClass()->GetName(), *Name));
			bOk = false;
			continue;
		}
		FString Error;
		TArray<FString> MissingReferences;
		if (!ImportPropertyValue(
		        Property, Property->ContainerPtrToValuePtr<void>(Object), It.value(), Error, &MissingReferences))
		{
			Context.Error(FString::Printf(TEXT("property \"%s\": %s"), *Name, *Error));
			bOk = false;
		}
		// A reference that cannot be resolved is a warning, kept apart from Context.Errors: the
		// asset still loads without it.
		for (const FString& Missing : MissingReferences)
		{
			UE_LOG(LogUObject, Warning, TEXT("%s: property \"%s\": %s; the reference is left empty"), *Context.FilePath,
			    *Name, *Missing);
		}
	}
	return bOk;
}

// Finds an object by path, loading its package first if the path lies under /Game/. Returns null,
// not an error, for a name that cannot be found or has the wrong class; a null Class accepts any
// object.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
    UPackageMap* Sandbox, bool bAllowObjectReconciliation, const FLinkerInstancingContext* InstancingContext)
{
	if (!Name || !*Name)
	{
		UE_LOG(LogUObject, Warning, TEXT("Cannot load an object without a name"));
		return nullptr;
	}
	FString PackageName;
	FString ObjectName;
	if (InOuter)
	{
		// With an outer, the name is first tried as relative to it; if that fails it is read as a
		// full path.
		if (UObject* Found = StaticFindObject(Class, InOuter, Name))
		{
			return Found;
		}
	}
	SplitObjectPath(FString(Name), PackageName, ObjectName);
	UObject* Result = nullptr;
	if (PackageName.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive))
	{
		if (UPackage* Package = LoadContentPackage(PackageName))
		{
			Result = FindInPackage(Package, ObjectName);
			// A package still being loaded has not made its objects yet: whoever named it reports the cycle.
			if (!Result && !PackagesBeingLoaded().Contains(PackageName))
			{
				UE_LOG(
				    LogUObject, Warning, TEXT("%s holds no object named '%s'"), *Package->LoadedFromFile, *ObjectName);
			}
		}
	}
	else
	{
		// Native types: "/Script/Module.Name".
		Result = StaticFindObject(nullptr, nullptr, Name);
	}
	// Checked once for both branches, since neither search above was limited to the class.
	if (Result && Class && !Result->IsA(Class))
	{
		UE_LOG(LogUObject, Warning, TEXT("'%s' is a %s, not a %s"), Name, *Result->GetClass()->GetName(),
		    *Class->GetName());
		return nullptr;
	}
	return Result;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
    UPackageMap* Sandbox)
{
	// Two checks in turn: StaticLoadObject makes sure that the result is a class, and the test
	// below that it derives from BaseClass. A null BaseClass accepts any class.
	UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox));
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		UE_LOG(LogUObject, Warning, TEXT("'%s' is not a child of %s"), Name, *BaseClass->GetName());
		return nullptr;
	}
	return Class;
}
