// Mark and sweep: what reflected members and native reports keep alive, and what goes.
#include "ReflectionTestEnvironment.h"

TEST_F(FObjectTest, AnObjectReachableThroughAReflectedMemberSurvives)
{
	UReflectionTestObject* Root = MakeObject();
	// Root is the only rooted object. The others live through the chain from it: Child, the array
	// element, and the grandchild two steps away.
	Root->AddToRoot();
	Root->Child = MakeObject();
	Root->Children.Add(MakeObject());
	Root->Child->Child = MakeObject();
	// Weak pointers watch the objects without keeping them alive, and they can still be asked once
	// Root itself has been destroyed.
	TWeakObjectPtr<UReflectionTestObject> Child = Root->Child;
	TWeakObjectPtr<UReflectionTestObject> InArray = Root->Children[0];
	TWeakObjectPtr<UReflectionTestObject> GrandChild = Root->Child->Child;
	CollectGarbage();
	EXPECT_TRUE(Child.IsValid());
	EXPECT_TRUE(InArray.IsValid());
	EXPECT_TRUE(GrandChild.IsValid());
	Root->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(Child.IsValid());
	EXPECT_FALSE(GrandChild.IsValid());
}

TEST_F(FObjectTest, UnreachableObjectsAreDestroyedEvenWhenHeldWeaklyOrByHiddenPointers)
{
	UReflectionTestObject* Root = MakeObject();
	Root->AddToRoot();
	UReflectionTestObject* Loose = MakeObject();
	Root->WeakFriend = Loose;
	// Hidden has no UPROPERTY, so the collector neither follows it nor clears it. It dangles after
	// the collection, which is why only WeakFriend is read below.
	Root->Hidden = Loose;
	const int32 LiveBefore = GetNumLiveObjects();
	CollectGarbage();
	EXPECT_FALSE(Root->WeakFriend.IsValid());
	EXPECT_EQ(nullptr, Root->WeakFriend.Get());
	EXPECT_LT(GetNumLiveObjects(), LiveBefore);
	Root->RemoveFromRoot();
}

TEST_F(FObjectTest, ObjectsANativeClassReportsAreKept)
{
	UReflectionTestChild* Holder = MakeObject<UReflectionTestChild>();
	Holder->AddToRoot();
	Holder->NativelyHeld = MakeObject();
	TWeakObjectPtr<UObject> Held = Holder->NativelyHeld;
	CollectGarbage();
	EXPECT_TRUE(Held.IsValid());
	// NativelyHeld is not reflected, so the object lived only because AddReferencedObjects
	// reported it. With the pointer cleared nothing is reported, and the next collection takes the
	// object.
	Holder->NativelyHeld = nullptr;
	CollectGarbage();
	EXPECT_FALSE(Held.IsValid());
	Holder->RemoveFromRoot();
}

TEST_F(FObjectTest, ReferencesToObjectsMarkedForDestructionAreCleared)
{
	UReflectionTestObject* Root = MakeObject();
	Root->AddToRoot();
	Root->Child = MakeObject();
	Root->Child->MarkPendingKill();
	CollectGarbage();
	// A mark for destruction outweighs a reflected reference: the collector sets the member to
	// null instead of keeping the child for it.
	EXPECT_EQ(nullptr, Root->Child);
	Root->RemoveFromRoot();
}

TEST_F(FObjectTest, AWeakPointerToAReusedSlotStaysStale)
{
	TWeakObjectPtr<UReflectionTestObject> Weak = MakeObject();
	CollectGarbage();
	for (int32 Index = 0; Index < 50; ++Index)
	{
		// Fifty new objects give the freed slot many chances to be taken again. A weak pointer
		// that compared the slot alone would then seem valid and lead to a stranger.
		MakeObject()->AddToRoot();
	}
	EXPECT_FALSE(Weak.IsValid());
	TArray<UObject*> Objects;
	// The loop above kept no pointers, so the objects are looked up by class. Left rooted, they
	// would survive TearDown's collection and leak into later tests.
	GetObjectsOfClass(UReflectionTestObject::StaticClass(), Objects);
	for (UObject* Object : Objects)
	{
		Object->RemoveFromRoot();
	}
}

TEST_F(FObjectTest, AnOuterMarkedForDestructionLivesAsLongAsWhatItHolds)
{
	UReflectionTestObject* Outer = MakeObject();
	UReflectionTestObject* Inner =
	    NewObject<UReflectionTestObject>(Outer, UReflectionTestObject::StaticClass(), TEXT("Inner"));
	Inner->AddToRoot();
	const FString PathBefore = Inner->GetPathName();
	Outer->MarkPendingKill();
	// Counted after marking and before collecting, so equality means that the mark did not cost
	// Outer its life while rooted Inner still needs it.
	const int32 LiveBefore = GetNumLiveObjects();
	CollectGarbage();
	EXPECT_EQ(LiveBefore, GetNumLiveObjects()) << "neither the rooted object nor its outer goes";
	EXPECT_EQ(Outer, Inner->GetOuter());
	EXPECT_EQ(PathBefore, Inner->GetPathName()) << "reads the outer's name: under asan a freed outer fails here";
	Inner->RemoveFromRoot();
	CollectGarbage();
}

TEST_F(FObjectTest, DestroyingManyObjectsOfOneOuterKeepsTheSurvivorsFindable)
{
	UReflectionTestObject* Outer = MakeObject();
	Outer->AddToRoot();
	TArray<UReflectionTestObject*> Kept;
	TArray<FName> GoneNames;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		UReflectionTestObject* Child = NewObject<UReflectionTestObject>(Outer);
		// Indices 0, 7, up to 294 are kept, 43 objects in all, and the other 257 go. Survivors are
		// thus scattered among the removed entries, which tests lookup after many removals.
		if (Index % 7 == 0)
		{
			Child->AddToRoot();
			Kept.Add(Child);
		}
		else
		{
			GoneNames.Add(Child->GetFName());
		}
	}
	CollectGarbage();
	for (UReflectionTestObject* Child : Kept)
	{
		// The fast lookup takes the FName as it is, while StaticFindObject starts from written
		// text; both must reach the same survivor.
		EXPECT_EQ(Child, StaticFindObjectFast(nullptr, Outer, Child->GetFName()));
		EXPECT_EQ(Child, StaticFindObject(nullptr, Outer, *Child->GetName()));
	}
	for (const FName& Name : GoneNames)
	{
		EXPECT_EQ(nullptr, StaticFindObjectFast(nullptr, Outer, Name)) << *Name.ToString();
	}
	// A new object takes a name none of the survivors has; then every object leaves the outer.
	UReflectionTestObject* Late = NewObject<UReflectionTestObject>(Outer);
	// The name is copied now because Kept[0] will point to a destroyed object after the last
	// collection.
	const FName FirstKeptName = Kept[0]->GetFName();
	for (UReflectionTestObject* Child : Kept)
	{
		EXPECT_NE(Child->GetFName(), Late->GetFName());
		Child->RemoveFromRoot();
	}
	Outer->RemoveFromRoot();
	CollectGarbage();
	EXPECT_EQ(nullptr, StaticFindObjectFast(nullptr, Outer, FirstKeptName));
}

TEST_F(FObjectTest, AnObjectIsFoundByItsWrittenNameOrByEntryAndNumber)
{
	UReflectionTestObject* Numbered = MakeObject(TEXT("Lesson_3"));
	UReflectionTestObject* Padded = MakeObject(TEXT("Lesson_03"));
	EXPECT_EQ(Numbered, StaticFindObject(nullptr, GetTransientPackage(), TEXT("Lesson_3")));
	// An FName stores its number one higher than written, keeping 0 for no number. Lesson_3 is
	// therefore entry Lesson with 4, while the leading zero in Lesson_03 stays part of the text.
	EXPECT_EQ(Numbered, StaticFindObjectFast(nullptr, GetTransientPackage(), FName(TEXT("Lesson"), 4)));
	EXPECT_EQ(Padded, StaticFindObject(nullptr, GetTransientPackage(), TEXT("Lesson_03")));
	EXPECT_EQ(nullptr, StaticFindObject(nullptr, GetTransientPackage(), TEXT("Lesson")));
	EXPECT_EQ(FString(TEXT("Lesson_3")), Numbered->GetName());
}
