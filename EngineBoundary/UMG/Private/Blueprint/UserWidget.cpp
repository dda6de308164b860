// User widgets: creation, construction and destruction, the viewport, animations and blueprint events.
#include "UObject/ObjectChangeNotes.h"
#include "Blueprint/UserWidget.h"

#include "Animation/UMGSequencePlayer.h"
#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "UObject/UnrealType.h"
#include "WidgetHierarchy.h"

// Creates user widgets, runs their construct and destruct cycle, places them on the game viewport,
// ticks them and plays their animations. The CreateWidgetInstance overloads pick an outer, a world
// and a player and meet in CreateInstanceInternal, which makes the object and calls Initialize
// once. Going on screen leads to ConditionalNativeConstruct and coming off to
// ConditionalNativeDestruct, with bConstructed keeping the two paired and gating TickWidget.
// Native handlers pass on to blueprint events found by name, whose parameters CallScriptFunction
// fills by type. Changes to state are reported through FObjectChangeNotes, and
// ActiveSequencePlayers holds the players that the animation methods and NativeTick share.
DEFINE_LOG_CATEGORY_STATIC(LogUserWidget, Log, All);

UUserWidget::UUserWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// As in the engine: a user widget takes pointer hits through its widgets, not on its own empty area.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

// [SECTION] Creation

UUserWidget* UUserWidget::CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass,
    FName WidgetName, UWorld* World, APlayerController* OwningPlayer)
{
	UClass* Class = *UserWidgetClass;
	if (!Class)
	{
		UE_LOG(LogUserWidget, Error, TEXT("CreateWidget was given no user widget class"));
		return nullptr;
	}
	// An abstract class is refused before NewObject is reached, so the caller gets a logged error
	// and null.
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUserWidget, Error, TEXT("Cannot create a widget of the abstract class %s"), *Class->GetName());
		return nullptr;
	}
	UUserWidget* Widget = NewObject<UUserWidget>(Outer, Class, WidgetName, RF_Transactional);
	if (!Widget)
	{
		return nullptr;
	}
	// World and player are stored before Initialize because that raises OnInitialized, whose
	// handlers may already ask for GetWorld or GetOwningPlayer.
	Widget->CachedWorld = World;
	Widget->OwningPlayerPrivate = OwningPlayer;
	Widget->Initialize();
	return Widget;
}

UUserWidget* UUserWidget::CreateWidgetInstance(
    UWidget& OwningWidget, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	// An owner that is itself a user widget is used directly; for any other widget the user widget
	// around it is looked up. It supplies the player and, when it has a tree, that tree becomes
	// the new widget's outer. Without either, the outer is OwningWidget.
	UUserWidget* OwningUserWidget = Cast<UUserWidget>(&OwningWidget);
	if (!OwningUserWidget)
	{
		OwningUserWidget = UMGPrivate::GetOwningUserWidget(&OwningWidget);
	}
	UObject* Outer = OwningUserWidget && OwningUserWidget->WidgetTree ? (UObject*)OwningUserWidget->WidgetTree
	                                                                  : (UObject*)&OwningWidget;
	return CreateInstanceInternal(Outer, UserWidgetClass, WidgetName, OwningWidget.GetWorld(),
	    OwningUserWidget ? OwningUserWidget->GetOwningPlayer() : nullptr);
}

UUserWidget* UUserWidget::CreateWidgetInstance(
    UWidgetTree& OwningWidgetTree, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	// Initialize makes a tree with its user widget as outer, so the cast finds the owner. For a
	// tree with another outer it gives null, and the new widget then starts without a stored
	// player.
	UUserWidget* OwningUserWidget = Cast<UUserWidget>(OwningWidgetTree.GetOuter());
	return CreateInstanceInternal(&OwningWidgetTree, UserWidgetClass, WidgetName, OwningWidgetTree.GetWorld(),
	    OwningUserWidget ? OwningUserWidget->GetOwningPlayer() : nullptr);
}

UUserWidget* UUserWidget::CreateWidgetInstance(
    APlayerController& OwnerPC, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UWorld* World = OwnerPC.GetWorld();
	// The game instance is preferred as outer; a controller without a world or game instance
	// becomes the outer itself.
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return CreateInstanceInternal(
	    GameInstance ? (UObject*)GameInstance : (UObject*)&OwnerPC, UserWidgetClass, WidgetName, World, &OwnerPC);
}

UUserWidget* UUserWidget::CreateWidgetInstance(
    UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	return CreateInstanceInternal(&GameInstance, UserWidgetClass, WidgetName, GameInstance.GetWorld(),
	    GameInstance.GetFirstLocalPlayerController());
}

UUserWidget* UUserWidget::CreateWidgetInstance(
    UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UGameInstance* GameInstance = World.GetGameInstance();
	return CreateInstanceInternal(GameInstance ? (UObject*)GameInstance : (UObject*)&World, UserWidgetClass, WidgetName,
	    &World, World.GetFirstPlayerController());
}

bool UUserWidget::Initialize()
{
	// Only the first call does the work and returns true. CreateInstanceInternal and
	// ConditionalNativeConstruct can therefore both ask for it without building the tree twice.
	if (bInitialized)
	{
		return false;
	}
	// Set before the steps below, so a call back into Initialize from the class setup or from an
	// OnInitialized handler returns at once instead of recursing.
	bInitialized = true;
	if (const UWidgetBlueprintGeneratedClass* BlueprintClass = Cast<UWidgetBlueprintGeneratedClass>(GetClass()))
	{
		BlueprintClass->InitializeWidget(this);
	}
	// Covers classes that are not widget blueprints, and a blueprint setup that left no tree. The
	// widget then has an empty tree of its own that code can put a root into.
	if (!WidgetTree)
	{
		WidgetTree = NewObject<UWidgetTree>(this, FName(TEXT("WidgetTree")), RF_Transient);
	}
	FObjectChangeNotes::NoteStructureChanged(this);
	FObjectChangeNotes::NoteChanged(this);
	// Last, so handlers find the tree in place and both change notes already made.
	NativeOnInitialized();
	return true;
}

UWorld* UUserWidget::GetWorld() const
{
	if (UWorld* World = CachedWorld.Get())
	{
		return World;
	}
	// A class default object belongs to no game, so the search stops here instead of going on to
	// its outer.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	// Widgets nested in a tree find their world this way when none was cached: each outer is asked
	// in turn.
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

APlayerController* UUserWidget::GetOwningPlayer() const
{
	// The stored player wins while it still exists; after that, or when none was given, the
	// world's first controller stands in, so the answer can change during the widget's life.
	if (APlayerController* Player = OwningPlayerPrivate.Get())
	{
		return Player;
	}
	UWorld* World = GetWorld();
	return World ? World->GetFirstPlayerController() : nullptr;
}

UGameInstance* UUserWidget::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const
{
	return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr;
}

UWidget* UUserWidget::GetRootWidget() const
{
	return WidgetTree ? WidgetTree->RootWidget : nullptr;
}

// [SECTION] Construction, destruction and the viewport

void UUserWidget::ForEachNestedUserWidget(TFunction<void(UUserWidget*)> Callback) const
{
	// The walk starts at the root widget, not at this one, so the construct and destruct recursion
	// goes downwards only. A widget without a root has nothing to visit.
	if (UWidget* Root = GetRootWidget())
	{
		UMGPrivate::ForEachUserWidgetInSubtree(Root, Callback);
	}
}

void UUserWidget::ConditionalNativeConstruct()
{
	// A widget that was not made through CreateInstanceInternal may arrive here uninitialized; its
	// tree must exist before the nested widgets are visited.
	if (!bInitialized)
	{
		Initialize();
	}
	if (bConstructed)
	{
		return;
	}
	// Nested widgets are built first, as the engine builds a tree's Slate widgets before the owner's.
	ForEachNestedUserWidget([](UUserWidget* Nested) { Nested->ConditionalNativeConstruct(); });
	// Set before the events are raised, so a Construct handler that leads back here does not raise
	// them a second time.
	bConstructed = true;
	FObjectChangeNotes::NoteChanged(this);
	NativePreConstruct();
	NativeConstruct();
}

void UUserWidget::ConditionalNativeDestruct()
{
	if (!bConstructed)
	{
		return;
	}
	// Cleared first, so a Destruct handler that removes the widget again ends at the check above.
	// The order mirrors construction: this widget's event comes before those of its nested
	// widgets, which are still constructed while it runs.
	bConstructed = false;
	FObjectChangeNotes::NoteChanged(this);
	NativeDestruct();
	ForEachNestedUserWidget([](UUserWidget* Nested) { Nested->ConditionalNativeDestruct(); });
}

bool UUserWidget::IsInViewport() const
{
	return GEngine && GEngine->GameViewport && GEngine->GameViewport->HasViewportWidgetContent(this);
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	// Each refusal below logs and returns before anything has changed, so a widget is either on
	// the viewport or in a panel, and a second call does not raise Construct again.
	UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport : nullptr;
	if (!Viewport)
	{
		UE_LOG(LogUserWidget, Error, TEXT("%s cannot be added to the viewport: the game has no viewport"), *GetName());
		return;
	}
	if (IsInViewport())
	{
		UE_LOG(LogUserWidget, Warning, TEXT("%s is already on the viewport"), *GetName());
		return;
	}
	if (GetParent())
	{
		UE_LOG(LogUserWidget, Warning, TEXT("%s is already in a panel; it is not added to the viewport"), *GetName());
		return;
	}
	// User widgets sit 10 above the z-order asked for, over what the engine itself puts on the viewport.
	Viewport->AddViewportWidgetContent(this, ZOrder + 10);
	// Comes after the viewport has been given the widget, so Construct handlers run with it
	// already placed.
	ConditionalNativeConstruct();
}

void UUserWidget::SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale)
{
	// Left and Top hold the position, Right and Bottom the size, so this and
	// SetDesiredSizeInViewport can be called in either order. Both also reset the anchors to the
	// top-left corner: SetAnchorsInViewport has to come after them to last.
	ViewportOffsets.Left = Position.X;
	ViewportOffsets.Top = Position.Y;
	ViewportAnchors = FAnchors(0.0f, 0.0f);
}

void UUserWidget::SetDesiredSizeInViewport(FVector2D Size)
{
	ViewportOffsets.Right = Size.X;
	ViewportOffsets.Bottom = Size.Y;
	ViewportAnchors = FAnchors(0.0f, 0.0f);
}

void UUserWidget::SetAnchorsInViewport(FAnchors Anchors)
{
	ViewportAnchors = Anchors;
}

void UUserWidget::SetAlignmentInViewport(FVector2D Alignment)
{
	ViewportAlignment = Alignment;
}

FMargin UUserWidget::GetFullScreenOffset() const
{
	FMargin Offsets = ViewportOffsets;
	// Placed but not sized: the widget is as large as it asks to be.
	if (Offsets.Right == 0.0f && Offsets.Bottom == 0.0f && !ViewportAnchors.IsStretchedHorizontal() &&
	    !ViewportAnchors.IsStretchedVertical())
	{
		// For example, a widget placed at (100, 50) with no size set and a desired size of 200 x
		// 40 yields the offsets 100, 50, 200, 40. If either Right or Bottom is set, or an axis is
		// stretched, the stored offsets are returned untouched. ViewportOffsets itself is not
		// written, so a later change of the desired size is followed.
		const FVector2D Desired = GetDesiredSize();
		Offsets.Right = Desired.X;
		Offsets.Bottom = Desired.Y;
	}
	return Offsets;
}

void UUserWidget::RemoveFromViewport()
{
	RemoveFromParent();
}

void UUserWidget::RemoveFromParent()
{
	// IsInViewport is true only when GEngine and its GameViewport exist, which is why they are
	// used below without another check.
	if (IsInViewport())
	{
		GEngine->GameViewport->RemoveViewportWidgetContent(this);
		// Runs once the viewport has let go of the widget, so a Destruct handler that calls
		// RemoveFromParent again does not come back into this branch.
		ConditionalNativeDestruct();
		return;
	}
	// Out of a panel: the panel runs the destruction when it was on screen.
	Super::RemoveFromParent();
}

void UUserWidget::BeginDestroy()
{
	// A widget the collector frees is off every screen; its players stop with it.
	ActiveSequencePlayers.Empty();
	Super::BeginDestroy();
}

// [SECTION] Native events and the blueprint events they raise

void UUserWidget::CallScriptEvent(
    const TCHAR* EventName, const FGeometry* Geometry, const FPointerEvent* PointerEvent, float DeltaTime)
{
	// A class that does not define the event is the normal case and passes without a log entry.
	UFunction* Function = GetClass() ? GetClass()->FindFunctionByName(FName(EventName)) : nullptr;
	if (Function)
	{
		CallScriptFunction(*Function, EventName, Geometry, PointerEvent, DeltaTime);
	}
}

void UUserWidget::CallScriptFunction(UFunction& Function, const TCHAR* EventName, const FGeometry* Geometry,
    const FPointerEvent* PointerEvent, float DeltaTime)
{
	// The parameter struct is laid out by the function's own properties; geometry, pointer event and
	// frame time are the only values these events carry.
	const TArray<FProperty*>& Properties = Function.GetOwnProperties();
	// At least one byte is allocated, so an event without parameters still gets a valid block to
	// pass on and free.
	void* Parms = FMemory::MallocZeroed((SIZE_T)FMath::Max<int32>(Function.ParmsSize, 1), 16);
	bool bSignatureKnown = true;
	for (FProperty* Property : Properties)
	{
		// Zeroed memory is not enough for every type, so each property, the return value included,
		// is initialized before anything is assigned to it. The loop at the end destroys the same
		// set.
		Property->InitializeValue(Property->ContainerPtrToValuePtr<void>(Parms));
	}
	for (FProperty* Property : Properties)
	{
		// The return value is an output of the event, so it needs no input and does not count
		// against the signature.
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		void* Value = Property->ContainerPtrToValuePtr<void>(Parms);
		// Values are matched by type, not by name or position: a Tick with a geometry and a float
		// gets MyGeometry and the frame time. A struct the caller passed as null does not match,
		// so OnMouseLeave, raised without a geometry, is not called if it declares one.
		const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
		if (StructProperty && Geometry && StructProperty->Struct == FGeometry::StaticStruct())
		{
			*(FGeometry*)Value = *Geometry;
		}
		else if (StructProperty && PointerEvent && StructProperty->Struct == FPointerEvent::StaticStruct())
		{
			*(FPointerEvent*)Value = *PointerEvent;
		}
		else if (CastField<FFloatProperty>(Property))
		{
			*(float*)Value = DeltaTime;
		}
		else
		{
			// One unmatched parameter is enough to withhold the call, as the event would otherwise
			// run with a value nobody supplied. The loop still finishes, which is harmless because
			// the block is destroyed either way.
			bSignatureKnown = false;
		}
	}
	if (bSignatureKnown)
	{
		ProcessEvent(&Function, Parms);
	}
	else
	{
		UE_LOG(LogUserWidget, Warning, TEXT("%s.%s has parameters the event does not carry; it is not called"),
		    *GetClass()->GetName(), EventName);
	}
	// Also runs when the event was not called, since every property was initialized above;
	// skipping it would leak what strings or arrays in the block own.
	for (FProperty* Property : Properties)
	{
		Property->DestroyValue(Property->ContainerPtrToValuePtr<void>(Parms));
	}
	FMemory::Free(Parms);
}

void UUserWidget::NativeOnInitialized()
{
	CallScriptEvent(TEXT("OnInitialized"), nullptr, nullptr, 0.0f);
}

void UUserWidget::NativePreConstruct()
{
	CallScriptEvent(TEXT("PreConstruct"), nullptr, nullptr, 0.0f);
}

void UUserWidget::NativeConstruct()
{
	CallScriptEvent(TEXT("Construct"), nullptr, nullptr, 0.0f);
}

void UUserWidget::NativeDestruct()
{
	CallScriptEvent(TEXT("Destruct"), nullptr, nullptr, 0.0f);
}

void UUserWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	// Players may start or stop others while they tick: tick a snapshot.
	const TArray<UUMGSequencePlayer*> Players = ActiveSequencePlayers;
	for (UUMGSequencePlayer* Player : Players)
	{
		// The snapshot can hold a player that an earlier one's tick has since invalidated.
		if (IsValid(Player))
		{
			Player->Tick(InDeltaTime);
		}
	}
	// The event is looked up by name once per widget, not on each frame. The flag is needed
	// besides the pointer because null is a valid result: the class has no Tick event.
	if (!bScriptTickEventLooked)
	{
		ScriptTickEvent = GetClass() ? GetClass()->FindFunctionByName(FName(TEXT("Tick"))) : nullptr;
		bScriptTickEventLooked = true;
	}
	if (ScriptTickEvent)
	{
		CallScriptFunction(*ScriptTickEvent, TEXT("Tick"), &MyGeometry, nullptr, InDeltaTime);
	}
}

FReply UUserWidget::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	CallScriptEvent(TEXT("OnMouseMove"), &InGeometry, &InMouseEvent, 0.0f);
	// Unhandled whatever the blueprint event did, so the move goes on up the widget path; the
	// event's return value is not read back. The two button handlers answer the same way.
	return FReply::Unhandled();
}

void UUserWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	CallScriptEvent(TEXT("OnMouseEnter"), &InGeometry, &InMouseEvent, 0.0f);
}

void UUserWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	CallScriptEvent(TEXT("OnMouseLeave"), nullptr, &InMouseEvent, 0.0f);
}

FReply UUserWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	CallScriptEvent(TEXT("OnMouseButtonDown"), &InGeometry, &InMouseEvent, 0.0f);
	return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	CallScriptEvent(TEXT("OnMouseButtonUp"), &InGeometry, &InMouseEvent, 0.0f);
	return FReply::Unhandled();
}

FReply UUserWidget::SlateOnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return NativeOnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply UUserWidget::SlateOnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return NativeOnMouseButtonUp(MyGeometry, MouseEvent);
}

FReply UUserWidget::SlateOnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return NativeOnMouseMove(MyGeometry, MouseEvent);
}

void UUserWidget::SlateOnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	NativeOnMouseEnter(MyGeometry, MouseEvent);
}

void UUserWidget::SlateOnMouseLeave(const FPointerEvent& MouseEvent)
{
	NativeOnMouseLeave(MouseEvent);
}

void UUserWidget::TickWidget(const FGeometry& MyGeometry, float InDeltaTime)
{
	// A widget not yet constructed, or already destructed, gets neither Tick events nor animation
	// progress.
	if (!bConstructed)
	{
		return;
	}
	FObjectChangeNotes::NoteChanged(this);
	// The comparison below only serves the engine's idle tracking, so without it the tick runs
	// directly and saves the copy.
	if (!GEngine || !GEngine->IsTrackingIdle())
	{
		NativeTick(MyGeometry, InDeltaTime);
		return;
	}
	// A derived class's native members are out of the engine's sight (a countdown, say): a tick that moved
	// them may move them again on the next frame, with no input and nothing else to tell.
	// They begin right after this class's last member, which may be inside sizeof(UUserWidget).
	const uint8* const Own = reinterpret_cast<const uint8*>(&bScriptTickEventLooked) + sizeof(bScriptTickEventLooked);
	// The range ends at the size of the actual class. If the last member ended at byte 600 and the
	// class were 640 bytes, 40 bytes would be compared. bScriptTickEventLooked must stay the last
	// member: one declared after it would be taken for a derived class's. ScriptTickEvent, which
	// the first tick fills in, has to stay outside the range too.
	const uint8* const End = reinterpret_cast<const uint8*>(this) + (GetClass() ? GetClass()->GetPropertiesSize() : 0);
	TArray<uint8> Before;
	// When the class adds nothing past this point the length is 0, and the comparison after the
	// tick finds no difference.
	Before.Append(Own, End > Own ? (int32)(End - Own) : 0);
	NativeTick(MyGeometry, InDeltaTime);
	// Asked after the tick, so an animation that ended during it no longer keeps frames coming,
	// while one started by a Tick handler does. The bytes are compared as they lie in the object,
	// so a change in memory a member merely points to does not show.
	if (IsAnyAnimationPlaying() || FMemory::Memcmp(Before.GetData(), Own, (SIZE_T)Before.Num()) != 0)
	{
		GEngine->NoteFrameBusy();
	}
}

// [SECTION] Layout

FVector2D UUserWidget::GetDesiredSize() const
{
	const UWidget* Root = GetRootWidget();
	return Root ? Root->GetDesiredSize() : FVector2D(0.0f, 0.0f);
}

void UUserWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedUWidget>& OutChildren) const
{
	if (UWidget* Root = GetRootWidget())
	{
		// The root gets the whole area: for a widget of 300 x 200 local units, a child at (0, 0)
		// with 300 x 200 and the same scale. Further layout is up to the root.
		OutChildren.Add({Root, AllottedGeometry.MakeChild(FVector2D(0.0f, 0.0f), AllottedGeometry.GetLocalSize())});
	}
}

// [SECTION] Animations

UUMGSequencePlayer* UUserWidget::GetSequencePlayer(const UWidgetAnimation* InAnimation) const
{
	for (UUMGSequencePlayer* Player : ActiveSequencePlayers)
	{
		// PlayAnimation adds a player only when this search finds none, so there is at most one
		// per animation and the first match is the only one.
		if (Player && Player->GetAnimation() == InAnimation)
		{
			return Player;
		}
	}
	return nullptr;
}

UUMGSequencePlayer* UUserWidget::PlayAnimation(UWidgetAnimation* InAnimation, float StartAtTime, int32 NumLoopsToPlay,
    EUMGSequencePlayMode::Type PlayMode, float PlaybackSpeed, bool bRestoreState)
{
	if (!InAnimation)
	{
		return nullptr;
	}
	// Playing an animation that already has a player restarts that player with the new settings
	// rather than running two that write the same properties.
	UUMGSequencePlayer* Player = GetSequencePlayer(InAnimation);
	if (!Player)
	{
		Player = NewObject<UUMGSequencePlayer>(this, NAME_None, RF_Transient);
		// Ties the player to its animation and this widget before it joins the list, where
		// GetSequencePlayer compares by animation.
		Player->InitSequencePlayer(*InAnimation, *this);
		ActiveSequencePlayers.Add(Player);
	}
	Player->Play(StartAtTime, NumLoopsToPlay, PlayMode, PlaybackSpeed, bRestoreState);
	FObjectChangeNotes::NoteChanged(this);
	return Player;
}

UUMGSequencePlayer* UUserWidget::PlayAnimationForward(
    UWidgetAnimation* InAnimation, float PlaybackSpeed, bool bRestoreState)
{
	// One loop from time 0. The reverse variant passes the same start time and leaves the
	// direction to the play mode.
	return PlayAnimation(InAnimation, 0.0f, 1, EUMGSequencePlayMode::Forward, PlaybackSpeed, bRestoreState);
}

UUMGSequencePlayer* UUserWidget::PlayAnimationReverse(
    UWidgetAnimation* InAnimation, float PlaybackSpeed, bool bRestoreState)
{
	return PlayAnimation(InAnimation, 0.0f, 1, EUMGSequencePlayMode::Reverse, PlaybackSpeed, bRestoreState);
}

void UUserWidget::StopAnimation(const UWidgetAnimation* InAnimation)
{
	if (UUMGSequencePlayer* Player = GetSequencePlayer(InAnimation))
	{
		Player->Stop();
		FObjectChangeNotes::NoteChanged(this);
	}
}

void UUserWidget::StopAllAnimations()
{
	for (UUMGSequencePlayer* Player : ActiveSequencePlayers)
	{
		if (Player)
		{
			Player->Stop();
		}
	}
	FObjectChangeNotes::NoteChanged(this);
}

float UUserWidget::PauseAnimation(const UWidgetAnimation* InAnimation)
{
	UUMGSequencePlayer* Player = GetSequencePlayer(InAnimation);
	if (!Player)
	{
		// Also what an animation paused at its very start returns, so 0 alone does not tell
		// whether there was a player.
		return 0.0f;
	}
	Player->Pause();
	FObjectChangeNotes::NoteChanged(this);
	// The time where it stopped, which a caller can hand to PlayAnimation as StartAtTime to go on
	// from there.
	return Player->GetCurrentTime();
}

bool UUserWidget::IsAnimationPlaying(const UWidgetAnimation* InAnimation) const
{
	const UUMGSequencePlayer* Player = GetSequencePlayer(InAnimation);
	// Having a player is not enough: a paused one is still in the list but does not count as
	// playing.
	return Player && Player->GetPlaybackStatus() == EMovieScenePlayerStatus::Playing;
}

bool UUserWidget::IsAnyAnimationPlaying() const
{
	for (UUMGSequencePlayer* Player : ActiveSequencePlayers)
	{
		if (Player && Player->GetPlaybackStatus() == EMovieScenePlayerStatus::Playing)
		{
			return true;
		}
	}
	return false;
}

float UUserWidget::GetAnimationCurrentTime(const UWidgetAnimation* InAnimation) const
{
	const UUMGSequencePlayer* Player = GetSequencePlayer(InAnimation);
	return Player ? Player->GetCurrentTime() : 0.0f;
}
