// The commands of the scenario language, as one table: each entry's syntax is both its grammar and
// its --help line.
#pragma once

#include "CoreMinimal.h"
#include "Scenario/ScenarioParser.h"

class FScenarioRunner;

struct FScenarioCommandDescriptor
{
	/** The grammar (see EScenarioArgKind) and the first --help line; its first word is the command. */
	const TCHAR* Syntax;
	/** What the command does, for --help. */
	const TCHAR* Help;
	/**
	 * Carries the line out; the arguments are the syntax's placeholders in order. False, with the
	 * runner's Error saying why, when the scenario cannot go on. Expectations count themselves in
	 * the trace and return true whether they held or not.
	 */
	bool (*Run)(FScenarioRunner& Runner, const FScenarioLine& Line);
	/** Value checks made while parsing (ranges); null for none. */
	bool (*Check)(const FScenarioLine& Line, FString& OutError);
	/** The trace lists the changes the command made to what the screen shows (the user's inputs, calls). */
	bool bTracesChanges;
};

/** The table; entries sharing a first word are alternatives, tried in order. */
COURSEREELHOST_API const TArray<FScenarioCommandDescriptor>& GetScenarioCommands();

/** The syntaxes of the table, for ParseScenarioText and ParseScenarioFile. */
COURSEREELHOST_API TArray<FScenarioSyntax> GetScenarioSyntaxes();

/** The table's syntaxes compiled once, on first use, for every parse after. */
COURSEREELHOST_API const FScenarioGrammar& GetScenarioGrammar();

/** The language for --help: every command with what it does, then values, times and references. */
COURSEREELHOST_API FString GetScenarioLanguageHelp();
