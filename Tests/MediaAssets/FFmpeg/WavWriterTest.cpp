// WAV writing and reading back.

#include "TempFolder.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
	// One folder of this run's own, so that runs side by side never write the same file; it goes when the run ends.
	std::string TempPath(const std::string& Name)
	{
		// The folder is made on the first call and shared by every later one, so tests in this run
		// must not reuse each other's file names.
		static const FTempFolder Folder("coursereel-wav");
		return (Folder / Name).string();
	}

	void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes)
	{
		std::FILE* File = std::fopen(Path.c_str(), "wb");
		// A failed ASSERT in a helper returns from the helper only: the calling test records the
		// failure and runs on.
		ASSERT_TRUE(File);
		// An empty vector may have a null data pointer. Skipping the write still leaves a file of
		// zero bytes, which the "Empty" case needs.
		if (!Bytes.empty())
		{
			std::fwrite(Bytes.data(), 1, Bytes.size(), File);
		}
		std::fclose(File);
	}

	// A file that cannot be opened gives an empty result, just like an empty file, so callers
	// check the size before they index.
	std::vector<uint8_t> ReadBytes(const std::string& Path)
	{
		std::vector<uint8_t> Bytes;
		if (std::FILE* File = std::fopen(Path.c_str(), "rb"))
		{
			// An int, not a byte, so that a 0xFF in the file is told apart from EOF.
			int Char;
			while ((Char = std::fgetc(File)) != EOF)
			{
				Bytes.push_back(static_cast<uint8_t>(Char));
			}
			std::fclose(File);
		}
		return Bytes;
	}
}

TEST(WavWriter, RoundTripsSamplesWrittenInPieces)
{
	const std::string Path = TempPath("roundtrip.wav");
	// 0.25 s of a stereo ramp at 22.05 kHz, the channels in opposite directions.
	const size_t Frames = 5512;
	std::vector<float> Samples(Frames * 2);
	for (size_t Index = 0; Index < Frames; ++Index)
	{
		// Left climbs from -1 to just under 1 (5511 of 5512 steps gives about 0.9996); right falls
		// from exactly 1, so full scale is covered too.
		Samples[Index * 2] = -1.0f + 2.0f * Index / Frames;
		Samples[Index * 2 + 1] = -Samples[Index * 2];
	}
	std::string Error;
	FWavWriter Writer;
	ASSERT_TRUE(Writer.Open(Path, 22050, 2, Error)) << Error;
	// Pieces of 1000 frames: five full ones and a last one of 512, which the min keeps inside the
	// buffer.
	for (size_t First = 0; First < Frames; First += 1000)
	{
		ASSERT_TRUE(Writer.Write(&Samples[First * 2], std::min<size_t>(1000, Frames - First), Error)) << Error;
	}
	EXPECT_EQ(Writer.GetFramesWritten(), Frames);
	ASSERT_TRUE(Writer.Close(Error)) << Error;

	const std::vector<uint8_t> Bytes = ReadBytes(Path);
	// Two channels of two bytes make 4 bytes a frame: 44 + 5512 * 4 = 22092.
	ASSERT_EQ(Bytes.size(), 44 + Frames * 4);
	// RIFF and data sizes, little-endian, as fixed up on close.
	EXPECT_EQ(Bytes[4] | Bytes[5] << 8 | Bytes[6] << 16 | Bytes[7] << 24, int(36 + Frames * 4));
	// The data size is 22048. The RIFF size checked above is 36 more, as it leaves out the first 8
	// of the 44 header bytes.
	EXPECT_EQ(Bytes[40] | Bytes[41] << 8 | Bytes[42] << 16 | Bytes[43] << 24, int(Frames * 4));

	FWavData Wav;
	ASSERT_TRUE(FWavReader::Read(Path, Wav, Error)) << Error;
	std::remove(Path.c_str());
	EXPECT_EQ(Wav.SampleRate, 22050);
	EXPECT_EQ(Wav.Channels, 2);
	ASSERT_EQ(Wav.Samples.size(), Samples.size());
	for (size_t Index = 0; Index < Samples.size(); ++Index)
	{
		// The tolerance is one and a half 16-bit steps: 1.0 can be stored as 32767 at most, a step
		// below full scale, and rounding may cost another half.
		ASSERT_NEAR(Wav.Samples[Index], Samples[Index], 1.5f / 32768) << "sample " << Index;
	}
}

TEST(WavWriter, ClipsLoudSamplesAndSilencesNotANumber)
{
	const std::string Path = TempPath("clip.wav");
	const float Samples[] = {
	    1.5f, -7.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
	std::string Error;
	{
		// The inner scope ends the writer's life before the file is read; without it the sizes in
		// the header might not be final yet.
		FWavWriter Writer;
		ASSERT_TRUE(Writer.Open(Path, 48000, 1, Error)) << Error;
		ASSERT_TRUE(Writer.Write(Samples, 4, Error)) << Error;
		// Not closed: the destructor finishes the file.
	}
	FWavData Wav;
	ASSERT_TRUE(FWavReader::Read(Path, Wav, Error)) << Error;
	std::remove(Path.c_str());
	// Loud samples stop at 32767 either way, so -7 reads back as -32767 / 32768 and not as -1.
	// Not-a-number becomes 0, while infinity counts as merely loud.
	EXPECT_EQ(Wav.Samples, std::vector<float>({32767 / 32768.0f, -32767 / 32768.0f, 0.0f, 32767 / 32768.0f}));
}

TEST(WavWriter, SaysWhyItCannotWrite)
{
	std::string Error;
	FWavWriter Writer;
	EXPECT_FALSE(Writer.Open("/nonexistent-folder/out.wav", 48000, 2, Error));
	EXPECT_NE(Error.find("'/nonexistent-folder/out.wav': No such file or directory"), std::string::npos) << Error;
	// The folder exists here, so the channel count is the one thing left to refuse.
	EXPECT_FALSE(Writer.Open(TempPath("bad.wav"), 48000, 0, Error));
	EXPECT_NE(Error.find("0 channels"), std::string::npos) << Error;
	const float Sample = 0.0f;
	// Neither failed Open may leave a file behind in the writer, or this write would succeed.
	EXPECT_FALSE(Writer.Write(&Sample, 1, Error));
	EXPECT_NE(Error.find("no file is open"), std::string::npos) << Error;
}

// Name serves as test name and file name, so it must be unique and made of letters, digits or
// underscores. Reason is a part of the expected message.
struct FBadWavCase
{
	const char* Name;
	std::vector<uint8_t> Bytes;
	const char* Reason;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const FBadWavCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// DataSize is written as given and never matched to the eight zero bytes of data that follow,
// which lets a case lie about it. Bits must fit in one byte.
std::vector<uint8_t> WavHeader(uint16_t Format, uint16_t Bits, uint32_t DataSize)
{
	std::vector<uint8_t> Bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
	    uint8_t(Format), uint8_t(Format >> 8), 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, uint8_t(Bits), 0, 'd', 'a',
	    't', 'a', uint8_t(DataSize), uint8_t(DataSize >> 8), uint8_t(DataSize >> 16), uint8_t(DataSize >> 24)};
	Bytes.resize(Bytes.size() + 8, 0);
	return Bytes;
}

// Works on its own copy. For "NoData" the count of 36 ends the file just before the data chunk's
// name.
std::vector<uint8_t> FirstBytes(std::vector<uint8_t> Bytes, size_t Count)
{
	Bytes.resize(Count);
	return Bytes;
}

class FWavReaderRefusalTest : public ::testing::TestWithParam<FBadWavCase>
{
};

TEST_P(FWavReaderRefusalTest, SaysWhatIsWrongAndWhere)
{
	const std::string Path = TempPath(std::string(GetParam().Name) + ".wav");
	WriteBytes(Path, GetParam().Bytes);
	FWavData Wav;
	std::string Error;
	EXPECT_FALSE(FWavReader::Read(Path, Wav, Error));
	std::remove(Path.c_str());
	EXPECT_NE(Error.find(GetParam().Reason), std::string::npos) << Error;
	EXPECT_NE(Error.find("'" + Path + "'"), std::string::npos) << Error;
	// A refused file must not leave half-read samples with the caller.
	EXPECT_TRUE(Wav.Samples.empty());
}

// The wrong-format cases claim the 8 data bytes that are really there, so their sizes cannot be
// what is refused.
INSTANTIATE_TEST_SUITE_P(BadFiles, FWavReaderRefusalTest,
    ::testing::Values(FBadWavCase{"Empty", {}, "not a RIFF WAVE file"},
        FBadWavCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v', 'e', ' ', '!'}, "not a RIFF WAVE file"},
        // A cut-short copy: the header promises more than the file holds.
        FBadWavCase{"DataLongerThanFile", WavHeader(1, 16, 1000), "data chunk claims 1000 bytes, the file holds 8"},
        // A writer that was never closed leaves its sizes at zero.
        FBadWavCase{"NeverClosed", WavHeader(1, 16, 0), "data chunk claims 0 bytes, the file holds 8"},
        FBadWavCase{"FloatSamples", WavHeader(3, 32, 8), "only 16-bit PCM"},
        FBadWavCase{"EightBit", WavHeader(1, 8, 8), "only 16-bit PCM"},
        FBadWavCase{"NoData", FirstBytes(WavHeader(1, 16, 8), 36), "no data chunk"}),
    [](const ::testing::TestParamInfo<FBadWavCase>& Info) { return std::string(Info.param.Name); });

TEST(WavReader, SaysWhenTheFileIsMissing)
{
	FWavData Wav;
	std::string Error;
	EXPECT_FALSE(FWavReader::Read("/nonexistent-folder/in.wav", Wav, Error));
	EXPECT_NE(Error.find("'/nonexistent-folder/in.wav': No such file or directory"), std::string::npos) << Error;
}

TEST(SampleLevels, MeasuresOneChannelOfInterleavedSamples)
{
	const std::vector<float> Samples = {0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.25f, -0.5f, -0.25f};
	// The count passed is all 8 interleaved values, not the 4 frames; the channel and the number
	// of channels follow.
	const FSampleLevels Left = FSampleLevels::Measure(Samples.data(), Samples.size(), 0, 2);
	const FSampleLevels Right = FSampleLevels::Measure(Samples.data(), Samples.size(), 1, 2);
	EXPECT_FLOAT_EQ(Left.Peak, 0.5f);
	EXPECT_FLOAT_EQ(Left.Rms, 0.5f);
	EXPECT_FLOAT_EQ(Right.Peak, 0.25f);
	// Right holds 0, 0, 0.25 and -0.25: the squares add up to 0.125 over 4 frames, a root mean
	// square of about 0.177.
	EXPECT_FLOAT_EQ(Right.Rms, std::sqrt(0.125f / 4));
}
