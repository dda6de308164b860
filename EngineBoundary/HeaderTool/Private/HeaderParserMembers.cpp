// The reflected members of a class or struct body: UPROPERTY and UFUNCTION declarations.
#include "HeaderParserInternal.h"

#include "HeaderParserSpecifiers.h"

namespace HeaderTool
{
	/** The tokens of one member declaration, up to (not including) its ';'. False when it has none. */
	bool FHeaderParser::FindDeclarationEnd(const char* Marker, size_t& OutEnd)
	{
		int Depth = 0;
		for (size_t K = Cursor; K < Tokens.size(); ++K)
		{
			const FToken& Token = Tokens[K];
			if (Depth == 0 && K > Cursor && Token.IsIdentifier() && IsMemberMarker(Token))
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
				if (--Depth < 0)
				{
					break;
				}
			}
			else if (Token.Text == ";" && Depth == 0)
			{
				OutEnd = K;
				return true;
			}
		}
		Error(LineAt(Cursor), std::string("expected a declaration ending in ';' after ") + Marker + "(...)");
		return false;
	}

	void FHeaderParser::ParseProperty(FBodyContext& Context, EAccess Access)
	{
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
		Cursor = End + 1;

		FPropertyDecl Property;
		Property.Access = Access;
		Property.Line = LineAt(Begin);
		ApplyDocComment(MarkerIndex, Property.Meta);

		// Cut the initializer, then the bitfield width and the array extent.
		size_t DeclEnd = End;
		int Depth = 0;
		int AngleDepth = 0;
		size_t BitfieldColon = End;
		size_t ArrayOpen = End;
		for (size_t K = Begin; K < End; ++K)
		{
			const FToken& Token = Tokens[K];
			if (Token.Is("(") || Token.Is("["))
			{
				if (Token.Is("[") && Depth == 0 && ArrayOpen == End)
				{
					ArrayOpen = K;
				}
				++Depth;
			}
			else if (Token.Is(")") || Token.Is("]"))
			{
				--Depth;
			}
			else if (Depth == 0 && (Token.Is("=") || Token.Is("{")))
			{
				DeclEnd = K;
				break;
			}
			else if (Depth == 0 && Token.Is(":") && BitfieldColon == End)
			{
				BitfieldColon = K;
			}
			else if (Depth == 0 && Token.Is("<") && K > Begin && Tokens[K - 1].IsIdentifier())
			{
				++AngleDepth;
			}
			else if (Depth == 0 && Token.Is(">") && AngleDepth > 0)
			{
				--AngleDepth;
			}
			else if (Depth == 0 && AngleDepth == 0 && Token.Is(","))
			{
				Error(Token.Line, "a UPROPERTY declares one member; split the declaration");
				return;
			}
		}
		if (BitfieldColon < DeclEnd)
		{
			const std::string Width = JoinTokens(BitfieldColon + 1, DeclEnd);
			if (Width != "1")
			{
				Error(Property.Line, "bitfield UPROPERTY members must be one bit wide, not '" + Width + "'");
				return;
			}
			Property.bBitfield = true;
			DeclEnd = BitfieldColon;
		}
		if (ArrayOpen < DeclEnd)
		{
			const size_t ArrayClose = FindClose(ArrayOpen);
			Property.ArrayDim = JoinTokens(ArrayOpen + 1, ArrayClose);
			if (ArrayClose + 1 < DeclEnd)
			{
				Error(Property.Line, "multi-dimensional arrays cannot be reflected");
				return;
			}
			DeclEnd = ArrayOpen;
		}
		size_t K = Begin;
		while (K < DeclEnd && Tokens[K].IsIdentifier() && (Tokens[K].Text == "mutable" || Tokens[K].Text == "static"))
		{
			if (Tokens[K].Text == "static")
			{
				Error(Tokens[K].Line, "static members cannot be UPROPERTY");
				return;
			}
			++K;
		}
		std::string TypeError;
		if (!ParseTypeRef(K, DeclEnd, Property.Type, TypeError))
		{
			Error(Property.Line, TypeError + " in the UPROPERTY declaration");
			return;
		}
		if (K >= DeclEnd || !Tokens[K].IsIdentifier())
		{
			Error(Property.Line, K < DeclEnd ? "unexpected '" + Tokens[K].Text + "' in the UPROPERTY declaration"
			                                 : "the UPROPERTY declaration has no member name");
			return;
		}
		Property.Name = Tokens[K].Text;
		if (K + 1 < DeclEnd)
		{
			if (Tokens[K + 1].Is("("))
			{
				Error(Property.Line, "'" + Property.Name + "' is a function: use UFUNCTION, not UPROPERTY");
			}
			else
			{
				Error(Property.Line, "unexpected '" + Tokens[K + 1].Text + "' after member '" + Property.Name + "'");
			}
			return;
		}

		ApplyPropertySpecifiers(Specs, Header, Property, Diagnostics);
		Context.Properties->push_back(Property);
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

		size_t K = Cursor;
		while (K < Tokens.size() && Tokens[K].IsIdentifier() &&
		       (Tokens[K].Text == "virtual" || Tokens[K].Text == "static" || Tokens[K].Text == "inline" ||
		           Tokens[K].Text == "FORCEINLINE" || Tokens[K].Text == "FORCENOINLINE" ||
		           Tokens[K].Text == "explicit" || Tokens[K].Text == "constexpr" || IsApiMacro(Tokens[K].Text)))
		{
			Function.bStatic = Function.bStatic || Tokens[K].Text == "static";
			++K;
		}
		const size_t ReturnBegin = K;
		// The name is the identifier before the first top-level '(' outside template arguments.
		size_t Open = Tokens.size();
		int AngleDepth = 0;
		for (size_t Index = K; Index < Tokens.size(); ++Index)
		{
			const FToken& Token = Tokens[Index];
			if (Token.Is(";") || Token.Is("{") || Token.Is("}") || (Token.IsIdentifier() && IsMemberMarker(Token)))
			{
				break;
			}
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
				Open = Index;
				break;
			}
		}
		if (Open >= Tokens.size() || Open == ReturnBegin || !Tokens[Open - 1].IsIdentifier())
		{
			Error(Function.Line, "expected a member function declaration after UFUNCTION(...)");
			RecoverInBody();
			return;
		}
		Function.Name = Tokens[Open - 1].Text;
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
			Cursor = Tokens.size();
			return;
		}

		std::string TypeError;
		size_t ReturnEnd = Open - 1;
		if (ReturnBegin == ReturnEnd)
		{
			Error(Function.Line, "UFUNCTION '" + Function.Name + "' has no return type");
			RecoverInBody();
			return;
		}
		size_t ReturnCursor = ReturnBegin;
		if (!ParseTypeRef(ReturnCursor, ReturnEnd, Function.ReturnType, TypeError) || ReturnCursor != ReturnEnd)
		{
			Error(Function.Line, (TypeError.empty() ? "unexpected '" + Tokens[ReturnCursor].Text + "'" : TypeError) +
			                         " in the return type of '" + Function.Name + "'");
			RecoverInBody();
			return;
		}
		Function.bHasReturn = !(Function.ReturnType.Name == "void" && Function.ReturnType.PointerDepth == 0);
		Function.ReturnDeclaredText = Function.ReturnType.GetDeclaredText();

		bool bParamsOk = true;
		if (!(Close == Open + 2 && Tokens[Open + 1].IsIdentifier("void")))
		{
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
					bParamsOk = false;
					break;
				}
				Function.Params.push_back(Param);
			}
		}

		// Qualifiers, then ';' or an inline body.
		K = Close + 1;
		while (K < Tokens.size())
		{
			if (Tokens[K].IsIdentifier("const"))
			{
				Function.bConst = true;
				++K;
			}
			else if (Tokens[K].IsIdentifier("override") || Tokens[K].IsIdentifier("final"))
			{
				++K;
			}
			else if (Tokens[K].IsIdentifier("noexcept"))
			{
				++K;
				if (K < Tokens.size() && Tokens[K].Is("("))
				{
					K = SkipBalanced(K);
				}
			}
			else
			{
				break;
			}
		}
		if (K < Tokens.size() && Tokens[K].Is("="))
		{
			Error(LineAt(K), "UFUNCTION '" + Function.Name + "' cannot be pure virtual, deleted or defaulted");
			Cursor = K;
			RecoverInBody();
			return;
		}
		if (K < Tokens.size() && Tokens[K].Is("{"))
		{
			K = SkipBalanced(K);
			if (K < Tokens.size() && Tokens[K].Is(";"))
			{
				++K;
			}
		}
		else if (K < Tokens.size() && Tokens[K].Is(";"))
		{
			++K;
		}
		else
		{
			Error(LineAt(K), "expected ';' after the declaration of '" + Function.Name + "'");
			Cursor = K;
			RecoverInBody();
			return;
		}
		Cursor = K;
		if (!bParamsOk)
		{
			return;
		}

		ApplyFunctionSpecifiers(Specs, Header, Function, Diagnostics);
		Class.Functions.push_back(Function);
	}
}
