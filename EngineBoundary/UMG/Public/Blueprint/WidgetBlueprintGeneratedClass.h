// The class a widget blueprint compiles to: it builds each instance's widget tree and owns the
// blueprint's own animations (not its parent blueprint's).
#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "WidgetBlueprintGeneratedClass.generated.h"

class UUserWidget;
class UWidgetAnimation;
struct FWidgetBlueprintDesign;

UCLASS()
class UMG_API UWidgetBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	GENERATED_BODY()

public:
	/** This blueprint's animations, named "<Name>_INST"; a parent blueprint's are in the parent class. */
	UPROPERTY()
	TArray<UWidgetAnimation*> Animations;

	/** Builds Widget's tree from the design (this class's, or the nearest parent blueprint's) and binds its widgets. */
	void InitializeWidget(UUserWidget* Widget) const;
	/** True when this class or a parent blueprint class has a widget tree. */
	bool HasWidgetTree() const;

	/** Boundary: the layout the blueprint loader compiled. */
	void SetDesign(TSharedPtr<const FWidgetBlueprintDesign> InDesign) { Design = InDesign; }
	const FWidgetBlueprintDesign* GetDesign() const { return Design.get(); }

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	TSharedPtr<const FWidgetBlueprintDesign> Design;
};
