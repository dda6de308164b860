#!/usr/bin/env bash
# Makes the media the FFmpeg core is tested and benchmarked on, from ffmpeg's built-in
# sources only, so every file can be rebuilt bit for bit on any machine.
#
#   Tools/make-test-media.sh OUTDIR
#
# Damaged variants come from a seeded corrupter (below): the same seed flips the same
# bytes, so a failure on a damaged file reproduces.
set -euo pipefail

if [[ $# -ne 1 ]]; then
	echo "usage: $0 OUTDIR" >&2
	exit 2
fi
OutDir=$1
mkdir -p "$OutDir"
command -v ffmpeg >/dev/null || { echo "$0: ffmpeg is not installed" >&2; exit 1; }

# Bit-exact flags keep encoder version strings and timestamps out of the files.
FF=(ffmpeg -hide_banner -nostdin -loglevel error -y -threads 1)
Exact=(-map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact)
X264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -threads 1)
Tone='0.9*sin(2*PI*1000*t)'

Make()
{
	local Out=$1
	shift
	"${FF[@]}" "$@" "${Exact[@]}" "$OutDir/$Out"
}

# --- Seeded corrupter ---------------------------------------------------------------
# A 31-bit LCG of our own rather than $RANDOM, whose sequence bash is free to change.
LcgState=0
LcgNext()
{
	LcgState=$(((LcgState * 1103515245 + 12345) & 0x7fffffff))
}

# Corrupt IN OUT SEED COUNT FIRST LAST: XORs COUNT bytes at offsets in [FIRST, LAST) with
# a nonzero value.
Corrupt()
{
	local In=$1 Out=$2 Seed=$3 Count=$4 First=$5 Last=$6
	local I Offset Old Mask
	cp "$In" "$Out"
	LcgState=$Seed
	for ((I = 0; I < Count; I++)); do
		LcgNext
		Offset=$((First + LcgState % (Last - First)))
		LcgNext
		Mask=$((1 + LcgState % 255))
		Old=$(od -An -tu1 -j "$Offset" -N1 "$Out" | tr -d ' ')
		printf "\\x$(printf %02x $((Old ^ Mask)))" |
			dd of="$Out" bs=1 seek="$Offset" conv=notrunc status=none
	done
}

# BoxRange FILE TYPE: prints "START END" of the payload of a top-level MP4 box.
BoxRange()
{
	local File=$1 Type=$2 Offset=0 Size Name
	local FileSize
	FileSize=$(stat -c %s "$File")
	while ((Offset + 8 <= FileSize)); do
		read -r -a Bytes <<<"$(od -An -tu1 -j "$Offset" -N8 "$File")"
		Size=$(((Bytes[0] << 24) | (Bytes[1] << 16) | (Bytes[2] << 8) | Bytes[3]))
		Name=$(printf "\\x$(printf %02x "${Bytes[4]}")\\x$(printf %02x "${Bytes[5]}")\\x$(printf %02x "${Bytes[6]}")\\x$(printf %02x "${Bytes[7]}")")
		if [[ $Name == "$Type" ]]; then
			echo "$((Offset + 8)) $((Offset + Size))"
			return 0
		fi
		((Size >= 8)) || break
		Offset=$((Offset + Size))
	done
	echo "$0: no '$Type' box in $File" >&2
	return 1
}

# --- Playable media -----------------------------------------------------------------
# av.mp4 keeps its index (moov) at the end, as ffmpeg writes it by default, so its first
# bytes alone are not a playable file.
Make av.mp4 -f lavfi -i testsrc=size=160x120:rate=25:duration=3 \
	-f lavfi -i "aevalsrc=${Tone}|${Tone}:s=48000:d=3" \
	"${X264[@]}" -g 25 -c:a aac -b:a 128k

# Sound only, mono at 44.1 kHz so resampling and up-mixing are exercised; the tone stops
# for the middle second to give a span that must read as silence.
Make audio.m4a -f lavfi -i "aevalsrc=if(between(t\,1\,2)\,0\,${Tone}):s=44100:d=3" -c:a aac -b:a 96k

Make video.mp4 -f lavfi -i smptebars=size=160x120:rate=25:duration=2 "${X264[@]}" -g 25

# Other containers and codecs: MPEG-TS starts its clock at 1.4 s, WebM carries Opus.
Make av.ts -f lavfi -i testsrc2=size=160x120:rate=25:duration=3 \
	-f lavfi -i "aevalsrc=${Tone}|${Tone}:s=48000:d=3" \
	"${X264[@]}" -g 25 -c:a aac -b:a 128k
Make av.webm -f lavfi -i testsrc=size=160x120:rate=25:duration=2 \
	-f lavfi -i "aevalsrc=${Tone}:s=48000:d=2" \
	-c:v libvpx -b:v 200k -deadline realtime -cpu-used 8 -threads 1 -c:a libopus -b:a 64k

# Plain white pictures for letterboxing: 4:3 with square pixels, and the same stored size with
# 4:3 pixels (a sample aspect ratio), which shows as 16:9.
Make white-4x3.mp4 -f lavfi -i color=white:size=160x120:rate=25:duration=1 "${X264[@]}" -g 25
Make white-anamorphic.mp4 -f lavfi -i color=white:size=160x120:rate=25:duration=1 -vf setsar=4/3 \
	"${X264[@]}" -g 25

# An hour and two minutes that stays small: one still frame every ten seconds, no sound.
Make long.mp4 -f lavfi -i smptebars=size=160x120:rate=1/10 -t 3725 "${X264[@]}" -g 30

# A raw elementary stream has no container clock: its duration is unknown.
Make nodur.h264 -f lavfi -i testsrc=size=160x120:rate=25:duration=1 "${X264[@]}" -f h264

# A lesson at full HD, index at the end as ffmpeg writes it: what the open and video frame
# benchmarks measure against FFmpeg's own calls.
Make lesson-1080p.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=4 \
	-f lavfi -i "aevalsrc=${Tone}|${Tone}:s=48000:d=4" \
	"${X264[@]}" -g 50 -c:a aac -b:a 128k

# Surround sound with a known peak after the engine's stereo downmix (left = FL + 0.707 C + 0.707 SL,
# LFE dropped): a 1 kHz sine sampled at 48 kHz reaches exactly 1.0, so the peaks are sums of gains.
# 5.1: 0.8 + 0.707 * 0.5 + 0.707 * 0.4 = 1.4363 on the left; the loud LFE counts for nothing.
Sine='sin(2*PI*1000*t)'
Make surround-5.1.wav -f lavfi -i "aevalsrc=0.8*${Sine}|0.3*${Sine}|0.5*${Sine}|0.95*${Sine}|0.4*${Sine}|0.2*${Sine}:c=5.1(side):s=48000:d=1" \
	-c:a pcm_f32le
# 7.1: the right side sums 0.3 + 0.707 * (0.1 + 0.2 + 0.3) = 0.7242, under full scale.
Make surround-7.1.wav -f lavfi -i "aevalsrc=0.2*${Sine}|0.3*${Sine}|0.1*${Sine}|0.9*${Sine}|0.1*${Sine}|0.2*${Sine}|0.1*${Sine}|0.3*${Sine}:c=7.1:s=48000:d=1" \
	-c:a pcm_f32le
# A compressed 5.1 lesson, as a course would hold one: what the check's benchmark scans.
Make surround-5.1.webm -f lavfi -i testsrc=size=160x90:rate=25:duration=2 \
	-f lavfi -i "aevalsrc=0.5*${Sine}|0.5*${Sine}|0.5*${Sine}|0.5*${Sine}|0.5*${Sine}|0.5*${Sine}:c=5.1:s=48000:d=2" \
	-c:v libvpx -b:v 200k -deadline realtime -cpu-used 8 -threads 1 -c:a libopus -mapping_family 1 -b:a 128k

# The same streams under names the engine's Windows player takes (.m2ts, .mp4): the engine refuses a .ts or
# .h264 file before any decoder sees it, so the media player's tests open these.
cp "$OutDir/av.ts" "$OutDir/av.m2ts"
cp "$OutDir/nodur.h264" "$OutDir/nodur.mp4"

# Names that must reach FFmpeg as plain file names.
cp "$OutDir/av.mp4" "$OutDir/http:lesson.mp4"
cp "$OutDir/av.mp4" "$OutDir/Leçon d'été #1.mp4"

# --- Refused files ------------------------------------------------------------------
: >"$OutDir/empty.mp4"
head -c 4096 "$OutDir/av.mp4" >"$OutDir/truncated.mp4"
printf 'Lesson notes\nThis is a text file that only looks like a video.\n' >"$OutDir/notmedia.mp4"

# --- Damaged variants ---------------------------------------------------------------
read -r MdatStart MdatEnd <<<"$(BoxRange "$OutDir/av.mp4" mdat)"
read -r MoovStart MoovEnd <<<"$(BoxRange "$OutDir/av.mp4" moov)"
Corrupt "$OutDir/av.mp4" "$OutDir/damaged-light.mp4" 1 24 "$MdatStart" "$MdatEnd"
Corrupt "$OutDir/av.mp4" "$OutDir/damaged-heavy.mp4" 2 600 "$MdatStart" "$MdatEnd"
# Flips in the index: the demuxer may refuse the file or hand out nonsense sample tables.
Corrupt "$OutDir/av.mp4" "$OutDir/damaged-index.mp4" 3 40 "$MoovStart" "$MoovEnd"
# Anywhere past the first packets of a transport stream, headers included.
TsSize=$(stat -c %s "$OutDir/av.ts")
Corrupt "$OutDir/av.ts" "$OutDir/damaged.ts" 4 300 $((188 * 8)) "$TsSize"
cp "$OutDir/damaged.ts" "$OutDir/damaged.m2ts"

echo "test media written to $OutDir"
