// Property values from a .uasset's JSON: each property kind takes the JSON values that can stand for it.
#include "UObject/ContentLoader.h"

#include "UObject/ObjectPrivate.h"

#include <cmath>
#include <limits>

// [SECTION] Values by property kind

namespace
{
	/** False, with OutError saying what was expected and what Json is, unless bOk. */
	bool Expect(bool bOk, const TCHAR* What, const nlohmann::json& Json, FString& OutError)
	{
		if (!bOk)
		{
			// The message gives the JSON type, not the value: 300 for a byte reads "expected an
			// integer 0 to 255, got number".
			OutError = FString::Printf(TEXT("expected %s, got %s"), What, *FString(Json.type_name()));
		}
		return bOk;
	}

	/** A byte: an enumerator's name when it holds an enum, else 0 to 255. */
	bool ImportByte(const FByteProperty* Byte, void* Value, const nlohmann::json& Json, FString& OutError)
	{
		// A string for a byte without an enum falls through to the integer test below, which
		// refuses it.
		if (Byte->Enum && Json.is_string())
		{
			const FString Name = FString::FromUtf8(Json.get<std::string>());
			const int64 EnumValue = Byte->Enum->GetValueByNameString(Name);
			if (EnumValue == INDEX_NONE)
			{
				OutError = FString::Printf(TEXT("\"%s\" is not a value of %s"), *Name, *Byte->Enum->GetName());
				return false;
			}
			*(uint8*)Value = (uint8)EnumValue;
			return true;
		}
		// The type test must come first, because get throws on a string or an object. A number
		// above INT64_MAX turns negative as an int64 and so fails the lower bound.
		if (!Expect(Json.is_number_integer() && Json.get<int64>() >= 0 && Json.get<int64>() <= 255,
		        TEXT("an integer 0 to 255"), Json, OutError))
		{
			return false;
		}
		*(uint8*)Value = (uint8)Json.get<int64>();
		return true;
	}

	/** An enum class value: an enumerator's name, or a number that is one of its values. */
	bool ImportEnum(const FEnumProperty* Enum, void* Value, const nlohmann::json& Json, FString& OutError)
	{
		if (Json.is_string() && Enum->Enum)
		{
			const FString Name = FString::FromUtf8(Json.get<std::string>());
			const int64 EnumValue = Enum->Enum->GetValueByNameString(Name);
			if (EnumValue == INDEX_NONE)
			{
				OutError = FString::Printf(TEXT("\"%s\" is not a value of %s"), *Name, *Enum->Enum->GetName());
				return false;
			}
			Enum->SetValue(Value, EnumValue);
			return true;
		}
		if (!Expect(Json.is_number_integer(), TEXT("an enumerator name"), Json, OutError))
		{
			return false;
		}
		// An unsigned number above INT64_MAX is refused before the conversion:
		// 18446744073709551615 would become -1 and could match an enumerator with that value.
		if (Enum->Enum && ((Json.is_number_unsigned() && Json.get<uint64>() > (uint64)INT64_MAX) ||
		                      !Enum->Enum->IsValidEnumValue(Json.get<int64>())))
		{
			OutError = FString::Printf(
			    TEXT("%s is not a value of %s"), *FString::FromUtf8(Json.dump()), *Enum->Enum->GetName());
			return false;
		}
		Enum->SetValue(Value, Json.get<int64>());
		return true;
	}

	/** An integer within the range of the property's own type. */
	bool ImportInteger(
	    const FProperty* Property, bool bSignedInteger, void* Value, const nlohmann::json& Json, FString& OutError)
	{
		// A number written with a fraction, even 3.0, is parsed as floating point and refused
		// here.
		if (!Expect(Json.is_number_integer(), TEXT("an integer"), Json, OutError))
		{
			return false;
		}
		// Each type's own range: a number outside it is refused, never cut down to its low bytes.
		const int32 Bits = Property->ElementSize * 8;
		// 128 bits hold every int64 and uint64, so one comparison serves both signs, and the shift
		// by 64 for a uint64's upper bound stays within the type.
		const __int128 Number = Json.is_number_unsigned() ? (__int128)Json.get<uint64>() : (__int128)Json.get<int64>();
		// An int8 has 8 bits, giving -128 to 127; a uint16 has 16, giving 0 to 65535.
		const __int128 Max = bSignedInteger ? ((__int128)1 << (Bits - 1)) - 1 : ((__int128)1 << Bits) - 1;
		const __int128 Min = bSignedInteger ? -((__int128)1 << (Bits - 1)) : 0;
		if (Number < Min || Number > Max)
		{
			// std::to_string takes no 128-bit number, so the bounds are narrowed first. The
			// unsigned maximum goes through uint64, since as an int64 the limit of a uint64 would
			// print as -1.
			OutError = FString::Printf(TEXT("%s is out of range for %s (%s to %s)"), *FString::FromUtf8(Json.dump()),
			    *Property->GetCPPType(), *FString::FromUtf8(std::to_string((int64)Min)),
			    *FString::FromUtf8(bSignedInteger ? std::to_string((int64)Max) : std::to_string((uint64)Max)));
			return false;
		}
		// The low bytes carry the value in two's complement: -2 for an int16 is copied as FE FF.
		// Taking them from the start of Bytes relies on a little-endian machine.
		const uint64 Bytes = (uint64)Number;
		FMemory::Memcpy(Value, &Bytes, (SIZE_T)Property->ElementSize);
		return true;
	}

	/** A string, name or text property, from a string. */
	bool ImportText(const FProperty* Property, void* Value, const nlohmann::json& Json, FString& OutError)
	{
		if (!Expect(Json.is_string(), TEXT("a string"), Json, OutError))
		{
			return false;
		}
		const FString Text = FString::FromUtf8(Json.get<std::string>());
		// Whatever is neither a string nor a name property is written as FText, so callers must
		// pass only these three kinds, as ImportPropertyValue does.
		if (CastField<FStrProperty>(Property))
		{
			*(FString*)Value = Text;
		}
		else if (CastField<FNameProperty>(Property))
		{
			*(FName*)Value = FName(*Text);
		}
		else
		{
			*(FText*)Value = FText::FromString(Text);
		}
		return true;
	}

	/** An object path (or null) loaded as the property's class; a class property's class must derive from its own. */
	bool ImportObjectReference(const FObjectProperty* Object, void* Value, const nlohmann::json& Json,
	    FString& OutError, TArray<FString>* OutMissingReferences)
	{
		if (Json.is_null())
		{
			*(UObject**)Value = nullptr;
			return true;
		}
		if (!Expect(Json.is_string(), TEXT("an object path or null"), Json, OutError))
		{
			return false;
		}
		const FString Path = FString::FromUtf8(Json.get<std::string>());
		UClass* WantedClass = Object->PropertyClass ? Object->PropertyClass : UObject::StaticClass();
		UObject* Loaded = StaticLoadObject(WantedClass, nullptr, *Path);
		if (!Loaded)
		{
			const FString Fault = FString::Printf(TEXT("cannot load \"%s\" as %s"), *Path, *WantedClass->GetName());
			// The caller chooses how a failed load counts. With a list, the reference becomes
			// null, the fault is recorded and the import goes on; without one, the whole import
			// fails.
			if (OutMissingReferences)
			{
				*(UObject**)Value = nullptr;
				OutMissingReferences->Add(Fault);
				return true;
			}
			OutError = Fault;
			return false;
		}
		// A loaded object of the wrong kind is an error even when missing references are
		// tolerated, and Value is left untouched.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Object))
		{
			if (!Cast<UClass>(Loaded) || !((UClass*)Loaded)->IsChildOf(ClassProperty->MetaClass))
			{
				OutError = FString::Printf(
				    TEXT("\"%s\" is not a class derived from %s"), *Path, *GetNameSafe(ClassProperty->MetaClass));
				return false;
			}
		}
		*(UObject**)Value = Loaded;
		return true;
	}

	/** A struct from its text form (when it has one) or from an object of member values. */
	bool ImportStruct(const FStructProperty* Struct, void* Value, const nlohmann::json& Json, FString& OutError,
	    TArray<FString>* OutMissingReferences)
	{
		// A bare number is turned into text so that the struct's one parser handles both forms. A
		// struct without a parser goes on to the object test, which refuses strings and numbers.
		if ((Json.is_string() || Json.is_number()) && Struct->Struct->ImportTextFunc)
		{
			const FString Text = Json.is_string() ? FString::FromUtf8(Json.get<std::string>())
			                                      : FString::SanitizeFloat(Json.get<double>());
			return Struct->Struct->ImportTextFunc(Text, Value, OutError);
		}
		if (!Expect(Json.is_object(), TEXT("an object of member values"), Json, OutError))
		{
			return false;
		}
		// Members the JSON does not name keep the value they had. On failure, members imported
		// earlier stay written, so the caller must not treat the struct as unchanged.
		for (auto It = Json.begin(); It != Json.end(); ++It)
		{
			const FString Name = FString::FromUtf8(It.key());
			FProperty* MemberProperty = Struct->Struct->FindPropertyByName(FName(*Name));
			if (!MemberProperty)
			{
				OutError = FString::Printf(TEXT("%s has no member \"%s\""), *Struct->Struct->GetName(), *Name);
				return false;
			}
			FString MemberError;
			// Each member gets its own list so that its name can be put before every entry. Nested
			// calls build up a path such as: member "Items": element 2: cannot load ...
			TArray<FString> MemberMissing;
			if (!FContentLoader::ImportPropertyValue(MemberProperty,
			        MemberProperty->ContainerPtrToValuePtr<void>(Value), It.value(), MemberError,
			        OutMissingReferences ? &MemberMissing : nullptr))
			{
				OutError = FString::Printf(TEXT("member \"%s\": %s"), *Name, *MemberError);
				return false;
			}
			// Without a caller's list nothing was collected, so this loop does not run and the
			// null pointer is not used.
			for (const FString& Missing : MemberMissing)
			{
				OutMissingReferences->Add(FString::Printf(TEXT("member \"%s\": %s"), *Name, *Missing));
			}
		}
		return true;
	}

	/** An array resized to the JSON array's length, each element imported in turn. */
	bool ImportArray(const FArrayProperty* Array, void* Value, const nlohmann::json& Json, FString& OutError,
	    TArray<FString>* OutMissingReferences)
	{
		if (!Expect(Json.is_array(), TEXT("an array"), Json, OutError))
		{
			return false;
		}
		// Resized first because elements are imported in place. If one fails, the array keeps its
		// new length and the elements before it stay written.
		Array->Resize(Value, (int32)Json.size());
		for (int32 Index = 0; Index < (int32)Json.size(); ++Index)
		{
			FString ElementError;
			TArray<FString> ElementMissing;
			// Goes back through the general import, so arrays of structs that hold further arrays
			// work to any depth.
			if (!FContentLoader::ImportPropertyValue(Array->Inner, Array->GetElement(Value, Index), Json[(size_t)Index],
			        ElementError, OutMissingReferences ? &ElementMissing : nullptr))
			{
				OutError = FString::Printf(TEXT("element %d: %s"), Index, *ElementError);
				return false;
			}
			for (const FString& Missing : ElementMissing)
			{
				OutMissingReferences->Add(FString::Printf(TEXT("element %d: %s"), Index, *Missing));
			}
		}
		return true;
	}
} // namespace

// [SECTION] Any property

bool FContentLoader::ImportPropertyValue(const FProperty* Property, void* Value, const nlohmann::json& Json,
    FString& OutError, TArray<FString>* OutMissingReferences)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		if (!Expect(Json.is_boolean(), TEXT("true or false"), Json, OutError))
		{
			return false;
		}
		// Written through the property, because a bool may be a single bit in a byte shared with
		// others.
		Bool->SetPropertyValue(Value, Json.get<bool>());
		return true;
	}
	if (const FByteProperty* Byte = CastField<FByteProperty>(Property))
	{
		return ImportByte(Byte, Value, Json, OutError);
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		return ImportEnum(Enum, Value, Json, OutError);
	}
	const bool bSignedInteger = CastField<FIntProperty>(Property) || CastField<FInt64Property>(Property) ||
	                            CastField<FInt8Property>(Property) || CastField<FInt16Property>(Property);
	if (bSignedInteger || CastField<FUInt16Property>(Property) || CastField<FUInt32Property>(Property) ||
	    CastField<FUInt64Property>(Property))
	{
		return ImportInteger(Property, bSignedInteger, Value, Json, OutError);
	}
	if (CastField<FFloatProperty>(Property))
	{
		if (!Expect(Json.is_number(), TEXT("a number"), Json, OutError))
		{
			return false;
		}
		const double Number = Json.get<double>();
		// Tested as a double before narrowing: 1e39 is refused, as a float ends near 3.4e38. Lost
		// precision is accepted, so 0.1 becomes the nearest float.
		if (std::fabs(Number) > (double)std::numeric_limits<float>::max())
		{
			OutError = FString::Printf(TEXT("%s is too large for a float"), *FString::FromUtf8(Json.dump()));
			return false;
		}
		*(float*)Value = (float)Number;
		return true;
	}
	if (CastField<FDoubleProperty>(Property))
	{
		if (!Expect(Json.is_number(), TEXT("a number"), Json, OutError))
		{
			return false;
		}
		*(double*)Value = Json.get<double>();
		return true;
	}
	if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property))
	{
		return ImportText(Property, Value, Json, OutError);
	}
	// Class properties come through here too, as FClassProperty derives from FObjectProperty;
	// ImportObjectReference adds their extra test.
	if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		return ImportObjectReference(Object, Value, Json, OutError, OutMissingReferences);
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		return ImportStruct(Struct, Value, Json, OutError, OutMissingReferences);
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return ImportArray(Array, Value, Json, OutError, OutMissingReferences);
	}
	// Kinds not handled above are refused by name, so an asset cannot set them without notice.
	OutError = FString::Printf(TEXT("properties of type %s cannot be written in an asset"), *Property->GetCPPType());
	return false;
}
