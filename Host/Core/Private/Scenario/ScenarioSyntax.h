// Syntax strings compiled into patterns, and the tokens of a line matched against them: the parts of
// the scenario parser below its lines and names.
#pragma once

#include "Scenario/ScenarioParser.h"

#include <string_view>

namespace ScenarioSyntax
{
	struct FPatternElement
	{
		enum class EType : uint8
		{
			Keyword,
			Placeholder,
			Optional
		};
		EType Type = EType::Keyword;
		FString Text;
		EScenarioArgKind Kind = EScenarioArgKind::Value;
		/** What a placeholder reads, as the parser says it expected it. */
		const TCHAR* Description = TEXT("a value");
		/** A NAME that names a new object. */
		bool bDefinesName = false;
		TArray<FPatternElement> Children;
	};

	/** Splits "widget ASSET [as NAME]" into words and brackets. */
	bool CompilePattern(const TCHAR* Pattern, TArray<FPatternElement>& OutElements, FString& OutError);

	/** The placeholders of a pattern in order, flattened. */
	void CollectPlaceholders(const TArray<FPatternElement>& Elements, TArray<const FPatternElement*>& Out);

	/** The furthest a line got into any syntax, and what that syntax wanted there. */
	struct FFurthest
	{
		int32 Token = -1;
		FString Expected;
		FString Reason;
		void Note(int32 InToken, const FString& InExpected, const FString& InReason = FString());
	};

	/** Elements from Index on; fills one arg per placeholder (absent ones too) and moves Index past what matched. */
	bool MatchSequence(const TArray<FScenarioToken>& Tokens, const TArray<FPatternElement>& Elements, int32& Index,
	    FFurthest& Furthest, TArray<FScenarioArg>& OutArgs);

	int32 EditDistance(std::u16string_view A, std::u16string_view B);
}

/** A grammar's syntaxes compiled: each one's command word, pattern and placeholders, in the table's order. */
struct FScenarioCompiledSyntaxes
{
	struct FSyntax
	{
		FString Command;
		TArray<ScenarioSyntax::FPatternElement> Elements;
		TArray<const ScenarioSyntax::FPatternElement*> Placeholders;
		/** Whether a placeholder names a new object ("as NAME", "let NAME"). */
		bool bDefinesName = false;
	};
	TArray<FSyntax> Syntaxes;
	/** The command words, each once, in the table's order: what an unknown command is likened to. */
	TArray<FString> Commands;
};
