// FFmpeg media source: audio, decoded and resampled to 48 kHz stereo float.
// [SECTION] Resampled output  [SECTION] Reading

#include "FFmpegMediaPrivate.h"

using namespace FFmpegMedia;

namespace
{
	// Decoded ahead of the seek target so decoders with overlapping frames (AAC, Opus) warm up.
	constexpr int64_t AudioPreRollSamples = FFFmpegMediaSource::OutputSampleRate / 10;
	// A span starting this little past the last one read is reached by decoding on, not by seeking.
	constexpr int64_t AudioFollowSlackSamples = FFFmpegMediaSource::OutputSampleRate / 2;
}

// =============================================================================
// [SECTION] Resampled output
// =============================================================================

bool FFFmpegAudioState::ConfigureResampler(const AVFrame* Source)
{
	// An unchanged input format keeps the resampler together with the samples it still holds.
	// SeekAudio frees the resampler, so the first frame after a seek builds a new one here.
	if (Resampler && Source->format == InFormat && Source->sample_rate == InRate &&
	    av_channel_layout_compare(&Source->ch_layout, &InLayout) == 0)
	{
		return true;
	}
	swr_free(&Resampler);
	av_channel_layout_uninit(&InLayout);
	InRate = 0;

	AVChannelLayout Layout{};
	if (Source->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
	{
		// A frame may give only a channel count. The default layout for that count supplies the
		// speaker positions the mix to stereo is worked out from.
		av_channel_layout_default(&Layout, Source->ch_layout.nb_channels);
	}
	else
	{
		av_channel_layout_copy(&Layout, &Source->ch_layout);
	}
	AVChannelLayout OutLayout{};
	av_channel_layout_default(&OutLayout, FFFmpegMediaSource::OutputChannels);
	int Result = swr_alloc_set_opts2(&Resampler, &OutLayout, AV_SAMPLE_FMT_FLT, FFFmpegMediaSource::OutputSampleRate,
	    &Layout, static_cast<AVSampleFormat>(Source->format), Source->sample_rate, 0, nullptr);
	if (Result >= 0 && Layout.nb_channels == 1)
	{
		// The engine's sound component puts 0.707 of a mono signal on each side.
		const double Matrix[2] = {0.707, 0.707};
		// Weights are indexed by input plus stride times output, so with one input a stride of 1
		// gives left, then right. The matrix only counts if set before swr_init.
		Result = swr_set_matrix(Resampler, Matrix, 1);
	}
	if (Result >= 0)
	{
		Result = swr_init(Resampler);
	}
	av_channel_layout_uninit(&OutLayout);
	if (Result < 0)
	{
		LogMessage(AV_LOG_ERROR, "cannot resample audio of " + std::to_string(Source->sample_rate) + " Hz, " +
		                             std::to_string(Source->ch_layout.nb_channels) + " channels: " + ErrorText(Result));
		swr_free(&Resampler);
		av_channel_layout_uninit(&Layout);
		return false;
	}
	// A plain struct copy hands over whatever Layout owns, so Layout is not uninitialised on this
	// path; the next rebuild releases it through InLayout.
	InLayout = Layout;
	InFormat = Source->format;
	InRate = Source->sample_rate;
	return true;
}

// =============================================================================
// [SECTION] Reading
// =============================================================================

bool FFFmpegMediaSource::ReadAudio(int64_t FromTicks, int64_t ToTicks, std::vector<float>& OutSamples)
{
	// A refused or empty span returns false with no samples. Failures after the assign below
	// return false with the full length of silence.
	OutSamples.clear();
	FromTicks = ClampTicks(FromTicks);
	ToTicks = ClampTicks(ToTicks);
	if (ToTicks - FromTicks > MaxAudioSpanTicks)
	{
		LogMessage(AV_LOG_WARNING, "audio span of " + std::to_string((ToTicks - FromTicks) / TicksPerSecond) +
		                               " s refused in " + Info.Url + ": at most " +
		                               std::to_string(MaxAudioSpanTicks / TicksPerSecond) + " s per read");
		return false;
	}
	const int64_t FromIndex = SampleIndexAt(FromTicks);
	const int64_t ToIndex = SampleIndexAt(ToTicks);
	if (ToIndex <= FromIndex)
	{
		return false;
	}
	// Sized in interleaved floats: a 10 ms span is 480 samples per channel, so 960 floats.
	// Whatever is not decoded stays zero, which is silence.
	OutSamples.assign(static_cast<size_t>((ToIndex - FromIndex) * OutputChannels), 0.0f);
	if (!Audio || Audio->bBroken)
	{
		return false;
	}
	FFFmpegAudioState& State = *Audio;
	// The decoder is opened by the first read that needs it. A failure sets bBroken, so later
	// reads give silence without trying again.
	if (!State.Codec)
	{
		std::string Error;
		State.Codec = OpenDecoder(Input->Format->streams[State.StreamIndex], Error);
		State.Packet = av_packet_alloc();
		State.Frame = av_frame_alloc();
		if (!State.Codec || !State.Packet || !State.Frame)
		{
			LogMessage(AV_LOG_ERROR, "no audio from " + Info.Url + ": " + (Error.empty() ? "out of memory" : Error));
			State.bBroken = true;
			return false;
		}
	}

	const FInputBudget Budget(Input.get(), std::chrono::steady_clock::now());
	// With Position 48000 and the fifo ending at 50000, a start up to 74000 is reached by decoding
	// on and 74001 seeks. Once the stream has ended, nothing later is left to find, so only a step
	// backwards seeks.
	const bool bFollows =
	    FromIndex >= State.Position &&
	    (State.bEnded || FromIndex <= std::max(State.Position, State.FifoEnd()) + AudioFollowSlackSamples);
	if (!bFollows)
	{
		SeekAudio(FromIndex);
	}
	State.DiscardBefore = FromIndex;
	State.Trim();
	// Until bAnchored is set, FifoEnd says nothing about the timeline, so decoding goes on
	// regardless of it. Packets of other streams and failed reads count towards the limit too,
	// which bounds the loop.
	for (int32_t Packets = 0;
	     !State.bEnded && (!State.bAnchored || State.FifoEnd() < ToIndex) && Packets < MaxPacketsPerRead; ++Packets)
	{
		DecodeMoreAudio();
	}

	bool bAny = false;
	if (State.bAnchored)
	{
		// Only the overlap is copied. For a span of 1000 to 2000 and a fifo of 1200 to 3000, 800
		// samples per channel land 200 into the output, and the first 200 stay silent.
		const int64_t Begin = std::max(FromIndex, State.FifoStart);
		const int64_t End = std::min(ToIndex, State.FifoEnd());
		if (End > Begin)
		{
			std::copy(State.Fifo.begin() + (Begin - State.FifoStart) * OutputChannels,
			    State.Fifo.begin() + (End - State.FifoStart) * OutputChannels,
			    OutSamples.begin() + (Begin - FromIndex) * OutputChannels);
			bAny = true;
		}
	}
	// Moves on even when nothing was copied, so the adjoining next span counts as following and
	// does not seek.
	State.Position = ToIndex;
	State.DiscardBefore = ToIndex;
	State.Trim();
	return bAny;
}

void FFFmpegMediaSource::SeekAudio(int64_t ToSampleIndex)
{
	FFFmpegAudioState& State = *Audio;
	State.Fifo.clear();
	State.FifoStart = ToSampleIndex;
	State.Position = ToSampleIndex;
	State.bAnchored = false;
	State.bEnded = false;
	State.ReadErrors = 0;
	// Also takes the decoder out of the draining state EndAudio leaves it in; without this it
	// would refuse packets after a seek back from the end.
	avcodec_flush_buffers(State.Codec);
	// A fresh resampler holds none of the old position's samples.
	swr_free(&State.Resampler);

	// Stream timestamps include the start offset, so it is added back. For sample 48000, a 1/44100
	// time base and a start of 0.5 s: 43200 samples become 39690, plus 22050 gives 61740.
	const int64_t Target =
	    av_rescale_q(ToSampleIndex - AudioPreRollSamples, AVRational{1, OutputSampleRate}, State.TimeBase) +
	    av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, State.TimeBase);
	AVFormatContext* Format = Input->Format;
	Input->Arm();
	// Target is also the upper bound, so the seek may land early but not late; a late landing
	// would lose the start of the span.
	int Result = avformat_seek_file(Format, State.StreamIndex, INT64_MIN, Target, Target, 0);
	if (Result < 0)
	{
		Input->Arm();
		Result = av_seek_frame(Format, State.StreamIndex, Target, AVSEEK_FLAG_BACKWARD);
	}
	if (Result < 0)
	{
		LogMessage(AV_LOG_WARNING,
		    "cannot seek the audio of " + Info.Url + ": " + Input->Reason(Result) + "; reading on from where it is");
	}
}

// Reads one packet, which may yield no frame or several. False does not mean the end: bEnded tells
// ReadAudio when to stop.
bool FFFmpegMediaSource::DecodeMoreAudio()
{
	FFFmpegAudioState& State = *Audio;
	AVFormatContext* Format = Input->Format;
	Input->Arm();
	const int Result = av_read_frame(Format, State.Packet);
	if (Result == AVERROR(EAGAIN))
	{
		return false;
	}
	if (Result < 0)
	{
		// A damaged container can fail one packet and read the next; the end, a stall or
		// a run of failures ends the stream.
		if (Result != AVERROR_EOF && !Input->bTimedOut && !Input->AtEnd() && ++State.ReadErrors < MaxReadErrors)
		{
			return false;
		}
		if (Input->bTimedOut)
		{
			LogMessage(AV_LOG_WARNING, "audio of " + Info.Url + " stalled; silence until the next seek");
		}
		EndAudio();
		return false;
	}
	// Only failures in a row add up; a packet of another stream clears the count as well.
	State.ReadErrors = 0;
	if (State.Packet->stream_index == State.StreamIndex)
	{
		// A damaged packet is refused here and decoding goes on with the next one.
		avcodec_send_packet(State.Codec, State.Packet);
	}
	av_packet_unref(State.Packet);
	bool bDecoded = false;
	// Emptying the decoder each time leaves it ready to accept the next packet.
	while (avcodec_receive_frame(State.Codec, State.Frame) >= 0)
	{
		AppendAudioFrame();
		av_frame_unref(State.Frame);
		bDecoded = true;
	}
	return bDecoded;
}

void FFFmpegMediaSource::AppendAudioFrame()
{
	FFFmpegAudioState& State = *Audio;
	const AVFrame* Frame = State.Frame;
	if (Frame->nb_samples <= 0 || Frame->sample_rate <= 0 || Frame->ch_layout.nb_channels <= 0)
	{
		return;
	}
	if (Frame->sample_rate > MaxAudioSampleRate)
	{
		LogMessage(AV_LOG_ERROR, "no audio from " + Info.Url + ": a frame of " + std::to_string(Frame->sample_rate) +
		                             " Hz, above the limit of " + std::to_string(MaxAudioSampleRate) + " Hz");
		State.bBroken = true;
		return;
	}
	// A resampler that cannot be set up is not tried again for every frame.
	if (!State.ConfigureResampler(Frame))
	{
		State.bBroken = true;
		return;
	}
	int64_t StartIndex = 0;
	const bool bStartKnown = Frame->best_effort_timestamp != AV_NOPTS_VALUE;
	if (bStartKnown)
	{
		// A timestamp of 88200 at 1/44100 with a 0.5 s start is 1.5 s, or index 72000; 16 samples
		// of delay make it 71984. The delay must be read before swr_convert takes in this frame.
		const int64_t Ticks = av_rescale_q(Frame->best_effort_timestamp, State.TimeBase, TickBase) -
		                      av_rescale_q(State.StartMicros, AV_TIME_BASE_Q, TickBase);
		// What the resampler still holds comes out ahead of this frame.
		StartIndex = SampleIndexAt(Ticks) - swr_get_delay(State.Resampler, OutputSampleRate);
	}
	// An upper bound per channel that includes samples already held, so the conversion is not cut
	// short.
	const int Capacity = swr_get_out_samples(State.Resampler, Frame->nb_samples);
	if (Capacity <= 0)
	{
		return;
	}
	State.Converted.resize(static_cast<size_t>(Capacity) * OutputChannels);
	uint8_t* Output = reinterpret_cast<uint8_t*>(State.Converted.data());
	const int Count = swr_convert(
	    State.Resampler, &Output, Capacity, const_cast<const uint8_t**>(Frame->extended_data), Frame->nb_samples);
	// Zero is normal while the resampler is still filling; a negative result drops just this
	// frame.
	if (Count > 0)
	{
		State.Push(State.Converted.data(), Count, StartIndex, bStartKnown);
	}
}

// Drains in order: the null packet releases the decoder's last frames into the resampler, then the
// resampler gives up its own tail.
void FFFmpegMediaSource::EndAudio()
{
	FFFmpegAudioState& State = *Audio;
	avcodec_send_packet(State.Codec, nullptr);
	while (avcodec_receive_frame(State.Codec, State.Frame) >= 0)
	{
		AppendAudioFrame();
		av_frame_unref(State.Frame);
	}
	// There is no resampler if no frame was converted since the last seek.
	if (State.Resampler)
	{
		const int Capacity = swr_get_out_samples(State.Resampler, 0);
		if (Capacity > 0)
		{
			State.Converted.resize(static_cast<size_t>(Capacity) * OutputChannels);
			uint8_t* Output = reinterpret_cast<uint8_t*>(State.Converted.data());
			const int Count = swr_convert(State.Resampler, &Output, Capacity, nullptr, 0);
			if (Count > 0)
			{
				// The tail has no timestamp of its own, so its start is passed as unknown.
				State.Push(State.Converted.data(), Count, 0, false);
			}
		}
	}
	State.bEnded = true;
}
