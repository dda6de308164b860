// Reads scenario files against the syntaxes of the commands: each command's syntax string, as --help
// prints it, is also the grammar its lines are matched with.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include "Scenario/ScenarioLanguage.h"

/**
 * What a placeholder of a syntax reads. Syntax strings are words separated by spaces: lower-case
 * words are keywords, [ ... ] is optional, and the placeholders are these upper-case forms.
 */
enum class EScenarioArgKind : uint8
{
	Asset,    // ASSET: a /Game/... package path
	Name,     // NAME: a name; after "as" or "let" it names a new object, elsewhere it must be named already
	Integer,  // N, ZORDER: a whole number
	Number,   // X, Y, FRACTION, LEVEL: a number
	Ref,      // REF: a reference to an object
	Property, // REF.PROPERTY: a reference ending in a property (or child) name
	Call,     // REF.FUNCTION(ARGS), REF.FUNCTION(): a reference ending in a function, with literal arguments
	Value,    // VALUE: a literal
	Time,     // TIME: a time
	Op,       // OP: ==, !=, <, >, ~=
	String,   // "ITEM", "TEXT": a quoted string
	File,     // FILE.png: a file name ending in .png, bare or quoted; Text holds it
};

/** One placeholder's value on a parsed line; absent when it sat in an optional group that the line left out. */
struct FScenarioArg
{
	EScenarioArgKind Kind = EScenarioArgKind::Value;
	bool bPresent = false;
	/** As written, for messages and the trace. */
	FString Source;
	/** Asset, Name, String and File text. */
	FString Text;
	double Number = 0.0;
	FScenarioRef Ref;
	/** Call: the function's name (the reference's last step) and its arguments. */
	FString FunctionName;
	TArray<FScenarioLiteral> CallArgs;
	FScenarioLiteral Literal;
	FScenarioTime Time;
	EScenarioOp Op = EScenarioOp::Equal;
};

/** One command line of a scenario. */
struct FScenarioLine
{
	/** The file's name, one string that every line of the file shares. */
	TSharedPtr<const FString> File;
	int32 Line = 0;
	/** The line without its comment and outer blanks. */
	FString Text;
	/** Index of the syntax it matched. */
	int32 Command = INDEX_NONE;
	/** One entry per placeholder of the syntax, in its order. */
	TArray<FScenarioArg> Args;

	/** "tour.scn:12" */
	FString Where() const { return FString::Printf(TEXT("%s:%d"), File ? **File : TEXT(""), Line); }
};

struct FScenarioScript
{
	/** The name its lines are traced under, as it was given. */
	FString File;
	/** The full path of the file read; empty for a script that came from no file. */
	FString Path;
	TArray<FScenarioLine> Lines;
};

/** One command's syntax, as the parser needs it. */
struct FScenarioSyntax
{
	/** "widget ASSET [as NAME] [ZORDER]"; its first word is the command. */
	const TCHAR* Pattern;
	/** Extra checks of the values (ranges); false with OutError. May be null. */
	bool (*Check)(const FScenarioLine& Line, FString& OutError);
};

struct FScenarioCompiledSyntaxes;

/**
 * Syntaxes compiled for matching. Compiling a table costs more than parsing a short scenario, so a table
 * that serves many parses is compiled once into a grammar (the host's own: GetScenarioGrammar).
 */
class FScenarioGrammar
{
public:
	explicit FScenarioGrammar(const TArray<FScenarioSyntax>& InSyntaxes);
	~FScenarioGrammar();
	FScenarioGrammar(const FScenarioGrammar&) = delete;
	FScenarioGrammar& operator=(const FScenarioGrammar&) = delete;

	const TArray<FScenarioSyntax>& GetSyntaxes() const { return Syntaxes; }
	/** What is wrong with the first syntax that is not well formed; empty when all are. */
	const FString& GetError() const { return Error; }
	/** The patterns the parser matches with; null when a syntax is not well formed. */
	const FScenarioCompiledSyntaxes* GetCompiled() const { return Compiled.get(); }

private:
	TArray<FScenarioSyntax> Syntaxes;
	FString Error;
	TUniquePtr<const FScenarioCompiledSyntaxes> Compiled;
};

/**
 * Parses a scenario's text. Syntaxes sharing a first word are alternatives, tried in order. Every
 * reference must start at viewport[N] or at a name given by an earlier line. False when any line is
 * wrong; OutErrors then holds one "FILE:LINE: reason" per wrong line.
 */
bool ParseScenarioText(const FString& Text, const FString& File, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors);

/** The same with the syntaxes compiled for this text alone. */
bool ParseScenarioText(const FString& Text, const FString& File, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors);

/** Reads the file and parses it; a file that cannot be read is one error naming it. */
bool ParseScenarioFile(const FString& Path, const FString& DisplayName, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors);

bool ParseScenarioFile(const FString& Path, const FString& DisplayName, const TArray<FScenarioSyntax>& Syntaxes,
    FScenarioScript& OutScript, TArray<FString>& OutErrors);

/** Takes one right line as it is read; false stops the reading there. */
using FScenarioLineTaker = std::function<bool(FScenarioLine&& Line)>;

/**
 * Reads and checks the file as ParseScenarioFile does, but hands each right line to Take as soon as it is read
 * and keeps none, so that a long scenario is never held whole: OutScript gets the file's name, and no lines.
 * False when a line is wrong (every line is still read, to report each), or when Take stopped the reading.
 */
bool ReadScenarioFile(const FString& Path, const FString& DisplayName, const FScenarioGrammar& Grammar,
    FScenarioScript& OutScript, TArray<FString>& OutErrors, const FScenarioLineTaker& Take);

/** Whether a syntax string is well formed (the command tables are checked by tests). */
bool IsValidScenarioSyntax(const TCHAR* Pattern, FString& OutError);
