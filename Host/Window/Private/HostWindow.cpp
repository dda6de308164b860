// coursereel-host play: [SECTION] sound to the audio device, [SECTION] the window, [SECTION] the loop,
// [SECTION] the entry point. The only code of the host that touches SDL2; coursereel-host loads it
// to play, so that run never links a window.
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Host/HostAudioQueue.h"
#include "Host/HostModules.h"
#include "Host/HostProject.h"
#include "HostApplication.h"
#include "HostTrace.h"
#include "MediaAudioSink.h"
#include "Rendering/SlateImage.h"
#include "Rendering/ViewportRenderer.h"
#include "Scenario/ScenarioParser.h"
#include "ScenarioCommands.h"
#include "ScenarioRunner.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <unistd.h>
#include <string>

namespace
{
	// [SECTION] Sound to the audio device

	/** Sends stderr to /dev/null while it lives. */
	class FQuietStderr
	{
	public:
		FQuietStderr()
		{
			std::fflush(stderr);
			Saved = dup(STDERR_FILENO);
			const int Null = open("/dev/null", O_WRONLY | O_CLOEXEC);
			if (Saved >= 0 && Null >= 0)
			{
				dup2(Null, STDERR_FILENO);
			}
			if (Null >= 0)
			{
				close(Null);
			}
		}
		~FQuietStderr()
		{
			if (Saved >= 0)
			{
				std::fflush(stderr);
				dup2(Saved, STDERR_FILENO);
				close(Saved);
			}
		}
		FQuietStderr(const FQuietStderr&) = delete;
		FQuietStderr& operator=(const FQuietStderr&) = delete;

	private:
		int Saved = -1;
	};

	/** Queues what is heard on an SDL audio device; without a device there is no sink, and no sound is decoded. */
	class FSdlAudioSink : public IMediaAudioSink
	{
	public:
		/** False when the machine has no audio device, which is no error: the sound then goes nowhere. */
		bool Open(FString& OutWhyNot)
		{
			// alsa-lib prints its own lines to stderr when it finds no card; the reason is in SDL's error.
			FQuietStderr Quiet;
			if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
			{
				OutWhyNot = FString::FromUtf8(SDL_GetError());
				return false;
			}
			SDL_AudioSpec Wanted;
			SDL_zero(Wanted);
			Wanted.freq = FMediaAudioSink::SampleRate;
			Wanted.format = AUDIO_F32SYS;
			Wanted.channels = (Uint8)FMediaAudioSink::NumChannels;
			Wanted.samples = 1024;
			Wanted.callback = &FSdlAudioSink::FillDevice;
			Wanted.userdata = this;
			// The device converts to whatever it really plays: the media side always speaks 48 kHz stereo float.
			Device = SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
			if (Device == 0)
			{
				OutWhyNot = FString::FromUtf8(SDL_GetError());
				SDL_QuitSubSystem(SDL_INIT_AUDIO);
				return false;
			}
			SDL_PauseAudioDevice(Device, 0);
			return true;
		}

		~FSdlAudioSink() override
		{
			if (Device != 0)
			{
				SDL_CloseAudioDevice(Device);
				SDL_QuitSubSystem(SDL_INIT_AUDIO);
			}
		}

		void WriteAudio(const float* Interleaved, int32 NumFrames) override
		{
			// The device's callback holds this lock while it takes from the queue.
			SDL_LockAudioDevice(Device);
			Queue.Push(Interleaved, NumFrames);
			SDL_UnlockAudioDevice(Device);
		}

	private:
		/** SDL's audio thread, under the device's lock: what the device plays next, silence when none is queued. */
		static void SDLCALL FillDevice(void* Sink, Uint8* Stream, int Bytes)
		{
			const int32 FrameBytes = (int32)(sizeof(float) * FMediaAudioSink::NumChannels);
			static_cast<FSdlAudioSink*>(Sink)->Queue.Pull(reinterpret_cast<float*>(Stream), Bytes / FrameBytes);
		}

		SDL_AudioDeviceID Device = 0;
		// A slow frame must not pile up latency: beyond a tenth of a second (or two of the game's frames,
		// when they are longer) the oldest sound queued is dropped, and only that excess.
		FHostAudioQueue Queue{FMediaAudioSink::NumChannels, FMediaAudioSink::SampleRate / 10};
	};

	// [SECTION] The window

	/**
	 * A window showing an RGBA picture of the viewport's size, scaled (the whole of it, letterboxed)
	 * when the user resizes it. The picture goes straight into the window's own surface, which SDL
	 * sends to the display server (shared memory on X11): only the rectangles that changed are
	 * converted and sent, where a renderer would copy, convert and send the whole window each frame.
	 */
	class FPlayWindow
	{
	public:
		bool Open(const FString& Title, int32 Width, int32 Height, FString& OutError)
		{
			// The window's own surface, never one emulated with a texture: on a machine without a GPU
			// that would go through Mesa's software OpenGL. SDL_FRAMEBUFFER_ACCELERATION still chooses.
			SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
			Window = SDL_CreateWindow(Title.ToUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
			    Height, SDL_WINDOW_RESIZABLE);
			if (!Window || !GetSurface())
			{
				OutError = FString::Printf(
				    TEXT("cannot open a %dx%d window: %s"), Width, Height, *FString::FromUtf8(SDL_GetError()));
				return false;
			}
			PictureWidth = Width;
			PictureHeight = Height;
			return true;
		}

		~FPlayWindow()
		{
			if (Window)
			{
				SDL_DestroyWindow(Window);
			}
		}

		FPlayWindow() = default;
		FPlayWindow(const FPlayWindow&) = delete;
		FPlayWindow& operator=(const FPlayWindow&) = delete;

		/** Shows the picture's Changed rectangles (the rest is as last shown); all of it after a resize. */
		void Show(const FSlateImage& Image, const TArray<FSlatePixelRect>& Changed)
		{
			Shown = &Image;
			SDL_Surface* Surface = GetSurface();
			if (!Surface)
			{
				return;
			}
			if (!IsOneToOne(*Surface))
			{
				Present();
				return;
			}
			TArray<SDL_Rect> Rects;
			for (const FSlatePixelRect& Changes : Changed)
			{
				const FSlatePixelRect Rect = Changes.Intersect(Image.GetBounds());
				if (!Rect.IsEmpty())
				{
					CopyOneToOne(Image, Rect, *Surface);
					Rects.Add(SDL_Rect{Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight()});
				}
			}
			if (Rects.Num() > 0)
			{
				SDL_UpdateWindowSurfaceRects(Window, Rects.GetData(), Rects.Num());
			}
		}

		/** The picture shown last, again and whole: the window was uncovered or resized. */
		void Present()
		{
			SDL_Surface* Surface = GetSurface();
			if (!Surface || !Shown || Shown->IsEmpty())
			{
				return;
			}
			if (IsOneToOne(*Surface))
			{
				CopyOneToOne(*Shown, Shown->GetBounds(), *Surface);
			}
			else
			{
				CopyScaled(*Shown, *Surface);
			}
			SDL_UpdateWindowSurface(Window);
		}

		/** A position in the window as a position in the picture (they differ once the window is resized). */
		FVector2D ToPicture(int32 X, int32 Y) const
		{
			const SDL_Rect Area = PictureArea();
			if (Area.w <= 0 || Area.h <= 0)
			{
				return FVector2D((float)X, (float)Y);
			}
			return FVector2D((float)(X - Area.x) * (float)PictureWidth / (float)Area.w,
			    (float)(Y - Area.y) * (float)PictureHeight / (float)Area.h);
		}

		/** The window's surface; it is made again after a resize, which frees the old one. */
		void OnResized() { bSurfaceStale = true; }

	private:
		SDL_Surface* GetSurface()
		{
			if (!Surface || bSurfaceStale)
			{
				Surface = SDL_GetWindowSurface(Window);
				bSurfaceStale = false;
			}
			return Surface;
		}

		bool IsOneToOne(const SDL_Surface& Target) const
		{
			return Target.w == PictureWidth && Target.h == PictureHeight;
		}

		/** Where the picture lies in the window: as large as fits with its own shape, in the middle. */
		SDL_Rect PictureArea() const
		{
			int WindowWidth = PictureWidth;
			int WindowHeight = PictureHeight;
			if (Surface)
			{
				WindowWidth = Surface->w;
				WindowHeight = Surface->h;
			}
			if (PictureWidth <= 0 || PictureHeight <= 0)
			{
				return SDL_Rect{0, 0, WindowWidth, WindowHeight};
			}
			const double Scale = std::min((double)WindowWidth / PictureWidth, (double)WindowHeight / PictureHeight);
			const int Width = (int)std::lround(PictureWidth * Scale);
			const int Height = (int)std::lround(PictureHeight * Scale);
			return SDL_Rect{(WindowWidth - Width) / 2, (WindowHeight - Height) / 2, Width, Height};
		}

		/** Count pixels of bytes R G B A as B G R A. */
		static void SwapRedAndBlue(const uint8* From, uint8* To, int32 Count)
		{
			int32 X = 0;
#if defined(__SSE2__)
			// Four pixels at a time: red and blue trade places within each 32-bit lane.
			const __m128i GreenAndAlpha = _mm_set1_epi32((int)0xFF00FF00u);
			for (; X + 4 <= Count; X += 4)
			{
				const __m128i Pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + (size_t)X * 4));
				const __m128i RedAndBlue = _mm_andnot_si128(GreenAndAlpha, Pixels);
				const __m128i Swapped = _mm_or_si128(_mm_slli_epi32(RedAndBlue, 16), _mm_srli_epi32(RedAndBlue, 16));
				_mm_storeu_si128(reinterpret_cast<__m128i*>(To + (size_t)X * 4),
				    _mm_or_si128(_mm_and_si128(Pixels, GreenAndAlpha), Swapped));
			}
#endif
			for (; X < Count; ++X)
			{
				uint32 Pixel;
				std::memcpy(&Pixel, From + (size_t)X * 4, 4);
				Pixel = (Pixel & 0xFF00FF00u) | ((Pixel >> 16) & 0xFFu) | ((Pixel & 0xFFu) << 16);
				std::memcpy(To + (size_t)X * 4, &Pixel, 4);
			}
		}

		/** Rect of the picture into the same pixels of Target, in its format. */
		static void CopyOneToOne(const FSlateImage& Image, const FSlatePixelRect& Rect, SDL_Surface& Target)
		{
			const bool bSwapRedAndBlue =
			    Target.format->format == SDL_PIXELFORMAT_RGB888 || Target.format->format == SDL_PIXELFORMAT_ARGB8888;
			const bool bSameOrder =
			    Target.format->format == SDL_PIXELFORMAT_BGR888 || Target.format->format == SDL_PIXELFORMAT_ABGR8888;
			if (!bSwapRedAndBlue && !bSameOrder)
			{
				// Any other format through SDL's own converting blit.
				SDL_Surface* Source = WrapPicture(Image);
				if (Source)
				{
					SDL_Rect From{Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight()};
					SDL_Rect To = From;
					SDL_BlitSurface(Source, &From, &Target, &To);
					SDL_FreeSurface(Source);
				}
				return;
			}
			const bool bLocked = SDL_MUSTLOCK(&Target) && SDL_LockSurface(&Target) == 0;
			for (int32 Y = Rect.Top; Y < Rect.Bottom; ++Y)
			{
				const uint8* From = Image.Rgba.GetData() + ((size_t)Y * Image.Width + Rect.Left) * 4;
				uint8* To = static_cast<uint8*>(Target.pixels) + (size_t)Y * Target.pitch + (size_t)Rect.Left * 4;
				if (bSameOrder)
				{
					std::memcpy(To, From, (size_t)Rect.GetWidth() * 4);
					continue;
				}
				SwapRedAndBlue(From, To, Rect.GetWidth());
			}
			if (bLocked)
			{
				SDL_UnlockSurface(&Target);
			}
		}

		/** The whole picture into its area of a resized window, black around it. */
		void CopyScaled(const FSlateImage& Image, SDL_Surface& Target) const
		{
			SDL_FillRect(&Target, nullptr, SDL_MapRGB(Target.format, 0, 0, 0));
			SDL_Surface* Source = WrapPicture(Image);
			if (Source)
			{
				SDL_Rect To = PictureArea();
				SDL_BlitScaled(Source, nullptr, &Target, &To);
				SDL_FreeSurface(Source);
			}
		}

		/** An SDL surface over the picture's own memory (no copy); null when SDL cannot make one. */
		static SDL_Surface* WrapPicture(const FSlateImage& Image)
		{
			return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8*>(Image.Rgba.GetData()), Image.Width,
			    Image.Height, 32, Image.Width * 4, SDL_PIXELFORMAT_RGBA32);
		}

		SDL_Window* Window = nullptr;
		SDL_Surface* Surface = nullptr;
		bool bSurfaceStale = false;
		const FSlateImage* Shown = nullptr;
		int32 PictureWidth = 0;
		int32 PictureHeight = 0;
	};

	// [SECTION] The loop

	/**
	 * The user's hand, through the same input object scenarios use. In a traced play a press is traced
	 * with what it changed, a release with what changed since the press, so a drag's moves count with it.
	 */
	class FPlayInput
	{
	public:
		FPlayInput(FScenarioRunner& InRunner, FPlayWindow& InWindow, bool bInTraced)
		    : Runner(InRunner), Window(InWindow), bTraced(bInTraced)
		{
		}

		/** Set when the window must show its picture again although nothing in it changed. */
		bool bNeedsPresent = false;

		/** Whether the loop goes on. */
		bool Handle(const SDL_Event& Event)
		{
			FSlateApplication& Slate = FSlateApplication::Get();
			switch (Event.type)
			{
				case SDL_QUIT:
					return false;
				case SDL_KEYDOWN:
					return Event.key.keysym.sym != SDLK_ESCAPE;
				case SDL_MOUSEMOTION:
					Slate.ProcessMouseMove(Window.ToPicture(Event.motion.x, Event.motion.y));
					return true;
				case SDL_MOUSEBUTTONDOWN:
				case SDL_MOUSEBUTTONUP:
					if (Event.button.button == SDL_BUTTON_LEFT)
					{
						Button(Window.ToPicture(Event.button.x, Event.button.y), Event.type == SDL_MOUSEBUTTONDOWN);
					}
					return true;
				case SDL_WINDOWEVENT:
					if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
					{
						Window.OnResized();
					}
					if (Event.window.event == SDL_WINDOWEVENT_EXPOSED ||
					    Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
					{
						bNeedsPresent = true;
					}
					// Off the window is off the viewport, unless a drag holds the pointer (SDL keeps reporting it).
					if (Event.window.event == SDL_WINDOWEVENT_LEAVE && !Slate.IsMouseButtonDown())
					{
						Slate.ProcessMouseMove(FVector2D(-10.0f, -10.0f));
					}
					return true;
				default:
					return true;
			}
		}

	private:
		void Button(const FVector2D& Position, bool bDown)
		{
			FSlateApplication& Slate = FSlateApplication::Get();
			if (bTraced)
			{
				Runner.Trace.Detail(FString::Printf(TEXT("button %s"), bDown ? TEXT("down") : TEXT("up")));
				Runner.TracePointer(Position);
				if (bDown || !bPressed)
				{
					Runner.Observer.BeginChanges();
				}
			}
			if (bDown)
			{
				Slate.ProcessMouseButtonDown(Position);
			}
			else
			{
				Slate.ProcessMouseButtonUp(Position);
			}
			if (bTraced)
			{
				Runner.Observer.ReportChanges();
			}
			bPressed = bDown;
		}

		FScenarioRunner& Runner;
		FPlayWindow& Window;
		const bool bTraced;
		/** A release reports what changed since the press, which left the observer's baseline there. */
		bool bPressed = false;
	};

	double NowSeconds()
	{
		return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
	}

	/**
	 * Waits until an event is queued (left in the queue), WakeAt (in NowSeconds) comes or the engine is asked to
	 * end; returns the seconds waited.
	 */
	double WaitForInput(double WakeAt)
	{
		// A stop signal does not end SDL's wait: it is looked for at least this often.
		const double StopCheckSeconds = 0.1;
		const double Start = NowSeconds();
		for (double Now = Start; Now < WakeAt && !IsEngineExitRequested(); Now = NowSeconds())
		{
			const double Slice = std::min(WakeAt - Now, StopCheckSeconds);
			if (SDL_WaitEventTimeout(nullptr, std::max(1, (int)std::ceil(Slice * 1000.0))) == 1)
			{
				break;
			}
		}
		return NowSeconds() - Start;
	}

	/** The viewport's picture in the window: painted again, and sent, only where the last tick changed it. */
	class FPlayPicture
	{
	public:
		/** The paint pass of each tick says whether the picture changed; the first frame always draws. */
		FPlayPicture() : DrawnChanges(FViewportRenderer::GetPaintChangeCount() - 1) {}

		/** Whether the last tick changed the picture; when it did, the changed parts are shown. */
		bool ShowChanges(FPlayWindow& Window)
		{
			const uint64 Changes = FViewportRenderer::GetPaintChangeCount();
			if (Changes == DrawnChanges)
			{
				return false;
			}
			Picture.Update(*GEngine->GameViewport, Repainted);
			Window.Show(Picture.GetImage(), Repainted);
			DrawnChanges = Changes;
			Drawn += Repainted.Num() > 0 ? 1 : 0;
			return true;
		}

		int64 GetDrawn() const { return Drawn; }

	private:
		FViewportPicture Picture;
		TArray<FSlatePixelRect> Repainted;
		uint64 DrawnChanges;
		int64 Drawn = 0;
	};

	/** Sleeps to NextFrame, one frame after the last; far behind, it aims from now on rather than racing to catch up.
	 */
	void SleepToNextFrame(double& NextFrame, double FrameSeconds, double MaxBehindSeconds)
	{
		NextFrame += FrameSeconds;
		const double Wait = NextFrame - NowSeconds();
		if (Wait > 0.0)
		{
			SDL_Delay((Uint32)(Wait * 1000.0));
		}
		else if (Wait < -MaxBehindSeconds)
		{
			NextFrame = NowSeconds();
		}
	}

	/** When an idle loop wakes without input: at the engine's next timer after LastTick, or at QuitAt. */
	double WakeTime(double LastTick, double QuitAt)
	{
		double TimerSeconds = 0.0;
		return GEngine->GetSecondsToNextTimer(TimerSeconds) ? std::min(LastTick + TimerSeconds, QuitAt) : QuitAt;
	}

	/**
	 * Frames until the user ends it (or QuitAfterSeconds pass): input, one engine tick of real time,
	 * and a picture when the tick changed what it shows; otherwise the frame only sleeps. A frame that
	 * changed nothing and left nothing going on (no media playing, no animation, no widget's own state
	 * moving) is followed by a wait for input or for the engine's next timer, and the frame after the
	 * wait carries the time waited, so that game time keeps to the wall clock.
	 */
	void PlayLoop(const FHostPlayOptions& Options, FScenarioRunner& Runner, FPlayWindow& Window, FHostTrace& Trace)
	{
		const double FrameSeconds = 1.0 / Options.FramesPerSecond;
		// A stall (a debugger, a slow disk) must not make the media jump ahead by seconds in one frame.
		const double MaxDeltaSeconds = 0.25;
		const double Start = NowSeconds();
		const double QuitAt =
		    Options.QuitAfterSeconds > 0.0 ? Start + Options.QuitAfterSeconds : std::numeric_limits<double>::infinity();
		double LastTick = Start;
		double NextFrame = Start;
		int64 Frames = 0;
		int64 Waits = 0;
		// A quiet play traces nothing the hand changes: the observer need not follow the engine.
		const bool bTraced = !Trace.IsQuiet();
		if (!bTraced)
		{
			Runner.Observer.StopWatching();
		}
		FPlayInput Input(Runner, Window, bTraced);
		FViewportRenderer::SetPaintChangeTracking(true);
		GEngine->SetIdleTracking(true);
		FPlayPicture Picture;
		bool bIdle = false;
		bool bRunning = true;
		while (bRunning)
		{
			const double WaitedSeconds = bIdle ? WaitForInput(WakeTime(LastTick, QuitAt)) : 0.0;
			Waits += bIdle ? 1 : 0;
			bool bHadInput = false;
			SDL_Event Event;
			while (bRunning && SDL_PollEvent(&Event))
			{
				bRunning = Input.Handle(Event);
				bHadInput = true;
			}
			const double TickTime = NowSeconds();
			if (!bRunning || IsEngineExitRequested() || TickTime >= QuitAt)
			{
				break;
			}
			Trace.SetClock(FString::Printf(TEXT("+%.3fs"), TickTime - Start));
			GEngine->Tick((float)std::min(std::max(TickTime - LastTick, 0.0), MaxDeltaSeconds + WaitedSeconds));
			LastTick = TickTime;
			NextFrame = bIdle ? TickTime : NextFrame;
			if (bTraced)
			{
				Runner.Observer.ReportAnimations();
			}
			const bool bPictureChanged = Picture.ShowChanges(Window);
			if (Input.bNeedsPresent)
			{
				Window.Present();
			}
			Input.bNeedsPresent = false;
			++Frames;
			bIdle = !bHadInput && !bPictureChanged && GEngine->WasLastFrameIdle();
			if (!bIdle)
			{
				SleepToNextFrame(NextFrame, FrameSeconds, MaxDeltaSeconds);
			}
		}
		GEngine->SetIdleTracking(false);
		FViewportRenderer::SetPaintChangeTracking(false);
		Trace.SetClock(FString());
		const double Seconds = std::max(NowSeconds() - Start, 1e-6);
		Trace.Detail(FString::Printf(
		    TEXT("played %lld frames in %.1fs (%.1f frames a second), %lld of them drawn, %lld waits for input"),
		    (long long)Frames, Seconds, (double)Frames / Seconds, (long long)Picture.GetDrawn(), (long long)Waits));
	}

	/**
	 * SDL's video, on a real display. Without one SDL falls back to drawing off screen, which would
	 * play unseen until killed: that only when asked for by name (SDL_VIDEODRIVER=offscreen).
	 */
	bool InitVideo(FString& OutWhyNot)
	{
		// The host's own handlers hear SIGINT and SIGTERM, also before the window opens and while a frame runs.
		SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
		{
			OutWhyNot = FString::FromUtf8(SDL_GetError());
			return false;
		}
		const std::string Driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
		const char* Asked = SDL_getenv("SDL_VIDEODRIVER");
		if ((Driver == "offscreen" || Driver == "dummy") && !(Asked && Driver == Asked))
		{
			OutWhyNot = TEXT("there is no display (DISPLAY and WAYLAND_DISPLAY are not set, or nothing answers there)");
			SDL_Quit();
			return false;
		}
		return true;
	}

	/** The set-up: --widget's widget alone, or a scenario (PROJECT_DIR/Scenarios/start.scn by default). */
	bool LoadSetUp(const FHostPlayOptions& Options, const FHostProjectDescriptor& Project, FScenarioScript& OutScript,
	    TArray<FString>& OutErrors)
	{
		if (!Options.Widget.IsEmpty())
		{
			// One asset path, not a line of scenario text: nothing may follow it.
			for (const TCHAR Char : Options.Widget.GetView())
			{
				if (FChar::IsWhitespace(Char) || Char == TEXT('"') || Char == TEXT('#'))
				{
					OutErrors.Add(FString::Printf(
					    TEXT("--widget: '%s' is not an asset path such as /Game/Tutoria/UI/WBP_TutoriaHud"),
					    *Options.Widget));
					return false;
				}
			}
			return ParseScenarioText(FString::Printf(TEXT("widget %s\n"), *Options.Widget), TEXT("--widget"),
			    GetScenarioGrammar(), OutScript, OutErrors);
		}
		const FString Scenario =
		    Options.Scenario.IsEmpty() ? Project.ProjectDir / TEXT("Scenarios/start.scn") : Options.Scenario;
		return LoadHostScenario(Scenario, Project, OutScript, OutErrors);
	}
}

// [SECTION] The entry point

extern "C" __attribute__((visibility("default"))) int32 CoursereelHostPlay(
    const FHostPlayOptions& Options, std::ostream& Out)
{
	const FHostStopSignals StopSignals;
	FHostTrace Trace(Out, Options.bQuiet);
	FHostLogToTrace Log(Trace);
	auto Finish = [&Trace](EHostExitCode::Type Code)
	{
		Trace.Summary();
		return (int32)Code;
	};

	FHostProjectDescriptor Project;
	FString Error;
	if (!LoadHostProject(Options.ProjectDir, Project, Error) || !SelectHostPlatform(Project, Options.Platform, Error))
	{
		Trace.Error(FString(), Error);
		return Finish(EHostExitCode::BadInput);
	}
	FScenarioScript SetUp;
	TArray<FString> Errors;
	if (!LoadSetUp(Options, Project, SetUp, Errors))
	{
		for (const FString& SetUpError : Errors)
		{
			Trace.Error(FString(), SetUpError);
		}
		return Finish(EHostExitCode::BadInput);
	}
	if (!SetUp.Path.IsEmpty())
	{
		Trace.Scenario(SetUp.Path);
	}
	// Before the engine: without a display there is nothing to play, and that is quick to learn.
	FString NoWindow;
	if (!InitVideo(NoWindow))
	{
		Trace.Error(FString(), FString::Printf(TEXT("cannot open a window: %s"), *NoWindow));
		return Finish(EHostExitCode::BadInput);
	}
	Trace.Detail(FString::Printf(TEXT("video: %s"), *FString::FromUtf8(SDL_GetCurrentVideoDriver())));
	const FString BinariesDir = Options.BinariesDir.IsEmpty() ? GetHostBinariesDir() : Options.BinariesDir;
	if (!StartHostEngine(Project, BinariesDir, Options.GarbageCollectionSeconds, Error))
	{
		Trace.Error(FString(), Error);
		SDL_Quit();
		return Finish(EHostExitCode::BadInput);
	}
	Out << DescribeHostPlatform().ToUtf8() << std::endl;

	bool bRan = false;
	{
		FScenarioRunner Runner(Trace, Options.FramesPerSecond);
		Runner.OutputDir = Options.OutputDir;
		bRan = Runner.Run(SetUp);
		if (bRan && !GEngine->GameViewport)
		{
			Trace.Error(FString(), TEXT("the engine has no game viewport to show"));
			bRan = false;
		}
		FPlayWindow Window;
		if (bRan && !Window.Open(FString::Printf(TEXT("coursereel-host: %s"), *Project.ProjectName),
		                Project.ResolutionX, Project.ResolutionY, Error))
		{
			Trace.Error(FString(), Error);
			bRan = false;
		}
		if (bRan)
		{
			FSdlAudioSink Sound;
			FString WhyNoSound;
			const bool bSound = Sound.Open(WhyNoSound);
			if (bSound)
			{
				FMediaAudioSink::Attach(&Sound);
			}
			Trace.Detail(bSound ? FString(TEXT("sound: the audio device"))
			                    : FString::Printf(TEXT("sound: nowhere (no audio device: %s)"), *WhyNoSound));
			PlayLoop(Options, Runner, Window, Trace);
			if (bSound)
			{
				FMediaAudioSink::Detach();
			}
		}
	}
	ResetHostGame();
	StopHostEngine();
	SDL_Quit();
	if (FHostStopSignals::GetSignal() != 0)
	{
		if (bRan)
		{
			// A stop during the set-up scenario was reported at its line.
			Trace.Error(FString(), FString::Printf(TEXT("stopped by %s"), *FHostStopSignals::DescribeStop()));
		}
		return Finish((EHostExitCode::Type)(EHostExitCode::StoppedBySignal + FHostStopSignals::GetSignal()));
	}
	if (!bRan || Trace.GetNumErrors() > 0)
	{
		return Finish(EHostExitCode::BadInput);
	}
	return Finish(Trace.GetNumFailed() > 0 ? EHostExitCode::Failed : EHostExitCode::Passed);
}
