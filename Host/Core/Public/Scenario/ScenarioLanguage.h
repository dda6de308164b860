// The pieces of the scenario language: tokens, literal values, times and references.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"

// [SECTION] Tokens

enum class EScenarioTokenKind : uint8
{
	Word,   // a run of characters up to white space, a quote, a parenthesis, a comma or '#'
	String, // "..." with \" and \\ unescaped; Text holds the content
	Open,   // (
	Close,  // )
	Comma,  // ,
};

struct FScenarioToken
{
	EScenarioTokenKind Kind = EScenarioTokenKind::Word;
	FString Text;
	/** 1-based column of the first character, for messages. */
	int32 Column = 0;
};

/**
 * Splits one line into tokens; '#' outside a string ends the line. False with OutError (naming the
 * column) for an unterminated string or an unknown escape.
 */
bool TokenizeScenarioLine(const FString& Line, TArray<FScenarioToken>& OutTokens, FString& OutError);

/** How a token reads in a message: words as they are, strings quoted again. */
FString DescribeScenarioToken(const FScenarioToken& Token);

/** Quotes Text with the language's escapes, so that messages show strings as a scenario writes them. */
FString QuoteScenarioString(const FString& Text);

// [SECTION] Times

/** A time as written: seconds, or a whole number of frames that the current frame rate turns into seconds. */
struct FScenarioTime
{
	double Seconds = 0.0;
	int64 Frames = 0;
	bool bInFrames = false;

	double ToSeconds(double FramesPerSecond) const { return bInFrames ? (double)Frames / FramesPerSecond : Seconds; }
	FTimespan ToTimespan(double FramesPerSecond) const;
};

/** "2s", "1.5s", "250ms", "10f" or "00:01:23" (h:mm:ss with an optional fraction). False when Text is none of them. */
bool ParseScenarioTime(const FString& Text, FScenarioTime& OutTime);

/** "00:01:23.500", the form a scenario can write back. */
FString FormatScenarioTime(const FTimespan& Time);

// [SECTION] Literals

enum class EScenarioLiteralKind : uint8
{
	String,     // "text"
	Number,     // 3, -0.5, 1e3
	Bool,       // true or false
	Null,       // null
	Time,       // 2s, 250ms, 10f, 00:01:23
	Enumerator, // a bare name such as Checked or Collapsed
};

struct FScenarioLiteral
{
	EScenarioLiteralKind Kind = EScenarioLiteralKind::Null;
	/** The literal as written (strings with their quotes), for messages. */
	FString Source;
	/** String content or enumerator name. */
	FString Text;
	double Number = 0.0;
	/** Whether the number was written without a fraction or exponent. */
	bool bInteger = false;
	bool bBool = false;
	FScenarioTime Time;
};

/** One token as a literal; false when the token is none (a word such as "12abc" or "a.b"). */
bool ParseScenarioLiteral(const FScenarioToken& Token, FScenarioLiteral& OutLiteral);

/** A number as the language writes it: an optional sign, digits, an optional fraction and exponent. */
bool ParseScenarioNumber(const FString& Text, double& OutNumber, bool& bOutInteger);

// [SECTION] References

/** One step of a reference: ".Name" or "[Index]". */
struct FScenarioRefStep
{
	FString Name;
	int32 Index = INDEX_NONE;
	bool IsIndex() const { return Index != INDEX_NONE; }
};

/** NAME or viewport[N], then .CHILD and [N] steps. */
struct FScenarioRef
{
	/** A name from widget, create or let; empty for a viewport root. */
	FString RootName;
	/** The viewport root's index, or INDEX_NONE. */
	int32 ViewportIndex = INDEX_NONE;
	TArray<FScenarioRefStep> Steps;
	/** As written, for messages. */
	FString Source;

	bool IsViewportRoot() const { return ViewportIndex != INDEX_NONE; }
	/** The last step is a name: the reference may end in a property or a function. */
	bool EndsInName() const { return Steps.Num() > 0 && !Steps.Last().IsIndex(); }
	/** The reference without its last step, as written ("Hud.Player" for "Hud.Player.MediaPlayer"). */
	FScenarioRef WithoutLastStep() const;
};

/** A name of the language: a letter or '_' then letters, digits and '_'. */
bool IsScenarioIdentifier(const FString& Text);

/** Reads a reference from a word; false with OutError saying what is wrong with it. */
bool ParseScenarioRef(const FString& Text, FScenarioRef& OutRef, FString& OutError);

// [SECTION] Operators

enum class EScenarioOp : uint8
{
	Equal,      // ==
	NotEqual,   // !=
	Less,       // <
	Greater,    // >
	NearlyEqual // ~= within one frame for times, 0.001 for numbers
};

bool ParseScenarioOp(const FString& Text, EScenarioOp& OutOp);
const TCHAR* ScenarioOpText(EScenarioOp Op);
