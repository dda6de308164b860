#!/usr/bin/env bash
# Makes the long media the plug-in's clock and slider tests need, from ffmpeg's built-in sources:
# still frames far apart, so hours of media stay a few kilobytes and take a second to make.
#
#   Tests/Coursereel/make-long-media.sh OUTDIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
	echo "usage: $0 OUTDIR" >&2
	exit 2
fi
OutDir=$1
mkdir -p "$OutDir"
command -v ffmpeg >/dev/null || { echo "$0: ffmpeg is not installed" >&2; exit 1; }

FF=(ffmpeg -hide_banner -nostdin -loglevel error -y -threads 1)
Exact=(-map_metadata -1 -fflags +bitexact -flags:v +bitexact)
X264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -threads 1 -g 30)

# Exactly ten minutes: a slider at one half lands on five minutes to the tick.
"${FF[@]}" -f lavfi -i smptebars=size=160x120:rate=1/10 -t 600 "${X264[@]}" "${Exact[@]}" "$OutDir/ten-minutes.mp4"
# 57 minutes and 30 seconds: 34,500,000,000 ticks, which a float rounds up (to 34,500,001,792), so a slider at
# its far end asks past the end unless the player keeps the time within the media.
"${FF[@]}" -f lavfi -i smptebars=size=160x120:rate=1/10 -t 3450 "${X264[@]}" "${Exact[@]}" "$OutDir/rounds-up.mp4"
# 25 hours and 30 seconds: the clock drops whole days.
"${FF[@]}" -f lavfi -i smptebars=size=160x120:rate=1/30 -t 90030 "${X264[@]}" "${Exact[@]}" "$OutDir/day.mp4"

echo "long test media written to $OutDir"
