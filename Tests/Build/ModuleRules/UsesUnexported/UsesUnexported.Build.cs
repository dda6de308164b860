using UnrealBuildTool;

public class UsesUnexported : ModuleRules
{
	public UsesUnexported(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Provider" });
	}
}
