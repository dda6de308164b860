// Reflection data of the core value types, which live in Core and so cannot carry generated code.
#include "UObject/ObjectPrivate.h"
#include "UObject/GeneratedCppIncludes.h"

#include <cmath>

using namespace UECodeGen_Private;

// Creates the package on the first call and returns the same one afterwards; ConstructUPackage
// fills the static pointer through the reference it is given.
COREUOBJECT_API UPackage* Z_Construct_UPackage__Script_CoreUObject()
{
	static UPackage* ReturnPackage = nullptr;
	if (!ReturnPackage)
	{
		static const FPackageParams Params = {"/Script/CoreUObject", PKG_CompiledIn, 0, 0, nullptr, 0};
		ConstructUPackage(ReturnPackage, Params);
	}
	return ReturnPackage;
}

namespace
{
	// Gives the package function the return type that the struct parameters expect: a pointer to a
	// function returning UPackage* does not convert to one returning UObject*.
	UObject* CoreUObjectPackage()
	{
		return Z_Construct_UPackage__Script_CoreUObject();
	}

	// Describes one plain member: a single value, not an array, at a byte offset and with a byte
	// size. Fields not set here are zero from the empty braces. Offset and Size must match the
	// real C++ member, because property code reads and writes memory by them.
	FPropertyParams Member(const char* Name, EPropertyGenFlags Kind, int32 Offset, int32 Size)
	{
		FPropertyParams Params = {};
		Params.NameUTF8 = Name;
		Params.PropertyFlags = CPF_Edit | CPF_BlueprintVisible | CPF_ZeroConstructor | CPF_IsPlainOldData;
		Params.Kind = Kind;
		Params.ArrayDim = 1;
		Params.Offset = Offset;
		Params.ElementSize = Size;
		return Params;
	}

	// Builds the reflected struct once. Out is the caller's static pointer, so later calls find it
	// set and return it unchanged. T must be the C++ type that Members describe, since its type
	// operations are passed along with them.
	template<typename T>
	UScriptStruct* BuildStruct(UScriptStruct*& Out, const char* Name, const FPropertyParams* Members, int32 Num)
	{
		if (!Out)
		{
			const FStructParams Params = {
			    &CoreUObjectPackage, nullptr, TTypeOps<T>::Get(), Name, Members, Num, STRUCT_Atomic, nullptr, 0};
			ConstructUScriptStruct(Out, Params);
		}
		return Out;
	}

	/** Whole decimal digits of a time span field, or -1 when there are none or more than a time span can hold. */
	int64 ParseTimespanField(const FString& Field)
	{
		// Twelve digits stay far below the 64-bit limit, so the loop cannot overflow. A longer
		// number becomes INT64_MAX instead of -1, which makes ImportTimespan's total exceed the
		// limit, and the text is refused as out of range rather than as malformed.
		if (Field.IsEmpty() || Field.Len() > 12)
		{
			return Field.IsEmpty() ? -1 : (Field.IsNumeric() ? INT64_MAX : -1);
		}
		int64 Result = 0;
		for (int32 Index = 0; Index < Field.Len(); ++Index)
		{
			const TCHAR Character = Field[Index];
			if (Character < '0' || Character > '9')
			{
				return -1;
			}
			// "12" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
			Result = Result * 10 + (Character - '0');
		}
		return Result;
	}

	/**
	 * "[-][d.]hh:mm:ss[.fraction]" or a number of seconds. The value must fit FTimespan's 64-bit tick count
	 * (about 10.6 million days either way): anything larger is refused, never wrapped.
	 */
	bool ImportTimespan(const FString& Text, void* Value, FString& OutError)
	{
		const FString Form =
		    FString::Printf(TEXT("'%s' is not a time span: write hh:mm:ss or a number of seconds"), *Text);
		const FString Range =
		    FString::Printf(TEXT("'%s' is out of range: a time span holds at most %d days either way"), *Text,
		        (int32)(ETimespan::MaxTicks / ETimespan::TicksPerDay));
		// 2^63 ticks: seconds whose tick count reaches it would not fit the 64-bit count once multiplied out.
		constexpr double TickLimit = 9223372036854775808.0;
		FString Body = Text.TrimStartAndEnd();
		// The sign is taken off first and applied to the finished total, so in "-1.02:00:00" it
		// covers the days and the hours alike.
		const bool bNegative = Body.RemoveFromStart(TEXT("-"));
		Body.RemoveFromStart(TEXT("+"));
		if (Body.IsNumeric())
		{
			const double Seconds = FCString::Atod(*Body);
			// Written as "not less than", so that infinity, which a very long number turns into,
			// is refused too. At 10,000,000 ticks a second, 1e12 seconds would be 1e19 ticks and
			// fail, while 9e11 seconds are 9e18 and pass.
			if (!(Seconds * ETimespan::TicksPerSecond < TickLimit))
			{
				OutError = Range;
				return false;
			}
			*(FTimespan*)Value = FTimespan::FromSeconds(bNegative ? -Seconds : Seconds);
			return true;
		}
		TArray<FString> Fields;
		// Empty fields are kept, so "1::2" still counts as three fields and is refused for its
		// empty minutes, not misread as two.
		Body.ParseIntoArray(Fields, TEXT(":"), false);
		if (Fields.Num() != 3)
		{
			OutError = Form;
			return false;
		}
		FString HoursText = Fields[0];
		FString DaysText = TEXT("0");
		// Without a dot Split changes nothing, and the days stay "0". "1.02" gives days "1" and
		// hours "02".
		HoursText.Split(TEXT("."), &DaysText, &HoursText);
		const int64 Days = ParseTimespanField(DaysText);
		const int64 Hours = ParseTimespanField(HoursText);
		const int64 Minutes = ParseTimespanField(Fields[1]);
		// The numeric test alone would accept a sign on the seconds, hence the two extra tests.
		// Hours and minutes have no upper bound of their own: "0:90:0" is an hour and a half.
		if (Days < 0 || Hours < 0 || Minutes < 0 || !Fields[2].IsNumeric() || Fields[2].StartsWith(TEXT("-")) ||
		    Fields[2].StartsWith(TEXT("+")))
		{
			OutError = Form;
			return false;
		}
		const double Seconds = FCString::Atod(*Fields[2]);
		// Checked before rounding, because llround has no defined result for a value outside the
		// 64-bit range.
		if (!(Seconds * ETimespan::TicksPerSecond < TickLimit))
		{
			OutError = Range;
			return false;
		}
		// Summed in 128 bits, so that the check sees the true total.
		const __int128 Ticks = (__int128)Days * ETimespan::TicksPerDay + (__int128)Hours * ETimespan::TicksPerHour +
		                       (__int128)Minutes * ETimespan::TicksPerMinute +
		                       std::llround(Seconds * ETimespan::TicksPerSecond);
		// The total is not negative here, so one comparison serves both directions, and narrowing
		// to 64 bits and negating below cannot overflow.
		if (Ticks > ETimespan::MaxTicks)
		{
			OutError = Range;
			return false;
		}
		*(FTimespan*)Value = FTimespan(bNegative ? -(int64)Ticks : (int64)Ticks);
		return true;
	}

	// Counterpart of ImportTimespan, for writing the value as text; Value must point at an
	// FTimespan.
	FString ExportTimespan(const void* Value)
	{
		return ((const FTimespan*)Value)->ToString();
	}
}

COREUOBJECT_API UScriptStruct* Z_Construct_UScriptStruct_FVector2D()
{
	static UScriptStruct* Struct = nullptr;
	// The offsets come from the compiler, but the sizes and the member count passed below are
	// written by hand. Adding a member means changing the array and the count together.
	static const FPropertyParams Members[] = {Member("X", EPropertyGenFlags::Float, STRUCT_OFFSET(FVector2D, X), 4),
	    Member("Y", EPropertyGenFlags::Float, STRUCT_OFFSET(FVector2D, Y), 4)};
	return BuildStruct<FVector2D>(Struct, "Vector2D", Members, 2);
}

COREUOBJECT_API UScriptStruct* Z_Construct_UScriptStruct_FColor()
{
	static UScriptStruct* Struct = nullptr;
	// Each member carries its own offset, so the properties find the right byte whatever order
	// they are listed in.
	static const FPropertyParams Members[] = {Member("B", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, B), 1),
	    Member("G", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, G), 1),
	    Member("R", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, R), 1),
	    Member("A", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, A), 1)};
	return BuildStruct<FColor>(Struct, "Color", Members, 4);
}

COREUOBJECT_API UScriptStruct* Z_Construct_UScriptStruct_FLinearColor()
{
	static UScriptStruct* Struct = nullptr;
	// The members are floats of 4 bytes each, unlike the single bytes of FColor, so the two
	// structs are not interchangeable as raw memory although they share the names R, G, B and A.
	static const FPropertyParams Members[] = {Member("R", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, R), 4),
	    Member("G", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, G), 4),
	    Member("B", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, B), 4),
	    Member("A", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, A), 4)};
	return BuildStruct<FLinearColor>(Struct, "LinearColor", Members, 4);
}

COREUOBJECT_API UScriptStruct* Z_Construct_UScriptStruct_FTimespan()
{
	static UScriptStruct* Struct = nullptr;
	// FTimespan keeps its one member, the tick count, private; it is the whole value.
	static_assert(sizeof(FTimespan) == sizeof(int64), "FTimespan is one 64-bit tick count");
	// The offset is written as 0 since a private member cannot be named here. The assertion above
	// backs this: if FTimespan grew another member, the build would stop instead of describing the
	// wrong bytes.
	static const FPropertyParams Members[] = {Member("Ticks", EPropertyGenFlags::Int64, 0, 8)};
	if (!Struct)
	{
		BuildStruct<FTimespan>(Struct, "Timespan", Members, 1);
		// Text import and export are replaced because the generic form would show the bare tick
		// count. They are set after BuildStruct, which creates the object they belong to; the
		// guard keeps this to the first call.
		Struct->ImportTextFunc = &ImportTimespan;
		Struct->ExportTextFunc = &ExportTimespan;
	}
	return Struct;
}

namespace
{
	// Builds all the structs of this group in one go, so a single registration covers them. The
	// null result is there for the function type, as no single object stands for the group. A new
	// core struct has to be added here as well.
	UObject* BuildCoreStructs()
	{
		Z_Construct_UScriptStruct_FVector2D();
		Z_Construct_UScriptStruct_FColor();
		Z_Construct_UScriptStruct_FLinearColor();
		Z_Construct_UScriptStruct_FTimespan();
		return nullptr;
	}
	// Its constructor runs during static initialisation and hands over the function, not the
	// finished structs.
	FRegisterCompiledInStruct GRegisterCoreStructs(
	    TEXT("FCoreStructs"), TEXT("/Script/CoreUObject"), &BuildCoreStructs);
}

// The object system's own classes are made by hand; generated code of other modules refers to them by these names.
#define IMPLEMENT_INTRINSIC_CONSTRUCT(TClass)                                                                          \
	COREUOBJECT_API UClass* Z_Construct_UClass_##TClass##_NoRegister()                                                 \
	{                                                                                                                  \
		return TClass::StaticClass();                                                                                  \
	}                                                                                                                  \
	COREUOBJECT_API UClass* Z_Construct_UClass_##TClass()                                                              \
	{                                                                                                                  \
		UObjectPrivate::RegisterIntrinsicClasses();                                                                    \
		return TClass::StaticClass();                                                                                  \
	}

// For each class this defines two functions. The one ending in _NoRegister just returns the class;
// the other first makes sure that the intrinsic classes are registered, and is the one to use
// where a complete class is needed.
IMPLEMENT_INTRINSIC_CONSTRUCT(UObject)
IMPLEMENT_INTRINSIC_CONSTRUCT(UField)
IMPLEMENT_INTRINSIC_CONSTRUCT(UStruct)
IMPLEMENT_INTRINSIC_CONSTRUCT(UScriptStruct)
IMPLEMENT_INTRINSIC_CONSTRUCT(UFunction)
IMPLEMENT_INTRINSIC_CONSTRUCT(UEnum)
IMPLEMENT_INTRINSIC_CONSTRUCT(UClass)
IMPLEMENT_INTRINSIC_CONSTRUCT(UPackage)
