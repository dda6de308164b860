// Dynamic and native delegates bound to objects: binding by name, duplicates, dead objects.
#include "ReflectionTestEnvironment.h"
#include "ShippingForm.h"

// A native delegate with the signature of UReflectionTestObject::TakePath, used for the
// object-lifetime test at the end.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTestPlayRequest, const FString&);

namespace
{
	// Counts lines, not occurrences: a line that holds the text twice still adds one. This lets a
	// test tell one warning from several, where EXPECT_LOGGED only asks whether a line is there.
	int32 CountLinesWith(const FLogCapture& Log, const TCHAR* Text)
	{
		int32 Count = 0;
		for (const FLogLine& Line : Log.Lines)
		{
			Count += Line.Message.Contains(Text) ? 1 : 0;
		}
		return Count;
	}
}

TEST_F(FObjectTest, AddDynamicAddsADuplicateBindingAndWarnsOncePerCallSite)
{
	SKIP_IN_SHIPPING("no warning is logged");
	FLogCapture Log;
	UReflectionTestObject* Object = MakeObject();
	for (int32 Round = 0; Round < 3; ++Round)
	{
		// The first round makes a proper binding and the next two make duplicates. All three run
		// from this one line, so only one warning is due.
		Object->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	}
	EXPECT_EQ(3, Object->OnToggled.Num());
	Object->OnToggled.Broadcast(true);
	EXPECT_EQ(3, Object->Calls.FindRef(TEXT("HandleBool"))) << "each binding runs";
	EXPECT_EQ(1, CountLinesWith(Log, TEXT("ReflectionTestObject::HandleBool"))) << Log.Text();
	EXPECT_LOGGED(Log, {TEXT("DelegateBindingTest.cpp:")}) << "the warning names the call site: " << Log.Text();

	// Another place in the code that makes the same mistake warns once more.
	Object->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	// Both of these calls add a duplicate and each is a call site of its own, so the bindings go
	// from 3 to 5 and the warnings from 1 to 3.
	Object->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	EXPECT_EQ(5, Object->OnToggled.Num());
	EXPECT_EQ(3, CountLinesWith(Log, TEXT("ReflectionTestObject::HandleBool"))) << Log.Text();
}

TEST_F(FObjectTest, AddUniqueDynamicIgnoresTheDuplicateSilently)
{
	FLogCapture Log;
	UReflectionTestObject* Object = MakeObject();
	UReflectionTestObject* Other = MakeObject();
	Object->OnToggled.AddUniqueDynamic(Object, &UReflectionTestObject::HandleBool);
	Object->OnToggled.AddUniqueDynamic(Object, &UReflectionTestObject::HandleBool);
	Object->OnToggled.AddUniqueDynamic(Other, &UReflectionTestObject::HandleBool);
	EXPECT_EQ(2, Object->OnToggled.Num()) << "the same function of another object is another binding";
	EXPECT_TRUE(Object->OnToggled.IsAlreadyBound(Object, &UReflectionTestObject::HandleBool));
	Object->OnToggled.Broadcast(true);
	EXPECT_EQ(1, Object->Calls.FindRef(TEXT("HandleBool")));
	EXPECT_EQ(1, Other->Calls.FindRef(TEXT("HandleBool")));
	// Checked before the AddDynamic below, which makes a duplicate on purpose.
	EXPECT_EQ(0, Log.Lines.Num()) << Log.Text();

	// After a duplicate made with AddDynamic, AddUniqueDynamic adds nothing more.
	Object->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	// Two bindings plus the duplicate just added make three, and this call leaves it at that.
	Object->OnToggled.AddUniqueDynamic(Object, &UReflectionTestObject::HandleBool);
	EXPECT_EQ(3, Object->OnToggled.Num());
}

TEST_F(FObjectTest, BroadcastPassesArgumentsThroughProcessEvent)
{
	UReflectionTestObject* Object = MakeObject();
	UReflectionTestObject* Other = MakeObject();
	Object->BindAll();
	// The event belongs to one object and the handler to another, so the two broadcasts on Other
	// account for both calls counted on Object.
	Other->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	Other->OnToggled.Broadcast(true);
	EXPECT_TRUE(Object->bLastBool);
	// bLastBool starts out false, so only a false sent after a true shows that the argument is
	// really written each time.
	Other->OnToggled.Broadcast(false);
	EXPECT_FALSE(Object->bLastBool);
	EXPECT_EQ(2, Object->Calls.FindRef(TEXT("HandleBool")));

	Object->OnSelected.Broadcast(FString(TEXT("1.5x")), EReflectionTestKind::Third);
	EXPECT_EQ(std::u16string(TEXT("1.5x")), std::u16string(*Object->LastString));
	// Third is the enum's value 2, and LastKind starts at -1, so a call that never came would
	// show.
	EXPECT_EQ(2, Object->LastKind);
}

TEST_F(FObjectTest, RemoveDynamicUnbinds)
{
	UReflectionTestObject* Object = MakeObject();
	Object->BindAll();
	Object->OnToggled.RemoveDynamic(Object, &UReflectionTestObject::HandleBool);
	Object->OnToggled.Broadcast(true);
	EXPECT_EQ(0, Object->Calls.FindRef(TEXT("HandleBool")));
}

TEST_F(FObjectTest, RemoveDynamicRemovesOneOfSeveralDuplicateBindings)
{
	UReflectionTestObject* Object = MakeObject();
	for (int32 Round = 0; Round < 3; ++Round)
	{
		Object->OnToggled.AddDynamic(Object, &UReflectionTestObject::HandleBool);
	}
	// One call takes one binding away, so three become two and the handler still runs twice.
	Object->OnToggled.RemoveDynamic(Object, &UReflectionTestObject::HandleBool);
	EXPECT_EQ(2, Object->OnToggled.Num());
	Object->OnToggled.Broadcast(true);
	EXPECT_EQ(2, Object->Calls.FindRef(TEXT("HandleBool"))) << "as the engine's: one binding goes per call";
}

TEST_F(FObjectTest, BindingAFunctionTheClassLacksFailsWhenBoundNamingClassAndFunction)
{
	FLogCapture Log;
	UReflectionTestObject* Object = MakeObject();
	// The internal call is used because the AddDynamic macro takes the name from the function
	// expression and could not pass a wrong one. The function pointer is valid here, so the
	// failure comes from the name alone.
	Object->OnToggled.__Internal_AddDynamic(Object, &UReflectionTestObject::HandleBool, FName(TEXT("NoSuchHandler")));
	EXPECT_EQ(0, Object->OnToggled.Num());
	EXPECT_LOGGED(Log, {TEXT("ReflectionTestObject::NoSuchHandler")}) << Log.Text();
}

TEST_F(FObjectTest, BindingAFunctionWithOtherParametersFails)
{
	SKIP_IN_SHIPPING("no warning is logged");
	FLogCapture Log;
	UReflectionTestObject* Object = MakeObject();
	// HandleFloat takes a float; the event passes a bool.
	Object->OnToggled.__Internal_AddDynamic(Object, &UReflectionTestObject::HandleBool, FName(TEXT("HandleFloat")));
	Object->OnToggled.__Internal_AddUniqueDynamic(
	    Object, &UReflectionTestObject::HandleBool, FName(TEXT("HandleFloat")));
	EXPECT_EQ(0, Object->OnToggled.Num());
	EXPECT_EQ(2, CountLinesWith(Log, TEXT("HandleFloat"))) << "both ways of binding check it: " << Log.Text();
	EXPECT_LOGGED(Log, {TEXT("HandleFloat")}) << Log.Text();
}

TEST_F(FObjectTest, ADynamicBindingToAnObjectMarkedForDestructionDoesNotRun)
{
	UReflectionTestObject* Source = MakeObject();
	UReflectionTestObject* Target = MakeObject();
	// Rooting keeps Source through the collection below, while the unrooted Target is destroyed by
	// it.
	Source->AddToRoot();
	Source->OnToggled.AddDynamic(Target, &UReflectionTestObject::HandleBool);
	Target->MarkPendingKill();
	Source->OnToggled.Broadcast(true);
	// Target is marked but not yet collected, so its counters can still be read. After
	// CollectGarbage the pointer must not be used again.
	EXPECT_EQ(0, Target->Calls.FindRef(TEXT("HandleBool")));
	CollectGarbage();
	// The binding now refers to an object that is gone, and the broadcast has to pass over it.
	Source->OnToggled.Broadcast(true);
	EXPECT_FALSE(Source->OnToggled.IsBound());
	// Releases Source so that the collection in TearDown can free it.
	Source->RemoveFromRoot();
}

TEST_F(FObjectTest, ANativeDelegateToADestroyedOrDyingObjectIsNotBound)
{
	UReflectionTestObject* First = MakeObject();
	UReflectionTestObject* Second = MakeObject();
	FTestPlayRequest Request = FTestPlayRequest::CreateUObject(First, &UReflectionTestObject::TakePath);
	EXPECT_TRUE(Request.IsBound());
	const FDelegateHandle FirstHandle = Request.GetHandle();
	// Assigning replaces the earlier binding instead of adding to it: the handle changes and First
	// is never called.
	Request = FTestPlayRequest::CreateUObject(Second, &UReflectionTestObject::TakePath);
	EXPECT_NE(FirstHandle, Request.GetHandle());
	EXPECT_TRUE(Request.Execute(TEXT("/media/a.mp4")));
	EXPECT_EQ(0, First->Calls.FindRef(TEXT("TakePath")));

	Second->MarkPendingKill();
	// Marking the object is enough to unbind the delegate; the second check repeats this once the
	// object has been destroyed.
	EXPECT_FALSE(Request.IsBound());
	CollectGarbage();
	EXPECT_FALSE(Request.IsBound());
	EXPECT_EQ(nullptr, Request.GetUObject());
}
