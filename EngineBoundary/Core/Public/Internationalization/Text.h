// FText: display text. Off-engine it carries no localisation, only its string.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include <memory>

// Holds display text as a shared pointer to a constant string, so copying an FText copies the
// pointer and not the characters.
class CORE_API FText
{
public:
	FText();
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }
	static const FText& GetEmpty();
	static FText AsNumber(int32 Value);
	const FString& ToString() const { return *Data; }
	bool IsEmpty() const { return Data->IsEmpty(); }
	bool EqualTo(const FText& Other) const { return Data->Equals(*Other.Data, ESearchCase::CaseSensitive); }
	// Compares the pointers, so two texts built separately from equal strings are EqualTo but may
	// not be IdenticalTo; a copy is both.
	bool IdenticalTo(const FText& Other) const { return Data == Other.Data; }

private:
	// Dereferenced without a null check by ToString, IsEmpty and EqualTo, so each constructor has
	// to set it.
	std::shared_ptr<const FString> Data;
};

// Key is dropped in the expansion, as is Namespace below, so only the literal text reaches the
// FText.
#define LOCTEXT(Key, Text) FText::FromString(TEXT(Text))
#define NSLOCTEXT(Namespace, Key, Text) FText::FromString(TEXT(Text))
#define INVTEXT(Text) FText::FromString(TEXT(Text))
