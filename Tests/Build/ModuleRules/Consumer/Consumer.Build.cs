using UnrealBuildTool;

public class Consumer : ModuleRules
{
	public Consumer(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Provider", "Middle" });
	}
}
