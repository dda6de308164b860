// What play sends to the audio device, waiting there to be heard. After a slow frame the game hands
// over a long stretch of sound at once; the queue keeps the newest and drops only the oldest excess,
// so the sound stays close to the picture without losing what was just made.
#pragma once

#include "CoreMinimal.h"

#include <vector>

class FHostAudioQueue
{
public:
	/** Interleaved float frames of NumChannels samples; MinTargetFrames is the least latency it keeps. */
	FHostAudioQueue(int32 InNumChannels, int32 InMinTargetFrames);

	/**
	 * Appends NumFrames. Before that it drops the oldest queued frames beyond the target latency: the larger
	 * of MinTargetFrames and twice NumFrames (a slow frame rate's own frames are never trimmed), counting the
	 * new ones. The new frames themselves are always kept.
	 */
	void Push(const float* Interleaved, int32 NumFrames);

	/** Takes NumFrames from the front into Out; where the queue runs dry, silence. */
	void Pull(float* Out, int32 NumFrames);

	int32 GetNumQueuedFrames() const;
	/** Frames dropped by Push since the queue was made. */
	int64 GetNumDroppedFrames() const { return NumDroppedFrames; }

private:
	int32 NumChannels;
	int32 MinTargetFrames;
	/** Samples from Head on are queued; the consumed front is given back once it is half the buffer. */
	std::vector<float> Samples;
	size_t Head = 0;
	int64 NumDroppedFrames = 0;
};
