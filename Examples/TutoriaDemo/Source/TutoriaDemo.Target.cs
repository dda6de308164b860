using UnrealBuildTool;
using System.Collections.Generic;

public class TutoriaDemoTarget : TargetRules
{
	public TutoriaDemoTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Game;
		DefaultBuildSettings = BuildSettingsVersion.V2;
		ExtraModuleNames.Add("TutoriaDemo");
	}
}
