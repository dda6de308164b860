using UnrealBuildTool;

public class Provider : ModuleRules
{
	public Provider(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
	}
}
