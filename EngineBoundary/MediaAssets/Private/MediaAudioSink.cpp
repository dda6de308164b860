// The audio output: a mix of one engine frame's sound, handed to the attached sink once a frame.
#include "MediaAudioSink.h"

#include "FFmpeg/WavWriter.h"
#include "MediaAssetsPrivate.h"
#include "Misc/CoreDelegates.h"

#include <cmath>

#include <unordered_map>
#include <vector>

namespace
{
	struct FMixState
	{
		IMediaAudioSink* Sink = nullptr;
		std::vector<float> Pending;
		int32 PendingFrames = 0;
		/** Frames each source has mixed into the pending frame. */
		std::unordered_map<const void*, int32> Offsets;
		float LastLoudness = 0.0f;
	};

	FMixState& GetMixState()
	{
		static FMixState State;
		return State;
	}

	/** The mix of each engine frame ends with the frame, once every player and component has ticked. */
	void EnsureFrameClock()
	{
		static const bool bBound = []
		{
			FCoreDelegates::OnEndFrame.AddLambda([] { FMediaAudioSink::Flush(); });
			return true;
		}();
		(void)bBound;
	}

	/** Root mean square of the samples as they are heard: each clipped to -1..1, as the output clips them. */
	float MeasureLoudness(const std::vector<float>& Samples)
	{
		if (Samples.empty())
		{
			return 0.0f;
		}
		double SumOfSquares = 0.0;
		for (const float Sample : Samples)
		{
			const double Heard = FMath::Clamp((double)Sample, -1.0, 1.0);
			SumOfSquares += Heard * Heard;
		}
		return (float)std::sqrt(SumOfSquares / (double)Samples.size());
	}
}

void FMediaAudioSink::Attach(IMediaAudioSink* Sink)
{
	FMixState& State = GetMixState();
	if (State.Sink == Sink)
	{
		return;
	}
	Flush();
	State.Sink = Sink;
	if (Sink)
	{
		EnsureFrameClock();
	}
}

IMediaAudioSink* FMediaAudioSink::GetAttached()
{
	return GetMixState().Sink;
}

float FMediaAudioSink::GetLoudness()
{
	return GetMixState().LastLoudness;
}

void FMediaAudioSink::Mix(const void* SourceKey, const float* Interleaved, int32 NumFrames)
{
	FMixState& State = GetMixState();
	if (!State.Sink || NumFrames <= 0)
	{
		return;
	}
	int32& Offset = State.Offsets[SourceKey];
	const int32 End = Offset + NumFrames;
	if (End > State.PendingFrames)
	{
		State.Pending.resize(size_t(End) * NumChannels, 0.0f);
		State.PendingFrames = End;
	}
	float* Target = State.Pending.data() + size_t(Offset) * NumChannels;
	for (size_t Index = 0; Index < size_t(NumFrames) * NumChannels; ++Index)
	{
		Target[Index] += Interleaved[Index];
	}
	Offset = End;
}

void FMediaAudioSink::Flush()
{
	FMixState& State = GetMixState();
	if (State.Sink && State.PendingFrames > 0)
	{
		State.Sink->WriteAudio(State.Pending.data(), State.PendingFrames);
	}
	// A frame in which nothing was heard is a silent block.
	State.LastLoudness = State.Sink ? MeasureLoudness(State.Pending) : 0.0f;
	State.Pending.clear();
	State.PendingFrames = 0;
	State.Offsets.clear();
}

FWavMediaAudioSink::FWavMediaAudioSink() : FramesWritten(0), bWriteFailed(false) {}

FWavMediaAudioSink::~FWavMediaAudioSink()
{
	Close();
}

bool FWavMediaAudioSink::Open(const FString& InPath)
{
	Close();
	Path = InPath;
	LastError.Empty();
	FramesWritten = 0;
	bWriteFailed = false;
	Writer = MakeUnique<FWavWriter>();
	std::string WriterError;
	if (!Writer->Open(InPath.ToUtf8(), FMediaAudioSink::SampleRate, FMediaAudioSink::NumChannels, WriterError))
	{
		LastError = FString::FromUtf8(WriterError);
		UE_LOG(LogMediaAssets, Error, TEXT("Cannot write the sound to '%s': %s"), *InPath, *LastError);
		Writer.reset();
		return false;
	}
	return true;
}

bool FWavMediaAudioSink::Close()
{
	if (FMediaAudioSink::GetAttached() == this)
	{
		FMediaAudioSink::Detach();
	}
	if (!Writer)
	{
		return !bWriteFailed;
	}
	std::string WriterError;
	if (!Writer->Close(WriterError) && !bWriteFailed)
	{
		LastError = FString::FromUtf8(WriterError);
		UE_LOG(LogMediaAssets, Error, TEXT("Cannot complete the sound file '%s': %s"), *Path, *LastError);
		bWriteFailed = true;
	}
	Writer.reset();
	return !bWriteFailed;
}

bool FWavMediaAudioSink::IsOpen() const
{
	return Writer && Writer->IsOpen();
}

void FWavMediaAudioSink::WriteAudio(const float* Interleaved, int32 NumFrames)
{
	if (!Writer || bWriteFailed)
	{
		return;
	}
	std::string WriterError;
	if (!Writer->Write(Interleaved, size_t(NumFrames), WriterError))
	{
		// One message, not one a frame: the rest of the run is lost to this file either way.
		LastError = FString::FromUtf8(WriterError);
		UE_LOG(LogMediaAssets, Error, TEXT("Cannot write the sound to '%s': %s"), *Path, *LastError);
		bWriteFailed = true;
		return;
	}
	FramesWritten += NumFrames;
}
