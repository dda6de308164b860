/*
 * Fills the bound list once, when the widget is initialized: each file found directly in the
 * project's Media folder becomes one entry that carries the file's full path and, where it has a
 * Title text block, shows the base name.
 */
#include "YourScreen.h"

#include "Components/TextBlock.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Tutoria/UI_TutoriaList.h"
#include "Tutoria/UI_TutoriaSlot.h"

UYourScreen::UYourScreen(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UYourScreen::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	if (!Lessons || !LessonClass)
	{
		return;
	}
	// The folder the player opens its first lesson from, beside Content; sorted, so the list reads in order.
	const FString MediaDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("Media/"));
	TArray<FString> Names;
	// Finds files only, not folders, and returns bare names, so MediaDir is joined on again below.
	IFileManager::Get().FindFiles(Names, *(MediaDir / TEXT("*.*")), true, false);
	Names.Sort();
	for (const FString& Name : Names)
	{
		UUI_TutoriaSlot* Lesson = CreateWidget<UUI_TutoriaSlot>(this, LessonClass);
		if (!Lesson)
		{
			continue;
		}
		Lesson->TutoriaPath = MediaDir / Name;
		if (UTextBlock* Title = Cast<UTextBlock>(Lesson->GetWidgetFromName(TEXT("Title"))))
		{
			Title->SetText(FText::FromString(FPaths::GetBaseFilename(Name)));
		}
		Lessons->Add(Lesson);
	}
}
