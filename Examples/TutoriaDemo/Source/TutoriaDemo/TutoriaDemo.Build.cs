using UnrealBuildTool;

public class TutoriaDemo : ModuleRules
{
	public TutoriaDemo(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		// The HUD derives from UMG's user widget and holds the plug-in's player and play list.
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "SlateCore", "UMG", "MediaAssets", "Coursereel" });
	}
}
