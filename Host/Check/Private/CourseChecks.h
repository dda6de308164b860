// The parts of a course check, each adding its findings to the report.
#pragma once

#include "CourseCheckReport.h"
#include "CoreMinimal.h"
#include "Host/HostProject.h"
#include "Logging/LogMacros.h"
#include "MediaPlayerPlugins.h"

struct FCourseCheckContext
{
	const FHostProjectDescriptor& Project;
	/** The ini platform names checked ("Windows", "Linux"), in the order given. */
	const TArray<FString>& Platforms;
	/** The media player plug-ins the project enables, in the order the engine asks them. */
	const TArray<const FMediaPlayerPlugin*>& EnabledPlayers;
	FCourseCheckReport& Report;

	/** Path relative to the project folder, for a finding; a path outside it is returned whole. */
	FString RelativeToProject(const FString& Path) const;
};

/** media-not-staged: Config/DefaultGame.ini's packaging settings, and the folders of MediaFiles that staging skips. */
void CheckMediaStaging(const FCourseCheckContext& Context, const TArray<FString>& MediaFiles);

/**
 * Loads every asset of Content/ as a run would: load errors become findings (missing-widget for a
 * bound widget missing or of the wrong type). Then each widget blueprint derived from the plug-in's
 * classes: missing-animation, and no-media-player for the player.
 */
void CheckContent(const FCourseCheckContext& Context);

class UWidgetBlueprintGeneratedClass;

/**
 * missing-animation and no-media-player for a blueprint's class, when it derives from the plug-in's classes, and
 * no-media-player for each player its layout places with values of its own.
 */
void CheckPluginBlueprint(
    const FCourseCheckContext& Context, UWidgetBlueprintGeneratedClass* Class, const FString& File);

/** "/Game/Dir/Asset" for ContentDir + "Dir/Asset.uasset". */
FString ContentFileToPackage(const FString& ContentDir, const FString& File);

/**
 * The files of Media/ probed and asked of each platform's player plug-ins: the lessons and their findings.
 * Returns the files listed, as full paths.
 */
TArray<FString> CheckLessons(const FCourseCheckContext& Context);

/** Gathers the engine's warnings and errors while it lives: the check reports them as findings. */
class FCourseLogCapture
{
public:
	FCourseLogCapture();
	~FCourseLogCapture();
	FCourseLogCapture(const FCourseLogCapture&) = delete;
	FCourseLogCapture& operator=(const FCourseLogCapture&) = delete;

	/** The lines gathered since the last call. */
	TArray<FLogLine> TakeLines();

private:
	int32 DeviceId = 0;
	TArray<FLogLine> Lines;
};

/** What a platform's enabled media player plug-ins make of a file's URL. */
struct FCoursePlayerAnswer
{
	/** The plug-in that opens it; empty when none does. */
	FString Player;
	/** When none does: each plug-in and why it declined. */
	FString WhyNot;
	/** When none does: what would open it ("enable WebMMedia and use .webm"). */
	FString Remedy;
};

/** Asks Platform's media player plug-ins, as the project enables them, which one opens the file at Path. */
FCoursePlayerAnswer AskMediaPlayerPlugins(
    const FCourseCheckContext& Context, const FString& Platform, const FString& Path);

/**
 * The ini platform names to check: each of Requested (--platform), else each of the project's TargetPlatforms,
 * else Linux. False with OutError for a name that is no platform.
 */
bool ResolveCheckPlatforms(const FHostProjectDescriptor& Project, const TArray<FString>& Requested,
    TArray<FString>& OutPlatforms, FString& OutError);
