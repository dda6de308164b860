#pragma once

#include "UObject/Object.h"
#include "UObject/Class.h"

/** A package: "/Script/Module" for native types, "/Game/Path/Asset" for loaded content. */
class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_INTRINSIC_CLASS(UPackage, UObject, CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI)

public:
	UPackage() = default;
	explicit UPackage(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

	uint32 GetPackageFlags() const { return PackageFlags; }
	void SetPackageFlags(uint32 Flags) { PackageFlags |= Flags; }
	void ClearPackageFlags(uint32 Flags) { PackageFlags &= ~Flags; }
	bool HasAnyPackageFlags(uint32 Flags) const { return (PackageFlags & Flags) != 0; }
	/** Boundary: the file the package was loaded from, when it came from disk. */
	FString LoadedFromFile;

private:
	uint32 PackageFlags = 0;
};
