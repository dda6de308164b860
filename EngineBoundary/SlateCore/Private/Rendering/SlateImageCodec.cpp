// PNG writing and PNG / JPEG reading for FSlateImage through FFmpeg's libavcodec, which the boundary
// links already for media; libswscale turns whatever the decoder hands out into RGBA.
#include "Rendering/SlateImage.h"

#include "HAL/FileManager.h"
#include "SlateRenderingPrivate.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace
{
	struct FCodecContextDeleter
	{
		void operator()(AVCodecContext* Context) const { avcodec_free_context(&Context); }
	};
	struct FFrameDeleter
	{
		void operator()(AVFrame* Frame) const { av_frame_free(&Frame); }
	};
	struct FPacketDeleter
	{
		void operator()(AVPacket* Packet) const { av_packet_free(&Packet); }
	};
	typedef std::unique_ptr<AVCodecContext, FCodecContextDeleter> FCodecContextPtr;
	typedef std::unique_ptr<AVFrame, FFrameDeleter> FFramePtr;
	typedef std::unique_ptr<AVPacket, FPacketDeleter> FPacketPtr;

	FString AvError(int Code)
	{
		char Text[AV_ERROR_MAX_STRING_SIZE] = {};
		av_strerror(Code, Text, sizeof(Text));
		return FString::FromUtf8(Text, std::strlen(Text));
	}

	/**
	 * Pictures larger than this on a side, or with more pixels in all (64 megapixels, 256 MB as RGBA), are refused
	 * from the size their header declares, before anything is decoded or allocated for them.
	 */
	constexpr int32 MaxPictureSide = 16384;
	constexpr int64 MaxPicturePixels = 64 * 1024 * 1024;
	/** A picture file is read whole before it is decoded: as large as the largest picture taken, uncompressed. */
	constexpr int64 MaxPictureFileBytes = MaxPicturePixels * 4;

	uint32 ReadBigEndian(const uint8* Bytes, int32 Count)
	{
		uint32 Value = 0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Value = (Value << 8) | Bytes[Index];
		}
		return Value;
	}

	/**
	 * The size a PNG's header chunk or a JPEG's first frame header declares; false when none is found (the decoder
	 * then says what is wrong).
	 */
	bool ReadDeclaredSize(const uint8* Data, int32 Size, bool bPng, int64& OutWidth, int64& OutHeight)
	{
		if (bPng)
		{
			// Signature, then the IHDR chunk: length, "IHDR", width and height as 32-bit big-endian numbers.
			if (Size < 24 || std::memcmp(Data + 12, "IHDR", 4) != 0)
			{
				return false;
			}
			OutWidth = ReadBigEndian(Data + 16, 4);
			OutHeight = ReadBigEndian(Data + 20, 4);
			return true;
		}
		// JPEG segments from the start-of-image marker on, up to a start-of-frame one (0xC0 to 0xCF but for the
		// table and restart markers C4, C8 and CC): its height and width follow the precision byte.
		int32 Offset = 2;
		while (Offset + 4 <= Size && Data[Offset] == 0xff)
		{
			const uint8 Marker = Data[Offset + 1];
			if (Marker == 0xff)
			{
				++Offset;
				continue;
			}
			const int32 Length = (int32)ReadBigEndian(Data + Offset + 2, 2);
			if (Marker >= 0xc0 && Marker <= 0xcf && Marker != 0xc4 && Marker != 0xc8 && Marker != 0xcc)
			{
				if (Offset + 9 > Size)
				{
					return false;
				}
				OutHeight = ReadBigEndian(Data + Offset + 5, 2);
				OutWidth = ReadBigEndian(Data + Offset + 7, 2);
				return true;
			}
			if (Marker == 0xd9 || Marker == 0xda || Length < 2)
			{
				return false;
			}
			Offset += 2 + Length;
		}
		return false;
	}

	bool IsPictureSizeAllowed(int64 Width, int64 Height)
	{
		return Width > 0 && Height > 0 && Width <= MaxPictureSide && Height <= MaxPictureSide &&
		       Width * Height <= MaxPicturePixels;
	}

	FString PictureSizeFault(const FString& Name, const TCHAR* Kind, int64 Width, int64 Height)
	{
		return FString::Printf(TEXT("%s: a %s picture of %lldx%lld: each side must be 1 to %d pixels, and the whole "
		                            "at most %lld pixels"),
		    *Name, Kind, (long long)Width, (long long)Height, MaxPictureSide, (long long)MaxPicturePixels);
	}

	bool IsPng(const uint8* Data, int32 Size)
	{
		static const uint8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
		return Size >= 8 && std::memcmp(Data, Signature, 8) == 0;
	}

	bool IsJpeg(const uint8* Data, int32 Size)
	{
		return Size >= 3 && Data[0] == 0xff && Data[1] == 0xd8 && Data[2] == 0xff;
	}
}

bool FSlateImage::SavePng(const FString& Path, FString& OutError) const
{
	if (IsEmpty() || Rgba.Num() < Width * Height * 4)
	{
		OutError = FString::Printf(TEXT("%s: nothing to write: the image is %dx%d"), *Path, Width, Height);
		return false;
	}
	const AVCodec* Codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
	if (!Codec)
	{
		OutError = FString::Printf(TEXT("%s: the linked FFmpeg has no PNG encoder"), *Path);
		return false;
	}
	FCodecContextPtr Context(avcodec_alloc_context3(Codec));
	FFramePtr Frame(av_frame_alloc());
	FPacketPtr Packet(av_packet_alloc());
	if (!Context || !Frame || !Packet)
	{
		OutError = FString::Printf(TEXT("%s: out of memory for the PNG encoder"), *Path);
		return false;
	}
	Context->width = Width;
	Context->height = Height;
	Context->pix_fmt = AV_PIX_FMT_RGBA;
	Context->time_base = AVRational{1, 1};
	int Result = avcodec_open2(Context.get(), Codec, nullptr);
	if (Result < 0)
	{
		OutError = FString::Printf(TEXT("%s: cannot start the PNG encoder: %s"), *Path, *AvError(Result));
		return false;
	}
	// The encoder only reads the frame: point it at the image's rows instead of copying them.
	Frame->format = AV_PIX_FMT_RGBA;
	Frame->width = Width;
	Frame->height = Height;
	Frame->data[0] = const_cast<uint8*>(Rgba.GetData());
	Frame->linesize[0] = Width * 4;
	Frame->pts = 0;

	TArray<uint8> Bytes;
	Result = avcodec_send_frame(Context.get(), Frame.get());
	if (Result >= 0)
	{
		Result = avcodec_send_frame(Context.get(), nullptr);
	}
	while (Result >= 0)
	{
		Result = avcodec_receive_packet(Context.get(), Packet.get());
		if (Result >= 0)
		{
			Bytes.Append(Packet->data, Packet->size);
			av_packet_unref(Packet.get());
		}
	}
	Frame->data[0] = nullptr;
	if (Result != AVERROR_EOF || Bytes.Num() == 0)
	{
		OutError = FString::Printf(TEXT("%s: PNG encoding failed: %s"), *Path, *AvError(Result));
		return false;
	}
	if (!FFileHelper::SaveArrayToFile(Bytes, *Path))
	{
		OutError = FString::Printf(TEXT("%s: cannot write the file (is the folder there and writable?)"), *Path);
		return false;
	}
	return true;
}

bool FSlateImage::LoadFile(const FString& Path, FSlateImage& OutImage, FString& OutError)
{
	OutImage = FSlateImage();
	TArray<uint8> Bytes;
	FString Reason;
	if (!FFileHelper::LoadFileToArrayWithin(Bytes, *Path, MaxPictureFileBytes, Reason))
	{
		OutError = FString::Printf(TEXT("%s: cannot read the file: %s"), *Path, *Reason);
		return false;
	}
	return LoadFromMemory(Bytes.GetData(), Bytes.Num(), Path, OutImage, OutError);
}

/** The decoded picture as tight RGBA rows in OutRgba. */
static bool ConvertFrameToRgba(
    const AVFrame& Frame, const FString& Name, const TCHAR* Kind, TArray<uint8>& OutRgba, FString& OutError)
{
	const AVPixelFormat Format = (AVPixelFormat)Frame.format;
	SwsContext* Scaler = sws_getContext(Frame.width, Frame.height, Format, Frame.width, Frame.height, AV_PIX_FMT_RGBA,
	    SWS_POINT, nullptr, nullptr, nullptr);
	if (!Scaler)
	{
		const char* FormatName = av_get_pix_fmt_name(Format);
		OutError = FString::Printf(TEXT("%s: cannot convert a %s picture of pixel format %s to RGBA"), *Name, Kind,
		    FormatName ? *FString::FromUtf8(FormatName, std::strlen(FormatName)) : TEXT("(unknown)"));
		return false;
	}
	// swscale may store a little past a row's end: convert into padded rows, then copy them out tight.
	const int32 Stride = FFALIGN(Frame.width * 4, 64);
	std::vector<uint8> Scratch((size_t)Stride * (size_t)(Frame.height + 1));
	uint8* Planes[4] = {Scratch.data(), nullptr, nullptr, nullptr};
	int Strides[4] = {Stride, 0, 0, 0};
	const int Rows = sws_scale(Scaler, Frame.data, Frame.linesize, 0, Frame.height, Planes, Strides);
	sws_freeContext(Scaler);
	if (Rows != Frame.height)
	{
		OutError = FString::Printf(TEXT("%s: converting the %s picture to RGBA failed"), *Name, Kind);
		return false;
	}
	OutRgba.SetNum(Frame.width * Frame.height * 4);
	for (int32 Row = 0; Row < Frame.height; ++Row)
	{
		std::memcpy(OutRgba.GetData() + (size_t)Row * Frame.width * 4, Scratch.data() + (size_t)Row * Stride,
		    (size_t)Frame.width * 4);
	}
	return true;
}

bool FSlateImage::LoadFromMemory(
    const uint8* Data, int32 Size, const FString& Name, FSlateImage& OutImage, FString& OutError)
{
	OutImage = FSlateImage();
	if (!Data || Size <= 0)
	{
		OutError = FString::Printf(TEXT("%s: the file is empty"), *Name);
		return false;
	}
	const AVCodecID CodecId = IsPng(Data, Size)    ? AV_CODEC_ID_PNG
	                          : IsJpeg(Data, Size) ? AV_CODEC_ID_MJPEG
	                                               : AV_CODEC_ID_NONE;
	if (CodecId == AV_CODEC_ID_NONE)
	{
		OutError = FString::Printf(TEXT("%s: not a PNG or JPEG picture"), *Name);
		return false;
	}
	const TCHAR* Kind = CodecId == AV_CODEC_ID_PNG ? TEXT("PNG") : TEXT("JPEG");
	int64 DeclaredWidth = 0;
	int64 DeclaredHeight = 0;
	if (ReadDeclaredSize(Data, Size, CodecId == AV_CODEC_ID_PNG, DeclaredWidth, DeclaredHeight) &&
	    !IsPictureSizeAllowed(DeclaredWidth, DeclaredHeight))
	{
		OutError = PictureSizeFault(Name, Kind, DeclaredWidth, DeclaredHeight);
		return false;
	}
	const AVCodec* Codec = avcodec_find_decoder(CodecId);
	if (!Codec)
	{
		OutError = FString::Printf(TEXT("%s: the linked FFmpeg has no %s decoder"), *Name, Kind);
		return false;
	}
	FCodecContextPtr Context(avcodec_alloc_context3(Codec));
	FFramePtr Frame(av_frame_alloc());
	FPacketPtr Packet(av_packet_alloc());
	if (!Context || !Frame || !Packet)
	{
		OutError = FString::Printf(TEXT("%s: out of memory for the %s decoder"), *Name, Kind);
		return false;
	}
	Context->thread_count = 1;
	// The decoder's own bound too, for a size declared anywhere else in the file.
	Context->max_pixels = MaxPicturePixels;
	int Result = avcodec_open2(Context.get(), Codec, nullptr);
	if (Result < 0)
	{
		OutError = FString::Printf(TEXT("%s: cannot start the %s decoder: %s"), *Name, Kind, *AvError(Result));
		return false;
	}
	// Decoders may read a little past the end of a packet: hand them a padded copy.
	Result = av_new_packet(Packet.get(), Size);
	if (Result < 0)
	{
		OutError = FString::Printf(TEXT("%s: out of memory for %d bytes"), *Name, Size);
		return false;
	}
	std::memcpy(Packet->data, Data, (size_t)Size);
	Result = avcodec_send_packet(Context.get(), Packet.get());
	if (Result >= 0)
	{
		avcodec_send_packet(Context.get(), nullptr);
		Result = avcodec_receive_frame(Context.get(), Frame.get());
	}
	if (Result < 0)
	{
		OutError = FString::Printf(TEXT("%s: damaged %s picture: %s"), *Name, Kind, *AvError(Result));
		return false;
	}
	if (!IsPictureSizeAllowed(Frame->width, Frame->height))
	{
		OutError = PictureSizeFault(Name, Kind, Frame->width, Frame->height);
		return false;
	}

	if (!ConvertFrameToRgba(*Frame, Name, Kind, OutImage.Rgba, OutError))
	{
		OutImage.Rgba.Empty();
		return false;
	}
	OutImage.Width = Frame->width;
	OutImage.Height = Frame->height;
	return true;
}
