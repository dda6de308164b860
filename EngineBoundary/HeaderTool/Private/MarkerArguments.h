// The specifier lists of the reflection markers: UCLASS(Abstract, Config=Game, meta=(K=V)).
#pragma once

#include "Diagnostics.h"
#include "Model.h"
#include "Tokenizer.h"

#include <string>
#include <vector>

namespace HeaderTool
{
	struct FSpecifier
	{
		std::string Key;
		std::string Value;               // a simple value, strings unquoted
		std::vector<std::string> Values; // a parenthesised value list: HideCategories=(A, B)
		bool bHasValue = false;
		int Line = 0;
	};

	struct FSpecifierList
	{
		std::vector<FSpecifier> Items;
		FMetaData Meta; // the meta=(...) group
		int Line = 0;

		const FSpecifier* Find(const char* Key) const;
		bool Has(const char* Key) const { return Find(Key) != nullptr; }
	};

	/**
	 * Parses "( ... )" starting at Tokens[Index] (which must be the '('), leaving Index after the ')'.
	 * With bMetaOnly every item is a metadata pair (the form of UMETA and meta=). False after reporting.
	 */
	bool ParseSpecifierList(const std::vector<FToken>& Tokens, size_t& Index, const std::string& FileName,
	    const char* MarkerName, bool bMetaOnly, FDiagnostics& Diagnostics, FSpecifierList& OutList);

	bool EqualsNoCase(const std::string& A, const char* B);
}
