using UnrealBuildTool;

public class ReachesPrivateDependency : ModuleRules
{
	public ReachesPrivateDependency(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Middle" });
	}
}
