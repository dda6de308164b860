// What the reflection data shows the engine and the editor of the four classes: flags, metadata,
// properties and the native function tables the engine binds handlers through by name.
#include "CoursereelTestSupport.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	// Registers the compiled-in classes, which have to exist before they can be found by name.
	// Each test here gets to it first, through a fixture or by its own call.
	void SetUpClasses()
	{
		ProcessNewlyLoadedUObjects();
	}

	// Finds a class by its reflected name, without the U prefix, in the module's script package.
	// Gives null if the package or the class is not there, so callers assert on the result.
	UClass* CoursereelClass(const TCHAR* Name)
	{
		UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/Coursereel"));
		return Package ? FindObject<UClass>(Package, Name) : nullptr;
	}

	/** A documentation comment as the editor shows it: the marks and the leading stars are gone. */
	FString CommentToToolTip(FString Comment)
	{
		Comment.RemoveFromStart(TEXT("/**"), ESearchCase::CaseSensitive);
		Comment.RemoveFromEnd(TEXT("*/"), ESearchCase::CaseSensitive);
		Comment.ReplaceInline(TEXT("\n * "), TEXT("\n"), ESearchCase::CaseSensitive);
		return Comment.TrimStartAndEnd();
	}

	// What the reflection data of one class should hold.
	struct FClassCase
	{
		const TCHAR* Name;
		const TCHAR* Parent;
		const TCHAR* IncludePath;
		const TCHAR* ModuleRelativePath;
		// Whether the class carries the metadata key for a constructor that takes an object
		// initializer.
		bool bObjectInitializerConstructor;
		// Properties declared by the class itself; inherited ones are not counted.
		int32 NumProperties;
		// In the order of the native table, which is alphabetical for these classes.
		TArray<const TCHAR*> NativeFunctions;
	};

	void PrintTo(const FClassCase& Case, std::ostream* Out)
	{
		*Out << FString(Case.Name).ToUtf8();
	}

	// Registers the classes before each table row, so a row can also be run alone.
	class CoursereelClassData : public ::testing::TestWithParam<FClassCase>
	{
	protected:
		void SetUp() override { SetUpClasses(); }
	};
}

TEST_P(CoursereelClassData, FlagsParentMetadataAndNativeTable)
{
	const FClassCase& Case = GetParam();
	UClass* Class = CoursereelClass(Case.Name);
	ASSERT_NE(Class, nullptr);

	// The constructed flag is masked out on the left side, so the comparison covers the remaining
	// class flags alone.
	EXPECT_EQ((uint32)Class->ClassFlags & ~(uint32)CLASS_Constructed, 0x00B010A0u)
	    << std::hex << (uint32)Class->ClassFlags;
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
	ASSERT_NE(Class->GetSuperClass(), nullptr);
	EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Case.Parent));

	EXPECT_EQ(Class->GetMetaData(TEXT("IncludePath")), FString(Case.IncludePath));
	EXPECT_EQ(Class->GetMetaData(TEXT("ModuleRelativePath")), FString(Case.ModuleRelativePath));
	EXPECT_EQ(Class->HasMetaData(TEXT("ObjectInitializerConstructorDeclared")), Case.bObjectInitializerConstructor);
	if (Case.bObjectInitializerConstructor)
	{
		// The key acts as a mark: its presence counts and its value stays empty.
		EXPECT_TRUE(Class->GetMetaData(TEXT("ObjectInitializerConstructorDeclared")).IsEmpty());
	}

	// Compared as an ordered list, so an added, dropped or moved handler fails. The entries also
	// need a function behind the name, or a binding by name would have nothing to call.
	TArray<FString> Table;
	for (const FNativeFunctionLookup& Entry : Class->NativeFunctionLookupTable)
	{
		Table.Add(Entry.Name.ToString());
		EXPECT_NE(Entry.Pointer, nullptr) << Entry.Name.ToString().ToUtf8();
	}
	TArray<FString> Expected;
	for (const TCHAR* Name : Case.NativeFunctions)
	{
		Expected.Add(Name);
	}
	EXPECT_EQ(Table, Expected) << FString::Join(Table, TEXT(", ")).ToUtf8();

	EXPECT_EQ(Class->GetOwnProperties().Num(), Case.NumProperties);
	for (FProperty* Property : Class->GetOwnProperties())
	{
		// The properties carry the same header path as their class.
		EXPECT_EQ(Property->GetMetaData(TEXT("ModuleRelativePath")), FString(Case.ModuleRelativePath))
		    << Property->GetName().ToUtf8();
	}
}

// The property counts agree with the property tables further down: 21 for the player, 3 for the
// list, 2 for the entry. A new property or function needs a change in both places.
INSTANTIATE_TEST_SUITE_P(Table, CoursereelClassData,
    ::testing::Values(FClassCase{TEXT("UI_TutoriaBase"), TEXT("UserWidget"), TEXT("Core/UI_TutoriaBase.h"),
                          TEXT("Public/Core/UI_TutoriaBase.h"), false, 0, {}},
        FClassCase{TEXT("UI_TutoriaList"), TEXT("UI_TutoriaBase"), TEXT("Tutoria/UI_TutoriaList.h"),
            TEXT("Public/Tutoria/UI_TutoriaList.h"), false, 3, {}},
        FClassCase{TEXT("UI_TutoriaSlot"), TEXT("UI_TutoriaBase"), TEXT("Tutoria/UI_TutoriaSlot.h"),
            TEXT("Public/Tutoria/UI_TutoriaSlot.h"), true, 2, {TEXT("Play")}},
        FClassCase{TEXT("UI_TutoriaSystem"), TEXT("UI_TutoriaBase"), TEXT("UI_TutoriaSystem.h"),
            TEXT("Public/UI_TutoriaSystem.h"), true, 21,
            {TEXT("ActivationMovie"), TEXT("ChangedValue"), TEXT("ChangedVoiceValue"), TEXT("ChangedVolumeValue"),
                TEXT("ClickedCheckBox"), TEXT("ClickedCheckBoxScreen"), TEXT("ClickedCheckBoxVolume"),
                TEXT("FinshPlayMovie"), TEXT("InitMadia"), TEXT("MouseCaptureBegin"), TEXT("MouseCaptureEnd"),
                TEXT("Next"), TEXT("Pause"), TEXT("Play"), TEXT("PlayMediaByLocal"), TEXT("PlayMediaByNet"),
                TEXT("PlaySpeed"), TEXT("Previous"), TEXT("Replay"), TEXT("Resolution")}}));

// The note consists of comment marks around an empty line. Stripping them leaves nothing, so there
// is no tooltip key at all, not an empty one.
TEST(CoursereelClassNotes, TheThreeSmallClassesCarryTheEmptyNoteAndNoToolTip)
{
	SetUpClasses();
	for (const TCHAR* Name : {TEXT("UI_TutoriaBase"), TEXT("UI_TutoriaList"), TEXT("UI_TutoriaSlot")})
	{
		UClass* Class = CoursereelClass(Name);
		ASSERT_NE(Class, nullptr);
		EXPECT_EQ(Class->GetMetaData(TEXT("Comment")), FString(TEXT("/**\n * \n */"))) << FString(Name).ToUtf8();
		EXPECT_FALSE(Class->HasMetaData(TEXT("ToolTip"))) << FString(Name).ToUtf8();
	}
}

TEST(CoursereelClassNotes, PlayerAndInitMadiaNotesHaveTheirToolTips)
{
	SetUpClasses();
	UClass* Player = CoursereelClass(TEXT("UI_TutoriaSystem"));
	ASSERT_NE(Player, nullptr);
	const FString& Comment = Player->GetMetaData(TEXT("Comment"));
	// Checked before the tooltip, because the conversion removes the marks where it finds them and
	// would quietly leave a comment of another shape as it is.
	ASSERT_TRUE(Comment.StartsWith(TEXT("/**"))) << Comment.ToUtf8();
	ASSERT_TRUE(Comment.EndsWith(TEXT("*/"))) << Comment.ToUtf8();
	const FString ToolTip = Player->GetMetaData(TEXT("ToolTip"));
	// The tooltip must be what the conversion makes of the comment, so the two cannot drift apart.
	EXPECT_EQ(ToolTip, CommentToToolTip(Comment));
	// Two lines: the first about the current version ends with "bug", the second begins with "Fix".
	TArray<FString> Lines;
	// Empty lines are dropped here, so the count below is of lines with text.
	ToolTip.ParseIntoArray(Lines, TEXT("\n"), true);
	ASSERT_EQ(Lines.Num(), 2) << ToolTip.ToUtf8();
	EXPECT_TRUE(Lines[0].EndsWith(TEXT("bug"))) << Lines[0].ToUtf8();
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("Fix"))) << Lines[1].ToUtf8();

	UFunction* InitMadia = Player->FindFunctionByName(TEXT("InitMadia"));
	ASSERT_NE(InitMadia, nullptr);
	ASSERT_TRUE(InitMadia->HasMetaData(TEXT("Comment")));
	EXPECT_EQ(InitMadia->GetMetaData(TEXT("ToolTip")), CommentToToolTip(InitMadia->GetMetaData(TEXT("Comment"))));
	// Two empty strings would satisfy the comparison above, so the note must also have some text.
	EXPECT_FALSE(InitMadia->GetMetaData(TEXT("ToolTip")).IsEmpty());

	// No other function of the player carries a note.
	for (const FNativeFunctionLookup& Entry : Player->NativeFunctionLookupTable)
	{
		if (Entry.Name != TEXT("InitMadia"))
		{
			UFunction* Function = Player->FindFunctionByName(Entry.Name);
			ASSERT_NE(Function, nullptr);
			EXPECT_FALSE(Function->HasMetaData(TEXT("Comment"))) << Entry.Name.ToString().ToUtf8();
		}
	}
}

// [SECTION] Functions

namespace
{
	// What the reflection data of one function should hold.
	struct FFunctionCase
	{
		const TCHAR* Class;
		const TCHAR* Function;
		// Compared for equality with the complete flag word, so an extra flag fails as well.
		uint32 Flags;
		/** Parameters in order; a leading '&' marks a constant string reference (NativeConst). */
		TArray<const TCHAR*> Parameters;
		// A return value is looked at separately from the parameters, by whether it exists.
		bool bReturnsBool;
	};

	void PrintTo(const FFunctionCase& Case, std::ostream* Out)
	{
		*Out << FString(Case.Class).ToUtf8() << "::" << FString(Case.Function).ToUtf8();
	}

	class CoursereelFunctionData : public ::testing::TestWithParam<FFunctionCase>
	{
	protected:
		void SetUp() override { SetUpClasses(); }
	};

	// These three words cover the table below. Callable is Public with one more bit, 0x04000000,
	// and the test expects a category exactly for the functions that have it.
	constexpr uint32 Protected = 0x00080401;
	constexpr uint32 Public = 0x00020401;
	constexpr uint32 Callable = 0x04020401;
}

TEST_P(CoursereelFunctionData, FlagsParametersAndMetadata)
{
	const FFunctionCase& Case = GetParam();
	UClass* Class = CoursereelClass(Case.Class);
	ASSERT_NE(Class, nullptr);
	// The false leaves out inherited functions, so the function must be declared by the class
	// named in the row.
	UFunction* Function = Class->FindFunctionByName(Case.Function, false);
	ASSERT_NE(Function, nullptr);
	EXPECT_EQ((uint32)Function->FunctionFlags, Case.Flags) << std::hex << (uint32)Function->FunctionFlags;
	// The function also needs an entry in the class's native table, not just its description.
	EXPECT_NE(Class->FindNativeFunction(Case.Function), nullptr);
	EXPECT_EQ(Function->GetMetaData(TEXT("ModuleRelativePath")), Class->GetMetaData(TEXT("ModuleRelativePath")));
	EXPECT_EQ(Function->HasMetaData(TEXT("Category")), Case.Flags == Callable);
	if (Case.Flags == Callable)
	{
		EXPECT_EQ(Function->GetMetaData(TEXT("Category")), FString(TEXT("TutoriaMedia")));
	}

	const TArray<FProperty*> Parameters = Function->GetParameters();
	// Fatal, because the loop reads the expected list with the same index.
	ASSERT_EQ(Parameters.Num(), Case.Parameters.Num());
	for (int32 Index = 0; Index < Parameters.Num(); ++Index)
	{
		FString Expected = Case.Parameters[Index];
		// Strips the mark and reports whether it was there, so one call yields both the plain name
		// and the expectation. "&InPath" becomes "InPath" with NativeConst expected; "InValue"
		// stays as it is with none expected.
		const bool bConstRef = Expected.RemoveFromStart(TEXT("&"));
		EXPECT_EQ(Parameters[Index]->GetName(), Expected);
		EXPECT_EQ(Parameters[Index]->HasMetaData(TEXT("NativeConst")), bConstRef) << Expected.ToUtf8();
		if (bConstRef)
		{
			EXPECT_TRUE(Parameters[Index]->GetMetaData(TEXT("NativeConst")).IsEmpty());
		}
	}
	EXPECT_EQ(Function->GetReturnProperty() != nullptr, Case.bReturnsBool);
}

// Play exists in two classes with different shapes: the entry's takes nothing and returns nothing,
// while the player's takes a path and returns a bool. The two PlayMedia functions are the only
// rows with the Callable flags.
INSTANTIATE_TEST_SUITE_P(Table, CoursereelFunctionData,
    ::testing::Values(FFunctionCase{TEXT("UI_TutoriaSlot"), TEXT("Play"), Public, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("ActivationMovie"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("ChangedValue"), Protected, {TEXT("InValue")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("ChangedVoiceValue"), Protected, {TEXT("InValue")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("ChangedVolumeValue"), Protected, {TEXT("InValue")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("ClickedCheckBox"), Protected, {TEXT("ClickedWidget")}, false},
        FFunctionCase{
            TEXT("UI_TutoriaSystem"), TEXT("ClickedCheckBoxScreen"), Protected, {TEXT("ClickedWidget")}, false},
        FFunctionCase{
            TEXT("UI_TutoriaSystem"), TEXT("ClickedCheckBoxVolume"), Protected, {TEXT("ClickedWidget")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("FinshPlayMovie"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("InitMadia"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("MouseCaptureBegin"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("MouseCaptureEnd"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Next"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Pause"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Play"), Protected, {TEXT("&InPath")}, true},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("PlayMediaByLocal"), Callable, {TEXT("&InPath")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("PlayMediaByNet"), Callable, {TEXT("&InURL")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("PlaySpeed"), Protected,
            {TEXT("SelectedItem"), TEXT("SelectionType")}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Previous"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Replay"), Protected, {}, false},
        FFunctionCase{TEXT("UI_TutoriaSystem"), TEXT("Resolution"), Protected,
            {TEXT("SelectedItem"), TEXT("SelectionType")}, false}));

TEST(CoursereelFunctionData, BaseAndListHaveNoReflectedFunctions)
{
	// A plain TEST does not use the fixture of the same name, so its SetUp does not run and the
	// classes have to be registered here.
	SetUpClasses();
	for (const TCHAR* Name : {TEXT("UI_TutoriaBase"), TEXT("UI_TutoriaList")})
	{
		UClass* Class = CoursereelClass(Name);
		ASSERT_NE(Class, nullptr);
		EXPECT_EQ(Class->GetChildFunctions().Num(), 0) << FString(Name).ToUtf8();
	}
}

// [SECTION] Properties

namespace
{
	// Groups the properties by their declaration. The kind decides which flags and metadata the
	// test expects and which must be absent.
	enum class EPropertyKind
	{
		BoundWidget, // private, BindWidget, instanced, EditInline
		Component,   // private, instanced, EditInline, no BindWidget
		Editable,    // private, EditAnywhere in category UI
		Plain,       // no specifiers
	};

	// One property with its kind and its access level.
	struct FPropertyCase
	{
		const TCHAR* Class;
		const TCHAR* Property;
		EPropertyKind Kind;
		// One of the three access flags below.
		EPropertyFlags Access;
	};

	void PrintTo(const FPropertyCase& Case, std::ostream* Out)
	{
		*Out << FString(Case.Class).ToUtf8() << "::" << FString(Case.Property).ToUtf8();
	}

	// Parameterized over single properties, so a failure names the class and the property.
	class CoursereelPropertyData : public ::testing::TestWithParam<FPropertyCase>
	{
	protected:
		void SetUp() override { SetUpClasses(); }
	};

	constexpr EPropertyFlags Private = CPF_NativeAccessSpecifierPrivate;
	constexpr EPropertyFlags ProtectedAccess = CPF_NativeAccessSpecifierProtected;
	constexpr EPropertyFlags PublicAccess = CPF_NativeAccessSpecifierPublic;

	// Shortens the rows for widgets bound from the layout, which share the same kind and are all
	// private.
	FPropertyCase Bound(const TCHAR* Class, const TCHAR* Name)
	{
		return FPropertyCase{Class, Name, EPropertyKind::BoundWidget, Private};
	}
}

TEST_P(CoursereelPropertyData, DeclaredAsTheLayoutAndTheEditorNeedIt)
{
	const FPropertyCase& Case = GetParam();
	UClass* Class = CoursereelClass(Case.Class);
	ASSERT_NE(Class, nullptr);
	FProperty* Property = Class->FindPropertyByName(Case.Property);
	ASSERT_NE(Property, nullptr);
	// The lookup by name can also find a property of a parent class, so the owner is checked too.
	ASSERT_EQ(Property->GetOwnerStruct(), Class);

	// All three access bits are kept by the mask. Equality with a single one then shows that it is
	// set and the other two are not.
	const EPropertyFlags AccessFlags =
	    CPF_NativeAccessSpecifierPrivate | CPF_NativeAccessSpecifierProtected | CPF_NativeAccessSpecifierPublic;
	EXPECT_EQ(Property->PropertyFlags & AccessFlags, Case.Access);
	// Compares presence with expectation, so a stray BindWidget on another kind fails just as a
	// lost one does.
	EXPECT_EQ(Property->HasMetaData(TEXT("BindWidget")), Case.Kind == EPropertyKind::BoundWidget);
	const bool bInstanced = Case.Kind == EPropertyKind::BoundWidget || Case.Kind == EPropertyKind::Component;
	// Both bits have to be set together for the instanced kinds.
	EXPECT_EQ(Property->HasAllPropertyFlags(CPF_InstancedReference | CPF_ExportObject), bInstanced);
	EXPECT_EQ(Property->HasMetaData(TEXT("EditInline")), bInstanced);
	if (bInstanced)
	{
		EXPECT_EQ(Property->GetMetaData(TEXT("EditInline")), FString(TEXT("true")));
	}
	// Editing and the category go together: the two editable strings have both, the other kinds
	// neither.
	EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_Edit), Case.Kind == EPropertyKind::Editable);
	EXPECT_EQ(Property->HasMetaData(TEXT("Category")), Case.Kind == EPropertyKind::Editable);
	if (Case.Kind == EPropertyKind::Editable)
	{
		EXPECT_EQ(Property->GetMetaData(TEXT("Category")), FString(TEXT("UI")));
	}
	EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible)) << "no property is visible to widget scripts";
}

// Covers the player's 21 properties. MediaSoundComponent is instanced like the widgets but is not
// bound from the layout, hence its own kind.
INSTANTIATE_TEST_SUITE_P(Player, CoursereelPropertyData,
    ::testing::Values(Bound(TEXT("UI_TutoriaSystem"), TEXT("VideoCacheLoading")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("ScreenButton")), Bound(TEXT("UI_TutoriaSystem"), TEXT("ReplayButton")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("NestButton")), Bound(TEXT("UI_TutoriaSystem"), TEXT("PreviousButton")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("SuspendButton")), Bound(TEXT("UI_TutoriaSystem"), TEXT("VolumeButton")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("PauseButton")), Bound(TEXT("UI_TutoriaSystem"), TEXT("MovieProgress")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("VolumeValue")), Bound(TEXT("UI_TutoriaSystem"), TEXT("VolumeProgress")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("PauseImage")), Bound(TEXT("UI_TutoriaSystem"), TEXT("PlayTimeText")),
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("MediaSoundComponent"), EPropertyKind::Component, Private},
        Bound(TEXT("UI_TutoriaSystem"), TEXT("ComboPlaySpeed")),
        Bound(TEXT("UI_TutoriaSystem"), TEXT("ComboResolution")),
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("MediaPlayerPaths"), EPropertyKind::Editable, Private},
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("MediaPlayerName"), EPropertyKind::Editable, Private},
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("OpenBarAnimation"), EPropertyKind::Plain, ProtectedAccess},
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("CloseBarAnimation"), EPropertyKind::Plain, ProtectedAccess},
        FPropertyCase{TEXT("UI_TutoriaSystem"), TEXT("MediaPlayer"), EPropertyKind::Plain, ProtectedAccess}));

// TutoriaPath is the one public property in the two tables.
INSTANTIATE_TEST_SUITE_P(ListAndEntry, CoursereelPropertyData,
    ::testing::Values(Bound(TEXT("UI_TutoriaList"), TEXT("ScrollMediaList")),
        FPropertyCase{TEXT("UI_TutoriaList"), TEXT("OpenPlayListAnimation"), EPropertyKind::Plain, ProtectedAccess},
        FPropertyCase{TEXT("UI_TutoriaList"), TEXT("ClosePlayListAnimation"), EPropertyKind::Plain, ProtectedAccess},
        Bound(TEXT("UI_TutoriaSlot"), TEXT("PlayButton")),
        FPropertyCase{TEXT("UI_TutoriaSlot"), TEXT("TutoriaPath"), EPropertyKind::Plain, PublicAccess}));

// The table rows look properties up by name and would not notice a changed order, so the sequence
// is compared here as a whole.
TEST(CoursereelPropertyData, PlayerPropertiesAreInDeclarationOrder)
{
	SetUpClasses();
	UClass* Class = CoursereelClass(TEXT("UI_TutoriaSystem"));
	ASSERT_NE(Class, nullptr);
	TArray<FString> Names;
	for (FProperty* Property : Class->GetOwnProperties())
	{
		Names.Add(Property->GetName());
	}
	const TArray<FString> Expected = {TEXT("VideoCacheLoading"), TEXT("ScreenButton"), TEXT("ReplayButton"),
	    TEXT("NestButton"), TEXT("PreviousButton"), TEXT("SuspendButton"), TEXT("VolumeButton"), TEXT("PauseButton"),
	    TEXT("MovieProgress"), TEXT("VolumeValue"), TEXT("VolumeProgress"), TEXT("PauseImage"), TEXT("PlayTimeText"),
	    TEXT("MediaSoundComponent"), TEXT("ComboPlaySpeed"), TEXT("ComboResolution"), TEXT("MediaPlayerPaths"),
	    TEXT("MediaPlayerName"), TEXT("OpenBarAnimation"), TEXT("CloseBarAnimation"), TEXT("MediaPlayer")};
	EXPECT_EQ(Names, Expected) << FString::Join(Names, TEXT(", ")).ToUtf8();
}

TEST(CoursereelPropertyData, PlayerDefaultsNameTheDemoMediaPlayer)
{
	SetUpClasses();
	// The class default object holds the values the constructor gives, before an instance changes
	// them. The construction tests rely on these two when they show a player without setting
	// anything.
	UUI_TutoriaSystem* Defaults = UUI_TutoriaSystem::StaticClass()->GetDefaultObject<UUI_TutoriaSystem>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(CoursereelTest::PropertyValue<FString>(Defaults, TEXT("MediaPlayerPaths")),
	    FString(TEXT("/Game/Tutoria/Media/MediaPlayer_BP")));
	EXPECT_EQ(
	    CoursereelTest::PropertyValue<FString>(Defaults, TEXT("MediaPlayerName")), FString(TEXT("MediaPlayer_BP")));
}
