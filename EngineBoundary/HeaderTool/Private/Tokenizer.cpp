/*
 * Splits a header's text into tokens in one forward pass. Run offers the text at the shared Cursor
 * to blanks first, then comments, then ReadToken, which tries directives, literals, identifiers,
 * numbers and at last punctuation. A reader that answers NoMatch has left the cursor alone, so the
 * next one can try; Failed means the fault is already reported and ends the pass. Tokens keep
 * their source spelling, quotes and prefixes included, and UnquoteString extracts the content of a
 * string literal when a parser wants it.
 */
#include "Tokenizer.h"

#include <cctype>

namespace HeaderTool
{
	namespace
	{
		// Bytes from 0x80 up count as letters, so a UTF-8 name stays in one token.
		bool IsIdentStart(char C)
		{
			return std::isalpha((unsigned char)C) || C == '_' || (unsigned char)C >= 0x80;
		}

		// Adds the digits that IsIdentStart refuses; a token beginning with a digit thus falls
		// through to ReadNumber.
		bool IsIdentChar(char C)
		{
			return std::isalnum((unsigned char)C) || C == '_' || (unsigned char)C >= 0x80;
		}
	}

	namespace
	{
		/** What one reader made of the text at the cursor. */
		enum class EScan
		{
			NoMatch, // not this reader's kind of token; the cursor has not moved
			Read,    // consumed (a token, or text that makes none)
			Failed,  // a lexical fault, reported
		};

		/** One pass over a header's text; each reader takes one kind of token at the cursor. */
		class FTokenizer
		{
		public:
			FTokenizer(const std::string& InSource, const std::string& InFileName, FDiagnostics& InDiagnostics,
			    std::vector<FToken>& OutTokens)
			    : Source(InSource), FileName(InFileName), Diagnostics(InDiagnostics), Tokens(OutTokens)
			{
			}

			bool Run()
			{
				// Each turn either consumes at least one character or returns, because ReadPunct
				// accepts whatever the other readers refuse. That is what ends the loop.
				while (Cursor < Source.size())
				{
					EScan Scan = SkipSpace();
					if (Scan == EScan::NoMatch)
					{
						// Has to come before ReadToken, which would take the slashes as
						// punctuation.
						Scan = ReadComment();
					}
					if (Scan == EScan::NoMatch)
					{
						Scan = ReadToken();
					}
					if (Scan == EScan::Failed)
					{
						return false;
					}
				}
				return true;
			}

		private:
			const std::string& Source;
			const std::string& FileName;
			FDiagnostics& Diagnostics;
			std::vector<FToken>& Tokens;
			size_t Cursor = 0;
			int Line = 1;
			// A '#' starts a directive only as the first token of its line.
			bool bAtLineStart = true;

			// Yields '\0' past the end, so readers can look ahead without a bounds check of their
			// own.
			char Peek(size_t Offset) const { return Cursor + Offset < Source.size() ? Source[Cursor + Offset] : '\0'; }

			/** Length of the backslash-newline at the cursor (a line continuation), 0 when there is none. */
			size_t ContinuationLength() const
			{
				if (Peek(0) != '\\')
				{
					return 0;
				}
				// Backslash and "\n" make 2, backslash and "\r\n" make 3. A backslash before
				// anything else is no continuation.
				return Peek(1) == '\n' ? 2 : Peek(1) == '\r' && Peek(2) == '\n' ? 3 : 0;
			}

			// Covers the half-open range from Begin to End and does not move Cursor.
			void CountLines(size_t Begin, size_t End)
			{
				for (size_t Index = Begin; Index < End; ++Index)
				{
					if (Source[Index] == '\n')
					{
						++Line;
					}
				}
			}

			// Leaves the '\n' in place, so that SkipSpace counts the line and sets bAtLineStart.
			void SkipToLineEnd()
			{
				while (Cursor < Source.size() && Source[Cursor] != '\n')
				{
					++Cursor;
				}
			}

			/** Blanks, line ends and line continuations between tokens. */
			EScan SkipSpace()
			{
				const char C = Source[Cursor];
				if (C == '\n')
				{
					++Line;
					++Cursor;
					bAtLineStart = true;
					return EScan::Read;
				}
				// With '\r' treated as a blank, a "\r\n" ending counts as one line, at its '\n'.
				if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
				{
					++Cursor;
					return EScan::Read;
				}
				if (const size_t Continuation = ContinuationLength())
				{
					Cursor += Continuation;
					// bAtLineStart is left as it was, since the joined text still belongs to the
					// same logical line.
					++Line;
					return EScan::Read;
				}
				return EScan::NoMatch;
			}

			/** Comments are dropped, except doc comments, which become tokens. */
			EScan ReadComment()
			{
				if (Peek(0) != '/' || (Peek(1) != '/' && Peek(1) != '*'))
				{
					return EScan::NoMatch;
				}
				// Drops "///" lines as well; a doc comment token comes from the block form alone.
				if (Peek(1) == '/')
				{
					SkipToLineEnd();
					return EScan::Read;
				}
				const int StartLine = Line;
				const size_t Start = Cursor;
				const size_t End = Source.find("*/", Cursor + 2);
				if (End == std::string::npos)
				{
					Diagnostics.Error(FileName, StartLine, "unterminated comment");
					return EScan::Failed;
				}
				CountLines(Cursor, End);
				Cursor = End + 2;
				// "/**/" is an empty ordinary comment, not a doc comment.
				if (Source.compare(Start, 3, "/**") == 0 && End > Start + 2)
				{
					Tokens.push_back({ETokenKind::DocComment, Source.substr(Start, Cursor - Start), StartLine});
				}
				return EScan::Read;
			}

			EScan ReadToken()
			{
				// Saved before it is cleared, as the '#' test needs the old value. Blanks and
				// comments do not get here, so a '#' after an indent or a leading block comment
				// still starts a directive.
				const bool bLineStart = bAtLineStart;
				bAtLineStart = false;
				// Taken before reading, because a directive or raw string may advance Line while
				// the token belongs to its first line.
				const int TokenLine = Line;
				if (Source[Cursor] == '#' && bLineStart)
				{
					return ReadDirective(TokenLine);
				}
				// Literals go before identifiers; otherwise the prefix of L"x" or R"(x)" would be
				// split off as a name.
				EScan Scan = ReadRawString(TokenLine);
				if (Scan == EScan::NoMatch)
				{
					Scan = ReadQuoted(TokenLine);
				}
				if (Scan == EScan::NoMatch)
				{
					Scan = ReadIdentifier(TokenLine);
				}
				if (Scan == EScan::NoMatch)
				{
					Scan = ReadNumber(TokenLine);
				}
				if (Scan == EScan::NoMatch)
				{
					ReadPunct(TokenLine);
					Scan = EScan::Read;
				}
				return Scan;
			}

			/** The whole directive, continuation lines joined; its comments are dropped. */
			EScan ReadDirective(int TokenLine)
			{
				std::string Text;
				while (Cursor < Source.size() && Source[Cursor] != '\n')
				{
					if (const size_t Continuation = ContinuationLength())
					{
						Cursor += Continuation;
						++Line;
						Text += ' ';
						continue;
					}
					if (Source[Cursor] == '/' && Peek(1) == '/')
					{
						SkipToLineEnd();
						break;
					}
					if (Source[Cursor] == '/' && Peek(1) == '*')
					{
						const size_t End = Source.find("*/", Cursor + 2);
						if (End == std::string::npos)
						{
							// Reports the line where the comment opens, which can lie below the
							// directive's first line after continuations.
							Diagnostics.Error(FileName, Line, "unterminated comment");
							return EScan::Failed;
						}
						CountLines(Cursor, End);
						Cursor = End + 2;
						// A comment counts as one blank, which keeps the words on both sides of it
						// apart.
						Text += ' ';
						continue;
					}
					// Dropping '\r' gives the same directive text for both styles of line ending.
					if (Source[Cursor] != '\r')
					{
						Text += Source[Cursor];
					}
					++Cursor;
				}
				Tokens.push_back({ETokenKind::Directive, Text, TokenLine});
				return EScan::Read;
			}

			/** R"delim( ... )delim", possibly with an encoding prefix. */
			EScan ReadRawString(int TokenLine)
			{
				const char C = Source[Cursor];
				size_t PrefixLength = 0;
				if (C == 'R')
				{
					PrefixLength = 1;
				}
				else if ((C == 'L' || C == 'u' || C == 'U') && Peek(1) == 'R')
				{
					PrefixLength = 2;
				}
				else if (C == 'u' && Peek(1) == '8' && Peek(2) == 'R')
				{
					PrefixLength = 3;
				}
				// A name such as Run also begins with R, but has no quote behind the prefix and is
				// left to ReadIdentifier.
				if (PrefixLength == 0 || Peek(PrefixLength) != '"')
				{
					return EScan::NoMatch;
				}
				const size_t OpenParen = Source.find('(', Cursor + PrefixLength + 1);
				if (OpenParen == std::string::npos)
				{
					Diagnostics.Error(FileName, TokenLine, "malformed raw string literal");
					return EScan::Failed;
				}
				// For R"x(a)x" at cursor 0, OpenParen is 3 and the substring is 1 long, so the
				// closing mark is )x" including its parenthesis. It is found at 5, and the token
				// ends at 5 + 3 = 8.
				const std::string Delimiter =
				    ")" + Source.substr(Cursor + PrefixLength + 1, OpenParen - Cursor - PrefixLength - 1) + "\"";
				const size_t End = Source.find(Delimiter, OpenParen + 1);
				if (End == std::string::npos)
				{
					Diagnostics.Error(FileName, TokenLine, "unterminated raw string literal");
					return EScan::Failed;
				}
				const size_t TokenEnd = End + Delimiter.size();
				// Raw strings may span lines, so their newlines are added here.
				CountLines(Cursor, TokenEnd);
				Tokens.push_back({ETokenKind::String, Source.substr(Cursor, TokenEnd - Cursor), TokenLine});
				Cursor = TokenEnd;
				return EScan::Read;
			}

			/** Ordinary string and character literals, with an optional encoding prefix. */
			EScan ReadQuoted(int TokenLine)
			{
				const char C = Source[Cursor];
				size_t PrefixLength = 0;
				if ((C == 'L' || C == 'u' || C == 'U') && (Peek(1) == '"' || Peek(1) == '\''))
				{
					PrefixLength = 1;
				}
				else if (C == 'u' && Peek(1) == '8' && (Peek(2) == '"' || Peek(2) == '\''))
				{
					PrefixLength = 2;
				}
				// Without a prefix this is the current character itself, so anything but a quote
				// ends in NoMatch.
				const char Quote = Peek(PrefixLength);
				if (Quote != '"' && Quote != '\'')
				{
					return EScan::NoMatch;
				}
				size_t Index = Cursor + PrefixLength + 1;
				bool bClosed = false;
				while (Index < Source.size())
				{
					// Skipping the escaped character along with its backslash keeps \" from
					// closing the literal.
					if (Source[Index] == '\\' && Index + 1 < Source.size())
					{
						Index += 2;
						continue;
					}
					// A bare line end leaves bClosed false, so a missing quote is reported on its
					// own line and does not swallow the text below.
					if (Source[Index] == '\n')
					{
						break;
					}
					if (Source[Index] == Quote)
					{
						bClosed = true;
						++Index;
						break;
					}
					++Index;
				}
				if (!bClosed)
				{
					Diagnostics.Error(FileName, TokenLine,
					    Quote == '"' ? "unterminated string literal" : "unterminated character literal");
					return EScan::Failed;
				}
				Tokens.push_back({Quote == '"' ? ETokenKind::String : ETokenKind::Char,
				    Source.substr(Cursor, Index - Cursor), TokenLine});
				Cursor = Index;
				return EScan::Read;
			}

			// Keywords get no special treatment and come out as identifiers too.
			EScan ReadIdentifier(int TokenLine)
			{
				if (!IsIdentStart(Source[Cursor]))
				{
					return EScan::NoMatch;
				}
				const size_t Start = Cursor;
				while (Cursor < Source.size() && IsIdentChar(Source[Cursor]))
				{
					++Cursor;
				}
				Tokens.push_back({ETokenKind::Identifier, Source.substr(Start, Cursor - Start), TokenLine});
				return EScan::Read;
			}

			/** A numeric literal with its suffix, digit separators and exponent sign. */
			EScan ReadNumber(int TokenLine)
			{
				const char C = Source[Cursor];
				// ".5" is a number, while a '.' without a digit behind it goes to ReadPunct. A
				// leading sign is a separate token, which ParseSimpleValue glues back on.
				if (!std::isdigit((unsigned char)C) && !(C == '.' && std::isdigit((unsigned char)Peek(1))))
				{
					return EScan::NoMatch;
				}
				const size_t Start = Cursor;
				const bool bHex = Source.compare(Start, 2, "0x") == 0 || Source.compare(Start, 2, "0X") == 0;
				while (Cursor < Source.size())
				{
					const char D = Source[Cursor];
					const char Previous = Cursor > Start ? Source[Cursor - 1] : '\0';
					// 1e+5 stays one token. In 0x1E+5 the E is a hex digit, so the number ends
					// before the '+'.
					const bool bExponentSign =
					    (D == '+' || D == '-') && !bHex &&
					    (Previous == 'e' || Previous == 'E' || Previous == 'p' || Previous == 'P');
					// A quote inside a number is a digit separator, as in 1'000, if a letter or
					// digit follows.
					if (std::isalnum((unsigned char)D) || D == '.' || D == '_' ||
					    (D == '\'' && std::isalnum((unsigned char)Peek(1))) || bExponentSign)
					{
						++Cursor;
					}
					else
					{
						break;
					}
				}
				Tokens.push_back({ETokenKind::Number, Source.substr(Start, Cursor - Start), TokenLine});
				return EScan::Read;
			}

			/** An operator: the longest of the multi-character ones that matches, else one character. */
			void ReadPunct(int TokenLine)
			{
				// ">>" is absent, so the end of TArray<TArray<int32>> arrives as two '>' tokens,
				// one for each list. No entry is a prefix of another, so their order does not
				// matter; adding a shorter or longer form would change that.
				static const char* const MultiCharPuncts[] = {"...", "::", "&&", "->", "<<", "||",
				    "==", "!=", "<=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "%=", "++", "--"};
				for (const char* Punct : MultiCharPuncts)
				{
					const size_t PunctLength = std::char_traits<char>::length(Punct);
					// Near the end of the text compare sees fewer characters and reports a
					// difference, so no length check is needed.
					if (Source.compare(Cursor, PunctLength, Punct) == 0)
					{
						Tokens.push_back({ETokenKind::Punct, Punct, TokenLine});
						Cursor += PunctLength;
						return;
					}
				}
				Tokens.push_back({ETokenKind::Punct, std::string(1, Source[Cursor]), TokenLine});
				++Cursor;
			}
		};
	}

	// Appends to OutTokens without clearing it. On false, the tokens read before the fault remain
	// there.
	bool Tokenize(const std::string& Source, const std::string& FileName, FDiagnostics& Diagnostics,
	    std::vector<FToken>& OutTokens)
	{
		return FTokenizer(Source, FileName, Diagnostics, OutTokens).Run();
	}

	std::string UnquoteString(const std::string& Literal)
	{
		size_t Start = Literal.find('"');
		if (Start == std::string::npos)
		{
			return Literal;
		}
		// Raw content is returned verbatim: R"x(a)x" has its first '(' at 3 and its last ')' at 5,
		// which leaves "a".
		if (Start > 0 && Literal[Start - 1] == 'R')
		{
			const size_t OpenParen = Literal.find('(', Start);
			const size_t Close = Literal.rfind(')');
			if (OpenParen == std::string::npos || Close == std::string::npos || Close < OpenParen)
			{
				return Literal;
			}
			return Literal.substr(OpenParen + 1, Close - OpenParen - 1);
		}
		// Takes the last character to be the closing quote, as it is in the tokens made by
		// ReadQuoted.
		const size_t End = Literal.size() - 1;
		std::string Result;
		for (size_t Index = Start + 1; Index < End; ++Index)
		{
			const char C = Literal[Index];
			if (C == '\\' && Index + 1 < End)
			{
				const char Next = Literal[++Index];
				switch (Next)
				{
					case 'n':
						Result += '\n';
						break;
					case 't':
						Result += '\t';
						break;
					case 'r':
						Result += '\r';
						break;
					default:
						Result += Next;
						break;
				}
				continue;
			}
			Result += C;
		}
		return Result;
	}
}
