// Properties: the reflected members of classes, structs and parameter lists.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

class FReferenceCollector;
class UEnum;
class UScriptStruct;
namespace UECodeGen_Private
{
	// Held here by pointer alone, so this header doesn't need the full type.
	struct FTypeOps;
}

/** The engine's FField: a reflected member that is not itself an object. */
class COREUOBJECT_API FField
{
public:
	FField(UStruct* InOwner, FName InName) : Owner(InOwner), NamePrivate(InName) {}
	virtual ~FField() = default;
	// Not copyable: structs, iterators and follow-up links refer to a field by its address, and a
	// copy would name an owner that doesn't list it.
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UStruct* GetOwnerStruct() const { return Owner; }
	UClass* GetOwnerClass() const;

	void SetMetaData(const TCHAR* Key, const TCHAR* Value) { MetaData.SetMetaData(Key, Value); }
	bool HasMetaData(const TCHAR* Key) const { return MetaData.HasMetaData(Key); }
	bool HasMetaData(const FName& Key) const { return MetaData.HasMetaData(Key); }
	// Returns a reference, so copy the string if it has to outlive the field or a later
	// SetMetaData.
	const FString& GetMetaData(const TCHAR* Key) const { return MetaData.GetMetaData(Key); }
	const FString& GetMetaData(const FName& Key) const { return MetaData.GetMetaData(Key); }
	const FMetaDataMap& GetMetaDataMap() const { return MetaData; }

private:
	// A back pointer, not ownership: destroying the field leaves the struct alone.
	UStruct* Owner;
	FName NamePrivate;
	FMetaDataMap MetaData;
};

// A value at a fixed byte offset inside a container. The virtual functions take the address of the
// value, not of the container, so callers go through ContainerPtrToValuePtr first. Functions
// described as working on one element leave the loop over ArrayDim to the caller.
class COREUOBJECT_API FProperty : public FField
{
public:
	FProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize,
	    int32 InArrayDim = 1);

	// Number of elements of a static C array, 1 for a plain member. A dynamic array is one element
	// here, whatever its length.
	int32 ArrayDim;
	int32 ElementSize;
	EPropertyFlags PropertyFlags;

	int32 GetOffset_ForInternal() const { return Offset; }
	// The whole static array: int32 X[4] has ElementSize 4 and ArrayDim 4, which makes 16 bytes.
	int32 GetSize() const { return ElementSize * ArrayDim; }
	// One matching bit is enough, so an empty mask gives false here but true in
	// HasAllPropertyFlags.
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }

	// Address of one element: with Offset 16 and ElementSize 4, index 2 gives the container
	// address plus 24. The caller must pass a live container of the owning struct, an index from 0
	// to ArrayDim - 1 and a ValueType that matches the stored type.
	template<typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return (ValueType*)((uint8*)Container + Offset + ElementSize * ArrayIndex);
	}
	template<typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return (const ValueType*)((const uint8*)Container + Offset + ElementSize * ArrayIndex);
	}

	/** The C++ type as written in code, for messages. */
	virtual FString GetCPPType() const = 0;
	/** Construct, destroy and copy one element at a value address. Plain data is bytes. */
	virtual void InitializeValue(void* Dest) const;
	// Plain data has nothing to release. Types that own memory override this, and each of their
	// initialized values needs one call.
	virtual void DestroyValue(void* Dest) const {}
	// Dest must already be initialized, because overrides assign to it rather than construct it.
	virtual void CopySingleValue(void* Dest, const void* Src) const;
	virtual bool Identical(const void* A, const void* B) const;
	void CopyCompleteValue(void* Dest, const void* Src) const;
	/** Copies the value into a native entry point's local (bools become a 32-bit word). */
	virtual void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const { CopyCompleteValue(Dest, Src); }
	/** Text form of one element, for traces and messages. */
	virtual FString ExportText(const void* Value) const = 0;
	/** Whether values of this property can hold object references the collector must follow. */
	virtual bool ContainsObjectReference() const { return false; }
	/** Reports the object references of one element to the collector. */
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const {}

	/** Boundary: the next property of a generated table that this one consumed (array elements, enum bases). */
	virtual int32 GetNumFollowUpParams() const { return 0; }
	// Called after construction with the property that GetNumFollowUpParams asked for. The default
	// ignores it, in line with the default count of 0.
	virtual void SetFollowUp(FProperty* FollowUp) {}

protected:
	// Bytes from the start of the container to the first element.
	int32 Offset;
};

// For types that can be handled as bytes: the base versions of initializing, destroying, copying
// and comparing are kept, and typed access by value is added. The static accessors take a value
// address, while the _InContainer ones take the container and add the offset themselves.
template<typename InTCppType>
class TPlainProperty : public FProperty
{
public:
	typedef InTCppType TCppType;
	using FProperty::FProperty;
	// Value-initialized, so numbers are 0 and pointers are null.
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	static TCppType GetPropertyValue(const void* Value) { return *(const TCppType*)Value; }
	static void SetPropertyValue(void* Value, TCppType NewValue) { *(TCppType*)Value = NewValue; }
	TCppType GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return *ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& NewValue, int32 ArrayIndex = 0) const
	{
		*ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex) = NewValue;
	}
};

// Declares one numeric property class with inherited constructors. ExportText is only declared, so
// each class made with this macro also needs a definition of it. CppName must be a string literal
// because it goes through TEXT.
#define DECLARE_NUMERIC_PROPERTY(ClassName, CppType, CppName)                                                          \
	class COREUOBJECT_API ClassName : public TPlainProperty<CppType>                                                   \
	{                                                                                                                  \
	public:                                                                                                            \
		using TPlainProperty<CppType>::TPlainProperty;                                                                 \
		FString GetCPPType() const override { return TEXT(CppName); }                                                  \
		FString ExportText(const void* Value) const override;                                                          \
	};

// There is no uint8 in this list: a byte can also carry an enumeration, which FByteProperty
// covers.
DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")

/** uint8, or an enumeration stored in a byte when Enum is set. */
class COREUOBJECT_API FByteProperty : public TPlainProperty<uint8>
{
public:
	using TPlainProperty<uint8>::TPlainProperty;
	// Null for a plain uint8. The value is one byte either way, so reading and writing it don't
	// depend on this.
	UEnum* Enum = nullptr;
	FString GetCPPType() const override;
	FString ExportText(const void* Value) const override;
};

/** A native bool, or one bit of a bitfield word (FieldMask within the byte at the offset). */
class COREUOBJECT_API FBoolProperty : public FProperty
{
public:
	typedef bool TCppType;
	// The offset names the byte that holds the flag and the mask picks the bit in it. On a
	// little-endian machine, bit 10 of a bitfield word is byte 1 of that word with mask 0x04.
	FBoolProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InByteOffset, uint8 InFieldMask,
	    int32 InStorageSize, bool bInNativeBool);
	static bool GetDefaultPropertyValue() { return false; }
	bool IsNativeBool() const { return bNativeBool; }
	uint8 GetFieldMask() const { return FieldMask; }
	// Not static as in TPlainProperty, because the bit to test depends on this property's mask.
	bool GetPropertyValue(const void* Value) const;
	void SetPropertyValue(void* Value, bool bNewValue) const;
	bool GetPropertyValue_InContainer(const void* Container) const
	{
		return GetPropertyValue(ContainerPtrToValuePtr<void>(Container));
	}
	void SetPropertyValue_InContainer(void* Container, bool bNewValue) const
	{
		SetPropertyValue(ContainerPtrToValuePtr<void>(Container), bNewValue);
	}
	// Whatever isn't a native bool is named uint32, regardless of the storage size passed in.
	FString GetCPPType() const override { return bNativeBool ? TEXT("bool") : TEXT("uint32"); }
	void InitializeValue(void* Dest) const override { SetPropertyValue(Dest, false); }
	// Reads and writes through the mask, since a byte copy would also overwrite neighbouring flags
	// in the same byte.
	void CopySingleValue(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	// Compares the flags, not the bytes: under mask 0x04 the bytes 0x05 and 0x04 are equal,
	// although bit 0 differs.
	bool Identical(const void* A, const void* B) const override { return GetPropertyValue(A) == GetPropertyValue(B); }
	void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const override;
	FString ExportText(const void* Value) const override
	{
		return GetPropertyValue(Value) ? TEXT("True") : TEXT("False");
	}

private:
	uint8 FieldMask;
	bool bNativeBool;
};

// For types with real constructors and destructors, such as FString. A value must be initialized
// before it is set or copied to, and destroyed once when it is no longer needed. Comparison and
// text form are left to the subclasses.
template<typename InTCppType>
class TObjectValueProperty : public FProperty
{
public:
	typedef InTCppType TCppType;
	using FProperty::FProperty;
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	// Placement new builds the value in memory the caller supplies. Running it over a live value
	// would skip that value's destructor and leak what it owns.
	void InitializeValue(void* Dest) const override { new (Dest) TCppType(); }
	// Ends the value's life but doesn't free the memory it sits in, which stays with the caller.
	void DestroyValue(void* Dest) const override { ((TCppType*)Dest)->~TCppType(); }
	// Assignment works on a live Dest. On raw memory, the operator would treat garbage as the old
	// value.
	void CopySingleValue(void* Dest, const void* Src) const override { *(TCppType*)Dest = *(const TCppType*)Src; }
	// A reference into the container's memory, so it must not be used after the value is
	// destroyed.
	static const TCppType& GetPropertyValue(const void* Value) { return *(const TCppType*)Value; }
	static void SetPropertyValue(void* Value, const TCppType& NewValue) { *(TCppType*)Value = NewValue; }
	const TCppType& GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return *ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& NewValue, int32 ArrayIndex = 0) const
	{
		*ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex) = NewValue;
	}
};

class COREUOBJECT_API FStrProperty : public TObjectValueProperty<FString>
{
public:
	using TObjectValueProperty<FString>::TObjectValueProperty;
	FString GetCPPType() const override { return TEXT("FString"); }
	// Needs its own version because equal strings can keep their characters at different
	// addresses, which a comparison of bytes would report as different.
	bool Identical(const void* A, const void* B) const override;
	FString ExportText(const void* Value) const override { return *(const FString*)Value; }
};

class COREUOBJECT_API FNameProperty : public TObjectValueProperty<FName>
{
public:
	using TObjectValueProperty<FName>::TObjectValueProperty;
	FString GetCPPType() const override { return TEXT("FName"); }
	bool Identical(const void* A, const void* B) const override;
	FString ExportText(const void* Value) const override { return ((const FName*)Value)->ToString(); }
};

class COREUOBJECT_API FTextProperty : public TObjectValueProperty<FText>
{
public:
	using TObjectValueProperty<FText>::TObjectValueProperty;
	FString GetCPPType() const override { return TEXT("FText"); }
	bool Identical(const void* A, const void* B) const override;
	FString ExportText(const void* Value) const override { return ((const FText*)Value)->ToString(); }
};

/** A pointer to an object of PropertyClass; the collector follows it. */
class COREUOBJECT_API FObjectProperty : public TPlainProperty<UObject*>
{
public:
	using TPlainProperty<UObject*>::TPlainProperty;
	// The inherited constructor has no parameter for this, so it is null until set afterwards.
	UClass* PropertyClass = nullptr;
	UObject* GetObjectPropertyValue(const void* Value) const { return *(UObject* const*)Value; }
	// Stores the pointer as it comes: the caller must pass null or an object that fits
	// PropertyClass.
	void SetObjectPropertyValue(void* Value, UObject* NewValue) const { *(UObject**)Value = NewValue; }
	FString GetCPPType() const override;
	FString ExportText(const void* Value) const override;
	// A type that answers true must also override AddReferencedObjects, because the base version
	// reports nothing and the object could be collected while still in use.
	bool ContainsObjectReference() const override { return true; }
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

/** TSubclassOf<MetaClass> or UClass*. */
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
public:
	using FObjectProperty::FObjectProperty;
	// Limits which classes may be stored. The value itself is still an object pointer, so it is
	// reported to the collector by the inherited code.
	UClass* MetaClass = nullptr;
	FString GetCPPType() const override;
};

/** A weak reference: never followed by the collector. */
class COREUOBJECT_API FWeakObjectProperty : public FProperty
{
public:
	using FProperty::FProperty;
	UClass* PropertyClass = nullptr;
	// Unlike in FObjectProperty, the value isn't a bare pointer and has to be resolved, so expect
	// null once the object is gone.
	UObject* GetObjectPropertyValue(const void* Value) const;
	void SetObjectPropertyValue(void* Value, UObject* NewValue) const;
	FString GetCPPType() const override;
	FString ExportText(const void* Value) const override;
	// An empty FWeakObjectPtr has INDEX_NONE as its index, not 0, so zeroed memory would not stand
	// for null.
	void InitializeValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B) const override;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
public:
	// Struct is passed in here because the element size alone doesn't tell how to build, compare
	// or destroy the members.
	FStructProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize,
	    UScriptStruct* InStruct, int32 InArrayDim = 1);
	UScriptStruct* Struct;
	FString GetCPPType() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B) const override;
	FString ExportText(const void* Value) const override;
	bool ContainsObjectReference() const override;
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

/** enum class E : underlying, with the underlying integer property. */
class COREUOBJECT_API FEnumProperty : public FProperty
{
public:
	using FProperty::FProperty;
	UEnum* Enum = nullptr;
	// Null until SetFollowUp delivers it. It gives the integer type of the stored value, which can
	// be narrower than the int64 used by GetValue and SetValue.
	FProperty* UnderlyingProp = nullptr;
	~FEnumProperty() override;
	UEnum* GetEnum() const { return Enum; }
	FProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	int64 GetValue(const void* Value) const;
	void SetValue(void* Value, int64 NewValue) const;
	FString GetCPPType() const override;
	FString ExportText(const void* Value) const override;
	void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const override;
	// The entry after an enum in the generated table is its integer type. It has to be handed to
	// SetFollowUp, not treated as a separate member.
	int32 GetNumFollowUpParams() const override { return 1; }
	void SetFollowUp(FProperty* FollowUp) override { UnderlyingProp = FollowUp; }
};

// A dynamic array whose element type is known at run time only. ArrayOps comes with the
// constructor, while Inner, which describes one element, arrives later through SetFollowUp, so the
// property is complete only after both.
class COREUOBJECT_API FArrayProperty : public FProperty
{
public:
	FArrayProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize,
	    const UECodeGen_Private::FTypeOps* InOps);
	~FArrayProperty() override;
	FProperty* Inner = nullptr;
	const UECodeGen_Private::FTypeOps* ArrayOps;

	int32 Num(const void* Value) const;
	// The index must be below Num. Resizing can move the elements, so fetch the address again
	// after a Resize.
	void* GetElement(void* Value, int32 Index) const;
	const void* GetElement(const void* Value, int32 Index) const;
	void Resize(void* Value, int32 NewNum) const;

	FString GetCPPType() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B) const override;
	FString ExportText(const void* Value) const override;
	// Inner is null between construction and SetFollowUp, hence the test. The answer is worked out
	// on each call, so it becomes correct as soon as Inner is set.
	bool ContainsObjectReference() const override { return Inner && Inner->ContainsObjectReference(); }
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
	int32 GetNumFollowUpParams() const override { return 1; }
	void SetFollowUp(FProperty* FollowUp) override { Inner = FollowUp; }
};

/** A dynamic multicast delegate stored in the object; its bindings are weak. */
class COREUOBJECT_API FMulticastInlineDelegateProperty : public FProperty
{
public:
	FMulticastInlineDelegateProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
	    int32 InElementSize, const UECodeGen_Private::FTypeOps* InOps);
	// Not a constructor argument, so null until it is set afterwards.
	UFunction* SignatureFunction = nullptr;
	const UECodeGen_Private::FTypeOps* DelegateOps;
	FString GetCPPType() const override { return TEXT("FMulticastScriptDelegate"); }
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	// Compares addresses: a delegate equals only itself, even if another one has the same
	// bindings.
	bool Identical(const void* A, const void* B) const override { return A == B; }
	FString ExportText(const void* Value) const override;
};

// Gives null for a null field or one of another type. Subclasses match too: an FClassProperty
// passes as FObjectProperty, so code that treats them differently must test for FClassProperty
// first.
template<class T>
T* CastField(FField* Field)
{
	return dynamic_cast<T*>(Field);
}
template<class T>
const T* CastField(const FField* Field)
{
	return dynamic_cast<const T*>(Field);
}

enum class EFieldIteratorFlags
{
	ExcludeSuper,
	IncludeSuper
};

/** Iterates a struct's properties of type T, own ones or with the parents'. */
template<class T>
class TFieldIterator
{
public:
	// Collects the matches up front, in the order the struct returns them, so properties added
	// later don't disturb a running loop. The pointers are borrowed from the struct and must not
	// outlive its properties.
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
	{
		// A null struct leaves the list empty, so the iterator is false from the start and a loop
		// body never runs.
		if (InStruct)
		{
			const TArray<FProperty*> All = SuperFlags == EFieldIteratorFlags::IncludeSuper
			                                   ? InStruct->GetAllProperties()
			                                   : InStruct->GetOwnProperties();
			for (FProperty* Property : All)
			{
				if (T* Typed = CastField<T>(Property))
				{
					Fields.Add(Typed);
				}
			}
		}
	}
	// Test this before each dereference, because the access operators index Fields without
	// checking for the end.
	explicit operator bool() const { return Index < Fields.Num(); }
	TFieldIterator& operator++()
	{
		++Index;
		return *this;
	}
	T* operator*() const { return Fields[Index]; }
	T* operator->() const { return Fields[Index]; }

private:
	TArray<T*> Fields;
	int32 Index = 0;
};
