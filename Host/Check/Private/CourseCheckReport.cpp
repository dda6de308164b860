// The check's report: findings kept as found, written sorted as lines or as one JSON document.
#include "CourseCheckReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

namespace
{
	using FJson = nlohmann::ordered_json;

	bool IsBefore(const FCourseFinding& A, const FCourseFinding& B)
	{
		return std::make_tuple(A.File.GetView(), A.Line, A.Severity, A.Code.GetView(), A.Message.GetView()) <
		       std::make_tuple(B.File.GetView(), B.Line, B.Severity, B.Code.GetView(), B.Message.GetView());
	}

	// Adds an "s" for each count but 1, so zero reads "0 errors"; the noun must be one that takes
	// a plain "s".
	FString Plural(int32 Count, const TCHAR* Noun)
	{
		return FString::Printf(TEXT("%d %s%s"), Count, Noun, Count == 1 ? TEXT("") : TEXT("s"));
	}

	/** A file name may hold a line break or other control character: shown as \\xNN, a finding stays one line. */
	FString EscapeControlCharacters(const FString& Text)
	{
		FString Escaped;
		Escaped.Reserve(Text.Len());
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR Character = Text[Index];
			// The range below 0x20 covers line feed, carriage return and tab, and 0x7f is delete:
			// a line feed comes out as the four characters \x0a.
			if (Character < 0x20 || Character == 0x7f)
			{
				Escaped += FString::Printf(TEXT("\\x%02x"), (uint32)Character);
			}
			else
			{
				Escaped.AppendChar(Character);
			}
		}
		return Escaped;
	}

	// Keeps the key in the document with null for a value that is not known, so that a sentinel
	// such as -1 is not read as a measurement.
	FJson NumberOrNull(double Value, bool bKnown)
	{
		return bKnown ? FJson(Value) : FJson(nullptr);
	}

	// The JSON type keeps members in the order of insertion, so the order of the assignments here
	// is the order in the output.
	FJson LessonJson(const FCourseLesson& Lesson)
	{
		FJson Json;
		Json["file"] = Lesson.File.ToUtf8();
		Json["container"] = Lesson.Container.IsEmpty() ? FJson(nullptr) : FJson(Lesson.Container.ToUtf8());
		Json["duration"] = NumberOrNull(Lesson.DurationSeconds, Lesson.DurationSeconds >= 0.0);
		// Set to null first, so a lesson without a picture still has the key; audio below works
		// the same way.
		Json["video"] = nullptr;
		if (!Lesson.VideoCodec.IsEmpty())
		{
			Json["video"] = {{"codec", Lesson.VideoCodec.ToUtf8()}, {"width", Lesson.VideoWidth},
			    {"height", Lesson.VideoHeight}, {"aspect", NumberOrNull(Lesson.VideoAspect, Lesson.VideoAspect > 0.0)}};
		}
		Json["audio"] = nullptr;
		if (!Lesson.AudioCodec.IsEmpty())
		{
			// ScanDownmixPeak returns -1 when no decoder opens, which becomes null here, while the
			// 0 of a silent track stays a number.
			Json["audio"] = {{"codec", Lesson.AudioCodec.ToUtf8()}, {"channels", Lesson.AudioChannels},
			    {"sample_rate", Lesson.AudioSampleRate},
			    {"peak", NumberOrNull(Lesson.DownmixPeak, Lesson.DownmixPeak >= 0.0)}};
		}
		// Made an object explicitly: with no platforms it is written as {} and not as null.
		FJson Platforms = FJson::object();
		for (const TPair<FString, bool>& Platform : Lesson.Platforms)
		{
			Platforms[Platform.Key.ToUtf8()] = Platform.Value;
		}
		Json["platforms"] = Platforms;
		return Json;
	}
}

// Both outputs take their severity words from here. Each value other than Error and Warning reads
// "info".
const TCHAR* FCourseCheckReport::SeverityName(ECourseFindingSeverity Severity)
{
	switch (Severity)
	{
		case ECourseFindingSeverity::Error:
			return TEXT("error");
		case ECourseFindingSeverity::Warning:
			return TEXT("warning");
		default:
			return TEXT("info");
	}
}

void FCourseCheckReport::Add(
    ECourseFindingSeverity Severity, const FString& Code, const FString& File, int32 Line, const FString& Message)
{
	// The same fault met twice (an asset loaded by itself and again through a blueprint that places it) is one.
	const bool bKnown = Findings.ContainsByPredicate(
	    [&](const FCourseFinding& Finding)
	    {
		    // Severity is left out of the comparison: a finding met again with another severity is
		    // dropped, and the first one stands. Case counts, since two files may differ in
		    // nothing else.
		    return Finding.Code.Equals(Code, ESearchCase::CaseSensitive) &&
		           Finding.File.Equals(File, ESearchCase::CaseSensitive) && Finding.Line == Line &&
		           Finding.Message.Equals(Message, ESearchCase::CaseSensitive);
	    });
	if (!bKnown)
	{
		Findings.Add({Severity, Code, File, Line, Message});
	}
}

TArray<FCourseFinding> FCourseCheckReport::GetSortedFindings() const
{
	// A copy is sorted, so the report itself keeps its findings in the order they were added.
	TArray<FCourseFinding> Sorted = Findings;
	std::stable_sort(Sorted.begin(), Sorted.end(), &IsBefore);
	return Sorted;
}

int32 FCourseCheckReport::Count(ECourseFindingSeverity Severity) const
{
	int32 Result = 0;
	for (const FCourseFinding& Finding : Findings)
	{
		Result += Finding.Severity == Severity ? 1 : 0;
	}
	return Result;
}

// Notes of severity Info do not count: a report that holds only odd-aspect notes gives false.
bool FCourseCheckReport::HasCountedFindings() const
{
	return Count(ECourseFindingSeverity::Error) + Count(ECourseFindingSeverity::Warning) > 0;
}

void FCourseCheckReport::WriteLines(std::ostream& Out) const
{
	for (const FCourseFinding& Finding : GetSortedFindings())
	{
		const FString Where =
		    Finding.Line > 0 ? FString::Printf(TEXT("%s:%d"), *Finding.File, Finding.Line) : Finding.File;
		// The whole line is escaped after formatting, which covers file and message alike; the
		// line break that ends it is written afterwards and so stays real.
		Out << EscapeControlCharacters(FString::Printf(TEXT("%s %s %s: %s"), SeverityName(Finding.Severity),
		                                   *Finding.Code, *Where, *Finding.Message))
		           .ToUtf8()
		    << '\n';
	}
	// The closing line, such as "0 errors, 1 warning", leaves out the info findings even though
	// they are listed above it.
	Out << (Plural(Count(ECourseFindingSeverity::Error), TEXT("error")) + TEXT(", ") +
	           Plural(Count(ECourseFindingSeverity::Warning), TEXT("warning")))
	           .ToUtf8()
	    << std::endl;
}

void FCourseCheckReport::WriteJson(std::ostream& Out, const TArray<FString>& CheckedPlatforms) const
{
	FJson Document;
	// This reference points into Document, whose ordered members live in a vector: adding another
	// key may move them. Each array must therefore be filled before the next key of Document is
	// set, as is done for the findings and lessons below.
	FJson& Platforms = Document["platforms"] = FJson::array();
	for (const FString& Platform : CheckedPlatforms)
	{
		Platforms.push_back(Platform.ToUtf8());
	}
	FJson& FindingsJson = Document["findings"] = FJson::array();
	for (const FCourseFinding& Finding : GetSortedFindings())
	{
		FindingsJson.push_back({{"severity", FString(SeverityName(Finding.Severity)).ToUtf8()},
		    {"code", Finding.Code.ToUtf8()}, {"file", Finding.File.ToUtf8()},
		    {"line", Finding.Line > 0 ? FJson(Finding.Line) : FJson(nullptr)}, {"message", Finding.Message.ToUtf8()}});
	}
	// Sorted by file alone, on a copy; lessons with an equal file name keep the order in which
	// they were added.
	TArray<FCourseLesson> SortedLessons = Lessons;
	std::stable_sort(SortedLessons.begin(), SortedLessons.end(),
	    [](const FCourseLesson& A, const FCourseLesson& B) { return A.File.GetView() < B.File.GetView(); });
	FJson& LessonsJson = Document["lessons"] = FJson::array();
	for (const FCourseLesson& Lesson : SortedLessons)
	{
		LessonsJson.push_back(LessonJson(Lesson));
	}
	Document["errors"] = Count(ECourseFindingSeverity::Error);
	Document["warnings"] = Count(ECourseFindingSeverity::Warning);
	// Names that are not valid UTF-8 are escaped, not a reason to throw.
	Out << Document.dump(1, '\t', false, FJson::error_handler_t::replace) << std::endl;
}
