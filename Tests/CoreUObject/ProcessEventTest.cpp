// Calling reflected functions by name with their parameter structs.
#include "ReflectionTestEnvironment.h"

TEST_F(FObjectTest, ProcessEventReadsParametersAndWritesTheReturnValue)
{
	UReflectionTestObject* Object = MakeObject();
	UFunction* TakePath = Object->FindFunction(TEXT("TakePath"));
	ASSERT_NE(nullptr, TakePath);
	// One block holds the parameters and the return value at the offsets the function's properties
	// give. InitializeStruct has to build the FString in it before anything is assigned, and
	// DestroyStruct has to end it, because the byte array knows nothing of what it holds.
	TArray<uint8> Parms;
	Parms.SetNumZeroed(TakePath->ParmsSize);
	TakePath->InitializeStruct(Parms.GetData());
	FProperty* Path = TakePath->GetParameters()[0];
	*Path->ContainerPtrToValuePtr<FString>(Parms.GetData()) = TEXT("/Media/x.mp4");
	Object->ProcessEvent(TakePath, Parms.GetData());
	EXPECT_EQ(std::u16string(TEXT("/Media/x.mp4")), std::u16string(*Object->LastString));
	FBoolProperty* Return = CastField<FBoolProperty>(TakePath->GetReturnProperty());
	ASSERT_NE(nullptr, Return);
	// The bool is read through its property, which knows how the value is stored.
	EXPECT_TRUE(Return->GetPropertyValue(Return->ContainerPtrToValuePtr<void>(Parms.GetData())));
	TakePath->DestroyStruct(Parms.GetData());
}

TEST_F(FObjectTest, ProcessEventOfAConstFunctionWithSeveralParameters)
{
	UReflectionTestObject* Object = MakeObject();
	UFunction* Describe = Object->FindFunction(TEXT("Describe"));
	ASSERT_NE(nullptr, Describe);
	// Two counts Number and Scale; the returned string is not included.
	ASSERT_EQ(2, Describe->NumParms);
	TArray<uint8> Parms;
	Parms.SetNumZeroed(Describe->ParmsSize);
	Describe->InitializeStruct(Parms.GetData());
	const TArray<FProperty*> Parameters = Describe->GetParameters();
	*Parameters[0]->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 3;
	*Parameters[1]->ContainerPtrToValuePtr<float>(Parms.GetData()) = 1.5f;
	Object->ProcessEvent(Describe, Parms.GetData());
	EXPECT_EQ(std::u16string(TEXT("3*1.5")),
	    std::u16string(**Describe->GetReturnProperty()->ContainerPtrToValuePtr<FString>(Parms.GetData())));
	// The returned string lives inside the block, so it is compared before this call destroys it.
	Describe->DestroyStruct(Parms.GetData());
}

TEST_F(FObjectTest, ProcessEventWithoutParametersForAFunctionThatNeedsThemDoesNothing)
{
	FLogCapture Log;
	UReflectionTestObject* Object = MakeObject();
	// With no block there is nowhere to read the path from or write the result to, so the call is
	// dropped and logged.
	Object->ProcessEvent(Object->FindFunction(TEXT("TakePath")), nullptr);
	EXPECT_EQ(0, Object->Calls.FindRef(TEXT("TakePath")));
	EXPECT_LOGGED(Log, {TEXT("without its parameters")});
}
