using UnrealBuildTool;
using System.Collections.Generic;

public class YourProjectEditorTarget : TargetRules
{
	public YourProjectEditorTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Editor;
		DefaultBuildSettings = BuildSettingsVersion.V2;
		ExtraModuleNames.Add("YourProject");
	}
}
