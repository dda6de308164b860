#!/usr/bin/env bash
# Makes the three short lessons of the demo project from ffmpeg's built-in sources.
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
	ffmpeg -hide_banner -nostdin -loglevel error -y -threads 1 \
		-f lavfi -i "${Source}=size=${Size}:rate=25:duration=${Seconds}" \
		-f lavfi -i "aevalsrc=0.5*sin(2*PI*${Hz}*t)|0.5*sin(2*PI*${Hz}*t):s=48000:d=${Seconds}" \
		-c:v libx264 -preset medium -crf 30 -maxrate 180k -bufsize 360k -g 50 -pix_fmt yuv420p -threads 1 \
		-c:a aac -b:a 48k \
		-movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
		"$OutDir/$Name"
}

# The third lesson is 4:3, so the player shows it letterboxed between bars.
Lesson 01-Welcome.mp4 8 testsrc2 440 320x180
Lesson 02-Controls.mp4 7 smptehdbars 660 320x180
Lesson 03-PlayList.mp4 9 rgbtestsrc 880 240x180

ls -l "$OutDir"
