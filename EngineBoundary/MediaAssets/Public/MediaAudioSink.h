// Boundary: where the sound of media sound components goes, in place of the engine's audio device.
// Headless runs attach nothing, and then nothing is decoded for sound.
#pragma once

#include "CoreMinimal.h"

class FWavWriter;

/** Receives what is heard: every media sound component's sound, mixed, one engine frame at a time. */
class MEDIAASSETS_API IMediaAudioSink
{
public:
	virtual ~IMediaAudioSink() = default;

	/** NumFrames frames of interleaved stereo float samples at FMediaAudioSink::SampleRate. */
	virtual void WriteAudio(const float* Interleaved, int32 NumFrames) = 0;
};

/** The process's one audio output. Game thread only. */
class MEDIAASSETS_API FMediaAudioSink
{
public:
	static constexpr int32 SampleRate = 48000;
	static constexpr int32 NumChannels = 2;

	/**
	 * Sends what is heard from now on to Sink, which the caller keeps alive until it is detached.
	 * What the previous sink was still owed goes to it first. Null detaches.
	 */
	static void Attach(IMediaAudioSink* Sink);
	static void Detach() { Attach(nullptr); }
	static IMediaAudioSink* GetAttached();
	static bool IsAttached() { return GetAttached() != nullptr; }

	/**
	 * Mixes NumFrames frames of one source's sound into the engine frame being gathered; each
	 * source's sound follows on from what it mixed before in the same frame.
	 */
	static void Mix(const void* SourceKey, const float* Interleaved, int32 NumFrames);

	/** Hands the gathered frame to the sink. Each engine frame ends with this (FCoreDelegates::OnEndFrame). */
	static void Flush();

	/**
	 * The loudness of the last block handed on: the root mean square, 0 to 1, of its samples (all
	 * channels) as they are heard. 0 after a frame in which nothing was heard, or with no sink attached.
	 */
	static float GetLoudness();
};

/** Writes what is heard to a 16-bit PCM WAV file. */
class MEDIAASSETS_API FWavMediaAudioSink : public IMediaAudioSink
{
public:
	FWavMediaAudioSink();
	~FWavMediaAudioSink() override;
	FWavMediaAudioSink(const FWavMediaAudioSink&) = delete;
	FWavMediaAudioSink& operator=(const FWavMediaAudioSink&) = delete;

	/** Creates or truncates the file at Path; false, with the reason logged, when it cannot. */
	bool Open(const FString& Path);
	/** Completes the file; false, logged, when it could not be written whole. Detach the sink first. */
	bool Close();
	bool IsOpen() const;
	/** Frames written since Open, still known after Close. */
	int64 GetFramesWritten() const { return FramesWritten; }
	const FString& GetPath() const { return Path; }
	/** Boundary: why the file could not be made or written whole; empty while nothing failed. */
	const FString& GetError() const { return LastError; }

	void WriteAudio(const float* Interleaved, int32 NumFrames) override;

private:
	TUniquePtr<FWavWriter> Writer;
	FString Path;
	FString LastError;
	int64 FramesWritten;
	bool bWriteFailed;
};
