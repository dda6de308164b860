// Parameter reading of generated native entry points.
#pragma once

#include "UObject/Script.h"
#include "UObject/UnrealType.h"

// Each expansion is several statements that need a local named Stack, so it cannot be the body of
// an unbraced if. FFrame hands out parameters in sequence, so the reads must follow the function's
// parameter order.
#define P_GET_PROPERTY(PropertyType, ParamName)                                                                        \
	PropertyType::TCppType ParamName = PropertyType::GetDefaultPropertyValue();                                        \
	Stack.StepCompiledIn<PropertyType>(&ParamName);
// The reference binds to the address StepCompiledInRef returns, so writes through it reach the
// caller's parameter struct. Temp shares the enclosing scope, so it lives as long as the
// reference.
#define P_GET_PROPERTY_REF(PropertyType, ParamName)                                                                    \
	PropertyType::TCppType ParamName##Temp = PropertyType::GetDefaultPropertyValue();                                  \
	PropertyType::TCppType& ParamName = Stack.StepCompiledInRef<PropertyType, PropertyType::TCppType>(&ParamName##Temp);
// A bool is copied out as a 32-bit word, so reading it straight into a one-byte bool would
// overwrite the bytes beside it. The double negation then maps any nonzero word to true: 4 becomes
// true, 0 stays false.
#define P_GET_UBOOL(ParamName)                                                                                         \
	uint32 ParamName##32 = 0;                                                                                          \
	bool ParamName = false;                                                                                            \
	Stack.StepCompiledIn<FBoolProperty>(&ParamName##32);                                                               \
	ParamName = !!ParamName##32;
// No 32-bit word is needed here, because this takes the parameter's address instead of copying its
// value.
#define P_GET_UBOOL_REF(ParamName)                                                                                     \
	bool ParamName##Temp = false;                                                                                      \
	bool& ParamName = Stack.StepCompiledInRef<FBoolProperty, bool>(&ParamName##Temp);
#define P_GET_STRUCT(StructType, ParamName)                                                                            \
	StructType ParamName;                                                                                              \
	Stack.StepCompiledIn<FStructProperty>(&ParamName);
#define P_GET_STRUCT_REF(StructType, ParamName)                                                                        \
	StructType ParamName##Temp;                                                                                        \
	StructType& ParamName = Stack.StepCompiledInRef<FStructProperty, StructType>(&ParamName##Temp);
#define P_GET_OBJECT(ObjectType, ParamName)                                                                            \
	ObjectType* ParamName = nullptr;                                                                                   \
	Stack.StepCompiledIn<FObjectProperty>(&ParamName);
// This is a reference to the pointer itself, so the callee can make the caller's parameter point
// at another object.
#define P_GET_OBJECT_REF(ObjectType, ParamName)                                                                        \
	ObjectType* ParamName##Temp = nullptr;                                                                             \
	ObjectType*& ParamName = Stack.StepCompiledInRef<FObjectProperty, ObjectType*>(&ParamName##Temp);
// The local is an int32, so a scoped enum needs a cast before it is passed on. Starting from zero
// leaves no stray bytes if a narrower value is copied in.
#define P_GET_ENUM(EnumType, ParamName)                                                                                \
	int32 ParamName = 0;                                                                                               \
	Stack.StepCompiledIn<FEnumProperty>(&ParamName);
// Unlike the by-value form this uses EnumType itself, since writing through an int32 reference
// could run past a one-byte enum.
#define P_GET_ENUM_REF(EnumType, ParamName)                                                                            \
	EnumType ParamName##Temp = EnumType();                                                                             \
	EnumType& ParamName = Stack.StepCompiledInRef<FEnumProperty, EnumType>(&ParamName##Temp);
#define P_GET_TARRAY(ElementType, ParamName)                                                                           \
	TArray<ElementType> ParamName;                                                                                     \
	Stack.StepCompiledIn<FArrayProperty>(&ParamName);
#define P_GET_TARRAY_REF(ElementType, ParamName)                                                                       \
	TArray<ElementType> ParamName##Temp;                                                                               \
	TArray<ElementType>& ParamName = Stack.StepCompiledInRef<FArrayProperty, TArray<ElementType>>(&ParamName##Temp);

// Goes after the last parameter read. With bytecode it moves Code on by one byte; in a call from
// native code Code is null, the double negation gives 0 and the pointer stays null.
#define P_FINISH Stack.Code += !!Stack.Code;
#define P_NATIVE_BEGIN {
#define P_NATIVE_END }
#define P_THIS_OBJECT (Context)
#define P_THIS_CAST(ClassType) ((ClassType*)P_THIS_OBJECT)
// Needs ThisClass to name the right class in the enclosing scope, because the cast from Context is
// unchecked.
#define P_THIS P_THIS_CAST(ThisClass)
