#!/usr/bin/env bash
# Makes the generated seeds of the media and picture corpora (committed; run again only to change them):
# a tone, a short video with sound in three containers, and two tiny pictures, all made by FFmpeg.
set -euo pipefail
cd "$(dirname "$0")/Corpus"
Ffmpeg=(ffmpeg -hide_banner -loglevel error -y)
"${Ffmpeg[@]}" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.1" -ac 1 -c:a pcm_s16le MediaFile/seed-tone.wav
"${Ffmpeg[@]}" -f lavfi -i "testsrc=size=16x16:rate=10:duration=0.3" -f lavfi \
	-i "sine=frequency=440:sample_rate=8000:duration=0.3" -c:v mpeg4 -c:a aac -b:a 8k -shortest MediaFile/seed-av.mp4
"${Ffmpeg[@]}" -f lavfi -i "testsrc=size=16x16:rate=10:duration=0.3" -c:v libvpx -an MediaFile/seed-video.webm
"${Ffmpeg[@]}" -f lavfi -i "testsrc=size=16x16:rate=10:duration=0.3" -f lavfi -i "sine=sample_rate=8000:duration=0.3" \
	-c:v mpeg2video -c:a mp2 -b:a 32k -f mpegts MediaFile/seed-av.ts
"${Ffmpeg[@]}" -f lavfi -i "testsrc=size=8x8:duration=0.1" -frames:v 1 Picture/seed-small.png
"${Ffmpeg[@]}" -f lavfi -i "testsrc=size=8x8:duration=0.1" -frames:v 1 Picture/seed-small.jpg
