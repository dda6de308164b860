using UnrealBuildTool;
using System.Collections.Generic;

public class YourProjectTarget : TargetRules
{
	public YourProjectTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Game;
		DefaultBuildSettings = BuildSettingsVersion.V2;
		ExtraModuleNames.Add("YourProject");
	}
}
