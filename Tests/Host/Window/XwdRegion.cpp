// Reads a window dump written by xwd and tells what a rectangle of it shows, so that a shell test can
// compare screenshots without an image library:
//   XwdRegion FILE.xwd X Y W H  ->  "mean R G B min M hash H" (M: the darkest channel of any pixel)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	uint32_t ReadBig32(const std::vector<unsigned char>& Bytes, size_t At)
	{
		return (uint32_t(Bytes[At]) << 24) | (uint32_t(Bytes[At + 1]) << 16) | (uint32_t(Bytes[At + 2]) << 8) |
		       uint32_t(Bytes[At + 3]);
	}

	/** The position of the lowest set bit and the mask's width, to turn a channel mask into a shift. */
	void MaskShift(uint32_t Mask, int& OutShift, uint32_t& OutMax)
	{
		OutShift = 0;
		while (Mask && !(Mask & 1u))
		{
			Mask >>= 1;
			++OutShift;
		}
		OutMax = Mask ? Mask : 1u;
	}

	int Fail(const std::string& Message)
	{
		std::fprintf(stderr, "XwdRegion: %s\n", Message.c_str());
		return 2;
	}
}

int main(int argc, char** argv)
{
	if (argc != 6)
	{
		return Fail("usage: XwdRegion FILE.xwd X Y W H");
	}
	std::ifstream Stream(argv[1], std::ios::binary);
	const std::vector<unsigned char> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	if (Bytes.size() < 100)
	{
		return Fail(std::string(argv[1]) + ": not an xwd file (too short)");
	}
	const uint32_t HeaderSize = ReadBig32(Bytes, 0);
	const uint32_t Version = ReadBig32(Bytes, 4);
	const uint32_t Format = ReadBig32(Bytes, 8);
	const uint32_t Width = ReadBig32(Bytes, 16);
	const uint32_t Height = ReadBig32(Bytes, 20);
	const uint32_t ByteOrder = ReadBig32(Bytes, 28);
	const uint32_t BitsPerPixel = ReadBig32(Bytes, 44);
	const uint32_t BytesPerLine = ReadBig32(Bytes, 48);
	const uint32_t Masks[3] = {ReadBig32(Bytes, 56), ReadBig32(Bytes, 60), ReadBig32(Bytes, 64)};
	const uint32_t NumColors = ReadBig32(Bytes, 76);
	// Version 7, ZPixmap, true colour of 24 or 32 bits a pixel: what xwd writes for a 24-bit screen.
	if (Version != 7 || Format != 2 || (BitsPerPixel != 32 && BitsPerPixel != 24))
	{
		return Fail(std::string(argv[1]) + ": only 24- and 32-bit ZPixmap xwd files are read");
	}
	const size_t Pixels = size_t(HeaderSize) + size_t(NumColors) * 12;
	if (Bytes.size() < Pixels + size_t(BytesPerLine) * Height)
	{
		return Fail(std::string(argv[1]) + ": the pixels are cut short");
	}
	const long X = std::atol(argv[2]);
	const long Y = std::atol(argv[3]);
	const long W = std::atol(argv[4]);
	const long H = std::atol(argv[5]);
	if (X < 0 || Y < 0 || W <= 0 || H <= 0 || X + W > long(Width) || Y + H > long(Height))
	{
		return Fail(
		    "the rectangle is not inside the " + std::to_string(Width) + "x" + std::to_string(Height) + " picture");
	}
	int Shifts[3];
	uint32_t Maxima[3];
	for (int Channel = 0; Channel < 3; ++Channel)
	{
		MaskShift(Masks[Channel], Shifts[Channel], Maxima[Channel]);
	}
	const size_t PixelBytes = BitsPerPixel / 8;
	double Sums[3] = {0.0, 0.0, 0.0};
	unsigned Darkest = 255;
	uint64_t Hash = 1469598103934665603ull;
	for (long Row = Y; Row < Y + H; ++Row)
	{
		for (long Column = X; Column < X + W; ++Column)
		{
			const size_t At = Pixels + size_t(Row) * BytesPerLine + size_t(Column) * PixelBytes;
			uint32_t Value = 0;
			for (size_t Byte = 0; Byte < PixelBytes; ++Byte)
			{
				// Byte order 0 is least significant first.
				const size_t Index = ByteOrder == 0 ? PixelBytes - 1 - Byte : Byte;
				Value = (Value << 8) | Bytes[At + Index];
			}
			for (int Channel = 0; Channel < 3; ++Channel)
			{
				const unsigned Level = unsigned(((Value & Masks[Channel]) >> Shifts[Channel]) * 255u / Maxima[Channel]);
				Sums[Channel] += Level;
				Darkest = Level < Darkest ? Level : Darkest;
				Hash = (Hash ^ Level) * 1099511628211ull;
			}
		}
	}
	const double Count = double(W) * double(H);
	std::printf("mean %.0f %.0f %.0f min %u hash %016llx\n", Sums[0] / Count, Sums[1] / Count, Sums[2] / Count, Darkest,
	    (unsigned long long)Hash);
	return 0;
}
