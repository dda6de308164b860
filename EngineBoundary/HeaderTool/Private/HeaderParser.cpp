#include "HeaderParser.h"

#include "MarkerArguments.h"

#include <cstring>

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
		while (Start <= Body.size())
		{
			size_t End = Body.find('\n', Start);
			if (End == std::string::npos)
			{
				End = Body.size();
			}
			std::string Line = Trim(Body.substr(Start, End - Start));
			if (!Line.empty() && Line[0] == '*')
			{
				Line = Trim(Line.substr(1));
			}
			Lines.push_back(Line);
			Start = End + 1;
		}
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

	namespace
	{
		bool IsDelegateMacro(const FToken& Token)
		{
			return Token.IsIdentifier() && Token.Text.compare(0, 34, "DECLARE_DYNAMIC_MULTICAST_DELEGATE") == 0;
		}

		bool IsGeneratedBodyMacro(const FToken& Token)
		{
			return Token.IsIdentifier("GENERATED_BODY") || Token.IsIdentifier("GENERATED_UCLASS_BODY") ||
			       Token.IsIdentifier("GENERATED_USTRUCT_BODY");
		}

		bool IsMemberMarker(const FToken& Token)
		{
			return Token.IsIdentifier("UPROPERTY") || Token.IsIdentifier("UFUNCTION") || IsGeneratedBodyMacro(Token) ||
			       IsDelegateMacro(Token) || Token.IsIdentifier("UCLASS") || Token.IsIdentifier("USTRUCT") ||
			       Token.IsIdentifier("UENUM") || Token.IsIdentifier("UINTERFACE");
		}

		bool IsApiMacro(const std::string& Name)
		{
			return Name.size() > 4 && Name.compare(Name.size() - 4, 4, "_API") == 0;
		}

		/** Number of parameters a dynamic multicast delegate macro declares, or -1 for an unknown form. */
		int GetDelegateParamCount(const std::string& MacroName)
		{
			static const char* const Suffixes[] = {"", "_OneParam", "_TwoParams", "_ThreeParams", "_FourParams",
			    "_FiveParams", "_SixParams", "_SevenParams", "_EightParams", "_NineParams"};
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

		struct FPropertySpecifierInfo
		{
			const char* Name;
			uint64_t Flags;
		};

		const FPropertySpecifierInfo* FindPropertySpecifier(const std::string& Name)
		{
			static const FPropertySpecifierInfo Infos[] = {
			    {"EditAnywhere", GetPropertyFlagValue("CPF_Edit")},
			    {"EditInstanceOnly",
			        GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_DisableEditOnTemplate")},
			    {"EditDefaultsOnly",
			        GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_DisableEditOnInstance")},
			    {"VisibleAnywhere", GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_EditConst")},
			    {"VisibleInstanceOnly", GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_EditConst") |
			                                GetPropertyFlagValue("CPF_DisableEditOnTemplate")},
			    {"VisibleDefaultsOnly", GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_EditConst") |
			                                GetPropertyFlagValue("CPF_DisableEditOnInstance")},
			    {"BlueprintReadWrite", GetPropertyFlagValue("CPF_BlueprintVisible")},
			    {"BlueprintReadOnly",
			        GetPropertyFlagValue("CPF_BlueprintVisible") | GetPropertyFlagValue("CPF_BlueprintReadOnly")},
			    {"BlueprintAssignable", GetPropertyFlagValue("CPF_BlueprintAssignable")},
			    {"BlueprintCallable", GetPropertyFlagValue("CPF_BlueprintCallable")},
			    {"BlueprintAuthorityOnly", GetPropertyFlagValue("CPF_BlueprintAuthorityOnly")},
			    {"Transient", GetPropertyFlagValue("CPF_Transient")},
			    {"DuplicateTransient", GetPropertyFlagValue("CPF_DuplicateTransient")},
			    {"TextExportTransient", GetPropertyFlagValue("CPF_TextExportTransient")},
			    {"NonPIEDuplicateTransient", GetPropertyFlagValue("CPF_NonPIEDuplicateTransient")},
			    {"NonPIETransient", GetPropertyFlagValue("CPF_NonPIEDuplicateTransient")},
			    {"Config", GetPropertyFlagValue("CPF_Config")},
			    {"GlobalConfig", GetPropertyFlagValue("CPF_GlobalConfig") | GetPropertyFlagValue("CPF_Config")},
			    {"Export", GetPropertyFlagValue("CPF_ExportObject")},
			    {"Instanced", GetPropertyFlagValue("CPF_PersistentInstance") |
			                      GetPropertyFlagValue("CPF_ExportObject") |
			                      GetPropertyFlagValue("CPF_InstancedReference")},
			    {"SaveGame", GetPropertyFlagValue("CPF_SaveGame")},
			    {"NoClear", GetPropertyFlagValue("CPF_NoClear")},
			    {"EditFixedSize", GetPropertyFlagValue("CPF_EditFixedSize")},
			    {"Interp", GetPropertyFlagValue("CPF_Edit") | GetPropertyFlagValue("CPF_BlueprintVisible") |
			                   GetPropertyFlagValue("CPF_Interp")},
			    {"NonTransactional", GetPropertyFlagValue("CPF_NonTransactional")},
			    {"SimpleDisplay", GetPropertyFlagValue("CPF_SimpleDisplay")},
			    {"AdvancedDisplay", GetPropertyFlagValue("CPF_AdvancedDisplay")},
			    {"AssetRegistrySearchable", GetPropertyFlagValue("CPF_AssetRegistrySearchable")},
			    {"SkipSerialization", GetPropertyFlagValue("CPF_SkipSerialization")},
			    {"Replicated", GetPropertyFlagValue("CPF_Net")},
			    {"ReplicatedUsing", GetPropertyFlagValue("CPF_Net") | GetPropertyFlagValue("CPF_RepNotify")},
			    {"NotReplicated", GetPropertyFlagValue("CPF_RepSkip")},
			    {"RepRetry", 0},
			    {"ExposeOnSpawn", GetPropertyFlagValue("CPF_ExposeOnSpawn")},
			    {"Category", 0},
			    {"BlueprintGetter", GetPropertyFlagValue("CPF_BlueprintVisible")},
			    {"BlueprintSetter", GetPropertyFlagValue("CPF_BlueprintVisible")},
			};
			for (const FPropertySpecifierInfo& Info : Infos)
			{
				if (EqualsNoCase(Name, Info.Name))
				{
					return &Info;
				}
			}
			return nullptr;
		}

		/** Fields shared by UCLASS and USTRUCT bodies while they are read. */
		struct FBodyContext
		{
			std::string TypeName;
			bool bIsClass = true;
			FClassDecl* Class = nullptr;
			FStructDecl* Struct = nullptr;
			int* GeneratedBodyLine = nullptr;
			std::vector<FPropertyDecl>* Properties = nullptr;
		};

		class FParser
		{
		public:
			FParser(const std::vector<FToken>& InTokens, FHeader& InHeader, FDiagnostics& InDiagnostics)
			    : T(InTokens), Header(InHeader), Diagnostics(InDiagnostics), File(InHeader.Path)
			{
			}

			bool Run()
			{
				const int ErrorsBefore = Diagnostics.GetNumErrors();
				while (I < T.size())
				{
					const FToken& Token = T[I];
					if (Token.Kind == ETokenKind::Directive)
					{
						HandleDirective(Token);
						++I;
						continue;
					}
					if (Token.IsIdentifier())
					{
						if (Token.Text == "UCLASS")
						{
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
							++I;
							continue;
						}
						if (Token.Text == "UPROPERTY" || Token.Text == "UFUNCTION" || IsGeneratedBodyMacro(Token))
						{
							Error(Token.Line, Token.Text + " outside a UCLASS or USTRUCT");
							++I;
							continue;
						}
					}
					++I;
				}
				return Diagnostics.GetNumErrors() == ErrorsBefore;
			}

		private:
			const std::vector<FToken>& T;
			FHeader& Header;
			FDiagnostics& Diagnostics;
			const std::string& File;
			size_t I = 0;

			void Error(int Line, const std::string& Message) { Diagnostics.Error(File, Line, Message); }

			int LineAt(size_t Index) const
			{
				if (Index < T.size())
				{
					return T[Index].Line;
				}
				return T.empty() ? 1 : T.back().Line;
			}

			bool At(const char* Text) const { return I < T.size() && T[I].Is(Text); }

			void NoteMarker(const FToken& Token)
			{
				if (Header.FirstMarkerLine == 0)
				{
					Header.FirstMarkerLine = Token.Line;
				}
			}

			void HandleDirective(const FToken& Token)
			{
				// "#include "X.h"" or "# include <X.h>"
				size_t Pos = Token.Text.find_first_not_of(" \t", 1);
				if (Pos == std::string::npos || Token.Text.compare(Pos, 7, "include") != 0)
				{
					return;
				}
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
			void ApplyDocComment(size_t MarkerIndex, FMetaData& Meta)
			{
				if (MarkerIndex > 0 && T[MarkerIndex - 1].Kind == ETokenKind::DocComment)
				{
					AddCommentMetaData(T[MarkerIndex - 1].Text, Meta);
				}
			}

			/** Index just past the bracket that closes the one at Open; T.size() when unbalanced. */
			size_t SkipBalanced(size_t Open) const
			{
				int Depth = 0;
				for (size_t Index = Open; Index < T.size(); ++Index)
				{
					const FToken& Token = T[Index];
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
						if (--Depth == 0)
						{
							return Index + 1;
						}
					}
				}
				return T.size();
			}

			/** Index of the bracket that closes the one at Open; T.size() when it is never closed. */
			size_t FindClose(size_t Open) const
			{
				const size_t After = SkipBalanced(Open);
				return After < T.size() || ClosesAtEnd(Open) ? After - 1 : T.size();
			}

			/** True when the bracket at Open is closed by the very last token. */
			bool ClosesAtEnd(size_t Open) const
			{
				int Depth = 0;
				for (size_t Index = Open; Index < T.size(); ++Index)
				{
					const FToken& Token = T[Index];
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
						return Index + 1 == T.size();
					}
				}
				return false;
			}

			// [SECTION] Types

			bool ParseTypeRef(size_t& K, size_t End, FTypeRef& Out, std::string& OutError)
			{
				if (K >= End)
				{
					OutError = "expected a type";
					return false;
				}
				Out.Line = T[K].Line;
				while (
				    K < End && T[K].IsIdentifier() &&
				    (T[K].Text == "const" || T[K].Text == "volatile" || T[K].Text == "class" || T[K].Text == "struct" ||
				        T[K].Text == "enum" || T[K].Text == "typename" || T[K].Text == "mutable"))
				{
					if (T[K].Text == "const")
					{
						Out.bConst = true;
					}
					else if (T[K].Text == "class" || T[K].Text == "struct" || T[K].Text == "enum")
					{
						Out.bElaborated = true;
					}
					++K;
				}
				if (K < End && T[K].Is("::"))
				{
					++K;
				}
				if (K >= End || !T[K].IsIdentifier())
				{
					OutError = K < End ? "expected a type, found '" + T[K].Text + "'" : "expected a type";
					return false;
				}
				Out.Name = T[K].Text;
				++K;
				if (Out.Name == "unsigned" || Out.Name == "signed" || Out.Name == "long" || Out.Name == "short")
				{
					while (K < End && T[K].IsIdentifier() &&
					       (T[K].Text == "int" || T[K].Text == "long" || T[K].Text == "short" || T[K].Text == "char"))
					{
						Out.Name += " " + T[K].Text;
						++K;
					}
				}
				while (K + 1 < End && T[K].Is("::") && T[K + 1].IsIdentifier())
				{
					Out.Name += "::" + T[K + 1].Text;
					K += 2;
				}
				if (K < End && T[K].Is("<"))
				{
					++K;
					while (true)
					{
						FTypeRef Arg;
						if (!ParseTypeRef(K, End, Arg, OutError))
						{
							return false;
						}
						Out.Args.push_back(Arg);
						if (K < End && T[K].Is(","))
						{
							++K;
							continue;
						}
						if (K < End && T[K].Is(">"))
						{
							++K;
							break;
						}
						OutError = "expected '>' in the template arguments of '" + Out.Name + "'";
						return false;
					}
				}
				while (K < End)
				{
					if (T[K].IsIdentifier("const"))
					{
						(Out.PointerDepth > 0 ? Out.bConstPointer : Out.bConst) = true;
					}
					else if (T[K].Is("*"))
					{
						++Out.PointerDepth;
					}
					else if (T[K].Is("&"))
					{
						Out.bRef = true;
					}
					else if (T[K].Is("&&"))
					{
						Out.bRValueRef = true;
					}
					else
					{
						break;
					}
					++K;
				}
				return true;
			}

			/** Splits [Begin, End) at top-level commas, template argument lists included. */
			std::vector<std::pair<size_t, size_t>> SplitTopLevel(size_t Begin, size_t End) const
			{
				std::vector<std::pair<size_t, size_t>> Parts;
				int Depth = 0;
				int AngleDepth = 0;
				size_t PartStart = Begin;
				for (size_t K = Begin; K < End; ++K)
				{
					const FToken& Token = T[K];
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
					else if (Token.Text == "<" && Depth == 0 && K > Begin && T[K - 1].IsIdentifier())
					{
						++AngleDepth;
					}
					else if (Token.Text == ">" && Depth == 0 && AngleDepth > 0)
					{
						--AngleDepth;
					}
					else if (Token.Text == "," && Depth == 0 && AngleDepth == 0)
					{
						Parts.push_back({PartStart, K});
						PartStart = K + 1;
					}
				}
				if (PartStart < End || !Parts.empty())
				{
					Parts.push_back({PartStart, End});
				}
				return Parts;
			}

			std::string JoinTokens(size_t Begin, size_t End) const
			{
				std::string Text;
				for (size_t K = Begin; K < End; ++K)
				{
					const FToken& Token = T[K];
					const bool bWord = Token.Kind != ETokenKind::Punct;
					if (!Text.empty() && bWord && K > Begin && T[K - 1].Kind != ETokenKind::Punct)
					{
						Text += " ";
					}
					Text += Token.Text;
				}
				return Text;
			}

			/** One function or delegate parameter in [Begin, End). */
			bool ParseParam(size_t Begin, size_t End, FParamDecl& Out, std::string& OutError)
			{
				size_t K = Begin;
				Out.Line = LineAt(Begin);
				if (K < End && T[K].IsIdentifier("UPARAM"))
				{
					++K;
					FSpecifierList Specs;
					size_t Index = K;
					if (!ParseSpecifierList(T, Index, File, "UPARAM", false, Diagnostics, Specs))
					{
						OutError.clear();
						return false;
					}
					K = Index;
				}
				// The default value starts at the first top-level '='.
				size_t ValueStart = End;
				int Depth = 0;
				for (size_t Index = K; Index < End; ++Index)
				{
					if (T[Index].Is("(") || T[Index].Is("{") || T[Index].Is("["))
					{
						++Depth;
					}
					else if (T[Index].Is(")") || T[Index].Is("}") || T[Index].Is("]"))
					{
						--Depth;
					}
					else if (T[Index].Is("=") && Depth == 0)
					{
						ValueStart = Index;
						break;
					}
				}
				if (ValueStart < End)
				{
					Out.DefaultValue = JoinTokens(ValueStart + 1, End);
				}
				if (!ParseTypeRef(K, ValueStart, Out.Type, OutError))
				{
					return false;
				}
				if (K >= ValueStart || !T[K].IsIdentifier())
				{
					OutError = K < ValueStart ? "unexpected '" + T[K].Text + "' in a parameter"
					                          : "parameter of type '" + Out.Type.GetDeclaredText() + "' has no name";
					return false;
				}
				Out.Name = T[K].Text;
				++K;
				if (K < ValueStart)
				{
					OutError = T[K].Is("[") ? "array parameters are not supported"
					                        : "unexpected '" + T[K].Text + "' after parameter '" + Out.Name + "'";
					return false;
				}
				Out.bOut = Out.Type.bRef && !Out.Type.bConst;
				Out.bConstRef = Out.Type.bRef && Out.Type.bConst;
				Out.bConst = Out.Type.bConst;
				Out.DeclaredText = Out.Type.GetDeclaredText() + " " + Out.Name;
				return true;
			}

			// [SECTION] Declarations

			/**
			 * Moves I past one member declaration that is not reflected: up to its ';', or past a function
			 * body. Stops before a marker so a macro without a semicolon cannot hide the next member.
			 */
			void SkipDeclaration()
			{
				const size_t Start = I;
				bool bFunctionLike = false;
				bool bSawEquals = false;
				bool bSawArrow = false;
				size_t K = I;
				if (K < T.size() && T[K].IsIdentifier("template") && K + 1 < T.size() && T[K + 1].Is("<"))
				{
					int AngleDepth = 0;
					for (++K; K < T.size(); ++K)
					{
						if (T[K].Is("<"))
						{
							++AngleDepth;
						}
						else if (T[K].Is(">") && --AngleDepth == 0)
						{
							++K;
							break;
						}
					}
				}
				const bool bTypeDeclaration =
				    K < T.size() && T[K].IsIdentifier() &&
				    (T[K].Text == "class" || T[K].Text == "struct" || T[K].Text == "union" || T[K].Text == "enum" ||
				        T[K].Text == "typedef" || T[K].Text == "using" || T[K].Text == "friend" ||
				        T[K].Text == "namespace" || T[K].Text == "static_assert");
				while (K < T.size())
				{
					const FToken& Token = T[K];
					if (K > Start && Token.Kind == ETokenKind::Identifier &&
					    (IsMemberMarker(Token) ||
					        ((Token.Text == "public" || Token.Text == "protected" || Token.Text == "private") &&
					            K + 1 < T.size() && T[K + 1].Is(":"))))
					{
						I = K;
						return;
					}
					if (Token.Kind == ETokenKind::Punct)
					{
						if (Token.Text == ";")
						{
							I = K + 1;
							return;
						}
						if (Token.Text == "}")
						{
							I = K; // the end of the enclosing body
							return;
						}
						if (Token.Text == "(")
						{
							if (!bSawEquals && !bTypeDeclaration)
							{
								bFunctionLike = true;
							}
							K = SkipBalanced(K);
							continue;
						}
						if (Token.Text == "[")
						{
							K = SkipBalanced(K);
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
							const FToken* Previous = K > Start ? &T[K - 1] : nullptr;
							const bool bBody =
							    bFunctionLike && !bSawEquals && Previous &&
							    (bSawArrow || Previous->Is(")") || Previous->Is("}") || Previous->Is("&") ||
							        Previous->Is("&&") || Previous->IsIdentifier("const") ||
							        Previous->IsIdentifier("override") || Previous->IsIdentifier("final") ||
							        Previous->IsIdentifier("noexcept") || Previous->IsIdentifier("volatile"));
							K = SkipBalanced(K);
							if (bBody)
							{
								if (K < T.size() && T[K].Is(";"))
								{
									++K;
								}
								I = K;
								return;
							}
							continue;
						}
					}
					++K;
				}
				I = K;
			}

			/** Notes constructors, destructors and _Implementation functions a class declares itself. */
			void InspectDeclaration(size_t Begin, size_t End, FBodyContext& Context)
			{
				if (!Context.Class)
				{
					return;
				}
				FClassDecl& Class = *Context.Class;
				for (size_t K = Begin; K + 1 < End; ++K)
				{
					if (T[K].IsIdentifier() && T[K + 1].Is("(") && T[K].Text.size() > 15 &&
					    T[K].Text.compare(T[K].Text.size() - 15, 15, "_Implementation") == 0)
					{
						Class.DeclaredImplementations.push_back(T[K].Text);
					}
				}
				size_t K = Begin;
				while (K < End && T[K].IsIdentifier() &&
				       (T[K].Text == "explicit" || T[K].Text == "virtual" || T[K].Text == "inline" ||
				           T[K].Text == "FORCEINLINE" || T[K].Text == "constexpr" || IsApiMacro(T[K].Text)))
				{
					++K;
				}
				if (K + 1 < End && T[K].Is("~") && T[K + 1].IsIdentifier(Class.Name.c_str()))
				{
					Class.bHasDestructor = true;
					return;
				}
				if (K + 1 < End && T[K].IsIdentifier(Class.Name.c_str()) && T[K + 1].Is("("))
				{
					const size_t Open = K + 1;
					const size_t Close = FindClose(Open);
					if (Close >= End)
					{
						return;
					}
					if (Close == Open + 1 || (Close == Open + 2 && T[Open + 1].IsIdentifier("void")))
					{
						Class.bHasDefaultConstructor = true;
						return;
					}
					const std::vector<std::pair<size_t, size_t>> Params = SplitTopLevel(Open + 1, Close);
					if (Params.empty())
					{
						return;
					}
					bool bFirstIsInitializer = false;
					for (size_t P = Params[0].first; P < Params[0].second; ++P)
					{
						if (T[P].IsIdentifier("FObjectInitializer"))
						{
							bFirstIsInitializer = true;
						}
					}
					bool bRestDefaulted = true;
					for (size_t Index = 1; Index < Params.size(); ++Index)
					{
						bool bHasDefault = false;
						for (size_t P = Params[Index].first; P < Params[Index].second; ++P)
						{
							bHasDefault = bHasDefault || T[P].Is("=");
						}
						bRestDefaulted = bRestDefaulted && bHasDefault;
					}
					if (bFirstIsInitializer && bRestDefaulted)
					{
						Class.bHasObjectInitializerConstructor = true;
					}
				}
			}

			/** After a broken marker at namespace scope: skips the declaration it was on, body included. */
			void RecoverTopLevel()
			{
				while (I < T.size() && !T[I].Is(";") && !T[I].Is("{"))
				{
					++I;
				}
				if (I < T.size() && T[I].Is("{"))
				{
					I = SkipBalanced(I);
				}
				if (I < T.size() && T[I].Is(";"))
				{
					++I;
				}
			}

			/** Moves I to the next ';' of this member (consumed) or to the end of the body. */
			void RecoverInBody()
			{
				while (I < T.size() && !T[I].Is(";") && !T[I].Is("}"))
				{
					if (T[I].Is("(") || T[I].Is("{") || T[I].Is("["))
					{
						I = SkipBalanced(I);
						continue;
					}
					++I;
				}
				if (I < T.size() && T[I].Is(";"))
				{
					++I;
				}
			}

			bool ParseBody(FBodyContext& Context)
			{
				const int OpenLine = LineAt(I);
				++I; // '{'
				EAccess Access = Context.bIsClass ? EAccess::Private : EAccess::Public;
				while (true)
				{
					if (I >= T.size())
					{
						Error(OpenLine, "missing '}' at the end of '" + Context.TypeName + "'");
						return false;
					}
					const FToken& Token = T[I];
					if (Token.Is("}"))
					{
						++I;
						if (At(";"))
						{
							++I;
						}
						break;
					}
					if (Token.Kind == ETokenKind::Directive)
					{
						HandleDirective(Token);
						++I;
						continue;
					}
					if (Token.Kind == ETokenKind::DocComment || Token.Is(";"))
					{
						++I;
						continue;
					}
					if (Token.IsIdentifier() &&
					    (Token.Text == "public" || Token.Text == "protected" || Token.Text == "private") &&
					    I + 1 < T.size() && T[I + 1].Is(":"))
					{
						Access = Token.Text == "public"      ? EAccess::Public
						         : Token.Text == "protected" ? EAccess::Protected
						                                     : EAccess::Private;
						I += 2;
						continue;
					}
					if (IsGeneratedBodyMacro(Token))
					{
						if (*Context.GeneratedBodyLine != 0)
						{
							Error(Token.Line, "'" + Context.TypeName + "' has a second " + Token.Text);
						}
						*Context.GeneratedBodyLine = Token.Line;
						++I;
						if (!At("("))
						{
							Error(Token.Line, "expected '()' after " + Token.Text);
							continue;
						}
						I = SkipBalanced(I);
						if (At(";"))
						{
							++I;
						}
						if (Context.bIsClass)
						{
							// The generated body ends in "private:" (GENERATED_UCLASS_BODY in "public:").
							Access = Token.Text == "GENERATED_UCLASS_BODY" ? EAccess::Public : EAccess::Private;
						}
						continue;
					}
					if (Token.IsIdentifier("UPROPERTY"))
					{
						ParseProperty(Context, Access);
						continue;
					}
					if (Token.IsIdentifier("UFUNCTION"))
					{
						if (!Context.bIsClass)
						{
							Error(Token.Line, "UFUNCTION in USTRUCT '" + Context.TypeName + "' is not supported");
							++I;
							RecoverInBody();
							continue;
						}
						ParseFunction(*Context.Class, Access);
						continue;
					}
					if (IsDelegateMacro(Token))
					{
						ParseDelegate(Context.TypeName);
						continue;
					}
					if (Token.IsIdentifier("UCLASS") || Token.IsIdentifier("USTRUCT") || Token.IsIdentifier("UENUM") ||
					    Token.IsIdentifier("UINTERFACE"))
					{
						Error(Token.Line, Token.Text + " cannot be nested in '" + Context.TypeName + "'");
						++I;
						continue;
					}
					if (Token.IsIdentifier("UDELEGATE"))
					{
						++I;
						if (At("("))
						{
							I = SkipBalanced(I);
						}
						continue;
					}
					const size_t Start = I;
					SkipDeclaration();
					if (I == Start)
					{
						++I; // a stray token the skipper would not take
					}
					InspectDeclaration(Start, I, Context);
				}
				if (*Context.GeneratedBodyLine == 0)
				{
					Error(OpenLine, "'" + Context.TypeName + "' has no GENERATED_BODY()");
					return false;
				}
				return true;
			}

			/** Reads "[API] Name [final] [: [public] Parent ...]" up to the '{'. */
			bool ParseTypeHead(const char* Marker, const char* Keyword, std::string& OutName, std::string& OutApi,
			    std::string& OutParent, int& OutLine)
			{
				if (!At(Keyword))
				{
					Error(LineAt(I), std::string("expected '") + Keyword + "' after " + Marker + "(...)");
					return false;
				}
				++I;
				while (I < T.size() && T[I].IsIdentifier())
				{
					if (IsApiMacro(T[I].Text))
					{
						OutApi = T[I].Text;
					}
					else if (T[I].Text != "final" && T[I].Text != "alignas")
					{
						OutName = T[I].Text;
						OutLine = T[I].Line;
					}
					++I;
					if (At("("))
					{
						I = SkipBalanced(I); // alignas(...) or a macro with arguments
					}
				}
				if (OutName.empty())
				{
					Error(LineAt(I), std::string("expected a name after ") + Marker + "(...) " + Keyword);
					return false;
				}
				if (At(":"))
				{
					++I;
					while (I < T.size() && T[I].IsIdentifier() &&
					       (T[I].Text == "public" || T[I].Text == "protected" || T[I].Text == "private" ||
					           T[I].Text == "virtual"))
					{
						++I;
					}
					if (At("::"))
					{
						++I;
					}
					if (I >= T.size() || !T[I].IsIdentifier())
					{
						Error(LineAt(I), "expected a parent after '" + OutName + " :'");
						return false;
					}
					OutParent = T[I].Text;
					++I;
					while (I + 1 < T.size() && T[I].Is("::") && T[I + 1].IsIdentifier())
					{
						OutParent += "::" + T[I + 1].Text;
						I += 2;
					}
					while (I < T.size() && !T[I].Is("{") && !T[I].Is(";"))
					{
						++I; // further bases (interfaces) are not reflected
					}
				}
				if (!At("{"))
				{
					Error(LineAt(I), std::string(Marker) + " '" + OutName + "' must be followed by its definition");
					return false;
				}
				return true;
			}

			void ParseClass()
			{
				const size_t MarkerIndex = I;
				++I;
				FSpecifierList Specs;
				if (!ParseSpecifierList(T, I, File, "UCLASS", false, Diagnostics, Specs))
				{
					RecoverTopLevel();
					return;
				}
				auto Class = std::make_unique<FClassDecl>();
				Class->Header = &Header;
				Class->Line = T[MarkerIndex].Line;
				ApplyDocComment(MarkerIndex, Class->Meta);
				if (!ParseTypeHead("UCLASS", "class", Class->Name, Class->ApiMacro, Class->ParentName, Class->Line))
				{
					return;
				}
				if (Class->Name[0] != 'U' && Class->Name[0] != 'A')
				{
					Error(Class->Line, "the name of UCLASS '" + Class->Name + "' must start with 'U' or 'A'");
				}
				if (Class->ParentName.empty())
				{
					Error(Class->Line, "UCLASS '" + Class->Name + "' must derive from a UObject class");
				}
				ApplyClassSpecifiers(Specs, *Class);

				FBodyContext Context;
				Context.TypeName = Class->Name;
				Context.bIsClass = true;
				Context.Class = Class.get();
				Context.GeneratedBodyLine = &Class->GeneratedBodyLine;
				Context.Properties = &Class->Properties;
				FClassDecl* Raw = Class.get();
				Header.Classes.push_back(std::move(Class));
				if (ParseBody(Context) && Raw->bHasObjectInitializerConstructor)
				{
					Raw->Meta["ObjectInitializerConstructorDeclared"] = "";
				}
			}

			void ApplyClassSpecifiers(const FSpecifierList& Specs, FClassDecl& Class)
			{
				struct FClassSpecifierInfo
				{
					const char* Name;
					uint32_t Set;
					uint32_t Clear;
				};
				static const FClassSpecifierInfo Infos[] = {
				    {"Abstract", ClassFlags::Abstract, 0},
				    {"EditInlineNew", ClassFlags::EditInlineNew, 0},
				    {"NotEditInlineNew", 0, ClassFlags::EditInlineNew},
				    {"DefaultToInstanced", ClassFlags::DefaultToInstanced, 0},
				    {"NotPlaceable", ClassFlags::NotPlaceable, 0},
				    {"Placeable", 0, ClassFlags::NotPlaceable},
				    {"Transient", ClassFlags::Transient, 0},
				    {"NonTransient", 0, ClassFlags::Transient},
				    {"Const", ClassFlags::Const, 0},
				    {"Deprecated", ClassFlags::Deprecated | ClassFlags::NotPlaceable, 0},
				    {"MinimalAPI", ClassFlags::MinimalAPI, 0},
				    {"DefaultConfig", ClassFlags::DefaultConfig, 0},
				    {"GlobalUserConfig", ClassFlags::GlobalUserConfig, 0},
				    {"ProjectUserConfig", ClassFlags::ProjectUserConfig, 0},
				    {"PerObjectConfig", ClassFlags::PerObjectConfig, 0},
				    {"ConfigDoNotCheckDefaults", ClassFlags::ConfigDoNotCheckDefaults, 0},
				    {"CollapseCategories", ClassFlags::CollapseCategories, 0},
				    {"DontCollapseCategories", 0, ClassFlags::CollapseCategories},
				    {"HideDropdown", ClassFlags::HideDropDown, 0},
				    {"CustomConstructor", ClassFlags::CustomConstructor, 0},
				    // Editor presentation only: recorded as metadata or not at all.
				    {"BlueprintType", 0, 0},
				    {"NotBlueprintType", 0, 0},
				    {"Blueprintable", 0, 0},
				    {"NotBlueprintable", 0, 0},
				    {"ClassGroup", 0, 0},
				    {"HideCategories", 0, 0},
				    {"ShowCategories", 0, 0},
				    {"AutoExpandCategories", 0, 0},
				    {"AutoCollapseCategories", 0, 0},
				    {"DontAutoCollapseCategories", 0, 0},
				    {"AdvancedClassDisplay", 0, 0},
				    {"HideFunctions", 0, 0},
				    {"ShowFunctions", 0, 0},
				    {"ConversionRoot", 0, 0},
				    {"ComponentWrapperClass", 0, 0},
				    {"Experimental", 0, 0},
				    {"EarlyAccessPreview", 0, 0},
				    {"Within", 0, 0},
				    {"DependsOn", 0, 0},
				    {"Config", ClassFlags::Config, 0},
				};
				for (const FSpecifier& Item : Specs.Items)
				{
					const FClassSpecifierInfo* Found = nullptr;
					for (const FClassSpecifierInfo& Info : Infos)
					{
						if (EqualsNoCase(Item.Key, Info.Name))
						{
							Found = &Info;
							break;
						}
					}
					if (!Found)
					{
						Error(Item.Line, "unknown UCLASS specifier '" + Item.Key + "'");
						continue;
					}
					Class.OwnFlags |= Found->Set;
					Class.ClearedFlags |= Found->Clear;
					const std::string Name = Found->Name;
					if (Name == "Config")
					{
						if (!Item.bHasValue || Item.Value.empty())
						{
							Error(Item.Line, "UCLASS specifier Config needs a value, as in Config=Game");
						}
						Class.ConfigName = Item.Value;
					}
					else if (Name == "Blueprintable")
					{
						Class.Meta["IsBlueprintBase"] = "true";
						Class.Meta["BlueprintType"] = "true";
					}
					else if (Name == "NotBlueprintable")
					{
						Class.Meta["IsBlueprintBase"] = "false";
					}
					else if (Name == "BlueprintType")
					{
						Class.Meta["BlueprintType"] = "true";
					}
					else if (Name == "NotBlueprintType")
					{
						Class.Meta["NotBlueprintType"] = "true";
					}
					else if (Name == "ClassGroup")
					{
						std::string Groups = Item.Value;
						for (const std::string& Value : Item.Values)
						{
							Groups += (Groups.empty() ? "" : " ") + Value;
						}
						Class.Meta["ClassGroupNames"] = Groups;
					}
					else if (Name == "HideCategories" || Name == "ShowCategories" || Name == "HideFunctions" ||
					         Name == "AutoExpandCategories" || Name == "AutoCollapseCategories")
					{
						std::string List = Item.Value;
						for (const std::string& Value : Item.Values)
						{
							List += (List.empty() ? "" : " ") + Value;
						}
						Class.Meta[Name] = List;
					}
				}
				for (const auto& Pair : Specs.Meta)
				{
					Class.Meta[Pair.first] = Pair.second;
				}
				Class.Meta["IncludePath"] = Header.IncludePath;
				Class.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
			}

			void ParseStruct()
			{
				const size_t MarkerIndex = I;
				++I;
				FSpecifierList Specs;
				if (!ParseSpecifierList(T, I, File, "USTRUCT", false, Diagnostics, Specs))
				{
					RecoverTopLevel();
					return;
				}
				auto Struct = std::make_unique<FStructDecl>();
				Struct->Header = &Header;
				Struct->Line = T[MarkerIndex].Line;
				ApplyDocComment(MarkerIndex, Struct->Meta);
				std::string Api;
				if (!ParseTypeHead("USTRUCT", "struct", Struct->Name, Api, Struct->ParentName, Struct->Line))
				{
					return;
				}
				if (Struct->Name[0] != 'F')
				{
					Error(Struct->Line, "the name of USTRUCT '" + Struct->Name + "' must start with 'F'");
				}
				for (const FSpecifier& Item : Specs.Items)
				{
					if (EqualsNoCase(Item.Key, "BlueprintType"))
					{
						Struct->Meta["BlueprintType"] = "true";
					}
					else if (EqualsNoCase(Item.Key, "Atomic"))
					{
						Struct->StructFlags |= 0x00000010u;
					}
					else if (EqualsNoCase(Item.Key, "Immutable"))
					{
						Struct->StructFlags |= 0x00000030u;
					}
					else if (!EqualsNoCase(Item.Key, "NoExport") && !EqualsNoCase(Item.Key, "HasDefaults") &&
					         !EqualsNoCase(Item.Key, "HasNoOpConstructor") &&
					         !EqualsNoCase(Item.Key, "IsAlwaysAccessible") && !EqualsNoCase(Item.Key, "IsCoreType"))
					{
						Error(Item.Line, "unknown USTRUCT specifier '" + Item.Key + "'");
					}
				}
				for (const auto& Pair : Specs.Meta)
				{
					Struct->Meta[Pair.first] = Pair.second;
				}
				Struct->Meta["ModuleRelativePath"] = Header.ModuleRelativePath;

				FBodyContext Context;
				Context.TypeName = Struct->Name;
				Context.bIsClass = false;
				Context.Struct = Struct.get();
				Context.GeneratedBodyLine = &Struct->GeneratedBodyLine;
				Context.Properties = &Struct->Properties;
				Header.Structs.push_back(std::move(Struct));
				ParseBody(Context);
			}

			/** The tokens of one member declaration, up to (not including) its ';'. False when it has none. */
			bool FindDeclarationEnd(const char* Marker, size_t& OutEnd)
			{
				int Depth = 0;
				for (size_t K = I; K < T.size(); ++K)
				{
					const FToken& Token = T[K];
					if (Depth == 0 && K > I && Token.IsIdentifier() && IsMemberMarker(Token))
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
				Error(LineAt(I), std::string("expected a declaration ending in ';' after ") + Marker + "(...)");
				return false;
			}

			void ParseProperty(FBodyContext& Context, EAccess Access)
			{
				const size_t MarkerIndex = I;
				const int MarkerLine = T[I].Line;
				++I;
				FSpecifierList Specs;
				if (!ParseSpecifierList(T, I, File, "UPROPERTY", false, Diagnostics, Specs))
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
				const size_t Begin = I;
				I = End + 1;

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
					const FToken& Token = T[K];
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
					else if (Depth == 0 && Token.Is("<") && K > Begin && T[K - 1].IsIdentifier())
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
				while (K < DeclEnd && T[K].IsIdentifier() && (T[K].Text == "mutable" || T[K].Text == "static"))
				{
					if (T[K].Text == "static")
					{
						Error(T[K].Line, "static members cannot be UPROPERTY");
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
				if (K >= DeclEnd || !T[K].IsIdentifier())
				{
					Error(Property.Line, K < DeclEnd ? "unexpected '" + T[K].Text + "' in the UPROPERTY declaration"
					                                 : "the UPROPERTY declaration has no member name");
					return;
				}
				Property.Name = T[K].Text;
				if (K + 1 < DeclEnd)
				{
					if (T[K + 1].Is("("))
					{
						Error(Property.Line, "'" + Property.Name + "' is a function: use UFUNCTION, not UPROPERTY");
					}
					else
					{
						Error(Property.Line, "unexpected '" + T[K + 1].Text + "' after member '" + Property.Name + "'");
					}
					return;
				}

				for (const FSpecifier& Item : Specs.Items)
				{
					const FPropertySpecifierInfo* Info = FindPropertySpecifier(Item.Key);
					if (!Info)
					{
						Error(Item.Line, "unknown UPROPERTY specifier '" + Item.Key + "'");
						continue;
					}
					Property.Flags |= Info->Flags;
					const std::string Name = Info->Name;
					if (Name == "Category")
					{
						if (!Item.bHasValue || Item.Value.empty())
						{
							Error(Item.Line, "UPROPERTY specifier Category needs a value");
						}
						Property.Meta["Category"] = Item.Value;
					}
					else if (Name == "Instanced")
					{
						Property.bInstanced = true;
						Property.Meta["EditInline"] = "true";
					}
					else if (Name == "ExposeOnSpawn")
					{
						Property.Meta["ExposeOnSpawn"] = "true";
					}
					else if (Name == "BlueprintGetter" || Name == "BlueprintSetter")
					{
						Property.Meta[Name] = Item.Value;
					}
				}
				for (const auto& Pair : Specs.Meta)
				{
					Property.Meta[Pair.first] = Pair.second;
				}
				Property.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
				(void)MarkerLine;
				Context.Properties->push_back(Property);
			}

			void ParseFunction(FClassDecl& Class, EAccess Access)
			{
				const size_t MarkerIndex = I;
				++I;
				FSpecifierList Specs;
				if (!ParseSpecifierList(T, I, File, "UFUNCTION", false, Diagnostics, Specs))
				{
					RecoverInBody();
					return;
				}
				FFunctionDecl Function;
				Function.Access = Access;
				Function.Line = LineAt(I);
				ApplyDocComment(MarkerIndex, Function.Meta);

				size_t K = I;
				bool bVirtual = false;
				while (K < T.size() && T[K].IsIdentifier() &&
				       (T[K].Text == "virtual" || T[K].Text == "static" || T[K].Text == "inline" ||
				           T[K].Text == "FORCEINLINE" || T[K].Text == "FORCENOINLINE" || T[K].Text == "explicit" ||
				           T[K].Text == "constexpr" || IsApiMacro(T[K].Text)))
				{
					Function.bStatic = Function.bStatic || T[K].Text == "static";
					bVirtual = bVirtual || T[K].Text == "virtual";
					++K;
				}
				const size_t ReturnBegin = K;
				// The name is the identifier before the first top-level '(' outside template arguments.
				size_t Open = T.size();
				int AngleDepth = 0;
				for (size_t Index = K; Index < T.size(); ++Index)
				{
					const FToken& Token = T[Index];
					if (Token.Is(";") || Token.Is("{") || Token.Is("}") ||
					    (Token.IsIdentifier() && IsMemberMarker(Token)))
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
				if (Open >= T.size() || Open == ReturnBegin || !T[Open - 1].IsIdentifier())
				{
					Error(Function.Line, "expected a member function declaration after UFUNCTION(...)");
					RecoverInBody();
					return;
				}
				Function.Name = T[Open - 1].Text;
				if (Function.Name == Class.Name || Function.Name == "operator")
				{
					Error(Function.Line, "'" + Function.Name + "' cannot be a UFUNCTION");
					RecoverInBody();
					return;
				}
				const size_t Close = FindClose(Open);
				if (Close >= T.size())
				{
					Error(Function.Line, "missing ')' in the declaration of '" + Function.Name + "'");
					I = T.size();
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
					Error(Function.Line, (TypeError.empty() ? "unexpected '" + T[ReturnCursor].Text + "'" : TypeError) +
					                         " in the return type of '" + Function.Name + "'");
					RecoverInBody();
					return;
				}
				Function.bHasReturn = !(Function.ReturnType.Name == "void" && Function.ReturnType.PointerDepth == 0);
				Function.ReturnDeclaredText = Function.ReturnType.GetDeclaredText();

				bool bParamsOk = true;
				if (!(Close == Open + 2 && T[Open + 1].IsIdentifier("void")))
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
				while (K < T.size())
				{
					if (T[K].IsIdentifier("const"))
					{
						Function.bConst = true;
						++K;
					}
					else if (T[K].IsIdentifier("override") || T[K].IsIdentifier("final"))
					{
						++K;
					}
					else if (T[K].IsIdentifier("noexcept"))
					{
						++K;
						if (K < T.size() && T[K].Is("("))
						{
							K = SkipBalanced(K);
						}
					}
					else
					{
						break;
					}
				}
				if (K < T.size() && T[K].Is("="))
				{
					Error(LineAt(K), "UFUNCTION '" + Function.Name + "' cannot be pure virtual, deleted or defaulted");
					I = K;
					RecoverInBody();
					return;
				}
				if (K < T.size() && T[K].Is("{"))
				{
					K = SkipBalanced(K);
					if (K < T.size() && T[K].Is(";"))
					{
						++K;
					}
				}
				else if (K < T.size() && T[K].Is(";"))
				{
					++K;
				}
				else
				{
					Error(LineAt(K), "expected ';' after the declaration of '" + Function.Name + "'");
					I = K;
					RecoverInBody();
					return;
				}
				I = K;
				if (!bParamsOk)
				{
					return;
				}

				ApplyFunctionSpecifiers(Specs, Function, bVirtual);
				Class.Functions.push_back(Function);
			}

			void ApplyFunctionSpecifiers(const FSpecifierList& Specs, FFunctionDecl& Function, bool bVirtual)
			{
				uint32_t Flags = 0;
				bool bPureExplicitlyOff = false;
				for (const FSpecifier& Item : Specs.Items)
				{
					const std::string& Key = Item.Key;
					if (EqualsNoCase(Key, "BlueprintCallable"))
					{
						Flags |= FunctionFlags::BlueprintCallable;
					}
					else if (EqualsNoCase(Key, "BlueprintPure"))
					{
						if (Item.bHasValue && EqualsNoCase(Item.Value, "false"))
						{
							bPureExplicitlyOff = true;
							Flags |= FunctionFlags::BlueprintCallable;
						}
						else
						{
							Flags |= FunctionFlags::BlueprintPure | FunctionFlags::BlueprintCallable;
						}
					}
					else if (EqualsNoCase(Key, "BlueprintImplementableEvent"))
					{
						Function.bEvent = true;
					}
					else if (EqualsNoCase(Key, "BlueprintNativeEvent"))
					{
						Function.bEvent = true;
						Function.bNativeEvent = true;
					}
					else if (EqualsNoCase(Key, "BlueprintAuthorityOnly"))
					{
						Flags |= FunctionFlags::BlueprintAuthorityOnly;
					}
					else if (EqualsNoCase(Key, "BlueprintCosmetic"))
					{
						Flags |= FunctionFlags::BlueprintCosmetic;
					}
					else if (EqualsNoCase(Key, "Exec"))
					{
						Flags |= FunctionFlags::Exec;
					}
					else if (EqualsNoCase(Key, "CallInEditor"))
					{
						Function.Meta["CallInEditor"] = "true";
					}
					else if (EqualsNoCase(Key, "Category"))
					{
						if (!Item.bHasValue || Item.Value.empty())
						{
							Error(Item.Line, "UFUNCTION specifier Category needs a value");
						}
						Function.Meta["Category"] = Item.Value;
					}
					else if (EqualsNoCase(Key, "CustomThunk"))
					{
						Function.bCustomThunk = true;
					}
					else if (EqualsNoCase(Key, "SealedEvent") || EqualsNoCase(Key, "BlueprintGetter") ||
					         EqualsNoCase(Key, "BlueprintSetter"))
					{
					}
					else if (EqualsNoCase(Key, "Server") || EqualsNoCase(Key, "Client") ||
					         EqualsNoCase(Key, "NetMulticast") || EqualsNoCase(Key, "Reliable") ||
					         EqualsNoCase(Key, "Unreliable") || EqualsNoCase(Key, "WithValidation"))
					{
						Error(Item.Line, "network UFUNCTION specifier '" + Key + "' is not supported");
					}
					else
					{
						Error(Item.Line, "unknown UFUNCTION specifier '" + Key + "'");
					}
				}
				if (Function.bConst && (Flags & FunctionFlags::BlueprintCallable) && !bPureExplicitlyOff)
				{
					Flags |= FunctionFlags::BlueprintPure; // a const callable function is pure unless told otherwise
				}
				if (Function.bEvent)
				{
					Function.bNative = Function.bNativeEvent;
					Flags |= FunctionFlags::Event | FunctionFlags::BlueprintEvent;
					if (Function.bNativeEvent)
					{
						Flags |= FunctionFlags::Native;
					}
					if (Function.bStatic)
					{
						Error(Function.Line, "blueprint event '" + Function.Name + "' cannot be static");
					}
				}
				else
				{
					Flags |= FunctionFlags::Native | FunctionFlags::Final;
				}
				(void)bVirtual;
				Flags |= Function.Access == EAccess::Public      ? FunctionFlags::Public
				         : Function.Access == EAccess::Protected ? FunctionFlags::Protected
				                                                 : FunctionFlags::Private;
				if (Function.bStatic)
				{
					Flags |= FunctionFlags::Static;
				}
				if (Function.bConst)
				{
					Flags |= FunctionFlags::Const;
				}
				for (const FParamDecl& Param : Function.Params)
				{
					if (Param.bOut)
					{
						Flags |= FunctionFlags::HasOutParms;
					}
					if (!Param.DefaultValue.empty())
					{
						Flags |= FunctionFlags::HasDefaults;
						Function.Meta["CPP_Default_" + Param.Name] = Param.DefaultValue;
					}
				}
				Function.Flags = Flags;
				for (const auto& Pair : Specs.Meta)
				{
					Function.Meta[Pair.first] = Pair.second;
				}
				Function.Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
			}

			void ParseDelegate(const std::string& OuterClass)
			{
				const size_t MarkerIndex = I;
				const FToken& Macro = T[I];
				auto Delegate = std::make_unique<FDelegateDecl>();
				Delegate->OuterClass = OuterClass;
				Delegate->Line = Macro.Line;
				ApplyDocComment(MarkerIndex, Delegate->Meta);
				Delegate->Meta["ModuleRelativePath"] = Header.ModuleRelativePath;
				++I;
				const int ParamCount = GetDelegateParamCount(Macro.Text);
				if (ParamCount < 0)
				{
					Error(Macro.Line, "unknown delegate macro '" + Macro.Text + "'");
					if (At("("))
					{
						I = SkipBalanced(I);
					}
					return;
				}
				if (!At("("))
				{
					Error(Macro.Line, "expected '(' after " + Macro.Text);
					return;
				}
				const size_t Open = I;
				const size_t Close = FindClose(Open);
				if (Close >= T.size())
				{
					Error(Macro.Line, "missing ')' after " + Macro.Text);
					I = T.size();
					return;
				}
				I = Close + 1;
				if (At(";"))
				{
					++I;
				}
				Delegate->EndLine = T[Close].Line;
				const std::vector<std::pair<size_t, size_t>> Args = SplitTopLevel(Open + 1, Close);
				if ((int)Args.size() != 1 + 2 * ParamCount)
				{
					Error(Macro.Line, Macro.Text + " takes a name and " + std::to_string(ParamCount) +
					                      " type and name pairs, not " + std::to_string(Args.size()) + " arguments");
					return;
				}
				if (Args[0].second != Args[0].first + 1 || !T[Args[0].first].IsIdentifier())
				{
					Error(Macro.Line, "the first argument of " + Macro.Text + " must be the delegate's name");
					return;
				}
				Delegate->Name = T[Args[0].first].Text;
				for (int Index = 0; Index < ParamCount; ++Index)
				{
					const std::pair<size_t, size_t>& TypePart = Args[1 + 2 * Index];
					const std::pair<size_t, size_t>& NamePart = Args[2 + 2 * Index];
					FParamDecl Param;
					size_t K = TypePart.first;
					std::string TypeError;
					if (!ParseTypeRef(K, TypePart.second, Param.Type, TypeError) || K != TypePart.second)
					{
						Error(LineAt(TypePart.first), (TypeError.empty() ? std::string("malformed type") : TypeError) +
						                                  " in delegate '" + Delegate->Name + "'");
						return;
					}
					if (NamePart.second != NamePart.first + 1 || !T[NamePart.first].IsIdentifier())
					{
						Error(LineAt(NamePart.first), "expected a parameter name in delegate '" + Delegate->Name + "'");
						return;
					}
					Param.Name = T[NamePart.first].Text;
					Param.Line = T[NamePart.first].Line;
					Param.bOut = Param.Type.bRef && !Param.Type.bConst;
					Param.bConstRef = Param.Type.bRef && Param.Type.bConst;
					Param.bConst = Param.Type.bConst;
					Param.DeclaredText = Param.Type.GetDeclaredText() + " " + Param.Name;
					Delegate->Params.push_back(Param);
				}
				Header.Delegates.push_back(std::move(Delegate));
			}

			void ParseEnum()
			{
				const size_t MarkerIndex = I;
				++I;
				FSpecifierList Specs;
				if (!ParseSpecifierList(T, I, File, "UENUM", false, Diagnostics, Specs))
				{
					RecoverTopLevel();
					return;
				}
				auto Enum = std::make_unique<FEnumDecl>();
				Enum->Header = &Header;
				Enum->Line = T[MarkerIndex].Line;
				ApplyDocComment(MarkerIndex, Enum->Meta);
				for (const FSpecifier& Item : Specs.Items)
				{
					if (EqualsNoCase(Item.Key, "BlueprintType"))
					{
						Enum->Meta["BlueprintType"] = "true";
					}
					else if (EqualsNoCase(Item.Key, "Flags"))
					{
						Enum->Meta["Bitflags"] = "";
					}
					else
					{
						Error(Item.Line, "unknown UENUM specifier '" + Item.Key + "'");
					}
				}
				for (const auto& Pair : Specs.Meta)
				{
					Enum->Meta[Pair.first] = Pair.second;
				}
				Enum->Meta["ModuleRelativePath"] = Header.ModuleRelativePath;

				if (At("enum"))
				{
					++I;
					Enum->Form = EEnumForm::Regular;
					if (At("class") || At("struct"))
					{
						Enum->Form = EEnumForm::EnumClass;
						++I;
					}
					if (I >= T.size() || !T[I].IsIdentifier())
					{
						Error(LineAt(I), "expected the enum's name after UENUM(...)");
						return;
					}
					Enum->Name = T[I].Text;
					Enum->Line = T[I].Line;
					++I;
					if (!ParseEnumBody(*Enum))
					{
						return;
					}
				}
				else if (At("namespace"))
				{
					++I;
					if (I >= T.size() || !T[I].IsIdentifier())
					{
						Error(LineAt(I), "expected the namespace's name after UENUM(...)");
						return;
					}
					Enum->Name = T[I].Text;
					Enum->Line = T[I].Line;
					Enum->Form = EEnumForm::Namespaced;
					++I;
					if (!At("{"))
					{
						Error(LineAt(I), "expected '{' after namespace " + Enum->Name);
						return;
					}
					const size_t NamespaceClose = FindClose(I);
					++I;
					while (I < NamespaceClose && T[I].Kind == ETokenKind::DocComment)
					{
						++I;
					}
					if (!At("enum") || I + 1 >= T.size() || !T[I + 1].IsIdentifier("Type"))
					{
						Error(LineAt(I), "a namespaced UENUM must declare 'enum Type' in namespace " + Enum->Name);
						I = NamespaceClose < T.size() ? NamespaceClose + 1 : T.size();
						return;
					}
					I += 2;
					if (!ParseEnumBody(*Enum))
					{
						return;
					}
					// Whatever else the namespace holds is not reflected.
					I = NamespaceClose < T.size() ? NamespaceClose + 1 : T.size();
				}
				else
				{
					Error(LineAt(I), "expected an enum or a namespace after UENUM(...)");
					return;
				}
				if (Enum->Name[0] != 'E')
				{
					Error(Enum->Line, "the name of UENUM '" + Enum->Name + "' must start with 'E'");
				}
				Header.Enums.push_back(std::move(Enum));
			}

			bool ParseEnumBody(FEnumDecl& Enum)
			{
				if (At(":"))
				{
					++I;
					const size_t Begin = I;
					while (I < T.size() && !T[I].Is("{") && !T[I].Is(";"))
					{
						++I;
					}
					Enum.UnderlyingType = JoinTokens(Begin, I);
				}
				if (!At("{"))
				{
					Error(LineAt(I), "expected '{' after enum " + Enum.Name);
					return false;
				}
				const size_t Close = FindClose(I);
				if (Close >= T.size())
				{
					Error(LineAt(I), "missing '}' at the end of enum " + Enum.Name);
					I = T.size();
					return false;
				}
				++I;
				const std::string Prefix = Enum.Form == EEnumForm::Regular ? "" : Enum.Name + "::";
				while (I < Close)
				{
					size_t CommentIndex = T.size();
					while (I < Close && T[I].Kind == ETokenKind::DocComment)
					{
						CommentIndex = I;
						++I;
					}
					while (I < Close && T[I].Kind == ETokenKind::Directive)
					{
						++I;
					}
					if (I >= Close)
					{
						break;
					}
					if (!T[I].IsIdentifier())
					{
						Error(T[I].Line, "expected an enumerator in enum " + Enum.Name + ", found '" + T[I].Text + "'");
						I = Close + 1;
						return false;
					}
					FEnumeratorDecl Enumerator;
					Enumerator.Name = T[I].Text;
					Enumerator.Line = T[I].Line;
					++I;
					FMetaData EnumeratorMeta;
					if (CommentIndex < T.size())
					{
						AddCommentMetaData(T[CommentIndex].Text, EnumeratorMeta);
					}
					// The value expression is not evaluated: generated code takes it from the C++ enumerator.
					while (I < Close && !T[I].Is(",") && !T[I].IsIdentifier("UMETA"))
					{
						if (T[I].Is("(") || T[I].Is("{") || T[I].Is("["))
						{
							I = SkipBalanced(I);
							continue;
						}
						++I;
					}
					if (I < Close && T[I].IsIdentifier("UMETA"))
					{
						++I;
						FSpecifierList Specs;
						if (!ParseSpecifierList(T, I, File, "UMETA", true, Diagnostics, Specs))
						{
							I = Close + 1;
							return false;
						}
						for (const auto& Pair : Specs.Meta)
						{
							EnumeratorMeta[Pair.first] = Pair.second;
						}
					}
					while (I < Close && !T[I].Is(","))
					{
						++I; // "A UMETA(...) = 3" puts the value after the metadata
					}
					if (I < Close)
					{
						++I;
					}
					for (const auto& Pair : EnumeratorMeta)
					{
						Enum.Meta[Enumerator.Name + "." + Pair.first] = Pair.second;
					}
					Enum.Meta[Enumerator.Name + ".Name"] = Prefix + Enumerator.Name;
					Enum.Enumerators.push_back(Enumerator);
				}
				I = Close + 1;
				if (At(";"))
				{
					++I;
				}
				return true;
			}
		};
	}

	bool ParseHeader(const std::string& Source, FHeader& OutHeader, FDiagnostics& Diagnostics)
	{
		std::vector<FToken> Tokens;
		if (!Tokenize(Source, OutHeader.Path, Diagnostics, Tokens))
		{
			return false;
		}
		FParser Parser(Tokens, OutHeader, Diagnostics);
		return Parser.Run();
	}
}
