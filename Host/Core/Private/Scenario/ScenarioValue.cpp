// Scenario literals as property values.
#include "Scenario/ScenarioValue.h"

#include "UObject/Class.h"
#include "UObject/ContentLoader.h"
#include "UObject/UnrealType.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
	// Converts between literals and reflected property memory in three directions: writing a
	// literal into a property, showing a property as text, and testing a property against a
	// literal. Each direction picks its case by the property's class, so the order of those checks
	// matters wherever one class can match two of them. Writes go through JSON and the content
	// loader, except for time spans, which are set directly in ticks. Whole-value comparison
	// reuses the write path: it imports the literal into a temporary value and compares the two.
	// Failures come back as false with a message in OutError; a comparison that was made but does
	// not hold is not a failure.
	const double GNumberTolerance = 0.001;

	// A byte property counts as an integer only when it carries no enum. One that does is an
	// enumerator, to be shown and compared by name.
	bool IsIntegerProperty(const FProperty* Property)
	{
		return CastField<FIntProperty>(Property) || CastField<FInt64Property>(Property) ||
		       CastField<FInt8Property>(Property) || CastField<FInt16Property>(Property) ||
		       CastField<FUInt16Property>(Property) || CastField<FUInt32Property>(Property) ||
		       CastField<FUInt64Property>(Property) ||
		       (CastField<FByteProperty>(Property) && !((const FByteProperty*)Property)->Enum);
	}

	bool IsFloatProperty(const FProperty* Property)
	{
		return CastField<FFloatProperty>(Property) || CastField<FDoubleProperty>(Property);
	}

	bool IsTextLikeProperty(const FProperty* Property)
	{
		return CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) ||
		       CastField<FTextProperty>(Property);
	}

	// Covers both ways a property can hold an enumerator: a byte with an enum attached, or an enum
	// property. A plain byte gives null, so callers can use the result as the test for "is an
	// enumerator".
	UEnum* EnumOf(const FProperty* Property)
	{
		if (const FByteProperty* Byte = CastField<FByteProperty>(Property))
		{
			return Byte->Enum;
		}
		if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
		{
			return Enum->GetEnum();
		}
		return nullptr;
	}

	// Call this only when EnumOf gave an enum. An enum property reads through its own accessor
	// because its storage may be wider than a byte; the other case is a byte property, always one
	// byte.
	int64 EnumValueOf(const FProperty* Property, const void* Data)
	{
		if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
		{
			return Enum->GetValue(Data);
		}
		return *(const uint8*)Data;
	}

	/** Numbers of every numeric property, as a double (exact for the integers scenarios use). */
	double NumberOf(const FProperty* Property, const void* Data)
	{
		if (CastField<FFloatProperty>(Property))
		{
			return *(const float*)Data;
		}
		if (CastField<FDoubleProperty>(Property))
		{
			return *(const double*)Data;
		}
		if (CastField<FInt8Property>(Property))
		{
			return *(const int8*)Data;
		}
		if (CastField<FInt16Property>(Property))
		{
			return *(const int16*)Data;
		}
		if (CastField<FIntProperty>(Property))
		{
			return *(const int32*)Data;
		}
		if (CastField<FInt64Property>(Property))
		{
			return (double)*(const int64*)Data;
		}
		if (CastField<FUInt16Property>(Property))
		{
			return *(const uint16*)Data;
		}
		if (CastField<FUInt32Property>(Property))
		{
			return *(const uint32*)Data;
		}
		if (CastField<FUInt64Property>(Property))
		{
			return (double)*(const uint64*)Data;
		}
		// What remains is taken to be a byte, so the caller must first have checked the property
		// with IsIntegerProperty or IsFloatProperty; another class would have just its first byte
		// read.
		return *(const uint8*)Data;
	}

	const TCHAR* LiteralKindName(EScenarioLiteralKind Kind)
	{
		switch (Kind)
		{
			case EScenarioLiteralKind::String:
				return TEXT("a string");
			case EScenarioLiteralKind::Number:
				return TEXT("a number");
			case EScenarioLiteralKind::Bool:
				return TEXT("true or false");
			case EScenarioLiteralKind::Null:
				return TEXT("null");
			case EScenarioLiteralKind::Time:
				return TEXT("a time");
			case EScenarioLiteralKind::Enumerator:
				return TEXT("an enumerator name");
		}
		return TEXT("a value");
	}

	// Builds the JSON value the content loader imports. Enumerators and strings both become JSON
	// strings, so the difference between a bare and a quoted word is lost here and must be checked
	// before. Times become seconds: 250ms gives 0.25, and 10f at 20 frames per second gives 0.5.
	nlohmann::json LiteralToJson(const FScenarioLiteral& Literal, double FramesPerSecond)
	{
		switch (Literal.Kind)
		{
			case EScenarioLiteralKind::String:
			case EScenarioLiteralKind::Enumerator:
				return nlohmann::json(Literal.Text.ToUtf8());
			case EScenarioLiteralKind::Number:
				// JSON numbers here are either integers or floating point, and the library keeps
				// the two apart. A literal written as 3 goes out as the integer 3, not as 3.0.
				if (Literal.bInteger)
				{
					return nlohmann::json((int64)Literal.Number);
				}
				return nlohmann::json(Literal.Number);
			case EScenarioLiteralKind::Bool:
				return nlohmann::json(Literal.bBool);
			case EScenarioLiteralKind::Time:
				return nlohmann::json(Literal.Time.ToSeconds(FramesPerSecond));
			case EScenarioLiteralKind::Null:
				break;
		}
		return nlohmann::json(nullptr);
	}

	/** A literal as a time span: a time, a number of seconds, or "hh:mm:ss" text. */
	bool LiteralToTicks(const FScenarioLiteral& Literal, double FramesPerSecond, int64& OutTicks, FString& OutError)
	{
		if (Literal.Kind == EScenarioLiteralKind::Time)
		{
			OutTicks = Literal.Time.ToTimespan(FramesPerSecond).GetTicks();
			return true;
		}
		if (Literal.Kind == EScenarioLiteralKind::Number)
		{
			// A bare number counts as seconds: 1.5 becomes 15000000 ticks. Rounding, rather than
			// cutting off, keeps a product that lands just under a whole tick from losing that
			// tick.
			OutTicks = (int64)std::llround(Literal.Number * (double)ETimespan::TicksPerSecond);
			return true;
		}
		// Quoted text is accepted if it parses as a time; otherwise it falls through to the same
		// error as the other kinds.
		if (Literal.Kind == EScenarioLiteralKind::String)
		{
			FScenarioTime Time;
			if (ParseScenarioTime(Literal.Text, Time))
			{
				OutTicks = Time.ToTimespan(FramesPerSecond).GetTicks();
				return true;
			}
		}
		OutError = FString::Printf(TEXT("expected a time (2s, 250ms, 10f, 00:01:23), got %s"), *Literal.Source);
		return false;
	}

	// Needs only == and < from T, and derives != and > from them. It has no notion of tolerance
	// and answers false for NearlyEqual, so callers must handle or refuse that operator first.
	template<typename T>
	bool Order(const T& A, const T& B, EScenarioOp Op)
	{
		switch (Op)
		{
			case EScenarioOp::Equal:
				return A == B;
			case EScenarioOp::NotEqual:
				return !(A == B);
			case EScenarioOp::Less:
				return A < B;
			case EScenarioOp::Greater:
				return B < A;
			case EScenarioOp::NearlyEqual:
				break;
		}
		return false;
	}

	// Refuses <, > and ~= for kinds of value that have no order here. What begins the message, so
	// it reads as its subject: "objects compare only with == and !=".
	bool OnlyEquality(EScenarioOp Op, const TCHAR* What, FString& OutError)
	{
		if (Op == EScenarioOp::Equal || Op == EScenarioOp::NotEqual)
		{
			return true;
		}
		OutError = FString::Printf(TEXT("%s compare only with == and !="), What);
		return false;
	}

	/** The shortest text that reads back as Number at its own precision (float or double). */
	template<typename TNumber>
	FString FormatShortest(TNumber Number)
	{
		// Infinities and NaN are settled first because the cast to an integer below is undefined
		// for them.
		if (!std::isfinite(Number))
		{
			return std::isnan(Number) ? TEXT("nan") : Number < 0 ? TEXT("-inf") : TEXT("inf");
		}
		// Whole numbers print as plain digits, without fraction or exponent: 3.0 gives "3". The
		// bound of 1e15 keeps the cast well inside a 64-bit integer; larger values take the
		// general path.
		if (std::floor(Number) == Number && std::fabs(Number) < (TNumber)1e15)
		{
			return FString::Printf(TEXT("%lld"), (long long)Number);
		}
		char Buffer[64];
		// Without a precision argument, to_chars writes the fewest digits that read back as the
		// same TNumber, so a float 0.1 gives "0.1". The longest such text for a double is far
		// shorter than 64 characters. No terminator is written, hence the string built from the
		// end pointer.
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
		return FString(std::string(Buffer, Result.ptr).c_str());
	}
}

// [SECTION] Parameters

FScenarioParams::FScenarioParams(UFunction* InFunction) : Function(InFunction)
{
	// At least one byte is allocated, so GetData has real storage even for a null function or one
	// without parameters. The block is zeroed before the function's own initialisation runs over
	// it.
	Memory.SetNumZeroed(FMath::Max<int32>(Function ? (int32)Function->ParmsSize : 0, 1));
	if (Function)
	{
		Function->InitializeStruct(Memory.GetData());
	}
}

FScenarioParams::~FScenarioParams()
{
	// Mirrors the constructor: the parameters are destroyed before Memory itself is freed.
	// Function is used here, so it must still exist at this point.
	if (Function)
	{
		Function->DestroyStruct(Memory.GetData());
	}
}

// [SECTION] Writing

bool CompareScenarioNumbers(double Actual, EScenarioOp Op, double Expected)
{
	// Order would answer false for ~=, so the tolerance is applied here. 1.0005 ~= 1 holds, since
	// 0.0005 is within 0.001; 1.002 ~= 1 does not.
	if (Op == EScenarioOp::NearlyEqual)
	{
		return std::fabs(Actual - Expected) <= GNumberTolerance;
	}
	return Order(Actual, Expected, Op);
}

bool IsTimespanProperty(const FProperty* Property)
{
	// A time span is recognised by its struct's reflected name, which goes without the F prefix of
	// the C++ type.
	const FStructProperty* Struct = CastField<FStructProperty>(Property);
	return Struct && Struct->Struct && Struct->Struct->GetName() == TEXT("Timespan");
}

bool ImportScenarioLiteral(
    const FProperty* Property, void* Data, const FScenarioLiteral& Literal, double FramesPerSecond, FString& OutError)
{
	if (!Property || !Data)
	{
		OutError = TEXT("nothing to write to");
		return false;
	}
	// Time spans come first and bypass the loader. They accept times, numbers of seconds and time
	// text, and Data is written only after the conversion has succeeded.
	if (IsTimespanProperty(Property))
	{
		int64 Ticks = 0;
		if (!LiteralToTicks(Literal, FramesPerSecond, Ticks, OutError))
		{
			return false;
		}
		*(FTimespan*)Data = FTimespan(Ticks);
		return true;
	}
	// Past this point a time would be turned into a plain number of seconds, which an integer
	// property could not be told apart from an ordinary number. Only float and double properties
	// take it.
	if (Literal.Kind == EScenarioLiteralKind::Time && !IsFloatProperty(Property))
	{
		OutError =
		    FString::Printf(TEXT("a time fits a FTimespan or a float of seconds, not %s"), *Property->GetCPPType());
		return false;
	}
	// A bare word turns into the same JSON string as quoted text, so it has to be refused here for
	// anything but an enum. Otherwise a string property could be given Hello without quotes.
	if (Literal.Kind == EScenarioLiteralKind::Enumerator && !EnumOf(Property))
	{
		OutError = FString::Printf(
		    TEXT("%s is not a value for %s (strings need quotes)"), *Literal.Source, *Property->GetCPPType());
		return false;
	}
	FString Error;
	if (!FContentLoader::ImportPropertyValue(Property, Data, LiteralToJson(Literal, FramesPerSecond), Error))
	{
		// The loader speaks of JSON types; say it in the scenario's words.
		OutError = FString::Printf(TEXT("%s does not fit %s: %s"), *Literal.Source, *Property->GetCPPType(),
		    *Error.Replace(TEXT("got number"), TEXT("got a number"))
		         .Replace(TEXT("got string"), TEXT("got a string"))
		         .Replace(TEXT("got boolean"), TEXT("got true or false")));
		return false;
	}
	return true;
}

// [SECTION] Showing

FString FormatScenarioObject(const UObject* Object)
{
	// A missing object shows as null, the same word a scenario uses for it.
	return Object ? Object->GetName() : FString(TEXT("null"));
}

FString FormatScenarioFloat(float Value)
{
	return FormatShortest(Value);
}

FString FormatScenarioDouble(double Value)
{
	return FormatShortest(Value);
}

FString FormatScenarioValue(const FProperty* Property, const void* Data)
{
	if (!Property || !Data)
	{
		return TEXT("nothing");
	}
	// Read through the property rather than as a byte, because a bool may be a single bit of a
	// shared bitfield.
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		return Bool->GetPropertyValue(Data) ? TEXT("true") : TEXT("false");
	}
	// Enums come before integers, and a value without a name is shown as its number.
	if (UEnum* Enum = EnumOf(Property))
	{
		const int64 Value = EnumValueOf(Property, Data);
		const FString Name = Enum->GetNameStringByValue(Value);
		return Name.IsEmpty() ? FString::Printf(TEXT("%lld"), (long long)Value) : Name;
	}
	// Floats are formatted at their own precision. Widened to double first, as in the next branch,
	// a float 0.1 would show as 0.10000000149011612.
	if (CastField<FFloatProperty>(Property))
	{
		return FormatScenarioFloat(*(const float*)Data);
	}
	if (IsIntegerProperty(Property) || IsFloatProperty(Property))
	{
		return FormatScenarioDouble(NumberOf(Property, Data));
	}
	if (IsTextLikeProperty(Property))
	{
		return QuoteScenarioString(Property->ExportText(Data));
	}
	if (IsTimespanProperty(Property))
	{
		return FormatScenarioTime(*(const FTimespan*)Data);
	}
	if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		return FormatScenarioObject(Object->GetObjectPropertyValue(Data));
	}
	if (const FWeakObjectProperty* Weak = CastField<FWeakObjectProperty>(Property))
	{
		return FormatScenarioObject(Weak->GetObjectPropertyValue(Data));
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FString Text = TEXT("[");
		const int32 Num = Array->Num(Data);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			// Elements are formatted by this same function, so nested values follow the same
			// rules: three integers show as [1, 2, 3], strings keep their quotes, and an empty
			// array shows as [].
			Text += (Index ? TEXT(", ") : TEXT("")) + FormatScenarioValue(Array->Inner, Array->GetElement(Data, Index));
		}
		return Text + TEXT("]");
	}
	return Property->ExportText(Data);
}

FString FormatScenarioValue(const FScenarioValue& Value)
{
	return Value.IsProperty() ? FormatScenarioValue(Value.Property, Value.Data) : FormatScenarioObject(Value.Object);
}

// [SECTION] Comparing

namespace
{
	/** An object, reached as a whole or through an object property, equals null, its name or its path. */
	bool CompareObject(
	    const UObject* Object, EScenarioOp Op, const FScenarioLiteral& Expected, bool& bOutHolds, FString& OutError)
	{
		if (!OnlyEquality(Op, TEXT("objects"), OutError))
		{
			return false;
		}
		bool bEqual = false;
		if (Expected.Kind == EScenarioLiteralKind::Null)
		{
			bEqual = Object == nullptr;
		}
		else if (Expected.Kind == EScenarioLiteralKind::String)
		{
			// A null object equals no string, so == with a name fails to hold and != holds.
			// Neither is an error.
			bEqual = Object && (Object->GetName().Equals(Expected.Text, ESearchCase::CaseSensitive) ||
			                       Object->GetPathName().Equals(Expected.Text, ESearchCase::CaseSensitive));
		}
		else
		{
			OutError = FString::Printf(
			    TEXT("an object compares with null or its name in quotes, not %s"), LiteralKindName(Expected.Kind));
			return false;
		}
		// Only == and != get this far, so anything that is not Equal is the negation.
		bOutHolds = Op == EScenarioOp::Equal ? bEqual : !bEqual;
		return true;
	}

	bool CompareBool(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected, bool& bOutHolds,
	    FString& OutError)
	{
		if (Expected.Kind != EScenarioLiteralKind::Bool)
		{
			OutError = FString::Printf(TEXT("a bool compares with true or false, not %s"), *Expected.Source);
			return false;
		}
		if (!OnlyEquality(Op, TEXT("bools"), OutError))
		{
			return false;
		}
		// The cast is not checked: CompareScenarioValue comes here only for bool properties.
		const bool bValue = CastField<FBoolProperty>(Actual.Property)->GetPropertyValue(Actual.Data);
		bOutHolds = Order(bValue, Expected.bBool, Op);
		return true;
	}

	/** An enumerator by its name; a wrong one is listed against the enum's values. */
	bool CompareEnumerator(const UEnum* Enum, const FScenarioValue& Actual, EScenarioOp Op,
	    const FScenarioLiteral& Expected, bool& bOutHolds, FString& OutError)
	{
		if (!OnlyEquality(Op, TEXT("enumerators"), OutError))
		{
			return false;
		}
		// INDEX_NONE stands for "not found". It stays in place for literals of other kinds, so a
		// number or null ends in the same message as a misspelt name.
		int64 Wanted = INDEX_NONE;
		if (Expected.Kind == EScenarioLiteralKind::Enumerator || Expected.Kind == EScenarioLiteralKind::String)
		{
			Wanted = Enum->GetValueByNameString(Expected.Text);
		}
		if (Wanted == INDEX_NONE)
		{
			FString Names;
			for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
			{
				const FString Name = Enum->GetNameStringByIndex(Index);
				// Names ending in _MAX are left out of the list offered in the message.
				if (!Name.EndsWith(TEXT("_MAX")))
				{
					Names += (Names.IsEmpty() ? TEXT("") : TEXT(", ")) + Name;
				}
			}
			OutError =
			    FString::Printf(TEXT("%s is not a value of %s (%s)"), *Expected.Source, *Enum->GetName(), *Names);
			return false;
		}
		bOutHolds = Order(EnumValueOf(Actual.Property, Actual.Data), Wanted, Op);
		return true;
	}

	/** Integers and floats with a number; floats with a time too, as seconds. */
	bool CompareNumber(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected,
	    double FramesPerSecond, bool& bOutHolds, FString& OutError)
	{
		const FProperty* Property = Actual.Property;
		double Wanted = 0.0;
		if (Expected.Kind == EScenarioLiteralKind::Number)
		{
			Wanted = Expected.Number;
		}
		else if (Expected.Kind == EScenarioLiteralKind::Time && IsFloatProperty(Property))
		{
			// A time against a float is compared in seconds: a property holding 0.25 equals 250ms.
			Wanted = Expected.Time.ToSeconds(FramesPerSecond);
		}
		else
		{
			OutError = FString::Printf(TEXT("a number compares with a number, not %s"), *Expected.Source);
			return false;
		}
		const double Value = NumberOf(Property, Actual.Data);
		// Here the literal keeps its double precision, since the tolerance is far wider than the
		// rounding of an ordinary float near it.
		if (Op == EScenarioOp::NearlyEqual)
		{
			bOutHolds = std::fabs(Value - Wanted) <= GNumberTolerance;
			return true;
		}
		if (CastField<FFloatProperty>(Property))
		{
			// The literal at the property's own precision, so that 0.1 equals a float 0.1.
			bOutHolds = Order((double)*(const float*)Actual.Data, (double)(float)Wanted, Op);
			return true;
		}
		bOutHolds = Order(Value, Wanted, Op);
		return true;
	}

	/** Time spans in ticks; ~= within one frame. */
	bool CompareTimespan(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected,
	    double FramesPerSecond, bool& bOutHolds, FString& OutError)
	{
		int64 Wanted = 0;
		if (!LiteralToTicks(Expected, FramesPerSecond, Wanted, OutError))
		{
			return false;
		}
		const int64 Value = ((const FTimespan*)Actual.Data)->GetTicks();
		if (Op == EScenarioOp::NearlyEqual)
		{
			// The length of a frame in ticks. At 30 frames per second it is 333333.3, and the
			// extra tick in the test absorbs rounding to whole ticks: spans 333334 ticks apart
			// still match, 333335 do not.
			const double Frame = (double)ETimespan::TicksPerSecond / FramesPerSecond;
			bOutHolds = std::fabs((double)(Value - Wanted)) <= Frame + 1.0;
			return true;
		}
		bOutHolds = Order(Value, Wanted, Op);
		return true;
	}

	/** Strings, names and texts as their exported text. */
	bool CompareText(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected, bool& bOutHolds,
	    FString& OutError)
	{
		if (Expected.Kind != EScenarioLiteralKind::String)
		{
			OutError = FString::Printf(TEXT("text compares with a quoted string, not %s"), *Expected.Source);
			return false;
		}
		// Refused explicitly, because Order would quietly answer false. The other operators, < and
		// > included, work on text.
		if (Op == EScenarioOp::NearlyEqual)
		{
			OutError = TEXT("~= compares numbers and times, not text");
			return false;
		}
		const FString Value = Actual.Property->ExportText(Actual.Data);
		bOutHolds = Order(Value.GetView(), Expected.Text.GetView(), Op);
		return true;
	}

	/** Structs and arrays: the literal as a value of the same type, compared whole. */
	bool CompareWhole(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected,
	    double FramesPerSecond, bool& bOutHolds, FString& OutError)
	{
		const FProperty* Property = Actual.Property;
		if (!OnlyEquality(Op, *Property->GetCPPType(), OutError))
		{
			return false;
		}
		// A temporary value of the property's type, zeroed and then initialised, because the
		// import writes into an existing value and needs a properly constructed one.
		TArray<uint8> Memory;
		Memory.SetNumZeroed(FMath::Max<int32>(Property->GetSize(), 1));
		Property->InitializeValue(Memory.GetData());
		FString Error;
		const bool bImported = ImportScenarioLiteral(Property, Memory.GetData(), Expected, FramesPerSecond, Error);
		bool bEqual = false;
		if (bImported)
		{
			bEqual = Property->Identical(Actual.Data, Memory.GetData());
		}
		// Runs whether or not the import succeeded, and before either return, so that anything the
		// temporary value owns is released.
		Property->DestroyValue(Memory.GetData());
		if (!bImported)
		{
			OutError = Error;
			return false;
		}
		bOutHolds = Op == EScenarioOp::Equal ? bEqual : !bEqual;
		return true;
	}
}

bool CompareScenarioValue(const FScenarioValue& Actual, EScenarioOp Op, const FScenarioLiteral& Expected,
    double FramesPerSecond, bool& bOutHolds, FString& OutError)
{
	// The return value says whether the comparison could be made; bOutHolds says how it came out.
	// Clearing it first means a failed comparison also reads as not holding.
	bOutHolds = false;
	const FProperty* Property = Actual.Property;
	// Without a property, the value is an object reached as a whole.
	if (!Property)
	{
		return CompareObject(Actual.Object, Op, Expected, bOutHolds, OutError);
	}
	if (const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property))
	{
		return CompareObject(ObjectProperty->GetObjectPropertyValue(Actual.Data), Op, Expected, bOutHolds, OutError);
	}
	if (const FWeakObjectProperty* WeakProperty = CastField<FWeakObjectProperty>(Property))
	{
		return CompareObject(WeakProperty->GetObjectPropertyValue(Actual.Data), Op, Expected, bOutHolds, OutError);
	}
	if (CastField<FBoolProperty>(Property))
	{
		return CompareBool(Actual, Op, Expected, bOutHolds, OutError);
	}
	// Checked before the integers, in the same order as in FormatScenarioValue, so enumerators are
	// compared by name.
	if (const UEnum* Enum = EnumOf(Property))
	{
		return CompareEnumerator(Enum, Actual, Op, Expected, bOutHolds, OutError);
	}
	if (IsIntegerProperty(Property) || IsFloatProperty(Property))
	{
		return CompareNumber(Actual, Op, Expected, FramesPerSecond, bOutHolds, OutError);
	}
	// Must come before the fallback: a time span is a struct, and CompareWhole would refuse <, >
	// and ~= for it.
	if (IsTimespanProperty(Property))
	{
		return CompareTimespan(Actual, Op, Expected, FramesPerSecond, bOutHolds, OutError);
	}
	if (IsTextLikeProperty(Property))
	{
		return CompareText(Actual, Op, Expected, bOutHolds, OutError);
	}
	return CompareWhole(Actual, Op, Expected, FramesPerSecond, bOutHolds, OutError);
}
