// The reflected members of a class or struct body: UPROPERTY and UFUNCTION declarations.
#include "HeaderParserInternal.h"

#include "HeaderParserMarkerTables.h"

namespace HeaderTool
{
	/** The tokens of one member declaration, up to (not including) its ';'. False when it has none. */
	bool FHeaderParser::FindDeclarationEnd(const char* Marker, size_t& OutEnd)
	{
		int Depth = 0;
		for (size_t Scan = Cursor; Scan < Tokens.size(); ++Scan)
		{
			const FToken& Token = Tokens[Scan];
			// A marker outside brackets means the ';' was forgotten; stopping here keeps the next
			// member from being swallowed into this declaration.
			if (Depth == 0 && Scan > Cursor && Token.IsIdentifier() && IsMemberMarker(Token))
			{
				break;
			}
			if (Token.Kind != ETokenKind::Punct)
			{
				continue;
			}
			if (Token.Text == "(" || Token.Text == "[" || Token.Text == "{")
			{
				++Depth;
			}
			else if (Token.Text == ")" || Token.Text == "]" || Token.Text == "}")
			{
				// A closing bracket that was not opened here belongs to the enclosing body, so the
				// declaration ended without its ';'.
				if (--Depth < 0)
				{
					break;
				}
			}
			else if (Token.Text == ";" && Depth == 0)
			{
				OutEnd = Scan;
				return true;
			}
		}
		// Cursor has not moved and OutEnd is untouched, so the caller must recover from where the
		// declaration began.
		Error(LineAt(Cursor), std::string("expected a declaration ending in ';' after ") + Marker + "(...)");
		return false;
	}

	void FHeaderParser::ParseProperty(FBodyContext& Context, EAccess Access)
	{
		// Kept because Cursor moves on, while the doc comment is looked up from the marker's own
		// position.
		const size_t MarkerIndex = Cursor;
		++Cursor;
		FSpecifierList Specs;
		if (!ParseSpecifierList(Tokens, Cursor, File, "UPROPERTY", false, Diagnostics, Specs))
		{
			RecoverInBody();
			return;
		}
		size_t End = 0;
		if (!FindDeclarationEnd("UPROPERTY", End))
		{
			RecoverInBody();
			return;
		}
		const size_t Begin = Cursor;
		// Moves past the ';' before the declaration is examined. A later failure can then simply
		// return, with no RecoverInBody, and reading resumes at the next member.
		Cursor = End + 1;

		FPropertyDecl Property;
		Property.Access = Access;
		Property.Line = LineAt(Begin);
		// Applied before the specifiers, so their metadata wins where both write the same key.
		ApplyDocComment(MarkerIndex, Property.Meta);
		size_t DeclaratorEnd = End;
		if (!CutPropertyDeclarator(Begin, End, Property, DeclaratorEnd) ||
		    !ParsePropertyTypeAndName(Begin, DeclaratorEnd, Property))
		{
			return;
		}
		ApplyPropertySpecifiers(Specs, Header, Property, Diagnostics);
		Context.Properties->push_back(Property);
	}

	// One pass notes where the initializer, ':' and '[' stand, then the parts are cut from the
	// right. For "int32 A[4] = {}" the end moves from ';' to '=', then to '[', with ArrayDim "4",
	// leaving "int32 A".
	bool FHeaderParser::CutPropertyDeclarator(size_t Begin, size_t End, FPropertyDecl& Property, size_t& OutEnd)
	{
		// Cut the initializer, then the bitfield width and the array extent.
		size_t DeclEnd = End;
		int Depth = 0;
		int AngleDepth = 0;
		// End stands for "not found" here and for ArrayOpen: it is never below DeclEnd, so the
		// tests after the loop fail.
		size_t BitfieldColon = End;
		size_t ArrayOpen = End;
		for (size_t Index = Begin; Index < End; ++Index)
		{
			const FToken& Token = Tokens[Index];
			if (Token.Is("(") || Token.Is("["))
			{
				if (Token.Is("[") && Depth == 0 && ArrayOpen == End)
				{
					ArrayOpen = Index;
				}
				++Depth;
			}
			else if (Token.Is(")") || Token.Is("]"))
			{
				--Depth;
			}
			else if (Depth == 0 && (Token.Is("=") || Token.Is("{")))
			{
				// Leaving the loop here keeps commas, colons and brackets inside the initializer
				// from being taken for parts of the declarator.
				DeclEnd = Index;
				break;
			}
			else if (Depth == 0 && Token.Is(":") && BitfieldColon == End)
			{
				BitfieldColon = Index;
			}
			else if (Depth == 0 && Token.Is("<") && Index > Begin && Tokens[Index - 1].IsIdentifier())
			{
				// Tracked so that the comma in "TMap<FName, int32> A" passes at depth 1, while the
				// one in "int32 A, B" is reported at depth 0.
				++AngleDepth;
			}
			else if (Depth == 0 && Token.Is(">") && AngleDepth > 0)
			{
				--AngleDepth;
			}
			else if (Depth == 0 && AngleDepth == 0 && Token.Is(","))
			{
				Error(Token.Line, "a UPROPERTY declares one member; split the declaration");
				return false;
			}
		}
		if (BitfieldColon < DeclEnd)
		{
			const std::string Width = JoinTokens(BitfieldColon + 1, DeclEnd);
			// Compares text, not a computed value: a constant or expression equal to one is
			// rejected too.
			if (Width != "1")
			{
				Error(Property.Line, "bitfield UPROPERTY members must be one bit wide, not '" + Width + "'");
				return false;
			}
			Property.bBitfield = true;
			DeclEnd = BitfieldColon;
		}
		if (ArrayOpen < DeclEnd)
		{
			const size_t ArrayClose = FindClose(ArrayOpen);
			Property.ArrayDim = JoinTokens(ArrayOpen + 1, ArrayClose);
			// For "A[2][3]" the second '[' follows the first ']' and still lies before DeclEnd,
			// which reveals the extra dimension.
			if (ArrayClose + 1 < DeclEnd)
			{
				Error(Property.Line, "multi-dimensional arrays cannot be reflected");
				return false;
			}
			DeclEnd = ArrayOpen;
		}
		OutEnd = DeclEnd;
		return true;
	}

	bool FHeaderParser::ParsePropertyTypeAndName(size_t Begin, size_t End, FPropertyDecl& Property)
	{
		size_t Scan = Begin;
		while (Scan < End && Tokens[Scan].IsIdentifier() &&
		       (Tokens[Scan].Text == "mutable" || Tokens[Scan].Text == "static"))
		{
			if (Tokens[Scan].Text == "static")
			{
				Error(Tokens[Scan].Line, "static members cannot be UPROPERTY");
				return false;
			}
			++Scan;
		}
		std::string TypeError;
		if (!ParseTypeRef(Scan, End, Property.Type, TypeError))
		{
			Error(Property.Line, TypeError + " in the UPROPERTY declaration");
			return false;
		}
		if (Scan >= End || !Tokens[Scan].IsIdentifier())
		{
			Error(Property.Line, Scan < End ? "unexpected '" + Tokens[Scan].Text + "' in the UPROPERTY declaration"
			                                : "the UPROPERTY declaration has no member name");
			return false;
		}
		Property.Name = Tokens[Scan].Text;
		// Exactly one token may remain after the type. A '(' there, as in "int32 Get()", gets a
		// hint about the right marker.
		if (Scan + 1 < End)
		{
			if (Tokens[Scan + 1].Is("("))
			{
				Error(Property.Line, "'" + Property.Name + "' is a function: use UFUNCTION, not UPROPERTY");
			}
			else
			{
				Error(Property.Line, "unexpected '" + Tokens[Scan + 1].Text + "' after member '" + Property.Name + "'");
			}
			return false;
		}
		return true;
	}

	void FHeaderParser::ParseFunction(FClassDecl& Class, EAccess Access)
	{
		const size_t MarkerIndex = Cursor;
		++Cursor;
		FSpecifierList Specs;
		if (!ParseSpecifierList(Tokens, Cursor, File, "UFUNCTION", false, Diagnostics, Specs))
		{
			RecoverInBody();
			return;
		}
		FFunctionDecl Function;
		Function.Access = Access;
		Function.Line = LineAt(Cursor);
		ApplyDocComment(MarkerIndex, Function.Meta);

		// Steps over leading keywords and API macros so that ReturnBegin is the first token of the
		// return type; of these, static alone is remembered.
		size_t ReturnBegin = Cursor;
		while (ReturnBegin < Tokens.size() && Tokens[ReturnBegin].IsIdentifier() &&
		       (Tokens[ReturnBegin].Text == "virtual" || Tokens[ReturnBegin].Text == "static" ||
		           Tokens[ReturnBegin].Text == "inline" || Tokens[ReturnBegin].Text == "FORCEINLINE" ||
		           Tokens[ReturnBegin].Text == "FORCENOINLINE" || Tokens[ReturnBegin].Text == "explicit" ||
		           Tokens[ReturnBegin].Text == "constexpr" || IsApiMacro(Tokens[ReturnBegin].Text)))
		{
			Function.bStatic = Function.bStatic || Tokens[ReturnBegin].Text == "static";
			++ReturnBegin;
		}
		const size_t Open = FindParameterList(ReturnBegin);
		// Rejects three cases: no parameter list, nothing before the '(', and something other than
		// a name before it.
		if (Open >= Tokens.size() || Open == ReturnBegin || !Tokens[Open - 1].IsIdentifier())
		{
			Error(Function.Line, "expected a member function declaration after UFUNCTION(...)");
			RecoverInBody();
			return;
		}
		Function.Name = Tokens[Open - 1].Text;
		// Catches constructors, and destructors too, since the token before '(' is the class name
		// in both. In "operator()" that token is "operator" itself.
		if (Function.Name == Class.Name || Function.Name == "operator")
		{
			Error(Function.Line, "'" + Function.Name + "' cannot be a UFUNCTION");
			RecoverInBody();
			return;
		}
		const size_t Close = FindClose(Open);
		if (Close >= Tokens.size())
		{
			Error(Function.Line, "missing ')' in the declaration of '" + Function.Name + "'");
			// An unclosed list leaves no reliable place to resume, so reading stops at the end of
			// the tokens.
			Cursor = Tokens.size();
			return;
		}
		if (!ParseReturnType(ReturnBegin, Open - 1, Function))
		{
			RecoverInBody();
			return;
		}
		// The result is held back because ParseFunctionEnd must run even after a bad parameter: it
		// is what moves Cursor past the declaration. Keep it first in the condition below.
		const bool bParamsOk = ParseFunctionParams(Open, Close, Function);
		if (!ParseFunctionEnd(Close, Function) || !bParamsOk)
		{
			return;
		}
		// Needs bStatic, bConst and Params, so it comes after the whole declaration has been read.
		ApplyFunctionSpecifiers(Specs, Header, Function, Diagnostics);
		Class.Functions.push_back(Function);
	}

	/** The name is the identifier before the first top-level '(' outside template arguments. */
	size_t FHeaderParser::FindParameterList(size_t Begin) const
	{
		int AngleDepth = 0;
		for (size_t Index = Begin; Index < Tokens.size(); ++Index)
		{
			const FToken& Token = Tokens[Index];
			if (Token.Is(";") || Token.Is("{") || Token.Is("}") || (Token.IsIdentifier() && IsMemberMarker(Token)))
			{
				break;
			}
			// Hides parentheses inside template arguments: in "TFunction<void(int32)> Get()" the
			// first '(' is at depth 1 and the one after Get is returned.
			if (Token.Is("<"))
			{
				++AngleDepth;
			}
			else if (Token.Is(">") && AngleDepth > 0)
			{
				--AngleDepth;
			}
			else if (Token.Is("(") && AngleDepth == 0)
			{
				return Index;
			}
		}
		// Means "no list found"; ParseFunction tests for it before using the index.
		return Tokens.size();
	}

	bool FHeaderParser::ParseReturnType(size_t Begin, size_t End, FFunctionDecl& Function)
	{
		if (Begin == End)
		{
			Error(Function.Line, "UFUNCTION '" + Function.Name + "' has no return type");
			return false;
		}
		std::string TypeError;
		size_t Scan = Begin;
		// The type must use up the range exactly. If it parsed but tokens remain, TypeError is
		// empty and the message names the leftover token.
		if (!ParseTypeRef(Scan, End, Function.ReturnType, TypeError) || Scan != End)
		{
			Error(Function.Line, (TypeError.empty() ? "unexpected '" + Tokens[Scan].Text + "'" : TypeError) +
			                         " in the return type of '" + Function.Name + "'");
			return false;
		}
		// Plain void returns nothing, whereas "void*" has PointerDepth 1 and counts as a return
		// value.
		Function.bHasReturn = !(Function.ReturnType.Name == "void" && Function.ReturnType.PointerDepth == 0);
		Function.ReturnDeclaredText = Function.ReturnType.GetDeclaredText();
		return true;
	}

	bool FHeaderParser::ParseFunctionParams(size_t Open, size_t Close, FFunctionDecl& Function)
	{
		// "(void)" is the C spelling of an empty list: one token between the parentheses, so Close
		// is Open + 2.
		if (Close == Open + 2 && Tokens[Open + 1].IsIdentifier("void"))
		{
			return true;
		}
		for (const std::pair<size_t, size_t>& Part : SplitTopLevel(Open + 1, Close))
		{
			FParamDecl Param;
			std::string ParamError;
			if (!ParseParam(Part.first, Part.second, Param, ParamError))
			{
				if (!ParamError.empty())
				{
					Error(LineAt(Part.first), ParamError + " in '" + Function.Name + "'");
				}
				return false;
			}
			Function.Params.push_back(Param);
		}
		return true;
	}

	/** Qualifiers after the ')', then ';' or an inline body; leaves the cursor after the declaration. */
	bool FHeaderParser::ParseFunctionEnd(size_t Close, FFunctionDecl& Function)
	{
		size_t Scan = Close + 1;
		// Takes the qualifiers in whatever order they come; const is the one recorded, since
		// GetDeclarationFlags needs it.
		while (Scan < Tokens.size())
		{
			if (Tokens[Scan].IsIdentifier("const"))
			{
				Function.bConst = true;
				++Scan;
			}
			else if (Tokens[Scan].IsIdentifier("override") || Tokens[Scan].IsIdentifier("final"))
			{
				++Scan;
			}
			else if (Tokens[Scan].IsIdentifier("noexcept"))
			{
				++Scan;
				if (Scan < Tokens.size() && Tokens[Scan].Is("("))
				{
					Scan = SkipBalanced(Scan);
				}
			}
			else
			{
				break;
			}
		}
		// One test covers "= 0", "= delete" and "= default", as they share the '='.
		if (Scan < Tokens.size() && Tokens[Scan].Is("="))
		{
			Error(LineAt(Scan), "UFUNCTION '" + Function.Name + "' cannot be pure virtual, deleted or defaulted");
			Cursor = Scan;
			RecoverInBody();
			return false;
		}
		if (Scan < Tokens.size() && Tokens[Scan].Is("{"))
		{
			// An inline body is skipped as one balanced block without being read, along with an
			// optional ';' after it.
			Scan = SkipBalanced(Scan);
			if (Scan < Tokens.size() && Tokens[Scan].Is(";"))
			{
				++Scan;
			}
		}
		else if (Scan < Tokens.size() && Tokens[Scan].Is(";"))
		{
			++Scan;
		}
		else
		{
			Error(LineAt(Scan), "expected ';' after the declaration of '" + Function.Name + "'");
			Cursor = Scan;
			RecoverInBody();
			return false;
		}
		// Reached on success alone; the failing paths above set Cursor to the offending token and
		// leave the rest to RecoverInBody.
		Cursor = Scan;
		return true;
	}
}
