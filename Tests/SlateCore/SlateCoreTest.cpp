// Geometry, pointer events and the reflected SlateCore types.
#include "CoreUObject.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/Margin.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include <gtest/gtest.h>

// Pins down the arithmetic and edge rules of Slate's value types by building them from literal
// numbers and comparing the results. The tests on geometry, pointer events and replies need no
// setup, since they work on plain values. The reflection tests share a fixture that registers
// pending objects first, because they look enums and struct properties up by name and compare what
// they find with the C++ side.
TEST(Geometry, ChildGeometryAndCoordinateConversions)
{
	// With scale 2, absolute is position plus local times scale: 100 + 100 * 2 = 300 and 50 + 100
	// * 2 = 250. Sizes scale without the offset, so 400 becomes 800.
	const FGeometry Parent(FVector2D(100.0f, 50.0f), FVector2D(400.0f, 300.0f), 2.0f);
	EXPECT_EQ(Parent.GetAbsoluteSize(), FVector2D(800.0f, 600.0f));
	EXPECT_EQ(Parent.AbsoluteToLocal(FVector2D(300.0f, 250.0f)), FVector2D(100.0f, 100.0f));
	EXPECT_EQ(Parent.LocalToAbsolute(FVector2D(100.0f, 100.0f)), FVector2D(300.0f, 250.0f));

	// The child's offset is in the parent's local units, so it is scaled too: 100 + 10 * 2 = 120
	// and 50 + 20 * 2 = 90. The child inherits the scale, which turns its width of 30 into 60.
	const FGeometry Child = Parent.MakeChild(FVector2D(10.0f, 20.0f), FVector2D(30.0f, 40.0f));
	EXPECT_EQ(Child.GetAbsolutePosition(), FVector2D(120.0f, 90.0f));
	EXPECT_EQ(Child.GetLocalSize(), FVector2D(30.0f, 40.0f));
	EXPECT_EQ(Child.GetAbsoluteSize(), FVector2D(60.0f, 80.0f));
}

TEST(Geometry, IsUnderLocationTakesTheTopLeftEdgesButNotTheBottomRight)
{
	const FGeometry Box(FVector2D(10.0f, 10.0f), FVector2D(20.0f, 20.0f));
	struct FCase
	{
		FVector2D Point;
		bool bInside;
	};
	// The box spans 10 to 30 on both axes, so 29.9 and 30.0 sit on either side of the excluded
	// edge.
	const FCase Cases[] = {{{10.0f, 10.0f}, true}, {{29.9f, 29.9f}, true}, {{30.0f, 15.0f}, false},
	    {{15.0f, 30.0f}, false}, {{9.9f, 15.0f}, false}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Box.IsUnderLocation(Case.Point), Case.bInside) << Case.Point.X << ", " << Case.Point.Y;
	}
	// With no size the included and excluded edges coincide, so even the box's own origin is
	// outside.
	EXPECT_FALSE(FGeometry(FVector2D(0.0f, 0.0f), FVector2D(0.0f, 0.0f)).IsUnderLocation(FVector2D(0.0f, 0.0f)));
}

TEST(PointerEvent, CursorDeltaIsTheMoveSinceTheLastPosition)
{
	// The current position comes first and the last one second: 105 - 100 = 5 and 40 - 50 = -10.
	const FPointerEvent Event(FVector2D(105.0f, 40.0f), FVector2D(100.0f, 50.0f), true);
	EXPECT_EQ(Event.GetCursorDelta(), FVector2D(5.0f, -10.0f));
	EXPECT_EQ(Event.GetScreenSpacePosition(), FVector2D(105.0f, 40.0f));
	EXPECT_EQ(Event.GetLastScreenSpacePosition(), FVector2D(100.0f, 50.0f));
	EXPECT_TRUE(Event.IsLeftMouseButtonDown());
	EXPECT_TRUE(FPointerEvent(FVector2D(3.0f, 3.0f), FVector2D(3.0f, 3.0f)).GetCursorDelta().IsZero());
}

TEST(Reply, HandledAndUnhandled)
{
	EXPECT_TRUE(FReply::Handled().IsEventHandled());
	EXPECT_FALSE(FReply::Unhandled().IsEventHandled());
}

// [SECTION] Reflection: the values and names other modules and content files rely on.

class SlateCoreReflection : public ::testing::Test
{
protected:
	void SetUp() override { ProcessNewlyLoadedUObjects(); }
};

TEST_F(SlateCoreReflection, EnumerationsHaveTheEngineValues)
{
	EXPECT_EQ((int32)ECheckBoxState::Unchecked, 0);
	EXPECT_EQ((int32)ECheckBoxState::Checked, 1);
	EXPECT_EQ((int32)ECheckBoxState::Undetermined, 2);
	EXPECT_EQ(sizeof(ECheckBoxState), 1u);
	EXPECT_EQ((int32)ESelectInfo::OnKeyPress, 0);
	EXPECT_EQ((int32)ESelectInfo::OnNavigation, 1);
	EXPECT_EQ((int32)ESelectInfo::OnMouseClick, 2);
	EXPECT_EQ((int32)ESelectInfo::Direct, 3);

	UEnum* CheckBoxState =
	    Cast<UEnum>(StaticFindObject(UEnum::StaticClass(), nullptr, TEXT("/Script/SlateCore.ECheckBoxState")));
	// Stops the test here, because the next line dereferences the result.
	ASSERT_NE(CheckBoxState, nullptr);
	EXPECT_EQ(CheckBoxState->GetValueByNameString(TEXT("Undetermined")), 2);
	UEnum* SelectInfo =
	    Cast<UEnum>(StaticFindObject(UEnum::StaticClass(), nullptr, TEXT("/Script/SlateCore.ESelectInfo")));
	ASSERT_NE(SelectInfo, nullptr);
	EXPECT_EQ(SelectInfo->GetNameStringByValue(2), FString(TEXT("OnMouseClick")));
}

TEST_F(SlateCoreReflection, MarginIsAStructWithItsFourSides)
{
	UScriptStruct* Struct = FMargin::StaticStruct();
	ASSERT_NE(Struct, nullptr);
	for (const TCHAR* Side : {TEXT("Left"), TEXT("Top"), TEXT("Right"), TEXT("Bottom")})
	{
		EXPECT_NE(Struct->FindPropertyByName(Side), nullptr) << TCHAR_TO_UTF8(Side);
	}
	const FMargin Margin(1.0f, 2.0f, 3.0f, 4.0f);
	const FFloatProperty* Right = CastField<FFloatProperty>(Struct->FindPropertyByName(TEXT("Right")));
	ASSERT_NE(Right, nullptr);
	// Reads the member through the reflected offset, so getting 3 shows that the property points
	// at the real Right field.
	EXPECT_EQ(Right->GetPropertyValue_InContainer(&Margin), 3.0f);
	// Opposite sides are summed: 1 + 3 across and 2 + 4 down.
	EXPECT_EQ(Margin.GetDesiredSize(), FVector2D(4.0f, 6.0f));
}
