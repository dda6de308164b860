// The look of each widget type in the software renderer: plain rectangles and text in a dark theme,
// enough for a person (or a picture test) to tell every control and its state apart.
#include "WidgetPainters.h"

#include "Blueprint/UserWidget.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/ProgressBar.h"
#include "Components/ScrollBox.h"
#include "Components/Slider.h"
#include "Components/SliderTrack.h"
#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/Paths.h"
#include "Rendering/SlateBrushSource.h"
#include "Rendering/SlateFontRenderer.h"
#include "Rendering/SlateImageFileCache.h"

#include <cmath>

namespace UMGRendering
{
	namespace
	{
		// [SECTION] Palette

		const FLinearColor ControlFill(0.22f, 0.22f, 0.25f, 1.0f);
		const FLinearColor ControlHovered(0.30f, 0.30f, 0.34f, 1.0f);
		const FLinearColor ControlPressed(0.14f, 0.14f, 0.16f, 1.0f);
		const FLinearColor ControlBorder(0.50f, 0.50f, 0.55f, 1.0f);
		// Marks what is on, filled or chosen: a checked box, the left part of a slider, the
		// selected row of an open list.
		const FLinearColor Accent(0.16f, 0.47f, 0.86f, 1.0f);
		const FLinearColor AccentBorder(0.55f, 0.75f, 1.0f, 1.0f);
		const FLinearColor Track(0.38f, 0.38f, 0.42f, 1.0f);
		const FLinearColor Thumb(0.88f, 0.88f, 0.90f, 1.0f);
		const FLinearColor ThumbActive(1.0f, 1.0f, 1.0f, 1.0f);
		const FLinearColor BarBackground(0.12f, 0.12f, 0.14f, 1.0f);
		const FLinearColor ListFill(0.10f, 0.10f, 0.12f, 1.0f);
		const FLinearColor LabelColor(0.95f, 0.95f, 0.95f, 1.0f);

		// Scales alpha alone and leaves red, green and blue as they are, so a widget's own
		// transparency and the inherited opacity combine: alpha 0.6 at opacity 0.5 gives 0.3.
		FLinearColor Faded(const FLinearColor& Color, float Opacity)
		{
			return FLinearColor(Color.R, Color.G, Color.B, Color.A * Opacity);
		}

		// Works channel by channel, alpha included, so an opaque white factor leaves the other
		// colour unchanged and a darker one can only tint or dim it.
		FLinearColor Multiply(const FLinearColor& A, const FLinearColor& B)
		{
			return FLinearColor(A.R * B.R, A.G * B.G, A.B * B.B, A.A * B.A);
		}

		/**
		 * A length in pixels, held to the range of pixel rectangles (a quarter of int32 each way): a layout sized
		 * near the float limit must neither overflow the conversion nor the sums painters make of it.
		 */
		int32 ClampedPixels(double Value)
		{
			// 536,870,912. Two clamped values add up to at most 2^30, which leaves room in an
			// int32 for a further clamped offset.
			constexpr double Limit = 1 << 29;
			// NaN is the one value unequal to itself. It becomes 0 here, because Clamp would not
			// reliably catch it and converting it to an integer is undefined. Adding 0.5 before
			// floor rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
			return Value != Value ? 0 : (int32)std::floor(FMath::Clamp(Value, -Limit, Limit) + 0.5);
		}

		/** Pixels for a length in local units of Geometry. */
		int32 Pixels(const FGeometry& Geometry, float Local)
		{
			// The lower limit of 1 keeps thin borders visible when the layout is scaled down: 1
			// unit at scale 0.4 rounds to 0 and is raised to 1. It also means the result is never
			// negative, which DrawLabel would take as a request to centre.
			return FMath::Max(1, ClampedPixels((double)Local * Geometry.GetAccumulatedLayoutTransformScale()));
		}

		// Follows the same layout scale as Pixels but has no lower limit: size 12 at scale 1.5
		// gives 18, while a tiny scale can round to 0.
		int32 ScaledFontSize(const FGeometry& Geometry, int32 FontSize)
		{
			return ClampedPixels((double)FontSize * Geometry.GetAccumulatedLayoutTransformScale());
		}

		/** A one-line label centred vertically, starting Inset pixels from the left (or centred when Inset < 0). */
		void DrawLabel(FSlateImage& Out, const FString& Text, const FSlatePixelRect& Rect, int32 FontSize, int32 Inset,
		    const FLinearColor& Color, const FSlatePixelRect& Clip)
		{
			FSlateFontRenderer& Font = FSlateFontRenderer::Get();
			const FVector2D Size = Font.MeasureText(Text, FontSize);
			// A negative Inset is a flag, not a distance. A text 50 wide in a rectangle 80 wide
			// that starts at 100 begins at 115. A text wider than the rectangle starts left of it
			// when centred, so it is Clip, not Rect, that bounds what is drawn.
			const float X =
			    Inset < 0 ? (float)Rect.Left + ((float)Rect.GetWidth() - Size.X) * 0.5f : (float)(Rect.Left + Inset);
			const float Y = (float)Rect.Top + ((float)Rect.GetHeight() - Size.Y) * 0.5f;
			Font.DrawText(Out, Text, FVector2D(X, Y), FontSize, Color, Clip);
		}

		/** A small triangle pointing down, centred at CenterX, CenterY. */
		void DrawDownArrow(FSlateImage& Out, int32 CenterX, int32 CenterY, int32 HalfWidth, const FLinearColor& Color,
		    const FSlatePixelRect& Clip)
		{
			// One row per pixel of HalfWidth, each two pixels narrower than the row above.
			// HalfWidth 4 at CenterY 20 gives FirstY 18 and rows 8, 6, 4 and 2 pixels wide at Y 18
			// to 21.
			const int32 Rows = FMath::Max(1, HalfWidth);
			const int32 FirstY = CenterY - Rows / 2;
			// Only the rows inside the clip: a huge box must not cost a turn of the loop per row off screen.
			const FSlatePixelRect Visible = Clip.Intersect(Out.GetBounds());
			// Turns the visible band into row numbers of the triangle: with FirstY 18 and a
			// visible top of 20 the loop starts at row 2. If the triangle lies wholly below the
			// band, End is zero or negative and the loop does not run.
			const int32 Begin = FMath::Max(0, Visible.Top - FirstY);
			const int32 End = FMath::Min(Rows, Visible.Bottom - FirstY);
			for (int32 Row = Begin; Row < End; ++Row)
			{
				const int32 Half = HalfWidth - Row;
				const int32 Y = FirstY + Row;
				Out.FillRect(FSlatePixelRect(CenterX - Half, Y, CenterX + Half, Y + 1), Color, Clip);
			}
		}

		/**
		 * The panel whose slot places Widget: its parent, or for the root of a user widget's tree the user
		 * widget's own parent, since the user widget passes its whole area on to that root.
		 */
		const UPanelWidget* GetSlotParent(const UWidget& Widget)
		{
			if (const UPanelWidget* Parent = Widget.GetParent())
			{
				return Parent;
			}
			const UUserWidget* Owner = Widget.GetTypedOuter<UUserWidget>();
			return Owner && Owner->GetRootWidget() == &Widget ? Owner->GetParent() : nullptr;
		}

		// [SECTION] Paint functions, one per entry of the table below.

		void PaintImage(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			// The cast is unchecked here and in the other functions of the table. It holds because
			// FindWidgetPainter picks an entry by the widget's class or one of its base classes,
			// so a wrong pairing in the table would break it.
			const UImage& Image = static_cast<const UImage&>(Widget);
			const FSlatePixelRect Visible = Context.Rect.Intersect(Context.Clip);
			if (Visible.IsEmpty())
			{
				return;
			}
			// Three factors meet here: the brush's tint, the widget's own colour and the opacity
			// handed down. The same tint serves a live picture, a file and the plain fill.
			const FLinearColor Tint = Faded(Multiply(Image.Brush.TintColor, Image.ColorAndOpacity), Context.Opacity);
			// The resource decides between three looks, tried in order: an object that supplies
			// pictures, a picture file found by name, and a plain rectangle. A null resource
			// passes the dynamic_cast as null and moves on to the name.
			UObject* Resource = Image.Brush.GetResourceObject();
			if (ISlateBrushSource* Source = dynamic_cast<ISlateBrushSource*>(Resource))
			{
				// Asked only when some of it shows: a media texture decodes here, never in a tick.
				if (const FSlateImage* Picture =
				        Source->GetBrushImage(Context.Rect.GetWidth(), Context.Rect.GetHeight()))
				{
					Context.Out.BlitScaled(*Picture, Context.Rect, Tint, Context.Clip);
				}
				// Returns even when the source gave no picture, so such an image stays blank and
				// does not turn into a solid block of its tint.
				return;
			}
			const FName ResourceName = Image.Brush.GetResourceName();
			// The name counts only when there is no resource object. An object that is not a brush
			// source falls through to the plain fill, whatever the name says.
			if (!Resource && !ResourceName.IsNone())
			{
				// A picture file, by its /Game path, or a path of the Content folder or an absolute one.
				FString Path = ResourceName.ToString();
				// The prefix is cut from Path in place, so "/Game/UI/a.png" continues as
				// "UI/a.png" and is joined to the content folder. This test comes first because
				// the leading slash would keep the path from counting as relative.
				if (Path.RemoveFromStart(TEXT("/Game/"), ESearchCase::CaseSensitive) || FPaths::IsRelative(Path))
				{
					// The one-argument form: the content folder is relative to the executable's base folder,
					// which need not be the working folder.
					Path = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / Path);
				}
				if (const FSlateImage* Picture = FSlateImageFileCache::Get().Find(Path))
				{
					Context.Out.BlitScaled(*Picture, Context.Rect, Tint, Context.Clip);
				}
				// A file that cannot be found leaves the area untouched, in line with a source
				// that has no picture.
				return;
			}
			Context.Out.FillRect(Context.Rect, Tint, Context.Clip);
		}

		void PaintButton(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const UButton& Button = static_cast<const UButton&>(Widget);
			// The order of the cases matters: disabled beats pressed and pressed beats hovered. A
			// button held down normally has the pointer over it as well, so testing hover first
			// would hide the pressed look.
			const FLinearColor& Base = !Context.bEnabled    ? ControlFill
			                           : Button.IsPressed() ? ControlPressed
			                           : Button.IsHovered() ? ControlHovered
			                                                : ControlFill;
			// BackgroundColor tints the fill alone. The border keeps its palette colour, so a
			// button tinted close to its surroundings still shows an edge.
			Context.Out.FillRect(
			    Context.Rect, Faded(Multiply(Base, Button.BackgroundColor), Context.Opacity), Context.Clip);
			Context.Out.DrawRectOutline(Context.Rect, Pixels(Context.Geometry, 1.0f),
			    Faded(Button.IsHovered() && Context.bEnabled ? AccentBorder : ControlBorder, Context.Opacity),
			    Context.Clip);
		}

		void PaintCheckBox(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const UCheckBox& CheckBox = static_cast<const UCheckBox&>(Widget);
			const ECheckBoxState State = CheckBox.GetCheckedState();
			const int32 Border = Pixels(Context.Geometry, 1.0f);
			const bool bHovered = CheckBox.IsHovered() && Context.bEnabled;
			// The presence of content picks between two quite different looks. AddCheckBoxState
			// therefore records it next to the checked state.
			if (CheckBox.GetContent())
			{
				// With a label it is a toggle button: lit while checked, dark while unchecked.
				const FLinearColor& Fill = State == ECheckBoxState::Checked ? Accent
				                           : CheckBox.IsPressed()           ? ControlPressed
				                           : bHovered                       ? ControlHovered
				                                                            : ControlFill;
				Context.Out.FillRect(Context.Rect, Faded(Fill, Context.Opacity), Context.Clip);
				// The third state keeps the unlit fill and adds an accent strip along the bottom
				// edge, so it reads as neither on nor off. At 30 pixels high the strip is 5; small
				// boxes get at least 2.
				if (State == ECheckBoxState::Undetermined)
				{
					const FSlatePixelRect& Rect = Context.Rect;
					const int32 Band = FMath::Max(2, Rect.GetHeight() / 6);
					Context.Out.FillRect(FSlatePixelRect(Rect.Left, Rect.Bottom - Band, Rect.Right, Rect.Bottom),
					    Faded(Accent, Context.Opacity), Context.Clip);
				}
				// Drawn after the fill and the strip, otherwise they would cover the outline.
				Context.Out.DrawRectOutline(Context.Rect, Border,
				    Faded(State == ECheckBoxState::Checked || bHovered ? AccentBorder : ControlBorder, Context.Opacity),
				    Context.Clip);
				return;
			}
			// Without one, a square box at the left: filled with a mark while checked, empty while unchecked.
			const FSlatePixelRect& Rect = Context.Rect;
			// The shorter side makes the square, centred vertically when the widget is taller than
			// wide. A 120 by 20 rectangle gives a 20 pixel box at its top left; 16 by 24 gives a
			// 16 pixel box starting 4 pixels down.
			const int32 Side = FMath::Min(Rect.GetWidth(), Rect.GetHeight());
			const int32 Top = Rect.Top + (Rect.GetHeight() - Side) / 2;
			const FSlatePixelRect Box(Rect.Left, Top, Rect.Left + Side, Top + Side);
			Context.Out.FillRect(Box, Faded(bHovered ? ControlHovered : ControlPressed, Context.Opacity), Context.Clip);
			// The outline grows with the box, a tenth of its side, but is never thinner than the
			// scaled border: a 40 pixel box at scale 1 gets 4 pixels.
			Context.Out.DrawRectOutline(Box, FMath::Max(Border, Side / 10),
			    Faded(bHovered ? AccentBorder : ControlBorder, Context.Opacity), Context.Clip);
			const int32 Inset = FMath::Max(2, Side / 5);
			if (State == ECheckBoxState::Checked)
			{
				// For a 20 pixel box the inset is 4, so the accent square spans pixels 4 to 16 of
				// the box, and the white core below spans 7 to 13 inside it. The core must be
				// filled second to stay visible.
				const FSlatePixelRect Mark(Box.Left + Inset, Box.Top + Inset, Box.Right - Inset, Box.Bottom - Inset);
				Context.Out.FillRect(Mark, Faded(Accent, Context.Opacity), Context.Clip);
				const int32 Core = FMath::Max(1, Side / 6);
				const int32 Middle = Box.Left + Side / 2;
				const int32 Centre = Box.Top + Side / 2;
				Context.Out.FillRect(FSlatePixelRect(Middle - Core, Centre - Core, Middle + Core, Centre + Core),
				    Faded(ThumbActive, Context.Opacity), Context.Clip);
			}
			else if (State == ECheckBoxState::Undetermined)
			{
				// A horizontal dash in place of the square: in a 20 pixel box it runs from 4 to 16
				// across and from 8 to 12 down.
				const int32 Centre = Box.Top + Side / 2;
				const int32 Half = FMath::Max(1, Side / 10);
				Context.Out.FillRect(FSlatePixelRect(Box.Left + Inset, Centre - Half, Box.Right - Inset, Centre + Half),
				    Faded(Accent, Context.Opacity), Context.Clip);
			}
		}

		void PaintSlider(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const USlider& Slider = static_cast<const USlider&>(Widget);
			const FSlatePixelRect& Rect = Context.Rect;
			if (Rect.IsEmpty())
			{
				return;
			}
			// The thumb travels the track less half its width at each end, where a press would put the value.
			const int32 ThumbWidth =
			    FMath::Min(Rect.GetWidth(), Pixels(Context.Geometry, UMGPrivate::SliderThumbWidth));
			const int32 ThumbLeft =
			    Rect.Left + ClampedPixels((double)Slider.GetNormalizedValue() * (Rect.GetWidth() - ThumbWidth));
			const int32 ThumbCentre = ThumbLeft + ThumbWidth / 2;
			const int32 TrackHalf = FMath::Max(1, Pixels(Context.Geometry, 2.0f));
			const int32 Middle = Rect.Top + Rect.GetHeight() / 2;
			const float Opacity = Context.Opacity * (Slider.bLocked ? 0.6f : 1.0f);
			Context.Out.FillRect(FSlatePixelRect(Rect.Left, Middle - TrackHalf, Rect.Right, Middle + TrackHalf),
			    Faded(Track, Opacity), Context.Clip);
			Context.Out.FillRect(FSlatePixelRect(Rect.Left, Middle - TrackHalf, ThumbCentre, Middle + TrackHalf),
			    Faded(Accent, Opacity), Context.Clip);

			const bool bActive = Context.bEnabled && (Slider.IsDragging() || Slider.IsHovered());
			Context.Out.FillRect(FSlatePixelRect(ThumbLeft, Rect.Top, ThumbLeft + ThumbWidth, Rect.Bottom),
			    Faded(bActive ? ThumbActive : Thumb, Opacity), Context.Clip);
		}

		void PaintProgressBar(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const UProgressBar& Bar = static_cast<const UProgressBar&>(Widget);
			const FSlatePixelRect& Rect = Context.Rect;
			Context.Out.FillRect(Rect, Faded(BarBackground, Context.Opacity), Context.Clip);
			const FLinearColor Fill = Faded(Bar.FillColorAndOpacity, Context.Opacity);
			if (Bar.bIsMarquee)
			{
				// Activity without a fraction: still stripes, so every frame of it looks the same.
				const int32 Period = FMath::Max(4, Pixels(Context.Geometry, 16.0f));
				// Clipped first, then only the stripes that reach the visible part: a bar sized near the float
				// limit would otherwise cost millions of stripes a frame, even off screen.
				const FSlatePixelRect Visible = Rect.Intersect(Context.Clip).Intersect(Context.Out.GetBounds());
				if (Visible.IsEmpty())
				{
					return;
				}
				// The integer division steps back to the start of the stripe that holds the first
				// visible pixel: with the bar at 0, a period of 16 and visibility from 40, drawing
				// starts at 32. Counting from Rect.Left keeps the stripes in place when the clip
				// changes.
				const int32 FirstX = Rect.Left + (Visible.Left - Rect.Left) / Period * Period;
				for (int32 X = FirstX; X < Visible.Right; X += Period)
				{
					// Half of each period is filled and half shows the background. The minimum
					// cuts a last stripe that would stick out past the bar's right end.
					Context.Out.FillRect(
					    FSlatePixelRect(X, Rect.Top, FMath::Min(X + Period / 2, Rect.Right), Rect.Bottom), Fill,
					    Context.Clip);
				}
				return;
			}
			// Out-of-range percentages show as empty or full, so the fill cannot leave the bar. A
			// quarter of a bar 200 pixels wide fills 50.
			const float Fraction = FMath::Clamp(Bar.GetPercent(), 0.0f, 1.0f);
			const int32 Right = Rect.Left + ClampedPixels((double)Fraction * Rect.GetWidth());
			Context.Out.FillRect(FSlatePixelRect(Rect.Left, Rect.Top, Right, Rect.Bottom), Fill, Context.Clip);
		}

		// Works in local units, before any layout scale; callers pass the result through
		// ScaledFontSize. A height of 24 gives 10.8, rounded to 11, and a height of 10 gives 5,
		// raised to the minimum of 6.
		int32 ComboFontSize(const FGeometry& Geometry)
		{
			// The text a row of its height holds: 24 units give the engine's usual 10 to 11 points.
			return FMath::Max(6, ClampedPixels(Geometry.GetLocalSize().Y * 0.45));
		}

		void PaintComboBox(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const UComboBoxString& Combo = static_cast<const UComboBoxString&>(Widget);
			const FSlatePixelRect& Rect = Context.Rect;
			if (Rect.Intersect(Context.Clip).IsEmpty())
			{
				return;
			}
			const bool bHovered = Combo.IsHovered() && Context.bEnabled;
			Context.Out.FillRect(Rect, Faded(bHovered ? ControlHovered : ControlFill, Context.Opacity), Context.Clip);
			// An open list keeps the border lit even when the pointer has left the box, which ties
			// the box to its list.
			Context.Out.DrawRectOutline(Rect, Pixels(Context.Geometry, 1.0f),
			    Faded(Combo.IsOpen() || bHovered ? AccentBorder : ControlBorder, Context.Opacity), Context.Clip);
			// The arrow grows with the box: at 24 pixels high and scale 1 its half width is 4 and
			// the space kept for it 18, with the arrow centred 9 pixels from the right edge.
			const int32 ArrowHalf = FMath::Max(2, Rect.GetHeight() / 6);
			const int32 ArrowSpace = ArrowHalf * 2 + Pixels(Context.Geometry, 10.0f);
			DrawDownArrow(Context.Out, Rect.Right - ArrowSpace / 2, Rect.Top + Rect.GetHeight() / 2, ArrowHalf,
			    Faded(LabelColor, Context.Opacity), Context.Clip);
			// Ends where the arrow's space begins, so a long option is cut off there and does not
			// run under the arrow. The label is still placed against the full Rect.
			const FSlatePixelRect TextClip =
			    Context.Clip.Intersect(FSlatePixelRect(Rect.Left, Rect.Top, Rect.Right - ArrowSpace, Rect.Bottom));
			DrawLabel(Context.Out, Combo.GetSelectedOption(), Rect,
			    ScaledFontSize(Context.Geometry, ComboFontSize(Context.Geometry)), Pixels(Context.Geometry, 6.0f),
			    Faded(LabelColor, Context.Opacity), TextClip);
		}

		void PaintTextBlock(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			const UTextBlock& TextBlock = static_cast<const UTextBlock&>(Widget);
			const FString& Text = TextBlock.Text.ToString();
			if (Text.IsEmpty())
			{
				return;
			}
			const int32 FontSize = ScaledFontSize(Context.Geometry, TextBlock.FontSize);
			const FLinearColor Color = Faded(TextBlock.ColorAndOpacity, Context.Opacity);
			// A button's content sits in its centre, as the engine's button slot aligns it by default.
			const UPanelWidget* Parent = GetSlotParent(Widget);
			if (Parent && (Parent->IsA(UButton::StaticClass()) || Parent->IsA(UCheckBox::StaticClass())))
			{
				DrawLabel(Context.Out, Text, Context.Rect, FontSize, -1, Color, Context.Clip);
				return;
			}
			FSlateFontRenderer::Get().DrawText(
			    Context.Out, Text, Context.Geometry.GetAbsolutePosition(), FontSize, Color, Context.Clip);
		}

		void PaintScrollBar(const UWidget& Widget, const FWidgetPaintContext& Context)
		{
			// Stands in a different slot of the table from the other paint functions; a scroll box
			// has no entry in the slot they use.
			const UScrollBox& ScrollBox = static_cast<const UScrollBox&>(Widget);
			const FSlatePixelRect& Rect = Context.Rect;
			const float Shown = Context.Geometry.GetLocalSize().Y;
			const float Content = ScrollBox.GetScrollBarContentHeight();
			// Past this test Content is greater than Shown and Shown greater than zero, so the
			// divisions by Content below cannot meet a zero.
			if (Shown <= 0.0f || Content <= Shown || Rect.IsEmpty())
			{
				return;
			}
			// Only when the children do not fit: the bar says how much is hidden and where the view is.
			const int32 BarWidth = Pixels(Context.Geometry, 4.0f);
			const FSlatePixelRect Bar(Rect.Right - BarWidth, Rect.Top, Rect.Right, Rect.Bottom);
			Context.Out.FillRect(Bar, Faded(FLinearColor(0.3f, 0.3f, 0.33f, 0.6f), Context.Opacity), Context.Clip);
			const float Height = (float)Rect.GetHeight();
			// The offset's share of the content becomes the same share of the bar: a bar of 200
			// pixels, content 800 and offset 200 put the thumb 50 pixels down. The clamp holds an
			// offset beyond either end within the bar.
			const int32 ThumbTop =
			    Rect.Top + ClampedPixels(FMath::Clamp(
			                   (double)Height * ScrollBox.GetScrollOffset() / Content, 0.0, (double)Rect.GetHeight()));
			// The thumb covers the visible share of the content: 200 shown of 800 on a 200 pixel
			// bar gives 50. Very long content would shrink it to nothing, so it is at least as
			// tall as the bar is wide.
			const int32 ThumbHeight = FMath::Max(BarWidth, ClampedPixels((double)Height * Shown / Content));
			// With that minimum height a thumb near the end could pass the bottom, so its lower
			// edge is cut at the bar's.
			Context.Out.FillRect(
			    FSlatePixelRect(Bar.Left, ThumbTop, Bar.Right, FMath::Min(ThumbTop + ThumbHeight, Rect.Bottom)),
			    Faded(FLinearColor(0.75f, 0.75f, 0.8f, 0.9f), Context.Opacity), Context.Clip);
		}

		// [SECTION] Paint state: what each paint function above reads, in the units it paints with.

		void AddImageState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UImage& Image = static_cast<const UImage&>(Widget);
			State.Add(Image.Brush.TintColor);
			State.Add(Image.ColorAndOpacity);
			UObject* Resource = Image.Brush.GetResourceObject();
			// The address tells when the brush has been given another object, not when the same
			// object shows something new. The source is asked about that below, for the same width
			// and height that PaintImage would request.
			State.Add((uint64)(UPTRINT)Resource);
			State.Add((uint64)GetTypeHash(Image.Brush.GetResourceName()));
			if (const ISlateBrushSource* Source = dynamic_cast<ISlateBrushSource*>(Resource))
			{
				State.Add(Source->GetBrushImageNumber(Rect.GetWidth(), Rect.GetHeight()));
				if (!Source->IsBrushImageCurrent(Rect.GetWidth(), Rect.GetHeight()))
				{
					// A picture that is not current counts as a change even if all the values
					// added are the same as before.
					State.bChanged = true;
				}
			}
		}

		void AddButtonState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UButton& Button = static_cast<const UButton&>(Widget);
			State.Add((uint64)Button.IsPressed());
			State.Add(Button.BackgroundColor);
		}

		void AddCheckBoxState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UCheckBox& CheckBox = static_cast<const UCheckBox&>(Widget);
			// Packs three facts into one number without overlap: label in bit 0, pressed in bit 1,
			// checked state from bit 2 upwards. A state of 1 that is pressed and has no label
			// gives 6.
			State.Add(((uint64)CheckBox.GetCheckedState() << 2) | ((uint64)CheckBox.IsPressed() << 1) |
			          (uint64)(CheckBox.GetContent() != nullptr));
		}

		void AddSliderState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const USlider& Slider = static_cast<const USlider&>(Widget);
			// The thumb's pixel, not the value: a long lesson's slider moves less than a pixel a frame.
			State.Add((uint64)(uint32)FMath::RoundToInt(Slider.GetNormalizedValue() * (float)Rect.GetWidth()));
			State.Add(((uint64)Slider.bLocked << 1) | (uint64)Slider.IsDragging());
		}

		void AddProgressBarState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UProgressBar& Bar = static_cast<const UProgressBar&>(Widget);
			State.Add(Bar.FillColorAndOpacity);
			State.Add((uint64)Bar.bIsMarquee);
			// Clamped as in PaintProgressBar, then reduced to a pixel, so values that look alike
			// count as alike: on a 200 pixel bar 0.501 and 0.502 both give 100, and 1.2 equals
			// 1.0.
			const float Fraction = FMath::Clamp(Bar.GetPercent(), 0.0f, 1.0f);
			State.Add((uint64)(uint32)FMath::RoundToInt(Fraction * (float)Rect.GetWidth()));
		}

		void AddComboBoxState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UComboBoxString& Combo = static_cast<const UComboBoxString&>(Widget);
			State.Add(Combo.GetSelectedOption());
			State.Add((uint64)Combo.IsOpen());
			if (Combo.IsOpen())
			{
				// The dropped-down list: where the window lets it open, its rows and the one under the pointer.
				State.Add(PixelRectOf(Combo.GetListGeometry()));
				State.Add((uint64)(uint32)Combo.GetSelectedIndex());
				State.Add((uint64)(uint32)Combo.GetOptionRowAt(FSlateApplication::Get().GetCursorPos()));
				for (int32 Index = 0; Index < Combo.GetOptionCount(); ++Index)
				{
					State.Add(Combo.GetOptionAtIndex(Index));
				}
			}
		}

		void AddTextBlockState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UTextBlock& TextBlock = static_cast<const UTextBlock&>(Widget);
			State.Add(TextBlock.Text.ToString());
			State.Add((uint64)(uint32)TextBlock.FontSize);
			State.Add(TextBlock.ColorAndOpacity);
		}

		void AddScrollBoxState(const UWidget& Widget, const FSlatePixelRect& Rect, FPaintState& State)
		{
			const UScrollBox& ScrollBox = static_cast<const UScrollBox&>(Widget);
			// Offset and content height are the two values PaintScrollBar takes from the widget
			// itself; the visible height comes from its geometry.
			State.Add(ScrollBox.GetScrollOffset());
			State.Add(ScrollBox.GetScrollBarContentHeight());
		}

		// [SECTION] The table. Panels and user widgets have no look of their own: they are not in it.

		const FWidgetPainter GWidgetPainters[] = {
		    {&UImage::StaticClass, &PaintImage, nullptr, &AddImageState},
		    {&UButton::StaticClass, &PaintButton, nullptr, &AddButtonState},
		    {&UCheckBox::StaticClass, &PaintCheckBox, nullptr, &AddCheckBoxState},
		    {&USlider::StaticClass, &PaintSlider, nullptr, &AddSliderState},
		    {&UProgressBar::StaticClass, &PaintProgressBar, nullptr, &AddProgressBarState},
		    {&UComboBoxString::StaticClass, &PaintComboBox, nullptr, &AddComboBoxState},
		    {&UTextBlock::StaticClass, &PaintTextBlock, nullptr, &AddTextBlockState},
		    {&UScrollBox::StaticClass, nullptr, &PaintScrollBar, &AddScrollBoxState},
		};
	}

	// Climbs from the class to its bases, so a class derived from a listed one gets that look, and
	// the nearest listed ancestor wins whatever the order of the table. Returns null for a null
	// class or when no ancestor is listed. The result points into the constant table, so callers
	// neither own nor free it.
	const FWidgetPainter* FindWidgetPainter(const UClass* Class)
	{
		for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
		{
			for (const FWidgetPainter& Painter : GWidgetPainters)
			{
				// The table stores the StaticClass functions and calls them here, so building the
				// table at start-up does not need the class objects to exist yet.
				if (Painter.GetWidgetClass() == Current)
				{
					return &Painter;
				}
			}
		}
		return nullptr;
	}

	// The clip can only shrink on the way down the tree, because it is intersected and never
	// replaced. A widget that does not clip passes its own clip on, and its children may then show
	// outside its rectangle.
	FSlatePixelRect ClipForChildren(
	    const UWidget& Widget, const FSlatePixelRect& WidgetRect, const FSlatePixelRect& Clip)
	{
		return Widget.ClipsChildrenToBounds() ? Clip.Intersect(WidgetRect) : Clip;
	}

	namespace
	{
		// Grows the clip by an eighth of its size on each side: 0 to 800 by 0 to 600 becomes -100
		// to 900 by -75 to 675. Under 8 pixels the integer division gives no slack.
		FSlatePixelRect CullingRectOf(const FSlatePixelRect& Clip)
		{
			const int32 SlackX = Clip.GetWidth() / 8;
			const int32 SlackY = Clip.GetHeight() / 8;
			return FSlatePixelRect(Clip.Left - SlackX, Clip.Top - SlackY, Clip.Right + SlackX, Clip.Bottom + SlackY);
		}
	}

	bool IsCulled(const FSlatePixelRect& Clip, const FSlatePixelRect& ChildRect)
	{
		// Needed before the comparison below: touching edges count as meeting there, so an empty
		// clip could otherwise keep a child that lies against it.
		if (Clip.IsEmpty())
		{
			return true;
		}
		// Edges touching count as meeting, so a zero-size child on the border is kept.
		const FSlatePixelRect Culling = CullingRectOf(Clip);
		// A child that passes may still be invisible, lying in the slack around the clip. With a
		// left limit of -100, a child ending at -100 is kept and one ending at -101 is dropped.
		return ChildRect.Right < Culling.Left || ChildRect.Left > Culling.Right || ChildRect.Bottom < Culling.Top ||
		       ChildRect.Top > Culling.Bottom;
	}

	// Adds to Out without clearing it, so results of several calls can be gathered. An empty clip
	// adds nothing.
	void ArrangeUnculledChildren(
	    const UWidget& Widget, const FGeometry& Geometry, const FSlatePixelRect& Clip, TArray<FArrangedUWidget>& Out)
	{
		if (Clip.IsEmpty())
		{
			return;
		}
		// The same enlarged rectangle that IsCulled tests against. Passing the smaller Clip to the
		// arranging step could lose children that IsCulled would keep.
		const FSlatePixelRect Culling = CullingRectOf(Clip);
		TArray<FArrangedUWidget> Children;
		Widget.ArrangeChildrenInView(Geometry, FVector2D((float)Culling.Left, (float)Culling.Top),
		    FVector2D((float)Culling.Right, (float)Culling.Bottom), Children);
		for (const FArrangedUWidget& Child : Children)
		{
			// The arranging step takes the view as a hint and may hand back more, so IsCulled has
			// the last word and both ways of culling agree.
			if (!IsCulled(Clip, PixelRectOf(Child.Geometry)))
			{
				Out.Add(Child);
			}
		}
	}

	void PaintComboBoxList(const UComboBoxString& Combo, FSlateImage& Out, float Opacity)
	{
		if (Combo.GetOptionCount() == 0)
		{
			return;
		}
		const FGeometry List = Combo.GetListGeometry();
		const FSlatePixelRect ListRect = PixelRectOf(List);
		const FSlatePixelRect Clip = Out.GetBounds().Intersect(ListRect);
		const int32 Hovered = Combo.GetOptionRowAt(FSlateApplication::Get().GetCursorPos());
		for (int32 Index = 0; Index < Combo.GetOptionCount(); ++Index)
		{
			const FGeometry Row = Combo.GetOptionRowGeometry(Index);
			const FSlatePixelRect Rect = PixelRectOf(Row);
			if (Rect.Top >= ListRect.Bottom)
			{
				break; // past MaxListHeight: the list shows no more
			}
			const FLinearColor& Fill = Index == Combo.GetSelectedIndex() ? Accent
			                           : Index == Hovered                ? ControlHovered
			                                                             : ListFill;
			Out.FillRect(Rect, Faded(Fill, Opacity), Clip);
			DrawLabel(Out, Combo.GetOptionAtIndex(Index), Rect, ScaledFontSize(Row, ComboFontSize(Row)),
			    Pixels(Row, 6.0f), Faded(LabelColor, Opacity), Clip);
		}
		Out.DrawRectOutline(ListRect, Pixels(List, 1.0f), Faded(ControlBorder, Opacity), Out.GetBounds());
	}
}
