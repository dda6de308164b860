// Widget blueprints the UMG tests load, written as the content author would write them.
#pragma once

#include <string>

namespace TestLayouts
{
	/** A controls widget: button, check box, slider and combo box on a canvas, a nested hover target, one animation. */
	inline const std::string Controls = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMGTestModule.TestControlsWidget",
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [
			{"Type": "Button", "Name": "TestButton", "Slot": {"Position": [10, 10], "Size": [100, 30]},
			 "Children": [{"Type": "TextBlock", "Name": "ButtonLabel", "Properties": {"Text": "Press"}}]},
			{"Type": "CheckBox", "Name": "TestCheckBox", "Slot": {"Position": [10, 60], "Size": [20, 20]}},
			{"Type": "Slider", "Name": "TestSlider", "Slot": {"Position": [100, 100], "Size": [200, 20]}},
			{"Type": "ComboBoxString", "Name": "TestCombo", "Slot": {"Position": [400, 10], "Size": [100, 20]},
			 "Properties": {"DefaultOptions": ["0.5x", "1.0x", "2.0x"], "SelectedOption": "1.0x"}},
			{"Type": "/Game/UI/WBP_Hover", "Name": "Hover", "Slot": {"Position": [600, 300], "Size": [100, 100]},
			 "Properties": {"Greeting": "Placed"}}
		]
	},
	"Animations": [
		{"Name": "FadeIn", "Length": 1.0,
		 "Tracks": [{"Widget": "TestButton", "Property": "RenderOpacity", "Keys": [[0, 0], [1, 1]]}]}
	]
})json";

	/** The nested hover target: an image filling a 100 x 100 canvas. */
	inline const std::string Hover = R"json({
	"Class": "WidgetBlueprint",
	"ParentClass": "/Script/UMGTestModule.TestEventWidget",
	"Properties": {"Greeting": "From the class", "Counter": 7},
	"WidgetTree": {
		"Type": "CanvasPanel", "Name": "Root",
		"Children": [{"Type": "Image", "Name": "Pad", "Slot": {"Position": [0, 0], "Size": [100, 100]}}]
	},
	"Animations": [
		{"Name": "Pulse", "Tracks": [{"Property": "RenderOpacity", "Keys": [[0, 1], [0.5, 0.5]]}]}
	]
})json";
}
