// Widget blueprints from their .uasset files: what a good file makes, and what each kind of bad file reports.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/Slider.h"
#include "TestLayouts.h"
#include "TestWidgets.h"
#include "EngineFixture.h"
#include "WidgetBlueprint.h"

namespace
{
	// These tests write widget blueprints as JSON text into the temporary project, load them by
	// path and look at what results: the class, its default object, its animations and the widgets
	// made from it. For bad files they look at the null result and the captured log. Files must be
	// written before the load that needs them, including the files they refer to, and a log
	// capture must be in place before the load whose messages it checks.
	class WidgetBlueprint : public FEngineTest
	{
	protected:
		// This only writes the files and loads nothing. Both are needed even by a test that loads
		// just WBP_Controls, since that layout nests WBP_Hover.
		void WriteStandardLayouts()
		{
			Project->WriteContent(TEXT("UI/WBP_Hover.uasset"), TestLayouts::Hover);
			Project->WriteContent(TEXT("UI/WBP_Controls.uasset"), TestLayouts::Controls);
		}

		// The path has to name the class object, as in "/Game/UI/WBP_Hover.WBP_Hover_C". The
		// package path alone gives the blueprint asset, which fails the cast and comes back as
		// null.
		UClass* LoadClass(const TCHAR* Path)
		{
			return Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, Path));
		}
	};

	/** The lookup the plug-in's widget base makes: the instance's own class, "<Name>_INST", ignoring case. */
	UWidgetAnimation* FindAnimationByName(const UUserWidget* Widget, const FString& Name)
	{
		// GetClass gives the most derived class, and the search stays in that class's own list. It
		// does not climb to parent classes, so inherited animations are not found.
		const UWidgetBlueprintGeneratedClass* Class = Cast<UWidgetBlueprintGeneratedClass>(Widget->GetClass());
		if (!Class)
		{
			return nullptr;
		}
		for (UWidgetAnimation* Animation : Class->Animations)
		{
			// FString's comparison ignores case, so "SLIDE" matches "Slide_INST", and the first
			// match in list order is returned. The suffix is added here, so a caller who passes
			// "Slide_INST" searches for "Slide_INST_INST" and finds nothing.
			if (Animation->GetFName().ToString() == Name + TEXT("_INST"))
			{
				return Animation;
			}
		}
		return nullptr;
	}
}

TEST_F(WidgetBlueprint, LoadsTheAssetAndItsClassUnderTheEngineNames)
{
	WriteStandardLayouts();
	// A path without an object name stands for the object named like the package, here the
	// blueprint asset itself.
	UObject* Asset = StaticLoadObject(UObject::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Controls"));
	UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(Asset);
	ASSERT_NE(Blueprint, nullptr);
	EXPECT_EQ(Blueprint->GetName(), FString(TEXT("WBP_Controls")));
	EXPECT_EQ(Blueprint->GetOutermost()->GetName(), FString(TEXT("/Game/UI/WBP_Controls")));

	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Controls.WBP_Controls_C"));
	ASSERT_NE(Class, nullptr);
	// Loading the asset and loading its class by path must give one and the same class object. The
	// star takes the plain class pointer out of the wrapper so that the two can be compared.
	EXPECT_EQ(Class, *Blueprint->GeneratedClass);
	EXPECT_EQ(Class->GetName(), FString(TEXT("WBP_Controls_C")));
	EXPECT_TRUE(Cast<UWidgetBlueprintGeneratedClass>(Class) != nullptr);
	EXPECT_TRUE(Class->IsChildOf(UTestControlsWidget::StaticClass()));
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_CompiledFromBlueprint));
}

TEST_F(WidgetBlueprint, InstanceGetsItsTreeBoundWidgetsSlotsAndPlacementValues)
{
	WriteStandardLayouts();
	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Controls.WBP_Controls_C"));
	ASSERT_NE(Class, nullptr);
	UTestControlsWidget* Widget = CreateWidget<UTestControlsWidget>(World, Class);
	ASSERT_NE(Widget, nullptr);

	ASSERT_NE(Widget->TestButton, nullptr);
	// The bound member and the lookup by name must reach the same object. A second button of that
	// name would leave the native code working on a widget that is not in the tree.
	EXPECT_EQ(Widget->TestButton, Widget->GetWidgetFromName(TEXT("TestButton")));
	EXPECT_EQ(Widget->TestCheckBox, Widget->WidgetTree->FindWidget(TEXT("TestCheckBox")));
	EXPECT_NE(Widget->TestSlider, nullptr);
	EXPECT_EQ(Widget->OptionalLabel, nullptr) << "BindWidgetOptional may be absent";

	// The kind of slot follows from the panel that holds the widget, so the cast also shows that
	// the slider sits directly in a canvas.
	UCanvasPanelSlot* SliderSlot = Cast<UCanvasPanelSlot>(Widget->TestSlider->Slot);
	ASSERT_NE(SliderSlot, nullptr);
	EXPECT_EQ(SliderSlot->GetPosition(), FVector2D(100.0f, 100.0f));
	EXPECT_EQ(SliderSlot->GetSize(), FVector2D(200.0f, 20.0f));

	// Plain widget properties from the layout.
	ASSERT_NE(Widget->TestCombo, nullptr);
	EXPECT_EQ(Widget->TestCombo->GetOptionCount(), 3);
	EXPECT_EQ(Widget->TestCombo->GetSelectedOption(), FString(TEXT("1.0x")));

	// A nested blueprint: its own tree, its class defaults, and the value set on this placement.
	UTestEventWidget* Hover = Cast<UTestEventWidget>(Widget->GetWidgetFromName(TEXT("Hover")));
	ASSERT_NE(Hover, nullptr);
	EXPECT_NE(Hover->GetWidgetFromName(TEXT("Pad")), nullptr);
	// The class's own greeting is "From the class", so "Placed" shows that the values of a
	// placement are applied over the class defaults. Counter still has the class's 7.
	EXPECT_EQ(Hover->Greeting, FString(TEXT("Placed")));
	EXPECT_EQ(Hover->Counter, 7);
	EXPECT_EQ(Widget->GetWidgetFromName(TEXT("Pad")), nullptr) << "a nested widget's tree is not the owner's";
}

TEST_F(WidgetBlueprint, ClassDefaultsReachTheDefaultObjectAndNewInstances)
{
	WriteStandardLayouts();
	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"));
	ASSERT_NE(Class, nullptr);
	// The default object is checked before any instance exists, so the values must have been set
	// while the class was loading.
	UTestEventWidget* Defaults = Cast<UTestEventWidget>(Class->GetDefaultObject());
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(Defaults->Greeting, FString(TEXT("From the class")));
	UTestEventWidget* Widget = CreateWidget<UTestEventWidget>(World, Class);
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->Greeting, FString(TEXT("From the class")));
	EXPECT_EQ(Widget->Counter, 7);
	// The native parent keeps its own greeting: a blueprint's defaults go to the blueprint's
	// default object and leave the parent's alone.
	EXPECT_EQ(
	    Cast<UTestEventWidget>(UTestEventWidget::StaticClass()->GetDefaultObject())->Greeting, FString(TEXT("Hello")));
}

namespace
{
	/** What a new instance starts with, one property of each kind; paths name loaded objects, null none. */
	struct FExpectedDefaults
	{
		// Text and number are compared by value. The reference members below hold object paths,
		// which are turned into pointers only when they are compared.
		const TCHAR* Greeting;
		int32 Counter;
		const TCHAR* Asset;
		const TCHAR* AnyClass;
		const TCHAR* EntryClass;
		FVector2D ImageSize;
		// Kept apart from ImageSize because a child may change one member of the struct and
		// inherit the other.
		const TCHAR* PictureResource;
	};

	// This finds objects that are already in memory and never loads one. The class under test must
	// therefore be loaded first, and a path that names nothing gives null, just like a null path.
	UObject* FindLoaded(const TCHAR* Path)
	{
		return Path ? StaticFindObject(UObject::StaticClass(), nullptr, Path) : nullptr;
	}

	void ExpectDefaults(const UTestDefaultsWidget* Widget, const FExpectedDefaults& Expected)
	{
		// A failed assert leaves only this helper, not the test that called it, so the caller goes
		// on with its next check.
		ASSERT_NE(Widget, nullptr);
		EXPECT_EQ(Widget->Greeting, FString(Expected.Greeting));
		EXPECT_EQ(Widget->Counter, Expected.Counter);
		EXPECT_EQ(Widget->Asset, FindLoaded(Expected.Asset)) << "object reference";
		EXPECT_EQ(Widget->AnyClass, FindLoaded(Expected.AnyClass)) << "class reference";
		// The star unwraps the TSubclassOf to a plain class pointer, which can then be compared
		// with the object that was found.
		EXPECT_EQ(*Widget->EntryClass, FindLoaded(Expected.EntryClass)) << "TSubclassOf";
		EXPECT_EQ(Widget->Picture.ImageSize, Expected.ImageSize) << "struct";
		EXPECT_EQ(Widget->Picture.ResourceObject, FindLoaded(Expected.PictureResource)) << "reference in a struct";
	}

	void WriteDefaultsBlueprints(FTempProject& Project)
	{
		Project.WriteContent(TEXT("UI/WBP_Hover.uasset"), TestLayouts::Hover);
		// Pad and Other have the same class and no values of their own. They exist to be two
		// different objects, so that a reference shows which of them it points to.
		Project.WriteContent(TEXT("UI/Pad.uasset"), R"json({"Class": "/Script/UMGTestModule.TestBrushSource"})json");
		Project.WriteContent(TEXT("UI/Other.uasset"), R"json({"Class": "/Script/UMGTestModule.TestBrushSource"})json");
		// The parent sets one property of each kind, and its references name files written just
		// above. The child below leaves out Counter, EntryClass and the brush's ResourceObject, so
		// those must arrive as 3, the hover class and Pad, although the child does set ImageSize
		// in the same struct.
		Project.WriteContent(TEXT("UI/WBP_DefaultsParent.uasset"), R"json({
			"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestDefaultsWidget",
			"Properties": {"Greeting": "Parent", "Counter": 3, "Asset": "/Game/UI/Pad",
				"AnyClass": "/Game/UI/WBP_Hover.WBP_Hover_C", "EntryClass": "/Game/UI/WBP_Hover.WBP_Hover_C",
				"Picture": {"ImageSize": {"X": 8, "Y": 9}, "ResourceObject": "/Game/UI/Pad"}}})json");
		// The child changes some of each kind and inherits the rest, a struct's other members included.
		Project.WriteContent(TEXT("UI/WBP_DefaultsChild.uasset"), R"json({
			"Class": "WidgetBlueprint", "ParentClass": "/Game/UI/WBP_DefaultsParent",
			"Properties": {"Greeting": "Child", "Asset": "/Game/UI/Other",
				"AnyClass": "/Script/UMGTestModule.TestEventWidget", "Picture": {"ImageSize": {"X": 4, "Y": 5}}}})json");
	}
}

TEST_F(WidgetBlueprint, ClassDefaultsOfEveryKindReachBlueprintInstancesAndAChildsWin)
{
	WriteDefaultsBlueprints(*Project);
	// Each row holds the complete expected state, inherited values included. In the child's row
	// only the greeting, Asset, AnyClass and the image size differ from the parent's.
	const struct
	{
		const TCHAR* Class;
		FExpectedDefaults Expected;
	} Cases[] = {
	    {TEXT("/Game/UI/WBP_DefaultsParent.WBP_DefaultsParent_C"),
	        {TEXT("Parent"), 3, TEXT("/Game/UI/Pad.Pad"), TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"),
	            TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"), FVector2D(8.0f, 9.0f), TEXT("/Game/UI/Pad.Pad")}},
	    {TEXT("/Game/UI/WBP_DefaultsChild.WBP_DefaultsChild_C"),
	        {TEXT("Child"), 3, TEXT("/Game/UI/Other.Other"), TEXT("/Script/UMGTestModule.TestEventWidget"),
	            TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"), FVector2D(4.0f, 5.0f), TEXT("/Game/UI/Pad.Pad")}},
	};
	for (const auto& Case : Cases)
	{
		// Both rows go through the same helper, so a failure inside it needs the class path to
		// show which row it belongs to.
		SCOPED_TRACE(Case.Class);
		UClass* Class = LoadClass(Case.Class);
		ASSERT_NE(Class, nullptr);
		// The same expectation is applied twice, first to the default object and then to a new
		// widget, so a value that stops at the default object is caught.
		ExpectDefaults(Cast<UTestDefaultsWidget>(Class->GetDefaultObject()), Case.Expected);
		ExpectDefaults(CreateWidget<UTestDefaultsWidget>(World, Class), Case.Expected);
	}
}

TEST_F(WidgetBlueprint, ANativeClassDefaultObjectIsWhereItsInstancesStart)
{
	WriteDefaultsBlueprints(*Project);
	// Both assets are loaded up front because the expectations further down only find objects in
	// memory.
	UClass* Hover = LoadClass(TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"));
	UObject* Pad = StaticLoadObject(UObject::StaticClass(), nullptr, TEXT("/Game/UI/Pad"));
	ASSERT_NE(Hover, nullptr);
	ASSERT_NE(Pad, nullptr);
	UTestDefaultsWidget* Defaults = Cast<UTestDefaultsWidget>(UTestDefaultsWidget::StaticClass()->GetDefaultObject());
	ASSERT_NE(Defaults, nullptr);
	// The default object outlives the test: it gets its constructor's values back afterwards.
	struct FRestoreDefaults
	{
		UTestDefaultsWidget* Defaults;
		// A destructor does the restoring, so it also runs when an assert leaves the test early.
		// The guard is built before the first change and has to list each member the test writes.
		~FRestoreDefaults()
		{
			Defaults->Greeting = TEXT("Hello");
			Defaults->Counter = 0;
			Defaults->Asset = nullptr;
			Defaults->AnyClass = nullptr;
			Defaults->EntryClass = nullptr;
			Defaults->Picture = FSlateBrush();
		}
	} Restore{Defaults};
	// Each value differs from what the guard puts back, so an instance that took the constructor's
	// values would fail on each of them.
	Defaults->Greeting = TEXT("Native");
	Defaults->Counter = 4;
	Defaults->Asset = Pad;
	Defaults->AnyClass = UTestEventWidget::StaticClass();
	Defaults->EntryClass = Hover;
	Defaults->Picture.ImageSize = FVector2D(2.0f, 3.0f);
	Defaults->Picture.ResourceObject = Pad;

	// The widget is made with NewObject and not CreateWidget, so the values can come only from
	// plain object construction. Pad lives outside the default object, so the reference to it is
	// copied as it is.
	ExpectDefaults(NewObject<UTestDefaultsWidget>(),
	    {TEXT("Native"), 4, TEXT("/Game/UI/Pad.Pad"), TEXT("/Script/UMGTestModule.TestEventWidget"),
	        TEXT("/Game/UI/WBP_Hover.WBP_Hover_C"), FVector2D(2.0f, 3.0f), TEXT("/Game/UI/Pad.Pad")});

	// An object inside the default object is its own: an instance does not share it.
	Defaults->Asset = NewObject<UTestBrushSource>(Defaults);
	// The new source has the default object as its outer. Unlike Pad, it must not be handed on,
	// and the instance starts with null.
	EXPECT_EQ(NewObject<UTestDefaultsWidget>()->Asset, nullptr);
}

TEST_F(WidgetBlueprint, CheckBoxStateFromTheLayout)
{
	// The check box is the root itself, with no panel around it. The enum value is given by its
	// name, which the loader turns into the enumerator.
	Project->WriteContent(TEXT("UI/WBP_Box.uasset"), R"json({
		"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
		"WidgetTree": {"Type": "CheckBox", "Name": "Box", "Properties": {"CheckedState": "Checked"}}})json");
	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Box.WBP_Box_C"));
	ASSERT_NE(Class, nullptr);
	UUserWidget* Widget = CreateWidget<UUserWidget>(World, Class);
	UCheckBox* Box = Cast<UCheckBox>(Widget->GetWidgetFromName(TEXT("Box")));
	ASSERT_NE(Box, nullptr);
	EXPECT_EQ(Box->GetCheckedState(), ECheckBoxState::Checked);
}

TEST_F(WidgetBlueprint, AnImageNamingAPictureThatDoesNotLoadStillMakesInstances)
{
	// The engine keeps a layout whose texture is missing: the image is left without one, and the gap logged.
	Project->WriteContent(TEXT("UI/WBP_Picture.uasset"), R"json({
		"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
		"WidgetTree": {"Type": "Image", "Name": "Picture",
			"Properties": {"Brush": {"ResourceObject": "/Game/Media/Gone"}}}})json");
	// The capture starts before the load because the missing picture is reported while the class
	// is loading, not when a widget is made.
	FLogCapture Log;
	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Picture.WBP_Picture_C"));
	ASSERT_NE(Class, nullptr);
	// The message has to name both the file and the path that failed, so that the gap can be found
	// from the log. The class is still there, unlike after the faults in the table further down.
	EXPECT_LOGGED(Log, {TEXT("WBP_Picture.uasset"), TEXT("cannot load \"/Game/Media/Gone\"")}) << Log.Text();
	UUserWidget* Widget = CreateWidget<UUserWidget>(World, Class);
	ASSERT_NE(Widget, nullptr);
	UImage* Picture = Cast<UImage>(Widget->GetWidgetFromName(TEXT("Picture")));
	ASSERT_NE(Picture, nullptr);
	EXPECT_EQ(Picture->Brush.GetResourceObject(), nullptr);
}

TEST_F(WidgetBlueprint, AnimationsAreNamedInstAndEachClassHoldsOnlyItsOwn)
{
	WriteStandardLayouts();
	Project->WriteContent(TEXT("UI/WBP_ControlsChild.uasset"), R"json({
		"Class": "WidgetBlueprint", "ParentClass": "/Game/UI/WBP_Controls",
		"Animations": [{"Name": "Slide", "Tracks": [{"Widget": "TestSlider", "Property": "Value", "Keys": [[0, 0], [2, 1]]}]},
		               {"Name": "slide", "Length": 3}]})json");
	// Loading the parent first is not required by the child, which names it as ParentClass. It is
	// loaded here for comparison.
	UWidgetBlueprintGeneratedClass* Parent =
	    Cast<UWidgetBlueprintGeneratedClass>(LoadClass(TEXT("/Game/UI/WBP_Controls.WBP_Controls_C")));
	UWidgetBlueprintGeneratedClass* Child =
	    Cast<UWidgetBlueprintGeneratedClass>(LoadClass(TEXT("/Game/UI/WBP_ControlsChild.WBP_ControlsChild_C")));
	ASSERT_NE(Parent, nullptr);
	ASSERT_NE(Child, nullptr);

	ASSERT_EQ(Parent->Animations.Num(), 1);
	EXPECT_EQ(Parent->Animations[0]->GetName(), FString(TEXT("FadeIn_INST")));
	EXPECT_EQ(Parent->Animations[0]->GetDisplayLabel(), FString(TEXT("FadeIn")));
	EXPECT_EQ(Parent->Animations[0]->GetEndTime(), 1.0f);
	ASSERT_EQ(Child->Animations.Num(), 2) << "the child holds its own animations, not FadeIn";
	// The track's keys stand at 0 and 2 seconds, so the end time is 2. The second animation has no
	// tracks at all and takes its end from its Length of 3.
	EXPECT_EQ(Child->Animations[0]->GetEndTime(), 2.0f) << "without a Length the last key ends the animation";
	EXPECT_EQ(Child->Animations[1]->GetEndTime(), 3.0f);

	// The child uses its parent's tree, but a lookup in its own list does not find the parent's animation.
	UUserWidget* Instance = CreateWidget<UUserWidget>(World, Child);
	ASSERT_NE(Instance, nullptr);
	// The slider is declared only in the parent's layout. Finding it here shows that the tree is
	// inherited, and the child's Slide track names that same inherited widget.
	EXPECT_NE(Instance->GetWidgetFromName(TEXT("TestSlider")), nullptr);
	EXPECT_EQ(FindAnimationByName(Instance, TEXT("FadeIn")), nullptr);
	// The child has "Slide" and "slide", which load side by side because they differ in case. The
	// lookup ignores case and so matches both, which makes the order in the file decide.
	EXPECT_EQ(FindAnimationByName(Instance, TEXT("SLIDE")), Child->Animations[0]) << "the earlier of two names wins";
	EXPECT_EQ(FindAnimationByName(Instance, TEXT("Slide_INST")), nullptr);
	UUserWidget* ParentInstance = CreateWidget<UUserWidget>(World, Parent);
	// The same search succeeds on an instance of the parent class, so the null for FadeIn above
	// comes from the class searched and not from the name.
	EXPECT_EQ(FindAnimationByName(ParentInstance, TEXT("fadein")), Parent->Animations[0]);
}

TEST_F(WidgetBlueprint, NestedBlueprintWithoutItsBindWidgetFailsTheOuterToo)
{
	// The parent class requires a widget called TestButton, and this tree has nothing but its root
	// panel.
	Project->WriteContent(TEXT("UI/WBP_Broken.uasset"), R"json({
		"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestControlsWidget",
		"WidgetTree": {"Type": "CanvasPanel", "Name": "Root"}})json");
	// The outer layout has no fault of its own: its parent class binds no missing widget, and its
	// root is simply the broken blueprint. Its failure can come only from the nested class.
	Project->WriteContent(TEXT("UI/WBP_Outer.uasset"), R"json({
		"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
		"WidgetTree": {"Type": "/Game/UI/WBP_Broken", "Name": "Inner"}})json");
	FLogCapture Log;
	EXPECT_EQ(LoadClass(TEXT("/Game/UI/WBP_Outer.WBP_Outer_C")), nullptr);
	// Both files are reported: the inner one with the missing widget as the cause, and the outer
	// one with the nested blueprint it could not use. Together they lead from the file that was
	// asked for to the one that has to change.
	EXPECT_LOGGED(Log, {TEXT("WBP_Broken.uasset"), TEXT("TestButton")}) << Log.Text();
	EXPECT_LOGGED(Log, {TEXT("WBP_Outer.uasset"), TEXT("WBP_Broken")}) << Log.Text();
}

// [SECTION] Bad files: each is a logged error naming the file and the fault, and makes no class.

namespace
{
	struct FBadBlueprintCase
	{
		// It becomes part of the test's name, so it must be unique in the table and hold only
		// letters, digits or underscores.
		const char* Label;
		// The complete file content. The pointer is not owned: it refers to a literal or to one of
		// the strings below, which have to live as long as the table.
		const char* Text;
		const TCHAR* Expected; // a piece of the error line
	};
	// GoogleTest calls this to describe a failed case by its label, and not by the bytes of its
	// pointers.
	void PrintTo(const FBadBlueprintCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	/** A blueprint whose tree is Levels buttons deep, each holding the next, with an image at the bottom. */
	std::string NestedLayout(int32 Levels)
	{
		// The text is put together by hand: the opening of each button, then the image, then the
		// closings in the opposite order.
		std::string Text = R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": )";
		// Counting starts at 1, so the image is one of the levels. NestedLayout(100) has 99
		// buttons and the image as the hundredth level, and NestedLayout(1) is the image alone.
		for (int32 Level = 1; Level < Levels; ++Level)
		{
			Text += R"({"Type": "Button", "Name": "B)" + std::to_string(Level) + R"(", "Children": [)";
		}
		Text += R"({"Type": "Image", "Name": "Bottom"})";
		// Runs as often as the loop above. Each pass closes one Children array and then the button
		// around it, and the last brace in the return closes the file's outer object.
		for (int32 Level = 1; Level < Levels; ++Level)
		{
			Text += "]}";
		}
		return Text + "}";
	}

	// One level above the limit. Each button costs two levels of JSON, an object and an array, so
	// this text is 1 + 100 * 2 + 1 = 202 deep. That is within the parser's limit of 1000, so the
	// widget check is the one that answers.
	const std::string GTooDeepLayout = NestedLayout(101);
	// At two JSON levels a button, this goes far beyond 1000, so the parser refuses the text
	// before any widget is looked at. Both strings stand above the table because it stores their
	// c_str() pointers, and globals in one source file are initialized in order.
	const std::string GFarTooDeepLayout = NestedLayout(10000);

	// Several rows turn on number limits. 4294967308 is 2^32 + 12 and would wrap to a plausible 12
	// if it were narrowed before the check. 1e300 fits a double but not a float, and 1e400 fits
	// neither. -3e38 and 3e38 each fit a float, but the distance between them, 6e38, does not. A
	// MinValue of 2 alone is wrong because MaxValue defaults to 1.
	const FBadBlueprintCase GBadBlueprints[] = {
	    {"JsonSyntax", R"({"Class": "WidgetBlueprint", "ParentClass": )", TEXT("malformed")},
	    {"NotAnObject", R"(["WidgetBlueprint"])", TEXT("Class")},
	    {"UnknownTopLevelField",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget", "Widgets": {}})",
	        TEXT("unknown field \"Widgets\"")},
	    {"MissingParentClass", R"({"Class": "WidgetBlueprint"})", TEXT("ParentClass")},
	    {"UnknownParentClass", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.NoSuchWidget"})",
	        TEXT("NoSuchWidget")},
	    {"ParentNotAUserWidget", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMG.Button"})",
	        TEXT("not a user widget class")},
	    {"ParentBlueprintMissing", R"({"Class": "WidgetBlueprint", "ParentClass": "/Game/UI/WBP_Nowhere"})",
	        TEXT("WBP_Nowhere")},
	    {"UnknownWidgetType", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Buton", "Name": "B"}]}})",
	        TEXT("unknown widget type \"Buton\"")},
	    {"UnknownProperty", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"Valeu": 0.5}}})",
	        TEXT("no property \"Valeu\"")},
	    {"WrongValueType", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"Value": "half"}}})",
	        TEXT("Value")},
	    {"UnknownEnumerator", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CheckBox", "Name": "C", "Properties": {"CheckedState": "Maybe"}}})",
	        TEXT("Maybe")},
	    {"UnknownClassDefault", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"Properties": {"Greting": "x"}})",
	        TEXT("Greting")},
	    {"WrongSlotValue", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Image", "Name": "I", "Slot": {"Position": [1]}}]}})",
	        TEXT("Position")},
	    {"AnchorsOfThreeNumbers",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Image", "Name": "I", "Slot": {"Anchors": [0, 0, 1]}}]}})",
	        TEXT("slot \"Anchors\": expected [x, y] (a point) or [minX, minY, maxX, maxY]")},
	    {"OffsetsPastAFloat", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Image", "Name": "I", "Slot": {"Offsets": [0, 0, 1e300, 1]}}]}})",
	        TEXT("slot \"Offsets\": expected [left, top, right, bottom]")},
	    {"OffsetsBesidePosition",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Image", "Name": "I", "Slot": {"Offsets": [0, 0, 1, 1], "Position": [5, 5]}}]}})",
	        TEXT("\"Offsets\" and \"Position\" both set the slot's offsets")},
	    {"SlotOnTheRoot", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image", "Name": "I", "Slot": {"Size": [1, 1]}}})",
	        TEXT("root")},
	    {"ChildrenOnALeaf", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "TextBlock", "Name": "T", "Children": [{"Type": "Image", "Name": "I"}]}})",
	        TEXT("has no children")},
	    {"TwoChildrenInAButton", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Button", "Name": "B", "Children": [{"Type": "Image", "Name": "I"}, {"Type": "Image", "Name": "J"}]}})",
	        TEXT("one content widget")},
	    {"DuplicateName", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [{"Type": "Image", "Name": "Root"}]}})",
	        TEXT("another widget")},
	    {"WidgetWithoutName", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image"}})",
	        TEXT("Name")},
	    {"MissingBindWidget", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestControlsWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
				{"Type": "CheckBox", "Name": "TestCheckBox"}, {"Type": "Slider", "Name": "TestSlider"},
				{"Type": "ComboBoxString", "Name": "TestCombo"}]}})",
	        TEXT("\"TestButton\"")},
	    {"MistypedBindWidget",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestControlsWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
				{"Type": "CheckBox", "Name": "TestButton"}, {"Type": "CheckBox", "Name": "TestCheckBox"},
				{"Type": "Slider", "Name": "TestSlider"}, {"Type": "ComboBoxString", "Name": "TestCombo"}]}})",
	        TEXT("\"TestButton\" is a CheckBox")},
	    {"MistypedOptionalBindWidget",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestControlsWidget",
			"WidgetTree": {"Type": "CanvasPanel", "Name": "Root", "Children": [
				{"Type": "Button", "Name": "TestButton"}, {"Type": "CheckBox", "Name": "TestCheckBox"},
				{"Type": "Slider", "Name": "TestSlider"}, {"Type": "ComboBoxString", "Name": "TestCombo"},
				{"Type": "Image", "Name": "OptionalLabel"}]}})",
	        TEXT("\"OptionalLabel\" is a Image")},
	    {"NoTreeAtAllForBindWidgets",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestControlsWidget"})",
	        TEXT("TestButton")},
	    {"AnimationOfAMissingWidget",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image", "Name": "I"},
			"Animations": [{"Name": "A", "Tracks": [{"Widget": "J", "Property": "RenderOpacity", "Keys": [[0, 1]]}]}]})",
	        TEXT("no widget \"J\"")},
	    {"AnimationOfANonFloat", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image", "Name": "I"},
			"Animations": [{"Name": "A", "Tracks": [{"Widget": "I", "Property": "Visibility", "Keys": [[0, 1]]}]}]})",
	        TEXT("no float property \"Visibility\"")},
	    {"AnimationKeysOutOfOrder",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image", "Name": "I"},
			"Animations": [{"Name": "A", "Tracks": [{"Widget": "I", "Property": "RenderOpacity", "Keys": [[1, 1], [0, 0]]}]}]})",
	        TEXT("never decrease")},
	    {"AnimationKeysNotPairs",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Image", "Name": "I"},
			"Animations": [{"Name": "A", "Tracks": [{"Widget": "I", "Property": "RenderOpacity", "Keys": [0, 1]}]}]})",
	        TEXT("[time, value]")},
	    {"DuplicateAnimation", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"Animations": [{"Name": "A"}, {"Name": "A"}]})",
	        TEXT("another animation")},
	    {"NegativeLength", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"Animations": [{"Name": "A", "Length": -1}]})",
	        TEXT("Length")},
	    {"SelfContaining", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "/Game/UI/WBP_Bad", "Name": "Me"}})",
	        TEXT("WBP_Bad")},
	    // Values a widget's type holds but its look cannot: refused, never drawn wrong.
	    {"NegativeFontSize", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "TextBlock", "Name": "T", "Properties": {"FontSize": -5}}})",
	        TEXT("widget \"T\": property \"FontSize\": -5 is out of range (1.0 to 1000.0)")},
	    {"FontSizeBeyondInt32", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "TextBlock", "Name": "T", "Properties": {"FontSize": 4294967308}}})",
	        TEXT("4294967308 is out of range for int32")},
	    {"NegativeStepSize", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"StepSize": -0.5}}})",
	        TEXT("property \"StepSize\": -0.5 is out of range")},
	    {"SliderMinimumAboveMaximum",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"MinValue": 5, "MaxValue": 1}}})",
	        TEXT("widget \"S\": MinValue 5.0 is above MaxValue 1.0")},
	    {"SliderMinimumAboveDefaultMaximum",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"MinValue": 2}}})",
	        TEXT("MinValue 2.0 is above MaxValue 1.0")},
	    {"SliderRangeWiderThanAFloat",
	        R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"MinValue": -3e38, "MaxValue": 3e38}}})",
	        TEXT("widget \"S\": the range MinValue -3e+38 to MaxValue 3e+38 spans more than a float holds")},
	    {"HugeNumberInALayout", R"({"Class": "WidgetBlueprint", "ParentClass": "/Script/UMGTestModule.TestEventWidget",
			"WidgetTree": {"Type": "Slider", "Name": "S", "Properties": {"Value": 1e400}}})",
	        TEXT("a number beyond the range of a double: '1e400'")},
	    // Nesting is checked before going deeper: a clear error where the stack would otherwise run out.
	    {"NestedDeeperThanTheLimit", GTooDeepLayout.c_str(), TEXT("widgets nested deeper than 100 levels")},
	    {"NestedTenThousandLevels", GFarTooDeepLayout.c_str(),
	        TEXT("malformed asset: arrays and objects nested deeper than 1000 levels")},
	};

	// Joins the blueprint fixture with the table's parameter, so each row runs as a test of its
	// own with its own set-up.
	class WidgetBlueprintBadFile : public WidgetBlueprint, public ::testing::WithParamInterface<FBadBlueprintCase>
	{
	};
}

TEST_P(WidgetBlueprintBadFile, IsALoggedErrorNamingFileAndFaultAndMakesNoClass)
{
	const FBadBlueprintCase& Case = GetParam();
	// The file name is the same for each row, and the SelfContaining row relies on it: its tree
	// names "/Game/UI/WBP_Bad", which makes the blueprint contain itself.
	Project->WriteContent(TEXT("UI/WBP_Bad.uasset"), Case.Text);
	FLogCapture Log;
	// The class and the asset are asked for separately, so a failed blueprint must not stay
	// reachable under either path. The second request also shows that a failed first load does not
	// leave an object for the next one to find.
	EXPECT_EQ(StaticLoadObject(UClass::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Bad.WBP_Bad_C")), nullptr);
	EXPECT_EQ(StaticLoadObject(UObject::StaticClass(), nullptr, TEXT("/Game/UI/WBP_Bad")), nullptr);
	// Case.Expected is only a piece of the message. The rest of the wording may change without
	// breaking the row, but the file name must be there.
	EXPECT_LOGGED(Log, {TEXT("WBP_Bad.uasset"), Case.Expected}) << Log.Text();

	// Nothing half-made survives a collection.
	CollectGarbage(RF_NoFlags);
	TArray<UObject*> Classes;
	// This lists the widget blueprint classes that are still in memory, whoever made them. The
	// loop therefore looks for the bad class by name and does not expect an empty list.
	GetObjectsOfClass(UWidgetBlueprintGeneratedClass::StaticClass(), Classes);
	for (UObject* Class : Classes)
	{
		EXPECT_NE(Class->GetName(), FString(TEXT("WBP_Bad_C")));
	}
}

// The rows are copied when the suite is registered, and the labels name the tests, so one row can
// be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Table, WidgetBlueprintBadFile, ::testing::ValuesIn(GBadBlueprints),
    [](const ::testing::TestParamInfo<FBadBlueprintCase>& Info) { return std::string(Info.param.Label); });

TEST_F(WidgetBlueprint, ALayoutAsDeepAsTheLimitLoadsAndBuildsEveryLevel)
{
	// 100 levels is the deepest layout allowed. Together with the table's row for 101 this fixes
	// the limit from both sides.
	Project->WriteContent(TEXT("UI/WBP_Deep.uasset"), NestedLayout(100));
	UClass* Class = LoadClass(TEXT("/Game/UI/WBP_Deep.WBP_Deep_C"));
	ASSERT_NE(Class, nullptr);
	UUserWidget* Widget = CreateWidget<UUserWidget>(World, Class);
	ASSERT_NE(Widget, nullptr);
	// The image is at the very bottom, inside 99 buttons, so finding it shows that the whole chain
	// was built for the instance and not just accepted by the loader.
	EXPECT_NE(Widget->WidgetTree->FindWidget(FName(TEXT("Bottom"))), nullptr);
}

TEST_F(WidgetBlueprint, AParentCycleIsOneErrorNamingTheCycle)
{
	// Each blueprint names the other as its parent, so neither class can be finished first.
	// Loading WBP_A asks for WBP_B, which asks for WBP_A again while that one is still being
	// loaded.
	Project->WriteContent(TEXT("UI/WBP_A.uasset"), R"({"Class": "WidgetBlueprint", "ParentClass": "/Game/UI/WBP_B"})");
	Project->WriteContent(TEXT("UI/WBP_B.uasset"), R"({"Class": "WidgetBlueprint", "ParentClass": "/Game/UI/WBP_A"})");
	FLogCapture Log;
	EXPECT_EQ(LoadClass(TEXT("/Game/UI/WBP_A.WBP_A_C")), nullptr);
	// The error belongs to WBP_B, although WBP_A was requested, because it is WBP_B's ParentClass
	// that closes the circle. The message lists the path from the first class back to itself.
	EXPECT_LOGGED(
	    Log, {TEXT("WBP_B.uasset"),
	             TEXT("ParentClass: \"/Game/UI/WBP_A\" is being loaded: the classes make a cycle (/Game/UI/WBP_A -> "
	                  "/Game/UI/WBP_B -> /Game/UI/WBP_A)")})
	    << Log.Text();
	// The refused load must not add a second, vaguer message saying that the file holds no object,
	// which would draw attention away from the cycle.
	EXPECT_FALSE(Log.Has({TEXT("holds no object")})) << Log.Text();
}
