// The reflection data generated code hands the object system: flags, metadata, tables, registration.
#include "ReflectionTestEnvironment.h"

TEST_F(FObjectTest, ClassesLiveInTheModulesScriptPackageWithOnlyTheCompiledInFlag)
{
	UClass* Class = UReflectionTestObject::StaticClass();
	EXPECT_EQ(std::u16string(TEXT("ReflectionTestObject")), std::u16string(*Class->GetName()));
	UPackage* Package = Cast<UPackage>(Class->GetOuter());
	ASSERT_NE(nullptr, Package);
	EXPECT_EQ(std::u16string(TEXT("/Script/CoreUObjectTestModule")), std::u16string(*Package->GetName()));
	// An exact comparison and not a mask test, so one extra package flag fails it.
	EXPECT_EQ((uint32)PKG_CompiledIn, Package->GetPackageFlags());
	// No outer is given, so the path has to be complete: the package stands before the dot and the
	// class after it.
	EXPECT_EQ(Class,
	    StaticFindObject(UClass::StaticClass(), nullptr, TEXT("/Script/CoreUObjectTestModule.ReflectionTestObject")));
}

TEST_F(FObjectTest, ClassFlagsWordIsNativeMatchedSerializersRequiredApi)
{
	// The word is the sum of 0x80, 0x20 and 0x00100000, three bits for the three flags in the
	// test's name. The child class must have exactly the same word.
	EXPECT_EQ(0x001000A0u, (uint32)UReflectionTestObject::StaticClass()->ClassFlags);
	EXPECT_EQ(0x001000A0u, (uint32)UReflectionTestChild::StaticClass()->ClassFlags);
	EXPECT_EQ(UReflectionTestObject::StaticClass(), UReflectionTestChild::StaticClass()->GetSuperClass());
}

TEST_F(FObjectTest, FunctionFlagsFollowAccessAndSpecifiers)
{
	// Rows can be read by comparison. All share 0x0401; the protected handlers add 0x00080000 and
	// the public functions 0x00020000. ScriptCallable has 0x04000000 on top for BlueprintCallable,
	// and Describe has 0x40000000 for being const. Changing access or specifiers in the header
	// changes these words.
	struct FCase
	{
		const TCHAR* Function;
		uint32 Flags;
	} Cases[] = {
	    {TEXT("HandleEvent"), 0x00080401u},
	    {TEXT("HandleSelection"), 0x00080401u},
	    {TEXT("TakePath"), 0x00020401u},
	    {TEXT("ScriptCallable"), 0x04020401u},
	    {TEXT("Describe"), 0x40020401u},
	};
	for (const FCase& Case : Cases)
	{
		UFunction* Function = UReflectionTestObject::StaticClass()->FindFunctionByName(Case.Function);
		ASSERT_NE(nullptr, Function) << TCHAR_TO_UTF8(Case.Function);
		EXPECT_EQ(Case.Flags, (uint32)Function->FunctionFlags) << TCHAR_TO_UTF8(Case.Function);
	}
}

TEST_F(FObjectTest, MetadataNamesTheHeaderAndCarriesTheNote)
{
	UClass* Class = UReflectionTestObject::StaticClass();
	EXPECT_EQ(
	    std::u16string(TEXT("ReflectionTestObjects.h")), std::u16string(*Class->GetMetaData(TEXT("IncludePath"))));
	EXPECT_EQ(std::u16string(TEXT("Public/ReflectionTestObjects.h")),
	    std::u16string(*Class->GetMetaData(TEXT("ModuleRelativePath"))));
	// Comment keeps the note as written, markers and line breaks included, while ToolTip below is
	// the same text without markers. Editing the note above the class means editing both strings.
	EXPECT_EQ(std::u16string(
	              TEXT("/**\n * An object with a member of each reflected kind.\n * Second line of the note.\n */")),
	    std::u16string(*Class->GetMetaData(TEXT("Comment"))));
	EXPECT_EQ(std::u16string(TEXT("An object with a member of each reflected kind.\nSecond line of the note.")),
	    std::u16string(*Class->GetMetaData(TEXT("ToolTip"))));
	// Only the parent class declares a constructor that takes an FObjectInitializer; the child
	// leaves its constructor to GENERATED_BODY.
	EXPECT_TRUE(Class->HasMetaData(TEXT("ObjectInitializerConstructorDeclared")));
	EXPECT_FALSE(UReflectionTestChild::StaticClass()->HasMetaData(TEXT("ObjectInitializerConstructorDeclared")));

	FProperty* Label = Class->FindPropertyByName(TEXT("Label"));
	ASSERT_NE(nullptr, Label);
	EXPECT_EQ(std::u16string(TEXT("Test")), std::u16string(*Label->GetMetaData(TEXT("Category"))));
	EXPECT_EQ(std::u16string(TEXT("Public/ReflectionTestObjects.h")),
	    std::u16string(*Label->GetMetaData(TEXT("ModuleRelativePath"))));
	// EditAnywhere on Label is what sets this flag.
	EXPECT_TRUE(Label->HasAnyPropertyFlags(CPF_Edit));

	UFunction* ScriptCallable = Class->FindFunctionByName(TEXT("ScriptCallable"));
	EXPECT_EQ(std::u16string(TEXT("TestCategory")), std::u16string(*ScriptCallable->GetMetaData(TEXT("Category"))));
	const TArray<FProperty*> Parameters = ScriptCallable->GetParameters();
	ASSERT_EQ(1, Parameters.Num());
	// The key records the const of the parameter's declaration, const FString& InPath.
	EXPECT_TRUE(Parameters[0]->HasMetaData(TEXT("NativeConst")));
	EXPECT_EQ(std::u16string(TEXT("")), std::u16string(*Parameters[0]->GetMetaData(TEXT("NativeConst"))));
}

TEST_F(FObjectTest, NativeFunctionTableIsAlphabetical)
{
	const TArray<FNativeFunctionLookup>& Table = UReflectionTestObject::StaticClass()->NativeFunctionLookupTable;
	TArray<FString> Names;
	for (const FNativeFunctionLookup& Entry : Table)
	{
		Names.Add(Entry.Name.ToString());
	}
	// The header declares ScriptCallable first and HandleFloat last, so this order can only come
	// from sorting by name. A new UFUNCTION needs an entry at its alphabetical place.
	const TArray<FString> Expected = {TEXT("Describe"), TEXT("HandleBool"), TEXT("HandleEvent"), TEXT("HandleFloat"),
	    TEXT("HandleSelection"), TEXT("ScriptCallable"), TEXT("TakePath")};
	EXPECT_EQ(Expected, Names);
	// The child inherits the seven functions but declares none, and the table holds only what a
	// class itself declares.
	EXPECT_EQ(0, UReflectionTestChild::StaticClass()->NativeFunctionLookupTable.Num());
}

TEST_F(FObjectTest, RegistrationRecordsComeParentFirstWithSizeAndHash)
{
	TArray<const FCompiledInClassRecord*> Records;
	for (const FCompiledInClassRecord& Record : GetCompiledInClassRecords())
	{
		// Records are registered for the whole program, so those of other modules are filtered out
		// before counting.
		if (Record.PackageName == TEXT("/Script/CoreUObjectTestModule"))
		{
			Records.Add(&Record);
		}
	}
	// An assert, because the lines below index both records.
	ASSERT_EQ(2, Records.Num());
	EXPECT_EQ(std::u16string(TEXT("UReflectionTestObject")), std::u16string(*Records[0]->PrefixedClassName));
	EXPECT_EQ(std::u16string(TEXT("UReflectionTestChild")), std::u16string(*Records[1]->PrefixedClassName));
	EXPECT_EQ(sizeof(UReflectionTestObject), Records[0]->InstanceSize);
	// Any non-zero value will do, so that editing the class declaration does not break the test.
	EXPECT_NE(0u, Records[0]->DeclarationHash);
	EXPECT_EQ(sizeof(UReflectionTestChild), UReflectionTestChild::StaticClass()->RegisteredInstanceSize);
}

TEST_F(FObjectTest, PropertiesComeInDeclarationOrderWithTheirKinds)
{
	// Rows follow the header's order, and a new UPROPERTY needs a row at the same place. Members
	// without the macro, such as Hidden and Calls, do not appear. Bit fields report uint32, and
	// the three events report their common delegate type and not their declared names.
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* CppType;
	} Cases[] = {
	    {TEXT("Label"), TEXT("FString")},
	    {TEXT("Count"), TEXT("int32")},
	    {TEXT("Ratio"), TEXT("float")},
	    {TEXT("bFlag"), TEXT("bool")},
	    {TEXT("bBitA"), TEXT("uint32")},
	    {TEXT("bBitB"), TEXT("uint32")},
	    {TEXT("Span"), TEXT("FTimespan")},
	    {TEXT("Mode"), TEXT("EReflectionTestMode")},
	    {TEXT("Kind"), TEXT("TEnumAsByte<EReflectionTestKind::Type>")},
	    {TEXT("Child"), TEXT("UReflectionTestObject*")},
	    {TEXT("Children"), TEXT("TArray<UReflectionTestObject*>")},
	    {TEXT("WeakFriend"), TEXT("TWeakObjectPtr<UReflectionTestObject>")},
	    {TEXT("OnSomething"), TEXT("FMulticastScriptDelegate")},
	    {TEXT("OnToggled"), TEXT("FMulticastScriptDelegate")},
	    {TEXT("OnSelected"), TEXT("FMulticastScriptDelegate")},
	};
	const TArray<FProperty*>& Properties = UReflectionTestObject::StaticClass()->GetOwnProperties();
	// The loop runs to Properties.Num() and indexes Cases with it, so a different count must stop
	// the test here.
	ASSERT_EQ((int32)UE_ARRAY_COUNT(Cases), Properties.Num());
	for (int32 Index = 0; Index < Properties.Num(); ++Index)
	{
		EXPECT_EQ(std::u16string(Cases[Index].Name), std::u16string(*Properties[Index]->GetName()));
		EXPECT_EQ(std::u16string(Cases[Index].CppType), std::u16string(*Properties[Index]->GetCPPType()))
		    << TCHAR_TO_UTF8(Cases[Index].Name);
	}
}

TEST_F(FObjectTest, ReflectedValuesReadAndWriteTheRealMembers)
{
	UReflectionTestObject* Object = MakeObject();
	UClass* Class = Object->GetClass();
	EXPECT_EQ(std::u16string(TEXT("Default label")),
	    std::u16string(
	        *CastField<FStrProperty>(Class->FindPropertyByName(TEXT("Label")))->GetPropertyValue_InContainer(Object)));

	FBoolProperty* BitB = CastField<FBoolProperty>(Class->FindPropertyByName(TEXT("bBitB")));
	ASSERT_NE(nullptr, BitB);
	// bBitA and bBitB are neighbouring one-bit fields. The write has to touch its own bit only;
	// storing a whole value would disturb bBitA, which is checked below.
	BitB->SetPropertyValue_InContainer(Object, true);
	EXPECT_TRUE(Object->bBitB);
	EXPECT_FALSE(Object->bBitA);

	Object->Mode = EReflectionTestMode::Done;
	FEnumProperty* Mode = CastField<FEnumProperty>(Class->FindPropertyByName(TEXT("Mode")));
	ASSERT_NE(nullptr, Mode);
	EXPECT_EQ(
	    std::u16string(TEXT("Done")), std::u16string(*Mode->ExportText(Mode->ContainerPtrToValuePtr<void>(Object))));
	// Done is the third entry but has the explicit value 5, so a lookup that returned its position
	// would give 2. The qualified name is accepted here, although ExportText writes the short one.
	EXPECT_EQ(5, Mode->GetEnum()->GetValueByNameString(TEXT("EReflectionTestMode::Done")));
}

TEST_F(FObjectTest, ZeroFilledMembersTheConstructorLeavesAloneReadAsZero)
{
	UReflectionTestObject* Object = MakeObject();
	// The constructor sets only Label and Ratio, and these members have no initialisers. Their
	// zeros come from the cleared memory NewObject constructs in, so an object made another way
	// could not rely on them.
	EXPECT_EQ(0, Object->Count);
	EXPECT_EQ(nullptr, Object->Child);
	EXPECT_EQ(0, Object->Span.GetTicks());
}
