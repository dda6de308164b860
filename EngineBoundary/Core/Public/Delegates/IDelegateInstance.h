#pragma once

#include "CoreTypes.h"

class UObject;

/** Identifies one binding of a delegate; every binding gets a new one. */
class CORE_API FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};
	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType);
	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	uint64 GetIdForTest() const { return ID; }

private:
	uint64 ID = 0;
};

class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() = default;
	virtual UObject* GetUObject() const = 0;
	virtual const void* GetObjectForTimerManager() const = 0;
	/** False once the bound object is gone or being destroyed. */
	virtual bool IsSafeToExecute() const = 0;
	virtual FDelegateHandle GetHandle() const = 0;
};
