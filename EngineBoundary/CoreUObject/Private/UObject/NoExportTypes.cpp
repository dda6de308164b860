// Reflection data of the core value types, which live in Core and so cannot carry generated code.
#include "UObject/ObjectPrivate.h"
#include "UObject/GeneratedCppIncludes.h"

#include <cmath>

using namespace UECodeGen_Private;

UPackage* Z_Construct_UPackage__Script_CoreUObject()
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
	UObject* CoreUObjectPackage()
	{
		return Z_Construct_UPackage__Script_CoreUObject();
	}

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

	/** "[-][d.]hh:mm:ss[.fraction]" or a number of seconds. */
	bool ImportTimespan(const FString& Text, void* Value, FString& OutError)
	{
		FString Body = Text.TrimStartAndEnd();
		const bool bNegative = Body.RemoveFromStart(TEXT("-"));
		Body.RemoveFromStart(TEXT("+"));
		if (Body.IsNumeric())
		{
			const double Seconds = FCString::Atod(*Body);
			*(FTimespan*)Value = FTimespan::FromSeconds(bNegative ? -Seconds : Seconds);
			return true;
		}
		TArray<FString> Fields;
		Body.ParseIntoArray(Fields, TEXT(":"), false);
		if (Fields.Num() != 3)
		{
			OutError = FString::Printf(TEXT("'%s' is not a time span: write hh:mm:ss or a number of seconds"), *Text);
			return false;
		}
		int32 Days = 0;
		FString HoursText = Fields[0];
		FString DaysText;
		if (HoursText.Split(TEXT("."), &DaysText, &HoursText))
		{
			Days = FCString::Atoi(*DaysText);
		}
		for (const FString& Field : Fields)
		{
			if (!Field.Replace(TEXT("."), TEXT("")).IsNumeric())
			{
				OutError =
				    FString::Printf(TEXT("'%s' is not a time span: write hh:mm:ss or a number of seconds"), *Text);
				return false;
			}
		}
		const double Seconds = FCString::Atod(*Fields[2]);
		const int64 Ticks = Days * ETimespan::TicksPerDay + FCString::Atoi(*HoursText) * ETimespan::TicksPerHour +
		                    FCString::Atoi(*Fields[1]) * ETimespan::TicksPerMinute +
		                    (int64)std::llround(Seconds * ETimespan::TicksPerSecond);
		*(FTimespan*)Value = FTimespan(bNegative ? -Ticks : Ticks);
		return true;
	}

	FString ExportTimespan(const void* Value)
	{
		return ((const FTimespan*)Value)->ToString();
	}
}

UScriptStruct* Z_Construct_UScriptStruct_FVector2D()
{
	static UScriptStruct* Struct = nullptr;
	static const FPropertyParams Members[] = {Member("X", EPropertyGenFlags::Float, STRUCT_OFFSET(FVector2D, X), 4),
	    Member("Y", EPropertyGenFlags::Float, STRUCT_OFFSET(FVector2D, Y), 4)};
	return BuildStruct<FVector2D>(Struct, "Vector2D", Members, 2);
}

UScriptStruct* Z_Construct_UScriptStruct_FColor()
{
	static UScriptStruct* Struct = nullptr;
	static const FPropertyParams Members[] = {Member("B", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, B), 1),
	    Member("G", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, G), 1),
	    Member("R", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, R), 1),
	    Member("A", EPropertyGenFlags::Byte, STRUCT_OFFSET(FColor, A), 1)};
	return BuildStruct<FColor>(Struct, "Color", Members, 4);
}

UScriptStruct* Z_Construct_UScriptStruct_FLinearColor()
{
	static UScriptStruct* Struct = nullptr;
	static const FPropertyParams Members[] = {Member("R", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, R), 4),
	    Member("G", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, G), 4),
	    Member("B", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, B), 4),
	    Member("A", EPropertyGenFlags::Float, STRUCT_OFFSET(FLinearColor, A), 4)};
	return BuildStruct<FLinearColor>(Struct, "LinearColor", Members, 4);
}

UScriptStruct* Z_Construct_UScriptStruct_FTimespan()
{
	static UScriptStruct* Struct = nullptr;
	// FTimespan keeps its one member, the tick count, private; it is the whole value.
	static_assert(sizeof(FTimespan) == sizeof(int64), "FTimespan is one 64-bit tick count");
	static const FPropertyParams Members[] = {Member("Ticks", EPropertyGenFlags::Int64, 0, 8)};
	if (!Struct)
	{
		BuildStruct<FTimespan>(Struct, "Timespan", Members, 1);
		Struct->ImportTextFunc = &ImportTimespan;
		Struct->ExportTextFunc = &ExportTimespan;
	}
	return Struct;
}

namespace
{
	UObject* BuildCoreStructs()
	{
		Z_Construct_UScriptStruct_FVector2D();
		Z_Construct_UScriptStruct_FColor();
		Z_Construct_UScriptStruct_FLinearColor();
		Z_Construct_UScriptStruct_FTimespan();
		return nullptr;
	}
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

IMPLEMENT_INTRINSIC_CONSTRUCT(UObject)
IMPLEMENT_INTRINSIC_CONSTRUCT(UField)
IMPLEMENT_INTRINSIC_CONSTRUCT(UStruct)
IMPLEMENT_INTRINSIC_CONSTRUCT(UScriptStruct)
IMPLEMENT_INTRINSIC_CONSTRUCT(UFunction)
IMPLEMENT_INTRINSIC_CONSTRUCT(UEnum)
IMPLEMENT_INTRINSIC_CONSTRUCT(UClass)
IMPLEMENT_INTRINSIC_CONSTRUCT(UPackage)
