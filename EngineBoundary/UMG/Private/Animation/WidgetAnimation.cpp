#include "Animation/WidgetAnimation.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "UObject/ObjectChangeNotes.h"
#include "UObject/UnrealType.h"

float FWidgetAnimationTrack::Evaluate(float Time) const
{
	if (Keys.Num() == 0)
	{
		return 0.0f;
	}
	if (Time <= Keys[0].Time)
	{
		return Keys[0].Value;
	}
	// A key's own time takes the key's value exactly (Alpha 0 of the segment it starts, or the last
	// key): an animation that ends on 0.35 leaves 0.35, not a lerp's rounding of it.
	for (int32 Index = 1; Index < Keys.Num(); ++Index)
	{
		const FWidgetAnimationKey& Before = Keys[Index - 1];
		const FWidgetAnimationKey& After = Keys[Index];
		if (Time < After.Time)
		{
			const float Span = After.Time - Before.Time;
			const float Alpha = Span > 0.0f ? (Time - Before.Time) / Span : 1.0f;
			return FMath::Lerp(Before.Value, After.Value, Alpha);
		}
	}
	return Keys.Last().Value;
}

void UWidgetAnimation::Evaluate(UUserWidget* Widget, float Time) const
{
	if (!Widget)
	{
		return;
	}
	for (const FWidgetAnimationTrack& Track : Tracks)
	{
		UObject* Target =
		    Track.WidgetName.IsNone() ? (UObject*)Widget : (UObject*)Widget->GetWidgetFromName(Track.WidgetName);
		if (!Target)
		{
			continue;
		}
		// The loader checked the property against the design; a widget changed since then is skipped.
		if (FFloatProperty* Property =
		        CastField<FFloatProperty>(Target->GetClass()->FindPropertyByName(Track.PropertyName)))
		{
			// This writes the property's memory without going through a setter, so the change is
			// noted by hand.
			Property->SetPropertyValue_InContainer(Target, Track.Evaluate(Time));
			FObjectChangeNotes::NoteChanged(Target);
		}
	}
}
