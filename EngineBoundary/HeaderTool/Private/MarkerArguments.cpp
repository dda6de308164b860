/*
 * Parses the parenthesised list after a reflection marker into an FSpecifierList, by recursive
 * descent with one token of lookahead. ParseSpecifierList walks the outer list itself, since
 * "meta" is special there, and leaves groups and simple values to FListParser. Both move the same
 * caller-owned Index, so a token consumed on one side is gone for the other. A failure is reported
 * where it is found and then travels up as a plain false, with the output list possibly holding
 * the items read before it.
 */
#include "MarkerArguments.h"

#include <cctype>
#include <cstring>

namespace HeaderTool
{
	bool EqualsNoCase(const std::string& A, const char* B)
	{
		const size_t Length = std::strlen(B);
		if (A.size() != Length)
		{
			return false;
		}
		for (size_t Index = 0; Index < Length; ++Index)
		{
			// tolower is undefined for negative values other than EOF, so bytes from 0x80 up go
			// through unsigned char first.
			if (std::tolower((unsigned char)A[Index]) != std::tolower((unsigned char)B[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// When a key was given twice, the first one wins. The pointer leads into Items and dies once
	// that vector reallocates.
	const FSpecifier* FSpecifierList::Find(const char* Key) const
	{
		for (const FSpecifier& Item : Items)
		{
			if (EqualsNoCase(Item.Key, Key))
			{
				return &Item;
			}
		}
		return nullptr;
	}

	namespace
	{
		// Keeps references to the caller's objects, Index included, so it must not outlive the
		// call that created it.
		class FListParser
		{
		public:
			FListParser(const std::vector<FToken>& InTokens, size_t& InIndex, const std::string& InFileName,
			    const char* InMarkerName, FDiagnostics& InDiagnostics)
			    : Tokens(InTokens), Index(InIndex), FileName(InFileName), MarkerName(InMarkerName),
			      Diagnostics(InDiagnostics)
			{
			}

			bool Fail(int Line, const std::string& Detail)
			{
				Diagnostics.Error(
				    FileName, Line, std::string("malformed specifier list of ") + MarkerName + ": " + Detail);
				return false;
			}

			// At the end of input the last token lends its line, or 1 is used when there are no
			// tokens at all.
			int CurrentLine() const
			{
				if (Index < Tokens.size())
				{
					return Tokens[Index].Line;
				}
				return Tokens.empty() ? 1 : Tokens.back().Line;
			}

			bool AtEnd() const { return Index >= Tokens.size(); }
			const FToken& Current() const { return Tokens[Index]; }

			/** A simple value: one string, or a run of names, numbers and joining punctuation. */
			bool ParseSimpleValue(std::string& OutValue)
			{
				if (AtEnd())
				{
					return Fail(CurrentLine(), "missing ')'");
				}
				// A string is the whole value: in K="a" "b" the second literal is left for the
				// caller, which then reports the missing ','.
				if (Current().Kind == ETokenKind::String)
				{
					OutValue = UnquoteString(Current().Text);
					++Index;
					return true;
				}
				bool bPreviousWasWord = false;
				bool bAny = false;
				// Words must be separated by joiners, and the texts are glued without blanks: A |
				// B gives "A|B", while A B fails at B. The ending ',' or ')' stays current for the
				// caller.
				while (!AtEnd())
				{
					const FToken& Token = Current();
					if (Token.Is(",") || Token.Is(")"))
					{
						break;
					}
					const bool bWord = Token.Kind == ETokenKind::Identifier || Token.Kind == ETokenKind::Number;
					const bool bJoiner = Token.Kind == ETokenKind::Punct &&
					                     (Token.Text == "-" || Token.Text == "+" || Token.Text == "." ||
					                         Token.Text == "|" || Token.Text == "::" || Token.Text == "/");
					if (!bWord && !bJoiner)
					{
						return Fail(Token.Line, "unexpected '" + Token.Text + "' in a value");
					}
					if (bWord && bPreviousWasWord)
					{
						return Fail(Token.Line, "expected ',' or ')' before '" + Token.Text + "'");
					}
					OutValue += Token.Text;
					bPreviousWasWord = bWord;
					bAny = true;
					++Index;
				}
				if (!bAny)
				{
					return Fail(CurrentLine(), "missing value after '='");
				}
				return true;
			}

			/** "(A, B=C, ...)" into pairs; the opening parenthesis is the current token. */
			bool ParsePairs(std::vector<FSpecifier>& OutItems, bool bAllowGroups)
			{
				++Index; // '('
				while (true)
				{
					if (AtEnd())
					{
						return Fail(CurrentLine(), "missing ')'");
					}
					// Tested at the top of every turn, which makes "()" an empty list and lets
					// "(A,)" end after its comma.
					if (Current().Is(")"))
					{
						++Index;
						return true;
					}
					const FToken& KeyToken = Current();
					if (KeyToken.Kind != ETokenKind::Identifier)
					{
						return Fail(KeyToken.Line, "expected a name, found '" + KeyToken.Text + "'");
					}
					FSpecifier Item;
					Item.Key = KeyToken.Text;
					Item.Line = KeyToken.Line;
					++Index;
					if (!AtEnd() && Current().Is("="))
					{
						++Index;
						Item.bHasValue = true;
						if (!AtEnd() && Current().Is("("))
						{
							if (!bAllowGroups)
							{
								return Fail(Current().Line, "unexpected '(' in a metadata value");
							}
							std::vector<FSpecifier> Group;
							if (!ParsePairs(Group, false))
							{
								return false;
							}
							for (const FSpecifier& Entry : Group)
							{
								Item.Values.push_back(Entry.bHasValue ? Entry.Key + "=" + Entry.Value : Entry.Key);
							}
						}
						else if (!ParseSimpleValue(Item.Value))
						{
							return false;
						}
					}
					OutItems.push_back(Item);
					if (AtEnd())
					{
						return Fail(CurrentLine(), "missing ')'");
					}
					if (Current().Is(","))
					{
						++Index;
						continue;
					}
					// The ')' is not consumed here; the next turn does that and returns.
					if (!Current().Is(")"))
					{
						return Fail(Current().Line, "expected ',' or ')' before '" + Current().Text + "'");
					}
				}
			}

			/** The meta=(...) group: pairs whose values are simple. */
			bool ParseMetaGroup(FMetaData& OutMeta)
			{
				if (AtEnd() || !Current().Is("("))
				{
					return Fail(CurrentLine(), "meta must be followed by '=(...)'");
				}
				std::vector<FSpecifier> Pairs;
				if (!ParsePairs(Pairs, false))
				{
					return false;
				}
				// A key without a value is stored with an empty one, and a repeated key keeps the
				// last value. Unlike Find, the map tells keys apart by letter case.
				for (const FSpecifier& Pair : Pairs)
				{
					OutMeta[Pair.Key] = Pair.Value;
				}
				return true;
			}

			const std::vector<FToken>& Tokens;
			size_t& Index;
			const std::string& FileName;
			const char* MarkerName;
			FDiagnostics& Diagnostics;
		};
	}

	bool ParseSpecifierList(const std::vector<FToken>& Tokens, size_t& Index, const std::string& FileName,
	    const char* MarkerName, bool bMetaOnly, FDiagnostics& Diagnostics, FSpecifierList& OutList)
	{
		FListParser Parser(Tokens, Index, FileName, MarkerName, Diagnostics);
		if (Index >= Tokens.size() || !Tokens[Index].Is("("))
		{
			return Parser.Fail(Parser.CurrentLine(), std::string("expected '(' after ") + MarkerName);
		}
		OutList.Line = Tokens[Index].Line;
		if (bMetaOnly)
		{
			// Index still points at the '(' here, because ParsePairs steps over it itself.
			return Parser.ParseMetaGroup(OutList.Meta);
		}

		++Index; // '('
		while (true)
		{
			if (Parser.AtEnd())
			{
				return Parser.Fail(Parser.CurrentLine(), "missing ')'");
			}
			if (Tokens[Index].Is(")"))
			{
				++Index;
				return true;
			}
			const FToken& KeyToken = Tokens[Index];
			if (KeyToken.Kind != ETokenKind::Identifier)
			{
				return Parser.Fail(KeyToken.Line, "expected a specifier name, found '" + KeyToken.Text + "'");
			}
			++Index;
			// meta in any letter case goes to OutList.Meta and not to Items, so Has("meta") does
			// not find it. Several meta groups in one list merge into the same map.
			if (EqualsNoCase(KeyToken.Text, "meta"))
			{
				if (Parser.AtEnd() || !Tokens[Index].Is("="))
				{
					return Parser.Fail(KeyToken.Line, "meta must be followed by '=(...)'");
				}
				++Index;
				if (!Parser.ParseMetaGroup(OutList.Meta))
				{
					return false;
				}
			}
			else
			{
				FSpecifier Item;
				Item.Key = KeyToken.Text;
				Item.Line = KeyToken.Line;
				// Config=Game gives Key "Config" and Value "Game"; a bare Abstract leaves
				// bHasValue false.
				if (!Parser.AtEnd() && Tokens[Index].Is("="))
				{
					++Index;
					Item.bHasValue = true;
					if (!Parser.AtEnd() && Tokens[Index].Is("("))
					{
						std::vector<FSpecifier> Group;
						if (!Parser.ParsePairs(Group, false))
						{
							return false;
						}
						// The group is flattened to text: (A, B=C) fills Values with "A" and
						// "B=C", and Value stays empty.
						for (const FSpecifier& Entry : Group)
						{
							Item.Values.push_back(Entry.bHasValue ? Entry.Key + "=" + Entry.Value : Entry.Key);
						}
					}
					else if (!Parser.ParseSimpleValue(Item.Value))
					{
						return false;
					}
				}
				OutList.Items.push_back(Item);
			}
			if (Parser.AtEnd())
			{
				return Parser.Fail(Parser.CurrentLine(), "missing ')'");
			}
			if (Tokens[Index].Is(","))
			{
				++Index;
				continue;
			}
			if (!Tokens[Index].Is(")"))
			{
				return Parser.Fail(Tokens[Index].Line, "expected ',' or ')' before '" + Tokens[Index].Text + "'");
			}
		}
	}
}
