// Writes from code never raise a widget's change event; the combo box raises Direct only for a new selection.
#include "Blueprint/WidgetTree.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/ProgressBar.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "TestWidgets.h"
#include "EngineFixture.h"

namespace
{
	// One table row: MakeWidget builds the widget, Write acts on it once the listener is attached,
	// and ExpectedEvents must equal the whole log that results.
	struct FSetterCase
	{
		const char* Label;
		TFunction<UWidget*(UWidgetTree&)> MakeWidget;
		// Takes the base pointer, and each row casts it without a check, so Write must name the
		// same widget type that the row's MakeWidget constructs.
		TFunction<void(UWidget*)> Write;
		// An empty list asserts that nothing was raised. Entries are matched in order, so a write
		// raising two events needs two entries.
		TArray<FString> ExpectedEvents;
	};
	// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace
	// as FSetterCase.
	void PrintTo(const FSetterCase& Case, std::ostream* Out)
	{
		*Out << Case.Label;
	}

	// Starts every combo row from the same state: "1.0x" at index 0 is selected and "2.0x" at
	// index 1 is the only other option. The rows' expectations depend on this order.
	UComboBoxString* MakeCombo(UWidgetTree& Tree)
	{
		UComboBoxString* Combo = Tree.ConstructWidget<UComboBoxString>();
		Combo->AddOption(TEXT("1.0x"));
		Combo->AddOption(TEXT("2.0x"));
		Combo->SetSelectedOption(TEXT("1.0x"));
		return Combo;
	}

	// The lambdas run only inside the test body, so building the table creates no widgets. The
	// combo rows cover a repeated selection, "1.0X" differing only in case, an absent "3.0x" and
	// clearing, all silent. Selecting "2.0x" by text or by index 1 must log the same single entry.
	const FSetterCase GSetterCases[] = {
	    {"CheckBoxSetCheckedState", [](UWidgetTree& Tree) { return Tree.ConstructWidget<UCheckBox>(); },
	        [](UWidget* Widget) { ((UCheckBox*)Widget)->SetCheckedState(ECheckBoxState::Checked); }, {}},
	    {"CheckBoxSetIsChecked", [](UWidgetTree& Tree) { return Tree.ConstructWidget<UCheckBox>(); },
	        [](UWidget* Widget)
	        {
		        ((UCheckBox*)Widget)->SetIsChecked(true);
		        ((UCheckBox*)Widget)->SetIsChecked(false);
	        },
	        {}},
	    {"SliderSetValue", [](UWidgetTree& Tree) { return Tree.ConstructWidget<USlider>(); },
	        [](UWidget* Widget) { ((USlider*)Widget)->SetValue(0.5f); }, {}},
	    {"ComboSetSameOption", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget) { ((UComboBoxString*)Widget)->SetSelectedOption(TEXT("1.0x")); }, {}},
	    {"ComboSetSameOptionOtherCase", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget) { ((UComboBoxString*)Widget)->SetSelectedOption(TEXT("1.0X")); }, {}},
	    {"ComboSetMissingOption", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget) { ((UComboBoxString*)Widget)->SetSelectedOption(TEXT("3.0x")); }, {}},
	    {"ComboClearSelectionAndOptions", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget)
	        {
		        ((UComboBoxString*)Widget)->ClearSelection();
		        ((UComboBoxString*)Widget)->ClearOptions();
	        },
	        {}},
	    {"ComboSetNewOptionIsDirect", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget) { ((UComboBoxString*)Widget)->SetSelectedOption(TEXT("2.0x")); },
	        {TEXT("SelectionChanged:2.0x:Direct")}},
	    {"ComboSetSelectedIndexIsDirect", [](UWidgetTree& Tree) { return MakeCombo(Tree); },
	        [](UWidget* Widget) { ((UComboBoxString*)Widget)->SetSelectedIndex(1); },
	        {TEXT("SelectionChanged:2.0x:Direct")}},
	};

	class WidgetSetter : public FEngineTest, public ::testing::WithParamInterface<FSetterCase>
	{
	};
}

TEST_P(WidgetSetter, RaisesOnlyWhatItShould)
{
	const FSetterCase& Case = GetParam();
	UTestEventWidget* Listener = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	UWidget* Widget = Case.MakeWidget(*Listener->WidgetTree);
	ASSERT_NE(Widget, nullptr);
	// Attached after MakeWidget, because MakeCombo itself makes a new selection that would
	// otherwise count as an event.
	Listener->ListenTo(Widget);
	// Drops whatever was logged before this point, so the comparison sees only what Write raises.
	Listener->EventLog.Empty();
	Case.Write(Widget);
	EXPECT_EQ(Listener->EventLog, Case.ExpectedEvents) << FString::Join(Listener->EventLog, TEXT(", ")).ToUtf8();
}

// The label becomes the last part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, WidgetSetter, ::testing::ValuesIn(GSetterCases),
    [](const ::testing::TestParamInfo<FSetterCase>& Info) { return std::string(Info.param.Label); });

namespace
{
	class WidgetReflection : public FEngineTest
	{
	};
}

TEST_F(WidgetReflection, ValuesAreReadableByTheirEngineNames)
{
	// A host reads widget state through reflection, by the engine's property names.
	UTestEventWidget* Owner = CreateWidget<UTestEventWidget>(World, UTestEventWidget::StaticClass());
	UTextBlock* Text = Owner->WidgetTree->ConstructWidget<UTextBlock>();
	Text->SetText(FText::FromString(TEXT("00:01:02/00:10:00")));
	UProgressBar* Bar = Owner->WidgetTree->ConstructWidget<UProgressBar>();
	Bar->SetPercent(0.25f);
	UCheckBox* Box = Owner->WidgetTree->ConstructWidget<UCheckBox>();
	Box->SetCheckedState(ECheckBoxState::Checked);
	Box->SetVisibility(ESlateVisibility::Collapsed);

	// CastField gives null for a missing property and for one of another type, so the assert below
	// catches a rename as well as a type change.
	const FTextProperty* TextProperty =
	    CastField<FTextProperty>(UTextBlock::StaticClass()->FindPropertyByName(TEXT("Text")));
	ASSERT_NE(TextProperty, nullptr);
	EXPECT_EQ(TextProperty->GetPropertyValue_InContainer(Text).ToString(), FString(TEXT("00:01:02/00:10:00")));
	const FFloatProperty* Percent =
	    CastField<FFloatProperty>(UProgressBar::StaticClass()->FindPropertyByName(TEXT("Percent")));
	ASSERT_NE(Percent, nullptr);
	EXPECT_FLOAT_EQ(Percent->GetPropertyValue_InContainer(Bar), 0.25f);
	FProperty* State = UCheckBox::StaticClass()->FindPropertyByName(TEXT("CheckedState"));
	ASSERT_NE(State, nullptr);
	// Exported as text, so the test compares the enumerator's name and needs no cast to a
	// particular property class.
	EXPECT_EQ(State->ExportText(State->ContainerPtrToValuePtr<void>(Box)), FString(TEXT("Checked")));
	// Declared on UWidget; the lookup through UCheckBox works because it also searches parent
	// classes.
	FProperty* Visibility = UCheckBox::StaticClass()->FindPropertyByName(TEXT("Visibility"));
	ASSERT_NE(Visibility, nullptr);
	EXPECT_EQ(Visibility->ExportText(Visibility->ContainerPtrToValuePtr<void>(Box)), FString(TEXT("Collapsed")));
	// These two check only that the names exist; no value is read.
	EXPECT_NE(UWidget::StaticClass()->FindPropertyByName(TEXT("RenderOpacity")), nullptr);
	EXPECT_NE(USlider::StaticClass()->FindPropertyByName(TEXT("Value")), nullptr);
}
