// What coursereel-host check found in a course: findings with stable codes, the lessons it probed,
// and the two ways of writing them, one line per finding or one JSON document.
#pragma once

#include "CoreMinimal.h"

#include <ostream>

enum class ECourseFindingSeverity : uint8
{
	Error,
	Warning,
	/** Shown, never counted: it does not change the exit status. */
	Info,
};

struct FCourseFinding
{
	ECourseFindingSeverity Severity = ECourseFindingSeverity::Error;
	/** Stable: a content pipeline may gate on it ("missing-widget", "not-playable", ...). */
	FString Code;
	/** Relative to the project folder, "/" separated. */
	FString File;
	/** 0: the finding is about the whole file. */
	int32 Line = 0;
	FString Message;
};

/** What probing found in one file of Media/; a negative or empty field was not found. */
struct FCourseLesson
{
	FString File;
	/** FFmpeg's name of the container; empty when the file is not media. */
	FString Container;
	double DurationSeconds = -1.0;
	FString VideoCodec;
	int32 VideoWidth = 0;
	int32 VideoHeight = 0;
	/** Display aspect ratio: width over height with the sample aspect ratio applied. */
	double VideoAspect = 0.0;
	FString AudioCodec;
	int32 AudioChannels = 0;
	int32 AudioSampleRate = 0;
	/** The sound's peak once the engine mixes it to stereo; negative when it was not measured. */
	double DownmixPeak = -1.0;
	/** Each platform checked, in the order checked, and whether an enabled player there plays the file. */
	TArray<TPair<FString, bool>> Platforms;
};

class COURSEREELHOSTCHECK_API FCourseCheckReport
{
public:
	void Add(
	    ECourseFindingSeverity Severity, const FString& Code, const FString& File, int32 Line, const FString& Message);
	void AddLesson(const FCourseLesson& Lesson) { Lessons.Add(Lesson); }

	/** Sorted by file, line, severity and code, so that two checks of one course read the same. */
	TArray<FCourseFinding> GetSortedFindings() const;
	const TArray<FCourseLesson>& GetLessons() const { return Lessons; }
	int32 Count(ECourseFindingSeverity Severity) const;
	/** Errors or warnings: what makes the check exit 1. */
	bool HasCountedFindings() const;

	/** "SEVERITY CODE FILE[:LINE]: MESSAGE" per finding, then "N errors, M warnings". */
	void WriteLines(std::ostream& Out) const;
	/** {"platforms", "findings", "lessons", "errors", "warnings"}, findings sorted, lessons by file. */
	void WriteJson(std::ostream& Out, const TArray<FString>& CheckedPlatforms) const;

	static const TCHAR* SeverityName(ECourseFindingSeverity Severity);

private:
	TArray<FCourseFinding> Findings;
	TArray<FCourseLesson> Lessons;
};
