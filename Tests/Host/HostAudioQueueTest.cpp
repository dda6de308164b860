// play's audio queue: what a slow frame's sound does to it, and what the device gets when it runs dry.
#include "Host/HostAudioQueue.h"

#include <numeric>
#include <vector>
#include <gtest/gtest.h>

namespace
{
	/** Mono frames numbered from First, so that what is pulled shows which frames were kept. */
	std::vector<float> Numbered(int32 First, int32 NumFrames)
	{
		std::vector<float> Frames((size_t)NumFrames);
		std::iota(Frames.begin(), Frames.end(), (float)First);
		return Frames;
	}
}

TEST(HostAudioQueue, DropsOnlyTheOldestExcessBeyondItsTargetLatency)
{
	struct FCase
	{
		const char* What;
		int32 Queued; // frames 0.. already waiting
		int32 Pushed; // frames numbered on from there
		int32 QueuedAfter;
		int32 FirstKept;
	};
	// The target is 100 frames, or twice what one push brings when that is more.
	const FCase Cases[] = {
	    {"within the target, nothing is dropped", 60, 40, 100, 0},
	    {"the long push of a slow frame is kept whole", 20, 400, 420, 0},
	    {"the next short push trims that backlog to the target, oldest first", 420, 10, 100, 330},
	    {"a low frame rate's own frames are never trimmed", 70, 70, 140, 0},
	};
	for (const FCase& Case : Cases)
	{
		FHostAudioQueue Queue(1, 100);
		Queue.Push(Numbered(0, Case.Queued).data(), Case.Queued);
		const int64 DroppedBefore = Queue.GetNumDroppedFrames();
		Queue.Push(Numbered(Case.Queued, Case.Pushed).data(), Case.Pushed);
		EXPECT_EQ(Case.QueuedAfter, Queue.GetNumQueuedFrames()) << Case.What;
		EXPECT_EQ(Case.Queued + Case.Pushed - Case.QueuedAfter, Queue.GetNumDroppedFrames() - DroppedBefore)
		    << Case.What;
		// What is heard next: the kept frames in order, ending with the newest.
		std::vector<float> Heard((size_t)Case.QueuedAfter);
		Queue.Pull(Heard.data(), Case.QueuedAfter);
		EXPECT_EQ(Numbered(Case.FirstKept, Case.QueuedAfter), Heard) << Case.What;
	}
}

TEST(HostAudioQueue, ADeviceThatRunsDryHearsSilenceAfterTheLastFrames)
{
	FHostAudioQueue Queue(2, 100);
	const float Stereo[] = {0.5f, -0.5f, 0.25f, -0.25f};
	Queue.Push(Stereo, 2);
	std::vector<float> Heard(8, 9.0f);
	Queue.Pull(Heard.data(), 4);
	EXPECT_EQ((std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f, 0.0f, 0.0f, 0.0f, 0.0f}), Heard);
	EXPECT_EQ(0, Queue.GetNumQueuedFrames());
	// An empty queue gives silence too, and takes sound again after it.
	Queue.Pull(Heard.data(), 4);
	EXPECT_EQ(std::vector<float>(8, 0.0f), Heard);
	Queue.Push(Stereo, 1);
	EXPECT_EQ(1, Queue.GetNumQueuedFrames());
}
