using UnrealBuildTool;

public class AudioMixer : ModuleRules
{
	public AudioMixer(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine" });
	}
}
