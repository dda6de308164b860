// 16-bit PCM WAV files of interleaved float samples: the writer keeps what a run played, the
// reader lets tests measure it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/** Writes interleaved float samples as 16-bit PCM; the header's sizes are filled in on Close. */
class FWavWriter
{
public:
	FWavWriter() = default;
	~FWavWriter();
	FWavWriter(const FWavWriter&) = delete;
	FWavWriter& operator=(const FWavWriter&) = delete;

	/** Creates or truncates Path. False with the reason in OutError when it cannot. */
	bool Open(const std::string& Path, int32_t SampleRate, int32_t Channels, std::string& OutError);

	/** Appends FrameCount frames of Channels samples each, clipped to [-1, 1]. */
	bool Write(const float* Interleaved, size_t FrameCount, std::string& OutError);

	/** Fixes up the header and closes the file; the destructor does this too. */
	bool Close(std::string& OutError);

	bool IsOpen() const { return File != nullptr; }
	uint64_t GetFramesWritten() const { return DataBytes / (2 * static_cast<uint64_t>(Channels)); }

private:
	bool WriteHeader(uint32_t DataSize);

	std::FILE* File = nullptr;
	std::string Path;
	int32_t SampleRate = 0;
	int32_t Channels = 0;
	uint64_t DataBytes = 0;
	std::vector<int16_t> Buffer;
};

/** A WAV file read back as float samples. */
struct FWavData
{
	int32_t SampleRate = 0;
	int32_t Channels = 0;
	/** Interleaved, in [-1, 1). */
	std::vector<float> Samples;

	size_t GetFrameCount() const { return Channels > 0 ? Samples.size() / Channels : 0; }
};

class FWavReader
{
public:
	/** Reads a 16-bit PCM WAV file. False with the reason in OutError for anything else. */
	static bool Read(const std::string& Path, FWavData& OutData, std::string& OutError);
};

/** Loudness of a run of samples. */
struct FSampleLevels
{
	float Peak = 0.0f;
	float Rms = 0.0f;

	/** Over every Stride-th sample from First on: Stride 2, First 1 measures a stereo right channel. */
	static FSampleLevels Measure(const float* Samples, size_t Count, size_t First = 0, size_t Stride = 1);
	static FSampleLevels Measure(const std::vector<float>& Samples) { return Measure(Samples.data(), Samples.size()); }
};
