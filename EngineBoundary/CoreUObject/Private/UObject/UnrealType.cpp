/*
 * Gives reflected values their behaviour: property types construct, copy, compare, destroy and
 * print a value at a raw address. The base class treats a value as ElementSize plain bytes, and
 * types that need more override it. Structs forward to their UScriptStruct, and arrays to a table
 * of type operations plus an Inner property for one element, so nested types are handled by
 * recursion. These methods take the address of the value itself, not of the object or struct that
 * contains it.
 */
#include "UObject/ObjectPrivate.h"
#include "UObject/GeneratedCppIncludes.h"

// [SECTION] FField and FProperty

UClass* FField::GetOwnerClass() const
{
	// Null when the owner is not a class, as for a parameter, which belongs to a function.
	return Cast<UClass>(Owner);
}

// A dimension of zero or less becomes 1, so loops over ArrayDim handle at least one element.
FProperty::FProperty(
    UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize, int32 InArrayDim)
    : FField(InOwner, InName), ArrayDim(InArrayDim > 0 ? InArrayDim : 1), ElementSize(InElementSize),
      PropertyFlags(InFlags), Offset(InOffset)
{
}

// Clears one element of ElementSize bytes, not the whole fixed array.
void FProperty::InitializeValue(void* Dest) const
{
	FMemory::Memzero(Dest, (SIZE_T)ElementSize);
}

void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
	// Memcpy does not allow overlapping ranges, so copying a value onto itself is skipped.
	if (Dest != Src)
	{
		FMemory::Memcpy(Dest, Src, (SIZE_T)ElementSize);
	}
}

// Compares raw bytes, which would compare addresses for values that keep their data elsewhere;
// strings and arrays override it for that reason.
bool FProperty::Identical(const void* A, const void* B) const
{
	return FMemory::Memcmp(A, B, (SIZE_T)ElementSize) == 0;
}

// Elements lie ElementSize bytes apart: with ArrayDim 3 and ElementSize 4 the copies start at
// offsets 0, 4 and 8. Each goes through the virtual single copy, so types with their own copy
// rules keep them.
void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CopySingleValue((uint8*)Dest + Index * ElementSize, (const uint8*)Src + Index * ElementSize);
	}
}

// The Cast argument widens the value to the type its format expects, such as int8 to int32 for
// "%d". Inside this macro it hides the Cast template of the same name.
#define IMPLEMENT_NUMERIC_EXPORT(ClassName, Format, Cast)                                                              \
	FString ClassName::ExportText(const void* Value) const                                                             \
	{                                                                                                                  \
		return FString::Printf(TEXT(Format), (Cast)GetPropertyValue(Value));                                           \
	}

IMPLEMENT_NUMERIC_EXPORT(FInt8Property, "%d", int32)
IMPLEMENT_NUMERIC_EXPORT(FInt16Property, "%d", int32)
IMPLEMENT_NUMERIC_EXPORT(FIntProperty, "%d", int32)
IMPLEMENT_NUMERIC_EXPORT(FInt64Property, "%lld", int64)
IMPLEMENT_NUMERIC_EXPORT(FUInt16Property, "%u", uint32)
IMPLEMENT_NUMERIC_EXPORT(FUInt32Property, "%u", uint32)
IMPLEMENT_NUMERIC_EXPORT(FUInt64Property, "%llu", uint64)

FString FFloatProperty::ExportText(const void* Value) const
{
	return FString::SanitizeFloat(GetPropertyValue(Value));
}

FString FDoubleProperty::ExportText(const void* Value) const
{
	return FString::SanitizeFloat(GetPropertyValue(Value));
}

FString FByteProperty::GetCPPType() const
{
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType()) : FString(TEXT("uint8"));
}

FString FByteProperty::ExportText(const void* Value) const
{
	const uint8 Byte = GetPropertyValue(Value);
	if (Enum)
	{
		const FString Name = Enum->GetNameStringByValue(Byte);
		if (!Name.IsEmpty())
		{
			return Name;
		}
	}
	// Reached without an enumeration, or when the byte matches no enumerator, so an unknown value
	// still prints as its number.
	return FString::FromInt(Byte);
}

// [SECTION] Bool

FBoolProperty::FBoolProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InByteOffset,
    uint8 InFieldMask, int32 InStorageSize, bool bInNativeBool)
    : FProperty(InOwner, InName, InFlags, InByteOffset, bInNativeBool ? 1 : InStorageSize), FieldMask(InFieldMask),
      bNativeBool(bInNativeBool)
{
}

// Value must point at the byte that holds the bit. With FieldMask 0x04 a byte of 0x05 gives 0x04,
// so true; a byte of 0x03 gives 0, so false.
bool FBoolProperty::GetPropertyValue(const void* Value) const
{
	return bNativeBool ? *(const bool*)Value : ((*(const uint8*)Value) & FieldMask) != 0;
}

// Neighbouring bits in the byte are preserved: clearing mask 0x04 in 0x05 computes 0x05 & 0xFB and
// leaves 0x01.
void FBoolProperty::SetPropertyValue(void* Value, bool bNewValue) const
{
	if (bNativeBool)
	{
		*(bool*)Value = bNewValue;
	}
	else if (bNewValue)
	{
		*(uint8*)Value |= FieldMask;
	}
	else
	{
		*(uint8*)Value &= (uint8)~FieldMask;
	}
}

// Dest needs four writable bytes, even though the stored bool may be one byte or one bit.
void FBoolProperty::CopyCompleteValueToScriptVM(void* Dest, const void* Src) const
{
	// Entry points read bools as a 32-bit word that is true when not zero.
	*(uint32*)Dest = GetPropertyValue(Src) ? 1u : 0u;
}

// [SECTION] Strings, names, texts

bool FStrProperty::Identical(const void* A, const void* B) const
{
	return ((const FString*)A)->Equals(*(const FString*)B, ESearchCase::CaseSensitive);
}

bool FNameProperty::Identical(const void* A, const void* B) const
{
	// Case counts here, although the == operator of FName ignores it.
	return ((const FName*)A)->IsEqual(*(const FName*)B, ESearchCase::CaseSensitive);
}

bool FTextProperty::Identical(const void* A, const void* B) const
{
	return ((const FText*)A)->EqualTo(*(const FText*)B);
}

// [SECTION] Object references

FString FObjectProperty::GetCPPType() const
{
	return FString::Printf(TEXT("U%s*"), *GetNameSafe(PropertyClass));
}

FString FObjectProperty::ExportText(const void* Value) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

void FObjectProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	Collector.HandleObjectReference(*(UObject**)Value, nullptr);
}

FString FClassProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TSubclassOf<U%s>"), *GetNameSafe(MetaClass));
}

// Null for an object that is pending kill or already destroyed, so callers must expect null from a
// value that was once set.
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* Value) const
{
	return ((const FWeakObjectPtr*)Value)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* Value, UObject* NewValue) const
{
	*(FWeakObjectPtr*)Value = NewValue;
}

FString FWeakObjectProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TWeakObjectPtr<U%s>"), *GetNameSafe(PropertyClass));
}

FString FWeakObjectProperty::ExportText(const void* Value) const
{
	return GetPathNameSafe(GetObjectPropertyValue(Value));
}

// Zeroed bytes would not do: they would name slot 0, and FWeakObjectPtr::IsStale would report a
// pointer that was never set as stale.
void FWeakObjectProperty::InitializeValue(void* Dest) const
{
	new (Dest) FWeakObjectPtr();
}

void FWeakObjectProperty::CopySingleValue(void* Dest, const void* Src) const
{
	*(FWeakObjectPtr*)Dest = *(const FWeakObjectPtr*)Src;
}

bool FWeakObjectProperty::Identical(const void* A, const void* B) const
{
	return *(const FWeakObjectPtr*)A == *(const FWeakObjectPtr*)B;
}

// [SECTION] Structs

FStructProperty::FStructProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
    int32 InElementSize, UScriptStruct* InStruct, int32 InArrayDim)
    : FProperty(InOwner, InName, InFlags, InOffset, InElementSize, InArrayDim), Struct(InStruct)
{
	// The methods below use Struct without a null test, so a missing one has to stop here.
	checkf(Struct, TEXT("A struct property without its struct"));
}

FString FStructProperty::GetCPPType() const
{
	return FString(TEXT("F")) + Struct->GetName();
}

void FStructProperty::InitializeValue(void* Dest) const
{
	Struct->InitializeValue(Dest);
}

void FStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyValue(Dest);
}

void FStructProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest != Src)
	{
		Struct->CopyValue(Dest, Src);
	}
}

bool FStructProperty::Identical(const void* A, const void* B) const
{
	return Struct->CompareValues(A, B);
}

// A struct's own text function wins. Otherwise the members are listed by name, inherited ones
// first, as in "(X=1,Y=2)"; a struct without members gives "()".
FString FStructProperty::ExportText(const void* Value) const
{
	if (Struct->ExportTextFunc)
	{
		return Struct->ExportTextFunc(Value);
	}
	FString Result = TEXT("(");
	bool bFirst = true;
	for (FProperty* Member : Struct->GetAllProperties())
	{
		Result += FString::Printf(TEXT("%s%s=%s"), bFirst ? TEXT("") : TEXT(","), *Member->GetName(),
		    *Member->ExportText(Member->ContainerPtrToValuePtr<void>(Value)));
		bFirst = false;
	}
	return Result + TEXT(")");
}

// A member that is itself a struct answers through this same method, so references nested deeper
// are found too.
bool FStructProperty::ContainsObjectReference() const
{
	for (FProperty* Member : Struct->GetAllProperties())
	{
		if (Member->ContainsObjectReference())
		{
			return true;
		}
	}
	return false;
}

void FStructProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	for (FProperty* Member : Struct->GetAllProperties())
	{
		if (Member->ContainsObjectReference())
		{
			// A member may be a fixed array, and each of its elements can hold a reference that
			// the collector has to see.
			for (int32 Index = 0; Index < Member->ArrayDim; ++Index)
			{
				Member->AddReferencedObjects(Member->ContainerPtrToValuePtr<void>(Value, Index), Collector);
			}
		}
	}
}

// [SECTION] Enums

FEnumProperty::~FEnumProperty()
{
	// The property owns its underlying property, so that one must not be shared or deleted
	// elsewhere.
	delete UnderlyingProp;
}

// One byte is read unsigned and wider sizes signed: 0xFF gives 255, while 0xFFFF in two bytes
// gives -1. ElementSize alone decides the width.
int64 FEnumProperty::GetValue(const void* Value) const
{
	switch (ElementSize)
	{
		case 1:
			return *(const uint8*)Value;
		case 2:
			return *(const int16*)Value;
		case 4:
			return *(const int32*)Value;
		default:
			return *(const int64*)Value;
	}
}

// Writes the width that GetValue reads and drops higher bits without a check: 300 stored in one
// byte becomes 44.
void FEnumProperty::SetValue(void* Value, int64 NewValue) const
{
	switch (ElementSize)
	{
		case 1:
			*(uint8*)Value = (uint8)NewValue;
			break;
		case 2:
			*(int16*)Value = (int16)NewValue;
			break;
		case 4:
			*(int32*)Value = (int32)NewValue;
			break;
		default:
			*(int64*)Value = NewValue;
			break;
	}
}

FString FEnumProperty::GetCPPType() const
{
	return Enum ? Enum->CppType() : FString(TEXT("enum"));
}

FString FEnumProperty::ExportText(const void* Value) const
{
	const int64 Number = GetValue(Value);
	const FString Name = Enum ? Enum->GetNameStringByValue(Number) : FString();
	// A number without a matching enumerator, or a property without an enumeration, prints as
	// digits.
	return Name.IsEmpty() ? FString::Printf(TEXT("%lld"), Number) : Name;
}

// Writes four bytes whatever the stored width, so a one-byte 3 becomes a 32-bit 3. An eight-byte
// value keeps only its low 32 bits.
void FEnumProperty::CopyCompleteValueToScriptVM(void* Dest, const void* Src) const
{
	// Entry points read enumerations into a zeroed 32-bit local.
	*(int32*)Dest = (int32)GetValue(Src);
}

// [SECTION] Arrays

FArrayProperty::FArrayProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
    int32 InElementSize, const UECodeGen_Private::FTypeOps* InOps)
    : FProperty(InOwner, InName, InFlags, InOffset, InOps ? InOps->Size : InElementSize), ArrayOps(InOps)
{
	// The initializer above tests InOps before reading its size because it runs ahead of this
	// check. The later methods use ArrayOps without testing it.
	checkf(ArrayOps && ArrayOps->ArrayNum, TEXT("An array property without its array operations"));
}

FArrayProperty::~FArrayProperty()
{
	// Inner belongs to this property and goes with it.
	delete Inner;
}

int32 FArrayProperty::Num(const void* Value) const
{
	return ArrayOps->ArrayNum(Value);
}

// The index is not checked, so keep it below Num. The offset is Index times the size of one
// element: index 3 with 12-byte elements lies 36 bytes in. Inner must be set before this is
// called.
void* FArrayProperty::GetElement(void* Value, int32 Index) const
{
	return (uint8*)ArrayOps->ArrayData(Value) + (SIZE_T)Index * (SIZE_T)Inner->ElementSize;
}

const void* FArrayProperty::GetElement(const void* Value, int32 Index) const
{
	return GetElement(const_cast<void*>(Value), Index);
}

// The storage may move, so fetch addresses from GetElement again afterwards.
void FArrayProperty::Resize(void* Value, int32 NewNum) const
{
	ArrayOps->ArrayResize(Value, NewNum);
}

FString FArrayProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TArray<%s>"), Inner ? *Inner->GetCPPType() : TEXT("?"));
}

void FArrayProperty::InitializeValue(void* Dest) const
{
	ArrayOps->Construct(Dest);
}

void FArrayProperty::DestroyValue(void* Dest) const
{
	ArrayOps->Destruct(Dest);
}

void FArrayProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest != Src)
	{
		ArrayOps->Copy(Dest, Src);
	}
}

// Arrays of different length differ at once, which also keeps the loop within both. Order matters,
// and two empty arrays are equal.
bool FArrayProperty::Identical(const void* A, const void* B) const
{
	const int32 Count = Num(A);
	if (Count != Num(B))
	{
		return false;
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!Inner->Identical(GetElement(A, Index), GetElement(B, Index)))
		{
			return false;
		}
	}
	return true;
}

// Elements print through Inner, so an array of integers reads "(1,2,3)" and an empty one "()".
FString FArrayProperty::ExportText(const void* Value) const
{
	FString Result = TEXT("(");
	for (int32 Index = 0; Index < Num(Value); ++Index)
	{
		Result += (Index > 0 ? TEXT(",") : TEXT("")) + Inner->ExportText(GetElement(Value, Index));
	}
	return Result + TEXT(")");
}

// Visits the elements in use at the moment of the call, and Inner decides what in each one is a
// reference.
void FArrayProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->AddReferencedObjects(GetElement(Value, Index), Collector);
	}
}

// [SECTION] Delegates

FMulticastInlineDelegateProperty::FMulticastInlineDelegateProperty(UStruct* InOwner, FName InName,
    EPropertyFlags InFlags, int32 InOffset, int32 InElementSize, const UECodeGen_Private::FTypeOps* InOps)
    : FProperty(InOwner, InName, InFlags, InOffset, InOps ? InOps->Size : InElementSize), DelegateOps(InOps)
{
}

// Operations are optional here, unlike for arrays. Without them the memory is left as it is, not
// zeroed as in the base class.
void FMulticastInlineDelegateProperty::InitializeValue(void* Dest) const
{
	if (DelegateOps)
	{
		DelegateOps->Construct(Dest);
	}
}

void FMulticastInlineDelegateProperty::DestroyValue(void* Dest) const
{
	if (DelegateOps)
	{
		DelegateOps->Destruct(Dest);
	}
}

void FMulticastInlineDelegateProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (DelegateOps && Dest != Src)
	{
		DelegateOps->Copy(Dest, Src);
	}
}

// Lists bindings as object.function, separated by commas. A binding whose object is gone is still
// listed, with the text GetNameSafe gives for null, because the list is not compacted first.
FString FMulticastInlineDelegateProperty::ExportText(const void* Value) const
{
	const FMulticastScriptDelegate* Delegate = (const FMulticastScriptDelegate*)Value;
	FString Result = TEXT("(");
	int32 Count = 0;
	for (const FScriptDelegate& Binding : Delegate->GetInvocationList())
	{
		Result += FString::Printf(TEXT("%s%s.%s"), Count++ ? TEXT(",") : TEXT(""), *GetNameSafe(Binding.GetUObject()),
		    *Binding.GetFunctionName().ToString());
	}
	return Result + TEXT(")");
}
