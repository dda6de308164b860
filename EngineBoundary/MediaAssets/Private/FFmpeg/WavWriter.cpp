// 16-bit PCM WAV writer and reader. Fields are written byte by byte: WAV is little-endian
// whatever the host is.

#include "WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace
{
	// Writes float samples to a 16-bit PCM WAV file and reads such files back, with helpers that
	// lay out every number low byte first. Open writes a header with zero sizes, Write appends
	// converted samples and counts their bytes in DataBytes, and Close goes back to rewrite the
	// header from that count. The reader loads the whole file and walks its chunks until it has a
	// format and then the data. Errors come back as text in OutError together with a false result.
	constexpr uint32_t HeaderBytes = 44;
	// The RIFF size field counts from byte 8 and must still fit 32 bits.
	constexpr uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);

	// Low byte first: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
	void PutU16(uint8_t* Out, uint32_t Value)
	{
		Out[0] = static_cast<uint8_t>(Value);
		Out[1] = static_cast<uint8_t>(Value >> 8);
	}

	void PutU32(uint8_t* Out, uint32_t Value)
	{
		PutU16(Out, Value & 0xFFFF);
		PutU16(Out + 2, Value >> 16);
	}

	// Returns 32 bits so that GetU32 can shift the upper half left by 16 without overflowing a
	// signed int.
	uint32_t GetU16(const uint8_t* In)
	{
		return In[0] | (uint32_t(In[1]) << 8);
	}
	uint32_t GetU32(const uint8_t* In)
	{
		return GetU16(In) | (GetU16(In + 2) << 16);
	}

	std::string Quoted(const std::string& Text)
	{
		return "'" + Text + "'";
	}
}

// A failure to finish the file has nowhere to go from here; call Close first to learn of it.
FWavWriter::~FWavWriter()
{
	std::string Ignored;
	Close(Ignored);
}

bool FWavWriter::Open(const std::string& InPath, int32_t InSampleRate, int32_t InChannels, std::string& OutError)
{
	// A writer can be reused. The earlier file must be finished before Path, SampleRate and
	// Channels change, because its final header is built from them.
	Close(OutError);
	OutError.clear();
	if (InSampleRate <= 0 || InChannels <= 0 || InChannels > 64)
	{
		OutError = "Cannot write WAV " + Quoted(InPath) + ": " + std::to_string(InSampleRate) + " Hz with " +
		           std::to_string(InChannels) + " channels is not a sound format";
		return false;
	}
	File = std::fopen(InPath.c_str(), "wb");
	if (!File)
	{
		OutError = "Cannot write WAV " + Quoted(InPath) + ": " + std::strerror(errno);
		return false;
	}
	Path = InPath;
	SampleRate = InSampleRate;
	Channels = InChannels;
	DataBytes = 0;
	// Sizes stay zero until Close knows them.
	if (!WriteHeader(0))
	{
		OutError = "Cannot write WAV " + Quoted(Path) + ": " + std::strerror(errno);
		std::fclose(File);
		File = nullptr;
		return false;
	}
	return true;
}

// Seeks to the start itself, so Open and Close can both use it. Afterwards the file position is at
// byte 44, where the first samples go.
bool FWavWriter::WriteHeader(uint32_t DataSize)
{
	uint8_t Header[HeaderBytes];
	// One frame is 2 bytes per channel: stereo gives 4, and at 48000 Hz that makes 192000 bytes a
	// second.
	const uint32_t BlockAlign = 2 * static_cast<uint32_t>(Channels);
	std::memcpy(Header, "RIFF", 4);
	// Counts the 36 header bytes after this field too. Write keeps DataSize low enough for the sum
	// to fit 32 bits.
	PutU32(Header + 4, DataSize + HeaderBytes - 8);
	std::memcpy(Header + 8, "WAVEfmt ", 8);
	PutU32(Header + 16, 16);
	PutU16(Header + 20, 1);
	PutU16(Header + 22, static_cast<uint32_t>(Channels));
	PutU32(Header + 24, static_cast<uint32_t>(SampleRate));
	PutU32(Header + 28, static_cast<uint32_t>(SampleRate) * BlockAlign);
	PutU16(Header + 32, BlockAlign);
	PutU16(Header + 34, 16);
	std::memcpy(Header + 36, "data", 4);
	PutU32(Header + 40, DataSize);
	return std::fseek(File, 0, SEEK_SET) == 0 && std::fwrite(Header, 1, sizeof(Header), File) == sizeof(Header);
}

// Can be called repeatedly between Open and Close; zero frames succeed without touching the file.
bool FWavWriter::Write(const float* Interleaved, size_t FrameCount, std::string& OutError)
{
	OutError.clear();
	if (!File)
	{
		OutError = "Cannot write WAV samples: no file is open";
		return false;
	}
	const size_t Count = FrameCount * static_cast<size_t>(Channels);
	if (Count == 0)
	{
		return true;
	}
	// Checked before anything is converted or written, so a refused block leaves the file and
	// DataBytes as they were. The limit is 4294967259 bytes, which is 36 below the largest 32-bit
	// value.
	if (DataBytes + Count * 2 > MaxDataBytes)
	{
		OutError = "Cannot write WAV " + Quoted(Path) + ": a WAV file holds at most 4 GiB of samples";
		return false;
	}
	// A member, so its memory is reused from one call to the next.
	Buffer.resize(Count);
	uint8_t* Bytes = reinterpret_cast<uint8_t*>(Buffer.data());
	for (size_t Index = 0; Index < Count; ++Index)
	{
		const float Sample = Interleaved[Index];
		// NaN becomes silence rather than a click.
		const float Clipped = std::isnan(Sample) ? 0.0f : std::min(1.0f, std::max(-1.0f, Sample));
		// 1.5 is clipped to 1 and stored as 32767; -1 becomes -32767. The cast to unsigned keeps
		// the two's complement bits, so -1 as an integer is written as FF FF.
		PutU16(Bytes + Index * 2, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(Clipped * 32767.0f))));
	}
	if (std::fwrite(Bytes, 1, Count * 2, File) != Count * 2)
	{
		OutError = "Cannot write WAV " + Quoted(Path) + ": " + std::strerror(errno);
		return false;
	}
	// Counted only after the whole block went out, since Close puts this number in the header.
	DataBytes += Count * 2;
	return true;
}

bool FWavWriter::Close(std::string& OutError)
{
	// Closing when no file is open counts as success, which lets Open and the destructor call this
	// unconditionally.
	OutError.clear();
	if (!File)
	{
		return true;
	}
	bool bOk = WriteHeader(static_cast<uint32_t>(DataBytes));
	// fclose stands first so that it runs even when the header failed. It also flushes buffered
	// samples, so its result can reveal a full disk.
	bOk = std::fclose(File) == 0 && bOk;
	File = nullptr;
	if (!bOk)
	{
		OutError = "Cannot finish WAV " + Quoted(Path) + ": " + std::strerror(errno);
	}
	return bOk;
}

bool FWavReader::Read(const std::string& Path, FWavData& OutData, std::string& OutError)
{
	// Reset first, so samples of an earlier read do not survive a failure.
	OutData = FWavData();
	OutError.clear();
	const std::string Where = "Cannot read WAV " + Quoted(Path) + ": ";
	std::FILE* File = std::fopen(Path.c_str(), "rb");
	if (!File)
	{
		OutError = Where + std::strerror(errno);
		return false;
	}
	std::vector<uint8_t> Bytes;
	uint8_t Chunk[65536];
	size_t Got;
	while ((Got = std::fread(Chunk, 1, sizeof(Chunk), File)) > 0)
	{
		Bytes.insert(Bytes.end(), Chunk, Chunk + Got);
	}
	std::fclose(File);

	// The length test must come first: the two comparisons read up to byte 12.
	if (Bytes.size() < 12 || std::memcmp(Bytes.data(), "RIFF", 4) != 0 || std::memcmp(Bytes.data() + 8, "WAVE", 4) != 0)
	{
		OutError = Where + "not a RIFF WAVE file";
		return false;
	}
	bool bHasFormat = false;
	size_t Offset = 12;
	while (Offset + 8 <= Bytes.size())
	{
		const uint8_t* Header = Bytes.data() + Offset;
		// Held in 64 bits so that stepping past a chunk of nearly 4 GiB cannot wrap round.
		const uint64_t Size = GetU32(Header + 4);
		const size_t Body = Offset + 8;
		const size_t Available = Bytes.size() - Body;
		if (std::memcmp(Header, "fmt ", 4) == 0)
		{
			// The fields read below reach byte 16 of the chunk, so both its stated size and the
			// bytes present must cover them.
			if (Size < 16 || Size > Available)
			{
				OutError = Where + "format chunk at byte " + std::to_string(Offset) + " is cut short";
				return false;
			}
			const uint8_t* Format = Bytes.data() + Body;
			const uint32_t Tag = GetU16(Format);
			const uint32_t Bits = GetU16(Format + 14);
			// 0xFFFE is the extensible header, which plain 16-bit writers also use.
			if ((Tag != 1 && Tag != 0xFFFE) || Bits != 16)
			{
				OutError = Where + "only 16-bit PCM is read (format " + std::to_string(Tag) + ", " +
				           std::to_string(Bits) + " bits)";
				return false;
			}
			OutData.Channels = static_cast<int32_t>(GetU16(Format + 2));
			OutData.SampleRate = static_cast<int32_t>(GetU32(Format + 4));
			// A rate of 2^31 or more turns negative in the cast above and is refused here as well.
			if (OutData.Channels <= 0 || OutData.SampleRate <= 0)
			{
				OutError = Where + "format chunk gives " + std::to_string(OutData.Channels) + " channels at " +
				           std::to_string(OutData.SampleRate) + " Hz";
				return false;
			}
			bHasFormat = true;
		}
		else if (std::memcmp(Header, "data", 4) == 0)
		{
			// The channel count is needed to cut the samples into whole frames.
			if (!bHasFormat)
			{
				OutError = Where + "data comes before the format chunk";
				return false;
			}
			// Zero sizes that cover less than the file are what a writer that never closed leaves.
			const bool bNeverClosed =
			    Size == 0 && Available > 0 && uint64_t(GetU32(Bytes.data() + 4)) + 8 < Bytes.size();
			// If writing stopped after 1000 sample bytes, the RIFF field still says 36, and 36 + 8
			// = 44 is less than the 1044 bytes present: refused. A finished file without samples
			// is 44 bytes long, has nothing available and reads as empty.
			if (Size > Available || bNeverClosed)
			{
				OutError = Where + "data chunk claims " + std::to_string(Size) + " bytes, the file holds " +
				           std::to_string(Available) + " (not closed when written?)";
				return false;
			}
			const size_t Count = static_cast<size_t>(Size / 2);
			// Drops an incomplete last frame: 10 bytes of stereo are 5 samples, of which 4 are
			// kept.
			OutData.Samples.resize(Count - Count % static_cast<size_t>(OutData.Channels));
			for (size_t Index = 0; Index < OutData.Samples.size(); ++Index)
			{
				const int16_t Value = static_cast<int16_t>(GetU16(Bytes.data() + Body + Index * 2));
				// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
				OutData.Samples[Index] = Value / 32768.0f;
			}
			return true;
		}
		// Chunks are padded to an even size.
		Offset = Body + Size + (Size & 1);
	}
	OutError = Where + (bHasFormat ? "no data chunk" : "no format chunk");
	return false;
}

FSampleLevels FSampleLevels::Measure(const float* Samples, size_t Count, size_t First, size_t Stride)
{
	FSampleLevels Levels;
	// A zero stride would never advance the loop.
	if (Stride == 0)
	{
		return Levels;
	}
	// Summed in double so that small squares are not lost in a long run.
	double SumSquares = 0.0;
	size_t Used = 0;
	for (size_t Index = First; Index < Count; Index += Stride)
	{
		const float Sample = Samples[Index];
		Levels.Peak = std::max(Levels.Peak, std::fabs(Sample));
		SumSquares += double(Sample) * Sample;
		++Used;
	}
	Levels.Rms = Used > 0 ? static_cast<float>(std::sqrt(SumSquares / Used)) : 0.0f;
	return Levels;
}
