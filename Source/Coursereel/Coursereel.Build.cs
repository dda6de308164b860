using UnrealBuildTool;

public class Coursereel : ModuleRules
{
	public Coursereel(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		// Public, because the widget headers expose UMG, Slate and media types to derived classes.
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"SlateCore",
				"UMG",
				"MediaAssets",
			});

		// The media sound component's volume multiplier is the synth component's, in AudioMixer.
		PrivateDependencyModuleNames.Add("AudioMixer");
	}
}
