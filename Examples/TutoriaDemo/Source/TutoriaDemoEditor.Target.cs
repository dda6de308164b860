using UnrealBuildTool;
using System.Collections.Generic;

public class TutoriaDemoEditorTarget : TargetRules
{
	public TutoriaDemoEditorTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Editor;
		DefaultBuildSettings = BuildSettingsVersion.V2;
		ExtraModuleNames.Add("TutoriaDemo");
	}
}
