#include "UI_TutoriaSystem.h"
#include "Animation/WidgetAnimation.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/ProgressBar.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProperties.h"
#include "FileMediaSource.h"
#include "MediaPlayer.h"
#include "MediaPlaylist.h"
#include "MediaSoundComponent.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogCoursereel, Log, All);

// [SECTION] File-local helpers

/**
 * FString's own order (without regard to case); two paths that differ only in case go by case, so that the
 * order never depends on the sort.
 */
static bool IsLessonPathBefore(const TCHAR* A, const TCHAR* B)
{
	// Characters equal as written are equal without regard to case too: the engine's compare starts past them.
	while (*A != 0 && *A == *B)
	{
		++A;
		++B;
	}
	const int32 IgnoringCase = FCString::Stricmp(A, B);
	return IgnoringCase != 0 ? IgnoringCase < 0 : FCString::Strcmp(A, B) < 0;
}

/** Sorts Paths, which all start with the same Common characters, as IsLessonPathBefore orders the full paths. */
static void SortLessonPaths(TArray<FString>& Paths, int32 Common)
{
	// Comparing only what follows the shared folder orders them the same, for a fraction of the work; the sort
	// moves small keys, and each path is moved once into its place.
	struct FLessonKey
	{
		const TCHAR* Text;
		int32 Index;
	};
	TArray<FLessonKey> Keys;
	Keys.Reserve(Paths.Num());
	for (int32 Index = 0; Index < Paths.Num(); ++Index)
	{
		Keys.Add({*Paths[Index] + Common, Index});
	}
	Keys.Sort([](const FLessonKey& A, const FLessonKey& B) { return IsLessonPathBefore(A.Text, B.Text); });
	TArray<FString> Sorted;
	Sorted.Reserve(Paths.Num());
	for (const FLessonKey& Key : Keys)
	{
		Sorted.Add(MoveTemp(Paths[Key.Index]));
	}
	Paths = MoveTemp(Sorted);
}

/** "a.txt, b.ini, c (and 4 more)": the first few of Names, as the log names what it passed over. */
static FString DescribeFirstFew(const TArray<FString>& Names)
{
	const int32 Shown = FMath::Min(Names.Num(), 3);
	FString Text;
	for (int32 Index = 0; Index < Shown; ++Index)
	{
		Text += (Index > 0 ? TEXT(", ") : TEXT("")) + Names[Index];
	}
	if (Names.Num() > Shown)
	{
		Text += FString::Printf(TEXT(" (and %d more)"), Names.Num() - Shown);
	}
	return Text;
}

/**
 * The lessons of MediaDir: every file below it that the media player can play on this platform, in name order.
 * What it passes over, and a course with no lesson at all, is logged once.
 */
static void FindLessons(UMediaPlayer& MediaPlayer, const FString& MediaDir, TArray<FString>& OutLessons)
{
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *MediaDir, TEXT("*.*"), true, false, true);
	OutLessons.Reset(Files.Num());
	TArray<FString> PassedOver;
	// The listing builds every path from the folder's own: the name below it follows its last '/'.
	FString Folder = MediaDir;
	while (Folder.RemoveFromEnd(TEXT("/"), ESearchCase::CaseSensitive))
	{
	}
	int32 Common = Folder.Len() + 1;
	FString Url;
	for (FString& File : Files)
	{
		if (File.Len() <= Common)
		{
			Common = 0;
		}
		Url.Reset();
		Url += TEXT("file://");
		Url += File;
		if (MediaPlayer.CanPlayUrl(Url))
		{
			OutLessons.Add(MoveTemp(File));
		}
		else
		{
			PassedOver.Add(File.RightChop(Folder.Len() + 1));
		}
	}
	SortLessonPaths(OutLessons, Common);
	if (Files.Num() == 0)
	{
		UE_LOG(LogCoursereel, Warning, TEXT("No lessons to play: %s holds no files"), *MediaDir);
	}
	else if (PassedOver.Num() > 0)
	{
		SortLessonPaths(PassedOver, 0);
		UE_LOG(LogCoursereel, Warning, TEXT("%s%d of the %d files in %s, which the media player cannot play on %s: %s"),
		    OutLessons.Num() == 0 ? TEXT("No lessons to play: passed over all ") : TEXT("Passed over "),
		    PassedOver.Num(), Files.Num(), *MediaDir, FPlatformProperties::IniPlatformName(),
		    *DescribeFirstFew(PassedOver));
	}
}

/** Loads the media player asset at a package path; anything that is not a media player counts as missing. */
static UMediaPlayer* LoadTutoriaMediaPlayer(const FString& PackagePath)
{
	return Cast<UMediaPlayer>(StaticLoadObject(UMediaPlayer::StaticClass(), nullptr, *PackagePath));
}

/**
 * Searches the project's content folder for the asset files named Name and loads them in full-path order: the
 * first that holds a media player is taken, and OutPath is rewritten to its "/Game" package path. True when a
 * file of that name exists, even if none of them holds a media player. The path is taken below the content
 * folder itself, so a project that sits inside another folder named Content still gets the right package path.
 */
static bool FindMediaPlayerPath(const FString& Name, FString& OutPath, UMediaPlayer*& OutMediaPlayer)
{
	const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());

	TArray<FString> FoundFiles;
	IFileManager::Get().FindFilesRecursive(FoundFiles, *ContentDir, TEXT("*.*"), true, false, true);

	const FString TargetFilename = Name + TEXT(".uasset");
	TArray<FString> NamedFiles;
	for (const FString& FoundFile : FoundFiles)
	{
		if (FPaths::GetCleanFilename(FoundFile).Equals(TargetFilename, ESearchCase::IgnoreCase))
		{
			NamedFiles.Add(FoundFile);
		}
	}
	// The listing's order is the file system's; any asset of that name may be something else than a player.
	NamedFiles.Sort();
	for (const FString& NamedFile : NamedFiles)
	{
		// The listing builds every path from the start folder, so the content folder leads each one.
		FString PathBelowContent;
		if (!NamedFile.Split(ContentDir, nullptr, &PathBelowContent, ESearchCase::IgnoreCase, ESearchDir::FromStart))
		{
			continue;
		}
		PathBelowContent.RemoveFromEnd(TEXT(".uasset"), ESearchCase::IgnoreCase);
		const FString PackagePath = FString(TEXT("/Game")) / PathBelowContent;
		OutMediaPlayer = LoadTutoriaMediaPlayer(PackagePath);
		if (OutMediaPlayer)
		{
			OutPath = PackagePath;
			break;
		}
	}
	return NamedFiles.Num() > 0;
}

/** The player keeps no log: what construction cannot find goes to the screen, in red, for ten seconds. */
static void ShowTutoriaMessage(const FString& Message)
{
	if (GEngine)
	{
		GEngine->AddOnScreenDebugMessage(-1, 10.0f, FColor::Red, Message, true, FVector2D::UnitVector);
	}
}

/** Part of Whole as a fraction for the slider and the cache bar. Nothing open has no length: show empty. */
static float FractionOfDuration(const FTimespan& Part, const FTimespan& Whole)
{
	if (Whole.GetTicks() == 0)
	{
		return 0.0f;
	}
	const double PartSeconds = static_cast<double>(Part.GetTicks()) / ETimespan::TicksPerSecond;
	const double WholeSeconds = static_cast<double>(Whole.GetTicks()) / ETimespan::TicksPerSecond;
	return static_cast<float>(PartSeconds / WholeSeconds);
}

/**
 * A float truncated toward zero to IntType, defined for every float a slider can hand on: NaN gives 0 and a
 * value beyond the type's range its nearest end. A plain cast of those is undefined.
 */
template<typename IntType>
static IntType TruncToIntSaturated(float Value)
{
	// The lowest value is minus a power of two, so it and its negation are exact floats.
	const float Lowest = static_cast<float>(std::numeric_limits<IntType>::lowest());
	if (FMath::IsNaN(Value))
	{
		return 0;
	}
	if (Value <= Lowest)
	{
		return std::numeric_limits<IntType>::lowest();
	}
	if (Value >= -Lowest)
	{
		return std::numeric_limits<IntType>::max();
	}
	return static_cast<IntType>(Value);
}

/**
 * The media time at a slider fraction, worked in single precision like the slider itself, and kept within the
 * media: the float product can round past the end, and the engine's Windows player refuses such a seek.
 */
static FTimespan SliderSeekTime(const FTimespan& Duration, float Fraction)
{
	const int64 Ticks = TruncToIntSaturated<int64>(static_cast<float>(Duration.GetTicks()) * Fraction);
	return FTimespan(FMath::Clamp<int64>(Ticks, 0, Duration.GetTicks()));
}

/** Both ends of a drag land on the slider's value; media that cannot seek is left where it is. */
static void SeekToSliderValue(UMediaPlayer* MediaPlayer, const USlider& Slider)
{
	const float Value = Slider.GetValue();
	if (!MediaPlayer || !MediaPlayer->SupportsSeeking())
	{
		return;
	}
	MediaPlayer->Seek(SliderSeekTime(MediaPlayer->GetDuration(), Value));
}

/** Hours, minutes and seconds as the clock shows them: fractions and whole days are dropped. */
struct FTutoriaClockFields
{
	int32 Hours;
	int32 Minutes;
	int32 Seconds;

	explicit FTutoriaClockFields(const FTimespan& Span)
	    : Hours(static_cast<int32>((Span.GetTicks() / ETimespan::TicksPerHour) % 24)),
	      Minutes(static_cast<int32>((Span.GetTicks() / ETimespan::TicksPerMinute) % 60)),
	      Seconds(static_cast<int32>((Span.GetTicks() / ETimespan::TicksPerSecond) % 60))
	{
	}
};

/** Whether List holds exactly Files, in order, as file media sources. */
static bool IsPlaylistOfFiles(UMediaPlaylist* List, const TArray<FString>& Files)
{
	if (!List || List->Num() != Files.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < Files.Num(); ++Index)
	{
		const UFileMediaSource* Source = Cast<UFileMediaSource>(List->Get(Index));
		// The path as set is the listed one; the full path is worked out only where the two are written apart.
		if (!Source || (!Source->FilePath.Equals(Files[Index], ESearchCase::CaseSensitive) &&
		                   !Source->GetFullPath().Equals(Files[Index], ESearchCase::CaseSensitive)))
		{
			return false;
		}
	}
	return true;
}

FString TutoriaFilePathOfUrl(const FString& Url)
{
	static const FString FileScheme(TEXT("file://"));
	if (!Url.StartsWith(FileScheme, ESearchCase::IgnoreCase))
	{
		return FString();
	}
	// The engine writes "file://" and the full path: "/home/..." on Linux and Mac, "C:/..." on Windows.
	const FString Path = Url.RightChop(FileScheme.Len());
	const bool bRooted = Path.StartsWith(TEXT("/"));
	const bool bDrive = Path.Len() >= 3 && FChar::IsAlpha(Path[0]) && Path[1] == TEXT(':') &&
	                    (Path[2] == TEXT('/') || Path[2] == TEXT('\\'));
	return bRooted || bDrive ? Path : FString();
}

void FTutoriaPendingStart::Request(const UMediaPlayer& MediaPlayer, const FTimespan& Time)
{
	// The play list item identifies the open: a later open replaces the list or moves the index.
	StartTime = Time;
	Playlist = MediaPlayer.GetPlaylist();
	PlaylistIndex = MediaPlayer.GetPlaylistIndex();
	bPending = true;
}

void FTutoriaPendingStart::Apply(UMediaPlayer& MediaPlayer)
{
	if (!bPending || MediaPlayer.IsPreparing())
	{
		return;
	}
	bPending = false;
	if (MediaPlayer.IsReady() && MediaPlayer.GetPlaylist() == Playlist.Get() &&
	    MediaPlayer.GetPlaylistIndex() == PlaylistIndex)
	{
		MediaPlayer.Seek(StartTime);
	}
}

// [SECTION] Construction

UUI_TutoriaSystem::UUI_TutoriaSystem(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer), MediaPlayerPaths(TEXT("/Game/Tutoria/Media/MediaPlayer_BP")),
      MediaPlayerName(TEXT("MediaPlayer_BP")), BarRemainingTime(0.0f), bBarOpen(false), bViewportCopy(false),
      SoundVolume(1.0f)
{
}

void UUI_TutoriaSystem::NativeConstruct()
{
	Super::NativeConstruct();

	MediaPlayer = LoadTutoriaMediaPlayer(MediaPlayerPaths);
	if (!MediaPlayer)
	{
		// The asset may have moved. A found path stays in MediaPlayerPaths, so the next construction loads at once.
		if (!FindMediaPlayerPath(MediaPlayerName, MediaPlayerPaths, MediaPlayer))
		{
			// clang-format off
			ShowTutoriaMessage(FString::Printf(TEXT("The instance named %s can't be found. Please check whether the name of mediaplayer has been modified or deleted."), *MediaPlayerName));
			// clang-format on
		}
	}

	// Every construction of this instance binds again: AddUniqueDynamic leaves one binding of each handler.
	if (MediaPlayer)
	{
		MediaPlayer->OnEndReached.AddUniqueDynamic(this, &UUI_TutoriaSystem::FinshPlayMovie);
	}
	else
	{
		// clang-format off
		ShowTutoriaMessage(FString::Printf(TEXT("%s.MediaPlayer=NULL,Please check whether the instance is assigned a value."), *GetName()));
		// clang-format on
	}

	// Without a media player the controls are still bound: each handler then does nothing on its own.
	SetTutoriaType(ETutoriaType::Embedded);
	InitMadia();

	PreviousButton->OnClicked.AddUniqueDynamic(this, &UUI_TutoriaSystem::Previous);
	NestButton->OnClicked.AddUniqueDynamic(this, &UUI_TutoriaSystem::Next);
	OpenBarAnimation = GetNameWidgetAnimation(TEXT("OpenBar"));
	CloseBarAnimation = GetNameWidgetAnimation(TEXT("CloseBar"));
	ComboResolution->OnSelectionChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::Resolution);
	ComboPlaySpeed->OnSelectionChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::PlaySpeed);
	MovieProgress->OnValueChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::ChangedValue);
	// The player constructed last takes the play list's requests, replacing any earlier one.
	SlotPlayRequest = FSlotPlayRequest::CreateUObject(this, &UUI_TutoriaSystem::Play);
	ReplayButton->OnClicked.AddUniqueDynamic(this, &UUI_TutoriaSystem::Replay);
	PauseButton->OnClicked.AddUniqueDynamic(this, &UUI_TutoriaSystem::Pause);
	MovieProgress->OnMouseCaptureBegin.AddUniqueDynamic(this, &UUI_TutoriaSystem::MouseCaptureBegin);
	MovieProgress->OnMouseCaptureEnd.AddUniqueDynamic(this, &UUI_TutoriaSystem::MouseCaptureEnd);
	VolumeButton->OnCheckStateChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::ClickedCheckBoxVolume);
	SuspendButton->OnCheckStateChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::ClickedCheckBox);
	ScreenButton->OnCheckStateChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::ClickedCheckBoxScreen);
	VolumeProgress->OnValueChanged.AddUniqueDynamic(this, &UUI_TutoriaSystem::ChangedVoiceValue);
}

void UUI_TutoriaSystem::SetTutoriaType(ETutoriaType InTutoriaType)
{
	TutoriaType = InTutoriaType;

	// The screen toggle shows the mode: checked while embedded. Writing the state raises no change event, so
	// this is safe inside the toggle's own handler.
	switch (InTutoriaType)
	{
		case ETutoriaType::Viewport:
			ScreenButton->SetCheckedState(ECheckBoxState::Unchecked);
			break;
		case ETutoriaType::Embedded:
			ScreenButton->SetCheckedState(ECheckBoxState::Checked);
			break;
		default:
			break;
	}
}

// [SECTION] Media discovery and sound output

void UUI_TutoriaSystem::InitMadia()
{
	if (!MediaPlayer)
	{
		return;
	}

	// One sound component per widget, made once; a later construction finds it already attached.
	if (!MediaSoundComponent)
	{
		MediaSoundComponent =
		    NewObject<UMediaSoundComponent>(this, UMediaSoundComponent::StaticClass(), NAME_None, RF_NoFlags, nullptr);
		MediaSoundComponent->RegisterComponentWithWorld(GetWorld());
		MediaSoundComponent->SetMediaPlayer(MediaPlayer);
	}

	// The Media folder sits beside Content, not inside it; its playable files at any depth are the lessons. The
	// listing comes in the file system's order, which differs between machines: the lessons are put in name
	// order, so the first lesson, Next and Previous are the same everywhere.
	const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
	FindLessons(*MediaPlayer, MediaDir, LessonFiles);
	LessonPlaylist.Reset();
	if (LessonFiles.Num() > 0)
	{
		Play(LessonFiles[0]);
	}
}

// [SECTION] Playback commands

bool UUI_TutoriaSystem::Play(const FString& InPath)
{
	if (!MediaPlayer)
	{
		return false;
	}
	PendingStart.Cancel();

	// A lesson opens as an item of the lessons' play list, so that Next and Previous go on from it.
	const FString FullPath = FPaths::ConvertRelativePathToFull(InPath);
	const int32 LessonIndex = LessonFiles.IndexOfByPredicate(
	    [&FullPath](const FString& LessonFile) { return LessonFile.Equals(FullPath, ESearchCase::CaseSensitive); });
	if (LessonIndex == INDEX_NONE)
	{
		return MediaPlayer->OpenFile(InPath);
	}
	UMediaPlaylist* Lessons = LessonPlaylist.Get();
	if (!Lessons && IsPlaylistOfFiles(MediaPlayer->GetPlaylist(), LessonFiles))
	{
		// The shared media player already plays from these lessons (a viewport copy's, or an earlier construction's).
		Lessons = MediaPlayer->GetPlaylist();
	}
	if (!Lessons)
	{
		// Not inside this widget: the media player holds the list, and an inner object would keep its outer alive.
		Lessons = NewObject<UMediaPlaylist>(GetTransientPackage());
		for (const FString& LessonFile : LessonFiles)
		{
			Lessons->AddFile(LessonFile);
		}
	}
	LessonPlaylist = Lessons;
	return MediaPlayer->OpenPlaylistIndex(Lessons, LessonIndex);
}

void UUI_TutoriaSystem::PlayMedia(const FString& InPath, const FTimespan& InTime)
{
	if (!MediaPlayer)
	{
		return;
	}
	// The engine refuses a seek while media opens: the time waits for the tick that finds the media ready.
	if (Play(InPath))
	{
		PendingStart.Request(*MediaPlayer, InTime);
	}
}

void UUI_TutoriaSystem::PlayMediaByLocal(const FString& InPath)
{
	if (!MediaPlayer)
	{
		return;
	}
	// Read before opening: the new media continues where the old one was.
	const FTimespan CurrentTime = MediaPlayer->GetTime();
	PlayMedia(InPath, CurrentTime);
}

void UUI_TutoriaSystem::PlayMediaByNet(const FString& InURL)
{
	if (!MediaPlayer || !MediaPlayer->CanPlayUrl(InURL))
	{
		return;
	}
	PendingStart.Cancel();
	MediaPlayer->OpenUrl(InURL);
}

void UUI_TutoriaSystem::Next()
{
	if (MediaPlayer)
	{
		PendingStart.Cancel();
		MediaPlayer->Next();
	}
}

void UUI_TutoriaSystem::Previous()
{
	if (MediaPlayer)
	{
		PendingStart.Cancel();
		MediaPlayer->Previous();
	}
}

void UUI_TutoriaSystem::Replay()
{
	if (!MediaPlayer || !MediaPlayer->IsReady())
	{
		return;
	}
	MediaPlayer->Rewind();
}

void UUI_TutoriaSystem::Pause()
{
	ActivationMovie();
}

void UUI_TutoriaSystem::ClickedCheckBox(bool ClickedWidget)
{
	// The state the click gave the box is overwritten by the toggle, so the box always shows paused or playing.
	ActivationMovie();
}

void UUI_TutoriaSystem::ActivationMovie()
{
	if (!MediaPlayer)
	{
		return;
	}

	// The indicators follow the branch taken, even when the media player refuses.
	if (MediaPlayer->IsPlaying())
	{
		MediaPlayer->Pause();
		PauseImage->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		SuspendButton->SetCheckedState(ECheckBoxState::Checked);
	}
	else
	{
		MediaPlayer->Play();
		PauseImage->SetVisibility(ESlateVisibility::Collapsed);
		SuspendButton->SetCheckedState(ECheckBoxState::Unchecked);
	}
}

void UUI_TutoriaSystem::FinshPlayMovie()
{
	// With a viewport copy both players hear the end; the first closes the media and the second finds it not ready.
	if (!MediaPlayer || !MediaPlayer->IsReady())
	{
		return;
	}
	PendingStart.Cancel();
	MediaPlayer->Close();
}

// [SECTION] Progress, clock and control bar

const FText& FTutoriaClockText::Get(const FTimespan& Elapsed, const FTimespan& Total)
{
	const int64 NewElapsedSeconds = Elapsed.GetTicks() / ETimespan::TicksPerSecond;
	const int64 NewTotalSeconds = Total.GetTicks() / ETimespan::TicksPerSecond;
	if (bMade && NewElapsedSeconds == ElapsedSeconds && NewTotalSeconds == TotalSeconds)
	{
		return Text;
	}
	const FTutoriaClockFields ElapsedFields(Elapsed);
	const FTutoriaClockFields TotalFields(Total);
	Text = FText::FromString(FString::Printf(TEXT("%02d:%02d:%02d/%02d:%02d:%02d"), ElapsedFields.Hours,
	    ElapsedFields.Minutes, ElapsedFields.Seconds, TotalFields.Hours, TotalFields.Minutes, TotalFields.Seconds));
	ElapsedSeconds = NewElapsedSeconds;
	TotalSeconds = NewTotalSeconds;
	bMade = true;
	return Text;
}

void UUI_TutoriaSystem::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);

	// Writing the slider from code raises no change event, so the tick never seeks.
	if (MediaPlayer)
	{
		PendingStart.Apply(*MediaPlayer);

		const FTimespan Time = MediaPlayer->GetTime();
		const FTimespan Duration = MediaPlayer->GetDuration();

		MovieProgress->SetValue(FractionOfDuration(Time, Duration));
		VideoCacheLoading->SetPercent(FractionOfDuration(MediaPlayer->CacheBehind, Duration));

		PlayTimeText->SetText(ClockText.Get(Time, Duration));
	}

	// The bar closes on the first frame that finds the countdown run out.
	if (BarRemainingTime > 0.0f)
	{
		BarRemainingTime -= InDeltaTime;
		bBarOpen = true;
	}
	else if (bBarOpen)
	{
		PlayAnimation(CloseBarAnimation, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false);
		bBarOpen = false;
	}
}

FReply UUI_TutoriaSystem::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	const FVector2D& CursorDelta = InMouseEvent.GetCursorDelta();
	const bool bMoved = CursorDelta.X != 0.0f || CursorDelta.Y != 0.0f;
	if (bMoved)
	{
		// Only an idle or run-out bar opens again; while counting, movement just restarts the countdown.
		const bool bOpenBar = BarRemainingTime <= 0.0f;
		BarRemainingTime = 5.0f;
		if (bOpenBar)
		{
			PlayAnimation(OpenBarAnimation, 0.0f, 1, EUMGSequencePlayMode::Forward, 1.0f, false);
		}
	}
	// Handled in every case: the layout's own pointer-move handling is not wanted over the player.
	return FReply::Handled();
}

void UUI_TutoriaSystem::ChangedValue(float InValue)
{
	if (!MediaPlayer)
	{
		return;
	}
	MediaPlayer->Seek(SliderSeekTime(MediaPlayer->GetDuration(), InValue));
}

void UUI_TutoriaSystem::MouseCaptureBegin()
{
	SeekToSliderValue(MediaPlayer, *MovieProgress);
}

void UUI_TutoriaSystem::MouseCaptureEnd()
{
	SeekToSliderValue(MediaPlayer, *MovieProgress);
}

// [SECTION] Speed and volume

void UUI_TutoriaSystem::PlaySpeed(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	// Items read like "1.5x"; the number ends where the text stops being one, and no number means rate 0.
	const FString RateSuffix(TEXT("x"));
	SelectedItem.RemoveFromEnd(RateSuffix, ESearchCase::IgnoreCase);
	const float Rate = FCString::Atof(*SelectedItem);
	if (MediaPlayer)
	{
		MediaPlayer->SetRate(Rate);
	}
}

void UUI_TutoriaSystem::ChangedVoiceValue(float InValue)
{
	// The slider is the level while the sound is on; while it is off the slider only moves the number.
	if (MediaPlayer && VolumeButton->IsChecked())
	{
		SetVolume(InValue);
	}

	if (!VolumeValue)
	{
		return;
	}
	const int32 VolumeNumber = TruncToIntSaturated<int32>(InValue * 10.0f);
	VolumeValue->SetText(FText::FromString(FString::Printf(TEXT("%2d"), VolumeNumber)));
}

void UUI_TutoriaSystem::ChangedVolumeValue(float InValue)
{
	// Left for bindings by name from content: sets the level and the number together.
	if (!MediaPlayer)
	{
		return;
	}
	SetVolume(InValue);
	const int32 VolumeNumber = TruncToIntSaturated<int32>(InValue * 10.0f);
	VolumeValue->SetText(FText::FromString(FString::Printf(TEXT("%02d"), VolumeNumber)));
}

void UUI_TutoriaSystem::ClickedCheckBoxVolume(bool ClickedWidget)
{
	if (!MediaPlayer)
	{
		return;
	}
	// Sound on comes back at the slider's level, not at full volume; the number already shows it.
	SetVolume(ClickedWidget ? VolumeProgress->GetValue() : 0.0f);
}

// [SECTION] Screen mode

bool UUI_TutoriaSystem::IsHeard() const
{
	if (!bViewportCopy)
	{
		return !HeardCopy.IsValid();
	}
	const UUI_TutoriaSystem* Origin = CopyOrigin.Get();
	return !Origin || Origin->HeardCopy.Get() == this;
}

void UUI_TutoriaSystem::SetVolume(float Volume)
{
	SoundVolume = Volume;
	if (IsHeard())
	{
		ApplyHeardVolume();
	}
}

void UUI_TutoriaSystem::ApplyHeardVolume()
{
	// A sound component plays at its own multiplier, whatever the platform player does with its native volume.
	if (MediaPlayer)
	{
		MediaPlayer->SetNativeVolume(SoundVolume);
	}
	if (MediaSoundComponent)
	{
		MediaSoundComponent->SetVolumeMultiplier(SoundVolume);
	}
}

void UUI_TutoriaSystem::SilenceSound()
{
	if (MediaSoundComponent)
	{
		MediaSoundComponent->SetVolumeMultiplier(0.0f);
	}
}

void UUI_TutoriaSystem::NativeDestruct()
{
	Super::NativeDestruct();
	if (bViewportCopy)
	{
		StopCopySound();
	}
}

void UUI_TutoriaSystem::StopCopySound()
{
	// Unregistering stops the sound in this frame; letting go of the media player would play on to the next tick,
	// and the component would hear nothing should it be given the same player again. A new one is made if the copy
	// is shown again.
	if (MediaSoundComponent)
	{
		MediaSoundComponent->UnregisterComponent();
		MediaSoundComponent = nullptr;
	}
	UUI_TutoriaSystem* Origin = CopyOrigin.Get();
	if (!Origin || Origin->HeardCopy.Get() != this)
	{
		return;
	}
	// The copy heard before this one, when it is still on screen, or else the embedded player is heard again.
	UUI_TutoriaSystem* Previous = PreviousHeardCopy.Get();
	while (Previous && !Previous->IsInViewport())
	{
		Previous = Previous->PreviousHeardCopy.Get();
	}
	Origin->HeardCopy = Previous;
	(Previous ? Previous : Origin)->ApplyHeardVolume();
}

void UUI_TutoriaSystem::ClickedCheckBoxScreen(bool ClickedWidget)
{
	// The mode decides, not the state the click gave the box.
	switch (TutoriaType)
	{
		case ETutoriaType::Viewport:
		{
			SetTutoriaType(ETutoriaType::Embedded);
			RemoveFromParent();
			// Off the screen, the copy gives the play list's requests back to the player that made it.
			UUI_TutoriaSystem* Origin = CopyOrigin.Get();
			if (Origin && SlotPlayRequest.IsBoundToObject(this))
			{
				SlotPlayRequest = FSlotPlayRequest::CreateUObject(Origin, &UUI_TutoriaSystem::Play);
			}
			break;
		}
		case ETutoriaType::Embedded:
		{
			UWorld* World = GetWorld();
			if (!World)
			{
				return;
			}
			UUI_TutoriaSystem* ViewportCopy = CreateWidget<UUI_TutoriaSystem>(World, GetClass(), NAME_None);
			if (!ViewportCopy)
			{
				return;
			}

			// Read what is shown now: the copy's construction opens the first file of the Media folder on the
			// shared media player, and the copy should continue this media instead, where it was. The URL is
			// copied, since the media player's own one is emptied by that open.
			FTimespan ShownTime;
			FString ShownUrl;
			if (MediaPlayer)
			{
				ShownTime = MediaPlayer->GetTime();
				ShownUrl = MediaPlayer->GetUrl();
			}

			ViewportCopy->AddToViewport(99);
			ViewportCopy->SetTutoriaType(ETutoriaType::Viewport);
			ViewportCopy->CopyOrigin = this;
			ViewportCopy->bViewportCopy = true;

			// The shared lesson is heard once: from the copy now, at its own level, not also from the player
			// heard so far.
			if (ViewportCopy->MediaPlayer == MediaPlayer)
			{
				UUI_TutoriaSystem* Heard = HeardCopy.Get();
				(Heard ? Heard : this)->SilenceSound();
				ViewportCopy->PreviousHeardCopy = HeardCopy;
				HeardCopy = ViewportCopy;
			}

			// With nothing open there is nothing to hand over: the copy keeps what its construction opened.
			if (ShownUrl.IsEmpty())
			{
				break;
			}
			const FString ShownFile = TutoriaFilePathOfUrl(ShownUrl);
			if (!ShownFile.IsEmpty())
			{
				ViewportCopy->PlayMedia(ShownFile, ShownTime);
			}
			else if (UMediaPlayer* CopyMediaPlayer = ViewportCopy->MediaPlayer)
			{
				ViewportCopy->PendingStart.Cancel();
				if (CopyMediaPlayer->OpenUrl(ShownUrl))
				{
					ViewportCopy->PendingStart.Request(*CopyMediaPlayer, ShownTime);
				}
			}
			break;
		}
		default:
			break;
	}
}

void UUI_TutoriaSystem::Resolution(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	// Bound so the selector has a handler; the player offers no resolution choice yet.
}
