// Golden-test input: reflected functions with each parameter kind, access and flag.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Gallery/GalleryTypes.h"
#include "Types/SlateEnums.h"
#include "FunctionZoo.generated.h"

class UWidget;

UCLASS()
class GALLERY_API UFunctionZoo : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Zoo")
	void TakeValues(bool bOn, int32 Count, float Ratio, FString Text, FName Id, FText Caption);

	// A const reference counts as an input to the reflection, while the three non-const references
	// are out parameters, so their order and constness shape the Blueprint node.
	UFUNCTION(BlueprintCallable, Category = "Zoo")
	void TakeReferences(const FString& InText, FString& OutText, bool& bOutFlag, int32& OutCount);

	UFUNCTION(BlueprintPure, Category = "Zoo")
	FString Describe(const FFrameInfo& Frame, FTimespan Start) const;

	UFUNCTION(BlueprintCallable, Category = "Zoo")
	static UWidget* FindWidget(UObject* Outer, TSubclassOf<UWidget> Class, const UObject* Hint);

	UFUNCTION()
	void TakeEnums(EFrameFit Fit, ESelectInfo::Type Select, TEnumAsByte<EGalleryMode::Type> Mode, EGalleryLayer Layer);

	// The namespaced enum has no fixed underlying type, so a reference to it goes through
	// TEnumAsByte, which pins the storage to one byte.
	UFUNCTION()
	void TakeEnumReferences(EFrameFit& OutFit, TEnumAsByte<EGalleryMode::Type>& OutMode);

	UFUNCTION()
	void TakeArrays(TArray<int32> Values, const TArray<FString>& Names, TArray<UWidget*>& OutWidgets);

	// A call without arguments passes 2 and "None".
	UFUNCTION(BlueprintCallable, Category = "Zoo")
	int32 WithDefaults(int32 Count = 2, const FString& Name = TEXT("None"));

	UFUNCTION()
	void TakeStructReference(FFrameInfo& InOutFrame, TWeakObjectPtr<UObject> Target);

	UFUNCTION()
	EGalleryMode::Type GetMode() const { return EGalleryMode::Browse; }

	// Takes no hand-written C++ body: the generated one forwards the call to the Blueprint's
	// event.
	UFUNCTION(BlueprintImplementableEvent, Category = "Zoo")
	int32 OnScore(const FString& Who, float& InOutScore);

	// The native body belongs in OnReset_Implementation, since OnReset itself is generated and
	// dispatches to a Blueprint override first.
	UFUNCTION(BlueprintNativeEvent)
	void OnReset(bool bHard);

protected:
	UFUNCTION()
	void ProtectedHandler();

private:
	UFUNCTION()
	void PrivateHandler(int64 Ticks);

	// CustomThunk stops the thunk from being generated, so the class declares its own below, named
	// exec plus the function's name.
	UFUNCTION(CustomThunk)
	void HandWritten(int32 Value);
	DECLARE_FUNCTION(execHandWritten);
};
