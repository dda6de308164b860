// The play window's audio queue.
#include "Host/HostAudioQueue.h"

#include <algorithm>
#include <cstring>

FHostAudioQueue::FHostAudioQueue(int32 InNumChannels, int32 InMinTargetFrames)
    : NumChannels(FMath::Max(InNumChannels, 1)), MinTargetFrames(FMath::Max(InMinTargetFrames, 0))
{
}

int32 FHostAudioQueue::GetNumQueuedFrames() const
{
	return (int32)((Samples.size() - Head) / (size_t)NumChannels);
}

void FHostAudioQueue::Push(const float* Interleaved, int32 NumFrames)
{
	if (NumFrames <= 0)
	{
		return;
	}
	// The target is at least twice the push, so the excess is always smaller than what is queued
	// and Head stays within Samples. With 1000 frames queued, a minimum of 0 and a push of 512,
	// the target is 1024 and the oldest 488 frames go.
	const int64 Target = FMath::Max<int64>(MinTargetFrames, 2 * (int64)NumFrames);
	const int64 Excess = (int64)GetNumQueuedFrames() + NumFrames - Target;
	if (Excess > 0)
	{
		Head += (size_t)Excess * (size_t)NumChannels;
		NumDroppedFrames += Excess;
	}
	// Consumed samples are erased only once they fill half the buffer, so most small pushes need
	// not move the rest.
	if (Head * 2 >= Samples.size())
	{
		Samples.erase(Samples.begin(), Samples.begin() + (std::ptrdiff_t)Head);
		Head = 0;
	}
	Samples.insert(Samples.end(), Interleaved, Interleaved + (size_t)NumFrames * (size_t)NumChannels);
}

void FHostAudioQueue::Pull(float* Out, int32 NumFrames)
{
	const size_t Wanted = (size_t)FMath::Max(NumFrames, 0) * (size_t)NumChannels;
	const size_t Taken = std::min(Wanted, Samples.size() - Head);
	if (Taken > 0)
	{
		std::memcpy(Out, Samples.data() + Head, Taken * sizeof(float));
	}
	std::fill(Out + Taken, Out + Wanted, 0.0f);
	Head += Taken;
}
