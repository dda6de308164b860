#include "TutoriaDemoHud.h"

#include "Components/TextBlock.h"
#include "CoreGlobals.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Tutoria/UI_TutoriaList.h"
#include "Tutoria/UI_TutoriaSlot.h"
#include "UI_TutoriaSystem.h"

DEFINE_LOG_CATEGORY_STATIC(LogTutoriaDemo, Log, All);

UTutoriaDemoHud::UTutoriaDemoHud(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTutoriaDemoHud::NativeOnInitialized()
{
	Super::NativeOnInitialized();

	// The same folder the player lists (beside Content, not in it); sorted, so the list reads in lesson order.
	const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *(MediaDir / TEXT("*.*")), true, false);
	Names.Sort();
	for (const FString& Name : Names)
	{
		// Thousands of lessons take a moment: a game on its way out does not wait for the rest.
		if (IsEngineExitRequested())
		{
			break;
		}
		AddLesson(MediaDir / Name);
	}
}

void UTutoriaDemoHud::AddLesson(const FString& Path)
{
	if (!PlayList)
	{
		UE_LOG(LogTutoriaDemo, Warning, TEXT("%s has no PlayList yet: lesson %s not added"), *GetName(), *Path);
		return;
	}
	if (!LessonClass)
	{
		UE_LOG(LogTutoriaDemo, Warning, TEXT("%s has no LessonClass: lesson %s not added"), *GetName(), *Path);
		return;
	}
	UUI_TutoriaSlot* Lesson = CreateWidget<UUI_TutoriaSlot>(this, LessonClass);
	if (!Lesson)
	{
		UE_LOG(LogTutoriaDemo, Warning, TEXT("Cannot create a %s for lesson %s"), *LessonClass->GetName(), *Path);
		return;
	}
	// An empty path stays empty: the entry then asks for nothing, as an entry never given a path does.
	Lesson->TutoriaPath = Path.IsEmpty() || !FPaths::IsRelative(Path)
	                          ? Path
	                          : FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / Path);
	if (UTextBlock* Title = Cast<UTextBlock>(Lesson->GetWidgetFromName(TEXT("Title"))))
	{
		Title->SetText(FText::FromString(FPaths::GetBaseFilename(Path)));
	}
	PlayList->Add(Lesson);
}
