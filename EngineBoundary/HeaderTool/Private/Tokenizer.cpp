#include "Tokenizer.h"

#include <cctype>

namespace HeaderTool
{
	namespace
	{
		bool IsIdentStart(char C)
		{
			return std::isalpha((unsigned char)C) || C == '_' || (unsigned char)C >= 0x80;
		}

		bool IsIdentChar(char C)
		{
			return std::isalnum((unsigned char)C) || C == '_' || (unsigned char)C >= 0x80;
		}
	}

	bool Tokenize(const std::string& Source, const std::string& FileName, FDiagnostics& Diagnostics,
	    std::vector<FToken>& OutTokens)
	{
		const size_t Length = Source.size();
		size_t Pos = 0;
		int Line = 1;
		// A '#' starts a directive only as the first token of its line.
		bool bAtLineStart = true;

		auto Peek = [&](size_t Offset) -> char
		{
			return Pos + Offset < Length ? Source[Pos + Offset] : '\0';
		};

		while (Pos < Length)
		{
			const char C = Source[Pos];
			if (C == '\n')
			{
				++Line;
				++Pos;
				bAtLineStart = true;
				continue;
			}
			if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
			{
				++Pos;
				continue;
			}
			if (C == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n')))
			{
				Pos += Peek(1) == '\n' ? 2 : 3;
				++Line;
				continue;
			}
			if (C == '/' && Peek(1) == '/')
			{
				while (Pos < Length && Source[Pos] != '\n')
				{
					++Pos;
				}
				continue;
			}
			if (C == '/' && Peek(1) == '*')
			{
				const int StartLine = Line;
				const size_t Start = Pos;
				const size_t End = Source.find("*/", Pos + 2);
				if (End == std::string::npos)
				{
					Diagnostics.Error(FileName, StartLine, "unterminated comment");
					return false;
				}
				for (size_t Index = Pos; Index < End; ++Index)
				{
					if (Source[Index] == '\n')
					{
						++Line;
					}
				}
				Pos = End + 2;
				// "/**/" is an empty ordinary comment, not a doc comment.
				if (Source.compare(Start, 3, "/**") == 0 && End > Start + 2)
				{
					OutTokens.push_back({ETokenKind::DocComment, Source.substr(Start, Pos - Start), StartLine});
				}
				continue;
			}

			const bool bLineStart = bAtLineStart;
			bAtLineStart = false;
			const int TokenLine = Line;

			if (C == '#' && bLineStart)
			{
				// The whole directive, continuation lines joined; its comments are dropped.
				std::string Text;
				while (Pos < Length && Source[Pos] != '\n')
				{
					if (Source[Pos] == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n')))
					{
						Pos += Peek(1) == '\n' ? 2 : 3;
						++Line;
						Text += ' ';
						continue;
					}
					if (Source[Pos] == '/' && Peek(1) == '/')
					{
						while (Pos < Length && Source[Pos] != '\n')
						{
							++Pos;
						}
						break;
					}
					if (Source[Pos] == '/' && Peek(1) == '*')
					{
						const size_t End = Source.find("*/", Pos + 2);
						if (End == std::string::npos)
						{
							Diagnostics.Error(FileName, Line, "unterminated comment");
							return false;
						}
						for (size_t Index = Pos; Index < End; ++Index)
						{
							if (Source[Index] == '\n')
							{
								++Line;
							}
						}
						Pos = End + 2;
						Text += ' ';
						continue;
					}
					if (Source[Pos] != '\r')
					{
						Text += Source[Pos];
					}
					++Pos;
				}
				OutTokens.push_back({ETokenKind::Directive, Text, TokenLine});
				continue;
			}

			// Raw string literal: R"delim( ... )delim", possibly with an encoding prefix.
			{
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
				if (PrefixLength > 0 && Peek(PrefixLength) == '"')
				{
					const size_t OpenParen = Source.find('(', Pos + PrefixLength + 1);
					if (OpenParen == std::string::npos)
					{
						Diagnostics.Error(FileName, TokenLine, "malformed raw string literal");
						return false;
					}
					const std::string Delimiter =
					    ")" + Source.substr(Pos + PrefixLength + 1, OpenParen - Pos - PrefixLength - 1) + "\"";
					const size_t End = Source.find(Delimiter, OpenParen + 1);
					if (End == std::string::npos)
					{
						Diagnostics.Error(FileName, TokenLine, "unterminated raw string literal");
						return false;
					}
					const size_t TokenEnd = End + Delimiter.size();
					for (size_t Index = Pos; Index < TokenEnd; ++Index)
					{
						if (Source[Index] == '\n')
						{
							++Line;
						}
					}
					OutTokens.push_back({ETokenKind::String, Source.substr(Pos, TokenEnd - Pos), TokenLine});
					Pos = TokenEnd;
					continue;
				}
			}

			// Ordinary string and character literals, with an optional encoding prefix.
			{
				size_t PrefixLength = 0;
				if ((C == 'L' || C == 'u' || C == 'U') && (Peek(1) == '"' || Peek(1) == '\''))
				{
					PrefixLength = 1;
				}
				else if (C == 'u' && Peek(1) == '8' && (Peek(2) == '"' || Peek(2) == '\''))
				{
					PrefixLength = 2;
				}
				const char Quote = Peek(PrefixLength);
				if (Quote == '"' || Quote == '\'')
				{
					size_t Index = Pos + PrefixLength + 1;
					bool bClosed = false;
					while (Index < Length)
					{
						if (Source[Index] == '\\' && Index + 1 < Length)
						{
							Index += 2;
							continue;
						}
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
						return false;
					}
					OutTokens.push_back({Quote == '"' ? ETokenKind::String : ETokenKind::Char,
					    Source.substr(Pos, Index - Pos), TokenLine});
					Pos = Index;
					continue;
				}
			}

			if (IsIdentStart(C))
			{
				const size_t Start = Pos;
				while (Pos < Length && IsIdentChar(Source[Pos]))
				{
					++Pos;
				}
				OutTokens.push_back({ETokenKind::Identifier, Source.substr(Start, Pos - Start), TokenLine});
				continue;
			}

			if (std::isdigit((unsigned char)C) || (C == '.' && std::isdigit((unsigned char)Peek(1))))
			{
				const size_t Start = Pos;
				while (Pos < Length)
				{
					const char D = Source[Pos];
					if (std::isalnum((unsigned char)D) || D == '.' || D == '_' ||
					    (D == '\'' && Pos + 1 < Length && std::isalnum((unsigned char)Source[Pos + 1])))
					{
						++Pos;
					}
					else if ((D == '+' || D == '-') && Pos > Start &&
					         (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E' || Source[Pos - 1] == 'p' ||
					             Source[Pos - 1] == 'P') &&
					         !(Source.compare(Start, 2, "0x") == 0 || Source.compare(Start, 2, "0X") == 0))
					{
						++Pos;
					}
					else
					{
						break;
					}
				}
				OutTokens.push_back({ETokenKind::Number, Source.substr(Start, Pos - Start), TokenLine});
				continue;
			}

			static const char* const MultiCharPuncts[] = {"...", "::", "&&", "->", "<<", "||",
			    "==", "!=", "<=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "%=", "++", "--"};
			bool bMatched = false;
			for (const char* Punct : MultiCharPuncts)
			{
				const size_t PunctLength = std::char_traits<char>::length(Punct);
				if (Source.compare(Pos, PunctLength, Punct) == 0)
				{
					OutTokens.push_back({ETokenKind::Punct, Punct, TokenLine});
					Pos += PunctLength;
					bMatched = true;
					break;
				}
			}
			if (!bMatched)
			{
				OutTokens.push_back({ETokenKind::Punct, std::string(1, C), TokenLine});
				++Pos;
			}
		}
		return true;
	}

	std::string UnquoteString(const std::string& Literal)
	{
		size_t Start = Literal.find('"');
		if (Start == std::string::npos)
		{
			return Literal;
		}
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
