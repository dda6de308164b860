using UnrealBuildTool;

public class MediaAssets : ModuleRules
{
	public MediaAssets(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AudioMixer", "SlateCore" });
	}
}
