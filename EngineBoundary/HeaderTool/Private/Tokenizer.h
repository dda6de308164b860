// A forgiving C++ tokenizer: enough to find the reflection markers and the declarations after them.
#pragma once

#include "Diagnostics.h"

#include <string>
#include <vector>

namespace HeaderTool
{
	enum class ETokenKind
	{
		Identifier, // names and keywords
		Number,     // numeric literals, suffixes included
		String,     // "..." and R"(...)" literals, quotes included
		Char,       // '...'
		Punct,      // operators; "::", "&&", "->", "...", "<<" are single tokens, ">>" is two
		DocComment, // /** ... */, kept because reflection metadata quotes it
		Directive,  // a whole preprocessor line (continuations joined), '#' included
	};

	struct FToken
	{
		ETokenKind Kind;
		std::string Text;
		int Line;

		bool Is(const char* InText) const { return Kind != ETokenKind::String && Text == InText; }
		bool IsIdentifier() const { return Kind == ETokenKind::Identifier; }
		bool IsIdentifier(const char* InText) const { return Kind == ETokenKind::Identifier && Text == InText; }
	};

	/** Splits Source into tokens; comments other than doc comments are dropped. False on a lexical fault. */
	bool Tokenize(const std::string& Source, const std::string& FileName, FDiagnostics& Diagnostics,
	    std::vector<FToken>& OutTokens);

	/** The text of a string literal without its quotes, with simple escapes resolved. */
	std::string UnquoteString(const std::string& Literal);
}
