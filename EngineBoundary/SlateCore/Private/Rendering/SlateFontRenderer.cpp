// Text through FreeType. Each glyph is rendered once per size as an 8-bit coverage mask and kept;
// drawing a line is then one mask blend per character.
#include "Rendering/SlateFontRenderer.h"

#include "Rendering/SlateImage.h"
#include "SlateRenderingPrivate.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

const TCHAR* const FSlateFontRenderer::DefaultFontFile = TEXT("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

namespace
{
	/** Slate lays text out at 96 dots per inch. */
	constexpr FT_UInt SlateDpi = 96;
	/** Sizes beyond this are drawn at it: a typo in a layout must not render glyphs of megabytes. */
	constexpr int32 MaxFontSize = 400;

	struct FGlyph
	{
		int32 Left = 0;    // from the pen to the mask's left edge
		int32 Top = 0;     // from the baseline up to the mask's top edge
		int32 Advance = 0; // 26.6 fixed point
		int32 Width = 0;
		int32 Height = 0;
		std::vector<uint8> Coverage;
	};

	struct FSizeMetrics
	{
		int32 Ascender = 0;
		int32 LineHeight = 0;
	};

	FString FreeTypeError(FT_Error Error)
	{
		const char* Text = FT_Error_String(Error);
		return Text ? FString::Printf(
		                  TEXT("FreeType error %d (%s)"), (int32)Error, *FString::FromUtf8(Text, std::strlen(Text)))
		            : FString::Printf(TEXT("FreeType error %d"), (int32)Error);
	}
}

struct FSlateFontRenderer::FImpl
{
	FT_Library Library = nullptr;
	FT_Face Face = nullptr;
	FString FontFile;
	bool bTriedDefault = false;
	/** Size in the high half, character in the low half. */
	std::unordered_map<uint64, FGlyph> Glyphs;
	std::unordered_map<int32, FSizeMetrics> Metrics;
	FT_UInt CurrentSize = 0;
	mutable std::mutex Mutex;

	~FImpl()
	{
		if (Face)
		{
			FT_Done_Face(Face);
		}
		if (Library)
		{
			FT_Done_FreeType(Library);
		}
	}

	bool Load(const FString& Path)
	{
		if (!Library)
		{
			const FT_Error Error = FT_Init_FreeType(&Library);
			if (Error)
			{
				Library = nullptr;
				UE_LOG(LogSlateRendering, Error, TEXT("Text is not drawn: FreeType does not start: %s"),
				    *FreeTypeError(Error));
				return false;
			}
		}
		FT_Face NewFace = nullptr;
		const FT_Error Error = FT_New_Face(Library, Path.ToUtf8().c_str(), 0, &NewFace);
		if (Error)
		{
			UE_LOG(LogSlateRendering, Error, TEXT("Cannot load the font %s: %s"), *Path, *FreeTypeError(Error));
			return false;
		}
		if (!FT_IS_SCALABLE(NewFace))
		{
			UE_LOG(LogSlateRendering, Error, TEXT("Cannot load the font %s: not a scalable (outline) font"), *Path);
			FT_Done_Face(NewFace);
			return false;
		}
		if (Face)
		{
			FT_Done_Face(Face);
		}
		Face = NewFace;
		FontFile = Path;
		CurrentSize = 0;
		Glyphs.clear();
		Metrics.clear();
		return true;
	}

	bool EnsureFace()
	{
		if (!Face && !bTriedDefault)
		{
			// Once: a missing font is logged once, not at every frame.
			bTriedDefault = true;
			if (!Load(DefaultFontFile))
			{
				UE_LOG(LogSlateRendering, Error,
				    TEXT("Text is not drawn without a font: install Debian's fonts-dejavu-core for %s"),
				    DefaultFontFile);
			}
		}
		return Face != nullptr;
	}

	bool UseSize(int32 FontSize)
	{
		if (CurrentSize == (FT_UInt)FontSize)
		{
			return true;
		}
		if (FT_Set_Char_Size(Face, 0, (FT_F26Dot6)FontSize * 64, SlateDpi, SlateDpi))
		{
			return false;
		}
		CurrentSize = (FT_UInt)FontSize;
		return true;
	}

	const FSizeMetrics* GetMetrics(int32 FontSize)
	{
		auto Found = Metrics.find(FontSize);
		if (Found != Metrics.end())
		{
			return &Found->second;
		}
		if (!UseSize(FontSize))
		{
			return nullptr;
		}
		FSizeMetrics Size;
		Size.Ascender = (int32)((Face->size->metrics.ascender + 63) >> 6);
		Size.LineHeight = (int32)((Face->size->metrics.height + 63) >> 6);
		return &Metrics.emplace(FontSize, Size).first->second;
	}

	const FGlyph* GetGlyph(int32 FontSize, uint32 Character)
	{
		const uint64 Key = ((uint64)(uint32)FontSize << 32) | Character;
		auto Found = Glyphs.find(Key);
		if (Found != Glyphs.end())
		{
			return &Found->second;
		}
		FGlyph Glyph;
		// A character the font lacks renders as the font's missing-glyph box, as the engine shows it.
		if (UseSize(FontSize) && !FT_Load_Char(Face, Character, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
		{
			const FT_GlyphSlot Slot = Face->glyph;
			const FT_Bitmap& Bitmap = Slot->bitmap;
			Glyph.Left = Slot->bitmap_left;
			Glyph.Top = Slot->bitmap_top;
			Glyph.Advance = (int32)Slot->advance.x;
			if (Bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && Bitmap.buffer)
			{
				Glyph.Width = (int32)Bitmap.width;
				Glyph.Height = (int32)Bitmap.rows;
				Glyph.Coverage.resize((size_t)Glyph.Width * Glyph.Height);
				for (int32 Row = 0; Row < Glyph.Height; ++Row)
				{
					const uint8* From = Bitmap.buffer + (ptrdiff_t)Row * Bitmap.pitch;
					std::memcpy(Glyph.Coverage.data() + (size_t)Row * Glyph.Width, From, (size_t)Glyph.Width);
				}
			}
		}
		return &Glyphs.emplace(Key, std::move(Glyph)).first->second;
	}
};

namespace
{
	/** The character at Index, moving Index past it: a surrogate pair is one character, half of one is U+FFFD. */
	uint32 ReadCodePoint(const FString& Text, int32& Index)
	{
		const uint32 Unit = (uint32)Text[Index++];
		if (Unit < 0xD800 || Unit > 0xDFFF)
		{
			return Unit;
		}
		if (Unit <= 0xDBFF && Index < Text.Len())
		{
			const uint32 Low = (uint32)Text[Index];
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				++Index;
				return 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
			}
		}
		return 0xFFFD;
	}
}

FSlateFontRenderer& FSlateFontRenderer::Get()
{
	static FSlateFontRenderer* Renderer = new FSlateFontRenderer();
	return *Renderer;
}

FSlateFontRenderer::FSlateFontRenderer() : Impl(new FImpl()) {}

FSlateFontRenderer::~FSlateFontRenderer()
{
	delete Impl;
}

bool FSlateFontRenderer::SetFontFile(const FString& Path)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	Impl->bTriedDefault = true;
	return Impl->Load(Path);
}

bool FSlateFontRenderer::IsAvailable()
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->EnsureFace();
}

int32 FSlateFontRenderer::GetLineHeight(int32 FontSize)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	FontSize = FMath::Min(FontSize, MaxFontSize);
	if (FontSize <= 0 || !Impl->EnsureFace())
	{
		return 0;
	}
	const FSizeMetrics* Metrics = Impl->GetMetrics(FontSize);
	return Metrics ? Metrics->LineHeight : 0;
}

FVector2D FSlateFontRenderer::MeasureText(const FString& Text, int32 FontSize)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	FontSize = FMath::Min(FontSize, MaxFontSize);
	if (FontSize <= 0 || Text.IsEmpty() || !Impl->EnsureFace())
	{
		return FVector2D(0.0f, 0.0f);
	}
	const FSizeMetrics* Metrics = Impl->GetMetrics(FontSize);
	if (!Metrics)
	{
		return FVector2D(0.0f, 0.0f);
	}
	int64 Widest = 0;
	int64 Pen = 0;
	int32 Lines = 1;
	for (int32 Index = 0; Index < Text.Len();)
	{
		const uint32 Character = ReadCodePoint(Text, Index);
		if (Character == '\n')
		{
			Widest = FMath::Max(Widest, Pen);
			Pen = 0;
			++Lines;
			continue;
		}
		Pen += Impl->GetGlyph(FontSize, Character)->Advance;
	}
	Widest = FMath::Max(Widest, Pen);
	return FVector2D((float)((Widest + 63) >> 6), (float)(Metrics->LineHeight * Lines));
}

void FSlateFontRenderer::DrawText(FSlateImage& Target, const FString& Text, const FVector2D& TopLeft, int32 FontSize,
    const FLinearColor& Color, const FSlatePixelRect& Clip)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	FontSize = FMath::Min(FontSize, MaxFontSize);
	// Text placed absurdly far away (a layout typo) cannot show, and its pixel position would not fit an int32.
	const bool bPlaceable = FMath::Abs(TopLeft.X) < 1.0e8f && FMath::Abs(TopLeft.Y) < 1.0e8f;
	if (FontSize <= 0 || Text.IsEmpty() || Color.A <= 0.0f || !bPlaceable || !Impl->EnsureFace())
	{
		return;
	}
	const FSizeMetrics* Metrics = Impl->GetMetrics(FontSize);
	if (!Metrics)
	{
		return;
	}
	const int32 Left = FMath::RoundToInt(TopLeft.X);
	int32 Baseline = FMath::RoundToInt(TopLeft.Y) + Metrics->Ascender;
	// 26.6 fixed point by multiplication: the pen starts left of the picture (negative) as often as not.
	int64 Pen = (int64)Left * 64;
	for (int32 Index = 0; Index < Text.Len();)
	{
		const uint32 Character = ReadCodePoint(Text, Index);
		if (Character == '\n')
		{
			Pen = (int64)Left * 64;
			Baseline += Metrics->LineHeight;
			continue;
		}
		const FGlyph* Glyph = Impl->GetGlyph(FontSize, Character);
		if (!Glyph->Coverage.empty())
		{
			const int32 X = (int32)((Pen + 32) >> 6) + Glyph->Left;
			Target.BlendMask(Glyph->Coverage.data(), Glyph->Width, Glyph->Height, Glyph->Width, X,
			    Baseline - Glyph->Top, Color, Clip);
		}
		Pen += Glyph->Advance;
	}
}

int32 FSlateFontRenderer::GetCachedGlyphCount() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return (int32)Impl->Glyphs.size();
}
