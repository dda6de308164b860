// The animations of a widget blueprint: checked from its file, then made as objects of its class.
#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprintLoading.h"

using namespace UMGPrivate;

// [SECTION] Checking

namespace
{
	// Checks the JSON and turns it into plain parsed data without creating objects. A fault is
	// reported and parsing goes on where it can, so one load shows many faults at once. The class,
	// widget list and context are borrowed and must outlive the parser.
	struct FAnimationParser
	{
		UClass* ParentClass;
		const TArray<TPair<FName, UClass*>>& Widgets;
		FContentLoadContext& Context;
		// Turns false at the first fault and is never set back; it becomes the result of
		// ParseAnimations.
		bool bOk = true;

		void Error(const FString& Message)
		{
			Context.Error(Message);
			bOk = false;
		}

		/** Keys as [time, value] pairs, in time order; LastKeyTime follows every key taken. */
		bool ParseKeys(
		    const nlohmann::json& Keys, const FString& TrackWhere, FWidgetAnimationTrack& Track, float& LastKeyTime)
		{
			bool bKeysOk = Keys.is_array() && !Keys.empty();
			for (size_t KeyIndex = 0; bKeysOk && KeyIndex < Keys.size(); ++KeyIndex)
			{
				const nlohmann::json& Key = Keys[KeyIndex];
				if (!Key.is_array() || Key.size() != 2 || !Key[0].is_number() || !Key[1].is_number())
				{
					bKeysOk = false;
					break;
				}
				FWidgetAnimationKey ParsedKey;
				ParsedKey.Time = Key[0].get<float>();
				ParsedKey.Value = Key[1].get<float>();
				// Playback searches the keys in order and relies on this check. Equal times are
				// allowed and make a step; [[0, 0], [1, 5], [0.5, 2]] is refused at its third key.
				if (ParsedKey.Time < 0.0f || (Track.Keys.Num() > 0 && ParsedKey.Time < Track.Keys.Last().Time))
				{
					Error(TrackWhere + TEXT(": key times must be 0 or more and never decrease"));
					bKeysOk = false;
					break;
				}
				Track.Keys.Add(ParsedKey);
				LastKeyTime = FMath::Max(LastKeyTime, ParsedKey.Time);
			}
			if (!bKeysOk)
			{
				if (Track.Keys.Num() == 0 || Keys.is_array())
				{
					Error(TrackWhere + TEXT(": \"Keys\" must be a non-empty array of [time, value] pairs"));
				}
				return false;
			}
			return true;
		}

		/** One track; false when it is left out of the animation. */
		bool ParseTrack(const nlohmann::json& TrackJson, const FString& TrackWhere, FWidgetAnimationTrack& Track,
		    float& LastKeyTime)
		{
			// Presence is tested before each lookup, because reading a missing key from a const
			// JSON object is undefined behaviour.
			if (!TrackJson.is_object() || !TrackJson.contains("Property") || !TrackJson["Property"].is_string() ||
			    !TrackJson.contains("Keys"))
			{
				Error(TrackWhere + TEXT(": a track is an object with \"Property\" and \"Keys\" (and \"Widget\")"));
				return false;
			}
			// Without a widget name, or with an empty one, the track animates the user widget
			// itself. WidgetName then stays None, which playback reads the same way.
			UClass* TargetClass = ParentClass;
			if (TrackJson.contains("Widget"))
			{
				if (!TrackJson["Widget"].is_string())
				{
					Error(TrackWhere + TEXT(": \"Widget\" must be a widget name"));
					return false;
				}
				const FString WidgetName = Utf8(TrackJson["Widget"].get<std::string>());
				if (!WidgetName.IsEmpty())
				{
					Track.WidgetName = FName(*WidgetName);
					TargetClass = FindWidgetClass(Widgets, Track.WidgetName);
					if (!TargetClass)
					{
						Error(
						    FString::Printf(TEXT("%s: no widget \"%s\" in the widget tree"), *TrackWhere, *WidgetName));
						return false;
					}
				}
			}
			const FString PropertyName = Utf8(TrackJson["Property"].get<std::string>());
			Track.PropertyName = FName(*PropertyName);
			// Playback looks for the same kind of property and silently skips a track that has
			// none, so a misspelled name or an integer property has to be reported here.
			if (!CastField<FFloatProperty>(TargetClass->FindPropertyByName(Track.PropertyName)))
			{
				Error(FString::Printf(TEXT("%s: %s has no float property \"%s\" to animate"), *TrackWhere,
				    *TargetClass->GetName(), *PropertyName));
				return false;
			}
			return ParseKeys(TrackJson["Keys"], TrackWhere, Track, LastKeyTime);
		}

		/** The animation at Index of the array, added to OutAnimations unless it is left out. */
		void ParseAnimation(const nlohmann::json& Entry, size_t Index, TArray<FParsedAnimation>& OutAnimations)
		{
			// Messages use the index until the name is known to be valid, and the name from then
			// on.
			const FString Where = FString::Printf(TEXT("animation %d"), (int32)Index);
			if (!Entry.is_object() || !Entry.contains("Name") || !Entry["Name"].is_string() ||
			    Entry["Name"].get<std::string>().empty())
			{
				Error(Where + TEXT(": an animation is an object with a \"Name\" string"));
				return;
			}
			FParsedAnimation Animation;
			Animation.Name = Utf8(Entry["Name"].get<std::string>());
			const FString Here = FString::Printf(TEXT("animation \"%s\""), *Animation.Name);
			for (auto It = Entry.begin(); It != Entry.end(); ++It)
			{
				if (It.key() != "Name" && It.key() != "Length" && It.key() != "Tracks")
				{
					// An unknown field does not end the parsing of this animation, but it still
					// makes the whole load fail, so a misspelling such as "Lenght" is not passed
					// over.
					Error(FString::Printf(TEXT("%s: unknown field \"%s\" (an animation has Name, Length, Tracks)"),
					    *Here, *Utf8(It.key())));
				}
			}
			// This comparison minds case: "Fade" and "fade" both pass, and CreateAnimations finds
			// a place for each.
			if (OutAnimations.ContainsByPredicate(
			        [&Animation](const FParsedAnimation& Other) { return Other.Name.Equals(Animation.Name); }))
			{
				Error(Here + TEXT(": another animation has this name"));
				return;
			}
			float LastKeyTime = 0.0f;
			if (Entry.contains("Tracks"))
			{
				const nlohmann::json& Tracks = Entry["Tracks"];
				if (!Tracks.is_array())
				{
					Error(Here + TEXT(": \"Tracks\" must be an array"));
					return;
				}
				// A track with a fault is left out and the next one is still checked.
				for (size_t TrackIndex = 0; TrackIndex < Tracks.size(); ++TrackIndex)
				{
					FWidgetAnimationTrack Track;
					if (ParseTrack(Tracks[TrackIndex], FString::Printf(TEXT("%s, track %d"), *Here, (int32)TrackIndex),
					        Track, LastKeyTime))
					{
						Animation.Tracks.Add(Track);
					}
				}
			}
			// By default the animation ends at its latest key: tracks ending at 0.5 and 1.2 give
			// 1.2. With neither keys nor "Length" it is 0, and the player finishes on its first
			// tick.
			Animation.Length = LastKeyTime;
			if (Entry.contains("Length"))
			{
				if (!Entry["Length"].is_number() || Entry["Length"].get<float>() < 0.0f)
				{
					Error(Here + TEXT(": \"Length\" must be a number of seconds, 0 or more"));
					return;
				}
				// A given length replaces the default even when it is shorter. With length 1 and a
				// key at 2, play ends at 1, partway towards that key.
				Animation.Length = Entry["Length"].get<float>();
			}
			OutAnimations.Add(Animation);
		}
	};
}

bool UMGPrivate::ParseAnimations(const nlohmann::json& Json, UClass* ParentClass,
    const TArray<TPair<FName, UClass*>>& Widgets, FContentLoadContext& Context, TArray<FParsedAnimation>& OutAnimations)
{
	FAnimationParser Parser{ParentClass, Widgets, Context};
	if (!Json.is_array())
	{
		Parser.Error(FString::Printf(TEXT("\"Animations\" must be an array, not %s"), *JsonTypeName(Json)));
		return false;
	}
	for (size_t Index = 0; Index < Json.size(); ++Index)
	{
		Parser.ParseAnimation(Json[Index], Index, OutAnimations);
	}
	// OutAnimations may hold entries even when this is false, so the caller must go by the result
	// and not by the array.
	return Parser.bOk;
}

// [SECTION] Making them

bool UMGPrivate::CreateAnimations(
    UWidgetBlueprintGeneratedClass* Class, const TArray<FParsedAnimation>& Animations, FContentLoadContext& Context)
{
	for (const FParsedAnimation& Parsed : Animations)
	{
		// "Fade" becomes the object Fade_INST; the display label set below keeps the name as
		// written in the file.
		const FName ObjectName(*(Parsed.Name + TEXT("_INST")));
		// Object names ignore case: an animation whose name differs from an earlier one only in case
		// lives in the package instead, so both keep their names.
		UObject* Outer = StaticFindObjectFast(nullptr, Class, ObjectName) ? (UObject*)Context.Package : (UObject*)Class;
		// There are two places for names that differ only in case. Of "Fade", "fade" and "FADE",
		// the first goes in the class, the second in the package, and the third is refused.
		if (StaticFindObjectFast(nullptr, Outer, ObjectName))
		{
			Context.Error(FString::Printf(TEXT("animation \"%s\": too many animations share this name"), *Parsed.Name));
			return false;
		}
		UWidgetAnimation* Animation = NewObject<UWidgetAnimation>(Outer, ObjectName, RF_Public);
		Animation->SetDisplayLabel(Parsed.Name);
		// Ranges begin at 0, so times in the keys are also times from the start of the animation.
		Animation->SetRange(0.0f, Parsed.Length);
		for (const FWidgetAnimationTrack& Track : Parsed.Tracks)
		{
			Animation->AddTrack(Track);
		}
		Class->Animations.Add(Animation);
	}
	return true;
}
