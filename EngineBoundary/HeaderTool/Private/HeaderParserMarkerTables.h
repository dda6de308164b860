// What the specifiers of each marker mean: flags and metadata of the declaration they stand before.
// Each marker's specifiers are a const table; an unknown one is reported at its own line.
#pragma once

#include "Diagnostics.h"
#include "MarkerArguments.h"
#include "Model.h"

namespace HeaderTool
{
	void ApplyClassSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FClassDecl& Class, FDiagnostics& Diagnostics);
	void ApplyStructSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FStructDecl& Struct, FDiagnostics& Diagnostics);
	void ApplyEnumSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FEnumDecl& Enum, FDiagnostics& Diagnostics);
	void ApplyPropertySpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FPropertyDecl& Property, FDiagnostics& Diagnostics);
	/** Also the flags that follow from the declaration itself: access, static, const, out and defaulted parameters. */
	void ApplyFunctionSpecifiers(
	    const FSpecifierList& Specs, const FHeader& Header, FFunctionDecl& Function, FDiagnostics& Diagnostics);
}
