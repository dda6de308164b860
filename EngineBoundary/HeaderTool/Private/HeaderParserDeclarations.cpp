// The reflected declarations: UCLASS and USTRUCT with their bodies, UENUM and the dynamic multicast
// delegates, at namespace scope or nested in a class.
#include "HeaderParserInternal.h"

#include "HeaderParser.h"
#include "HeaderParserMarkerTables.h"

namespace HeaderTool
{
	namespace
	{
		/** Number of parameters a dynamic multicast delegate macro declares, or -1 for an unknown form. */
		int GetDelegateParamCount(const std::string& MacroName)
		{
			// The position in this table is the parameter count: "_TwoParams" is at index 2, and
			// the empty suffix at 0 is the macro without parameters.
			static const char* const Suffixes[] = {"", "_OneParam", "_TwoParams", "_ThreeParams", "_FourParams",
			    "_FiveParams", "_SixParams", "_SevenParams", "_EightParams", "_NineParams"};
			// 34 is the length of the prefix IsDelegateMacro tests. Call this only for names that
			// passed that test, since substr throws when the string is shorter.
			const std::string Suffix = MacroName.substr(34);
			for (int Count = 0; Count < 10; ++Count)
			{
				if (Suffix == Suffixes[Count])
				{
					return Count;
				}
			}
			return -1;
		}
	}

	// [SECTION] Classes and structs

	/** Reads "[API] Name [final] [: [public] Parent ...]" up to the '{'. */
	bool FHeaderParser::ParseTypeHead(const char* Marker, const char* Keyword, std::string& OutName,
	    std::string& OutApi, std::string& OutParent, int& OutLine)
	{
		if (!At(Keyword))
		{
			Error(LineAt(Cursor), std::string("expected '") + Keyword + "' after " + Marker + "(...)");
			return false;
		}
		++Cursor;
		// The last plain identifier wins, so a macro standing before the name is overwritten by
		// it. "class GAME_API UFoo final" gives OutApi GAME_API and OutName UFoo.
		while (Cursor < Tokens.size() && Tokens[Cursor].IsIdentifier())
		{
			if (IsApiMacro(Tokens[Cursor].Text))
			{
				OutApi = Tokens[Cursor].Text;
			}
			else if (Tokens[Cursor].Text != "final" && Tokens[Cursor].Text != "alignas")
			{
				OutName = Tokens[Cursor].Text;
				OutLine = Tokens[Cursor].Line;
			}
			++Cursor;
			if (At("("))
			{
				Cursor = SkipBalanced(Cursor); // alignas(...) or a macro with arguments
			}
		}
		if (OutName.empty())
		{
			Error(LineAt(Cursor), std::string("expected a name after ") + Marker + "(...) " + Keyword);
			return false;
		}
		// The parent is optional here; ParseClass is the one that insists on it. Only the first
		// base is recorded, without its access keyword, "virtual" or a leading "::".
		if (At(":"))
		{
			++Cursor;
			while (Cursor < Tokens.size() && Tokens[Cursor].IsIdentifier() &&
			       (Tokens[Cursor].Text == "public" || Tokens[Cursor].Text == "protected" ||
			           Tokens[Cursor].Text == "private" || Tokens[Cursor].Text == "virtual"))
			{
				++Cursor;
			}
			if (At("::"))
			{
				++Cursor;
			}
			if (Cursor >= Tokens.size() || !Tokens[Cursor].IsIdentifier())
			{
				Error(LineAt(Cursor), "expected a parent after '" + OutName + " :'");
				return false;
			}
			OutParent = Tokens[Cursor].Text;
			++Cursor;
			// Qualified parents are joined back together, so "public NS::UBase" is recorded as
			// NS::UBase.
			while (Cursor + 1 < Tokens.size() && Tokens[Cursor].Is("::") && Tokens[Cursor + 1].IsIdentifier())
			{
				OutParent += "::" + Tokens[Cursor + 1].Text;
				Cursor += 2;
			}
			while (Cursor < Tokens.size() && !Tokens[Cursor].Is("{") && !Tokens[Cursor].Is(";"))
			{
				++Cursor; // further bases (interfaces) are not reflected
			}
		}
		// On success Cursor stays on the '{', where ParseBody expects it. A forward declaration
		// such as "class UFoo;" stops at its ';' and is reported.
		if (!At("{"))
		{
			Error(LineAt(Cursor), std::string(Marker) + " '" + OutName + "' must be followed by its definition");
			return false;
		}
		return true;
	}

	/**
	 * The part UCLASS and USTRUCT share: the marker's specifiers, the doc comment and the head up to the
	 * '{'. Null after a fault, which has been reported (and skipped when it was in the specifiers).
	 */
	template<typename TDecl>
	std::unique_ptr<TDecl> FHeaderParser::ParseTypeDeclarationHead(
	    const char* Marker, const char* Keyword, FSpecifierList& OutSpecs, std::string& OutApi)
	{
		// The index is saved because ParseSpecifierList moves Cursor, while the doc comment has to
		// be looked up right before the marker.
		const size_t MarkerIndex = Cursor;
		++Cursor;
		if (!ParseSpecifierList(Tokens, Cursor, File, Marker, false, Diagnostics, OutSpecs))
		{
			RecoverTopLevel();
			return nullptr;
		}
		auto Decl = std::make_unique<TDecl>();
		Decl->Header = &Header;
		// This line is provisional: ParseTypeHead gets Decl->Line as its output and replaces it
		// with the line of the name.
		Decl->Line = Tokens[MarkerIndex].Line;
		ApplyDocComment(MarkerIndex, Decl->Meta);
		if (!ParseTypeHead(Marker, Keyword, Decl->Name, OutApi, Decl->ParentName, Decl->Line))
		{
			return nullptr;
		}
		return Decl;
	}

	void FHeaderParser::ParseClass()
	{
		FSpecifierList Specs;
		std::string Api;
		std::unique_ptr<FClassDecl> Class = ParseTypeDeclarationHead<FClassDecl>("UCLASS", "class", Specs, Api);
		if (!Class)
		{
			return;
		}
		Class->ApiMacro = Api;
		// Name[0] exists because ParseTypeHead fails on an empty name. A wrong prefix or a missing
		// parent is reported without returning, so the faults inside the body show up in the same
		// run.
		if (Class->Name[0] != 'U' && Class->Name[0] != 'A')
		{
			Error(Class->Line, "the name of UCLASS '" + Class->Name + "' must start with 'U' or 'A'");
		}
		if (Class->ParentName.empty())
		{
			Error(Class->Line, "UCLASS '" + Class->Name + "' must derive from a UObject class");
		}
		ApplyClassSpecifiers(Specs, Header, *Class, Diagnostics);

		FBodyContext Context;
		Context.TypeName = Class->Name;
		Context.bIsClass = true;
		// Context keeps raw pointers into the declaration. They stay valid after the push_back
		// below, because moving the unique_ptr does not move the object it owns. Class itself is
		// null from then on, which is why Raw is taken first.
		Context.Class = Class.get();
		Context.GeneratedBodyLine = &Class->GeneratedBodyLine;
		Context.Properties = &Class->Properties;
		FClassDecl* Raw = Class.get();
		Header.Classes.push_back(std::move(Class));
		// The metadata key is written only for a body that was closed and has its generated body
		// macro; the constructor flag is set by InspectDeclaration while ParseBody runs.
		if (ParseBody(Context) && Raw->bHasObjectInitializerConstructor)
		{
			Raw->Meta["ObjectInitializerConstructorDeclared"] = "";
		}
	}

	void FHeaderParser::ParseStruct()
	{
		FSpecifierList Specs;
		std::string Api;
		std::unique_ptr<FStructDecl> Struct = ParseTypeDeclarationHead<FStructDecl>("USTRUCT", "struct", Specs, Api);
		if (!Struct)
		{
			return;
		}
		if (Struct->Name[0] != 'F')
		{
			Error(Struct->Line, "the name of USTRUCT '" + Struct->Name + "' must start with 'F'");
		}
		ApplyStructSpecifiers(Specs, Header, *Struct, Diagnostics);

		FBodyContext Context;
		Context.TypeName = Struct->Name;
		Context.bIsClass = false;
		Context.Struct = Struct.get();
		Context.GeneratedBodyLine = &Struct->GeneratedBodyLine;
		Context.Properties = &Struct->Properties;
		// The struct is recorded before its body is read, and the result of ParseBody is not
		// needed: its faults already count in Diagnostics, and no step depends on the outcome.
		Header.Structs.push_back(std::move(Struct));
		ParseBody(Context);
	}

	bool FHeaderParser::ParseBody(FBodyContext& Context)
	{
		// Cursor must be on the '{'. Its line is kept because a missing '}' shows only at the end
		// of the tokens, far from the type at fault.
		const int OpenLine = LineAt(Cursor);
		++Cursor; // '{'
		// These are the C++ defaults before any access specifier. ParseBodyMember changes the
		// value as it meets specifiers, and each reflected member is read with the access in force
		// at that point.
		EAccess Access = Context.bIsClass ? EAccess::Private : EAccess::Public;
		while (true)
		{
			if (Cursor >= Tokens.size())
			{
				Error(OpenLine, "missing '}' at the end of '" + Context.TypeName + "'");
				return false;
			}
			if (Tokens[Cursor].Is("}"))
			{
				++Cursor;
				if (At(";"))
				{
					++Cursor;
				}
				break;
			}
			ParseBodyMember(Context, Access);
		}
		// 0 means that ParseGeneratedBody never ran for this type. The pointer leads into the
		// declaration itself, so the line is recorded there as well.
		if (*Context.GeneratedBodyLine == 0)
		{
			Error(OpenLine, "'" + Context.TypeName + "' has no GENERATED_BODY()");
			return false;
		}
		return true;
	}

	/** One member of a body, reflected or not; access specifiers change Access. */
	void FHeaderParser::ParseBodyMember(FBodyContext& Context, EAccess& Access)
	{
		const FToken& Token = Tokens[Cursor];
		if (Token.Kind == ETokenKind::Directive)
		{
			HandleDirective(Token);
			++Cursor;
			return;
		}
		// Stepping over a doc comment does not lose it: ApplyDocComment looks back one token from
		// the marker that follows.
		if (Token.Kind == ETokenKind::DocComment || Token.Is(";"))
		{
			++Cursor;
			return;
		}
		if (Token.IsIdentifier() && (Token.Text == "public" || Token.Text == "protected" || Token.Text == "private") &&
		    Cursor + 1 < Tokens.size() && Tokens[Cursor + 1].Is(":"))
		{
			// Both the keyword and its ':' are consumed, and the new access holds for the
			// following members until the next specifier or generated body macro.
			Access = Token.Text == "public"      ? EAccess::Public
			         : Token.Text == "protected" ? EAccess::Protected
			                                     : EAccess::Private;
			Cursor += 2;
			return;
		}
		if (IsGeneratedBodyMacro(Token))
		{
			ParseGeneratedBody(Context, Access);
			return;
		}
		if (Token.IsIdentifier("UPROPERTY"))
		{
			ParseProperty(Context, Access);
			return;
		}
		if (Token.IsIdentifier("UFUNCTION"))
		{
			// ParseStruct sets no Context.Class, so there is nothing to hand to ParseFunction. The
			// declaration is skipped up to its ';' and the rest of the struct is still read.
			if (!Context.bIsClass)
			{
				Error(Token.Line, "UFUNCTION in USTRUCT '" + Context.TypeName + "' is not supported");
				++Cursor;
				RecoverInBody();
				return;
			}
			ParseFunction(*Context.Class, Access);
			return;
		}
		if (IsDelegateMacro(Token))
		{
			ParseDelegate(Context.TypeName);
			return;
		}
		if (Token.IsIdentifier("UCLASS") || Token.IsIdentifier("USTRUCT") || Token.IsIdentifier("UENUM") ||
		    Token.IsIdentifier("UINTERFACE"))
		{
			// Only the marker is stepped over. Its parentheses and the type after it are then
			// taken as an ordinary declaration, whose braces are skipped whole, so the markers
			// inside do not cause further errors.
			Error(Token.Line, Token.Text + " cannot be nested in '" + Context.TypeName + "'");
			++Cursor;
			return;
		}
		if (Token.IsIdentifier("UDELEGATE"))
		{
			// The marker and its arguments are dropped, which leaves the delegate macro behind it
			// to be read as the next member.
			++Cursor;
			if (At("("))
			{
				Cursor = SkipBalanced(Cursor);
			}
			return;
		}
		// Start and the new Cursor delimit the skipped declaration for InspectDeclaration. Cursor
		// has to advance on each call, or the loop in ParseBody would never end.
		const size_t Start = Cursor;
		SkipDeclaration();
		if (Cursor == Start)
		{
			++Cursor; // a stray token the skipper would not take
		}
		InspectDeclaration(Start, Cursor, Context);
	}

	void FHeaderParser::ParseGeneratedBody(FBodyContext& Context, EAccess& Access)
	{
		const FToken& Token = Tokens[Cursor];
		// A second macro is reported but still read to its end, so its parentheses are not
		// mistaken for a member.
		if (*Context.GeneratedBodyLine != 0)
		{
			Error(Token.Line, "'" + Context.TypeName + "' has a second " + Token.Text);
		}
		*Context.GeneratedBodyLine = Token.Line;
		++Cursor;
		if (!At("("))
		{
			Error(Token.Line, "expected '()' after " + Token.Text);
			return;
		}
		Cursor = SkipBalanced(Cursor);
		if (At(";"))
		{
			++Cursor;
		}
		// The macro changes the access of the members after it only in a class; a struct keeps the
		// access it had.
		if (Context.bIsClass)
		{
			// The generated body ends in "private:" (GENERATED_UCLASS_BODY in "public:").
			Access = Token.Text == "GENERATED_UCLASS_BODY" ? EAccess::Public : EAccess::Private;
		}
	}

	/** Notes constructors, destructors and _Implementation functions a class declares itself. */
	void FHeaderParser::InspectDeclaration(size_t Begin, size_t End, FBodyContext& Context)
	{
		// Context.Class is null for a struct, and none of these facts are gathered for structs.
		if (!Context.Class)
		{
			return;
		}
		FClassDecl& Class = *Context.Class;
		for (size_t Scan = Begin; Scan + 1 < End; ++Scan)
		{
			// 15 is the length of "_Implementation", and the name must be longer than that. In
			// "virtual void Fire_Implementation(int N)" the name Fire_Implementation is recorded
			// because a '(' follows it.
			if (Tokens[Scan].IsIdentifier() && Tokens[Scan + 1].Is("(") && Tokens[Scan].Text.size() > 15 &&
			    Tokens[Scan].Text.compare(Tokens[Scan].Text.size() - 15, 15, "_Implementation") == 0)
			{
				Class.DeclaredImplementations.push_back(Tokens[Scan].Text);
			}
		}
		size_t Scan = Begin;
		// Leading specifiers are passed over so that the tests below see the first significant
		// token. A constructor has the class name there with '(' right after it; "UFoo* Make()"
		// has a '*' instead and does not match.
		while (Scan < End && Tokens[Scan].IsIdentifier() &&
		       (Tokens[Scan].Text == "explicit" || Tokens[Scan].Text == "virtual" || Tokens[Scan].Text == "inline" ||
		           Tokens[Scan].Text == "FORCEINLINE" || Tokens[Scan].Text == "constexpr" ||
		           IsApiMacro(Tokens[Scan].Text)))
		{
			++Scan;
		}
		if (Scan + 1 < End && Tokens[Scan].Is("~") && Tokens[Scan + 1].IsIdentifier(Class.Name.c_str()))
		{
			Class.bHasDestructor = true;
			return;
		}
		if (Scan + 1 < End && Tokens[Scan].IsIdentifier(Class.Name.c_str()) && Tokens[Scan + 1].Is("("))
		{
			const size_t Open = Scan + 1;
			const size_t Close = FindClose(Open);
			if (Close >= End)
			{
				return;
			}
			// Both spellings of an empty parameter list count: in "UFoo()" Close is Open + 1, in
			// "UFoo(void)" it is Open + 2.
			if (Close == Open + 1 || (Close == Open + 2 && Tokens[Open + 1].IsIdentifier("void")))
			{
				Class.bHasDefaultConstructor = true;
				return;
			}
			const std::vector<std::pair<size_t, size_t>> Params = SplitTopLevel(Open + 1, Close);
			if (Params.empty())
			{
				return;
			}
			// The whole first parameter is searched because const and '&' usually surround the
			// type name.
			bool bFirstIsInitializer = false;
			for (size_t P = Params[0].first; P < Params[0].second; ++P)
			{
				if (Tokens[P].IsIdentifier("FObjectInitializer"))
				{
					bFirstIsInitializer = true;
				}
			}
			// Starts true so that a constructor with a single parameter qualifies. "UFoo(const
			// FObjectInitializer& Init, int N = 3)" qualifies too; without "= 3" it could not be
			// called with the initializer alone.
			bool bRestDefaulted = true;
			for (size_t Index = 1; Index < Params.size(); ++Index)
			{
				bool bHasDefault = false;
				for (size_t P = Params[Index].first; P < Params[Index].second; ++P)
				{
					bHasDefault = bHasDefault || Tokens[P].Is("=");
				}
				bRestDefaulted = bRestDefaulted && bHasDefault;
			}
			if (bFirstIsInitializer && bRestDefaulted)
			{
				Class.bHasObjectInitializerConstructor = true;
			}
		}
	}

	// [SECTION] Delegates

	void FHeaderParser::ParseDelegate(const std::string& OuterClass)
	{
		// OuterClass is empty for a delegate at namespace scope, else the name of the type whose
		// body holds it. The delegate reaches the header only when every argument was read; any
		// fault on the way drops it after reporting.
		const size_t MarkerIndex = Cursor;
		const FToken& Macro = Tokens[Cursor];
		auto Delegate = std::make_unique<FDelegateDecl>();
		Delegate->OuterClass = OuterClass;
		Delegate->Line = Macro.Line;
		ApplyDocComment(MarkerIndex, Delegate->Meta);
		Delegate->Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
		++Cursor;
		const int ParamCount = GetDelegateParamCount(Macro.Text);
		if (ParamCount < 0)
		{
			Error(Macro.Line, "unknown delegate macro '" + Macro.Text + "'");
			// The arguments of an unknown macro are skipped too, so parsing resumes behind them.
			if (At("("))
			{
				Cursor = SkipBalanced(Cursor);
			}
			return;
		}
		if (!At("("))
		{
			Error(Macro.Line, "expected '(' after " + Macro.Text);
			return;
		}
		const size_t Open = Cursor;
		const size_t Close = FindClose(Open);
		// Without the ')' the end of the macro cannot be told, so the rest of the header is given
		// up.
		if (Close >= Tokens.size())
		{
			Error(Macro.Line, "missing ')' after " + Macro.Text);
			Cursor = Tokens.size();
			return;
		}
		// Cursor leaves the macro before its arguments are checked. Every return below can then
		// simply report its fault, and parsing goes on with the next declaration.
		Cursor = Close + 1;
		if (At(";"))
		{
			++Cursor;
		}
		Delegate->EndLine = Tokens[Close].Line;
		const std::vector<std::pair<size_t, size_t>> Args = SplitTopLevel(Open + 1, Close);
		// With _TwoParams, "FOnHit, AActor*, Who, float, Damage" must split into 1 + 2 * 2 = 5
		// arguments.
		if ((int)Args.size() != 1 + 2 * ParamCount)
		{
			Error(Macro.Line, Macro.Text + " takes a name and " + std::to_string(ParamCount) +
			                      " type and name pairs, not " + std::to_string(Args.size()) + " arguments");
			return;
		}
		// Each argument is a half-open range of token indices, so second == first + 1 means
		// exactly one token.
		if (Args[0].second != Args[0].first + 1 || !Tokens[Args[0].first].IsIdentifier())
		{
			Error(Macro.Line, "the first argument of " + Macro.Text + " must be the delegate's name");
			return;
		}
		Delegate->Name = Tokens[Args[0].first].Text;
		for (int Index = 0; Index < ParamCount; ++Index)
		{
			// Pairs start after the name: for Index 1 the type is Args[3] and the parameter name
			// is Args[4].
			const std::pair<size_t, size_t>& TypePart = Args[1 + 2 * Index];
			const std::pair<size_t, size_t>& NamePart = Args[2 + 2 * Index];
			FParamDecl Param;
			size_t Scan = TypePart.first;
			std::string TypeError;
			// The type has to use up its whole range; tokens left over are a fault even when
			// ParseTypeRef succeeds, and the message is then "malformed type".
			if (!ParseTypeRef(Scan, TypePart.second, Param.Type, TypeError) || Scan != TypePart.second)
			{
				Error(LineAt(TypePart.first), (TypeError.empty() ? std::string("malformed type") : TypeError) +
				                                  " in delegate '" + Delegate->Name + "'");
				return;
			}
			if (NamePart.second != NamePart.first + 1 || !Tokens[NamePart.first].IsIdentifier())
			{
				Error(LineAt(NamePart.first), "expected a parameter name in delegate '" + Delegate->Name + "'");
				return;
			}
			Param.Name = Tokens[NamePart.first].Text;
			Param.Line = Tokens[NamePart.first].Line;
			CompleteParam(Param);
			Delegate->Params.push_back(Param);
		}
		Header.Delegates.push_back(std::move(Delegate));
	}

	// [SECTION] Enums

	void FHeaderParser::ParseEnum()
	{
		const size_t MarkerIndex = Cursor;
		++Cursor;
		FSpecifierList Specs;
		if (!ParseSpecifierList(Tokens, Cursor, File, "UENUM", false, Diagnostics, Specs))
		{
			RecoverTopLevel();
			return;
		}
		auto Enum = std::make_unique<FEnumDecl>();
		Enum->Header = &Header;
		Enum->Line = Tokens[MarkerIndex].Line;
		ApplyDocComment(MarkerIndex, Enum->Meta);
		ApplyEnumSpecifiers(Specs, Header, *Enum, Diagnostics);

		// Three forms are accepted: "enum EFoo", "enum class EFoo" (or enum struct), and
		// "namespace EFoo { enum Type ... }". Form and Name must be set before ParseEnumBody,
		// which builds the enumerator names from them.
		if (At("enum"))
		{
			++Cursor;
			Enum->Form = EEnumForm::Regular;
			if (At("class") || At("struct"))
			{
				Enum->Form = EEnumForm::EnumClass;
				++Cursor;
			}
			if (Cursor >= Tokens.size() || !Tokens[Cursor].IsIdentifier())
			{
				Error(LineAt(Cursor), "expected the enum's name after UENUM(...)");
				return;
			}
			Enum->Name = Tokens[Cursor].Text;
			Enum->Line = Tokens[Cursor].Line;
			++Cursor;
			if (!ParseEnumBody(*Enum))
			{
				return;
			}
		}
		else if (At("namespace"))
		{
			++Cursor;
			if (Cursor >= Tokens.size() || !Tokens[Cursor].IsIdentifier())
			{
				Error(LineAt(Cursor), "expected the namespace's name after UENUM(...)");
				return;
			}
			Enum->Name = Tokens[Cursor].Text;
			Enum->Line = Tokens[Cursor].Line;
			Enum->Form = EEnumForm::Namespaced;
			++Cursor;
			if (!At("{"))
			{
				Error(LineAt(Cursor), "expected '{' after namespace " + Enum->Name);
				return;
			}
			// The end of the namespace is found while Cursor is still on its '{'. It bounds the
			// comment loop and is the place where parsing resumes, both after success and when
			// 'enum Type' is missing.
			const size_t NamespaceClose = FindClose(Cursor);
			++Cursor;
			while (Cursor < NamespaceClose && Tokens[Cursor].Kind == ETokenKind::DocComment)
			{
				++Cursor;
			}
			if (!At("enum") || Cursor + 1 >= Tokens.size() || !Tokens[Cursor + 1].IsIdentifier("Type"))
			{
				Error(LineAt(Cursor), "a namespaced UENUM must declare 'enum Type' in namespace " + Enum->Name);
				Cursor = NamespaceClose < Tokens.size() ? NamespaceClose + 1 : Tokens.size();
				return;
			}
			// Passes 'enum' and 'Type'. The reflected name stays that of the namespace.
			Cursor += 2;
			if (!ParseEnumBody(*Enum))
			{
				return;
			}
			// Whatever else the namespace holds is not reflected.
			Cursor = NamespaceClose < Tokens.size() ? NamespaceClose + 1 : Tokens.size();
		}
		else
		{
			Error(LineAt(Cursor), "expected an enum or a namespace after UENUM(...)");
			return;
		}
		// A wrong prefix is reported, but the enum is still recorded. Name is not empty here,
		// since both branches take it from an identifier.
		if (Enum->Name[0] != 'E')
		{
			Error(Enum->Line, "the name of UENUM '" + Enum->Name + "' must start with 'E'");
		}
		Header.Enums.push_back(std::move(Enum));
	}

	bool FHeaderParser::ParseEnumBody(FEnumDecl& Enum)
	{
		if (At(":"))
		{
			// For "enum class EFoo : uint8" the tokens between ':' and '{' give uint8. Without a
			// ':' UnderlyingType is left untouched.
			++Cursor;
			const size_t Begin = Cursor;
			while (Cursor < Tokens.size() && !Tokens[Cursor].Is("{") && !Tokens[Cursor].Is(";"))
			{
				++Cursor;
			}
			Enum.UnderlyingType = JoinTokens(Begin, Cursor);
		}
		if (!At("{"))
		{
			Error(LineAt(Cursor), "expected '{' after enum " + Enum.Name);
			return false;
		}
		// Close limits every loop over the enumerators, and after a bad enumerator parsing resumes
		// right behind it instead of inside the body.
		const size_t Close = FindClose(Cursor);
		if (Close >= Tokens.size())
		{
			Error(LineAt(Cursor), "missing '}' at the end of enum " + Enum.Name);
			Cursor = Tokens.size();
			return false;
		}
		++Cursor;
		while (Cursor < Close)
		{
			// Tokens.size() means that there is no comment. Of several doc comments in a row the
			// last one counts, and a directive between it and the enumerator does not detach it.
			size_t CommentIndex = Tokens.size();
			while (Cursor < Close && Tokens[Cursor].Kind == ETokenKind::DocComment)
			{
				CommentIndex = Cursor;
				++Cursor;
			}
			while (Cursor < Close && Tokens[Cursor].Kind == ETokenKind::Directive)
			{
				++Cursor;
			}
			// Comments or directives may follow the last enumerator; with nothing left to read,
			// the body is complete.
			if (Cursor >= Close)
			{
				break;
			}
			if (!ParseEnumerator(Enum, Close, CommentIndex))
			{
				Cursor = Close + 1;
				return false;
			}
		}
		Cursor = Close + 1;
		if (At(";"))
		{
			++Cursor;
		}
		return true;
	}

	/** One enumerator and its UMETA, up to the ',' after it; its doc comment, if any, is at CommentIndex. */
	bool FHeaderParser::ParseEnumerator(FEnumDecl& Enum, size_t Close, size_t CommentIndex)
	{
		if (!Tokens[Cursor].IsIdentifier())
		{
			Error(Tokens[Cursor].Line,
			    "expected an enumerator in enum " + Enum.Name + ", found '" + Tokens[Cursor].Text + "'");
			return false;
		}
		FEnumeratorDecl Enumerator;
		Enumerator.Name = Tokens[Cursor].Text;
		Enumerator.Line = Tokens[Cursor].Line;
		++Cursor;
		FMetaData EnumeratorMeta;
		if (CommentIndex < Tokens.size())
		{
			AddCommentMetaData(Tokens[CommentIndex].Text, EnumeratorMeta);
		}
		// The value expression is not evaluated: generated code takes it from the C++ enumerator.
		while (Cursor < Close && !Tokens[Cursor].Is(",") && !Tokens[Cursor].IsIdentifier("UMETA"))
		{
			// Brackets are skipped whole so that the comma in "A = Max(1, 2)" does not end the
			// enumerator.
			if (Tokens[Cursor].Is("(") || Tokens[Cursor].Is("{") || Tokens[Cursor].Is("["))
			{
				Cursor = SkipBalanced(Cursor);
				continue;
			}
			++Cursor;
		}
		if (Cursor < Close && Tokens[Cursor].IsIdentifier("UMETA"))
		{
			++Cursor;
			FSpecifierList Specs;
			if (!ParseSpecifierList(Tokens, Cursor, File, "UMETA", true, Diagnostics, Specs))
			{
				return false;
			}
			// UMETA entries go in after those of the doc comment, so an explicit ToolTip replaces
			// the one taken from the comment.
			for (const auto& Pair : Specs.Meta)
			{
				EnumeratorMeta[Pair.first] = Pair.second;
			}
		}
		while (Cursor < Close && !Tokens[Cursor].Is(","))
		{
			++Cursor; // "A UMETA(...) = 3" puts the value after the metadata
		}
		// Passes the ','. After a last enumerator without one, Cursor is already at Close and must
		// stay there, which ends the caller's loop.
		if (Cursor < Close)
		{
			++Cursor;
		}
		// All enumerators share the metadata map of the enum, so each key gets the enumerator's
		// name in front: the ToolTip of Red is stored as Red.ToolTip.
		for (const auto& Pair : EnumeratorMeta)
		{
			Enum.Meta[Enumerator.Name + "." + Pair.first] = Pair.second;
		}
		// Red of a regular enum EColor is named "Red"; in the enum class and namespace forms it is
		// "EColor::Red". The entry is written after the copy loop, so a Name given in UMETA cannot
		// replace it.
		const std::string Prefix = Enum.Form == EEnumForm::Regular ? "" : Enum.Name + "::";
		Enum.Meta[Enumerator.Name + ".Name"] = Prefix + Enumerator.Name;
		Enum.Enumerators.push_back(Enumerator);
		return true;
	}
}
