// What FFmpeg finds in a file of Media/, and what the engine's stereo downmix makes of its sound.
#pragma once

#include "CourseCheckReport.h"
#include "CoreMinimal.h"

/**
 * The highest |left| or |right| that the engine's downmix makes of planar samples; 0 for counts it does
 * not name. Its fixed gains: mono 0.707 on each side; 5.1 (FL FR C LFE SL SR) and 7.1 (FL FR C LFE BL BR
 * SL SR) add 0.707 of the centre and each surround to its side and drop the LFE.
 */
COURSEREELHOSTCHECK_API float MeasureEngineDownmixPeak(const float* const* Planes, int32 NumChannels, int32 NumFrames);

/**
 * Probes the file at the absolute Path and fills InOutLesson's container, duration, video and audio.
 * The sound of a surround track (more than two channels the engine's matrices name) is decoded whole
 * to measure its peak after the downmix. False, with OutFault saying what FFmpeg made of the file,
 * when it holds no audio or video: not media at all, or damaged past reading.
 */
COURSEREELHOSTCHECK_API bool ProbeCourseMedia(const FString& Path, FCourseLesson& InOutLesson, FString& OutFault);
