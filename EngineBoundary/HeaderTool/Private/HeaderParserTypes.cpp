// Type references and parameters: "const TArray<UWidget*>& Items = {}" as the model records it.
#include "HeaderParserInternal.h"

namespace HeaderTool
{
	// Must run after the type and the name are set, which is why ParseParam calls it last. "FHit&
	// Hit" gives bOut and "const FHit& Hit" gives bConstRef; "FHit&& Hit" gives neither, because
	// ParseDeclaratorMarks records "&&" in bRValueRef and leaves bRef alone.
	void CompleteParam(FParamDecl& Param)
	{
		Param.bOut = Param.Type.bRef && !Param.Type.bConst;
		Param.bConstRef = Param.Type.bRef && Param.Type.bConst;
		Param.bConst = Param.Type.bConst;
		Param.DeclaredText = Param.Type.GetDeclaredText() + " " + Param.Name;
	}

	// Leaves Scan at the first token that is not part of the type, which ParseParam then takes as
	// the name. ParseTemplateArgs calls back into this for each argument, so nested templates are
	// handled by recursion. On failure Scan may have moved and Out may be half filled.
	bool FHeaderParser::ParseTypeRef(size_t& Scan, size_t End, FTypeRef& Out, std::string& OutError)
	{
		if (Scan >= End)
		{
			OutError = "expected a type";
			return false;
		}
		Out.Line = Tokens[Scan].Line;
		// The words may come in any order and number; "volatile", "typename" and "mutable" leave
		// no trace in Out.
		while (Scan < End && Tokens[Scan].IsIdentifier() &&
		       (Tokens[Scan].Text == "const" || Tokens[Scan].Text == "volatile" || Tokens[Scan].Text == "class" ||
		           Tokens[Scan].Text == "struct" || Tokens[Scan].Text == "enum" || Tokens[Scan].Text == "typename" ||
		           Tokens[Scan].Text == "mutable"))
		{
			if (Tokens[Scan].Text == "const")
			{
				Out.bConst = true;
			}
			else if (Tokens[Scan].Text == "class" || Tokens[Scan].Text == "struct" || Tokens[Scan].Text == "enum")
			{
				Out.bElaborated = true;
			}
			++Scan;
		}
		// A leading global "::" is dropped, so "::FHit" and "FHit" are recorded alike.
		if (Scan < End && Tokens[Scan].Is("::"))
		{
			++Scan;
		}
		if (Scan >= End || !Tokens[Scan].IsIdentifier())
		{
			OutError = Scan < End ? "expected a type, found '" + Tokens[Scan].Text + "'" : "expected a type";
			return false;
		}
		Out.Name = Tokens[Scan].Text;
		++Scan;
		if (Out.Name == "unsigned" || Out.Name == "signed" || Out.Name == "long" || Out.Name == "short")
		{
			while (Scan < End && Tokens[Scan].IsIdentifier() &&
			       (Tokens[Scan].Text == "int" || Tokens[Scan].Text == "long" || Tokens[Scan].Text == "short" ||
			           Tokens[Scan].Text == "char"))
			{
				Out.Name += " " + Tokens[Scan].Text;
				++Scan;
			}
		}
		// Needs an identifier after the "::", so a dangling "::" stays unread and ParseParam
		// rejects it as unexpected.
		while (Scan + 1 < End && Tokens[Scan].Is("::") && Tokens[Scan + 1].IsIdentifier())
		{
			Out.Name += "::" + Tokens[Scan + 1].Text;
			Scan += 2;
		}
		if (Scan < End && Tokens[Scan].Is("<") && !ParseTemplateArgs(Scan, End, Out, OutError))
		{
			return false;
		}
		ParseDeclaratorMarks(Scan, End, Out);
		return true;
	}

	/** "<A, B<C>>" after a template's name, Scan at the '<'. */
	bool FHeaderParser::ParseTemplateArgs(size_t& Scan, size_t End, FTypeRef& Out, std::string& OutError)
	{
		// Each level takes one ">" token: in "TMap<A, TArray<B>>" the inner call consumes the
		// first and the outer call the second, so the two must arrive as separate tokens. An empty
		// list "<>" fails, since ParseTypeRef demands a name.
		++Scan;
		while (true)
		{
			FTypeRef Arg;
			if (!ParseTypeRef(Scan, End, Arg, OutError))
			{
				return false;
			}
			Out.Args.push_back(Arg);
			if (Scan < End && Tokens[Scan].Is(","))
			{
				++Scan;
				continue;
			}
			if (Scan < End && Tokens[Scan].Is(">"))
			{
				++Scan;
				break;
			}
			OutError = "expected '>' in the template arguments of '" + Out.Name + "'";
			return false;
		}
		return true;
	}

	/** "const", "*", "&" and "&&" after the type's name. */
	void FHeaderParser::ParseDeclaratorMarks(size_t& Scan, size_t End, FTypeRef& Out)
	{
		while (Scan < End)
		{
			// Before any "*" the word qualifies the value, after one the pointer: "T const*" sets
			// bConst, "T* const" sets bConstPointer.
			if (Tokens[Scan].IsIdentifier("const"))
			{
				(Out.PointerDepth > 0 ? Out.bConstPointer : Out.bConst) = true;
			}
			else if (Tokens[Scan].Is("*"))
			{
				++Out.PointerDepth;
			}
			else if (Tokens[Scan].Is("&"))
			{
				Out.bRef = true;
			}
			else if (Tokens[Scan].Is("&&"))
			{
				Out.bRValueRef = true;
			}
			else
			{
				break;
			}
			++Scan;
		}
	}

	/** Splits [Begin, End) at top-level commas, template argument lists included. */
	std::vector<std::pair<size_t, size_t>> FHeaderParser::SplitTopLevel(size_t Begin, size_t End) const
	{
		std::vector<std::pair<size_t, size_t>> Parts;
		int Depth = 0;
		// Angle brackets count only outside other brackets and when "<" follows an identifier, so
		// "TMap<A, B> X, int Y" splits into two parts, not three.
		int AngleDepth = 0;
		size_t PartStart = Begin;
		for (size_t Scan = Begin; Scan < End; ++Scan)
		{
			const FToken& Token = Tokens[Scan];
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
				--Depth;
			}
			else if (Token.Text == "<" && Depth == 0 && Scan > Begin && Tokens[Scan - 1].IsIdentifier())
			{
				++AngleDepth;
			}
			else if (Token.Text == ">" && Depth == 0 && AngleDepth > 0)
			{
				--AngleDepth;
			}
			else if (Token.Text == "," && Depth == 0 && AngleDepth == 0)
			{
				Parts.push_back({PartStart, Scan});
				PartStart = Scan + 1;
			}
		}
		// An empty range gives no parts, while a trailing comma gives a last part {End, End},
		// which ParseParam would refuse with "expected a type".
		if (PartStart < End || !Parts.empty())
		{
			Parts.push_back({PartStart, End});
		}
		return Parts;
	}

	// A space is put back only between two neighbouring non-punctuation tokens, which would
	// otherwise fuse: "FVector(1, 2)" becomes "FVector(1,2)", but "new FThing" keeps its space.
	std::string FHeaderParser::JoinTokens(size_t Begin, size_t End) const
	{
		std::string Text;
		for (size_t Scan = Begin; Scan < End; ++Scan)
		{
			const FToken& Token = Tokens[Scan];
			const bool bWord = Token.Kind != ETokenKind::Punct;
			if (!Text.empty() && bWord && Scan > Begin && Tokens[Scan - 1].Kind != ETokenKind::Punct)
			{
				Text += " ";
			}
			Text += Token.Text;
		}
		return Text;
	}

	/** One function or delegate parameter in [Begin, End). */
	bool FHeaderParser::ParseParam(size_t Begin, size_t End, FParamDecl& Out, std::string& OutError)
	{
		size_t Scan = Begin;
		Out.Line = LineAt(Begin);
		if (Scan < End && Tokens[Scan].IsIdentifier("UPARAM"))
		{
			++Scan;
			FSpecifierList Specs;
			size_t Index = Scan;
			if (!ParseSpecifierList(Tokens, Index, File, "UPARAM", false, Diagnostics, Specs))
			{
				// The specifier parser was handed Diagnostics itself, so this failure leaves with
				// an empty message, unlike the ones below.
				OutError.clear();
				return false;
			}
			Scan = Index;
		}
		// The default value starts at the first top-level '='.
		size_t ValueStart = End;
		// An "=" inside brackets is passed over. ValueStart then serves as the end for parsing the
		// type and the name, which keeps both from running into the default value.
		int Depth = 0;
		for (size_t Index = Scan; Index < End; ++Index)
		{
			if (Tokens[Index].Is("(") || Tokens[Index].Is("{") || Tokens[Index].Is("["))
			{
				++Depth;
			}
			else if (Tokens[Index].Is(")") || Tokens[Index].Is("}") || Tokens[Index].Is("]"))
			{
				--Depth;
			}
			else if (Tokens[Index].Is("=") && Depth == 0)
			{
				ValueStart = Index;
				break;
			}
		}
		if (ValueStart < End)
		{
			// For "const TArray<UWidget*>& Items = {}" this stores "{}".
			Out.DefaultValue = JoinTokens(ValueStart + 1, End);
		}
		if (!ParseTypeRef(Scan, ValueStart, Out.Type, OutError))
		{
			return false;
		}
		if (Scan >= ValueStart || !Tokens[Scan].IsIdentifier())
		{
			OutError = Scan < ValueStart ? "unexpected '" + Tokens[Scan].Text + "' in a parameter"
			                             : "parameter of type '" + Out.Type.GetDeclaredText() + "' has no name";
			return false;
		}
		Out.Name = Tokens[Scan].Text;
		++Scan;
		if (Scan < ValueStart)
		{
			OutError = Tokens[Scan].Is("[")
			               ? "array parameters are not supported"
			               : "unexpected '" + Tokens[Scan].Text + "' after parameter '" + Out.Name + "'";
			return false;
		}
		CompleteParam(Out);
		return true;
	}
}
