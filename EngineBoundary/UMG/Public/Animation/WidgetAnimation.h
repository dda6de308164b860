// A widget blueprint's animation: keyed float properties of named widgets over time.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "WidgetAnimation.generated.h"

class UUserWidget;
class UWidget;

/** One key of a track: at Time seconds the property has Value; values between keys are linear. */
struct FWidgetAnimationKey
{
	float Time = 0.0f;
	float Value = 0.0f;
};

/**
 * Boundary: the keys of one float property of one widget of the tree (an empty WidgetName is the user widget
 * itself). The boundary's stand-in for the engine's movie scene tracks, exported with the class that holds it.
 */
struct UMG_API FWidgetAnimationTrack
{
	FName WidgetName;
	FName PropertyName;
	TArray<FWidgetAnimationKey> Keys;

	/** The value at Time: the first key's before it, the last key's after it, linear between. */
	float Evaluate(float Time) const;
};

UCLASS()
class UMG_API UWidgetAnimation : public UObject
{
	GENERATED_BODY()

public:
	float GetStartTime() const { return StartTime; }
	float GetEndTime() const { return EndTime; }
	/** The name the animation has in its blueprint ("OpenBar"); the object is named "OpenBar_INST". */
	const FString& GetDisplayLabel() const { return DisplayLabel; }

	const TArray<FWidgetAnimationTrack>& GetTracks() const { return Tracks; }

	/** Sets every animated property of Widget's tree to its value at Time. */
	void Evaluate(UUserWidget* Widget, float Time) const;

	/** Boundary: the blueprint loader fills these. */
	void SetRange(float InStartTime, float InEndTime)
	{
		StartTime = InStartTime;
		EndTime = InEndTime;
	}
	void SetDisplayLabel(const FString& InLabel) { DisplayLabel = InLabel; }
	void AddTrack(const FWidgetAnimationTrack& Track) { Tracks.Add(Track); }

private:
	UPROPERTY()
	float StartTime = 0.0f;

	UPROPERTY()
	float EndTime = 0.0f;

	UPROPERTY()
	FString DisplayLabel;

	TArray<FWidgetAnimationTrack> Tracks;
};
