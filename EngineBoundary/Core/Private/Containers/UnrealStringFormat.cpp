// FString's printf formatting: Printf and the engine's format functions come here.
#include "Containers/UnrealString.h"

#include "Containers/UnrealStringPrivate.h"
#include "Math/UnrealMathUtility.h"

#include <cstdio>
#include <string>

using UnrealStringPrivate::EncodeUtf16;

namespace
{
	void AppendAscii(FString& Out, const char* Text)
	{
		for (const char* It = Text; *It; ++It)
		{
			Out.AppendChar((TCHAR)(unsigned char)*It);
		}
	}

	void AppendRepeated(FString& Out, int32 Count, TCHAR C)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out.AppendChar(C);
		}
	}

	/**
	 * %d without a precision, written straight into Out: the clock and the counters of a frame go
	 * through here, so it avoids the C library and every temporary string.
	 */
	void AppendSignedDecimal(FString& Out, long long Value, int32 Width, const std::string& Flags)
	{
		const bool bLeftJustify = Flags.find('-') != std::string::npos;
		const bool bZeroPad = !bLeftJustify && Flags.find('0') != std::string::npos;
		const TCHAR Sign = Value < 0                              ? TEXT('-')
		                   : Flags.find('+') != std::string::npos ? TEXT('+')
		                   : Flags.find(' ') != std::string::npos ? TEXT(' ')
		                                                          : 0;
		// Magnitude as unsigned, so the most negative value does not overflow.
		unsigned long long Magnitude = Value < 0 ? 0ull - (unsigned long long)Value : (unsigned long long)Value;
		// Written from the end, so the digits come out in order and go in with one append.
		TCHAR Digits[24];
		int32 First = (int32)UE_ARRAY_COUNT(Digits);
		do
		{
			Digits[--First] = (TCHAR)(TEXT('0') + Magnitude % 10);
			Magnitude /= 10;
		} while (Magnitude != 0);
		const int32 NumDigits = (int32)UE_ARRAY_COUNT(Digits) - First;
		const int32 Length = NumDigits + (Sign ? 1 : 0);
		const int32 Padding = Width > Length ? Width - Length : 0;
		if (Padding > 0 && !bLeftJustify && !bZeroPad)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
		if (Sign)
		{
			Out.AppendChar(Sign);
		}
		if (bZeroPad)
		{
			AppendRepeated(Out, Padding, TEXT('0'));
		}
		Out.AppendChars(Digits + First, NumDigits);
		if (Padding > 0 && bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
	}

	/** A '*' width or precision, from whichever integer kind the argument came as. */
	int32 WholeNumberOf(const StringFormatPrivate::FFormatArg& Arg)
	{
		return Arg.Kind == StringFormatPrivate::FFormatArg::Unsigned ? (int32)Arg.Unsigned64 : (int32)Arg.Signed64;
	}

	void AppendPadded(FString& Out, const TCHAR* Body, int32 BodyLength, int32 Width, bool bLeftJustify)
	{
		const int32 Padding = Width - BodyLength;
		if (Padding > 0 && !bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
		Out.AppendChars(Body, BodyLength);
		if (Padding > 0 && bLeftJustify)
		{
			AppendRepeated(Out, Padding, TEXT(' '));
		}
	}

	/** One directive as written: its flags, width and precision (-1 when not given) and conversion character. */
	struct FFormatDirective
	{
		std::string Flags;
		int32 Width = -1;
		int32 Precision = -1;
		TCHAR Conversion = 0;
	};

	/**
	 * Reads the directive whose '%' It is on, leaving It on its conversion character (the terminator
	 * when the format ends inside it); a '*' width or precision takes the next argument.
	 */
	void ParseDirective(const TCHAR*& It, const StringFormatPrivate::FFormatArg* Args, int32 NumArgs, int32& ArgIndex,
	    FFormatDirective& Directive)
	{
		++It;
		while (*It == TEXT('-') || *It == TEXT('+') || *It == TEXT(' ') || *It == TEXT('#') || *It == TEXT('0'))
		{
			Directive.Flags += (char)*It++;
		}
		if (*It == TEXT('*'))
		{
			Directive.Width = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
			++It;
		}
		else if (*It >= TEXT('0') && *It <= TEXT('9'))
		{
			Directive.Width = 0;
			while (*It >= TEXT('0') && *It <= TEXT('9'))
			{
				Directive.Width = Directive.Width * 10 + (*It++ - TEXT('0'));
			}
		}
		if (*It == TEXT('.'))
		{
			++It;
			Directive.Precision = 0;
			if (*It == TEXT('*'))
			{
				Directive.Precision = ArgIndex < NumArgs ? WholeNumberOf(Args[ArgIndex++]) : 0;
				++It;
			}
			while (*It >= TEXT('0') && *It <= TEXT('9'))
			{
				Directive.Precision = Directive.Precision * 10 + (*It++ - TEXT('0'));
			}
		}
		// Length modifiers change nothing here: every argument arrives with its own type.
		while (*It == TEXT('h') || *It == TEXT('l') || *It == TEXT('L') || *It == TEXT('z') || *It == TEXT('j') ||
		       *It == TEXT('t') || *It == TEXT('q'))
		{
			++It;
		}
		Directive.Conversion = *It;
	}

	/** A numeric conversion (d i u x X o f F e E g G) of Arg, through the C library unless a plain %d. */
	void AppendNumber(FString& Out, const FFormatDirective& Directive, const StringFormatPrivate::FFormatArg& Arg)
	{
		using StringFormatPrivate::FFormatArg;
		const std::string& Flags = Directive.Flags;
		const int32 Width = Directive.Width;
		const int32 Precision = Directive.Precision;
		const TCHAR Conversion = Directive.Conversion;

		// The directive as the C library reads it, for the conversions handed to it.
		std::string Spec;
		if ((Conversion != TEXT('d') && Conversion != TEXT('i')) || Precision >= 0 ||
		    Flags.find('#') != std::string::npos)
		{
			Spec = "%" + Flags;
			if (Width >= 0)
			{
				Spec += std::to_string(Width);
			}
			if (Precision >= 0)
			{
				Spec += "." + std::to_string(Precision);
			}
		}
		char Buffer[512];
		switch (Conversion)
		{
			case TEXT('d'):
			case TEXT('i'):
			{
				const long long Value = Arg.Kind == FFormatArg::Unsigned   ? (long long)Arg.Unsigned64
				                        : Arg.Kind == FFormatArg::Floating ? (long long)Arg.Double
				                                                           : (long long)Arg.Signed64;
				if (Precision < 0 && Flags.find('#') == std::string::npos)
				{
					AppendSignedDecimal(Out, Value, Width, Flags);
					break;
				}
				std::snprintf(Buffer, sizeof(Buffer), (Spec + "lld").c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
			case TEXT('u'):
			case TEXT('x'):
			case TEXT('X'):
			case TEXT('o'):
			{
				const unsigned long long SignedMask =
				    Arg.IntegerBytes >= 8 ? ~0ull : (1ull << (8 * Arg.IntegerBytes)) - 1;
				const unsigned long long Value = Arg.Kind == FFormatArg::Signed
				                                     ? (unsigned long long)Arg.Signed64 & SignedMask
				                                 : Arg.Kind == FFormatArg::Floating ? (unsigned long long)Arg.Double
				                                                                    : Arg.Unsigned64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + "ll" + (char)Conversion).c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
			default:
			{
				const double Value = Arg.Kind == FFormatArg::Floating   ? Arg.Double
				                     : Arg.Kind == FFormatArg::Unsigned ? (double)Arg.Unsigned64
				                                                        : (double)Arg.Signed64;
				std::snprintf(Buffer, sizeof(Buffer), (Spec + (char)Conversion).c_str(), Value);
				AppendAscii(Out, Buffer);
				break;
			}
		}
	}

	/** A character (c), pointer (p) or string (s S) conversion of Arg, padded to the directive's width. */
	void AppendText(FString& Out, const FFormatDirective& Directive, const StringFormatPrivate::FFormatArg& Arg)
	{
		using StringFormatPrivate::FFormatArg;
		const int32 Width = Directive.Width;
		const int32 Precision = Directive.Precision;
		const bool bLeftJustify = Directive.Flags.find('-') != std::string::npos;
		switch (Directive.Conversion)
		{
			case TEXT('c'):
			{
				TCHAR Units[2];
				const int64 Code = Arg.Kind == FFormatArg::Unsigned ? (int64)Arg.Unsigned64 : Arg.Signed64;
				const int32 NumUnits =
				    EncodeUtf16(Code < 0 ? 0xFFFD : (uint32)FMath::Min<int64>(Code, 0x110000), Units);
				AppendPadded(Out, Units, NumUnits, Width, bLeftJustify);
				break;
			}
			case TEXT('p'):
			{
				char Buffer[512];
				std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.Ptr);
				const FString Body(Buffer);
				AppendPadded(Out, *Body, Body.Len(), Width, bLeftJustify);
				break;
			}
			default:
			{
				FString Narrowed;
				const TCHAR* Body = TEXT("(null)");
				if (Arg.Kind == FFormatArg::WideString && Arg.Wide)
				{
					Body = Arg.Wide;
				}
				else if (Arg.Kind == FFormatArg::NarrowString && Arg.Narrow)
				{
					Narrowed = FString(Arg.Narrow);
					Body = *Narrowed;
				}
				int32 BodyLength = FCString::Strlen(Body);
				if (Precision >= 0 && BodyLength > Precision)
				{
					BodyLength = Precision;
				}
				AppendPadded(Out, Body, BodyLength, Width, bLeftJustify);
				break;
			}
		}
	}

	/** Appends Arg as Directive converts it; a conversion not known is written as the directive stands. */
	void AppendArgument(FString& Out, const FFormatDirective& Directive, const StringFormatPrivate::FFormatArg& Arg,
	    const TCHAR* SpecStart, const TCHAR* SpecEnd)
	{
		switch (Directive.Conversion)
		{
			case TEXT('d'):
			case TEXT('i'):
			case TEXT('u'):
			case TEXT('x'):
			case TEXT('X'):
			case TEXT('o'):
			case TEXT('f'):
			case TEXT('F'):
			case TEXT('e'):
			case TEXT('E'):
			case TEXT('g'):
			case TEXT('G'):
				AppendNumber(Out, Directive, Arg);
				break;
			case TEXT('c'):
			case TEXT('p'):
			case TEXT('s'):
			case TEXT('S'):
				AppendText(Out, Directive, Arg);
				break;
			default:
				Out.AppendChars(SpecStart, (int32)(SpecEnd - SpecStart));
				break;
		}
	}
}

FString StringFormatPrivate::Format(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs)
{
	FString Out;
	if (!Fmt)
	{
		return Out;
	}
	Out.Reserve(FCString::Strlen(Fmt) + 16);
	int32 ArgIndex = 0;
	for (const TCHAR* It = Fmt; *It; ++It)
	{
		if (*It != TEXT('%'))
		{
			const TCHAR* RunStart = It;
			while (It[1] != 0 && It[1] != TEXT('%'))
			{
				++It;
			}
			Out.AppendChars(RunStart, (int32)(It + 1 - RunStart));
			continue;
		}
		if (It[1] == TEXT('%'))
		{
			Out.AppendChar(TEXT('%'));
			++It;
			continue;
		}
		const TCHAR* SpecStart = It;
		FFormatDirective Directive;
		ParseDirective(It, Args, NumArgs, ArgIndex, Directive);
		if (Directive.Conversion == 0)
		{
			Out.AppendChars(SpecStart, (int32)(It - SpecStart));
			break;
		}
		if (ArgIndex >= NumArgs)
		{
			// A format asking for more arguments than given prints the directive as written.
			Out.AppendChars(SpecStart, (int32)(It + 1 - SpecStart));
			continue;
		}
		AppendArgument(Out, Directive, Args[ArgIndex++], SpecStart, It + 1);
	}
	return Out;
}
