// The parser behind ParseHeader, shared by its source files: HeaderParser.cpp (the driver, token
// navigation and error recovery), HeaderParserTypes.cpp (type references and parameters),
// HeaderParserDeclarations.cpp (classes, structs, enums, delegates) and HeaderParserMembers.cpp
// (properties and functions). What the specifiers mean is in HeaderParserMarkerTables.
#pragma once

#include "Diagnostics.h"
#include "MarkerArguments.h"
#include "Model.h"
#include "Tokenizer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HeaderTool
{
	bool IsDelegateMacro(const FToken& Token);
	bool IsGeneratedBodyMacro(const FToken& Token);
	/** The markers that start a reflected declaration or member: a declaration before one ends there. */
	bool IsMemberMarker(const FToken& Token);
	bool IsApiMacro(const std::string& Name);
	/** How a parameter is passed, and its declared text, from its type and name. */
	void CompleteParam(FParamDecl& Param);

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

	/** Reads one header's tokens from first to last; Cursor is the index of the token being read. */
	class FHeaderParser
	{
	public:
		FHeaderParser(const std::vector<FToken>& InTokens, FHeader& InHeader, FDiagnostics& InDiagnostics)
		    : Tokens(InTokens), Header(InHeader), Diagnostics(InDiagnostics), File(InHeader.Path)
		{
		}

		/** Reads every reflected declaration. False when a fault was reported. */
		bool Run();

	private:
		const std::vector<FToken>& Tokens;
		FHeader& Header;
		FDiagnostics& Diagnostics;
		const std::string& File;
		size_t Cursor = 0;

		// The driver (HeaderParser.cpp).
		void Error(int Line, const std::string& Message);
		int LineAt(size_t Index) const;
		bool At(const char* Text) const;
		void NoteMarker(const FToken& Token);
		void HandleDirective(const FToken& Token);
		void ApplyDocComment(size_t MarkerIndex, FMetaData& Meta);

		// Token navigation (HeaderParser.cpp).
		size_t SkipBalanced(size_t Open) const;
		size_t FindClose(size_t Open) const;
		bool ClosesAtEnd(size_t Open) const;

		// Error recovery and unreflected declarations (HeaderParser.cpp).
		void SkipDeclaration();
		size_t SkipTemplateHead(size_t Scan) const;
		void RecoverTopLevel();
		void RecoverInBody();

		// Type references and parameters (HeaderParserTypes.cpp).
		/** The type in [Scan, End), leaving Scan after it; false with OutError saying what is wrong. */
		bool ParseTypeRef(size_t& Scan, size_t End, FTypeRef& Out, std::string& OutError);
		bool ParseTemplateArgs(size_t& Scan, size_t End, FTypeRef& Out, std::string& OutError);
		void ParseDeclaratorMarks(size_t& Scan, size_t End, FTypeRef& Out);
		std::vector<std::pair<size_t, size_t>> SplitTopLevel(size_t Begin, size_t End) const;
		std::string JoinTokens(size_t Begin, size_t End) const;
		bool ParseParam(size_t Begin, size_t End, FParamDecl& Out, std::string& OutError);

		// Classes, structs, enums and delegates (HeaderParserDeclarations.cpp).
		template<typename TDecl>
		std::unique_ptr<TDecl> ParseTypeDeclarationHead(
		    const char* Marker, const char* Keyword, FSpecifierList& OutSpecs, std::string& OutApi);
		bool ParseTypeHead(const char* Marker, const char* Keyword, std::string& OutName, std::string& OutApi,
		    std::string& OutParent, int& OutLine);
		void ParseClass();
		void ParseStruct();
		bool ParseBody(FBodyContext& Context);
		void ParseBodyMember(FBodyContext& Context, EAccess& Access);
		void ParseGeneratedBody(FBodyContext& Context, EAccess& Access);
		void InspectDeclaration(size_t Begin, size_t End, FBodyContext& Context);
		void ParseDelegate(const std::string& OuterClass);
		void ParseEnum();
		bool ParseEnumBody(FEnumDecl& Enum);
		bool ParseEnumerator(FEnumDecl& Enum, size_t Close, size_t CommentIndex);

		// Properties and functions (HeaderParserMembers.cpp).
		bool FindDeclarationEnd(const char* Marker, size_t& OutEnd);
		void ParseProperty(FBodyContext& Context, EAccess Access);
		/** Cuts the initializer, bitfield width and array extent off [Begin, End): OutEnd is where the name ends. */
		bool CutPropertyDeclarator(size_t Begin, size_t End, FPropertyDecl& Property, size_t& OutEnd);
		bool ParsePropertyTypeAndName(size_t Begin, size_t End, FPropertyDecl& Property);
		void ParseFunction(FClassDecl& Class, EAccess Access);
		size_t FindParameterList(size_t Begin) const;
		bool ParseReturnType(size_t Begin, size_t End, FFunctionDecl& Function);
		bool ParseFunctionParams(size_t Open, size_t Close, FFunctionDecl& Function);
		bool ParseFunctionEnd(size_t Close, FFunctionDecl& Function);
	};
}
