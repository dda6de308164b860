// The check's probe of a lesson: what FFmpeg finds, and the sound's peak once the engine mixes it to stereo.
#include "CourseMediaProbe.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

TEST(CourseMediaProbe, SurroundPeaksAreTheEnginesDownmix)
{
	constexpr float Side = 0.707f;
	struct FCase
	{
		const char* File;
		int32 Channels;
		/** Negative: not measured, as stereo and mono cannot sum above their own peak. */
		double Peak;
	};
	const FCase Cases[] = {
	    // Left: FL 0.8 + C 0.5 + SL 0.4; the LFE at 0.95 is dropped, not summed.
	    {"surround-5.1.wav", 6, 0.8f + Side * 0.5f + Side * 0.4f},
	    // Right: FR 0.3 + C 0.1 + BR 0.2 + SR 0.3, under full scale.
	    {"surround-7.1.wav", 8, 0.3f + Side * 0.1f + Side * 0.2f + Side * 0.3f},
	    {"av.mp4", 2, -1.0},
	    {"audio.m4a", 1, -1.0},
	};
	ASSERT_EQ(TestMediaProblem(), "");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		FCourseLesson Lesson;
		FString Fault;
		ASSERT_TRUE(ProbeCourseMedia(FString::FromUtf8(TestMedia(Case.File)), Lesson, Fault)) << Fault.ToUtf8();
		EXPECT_EQ(Lesson.AudioChannels, Case.Channels);
		EXPECT_NEAR(Lesson.DownmixPeak, Case.Peak, 1e-4);
	}
}

TEST(CourseMediaProbe, WhatIsNotMediaSaysWhatFFmpegMadeOfIt)
{
	struct FCase
	{
		const char* File;
		const char* Fault;
	};
	const FCase Cases[] = {
	    {"empty.mp4", "FFmpeg cannot read it"},
	    {"truncated.mp4", "FFmpeg cannot read it"},
	    {"notmedia.mp4", "FFmpeg cannot read it"},
	};
	ASSERT_EQ(TestMediaProblem(), "");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		FCourseLesson Lesson;
		FString Fault;
		EXPECT_FALSE(ProbeCourseMedia(FString::FromUtf8(TestMedia(Case.File)), Lesson, Fault));
		EXPECT_TRUE(Fault.Contains(Case.Fault)) << Fault.ToUtf8();
	}
}

TEST(CourseMediaProbe, APictureAndItsShape)
{
	ASSERT_EQ(TestMediaProblem(), "");
	FCourseLesson Lesson;
	FString Fault;
	ASSERT_TRUE(ProbeCourseMedia(FString::FromUtf8(TestMedia("white-anamorphic.mp4")), Lesson, Fault));
	EXPECT_EQ(Lesson.VideoCodec, TEXT("h264"));
	EXPECT_EQ(Lesson.VideoWidth, 160);
	EXPECT_EQ(Lesson.VideoHeight, 120);
	// 160 x 120 stored pixels, each 4:3 wide: shown at 16:9.
	EXPECT_NEAR(Lesson.VideoAspect, 16.0 / 9.0, 1e-6);
	EXPECT_TRUE(Lesson.AudioCodec.IsEmpty());
	EXPECT_NEAR(Lesson.DurationSeconds, 1.0, 0.05);
}
