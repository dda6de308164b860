// The driver of the header parser: the markers at namespace scope, directives, doc comments, token
// navigation and the recovery after a fault, so that one run reports every fault of a header.
#include "HeaderParser.h"

#include "HeaderParserInternal.h"

namespace HeaderTool
{
	// [SECTION] Doc comments

	namespace
	{
		std::string Trim(const std::string& Text)
		{
			const size_t First = Text.find_first_not_of(" \t\r\n");
			if (First == std::string::npos)
			{
				return std::string();
			}
			const size_t Last = Text.find_last_not_of(" \t\r\n");
			return Text.substr(First, Last - First + 1);
		}
	}

	void AddCommentMetaData(const std::string& RawComment, FMetaData& Meta)
	{
		std::string Raw;
		for (char C : RawComment)
		{
			if (C != '\r')
			{
				Raw += C;
			}
		}
		Meta["Comment"] = Raw;

		std::string Body = Raw;
		if (Body.compare(0, 3, "/**") == 0)
		{
			Body = Body.substr(3);
		}
		if (Body.size() >= 2 && Body.compare(Body.size() - 2, 2, "*/") == 0)
		{
			Body = Body.substr(0, Body.size() - 2);
		}
		std::vector<std::string> Lines;
		size_t Start = 0;
		// The test is <= so that the text after the last newline, even an empty one, still becomes
		// a line. The loop ends because End is then Body.size() and Start moves one past it.
		while (Start <= Body.size())
		{
			size_t End = Body.find('\n', Start);
			if (End == std::string::npos)
			{
				End = Body.size();
			}
			std::string Line = Trim(Body.substr(Start, End - Start));
			// Just one leading star is removed, so a line written as "* * item" keeps its own
			// bullet as "* item".
			if (!Line.empty() && Line[0] == '*')
			{
				Line = Trim(Line.substr(1));
			}
			Lines.push_back(Line);
			Start = End + 1;
		}
		// Blank lines are dropped at both ends only; those in the middle stay and separate the
		// paragraphs of the tooltip.
		while (!Lines.empty() && Lines.front().empty())
		{
			Lines.erase(Lines.begin());
		}
		while (!Lines.empty() && Lines.back().empty())
		{
			Lines.pop_back();
		}
		std::string ToolTip;
		for (size_t Index = 0; Index < Lines.size(); ++Index)
		{
			ToolTip += (Index ? "\n" : "") + Lines[Index];
		}
		if (!ToolTip.empty())
		{
			Meta["ToolTip"] = ToolTip;
		}
	}

	// [SECTION] Markers

	bool IsDelegateMacro(const FToken& Token)
	{
		// 34 is the length of the prefix, so any suffix matches here. ParseDelegate checks the
		// suffix later and can name an unknown macro in its error.
		return Token.IsIdentifier() && Token.Text.compare(0, 34, "DECLARE_DYNAMIC_MULTICAST_DELEGATE") == 0;
	}

	bool IsGeneratedBodyMacro(const FToken& Token)
	{
		return Token.IsIdentifier("GENERATED_BODY") || Token.IsIdentifier("GENERATED_UCLASS_BODY") ||
		       Token.IsIdentifier("GENERATED_USTRUCT_BODY");
	}

	bool IsMemberMarker(const FToken& Token)
	{
		// SkipDeclaration stops at these tokens. The type markers are among them, although they
		// cannot be nested, so that ParseBodyMember gets to see and report them.
		return Token.IsIdentifier("UPROPERTY") || Token.IsIdentifier("UFUNCTION") || IsGeneratedBodyMacro(Token) ||
		       IsDelegateMacro(Token) || Token.IsIdentifier("UCLASS") || Token.IsIdentifier("USTRUCT") ||
		       Token.IsIdentifier("UENUM") || Token.IsIdentifier("UINTERFACE");
	}

	bool IsApiMacro(const std::string& Name)
	{
		// The length test demands at least one character before the suffix: GAME_API passes, a
		// bare _API does not.
		return Name.size() > 4 && Name.compare(Name.size() - 4, 4, "_API") == 0;
	}

	bool ParseHeader(const std::string& Source, FHeader& OutHeader, FDiagnostics& Diagnostics)
	{
		std::vector<FToken> Tokens;
		if (!Tokenize(Source, OutHeader.Path, Diagnostics, Tokens))
		{
			return false;
		}
		FHeaderParser Parser(Tokens, OutHeader, Diagnostics);
		return Parser.Run();
	}

	// [SECTION] Driver

	bool FHeaderParser::Run()
	{
		// Diagnostics may already hold faults from elsewhere, so success means that the count did
		// not grow during this run.
		const int ErrorsBefore = Diagnostics.GetNumErrors();
		while (Cursor < Tokens.size())
		{
			const FToken& Token = Tokens[Cursor];
			if (Token.Kind == ETokenKind::Directive)
			{
				HandleDirective(Token);
				++Cursor;
				continue;
			}
			if (Token.IsIdentifier())
			{
				if (Token.Text == "UCLASS")
				{
					// The marker is noted before parsing, so its line is kept even when the
					// declaration turns out to be broken. Each parse function called from this
					// loop moves Cursor past the marker itself, hence the continue without an
					// increment.
					NoteMarker(Token);
					ParseClass();
					continue;
				}
				if (Token.Text == "USTRUCT")
				{
					NoteMarker(Token);
					ParseStruct();
					continue;
				}
				if (Token.Text == "UENUM")
				{
					NoteMarker(Token);
					ParseEnum();
					continue;
				}
				if (IsDelegateMacro(Token))
				{
					NoteMarker(Token);
					ParseDelegate(std::string());
					continue;
				}
				if (Token.Text == "UINTERFACE")
				{
					Error(Token.Line, "UINTERFACE is not supported");
					++Cursor;
					continue;
				}
				if (Token.Text == "UPROPERTY" || Token.Text == "UFUNCTION" || IsGeneratedBodyMacro(Token))
				{
					Error(Token.Line, Token.Text + " outside a UCLASS or USTRUCT");
					++Cursor;
					continue;
				}
			}
			++Cursor;
		}
		return Diagnostics.GetNumErrors() == ErrorsBefore;
	}

	void FHeaderParser::Error(int Line, const std::string& Message)
	{
		Diagnostics.Error(File, Line, Message);
	}

	int FHeaderParser::LineAt(size_t Index) const
	{
		if (Index < Tokens.size())
		{
			return Tokens[Index].Line;
		}
		return Tokens.empty() ? 1 : Tokens.back().Line;
	}

	bool FHeaderParser::At(const char* Text) const
	{
		return Cursor < Tokens.size() && Tokens[Cursor].Is(Text);
	}

	void FHeaderParser::NoteMarker(const FToken& Token)
	{
		// 0 stands for no marker yet, so only the first marker of the header is kept.
		if (Header.FirstMarkerLine == 0)
		{
			Header.FirstMarkerLine = Token.Line;
		}
	}

	void FHeaderParser::HandleDirective(const FToken& Token)
	{
		// "#include "X.h"" or "# include <X.h>"
		size_t Pos = Token.Text.find_first_not_of(" \t", 1);
		if (Pos == std::string::npos || Token.Text.compare(Pos, 7, "include") != 0)
		{
			return;
		}
		// For "# include <X.h>" Pos is 2 after the first search and 10 here, the closing '>' is at
		// 14, and substr(11, 3) yields X.h. When neither '<' nor '"' follows, as in an include
		// through a macro, the directive is ignored.
		Pos = Token.Text.find_first_not_of(" \t", Pos + 7);
		if (Pos == std::string::npos)
		{
			return;
		}
		const char Open = Token.Text[Pos];
		const char Close = Open == '<' ? '>' : Open == '"' ? '"' : '\0';
		if (Close == '\0')
		{
			return;
		}
		const size_t End = Token.Text.find(Close, Pos + 1);
		if (End == std::string::npos)
		{
			return;
		}
		Header.Includes.push_back({Token.Text.substr(Pos + 1, End - Pos - 1), Token.Line});
	}

	/** The doc comment right before the marker at MarkerIndex, as metadata. */
	void FHeaderParser::ApplyDocComment(size_t MarkerIndex, FMetaData& Meta)
	{
		// Only the token directly before the marker counts; anything between the comment and the
		// marker detaches them.
		if (MarkerIndex > 0 && Tokens[MarkerIndex - 1].Kind == ETokenKind::DocComment)
		{
			AddCommentMetaData(Tokens[MarkerIndex - 1].Text, Meta);
		}
	}

	/** Index of the bracket that closes the one at Open; Tokens.size() when it is never closed. */
	size_t FHeaderParser::FindClose(size_t Open) const
	{
		// Open must be the index of an opening bracket, which brings Depth to 1. One counter
		// serves all three bracket kinds, and angle brackets are not counted.
		int Depth = 0;
		for (size_t Index = Open; Index < Tokens.size(); ++Index)
		{
			const FToken& Token = Tokens[Index];
			if (Token.Kind != ETokenKind::Punct)
			{
				continue;
			}
			if (Token.Text == "(" || Token.Text == "[" || Token.Text == "{")
			{
				++Depth;
			}
			else if ((Token.Text == ")" || Token.Text == "]" || Token.Text == "}") && --Depth == 0)
			{
				return Index;
			}
		}
		return Tokens.size();
	}

	/** Index just past the bracket that closes the one at Open; Tokens.size() when unbalanced. */
	size_t FHeaderParser::SkipBalanced(size_t Open) const
	{
		const size_t Close = FindClose(Open);
		return Close < Tokens.size() ? Close + 1 : Tokens.size();
	}

	/** True when the bracket at Open is closed by the very last token. */
	bool FHeaderParser::ClosesAtEnd(size_t Open) const
	{
		// An unclosed bracket gives Tokens.size() + 1 on the left, which can never match, so the
		// result is false.
		return FindClose(Open) + 1 == Tokens.size();
	}

	// [SECTION] Error recovery

	/** The index after "template<...>" when the declaration at Scan starts with one, else Scan. */
	size_t FHeaderParser::SkipTemplateHead(size_t Scan) const
	{
		// The head has to go first because SkipDeclaration judges a declaration by its first
		// keyword: in "template<class T> struct X" that is struct. A '=' of a default template
		// argument also stays out of its sight this way.
		if (Scan < Tokens.size() && Tokens[Scan].IsIdentifier("template") && Scan + 1 < Tokens.size() &&
		    Tokens[Scan + 1].Is("<"))
		{
			int AngleDepth = 0;
			for (++Scan; Scan < Tokens.size(); ++Scan)
			{
				if (Tokens[Scan].Is("<"))
				{
					++AngleDepth;
				}
				else if (Tokens[Scan].Is(">") && --AngleDepth == 0)
				{
					return Scan + 1;
				}
			}
		}
		return Scan;
	}

	/**
	 * Moves Cursor past one member declaration that is not reflected: up to its ';', or past a function
	 * body. Stops before a marker so a macro without a semicolon cannot hide the next member.
	 */
	void FHeaderParser::SkipDeclaration()
	{
		const size_t Start = Cursor;
		bool bFunctionLike = false;
		bool bSawEquals = false;
		bool bSawArrow = false;
		size_t Scan = SkipTemplateHead(Cursor);
		// In these declarations a '(' does not announce a function: alignas(16) or
		// static_assert(...) must not let a later '{' pass for a function body. The scan runs on
		// to the ';' instead.
		const bool bTypeDeclaration =
		    Scan < Tokens.size() && Tokens[Scan].IsIdentifier() &&
		    (Tokens[Scan].Text == "class" || Tokens[Scan].Text == "struct" || Tokens[Scan].Text == "union" ||
		        Tokens[Scan].Text == "enum" || Tokens[Scan].Text == "typedef" || Tokens[Scan].Text == "using" ||
		        Tokens[Scan].Text == "friend" || Tokens[Scan].Text == "namespace" ||
		        Tokens[Scan].Text == "static_assert");
		while (Scan < Tokens.size())
		{
			const FToken& Token = Tokens[Scan];
			// Scan > Start lets the first token through, so the stop applies only to what follows
			// it. The ':' test keeps an access keyword from ending the scan unless it really opens
			// a section.
			if (Scan > Start && Token.Kind == ETokenKind::Identifier &&
			    (IsMemberMarker(Token) ||
			        ((Token.Text == "public" || Token.Text == "protected" || Token.Text == "private") &&
			            Scan + 1 < Tokens.size() && Tokens[Scan + 1].Is(":"))))
			{
				Cursor = Scan;
				return;
			}
			if (Token.Kind == ETokenKind::Punct)
			{
				if (Token.Text == ";")
				{
					Cursor = Scan + 1;
					return;
				}
				if (Token.Text == "}")
				{
					Cursor = Scan; // the end of the enclosing body
					return;
				}
				if (Token.Text == "(")
				{
					// Parentheses after '=' belong to an initializer, so "int X = F(2);" is not
					// taken for a function and ends at its ';'.
					if (!bSawEquals && !bTypeDeclaration)
					{
						bFunctionLike = true;
					}
					Scan = SkipBalanced(Scan);
					continue;
				}
				if (Token.Text == "[")
				{
					Scan = SkipBalanced(Scan);
					continue;
				}
				if (Token.Text == "=")
				{
					bSawEquals = true;
				}
				if (Token.Text == "->")
				{
					bSawArrow = true;
				}
				if (Token.Text == "{")
				{
					// What stands before the '{' tells a body from a brace initializer. In "FFoo()
					// : A(1), B{2} {}" the first '{' follows B and is skipped as an initializer;
					// the second follows '}' and is the body, which ends the declaration. "int
					// X{3};" has no '(' and runs on to its ';'. An arrow covers trailing return
					// types, where any type name may stand before the body.
					const FToken* Previous = Scan > Start ? &Tokens[Scan - 1] : nullptr;
					const bool bBody = bFunctionLike && !bSawEquals && Previous &&
					                   (bSawArrow || Previous->Is(")") || Previous->Is("}") || Previous->Is("&") ||
					                       Previous->Is("&&") || Previous->IsIdentifier("const") ||
					                       Previous->IsIdentifier("override") || Previous->IsIdentifier("final") ||
					                       Previous->IsIdentifier("noexcept") || Previous->IsIdentifier("volatile"));
					Scan = SkipBalanced(Scan);
					if (bBody)
					{
						if (Scan < Tokens.size() && Tokens[Scan].Is(";"))
						{
							++Scan;
						}
						Cursor = Scan;
						return;
					}
					continue;
				}
			}
			++Scan;
		}
		// No end was found: Cursor is now at Tokens.size(), which ParseBody reports as a missing
		// '}'.
		Cursor = Scan;
	}

	/** After a broken marker at namespace scope: skips the declaration it was on, body included. */
	void FHeaderParser::RecoverTopLevel()
	{
		while (Cursor < Tokens.size() && !Tokens[Cursor].Is(";") && !Tokens[Cursor].Is("{"))
		{
			++Cursor;
		}
		// The body is skipped as a whole; otherwise Run would walk into it and report each
		// UPROPERTY and GENERATED_BODY there as standing outside a type.
		if (Cursor < Tokens.size() && Tokens[Cursor].Is("{"))
		{
			Cursor = SkipBalanced(Cursor);
		}
		if (Cursor < Tokens.size() && Tokens[Cursor].Is(";"))
		{
			++Cursor;
		}
	}

	/** Moves Cursor to the next ';' of this member (consumed) or to the end of the body. */
	void FHeaderParser::RecoverInBody()
	{
		while (Cursor < Tokens.size() && !Tokens[Cursor].Is(";") && !Tokens[Cursor].Is("}"))
		{
			// Bracketed groups are jumped over so that a ';' or '}' inside an inline body does not
			// end the member early. The '}' of the enclosing body is left for ParseBody to
			// consume.
			if (Tokens[Cursor].Is("(") || Tokens[Cursor].Is("{") || Tokens[Cursor].Is("["))
			{
				Cursor = SkipBalanced(Cursor);
				continue;
			}
			++Cursor;
		}
		if (Cursor < Tokens.size() && Tokens[Cursor].Is(";"))
		{
			++Cursor;
		}
	}
}
