/*
 * Builds text values that each point to a shared constant string, so the characters are not edited
 * in place once set.
 */
#include "Internationalization/Text.h"

namespace
{
	const std::shared_ptr<const FString>& EmptyString()
	{
		// One empty string serves default-constructed texts, which saves an allocation for each.
		static const std::shared_ptr<const FString> Empty = std::make_shared<const FString>();
		return Empty;
	}
}

FText::FText() : Data(EmptyString()) {}

FText FText::FromString(const FString& String)
{
	FText Result;
	Result.Data = std::make_shared<const FString>(String);
	return Result;
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.Data = std::make_shared<const FString>(std::move(String));
	return Result;
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::AsNumber(int32 Value)
{
	return FromString(FString::FromInt(Value));
}
