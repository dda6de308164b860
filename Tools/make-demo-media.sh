#!/usr/bin/env bash
# Makes the three short lessons of the demo project from ffmpeg's built-in sources, as WebM: the demo
# targets Windows and Linux, and the one stock media player plug-in that plays files on both is WebMMedia.
#
#   Tools/make-demo-media.sh [OUTDIR]    (default: Examples/TutoriaDemo/Media)
#
# Each lesson has its own picture and tone, so a person (or a test) can tell which one
# is playing by looking or listening.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OutDir=${1:-$Root/Examples/TutoriaDemo/Media}
mkdir -p "$OutDir"
command -v ffmpeg >/dev/null || { echo "$0: ffmpeg is not installed" >&2; exit 1; }

# Lesson NAME SECONDS VIDEO-SOURCE TONE-HZ SIZE
Lesson()
{
	local Name=$1 Seconds=$2 Source=$3 Hz=$4 Size=$5
	# VP8 and Vorbis, WebM's first codecs, which every WebM decoder reads. Timestamps are kept as encoded (the
	# sound starts 2 ms early), so that each lesson lasts exactly its seconds rather than 3 ms more.
	ffmpeg -hide_banner -nostdin -loglevel error -y -threads 1 \
		-f lavfi -i "${Source}=size=${Size}:rate=25:duration=${Seconds}" \
		-f lavfi -i "aevalsrc=0.5*sin(2*PI*${Hz}*t)|0.5*sin(2*PI*${Hz}*t):s=48000:d=${Seconds}" \
		-c:v libvpx -b:v 150k -deadline good -cpu-used 2 -g 50 -pix_fmt yuv420p -threads 1 \
		-c:a libvorbis -q:a 2 \
		-avoid_negative_ts disabled -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
		"$OutDir/$Name"
}

# The third lesson is 4:3, so the player shows it letterboxed between bars.
Lesson 01-Welcome.webm 8 testsrc2 440 320x180
Lesson 02-Controls.webm 7 smptehdbars 660 320x180
Lesson 03-PlayList.webm 9 rgbtestsrc 880 240x180

ls -l "$OutDir"
