using UnrealBuildTool;

public class Middle : ModuleRules
{
	public Middle(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		// Used by Middle's sources only, never by its headers.
		PrivateDependencyModuleNames.AddRange(new string[] { "Provider" });
	}
}
